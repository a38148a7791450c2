#!/bin/sh
# welcome that writes its three lines and then ends with exit status 1.
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
exit 1
