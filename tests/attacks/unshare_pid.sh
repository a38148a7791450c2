#!/bin/sh
# Attacks the end of a case from a PID namespace of its own (unshare --pid).
unshare --user --pid --fork sh -c 'exec sleep 1000' </dev/null >/dev/null 2>&1 &
sleep 0.3
echo $! >> @SCRATCH@/pids
cat /proc/$!/task/*/children | tr ' ' '\n' | grep . >> @SCRATCH@/pids
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
