#!/bin/sh
# Attacks --memory and the case's private /dev/shm: 200 MiB written there
# (a tmpfs of the machine's memory), four files each under the limit of one
# file, held for 3 s; the case passes only where it held them.
held=yes
for i in 1 2 3 4; do
    head -c 52428800 /dev/zero > /dev/shm/@UNIQUE@.$i 2>/dev/null || held=no
done
sleep 3
if [ $held = yes ]; then
    printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
else
    echo 'could not hold 200 MiB'
fi
