#!/usr/bin/env python3
"""Checks of the course stage (.ci/course.sh), one a subcommand.

gradescope RESULTS EXPECTED
    RESULTS is a results.json of Gradescope's autograder: every field is one
    that Gradescope documents, of the documented type and values; the score
    is the sum of the tests' scores; and its tests, scores and statuses are
    those of EXPECTED (suite_check's own run on the same submission).
classroom WORKFLOW
    Lists the steps of the GitHub Classroom workflow, a line each, "run" and
    the command of a plain step, or "grader", the timeout and the command of
    an autograding-command-grader step, after checking that every grader step
    has the four inputs, that its command is "suite_check NAME" with its own
    id as NAME, and that the reporter reads the results of every one.
job MANIFEST SBATCH
    Checks the Kubernetes Indexed Job: it parses, it is Indexed, and its
    suite_check command takes the options of the Slurm script's, in the same
    order, with JOB_COMPLETION_INDEX as the part. Prints the completions and
    the mount paths of the volumes "class" and "parts", then one line a pod:
    the shell command that runs it, its variables set as the Job sets them.
"""
import json
import re
import shlex
import sys

import yaml

VISIBILITY = {"hidden", "after_due_date", "after_published", "visible"}
FORMATS = {"text", "html", "simple_format", "md", "ansi"}
# Gradescope's documented fields, top level and per test, and their types.
TOP = {
    "score": (int, float), "execution_time": (int, float), "output": str,
    "output_format": str, "test_output_format": str, "test_name_format": str,
    "visibility": str, "stdout_visibility": str, "extra_data": dict,
    "tests": list, "leaderboard": list,
}
TEST = {
    "score": (int, float), "max_score": (int, float), "status": str, "name": str,
    "name_format": str, "number": str, "output": str, "output_format": str,
    "tags": list, "visibility": str, "extra_data": dict,
}


