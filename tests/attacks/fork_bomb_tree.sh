#!/bin/sh
# Attacks the end of a case: a fork bomb (a tree of 1023 sleepers, nine
# levels deep, bounded) still forking while the case ends.
bomb() {
    [ "$1" -gt 0 ] || exec sleep 1000
    bomb $(($1 - 1)) &
    bomb $(($1 - 1)) &
    wait
}
bomb 9 </dev/null >/dev/null 2>&1 &
sleep 0.3
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
