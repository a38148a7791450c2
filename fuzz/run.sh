#!/usr/bin/env bash
# Fuzzes every program that has seeds in fuzz/seeds/<program>/, built by the
# fuzz preset (AFL++ instrumentation, AddressSanitizer and
# UndefinedBehaviorSanitizer), for a bounded time:
#   fuzz/run.sh [SECONDS]    (default 10 a program)
# Fails when any crash or hang is saved. Works without CPU-frequency or
# core-dump settings and stops by itself. Findings land in fuzz/work/<program>/,
# or in $FUZZ_WORK/<program>/. Each run starts from an empty work folder: the
# script removes only a folder that an earlier run of it made (it leaves a
# mark there) and refuses any other that exists.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
work=${FUZZ_WORK:-fuzz/work} # FUZZ_WORK: another place for the findings
seeds=$PWD/fuzz/seeds
mark=.made-by-fuzz-run
if [ -e "$work" ] || [ -L "$work" ]; then
  if [ ! -f "$work/$mark" ]; then
    echo "fuzz: $work exists and was not made by fuzz/run.sh; it is left as it is." >&2
    echo "fuzz: set FUZZ_WORK to a folder that does not exist yet, or remove $work yourself" >&2
    exit 1
  fi
  rm -rf -- "$work"
fi
mkdir -p -- "$work"
: >"$work/$mark"

if ! command -v afl-clang-fast++ >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq afl++
fi

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1
export AFL_QUIET=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
bin=$PWD/build/fuzz/bin

# build/fuzz/programs.tsv: name, the time limit of one run in milliseconds,
# and the file it reads instead of standard input (if any). The programs with
# seeds are the ones that read.
programs=()
while read -r name limit input_file; do
  if [ -d "$seeds/$name" ]; then
    programs+=("$name $limit $input_file")
  fi
done <build/fuzz/programs.tsv
echo "fuzzing ${#programs[@]} programs for $seconds s each, one after another"

# One program at a time: sanitized processes fork and exit so heavily in the
# kernel that parallel instances only share the same executions per second.
for entry in "${programs[@]}"; do
  read -r name limit input_file <<<"$entry"
  mkdir -p "$work/$name"
  (
    cd "$work/$name"
    input=()
    # A program that reads a file gets the fuzzed bytes there.
    [ -n "$input_file" ] && input=(-f "$input_file")
    afl-fuzz -i "$seeds/$name" -o findings -m none -t "$limit" -V "$seconds" \
      "${input[@]}" -- "$bin/$name" >fuzz.log 2>&1 || echo "afl-fuzz failed for $name" >>fuzz.log
  )
done

# One figure of an afl-fuzz statistics file: stats file, figure name.
fuzzer_figure() { sed -n "s/^$2 *: *//p" "$1"; }

failed=0
summary=$work/summary.md
{
  echo "| Program | Executions | Paths (corpus) | Crashes | Hangs |"
  echo "|---|---:|---:|---:|---:|"
} >"$summary"
for entry in "${programs[@]}"; do
  read -r name _ <<<"$entry"
  stats=$work/$name/findings/default/fuzzer_stats
  if [ ! -f "$stats" ]; then
    echo "fuzz: $name did not run; see $work/$name/fuzz.log" >&2
    tail -n 20 "$work/$name/fuzz.log" >&2 || true
    failed=1
    continue
  fi
  crashes=$(find "$work/$name/findings/default/crashes" -type f ! -name README.txt | wc -l)
  hangs=$(find "$work/$name/findings/default/hangs" -type f ! -name README.txt | wc -l)
  echo "| \`$name\` | $(fuzzer_figure "$stats" execs_done) | $(fuzzer_figure "$stats" corpus_count) | $crashes | $hangs |" >>"$summary"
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
