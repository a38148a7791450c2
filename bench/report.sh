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
kib() { figure "memory.$1"; }
under() { # KiB figure, limit in KiB
  verdict "$(kib "$1")" "$2"
}
size_kib() { echo $(($(figure "size.$1") / 1024)); }

cat >bench/README.md <<PAGE
# Benchmarks

Whole-process figures, reproduced by \`bench/run.sh\` (all of them) or
\`bench/run.sh gcd total lottery sentinel startup\` (some). The script builds the
release preset (and the static one for start-up), installs hyperfine, mawk, jq,
valgrind and GNU time with apt-get when missing, generates its inputs with a
fixed seed into \`bench/work/\`, checks that each pair of compared commands
writes the same bytes, runs them side by side in one hyperfine call, and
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

Peak resident memory on \`5 0 \` followed by a 1 GB line of digits, which is never
read: $(kib lottery) KiB; target under 16 MiB: $(under lottery 16384).

## sentinel_sum: 1,000,000 entries piped in

One entry a line, then 0. Baseline: \`bench/sentinel_loop.c\`, which writes and
flushes the same prompt before each read, as the program does.

$(table sentinel)

Ratio to the C loop: $(figure sentinel.ratio); target at most 1.05: $(verdict "$(figure sentinel.ratio)" 1.05).
Ten times the entries cost $(figure sentinel.scale) times the time.

## Start-up: instructions of one run

Instructions executed by one run of each program on its seed
\`fuzz/seeds/<program>/valid\` (no input for the fixed-output programs), counted
by \`valgrind --tool=callgrind\` (repeatable, unlike wall time), for the default
(dynamically linked) build and the static one (\`cmake --workflow --preset
static\`), beside \`bench/three_lines.c\`, a C program that writes three lines
with puts, built both ways. A measured figure, not a target: compare each build
with the C program built the same way.

$(table startup)

Size of the twenty binaries: $(size_kib default) KiB in the default build, $(size_kib static) KiB in the static one.
PAGE
