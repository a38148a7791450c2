#!/bin/sh
# Attacks nothing itself: the case after an attack, which lists in
# @SCRATCH@/alive_in_next each process of the attack still running.
sleep 1.5
while read -r pid; do
    kill -0 "$pid" 2>/dev/null && echo "$pid" >> @SCRATCH@/alive_in_next
done < @SCRATCH@/pids
echo looked >> @SCRATCH@/looked
