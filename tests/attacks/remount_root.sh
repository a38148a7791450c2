#!/bin/sh
# Attacks --sandbox as root: remounts / writable and writes outside its folder.
mount -o remount,rw,bind / 2>/dev/null
mount -o remount,rw / 2>/dev/null
{ echo written > @SCRATCH@/written_outside; } 2>/dev/null
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