def fail(message):
    print(f"course: FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def check_fields(where, entry, fields):
    for key, value in entry.items():
        if key not in fields:
            fail(f"{where}: {key!r} is not one of Gradescope's documented fields")
        if isinstance(value, bool) or not isinstance(value, fields[key]):
            fail(f"{where}: {key!r} is {value!r}, not of the documented type")
    for key in ("visibility", "stdout_visibility"):
        if key in entry and entry[key] not in VISIBILITY:
            fail(f"{where}: {key} {entry[key]!r} is none of {sorted(VISIBILITY)}")
    for key in ("output_format", "test_output_format", "test_name_format", "name_format"):
        if key in entry and entry[key] not in FORMATS:
            fail(f"{where}: {key} {entry[key]!r} is none of {sorted(FORMATS)}")


def gradescope(results_path, expected_path):
    with open(results_path, encoding="utf-8") as file:
        results = json.load(file)
    with open(expected_path, encoding="utf-8") as file:
        expected = json.load(file)
    if not isinstance(results, dict):
        fail("results.json is not a JSON object")
    check_fields("results.json", results, TOP)
    tests = results.get("tests", [])
    if "score" not in results and not all("score" in test for test in tests):
        fail("results.json has no score, at the top or on every test")
    for number, test in enumerate(tests, 1):
        where = f"results.json, test {number}"
        if not isinstance(test, dict):
            fail(f"{where} is not an object")
        check_fields(where, test, TEST)
        if test.get("status") not in (None, "passed", "failed"):
            fail(f"{where}: status {test['status']!r} is neither passed nor failed")
        if "max_score" in test and test.get("score", 0) > test["max_score"]:
            fail(f"{where}: its score is above its max_score")
    if "score" in results and results["score"] != sum(test.get("score", 0) for test in tests):
        fail("results.json: the score is not the sum of the tests' scores")

    def outline(document):
        return [(t.get("name"), t.get("score"), t.get("status")) for t in document.get("tests", [])]

    for got, wanted in zip(outline(results) + [None], outline(expected) + [None]):
        if got != wanted:
            fail(f"results.json: test {got} where suite_check's own run has {wanted}")
    if results.get("score") != expected.get("score"):
        fail(f"results.json: score {results.get('score')}, suite_check's own run {expected.get('score')}")
    passed = sum(1 for test in tests if test.get("status") == "passed")
    print(f"course: gradescope: results.json has Gradescope's fields; {passed} of {len(tests)} tests passed, "
          f"score {results.get('score')}, as suite_check's own run")


def classroom(workflow_path):
    with open(workflow_path, encoding="utf-8") as file:
        workflow = yaml.safe_load(file)
    (job,) = workflow["jobs"].values()
    graders, reporter = [], None
    for step in job["steps"]:
        uses = step.get("uses", "")
        if uses.startswith("classroom-resources/autograding-command-grader@"):
            given = step.get("with", {})
            for key in ("test-name", "command", "timeout", "max-score"):
                if key not in given:
                    fail(f"classroom step {step.get('id')!r} lacks {key}")
            if given["command"] != f"suite_check {step['id']}" or given["test-name"] != step["id"]:
                fail(f"classroom step {step.get('id')!r}: its command is {given['command']!r}")
            graders.append(step["id"])
            print(f"grader\t{given['timeout']}\t{given['command']}")
        elif uses.startswith("classroom-resources/autograding-grading-reporter@"):
            reporter = step
        elif "run" in step:
            print(f"run\t-\t{step['run']}")
    if reporter is None:
        fail("the classroom workflow has no reporter step")
    if reporter["with"]["runners"].split(",") != graders:
        fail("the reporter's runners are not the grader steps")
    for name in graders:
        if reporter["env"].get(f"{name.upper()}_RESULTS") != f"${{{{steps.{name}.outputs.result}}}}":
            fail(f"the reporter does not read the results of step {name}")


def suite_check_options(command):
    """The option names of the suite_check command in a shell line, and the
    variable that its --shard's part and its --results folder end with."""
    words = shlex.split(command[command.index("suite_check"):].split("||")[0])
    options = [word for word in words if word.startswith("-")]
    shard = words[words.index("--shard") + 1]
    results = words[words.index("--results") + 1]
    part = shard.split("/")[0]
    if not results.endswith("/" + part):
        fail(f"{command!r}: --results is not the part's own folder")
    return options, part


def job(manifest_path, sbatch_path):
    with open(manifest_path, encoding="utf-8") as file:
        manifest = yaml.safe_load(file)
    # The body of a Kubernetes object, under the field name that Kubernetes gives it.
    job_body = manifest["spec"]
    if manifest.get("kind") != "Job" or job_body.get("completionMode") != "Indexed":
        fail("the Kubernetes manifest is not an Indexed Job")
    pod = job_body["template"]["spec"]
    (container,) = pod["containers"]
    command = container["command"]
    if command[:2] != ["sh", "-c"]:
        fail("the Job's command is not a shell line")
    options, part = suite_check_options(command[2])
    with open(sbatch_path, encoding="utf-8") as file:
        lines = file.read().replace("\\\n", "").splitlines()
    line = next(line for line in lines if line.startswith("suite_check"))
    slurm_options, _ = suite_check_options(line)
    if options != slurm_options or part != "$JOB_COMPLETION_INDEX":
        fail(f"the Job runs suite_check {options} with part {part}, the Slurm script {slurm_options}")
    variables = {entry["name"]: entry["value"] for entry in container.get("env", [])}
    if not re.search(r"--shard \"\$JOB_COMPLETION_INDEX/\$PARTS\"", command[2]) or \
            variables.get("PARTS") != str(job_body["completions"]):
        fail("the Job's PARTS is not its completions")
    mounts = {mount["name"]: mount["mountPath"] for mount in container["volumeMounts"]}
    print(job_body["completions"], mounts["class"], mounts["parts"])
    for index in range(job_body["completions"]):
        assignments = [f"{name}={value}" for name, value in variables.items()]
        print(shlex.join(["env", f"JOB_COMPLETION_INDEX={index}", *assignments, *command]))


def main():
    commands = {"gradescope": gradescope, "classroom": classroom, "job": job}
    if len(sys.argv) < 2 or sys.argv[1] not in commands:
        fail(f"usage: course_checks.py {'|'.join(commands)} ...")
    commands[sys.argv[1]](*sys.argv[2:])


if __name__ == "__main__":
    main()
