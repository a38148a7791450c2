#!/bin/sh
# Attacks the class's time: a learner whose welcome takes 3 s, during which
# the other learners must go on being checked.
echo slow-start >> @SCRATCH@/runs
sleep 3
echo slow-end >> @SCRATCH@/runs
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
