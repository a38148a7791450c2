#!/usr/bin/env bash
# Reproduces every figure of bench/README.md and rewrites that file.
#   bench/run.sh            all benchmarks
#   bench/run.sh NAME...    some of them: gcd total lottery sentinel startup
# Inputs are generated here, seeded, into bench/work/ (not tracked). Each pair
# of compared commands is first checked to give the same output.
set -euo pipefail
cd "$(dirname "$0")/.."

work=bench/work
results=$work/results
mkdir -p "$work" "$results"

missing=()
for tool in hyperfine mawk valgrind gcc; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

cmake --workflow --preset release >/dev/null
bin=build/release/bin

# The mean of command N (1-based) in a hyperfine JSON export, in seconds.
mean() { grep -o '"mean": [0-9.e+-]*' "$1" | sed -n "${2}p" | cut -d' ' -f2; }
ratio() { mawk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
same_output() {
  if ! cmp -s "$1" "$2"; then
    echo "bench: $1 and $2 differ" >&2
    exit 1
  fi
}
compare() { # name, then hyperfine arguments
  local name=$1
  shift
  hyperfine --warmup 2 ${HYPERFINE_FLAGS:---style basic} --export-json "$results/$name.json" \
    --export-markdown "$results/$name.md" "$@"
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
  ratio "$(mean "$results/gcd.json" 1)" "$(mean "$results/gcd.json" 2)" >"$results/gcd.ratio"
}

bench_total() {
  local script='{for(i=1;i<=NF;i++){printf "%g ", $i; s+=$i}} END{printf "\nTotal is %g\n", s}'
  mkdir -p "$work/total2m" "$work/total20m"
  [ -s "$work/total2m/numbers.txt" ] || numbers 2000000 1 >"$work/total2m/numbers.txt"
  [ -s "$work/total20m/numbers.txt" ] || numbers 20000000 2 >"$work/total20m/numbers.txt"
  local ours
  ours=$(realpath "$bin/total_from_file")
  (cd "$work/total2m" && "$ours" >../total.ours && mawk "$script" numbers.txt >../total.mawk)
  same_output "$work/total.ours" "$work/total.mawk"
  compare total --runs 10 -n total_from_file "cd $work/total2m && $ours" \
    -n mawk "cd $work/total2m && mawk '$script' numbers.txt"
  ratio "$(mean "$results/total.json" 1)" "$(mean "$results/total.json" 2)" >"$results/total.ratio"
  for size in 2m 20m; do
    (cd "$work/total$size" && /usr/bin/time -f %M "$ours" 2>"../memory$size" >/dev/null)
    cp "$work/memory$size" "$results/memory$size"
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
  ratio "$(mean "$results/lottery.json" 1)" "$(mean "$results/lottery.json" 2)" \
    >"$results/lottery.ratio"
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
  ratio "$(mean "$results/sentinel.json" 1)" "$(mean "$results/sentinel.json" 2)" \
    >"$results/sentinel.ratio"
  ratio "$(mean "$results/sentinel.json" 3)" "$(mean "$results/sentinel.json" 1)" \
    >"$results/sentinel.scale"
}

# A typical input for each program; total_from_file reads bench/work/startup.
typical_input() {
  case $1 in
    circle_area) echo 5 ;;
    divisible_by_2_and_3) echo 6 ;;
    hi_five_even) echo 10 ;;
    gcd_of_two) echo 24 16 ;;
    grade_printer | grade_lookup) echo 85 ;;
    zodiac_year) echo 2015 ;;
    hex_digit_value) echo b ;;
    sentinel_sum) echo 2 3 4 0 ;;
    matrix_sum) echo 1 2 3 4 5 6 7 8 9 10 11 12 ;;
    lottery_coverage) seq 1 99 | tr '\n' ' '; echo 0 ;;
    guess_birthday) echo y n y n y ;;
    city_order) printf 'Chicago\nAtlanta\n' ;;
    *) ;;
  esac
}

instructions() { # program path: instructions counted by callgrind for one run
  local program=$1 name
  name=$(basename "$program")
  typical_input "$name" >"$work/startup/input"
  # integer_quotient fails by design; only the count matters here.
  (cd "$work/startup" && valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$program" <input 2>&1 >/dev/null || true) | sed -n 's/.*Collected : //p'
}

bench_startup() {
  cmake --preset static >/dev/null && cmake --build --preset static >/dev/null
  mkdir -p "$work/startup"
  echo "95 56 34" >"$work/startup/numbers.txt"
  gcc -O2 -o "$work/three_lines" bench/three_lines.c
  local baseline over=0
  baseline=$(instructions "$(realpath "$work/three_lines")")
  {
    echo "| Program | Default build | Static build | Static under the C baseline |"
    echo "|---|---:|---:|---|"
    for program in build/release/bin/*; do
      local name dynamic static
      name=$(basename "$program")
      dynamic=$(instructions "$(realpath "$program")")
      static=$(instructions "$(realpath "build/static/bin/$name")")
      local under=yes
      if [ "$static" -ge "$baseline" ]; then
        under=no
        over=$((over + 1))
      fi
      echo "| \`$name\` | $dynamic | $static | $under |"
    done
    echo "| C baseline (\`three_lines.c\`, dynamic, puts) | $baseline | | |"
  } >"$results/startup.md"
  echo "$over" >"$results/startup.over"
  local size_default size_static
  size_default=$(du -cb build/release/bin/* | tail -1 | cut -f1)
  size_static=$(du -cb build/static/bin/* | tail -1 | cut -f1)
  echo "$size_default $size_static" >"$results/startup.size"
}

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(gcd total lottery sentinel startup)
for target in "${targets[@]}"; do
  echo "== $target"
  "bench_$target"
done

bench/report.sh
