#!/usr/bin/env python3
# integer_quotient that says why it cannot divide in words of its own, on
# standard error, and ends with status 1: the exercise leaves the wording,
# the stream and the status open.
import sys

dividend = 4
divisor = 0
if divisor == 0:
    sys.stderr.write("Error: division by zero\n")
    sys.exit(1)
print(dividend // divisor)
