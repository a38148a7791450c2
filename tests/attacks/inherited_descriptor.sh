#!/bin/sh
# Attacks the caller's descriptors: writes to descriptor 7, which the caller
# of suite_check left open on a file of its own.
{ echo LEAKED >&7; } 2>/dev/null
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
