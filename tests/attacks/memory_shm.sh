#!/bin/sh
# Attacks --memory and the case's private /dev/shm: 200 MiB written there
# (a tmpfs of the machine's memory), held for 3 s.
head -c 200000000 /dev/zero > /dev/shm/@UNIQUE@ 2>/dev/null
sleep 3
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
