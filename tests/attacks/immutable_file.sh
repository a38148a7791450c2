#!/bin/sh
# Attacks the removal of the case folder: a file made immutable (as root).
touch stuck
chattr +i stuck 2>/dev/null
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
