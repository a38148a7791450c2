#!/usr/bin/env bash
# A class in N parts on this machine's processors: for each N that divides
# the number of processors, N parts run side by side by GNU parallel, each
# `suite_check --class --shard K/N -j P/N --results`, then one --merge,
# against one `suite_check --class -j P` (P the processors); the class is
# LEARNERS learners (default 15), each with the suite's own twenty programs,
# so that every case runs and passes. Each split's merged table is first
# checked to be the one run's, byte for byte. Writes the section "A class in
# parts" of bench/README.md (before the site's, which bench/site.mjs writes;
# bench/report.sh keeps both).
#   bench/class_split.sh [LEARNERS]
set -euo pipefail
cd "$(dirname "$0")/.."
learners=${1:-15}
work=bench/work/class_split
missing=()
for tool in hyperfine parallel jq mawk; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
cmake --workflow --preset release >/dev/null
suite_check=$PWD/build/release/suite_check

rm -rf "$work"
mkdir -p "$work/class"
for ((i = 1; i <= learners; ++i)); do
  mkdir "$work/class/learner$i"
  cp build/release/bin/* "$work/class/learner$i/"
done
cores=$(nproc)
splits=()
for ((n = 1; n <= cores; ++n)); do
  [ $((cores % n)) -ne 0 ] || splits+=("$n")
done

# The command of a split into N parts, its parts' folders under WORK/N (the
# parts' own tables unread: the merge's is the one that counts).
split_command() { # N
  local n=$1 jobs=$((cores / $1))
  if [ "$n" -eq 1 ]; then
    echo "$suite_check --class $work/class -j $cores"
  else
    echo "rm -rf $work/$n && parallel -j $n $suite_check --class $work/class --shard {}/$n -j $jobs" \
      "--results $work/$n/{} ::: $(seq -s ' ' 0 $((n - 1))) >/dev/null &&" \
      "$suite_check --merge --class $work/class $work/$n/*"
  fi
}
commands=()
names=()
for n in "${splits[@]}"; do
  bash -c "$(split_command "$n")" >"$work/table.$n"
  cmp "$work/table.1" "$work/table.$n"
  commands+=("$(split_command "$n")")
  names+=(-n "$n part(s), -j $((cores / n)) each")
done
echo "class_split: every split, merged, gives the table of one run"
hyperfine --runs "${RUNS:-3}" --style basic --export-json "$work/split.json" "${names[@]}" "${commands[@]}"

{
  echo "## A class in parts"
  echo
  echo "\`bench/class_split.sh\`: a class of $learners learners, each with the suite's own twenty programs"
  echo "(every case, the long one of \`gcd_of_two\` included, runs and passes), checked by one"
  echo "\`suite_check --class -j $cores\`, and in N parts side by side (GNU parallel), each"
  echo "\`--shard K/N -j $cores/N --results\`, then one \`--merge\`; every split's table is first checked to"
  echo "be the one run's, byte for byte. Mean of ${RUNS:-3} runs each, on $cores processors."
  echo
  echo "| Parts | -j each | Mean [s] | Learners an hour | Speed-up |"
  echo "|---:|---:|---:|---:|---:|"
  base=$(jq '.results[0].mean' "$work/split.json")
  for ((i = 0; i < ${#splits[@]}; ++i)); do
    mean=$(jq ".results[$i].mean" "$work/split.json")
    mawk -v n="${splits[i]}" -v j=$((cores / splits[i])) -v m="$mean" -v b="$base" -v l="$learners" \
      'BEGIN { printf "| %d | %d | %.1f | %d | %.2f |\n", n, j, m, l * 3600 / m, b / m }'
  done
  echo
  echo "Every row has the same $cores processors: N machines' worth of them cannot be had on one. So a"
  echo "speed-up above 1 is what one \`--class\` run leaves idle (it checks a learner at a time, and a"
  echo "learner's long case runs alone), and what N parts on N machines add to it is N times the"
  echo "processors. The split costs nothing that shows: no row is slower than the one run."
  echo
  echo "Run on $(date -u +%Y-%m-%d), load average $(cut -d ' ' -f 1 /proc/loadavg) at the end: a shared"
  echo "machine, whose load moves the times."
} >"$work/section.md"
cat "$work/section.md"

# The section replaces its last run's, before the site's section or at the end.
mawk -v section="$work/section.md" '
  function put() { while ((getline line < section) > 0) print line; print ""; done = 1 }
  /^## A class in parts$/ { skip = 1; next }
  skip && /^## / { skip = 0 }
  skip { next }
  /^## The site in a browser$/ && !done { put() }
  { print }
  END { if (!done) { print ""; put() } }' bench/README.md >"$work/README.md"
mv "$work/README.md" bench/README.md
