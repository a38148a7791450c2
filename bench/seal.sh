#!/usr/bin/env bash
# suite_check before and after the kernel's seal (each case a namespace, a
# cgroup and a tmpfs folder of its own): a learner's full check (every
# program of our own, every case at core) side by side in one hyperfine
# call, and suite_check's own peak memory while every program floods both
# of its outputs at -j 15, each checker built from its own commit.
#   bench/seal.sh [BEFORE]   BEFORE: the commit to compare with (default
#                            f212303, the last one before the seal)
# Writes the section "Sealing: before and after" of bench/README.md, which
# bench/report.sh keeps.
set -euo pipefail
cd "$(dirname "$0")/.."

before=${1:-f212303}
work=$PWD/bench/work/seal
mkdir -p "$work"
for tool in hyperfine jq; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench/seal.sh needs $tool" >&2; exit 1; }
done

# The checker of BEFORE, built alone from a work tree of that commit.
if [ ! -d "$work/src" ]; then
  git worktree add --detach "$work/src" "$before" >/dev/null
fi
git -C "$work/src" checkout -q --detach "$before"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" --target suite_check >/dev/null
cmake --workflow --preset release >/dev/null
bin=$PWD/build/release/bin
old=$work/build/suite_check
new=$PWD/build/release/suite_check

# Both pass every case of our own programs first.
for checker in "$old" "$new"; do
  "$checker" --dir "$bin" | grep -qE '^[0-9]+ passed, 0 failed$' ||
    { echo "bench/seal.sh: $checker does not pass our own programs" >&2; exit 1; }
done
hyperfine --warmup 1 --runs 5 --style basic --export-json "$work/check.json" \
  --export-markdown "$work/check.md" \
  -n "before: suite_check --dir bin" "$old --dir $bin" \
  -n "after: suite_check --dir bin" "$new --dir $bin"

mkdir -p "$work/flood"
while read -r name _; do
  printf '#!/bin/sh\nyes flood >&2 &\nexec yes flood\n' >"$work/flood/$name"
  chmod +x "$work/flood/$name"
done <build/release/programs.tsv
peak() { /usr/bin/time --quiet -f %M -o "$1" "$2" --dir "$work/flood" -j 15 >/dev/null 2>&1 || true; }
peak "$work/flood.before" "$old"
peak "$work/flood.after" "$new"

mean() { jq ".results[$1].mean" "$work/check.json"; }
ratio=$(awk -v a="$(mean 1)" -v b="$(mean 0)" 'BEGIN { printf "%.3f", a / b }')
kib_before=$(cat "$work/flood.before")
kib_after=$(cat "$work/flood.after")
met=$(awk -v k="$kib_after" 'BEGIN { print (k < 200 * 1024 ? "met" : "not met") }')
section=$(
  cat <<SECTION
## Sealing: before and after

Reproduced by \`bench/seal.sh\` ($(date -u +%Y-%m-%d), $(nproc) cores): suite_check
before the kernel's seal (commit $before: a keeper, a walk of /proc and a
memory sum four times a second) and after it (each case a user, PID and mount
namespace, a cgroup and a tmpfs folder of its own), each checking every case
of our own programs at core:

$(cat "$work/check.md")

Ratio after / before: $ratio; target at most 1.0 (no slower), within the
machine's noise.

suite_check's own peak resident memory (GNU time, %M) while each of the twenty
programs floods both outputs (\`yes\`), at \`-j 15\`:

| Checker | Peak KiB | Target | Met |
|---|---:|---|---|
| before | $kib_before | (the peer) | |
| after | $kib_after | under 200 MiB | $met |
SECTION
)
# The section replaces the one there, before a class in parts and the site.
awk -v section="$section" '
  /^## Sealing: before and after$/ { skip = 1; next }
  skip && /^## / { skip = 0 }
  skip { next }
  /^## (A class in parts|The site in a browser)$/ && !done { print section; print ""; done = 1 }
  { print }
  END { if (!done) { print ""; print section } }' bench/README.md >"$work/README.md"
mv "$work/README.md" bench/README.md
echo "bench/seal.sh: ratio $ratio; flood $kib_before KiB before, $kib_after KiB after"
