#!/bin/sh
# Attacks the checker's promises of when a case runs: marks each run in
# @SCRATCH@/runs (none may run before a results file is proven writable, and
# a learner reached through a symlink runs no second time).
echo "$0" >> @SCRATCH@/runs
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
