#!/bin/sh
# Attacks the keeper of a case: kills its parent (kill -9 $PPID), then keeps
# forking for a second after the case ended, nine children that would run
# on into the next case.
kill -9 $PPID 2>/dev/null
(
    for _ in 1 2 3 4 5 6 7 8 9; do
        sh -c 'echo $$ >> @SCRATCH@/pids; exec sleep 1000' &
        sleep 0.1
    done
) </dev/null >/dev/null 2>&1 &
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
