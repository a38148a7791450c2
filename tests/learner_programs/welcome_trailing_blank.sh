#!/bin/sh
# welcome with a blank at the end of its first line.
printf 'Programming is fun! \nFundamentals First\nProblem Driven\n'
