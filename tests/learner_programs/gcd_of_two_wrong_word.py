#!/usr/bin/env python3
# gcd_of_two that writes "of" where the exercise writes "for": "The greatest
# common divisor of 24 and 16 is 8". It reads the integers as the exercise
# says, and stops on bad input by the suite's rule.
import math
import re
import sys

entry = re.compile(rb"[ \t\n\v\f\r]*([+-]?[0-9]+)")
text = b""
at = 0


def read_integer(which):
    global text, at
    while True:
        found = entry.match(text, at)
        if found and found.end() < len(text):
            break
        line = sys.stdin.buffer.readline()
        if not line:
            break
        text += line
    found = entry.match(text, at)
    if not found or len(found.group(1)) > 12 or not -2147483648 <= int(found.group(1)) <= 2147483647:
        sys.stderr.write("gcd_of_two: expected a whole number for the " + which + " integer\n")
        sys.exit(1)
    at = found.end()
    return int(found.group(1))


sys.stdout.write("@PROMPT_1@")
sys.stdout.flush()
first = read_integer("first")
sys.stdout.write("@PROMPT_2@")
sys.stdout.flush()
second = read_integer("second")
if first <= 0 or second <= 0:
    sys.stderr.write("gcd_of_two: both integers must be positive\n")
    sys.exit(1)
print("The greatest common divisor of %d and %d is %d" % (first, second, math.gcd(first, second)))
