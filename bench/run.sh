#!/usr/bin/env bash
# Reproduces every figure of bench/README.md and rewrites that file.
#   bench/run.sh            all benchmarks
#   bench/run.sh NAME...    some of them: gcd total lottery sentinel readers checker flood
#                           startup
# The figures collect in bench/work/results, so a run of some benchmarks
# rewrites bench/README.md only when an earlier run left the others;
# otherwise bench/report.sh names what is not measured and fails.
# Installs what it needs with apt-get (root on Debian). Inputs are generated
# here, seeded, into bench/work/ (not tracked). Each pair of compared commands
# is first checked to give the same output, and so is each C baseline with
# the program whose output it retypes (gcd_loop.c, sentinel_loop.c, and
# three_lines.c with welcome).
set -euo pipefail
cd "$(dirname "$0")/.."

work=bench/work
results=$work/results
mkdir -p "$work" "$results"

missing=()
for tool in hyperfine mawk valgrind gcc jq; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

cmake --workflow --preset release >/dev/null
bin=$PWD/build/release/bin

# The mean of command N (0-based) in a hyperfine JSON export, in seconds.
mean() { jq ".results[$2].mean" "$1"; }
ratio() { mawk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
same_output() {
  if ! cmp -s "$1" "$2"; then
    echo "bench: $1 and $2 differ" >&2
    exit 1
  fi
}
compare() { # name, then hyperfine arguments
  local name=$1 flags
  shift
  read -ra flags <<<"${HYPERFINE_FLAGS:---style basic}" # HYPERFINE_FLAGS: other output flags
  hyperfine --warmup 2 "${flags[@]}" --export-json "$results/$name.json" \
    --export-markdown "$results/$name.md" "$@"
}
peak_memory() { # output file, then the command: peak resident KiB (GNU time %M)
  local out=$1
  shift
  # --quiet: the figure alone, also when the command fails (as it must on
  # the long words).
  /usr/bin/time --quiet -f %M -o "$out" "$@" >/dev/null 2>&1 || true
}

numbers() { # count, seed: integers and reals with six decimals, ten a line
  mawk -v n="$1" -v seed="$2" 'BEGIN {
    srand(seed)
    for (i = 1; i <= n; i++) {
      if (rand() < 0.5) v = sprintf("%d", int(rand() * 2000000) - 1000000)
      else v = sprintf("%.6f", rand() * 2000 - 1000)
      line = (i % 10 == 1) ? v : line " " v
      if (i % 10 == 0) { print line; line = "" }
    }
    if (line != "") print line
  }'
}

bench_gcd() {
  gcc -O2 -o "$work/gcd_loop" bench/gcd_loop.c
  echo "2147483647 2147483647" >"$work/gcd.txt"
  "$bin/gcd_of_two" <"$work/gcd.txt" >"$work/gcd.ours"
  "$work/gcd_loop" <"$work/gcd.txt" >"$work/gcd.c"
  same_output "$work/gcd.ours" "$work/gcd.c"
  compare gcd --runs 5 -n gcd_of_two "$bin/gcd_of_two < $work/gcd.txt" \
    -n gcd_loop.c "$work/gcd_loop < $work/gcd.txt"
  ratio "$(mean "$results/gcd.json" 0)" "$(mean "$results/gcd.json" 1)" >"$results/gcd.ratio"
}

bench_total() {
  # shellcheck disable=SC2016 # the dollars are mawk's
  local script='{for(i=1;i<=NF;i++){printf "%g ", $i; s+=$i}} END{printf "\nTotal is %g\n", s}'
  mkdir -p "$work/total2m" "$work/total20m" "$work/digits" "$work/letters" "$work/zeros"
  [ -s "$work/total2m/numbers.txt" ] || numbers 2000000 1 >"$work/total2m/numbers.txt"
  [ -s "$work/total20m/numbers.txt" ] || numbers 20000000 2 >"$work/total20m/numbers.txt"
  [ -s "$work/digits/numbers.txt" ] ||
    head -c 1000000000 /dev/zero | tr '\0' 7 >"$work/digits/numbers.txt"
  [ -s "$work/letters/numbers.txt" ] ||
    head -c 1000000000 /dev/zero | tr '\0' x >"$work/letters/numbers.txt"
  ln -sf /dev/zero "$work/zeros/numbers.txt"
  (cd "$work/total2m" && "$bin/total_from_file" >../total.ours && mawk "$script" numbers.txt >../total.mawk)
  same_output "$work/total.ours" "$work/total.mawk"
  compare total --runs 10 -n total_from_file "cd $work/total2m && $bin/total_from_file" \
    -n mawk "cd $work/total2m && mawk '$script' numbers.txt"
  ratio "$(mean "$results/total.json" 0)" "$(mean "$results/total.json" 1)" >"$results/total.ratio"
  for case in total2m total20m digits letters zeros; do
    (cd "$work/$case" && peak_memory "../../../$results/memory.$case" "$bin/total_from_file")
  done
  du -m "$work/total2m/numbers.txt" | cut -f1 >"$results/total.size"
}

