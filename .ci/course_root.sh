# The course stage's part in a fresh Debian 12 root, sourced by
# .ci/fresh_root.sh (which gives root, logs, in_root and cannot) from
# .ci/course.sh, whose folder COURSE_WORK holds autograder.zip, a submission
# and a class. Gradescope's autograder runs as Gradescope runs it; then the
# Classroom workflow's commands and the Kubernetes Job's in the same root.
# shellcheck shell=bash disable=SC2154 # root, logs, repo: .ci/fresh_root.sh sets them
work=${COURSE_WORK:?the folder of .ci/course.sh}
course=$repo/packaging/course

# Gradescope: the zip unpacked into /autograder/source and run_autograder
# copied to /autograder, as its image build does; setup.sh run there as root;
# then, for the submission, run_autograder as root in /autograder.
mkdir -p "$root/autograder/source" "$root/autograder/results"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$work/autograder.zip" "$root/autograder/source"
chmod +x "$root/autograder/source/setup.sh" "$root/autograder/source/run_autograder"
cp "$root/autograder/source/run_autograder" "$root/autograder/run_autograder"
cp -R "$work/submission" "$root/autograder/submission"
started=$SECONDS
if ! in_root root /autograder/source bash ./setup.sh >"$logs/setup.log" 2>&1; then
  cat "$logs/setup.log"
  echo "course: FAILED: the autograder's setup.sh (its output is above)" >&2
  exit 1
fi
echo "course: gradescope: setup.sh installed the package and the interpreters in $((SECONDS - started)) s"
started=$SECONDS
if ! in_root root /autograder /autograder/run_autograder >"$logs/run_autograder.log" 2>&1; then
  cat "$logs/run_autograder.log"
  echo "course: FAILED: run_autograder exits with a failure" >&2
  exit 1
fi
grep '^run_autograder:' "$logs/run_autograder.log"
python3 "$repo/.ci/course_checks.py" gradescope "$root/autograder/results/results.json" "$work/expected-results.json" ||
  { cat "$logs/run_autograder.log"; exit 1; }
echo "course: gradescope: run_autograder took $((SECONDS - started)) s"
# A container where bubblewrap cannot run (a bwrap that fails, first on
# PATH): run_autograder says so, checks as the user nobody, and hands on the
# results of suite_check's plain run.
printf '#!/bin/sh\necho "bwrap: No permissions to create new namespace" >&2\nexit 1\n' >"$root/usr/local/bin/bwrap"
chmod 755 "$root/usr/local/bin/bwrap"
rm "$root/autograder/results/results.json"
if ! in_root root /autograder /autograder/run_autograder >"$logs/run_autograder.log" 2>&1; then
  cat "$logs/run_autograder.log"
  echo "course: FAILED: run_autograder without bubblewrap exits with a failure" >&2
  exit 1
fi
rm "$root/usr/local/bin/bwrap"
grep '^run_autograder:' "$logs/run_autograder.log"
grep -q '^run_autograder: bubblewrap cannot run' "$logs/run_autograder.log" ||
  { cat "$logs/run_autograder.log"; echo "course: FAILED: run_autograder does not say that bwrap cannot run" >&2; exit 1; }
python3 "$repo/.ci/course_checks.py" gradescope "$root/autograder/results/results.json" "$work/expected-plain.json" ||
  { cat "$logs/run_autograder.log"; exit 1; }

# GitHub Classroom: the template repository with the workflow and the
# package where the workflow takes them; its install step (without sudo: this
# is root), then each grader step's command with its timeout, whose status
# must be the one suite_check gives that program of the submission.
template=/srv/template
mkdir -p "$root$template/.github/workflows"
cp -R "$work/submission/." "$root$template/"
cp "$course/classroom/classroom.yml" "$root$template/.github/workflows/classroom.yml"
cp "$root/autograder/source/console-suite.deb" "$root$template/.github/console-suite.deb"
python3 "$repo/.ci/course_checks.py" classroom "$course/classroom/classroom.yml" >"$logs/steps"
while IFS=$'\t' read -r kind timeout command; do
  if [ "$kind" = run ]; then
    in_root root "$template" sh -c "${command#sudo }" >"$logs/step.log" 2>&1 ||
      { cat "$logs/step.log"; echo "course: FAILED: classroom step: $command" >&2; exit 1; }
    continue
  fi
  status=0
  in_root root "$template" timeout "$((timeout * 60))" sh -c "$command" >"$logs/step.log" 2>&1 || status=$?
  want=$(sed -n "s/^${command#suite_check } //p" "$work/expected-status")
  if [ "$status" != "${want:-2}" ]; then
    cat "$logs/step.log"
    echo "course: FAILED: classroom step '$command' exits with $status, not ${want:-2}" >&2
    exit 1
  fi
done <"$logs/steps"
echo "course: classroom: $(grep -c '^grader' "$logs/steps") grader steps run, each with the status suite_check gives"

# Kubernetes: the Indexed Job's command, pod by pod (JOB_COMPLETION_INDEX
# from 0 to completions - 1, its other variables from the manifest), with the
# class where the Job mounts it; the parts joined by --merge give the table of
# one --class run of the same class in the same root, byte for byte.
python3 "$repo/.ci/course_checks.py" job "$course/kubernetes/class-job.yaml" "$course/slurm/class.sbatch" \
  >"$logs/job"
read -r completions class_mount parts_mount <"$logs/job"
mkdir -p "$root$class_mount" "$root$parts_mount"
cp -R "$work/class/." "$root$class_mount/"
index=0
while read -r pod; do
  in_root root / sh -c "$pod" >"$logs/pod.log" 2>&1 ||
    { cat "$logs/pod.log"; echo "course: FAILED: pod $index of the Job" >&2; exit 1; }
  index=$((index + 1))
done < <(sed 1d "$logs/job")
in_root root / sh -c "suite_check --class $class_mount >/tmp/class.txt; [ \$? -le 1 ]"
in_root root / sh -c "suite_check --merge --class $class_mount $parts_mount/* >/tmp/merged.txt; [ \$? -le 1 ]"
cmp "$root/tmp/class.txt" "$root/tmp/merged.txt" ||
  { diff "$root/tmp/class.txt" "$root/tmp/merged.txt"; echo "course: FAILED: the Job's parts, joined, differ" >&2; exit 1; }
echo "course: kubernetes: the $completions pods' parts, joined, give the table of one --class run"
