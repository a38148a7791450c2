#!/usr/bin/env bash
# CI stage: the recipes of packaging/course, run. A class made of the tests'
# learner programs (and of the suite's own, which pass) is checked by one
# --class run; then split into 4 parts over GNU parallel (on this machine,
# and with --sshlogin through a stand-in for ssh), and over a one-node
# Slurm started here (munged, slurmctld and slurmd on localhost, from a
# slurm.conf written here, on ports of their own), each joined by --merge
# into the same table and CSV, byte for byte. Then, in a fresh Debian 12 root
# (.ci/fresh_root.sh with .ci/course_root.sh): Gradescope's autograder.zip,
# the Classroom workflow's commands and the Kubernetes Job's pods.
# Everything it starts is stopped and its folder removed, however it ends;
# the whole stage has COURSE_TIMEOUT seconds (default 1500).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

if [ -z "${COURSE_BOUNDED:-}" ]; then
  COURSE_BOUNDED=1 exec timeout --kill-after=30 "${COURSE_TIMEOUT:-1500}" "$BASH" "$0" "$@"
fi
[ "$(id -u)" -eq 0 ] || { echo "course: runs as root (Slurm's daemons, the fresh root)" >&2; exit 1; }
for tool in parallel munged slurmctld slurmd sbatch python3; do
  command -v "$tool" >/dev/null || { echo "course: $tool is not installed" >&2; exit 1; }
done
python3 -c 'import yaml' || { echo "course: python3-yaml is not installed" >&2; exit 1; }

started=$SECONDS
work=$(mktemp -d "${TMPDIR:-/var/tmp}/course.XXXXXX")
chmod 755 "$work"
stop_daemons() {
  local file pid
  for file in "$work"/slurm/slurmd.pid "$work"/slurm/slurmctld.pid "$work"/munge/munged.pid; do
    [ -s "$file" ] || continue
    pid=$(cat "$file")
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  done
}
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  stop_daemons
  rm -rf "$work"
  [ "$status" -eq 0 ] || echo "course: FAILED (status $status); its daemons are stopped and its folder removed" >&2
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

[ -x build/release/suite_check ] || cmake --workflow --preset release >/dev/null
# suite_check on PATH, as the recipes run it (Slurm's tasks inherit it).
export PATH=$repo/build/release:$PATH
bin=$repo/build/release/bin
fixtures=$repo/tests/learner_programs
fill_prompts=$repo/build/release/tests/fill_prompts
[ -x "$fill_prompts" ] || cmake --build build/release --target fill_prompts >/dev/null