bench_lottery() {
  # The one-liner lives in a file: its apostrophe would need quoting twice over.
  cat >"$work/lottery.awk" <<'AWK'
{for(i=1;i<=NF;i++){if($i==0){exit} if($i>=1&&$i<=99)c[$i]=1}}
END{for(k=1;k<=99;k++)if(!(k in c)){print "The tickets don't cover all numbers"; exit}
print "The tickets cover all numbers"}
AWK
  [ -s "$work/lottery.txt" ] || mawk -v n=5000000 'BEGIN {
    srand(3)
    for (i = 1; i <= n; i++) printf "%d%s", 1 + int(rand() * 99), (i % 10 == 0) ? "\n" : " "
    print 0
  }' >"$work/lottery.txt"
  "$bin/lottery_coverage" <"$work/lottery.txt" >"$work/lottery.ours"
  mawk -f "$work/lottery.awk" "$work/lottery.txt" >"$work/lottery.mawk"
  same_output "$work/lottery.ours" "$work/lottery.mawk"
  compare lottery --runs 10 -n lottery_coverage "$bin/lottery_coverage < $work/lottery.txt" \
    -n mawk "mawk -f $work/lottery.awk $work/lottery.txt"
  ratio "$(mean "$results/lottery.json" 0)" "$(mean "$results/lottery.json" 1)" \
    >"$results/lottery.ratio"
  # A 0, then a 1 GB line that must never be read: the writer dies of SIGPIPE
  # when the program ends, which is what is measured.
  (printf '5 0 ' && head -c 1000000000 /dev/zero | tr '\0' 7) |
    peak_memory "$results/memory.lottery" "$bin/lottery_coverage" || true
}

bench_sentinel() {
  gcc -O2 -o "$work/sentinel_loop" bench/sentinel_loop.c
  for count in 1000000 10000000; do
    [ -s "$work/sentinel$count.txt" ] || mawk -v n="$count" 'BEGIN {
      srand(4)
      for (i = 1; i <= n; i++) { v = int(rand() * 2000) - 1000; print (v == 0 ? 7 : v) }
      print 0
    }' >"$work/sentinel$count.txt"
  done
  "$bin/sentinel_sum" <"$work/sentinel1000000.txt" >"$work/sentinel.ours"
  "$work/sentinel_loop" <"$work/sentinel1000000.txt" >"$work/sentinel.c"
  same_output "$work/sentinel.ours" "$work/sentinel.c"
  compare sentinel --runs 10 -n "sentinel_sum, 1M" "$bin/sentinel_sum < $work/sentinel1000000.txt" \
    -n "sentinel_loop.c, 1M" "$work/sentinel_loop < $work/sentinel1000000.txt" \
    -n "sentinel_sum, 10M" "$bin/sentinel_sum < $work/sentinel10000000.txt"
  ratio "$(mean "$results/sentinel.json" 0)" "$(mean "$results/sentinel.json" 1)" \
    >"$results/sentinel.ratio"
  ratio "$(mean "$results/sentinel.json" 2)" "$(mean "$results/sentinel.json" 0)" \
    >"$results/sentinel.scale"
}

