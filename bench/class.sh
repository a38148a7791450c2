#!/usr/bin/env bash
# suite_check on a class: how long a class takes, and how a class split into
# parts (--shard) scales.
#   bench/class.sh [BEFORE]
# BEFORE, when given, is another suite_check (an older build) that runs the
# first class too, for the figures side by side.
#   1. 3000 learners of one case each (welcome, a shell script): the time of
#      the whole class at -j the processors.
#   2. Learners of the suite's own twenty programs (every case at core): the
#      learners checked per hour at -j the processors.
#   3. The same class in N parts (N = 1, 2, 4, 8 as far as the processors go),
#      the parts run at once, each at -j processors/N, then --merge: the time
#      of all, against one --class run of the whole class.
# The class folders are made in bench/work/class (not tracked). The figures
# are written to the section "A class on one machine" at the end of
# bench/README.md (bench/report.sh keeps what follows the site's section).
set -euo pipefail
cd "$(dirname "$0")/.."

before=${1:-}
cmake --workflow --preset release >/dev/null
check=$PWD/build/release/suite_check
bin=$PWD/build/release/bin
work=bench/work/class
rm -rf "$work"
mkdir -p "$work"
cpus=$(nproc)

seconds() { # the command's wall-clock seconds, its output dropped
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  mawk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }'
}

# 1. 3000 one-case learners.
one_case=$work/one_case
for i in $(seq -w 1 3000); do
  mkdir -p "$one_case/learner$i"
  printf "printf 'Programming is fun!\\\\nFundamentals First\\\\nProblem Driven\\\\n'\n" \
    >"$one_case/learner$i/welcome.sh"
done
rows=()
rows+=("| 3000 learners of one case, at -j $cpus | $(seconds "$check" --class "$one_case" -j "$cpus") s |")
if [ -n "$before" ]; then
  rows+=("| the same, by \`$before\` | $(seconds "$before" --class "$one_case" -j "$cpus") s |")
fi

# 2. Learners of the twenty programs, each a copy of the suite's own.
learners=${LEARNERS:-30}
full=$work/full
for i in $(seq -w 1 "$learners"); do
  mkdir -p "$full/learner$i"
  cp "$bin"/* "$full/learner$i/"
done
whole=$(seconds "$check" --class "$full" -j "$cpus")
an_hour=$(mawk -v n="$learners" -v s="$whole" 'BEGIN { printf "%.0f", n * 3600 / s }')
rows+=("| $learners learners of the twenty programs, at -j $cpus | $whole s: $an_hour learners an hour |")

# 3. The same class in parts, run at once, then joined.
for parts in 2 4 8; do
  [ "$parts" -le "$cpus" ] || break
  jobs=$((cpus / parts))
  rm -rf "$work/parts"
  start=$(date +%s.%N)
  for ((k = 0; k < parts; ++k)); do
    "$check" --class "$full" --shard "$k/$parts" --results "$work/parts/$k" -j "$jobs" >/dev/null 2>&1 &
  done
  wait || true
  "$check" --merge --class "$full" "$work"/parts/* >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  took=$(mawk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  rows+=("| the same in $parts parts at once, -j $jobs each, then --merge | $took s |")
done

# The section, in place of the one before, at the end of bench/README.md.
page=bench/README.md
mawk 'BEGIN { keep = 1 } /^## / { keep = ($0 != "## A class on one machine") } keep' "$page" >"$work/page"
{
  sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$work/page"
  echo
  echo "## A class on one machine"
  echo
  echo "\`bench/class.sh\` on $cpus processors: a class's time is its cases' time, every"
  echo "learner's cases on one pool of -j workers."
  echo
  echo "| class | time |"
  echo "| --- | --- |"
  printf '%s\n' "${rows[@]}"
} >"$page"
