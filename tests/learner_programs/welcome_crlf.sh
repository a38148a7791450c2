#!/bin/sh
# welcome with Windows line ends, CR LF.
printf 'Programming is fun!\r\nFundamentals First\r\nProblem Driven\r\n'
