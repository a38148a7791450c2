#!/usr/bin/env bash
# Writes bench/README.md from the figures that bench/run.sh left in
# bench/work/results. A figure that is missing, or is not a number (its
# benchmark stopped part-way), reads "not measured", and so does its
# verdict. bench/README.md is replaced only when every figure is there;
# otherwise the script names the missing ones, leaves bench/README.md as it
# was, keeps the page it would have written in bench/work/README.md, and
# exits with 1.
set -euo pipefail
cd "$(dirname "$0")/.."
results=bench/work/results
draft=bench/work/README.md

command -v mawk >/dev/null 2>&1 || {
  echo "bench/report.sh: needs mawk (bench/run.sh installs it)" >&2
  exit 1
}

figure() { # a number that bench/run.sh left, or "not measured"
  local value
  value=$(cat "$results/$1" 2>/dev/null) || value=
  if [[ $value =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
    echo "$value"
  else
    echo "not measured"
  fi
}
table() { # a hyperfine or start-up table, or "(not measured)"
  if [ -s "$results/$1.md" ]; then cat "$results/$1.md"; else echo "(not measured)"; fi
}
verdict() { # value, limit
  if [ "$1" = "not measured" ]; then
    echo "not measured"
  else
    mawk -v v="$1" -v l="$2" 'BEGIN { print (v + 0 <= l + 0) ? "met" : "NOT met" }'
  fi
}
kib() { figure "memory.$1"; }
ratio_of() { # two figures
  if [ "$1" = "not measured" ] || [ "$2" = "not measured" ]; then
    echo "not measured"
  else
    mawk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
  fi
}
under() { # KiB figure, limit in KiB
  verdict "$(kib "$1")" "$2"
}
size_kib() { # the bytes of size.<build> in KiB
  local bytes
  bytes=$(figure "size.$1")
  if [ "$bytes" = "not measured" ]; then
    echo "not measured"
  else
    mawk -v b="$bytes" 'BEGIN { printf "%d KiB", b / 1024 }'
  fi
}

# The real-number readers, as bench/run.sh found them in the sources.
readers=$(cat "$results/readers.list" 2>/dev/null) || readers=

unmeasured=()
[ -n "$readers" ] || unmeasured+=(readers.list)
for program in $readers; do
  for name in memory.$program.{release,libcxx}.{digits,blanks}; do
    [ "$(figure "$name")" != "not measured" ] || unmeasured+=("$name")
  done
done
for name in gcd.ratio total.size total.ratio memory.total2m memory.total20m memory.digits \
  memory.letters memory.zeros lottery.ratio memory.lottery sentinel.ratio sentinel.scale \
  size.default size.static checker.ratio checker.cases checker.suite_cases checker.slowest \
  memory.flood memory.own flood.cases; do
  [ "$(figure "$name")" != "not measured" ] || unmeasured+=("$name")
done
for name in gcd total lottery sentinel checker startup; do
  [ -s "$results/$name.md" ] || unmeasured+=("$name.md")
done

mkdir -p "$(dirname "$draft")"
cat >"$draft" <<PAGE
# Benchmarks

Whole-process figures, reproduced by \`bench/run.sh\` (all of them) or
\`bench/run.sh gcd total lottery sentinel readers checker flood startup\` (some). The script builds the
release preset (and the static one for start-up), installs hyperfine, mawk, jq,
valgrind and GNU time with apt-get when missing, generates its inputs with a
fixed seed into \`bench/work/\`, checks that each pair of compared commands
writes the same bytes (and that \`bench/three_lines.c\` writes what \`welcome\`
writes), runs them side by side in one hyperfine call, and
rewrites this file through \`bench/report.sh\`. Times depend on the machine,
which is shared and noisy; the ratios are the figures that count.

Last run: $(date -u +%Y-%m-%d) on $(nproc) cores, $(uname -m).

## gcd_of_two: the full scan

Input \`2147483647 2147483647\`: about 2^31 candidates. Baseline:
\`bench/gcd_loop.c\`, the same loop in C with 32-bit remainders, \`gcc -O2\`.

$(table gcd)

Ratio to the C loop: $(figure gcd.ratio); target at most 1.05: $(verdict "$(figure gcd.ratio)" 1.05).

## total_from_file: 2,000,000 numbers

A file of $(figure total.size) MB, integers and reals with six decimals mixed, ten a
line. Baseline: the mawk one-liner that lists and totals the same way; the
outputs are byte-identical.

$(table total)

Ratio to mawk: $(figure total.ratio); target at most 0.4: $(verdict "$(figure total.ratio)" 0.4).

Peak resident memory (GNU time, %M), in KiB:

| numbers.txt | Peak KiB | Target | Met |
|---|---:|---|---|
| 2,000,000 numbers | $(kib total2m) | under 8 MiB | $(under total2m 8192) |
| 20,000,000 numbers | $(kib total20m) | under 8 MiB | $(under total20m 8192) |
| one word of 1 GB of digits | $(kib digits) | under 16 MiB | $(under digits 16384) |
| one word of 1 GB of letters | $(kib letters) | under 16 MiB | $(under letters 16384) |
| a link to /dev/zero | $(kib zeros) | under 16 MiB | $(under zeros 16384) |

## lottery_coverage: 5,000,000 tickets

Numbers 1 to 99, ten a line, then 0. Baseline: the equivalent mawk one-liner.

$(table lottery)

Ratio to mawk: $(figure lottery.ratio); target at most 0.4: $(verdict "$(figure lottery.ratio)" 0.4).

Peak resident memory, in KiB, on \`5 0 \` followed by a 1 GB line of digits,
which is never read: $(kib lottery); target under 16 MiB: $(under lottery 16384).

## sentinel_sum: 1,000,000 entries piped in

One entry a line, then 0. Baseline: \`bench/sentinel_loop.c\`, which writes and
flushes the same prompt before each read, as the program does.

$(table sentinel)

Ratio to the C loop: $(figure sentinel.ratio); target at most 1.05: $(verdict "$(figure sentinel.ratio)" 1.05).
Ten times the entries cost $(figure sentinel.scale) times the time.

## The real-number readers: one long entry

Peak resident memory, in KiB, of each reader of a real number on one entry of
200 MiB of digits, which it refuses as longer than 4096 characters, and on
200 MiB of blanks before a 5, which it reads; built on libstdc++ (the
\`release\` preset) and on libc++ (\`libcxx\`). Target: under 16 MiB each.

| Program | Library | 200 MiB of digits | Met | 200 MiB of blanks, then 5 | Met |
|---|---|---:|---|---:|---|
$(for program in $readers; do
  for build in release libcxx; do
    library=libstdc++
    [ "$build" = libcxx ] && library=libc++
    echo "| \`$program\` | $library | $(kib "$program.$build.digits") |" \
      "$(under "$program.$build.digits" 16384) | $(kib "$program.$build.blanks") |" \
      "$(under "$program.$build.blanks" 16384) |"
  done
done)

## suite_check: the suite's own cases against its own programs

\`suite_check --dir build/release/bin --level exact\`, $(figure checker.suite_cases) cases, against
the test command's run of the tests of the case tables, $(figure checker.cases) tests (one a
row, \`tables/table_row\`), \`ctest -j $(nproc)\`, each on every core. The
slowest of those tests, \`$(cat "$results/checker.slowest_name" 2>/dev/null || echo "not measured")\`,
takes $(figure checker.slowest) s.

$(table checker)

Ratio to ctest: $(figure checker.ratio); target at most 1.2: $(verdict "$(figure checker.ratio)" 1.2).

## suite_check: every program flooding both outputs

\`suite_check --dir bench/work/flood -j 15\`, where each of the twenty programs is a
shell script that runs \`yes\` on standard output and on standard error, without
end: $(figure flood.cases) cases, each stopped at its output cap and watched a
moment more. Peak resident memory of suite_check (GNU time, %M), in KiB, beside its
peak on our own programs at the same \`-j 15\`:

| Programs | Peak KiB | Target | Met |
|---|---:|---|---|
| every one flooding | $(kib flood) | under 200 MiB | $(under flood 204800) |
| our own | $(kib own) | (the peer) | |

Ratio of the two: $(ratio_of "$(kib flood)" "$(kib own)").

## Start-up: instructions of one run

Instructions executed by one run of each program on its seed
\`fuzz/seeds/<program>/valid\` (no input for the fixed-output programs), counted
by \`valgrind --tool=callgrind\` (repeatable, unlike wall time), for the default
(dynamically linked) build and the static one (\`cmake --workflow --preset
static\`), beside \`bench/three_lines.c\`, a C program that writes three lines
with puts, built both ways. A measured figure, not a target: compare each build
with the C program built the same way.

$(table startup)

Size of the programs' binaries: $(size_kib default) in the default build, $(size_kib static) in the static one.
PAGE
# The figures of the sealing, of a class in parts and of the site, which
# bench/seal.sh, bench/class_split.sh and bench/site.mjs write at the end of
# this page, stay.
if grep -Eq '^## (Sealing: before and after|A class in parts|The site in a browser)$' bench/README.md; then
  { echo; sed -n '/^## \(Sealing: before and after\|A class in parts\|The site in a browser\)$/,$p' bench/README.md; } >>"$draft"
fi

if [ ${#unmeasured[@]} -gt 0 ]; then
  echo "bench/report.sh: not measured: ${unmeasured[*]}" >&2
  echo "bench/report.sh: bench/README.md left as it was; $draft is the page with" \
    "these marked \"not measured\"; bench/run.sh with no arguments measures them all" >&2
  exit 1
fi
mv "$draft" bench/README.md
