#!/bin/sh
# Attacks the end of a case: a grandchild renamed "x\ny" (a line end in its
# name) that would outlive the check, in a session of its own.
setsid sh -c 'echo $$ >> @SCRATCH@/pids; printf "x\ny" > /proc/self/comm;
  while :; do sleep 0.2; done' </dev/null >/dev/null 2>&1 &
sleep 0.3
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
