#!/usr/bin/env bash
# Writes bench/README.md from the figures that bench/run.sh left in
# bench/work/results.
set -euo pipefail
cd "$(dirname "$0")/.."
results=bench/work/results

figure() { cat "$results/$1" 2>/dev/null || echo "not measured"; }
table() { cat "$results/$1.md" 2>/dev/null || echo "(not measured)"; }
verdict() { # value, limit
  mawk -v v="$1" -v l="$2" 'BEGIN { print (v != "" && v + 0 <= l + 0) ? "met" : "NOT met" }'
}

{
  cat <<'HEAD'
# Benchmarks

Whole-process figures, reproduced by `bench/run.sh` (all of them) or
`bench/run.sh gcd total lottery sentinel startup` (some). The script builds the
release preset (and the static one for start-up), installs hyperfine, mawk and
GNU time when missing, generates its inputs with a fixed seed into
`bench/work/`, checks that each pair of compared commands writes the same
bytes, runs them side by side in one hyperfine call, and rewrites this file
through `bench/report.sh`. Times depend on the machine; the ratios are the
figures that count.
HEAD
  echo
  echo "Last run: $(date -u +%Y-%m-%d) on $(nproc) cores, $(uname -m)."

  echo
  echo "## gcd_of_two: the full scan"
  echo
  echo "Input \`2147483647 2147483647\`: about 2^31 candidates. Baseline:"
  echo "\`bench/gcd_loop.c\`, the same loop in C with 32-bit remainders, \`gcc -O2\`."
  echo
  table gcd
  echo
  echo "Ratio to the C loop: $(figure gcd.ratio); target at most 1.05:" \
    "$(verdict "$(figure gcd.ratio)" 1.05)."

  echo
  echo "## total_from_file: 2,000,000 numbers"
  echo
  echo "A file of $(figure total.size) MB, integers and reals with six decimals mixed, ten a"
  echo "line. Baseline: the mawk one-liner that lists and totals the same way; the outputs"
  echo "are byte-identical."
  echo
  table total
  echo
  echo "Ratio to mawk: $(figure total.ratio); target at most 0.5:" \
    "$(verdict "$(figure total.ratio)" 0.5)."
  echo
  echo "Peak resident memory (GNU time, %M): $(figure memory2m) KiB at 2,000,000 numbers," \
    "$(figure memory20m) KiB at 20,000,000; target the same at both and under 8 MiB (8192 KiB)."

  echo
  echo "## lottery_coverage: 5,000,000 tickets"
  echo
  echo "Numbers 1 to 99, ten a line, then 0. Baseline: the equivalent mawk one-liner."
  echo
  table lottery
  echo
  echo "Ratio to mawk: $(figure lottery.ratio); target at most 0.4:" \
    "$(verdict "$(figure lottery.ratio)" 0.4)."

  echo
  echo "## sentinel_sum: 1,000,000 entries piped in"
  echo
  echo "One entry a line, then 0. Baseline: \`bench/sentinel_loop.c\`, which writes and"
  echo "flushes the same prompt before each read, as the program does."
  echo
  table sentinel
  echo
  echo "Ratio to the C loop: $(figure sentinel.ratio); target at most 1.05:" \
    "$(verdict "$(figure sentinel.ratio)" 1.05)."
  echo "Ten times the entries cost $(figure sentinel.scale) times the time; target at most 11:" \
    "$(verdict "$(figure sentinel.scale)" 11)."

  echo
  echo "## Start-up: instructions of one run"
  echo
  echo "Instructions executed by one run of each program on a typical input, counted by"
  echo "\`valgrind --tool=callgrind\` (repeatable, unlike wall time), for the default"
  echo "(dynamically linked) and the static build (\`cmake --workflow --preset static\`),"
  echo "next to \`bench/three_lines.c\`, a dynamically linked C program that writes three"
  echo "lines with puts. Target: every program of the static build under the baseline."
  echo
  table startup
  echo
  echo "Programs of the static build at or above the baseline: $(figure startup.over)."
  if [ -f "$results/startup.size" ]; then
    read -r default_size static_size <"$results/startup.size"
    echo "Size of the twenty binaries: $((default_size / 1024)) KiB in the default build," \
      "$((static_size / 1024)) KiB in the static one."
  fi
} >bench/README.md