# The class: a learner of the suite's own programs, who passes; learners of
# the tests' wrong programs, some beside right ones; and one with nothing.
class=$work/class
learner() { # NAME, then SOURCE:PROGRAM... (a fixture file, or bin/PROGRAM)
  local name=$1 pair source
  shift
  mkdir -p "$class/$name"
  for pair in "$@"; do
    source=${pair%%:*}
    case $source in
      bin/*) cp "$bin/${source#bin/}" "$class/$name/${pair#*:}" ;;
      *)
        # Its prompts filled in from the tables (tests/learner_programs/README).
        "$fill_prompts" "$fixtures/$source" >"$class/$name/${pair#*:}"
        chmod --reference="$fixtures/$source" "$class/$name/${pair#*:}"
        ;;
    esac
  done
}
learner ada bin/welcome:welcome bin/circle_area:circle_area bin/gcd_of_two:gcd_of_two bin/city_order:city_order
learner ben circle_area_rounded.py:circle_area.py welcome_crlf.sh:welcome.sh
learner cleo gcd_of_two_int_counter.c:gcd_of_two.c bin/total_from_file:total_from_file
learner dan circle_area_traceback.py:circle_area.py integer_quotient_writes_zero.py:integer_quotient.py \
  bin/welcome:welcome
learner eve
learner finn sentinel_sum_any_base.c:sentinel_sum.c bin/sentinel_sum:matrix_sum welcome_trailing_blank.sh:welcome.sh
learner gus lottery_coverage_negative_index.py:lottery_coverage.py grade_printer_single_precision.c:grade_printer.c
learner hana bin/hex_digit_value:hex_digit_value bin/zodiac_year:zodiac_year circle_area_no_flush.py:circle_area.py
learners=$(find "$class" -mindepth 1 -maxdepth 1 | wc -l)

cores=$(nproc)
jobs=$((cores > 12 ? 12 : cores))
part_jobs=$(((jobs + 3) / 4))
# A run of a class: status 1 is a learner who failed a case, not a fault.
finished() { "$@" || [ $? -eq 1 ]; }
# The same table and CSV as the one --class run, or the stage fails.
same_as_one_run() { # NAME, the folder of the parts
  local name=$1 parts=$2
  finished suite_check --merge --quick --class "$class" --csv "$work/$name.csv" "$parts"/* >"$work/$name.txt"
  for file in txt csv; do
    cmp "$work/one.$file" "$work/$name.$file" ||
      { diff "$work/one.$file" "$work/$name.$file" || true; echo "course: FAILED: $name: the joined $file differs" >&2; exit 1; }
  done
  echo "course: $name: $(find "$parts" -name '*.json' | wc -l) results files in 4 parts, joined: the table and CSV of one --class run"
}

echo "course: the class: $learners learners; one --class run with -j $jobs"
finished suite_check --class "$class" --quick -j "$jobs" --csv "$work/one.csv" >"$work/one.txt"
cat "$work/one.txt"

# GNU parallel: the command of packaging/course/parallel/README.md.
parallel -j 4 "suite_check --class $class --quick --shard {}/4 -j $part_jobs --results $work/parallel/{} || [ \$? -eq 1 ]" ::: 0 1 2 3 \
  >/dev/null
same_as_one_run parallel "$work/parallel"

# GNU parallel with --sshlogin, two machines of 2 parts at once, in the form
# of a shared file system (the class and the parts by absolute paths): ssh
# is a stand-in (--ssh) that runs the command here, as the remote login
# shell would, in a home folder of each machine's own. What this proves is
# parallel's way of carrying the recipe's command to a machine; ssh itself
# and rsync (--basefile, --return) are not run. sshd sets SHELL to the login
# shell, and parallel's worker runs the command with it: without SHELL it
# runs nothing and still exits 0, as CI, which has no SHELL, showed.
cat >"$work/ssh" <<'SSH'
#!/bin/sh
while [ $# -gt 0 ]; do case $1 in -*) shift ;; *) break ;; esac; done
home=$(dirname "$0")/home/$1
shift
[ "$1" != -- ] || shift
export SHELL=/bin/sh
mkdir -p "$home" && cd "$home" && exec sh -c "$*"
SSH
chmod +x "$work/ssh"
parallel --ssh "$work/ssh" --sshlogin 2/lab1,2/lab2 "suite_check --class $class --quick --shard {}/4 -j $part_jobs --results $work/sshlogin/{} || [ \$? -eq 1 ]" ::: 0 1 2 3 >/dev/null
if [ ! -d "$work/home/lab1" ] || [ ! -d "$work/home/lab2" ]; then
  echo "course: FAILED: parallel --sshlogin did not run on both machines" >&2
  exit 1
fi
same_as_one_run sshlogin "$work/sshlogin"

# Slurm: one node, this machine, its daemons run as root from files of this
# stage alone, on two free ports; the array of packaging/course/slurm.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    # A port that takes no connection is free (bash's /dev/tcp).
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}
mkdir -p "$work/munge" "$work/slurm/state" "$work/slurm/spool"
chmod 700 "$work/munge"
mungekey --create --keyfile="$work/munge/munge.key"
munged --force --key-file="$work/munge/munge.key" --socket="$work/munge/munge.socket" \
  --pid-file="$work/munge/munged.pid" --log-file="$work/munge/munged.log" --seed-file="$work/munge/munged.seed"
cat >"$work/slurm/slurm.conf" <<CONF
ClusterName=course
SlurmctldHost=localhost(127.0.0.1)
SlurmUser=root
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
AuthInfo=socket=$work/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$work/slurm/state
SlurmdSpoolDir=$work/slurm/spool
SlurmctldPidFile=$work/slurm/slurmctld.pid
SlurmdPidFile=$work/slurm/slurmd.pid
SlurmctldLogFile=$work/slurm/slurmctld.log
SlurmdLogFile=$work/slurm/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cores State=UNKNOWN
PartitionName=course Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm/slurm.conf
slurm_log() {
  tail -n 20 "$work"/slurm/*.log "$work"/munge/munged.log 2>/dev/null || true
}
slurmctld || { slurm_log; echo "course: FAILED: slurmctld does not start" >&2; exit 1; }
slurmd -N localhost || { slurm_log; echo "course: FAILED: slurmd does not start" >&2; exit 1; }
slurm_started=$SECONDS
until [ "$(sinfo -h -n localhost -o %t 2>/dev/null)" = idle ]; do
  if [ $((SECONDS - slurm_started)) -gt 60 ]; then
    slurm_log
    echo "course: FAILED: the Slurm node is not idle after 60 s" >&2
    exit 1
  fi
  sleep 0.5
done
echo "course: slurm: one node up in $((SECONDS - slurm_started)) s"
mkdir -p "$work/slurm/parts"
sbatch --wait --quiet --array=0-3 --cpus-per-task="$part_jobs" --chdir="$work/slurm" \
  "$repo/packaging/course/slurm/class.sbatch" "$class" "$work/slurm/parts" --quick ||
  { cat "$work"/slurm/suite-class-*.log; slurm_log; echo "course: FAILED: the Slurm array" >&2; exit 1; }
same_as_one_run slurm "$work/slurm/parts"
stop_daemons

# The fresh root: Gradescope, Classroom and Kubernetes. The submission: a
# learner's programs in several languages, two of them right (their output
# the suite's own), the others the tests' wrong ones; what suite_check gives
# each program of it here is what the root must give.
submission=$work/submission
mkdir -p "$submission"
printf 'process.stdout.write(%s);\n' "$("$bin/welcome" | python3 -c 'import json, sys; print(json.dumps(sys.stdin.read()))')" \
  >"$submission/welcome.js"
printf 'class celsius_line { public static void main(String[] a) { System.out.print(%s); } }\n' \
  "$("$bin/celsius_line" | python3 -c 'import json, sys; print(json.dumps(sys.stdin.read()))')" >"$submission/celsius_line.java"
"$fill_prompts" "$fixtures/circle_area_rounded.py" >"$submission/circle_area.py"
"$fill_prompts" "$fixtures/gcd_of_two_int_counter.c" >"$submission/gcd_of_two.c"
"$fill_prompts" "$fixtures/welcome_crlf.sh" >"$submission/print_array_mixed.sh"
chmod --reference="$fixtures/circle_area_rounded.py" "$submission/circle_area.py"
chmod --reference="$fixtures/welcome_crlf.sh" "$submission/print_array_mixed.sh"
# run_autograder seals the cases off with bubblewrap, which the fresh root
# allows: the same run here, with the interpreters of /usr/bin that the root
# has (a sandbox shows /usr alone, so an interpreter elsewhere on PATH could
# not run in it).
(
  export PATH=$repo/build/release:/usr/bin:/bin
  finished suite_check --sandbox --dir "$submission" --gradescope "$work/expected-results.json" >/dev/null
  finished suite_check --dir "$submission" --gradescope "$work/expected-plain.json" >/dev/null
  for file in "$submission"/*; do
    program=$(basename "${file%.*}")
    status=0
    (cd "$submission" && suite_check "$program" >/dev/null 2>&1) || status=$?
    echo "$program $status"
  done >"$work/expected-status"
)
cmake --workflow --preset autograder >/dev/null
cp build/package/autograder.zip "$work/autograder.zip"
COURSE_WORK=$work .ci/fresh_root.sh .ci/course_root.sh
echo "course: all recipes pass, in $((SECONDS - started)) s"