# The programs that read a real number from standard input: those whose
# source calls suite::real_entry. The list goes to the results, for report.sh.
real_readers() {
  local name
  while read -r name _; do
    if grep -qs 'suite::real_entry' ./*/"$name.cpp"; then
      echo "$name"
    fi
  done <build/release/programs.tsv
}

# The real-number readers on one entry of 200 MiB of digits (refused as too
# long) and on 200 MiB of blanks before a 5 (read), on both standard
# libraries: the peak resident memory of each run.
bench_readers() {
  cmake --preset libcxx >/dev/null && cmake --build --preset libcxx >/dev/null
  [ -s "$work/digits200m.txt" ] || head -c 209715200 /dev/zero | tr '\0' 7 >"$work/digits200m.txt"
  [ -s "$work/blanks200m.txt" ] ||
    { head -c 209715200 /dev/zero | tr '\0' ' ' && echo 5; } >"$work/blanks200m.txt"
  local program build
  real_readers >"$results/readers.list"
  while read -r program; do
    for build in release libcxx; do
      peak_memory "$results/memory.$program.$build.digits" \
        "build/$build/bin/$program" <"$work/digits200m.txt"
      peak_memory "$results/memory.$program.$build.blanks" \
        "build/$build/bin/$program" <"$work/blanks200m.txt"
    done
  done <"$results/readers.list"
}

# suite_check at exact against the test command's run of the same cases:
# ctest over the tests of the case tables (tables/table_row, a test a row),
# both on every core. Both must pass first.
bench_checker() {
  local cores tests
  cores=$(nproc)
  tests='^tables/table_row\.'
  # The counts of cases, from the two runs' own summaries, and the slowest
  # test, its seconds and its name, from ctest's lines
  # "n/m Test #k: <name> .... Passed    4.02 sec".
  build/release/suite_check --dir "$bin" --level exact | grep -E '^[0-9]+ passed, [0-9]+ failed$' |
    tee "$work/checker.summary"
  mawk '{ print $1 + $3 }' "$work/checker.summary" >"$results/checker.suite_cases"
  ctest --test-dir build/release -j "$cores" -R "$tests" | tee "$work/checker.ctest" | tail -n 3
  ctest --test-dir build/release -N -R "$tests" | sed -n 's/^Total Tests: //p' >"$results/checker.cases"
  mawk '/ Passed +[0-9.]+ sec$/ && $(NF - 1) + 0 > slowest { slowest = $(NF - 1) + 0; name = $4 }
    END { print slowest > "'"$results"'/checker.slowest"; print name > "'"$results"'/checker.slowest_name" }' \
    "$work/checker.ctest"
  compare checker --runs 5 -n "suite_check --level exact" \
    "build/release/suite_check --dir $bin --level exact" \
    -n "ctest, the same cases" "ctest --test-dir build/release -j $cores -R '$tests'"
  ratio "$(mean "$results/checker.json" 0)" "$(mean "$results/checker.json" 1)" \
    >"$results/checker.ratio"
}

# suite_check's own peak memory while every program floods both of its
# outputs, at -j 15, beside its peak on our own programs at the same -j: a
# folder of shell scripts, one a program, each writing without end.
bench_flood() {
  local name
  mkdir -p "$work/flood"
  while read -r name _; do
    printf '#!/bin/sh\nyes flood >&2 &\nexec yes flood\n' >"$work/flood/$name"
    chmod +x "$work/flood/$name"
  done <build/release/programs.tsv
  /usr/bin/time --quiet -f %M -o "$results/memory.flood" \
    build/release/suite_check --dir "$work/flood" -j 15 >"$work/flood.report" || true
  grep -c '^FAILED' "$work/flood.report" >"$results/flood.cases" || true
  /usr/bin/time --quiet -f %M -o "$results/memory.own" \
    build/release/suite_check --dir "$bin" -j 15 >/dev/null
}

# Instructions of one run (callgrind): program path, name. Each program gets
# fuzz/seeds/<name>/valid, on standard input or in the file it reads (the
# build's programs.tsv says which).
instructions() {
  local program=$1 name=$2 input_file
  input_file=$(mawk -v n="$name" '$1 == n { print $3 }' build/release/programs.tsv)
  local seed=fuzz/seeds/$name/valid
  local dir=$work/startup/$name
  mkdir -p "$dir"
  : >"$dir/input"
  if [ -f "$seed" ] && [ -n "$input_file" ]; then
    cp "$seed" "$dir/$input_file"
  elif [ -f "$seed" ]; then
    cp "$seed" "$dir/input"
  fi
  # integer_quotient fails by design; only the count matters here.
  (cd "$dir" && { valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$program" <input 2>&1 >/dev/null || true; }) | sed -n 's/.*Collected : //p'
}

bench_startup() {
  cmake --preset static >/dev/null && cmake --build --preset static >/dev/null
  mkdir -p "$work/startup"
  gcc -O2 -o "$work/three_lines" bench/three_lines.c
  gcc -O2 -static -o "$work/three_lines_static" bench/three_lines.c
  "$bin/welcome" >"$work/three_lines.ours"
  "$work/three_lines" >"$work/three_lines.c.out"
  same_output "$work/three_lines.ours" "$work/three_lines.c.out"
  {
    echo "| Program | Default build | Static build |"
    echo "|---|---:|---:|"
    while read -r name _; do
      echo "| \`$name\` | $(instructions "$bin/$name" "$name")" \
        "| $(instructions "$PWD/build/static/bin/$name" "$name") |"
    done <build/release/programs.tsv
    echo "| C, \`three_lines.c\` (puts) | $(instructions "$PWD/$work/three_lines" three_lines)" \
      "| $(instructions "$PWD/$work/three_lines_static" three_lines) |"
  } >"$results/startup.md"
  du -cb build/release/bin/* | tail -1 | cut -f1 >"$results/size.default"
  du -cb build/static/bin/* | tail -1 | cut -f1 >"$results/size.static"
}

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(gcd total lottery sentinel readers checker flood startup)
for target in "${targets[@]}"; do
  echo "== $target"
  "bench_$target"
done

bench/report.sh
