#!/usr/bin/env bash
# Fuzzes every program that reads input, each built with AFL++ instrumentation
# and AddressSanitizer + UndefinedBehaviorSanitizer, for a bounded time:
#   fuzz/run.sh [SECONDS]    (default 10 a program)
# Fails when any crash or hang is saved. Works without CPU-frequency or
# core-dump settings and stops by itself. Findings land in fuzz/work/<program>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
work=${FUZZ_WORK:-fuzz/work} # FUZZ_WORK: another place for the findings
seeds=$PWD/fuzz/seeds
rm -rf "$work"
mkdir -p "$work"

if ! command -v afl-clang-fast++ >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq afl++
fi

# Program, source and time limit of one run in milliseconds. gcd_of_two scans
# up to the smaller entry by design; its limit fits the largest legitimate
# scan, 2^31 candidates, under the sanitizers.
programs=(
  "circle_area calculators/circle_area.cpp 1000"
  "divisible_by_2_and_3 calculators/divisible_by_2_and_3.cpp 1000"
  "hi_five_even calculators/hi_five_even.cpp 1000"
  "gcd_of_two calculators/gcd_of_two.cpp 30000"
  "grade_printer calculators/grade_printer.cpp 1000"
  "grade_lookup calculators/grade_lookup.cpp 1000"
  "zodiac_year calculators/zodiac_year.cpp 1000"
  "hex_digit_value calculators/hex_digit_value.cpp 1000"
  "sentinel_sum input_loops/sentinel_sum.cpp 1000"
  "matrix_sum input_loops/matrix_sum.cpp 1000"
  "lottery_coverage input_loops/lottery_coverage.cpp 1000"
  "guess_birthday input_loops/guess_birthday.cpp 1000"
  "total_from_file text_input/total_from_file.cpp 1000"
  "city_order text_input/city_order.cpp 1000"
)

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1
export AFL_QUIET=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0

echo "building ${#programs[@]} programs"
for entry in "${programs[@]}"; do
  read -r name source _ <<<"$entry"
  mkdir -p "$work/$name"
  AFL_QUIET=1 afl-clang-fast++ -std=c++20 -O1 -g -fsanitize=address,undefined \
    -fno-sanitize-recover=all -o "$work/$name/$name" "$source" &
done
wait

# One program at a time: sanitized processes fork and exit so heavily in the
# kernel that parallel instances only share the same executions per second.
echo "fuzzing each for $seconds s, one after another"
for entry in "${programs[@]}"; do
  read -r name _ limit <<<"$entry"
  (
    cd "$work/$name"
    input=()
    # total_from_file reads numbers.txt, so the fuzzed bytes go there.
    [ "$name" = total_from_file ] && input=(-f numbers.txt)
    afl-fuzz -i "$seeds/$name" -o findings -m none -t "$limit" -V "$seconds" \
      "${input[@]}" -- "./$name" >fuzz.log 2>&1 || echo "afl-fuzz failed for $name" >>fuzz.log
  )
done

failed=0
summary=$work/summary.md
{
  echo "| Program | Executions | Paths (corpus) | Crashes | Hangs |"
  echo "|---|---:|---:|---:|---:|"
} >"$summary"
for entry in "${programs[@]}"; do
  read -r name _ _ <<<"$entry"
  stats=$work/$name/findings/default/fuzzer_stats
  if [ ! -f "$stats" ]; then
    echo "fuzz: $name did not run; see $work/$name/fuzz.log" >&2
    tail -n 20 "$work/$name/fuzz.log" >&2 || true
    failed=1
    continue
  fi
  stat() { sed -n "s/^$1 *: *//p" "$stats"; }
  crashes=$(find "$work/$name/findings/default/crashes" -type f ! -name README.txt | wc -l)
  hangs=$(find "$work/$name/findings/default/hangs" -type f ! -name README.txt | wc -l)
  echo "| \`$name\` | $(stat execs_done) | $(stat corpus_count) | $crashes | $hangs |" >>"$summary"
  if [ "$crashes" -gt 0 ] || [ "$hangs" -gt 0 ]; then
    echo "fuzz: $name: $crashes crashes, $hangs hangs in $work/$name/findings/default" >&2
    failed=1
  fi
done
cat "$summary"
if [ "$failed" -ne 0 ]; then
  echo "fuzz: findings above" >&2
  exit 1
fi
echo "fuzz: no crash or hang in ${#programs[@]} programs"
