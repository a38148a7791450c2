#!/usr/bin/env python3
# total_from_file as the exercise says, listing -0 as 0 (the exercise says nothing
# of the sign of zero): a missing numbers.txt, or text that is not a number,
# ends the listing; the total follows, and the exit status is 0. Reads at most
# the first 16 MiB (numbers.txt may be a link to /dev/zero).
import re
import sys

number = re.compile(rb"[ \t\n\v\f\r]*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)")
try:
    with open("numbers.txt", "rb") as numbers:
        text = numbers.read(16 << 20)
except OSError:
    text = b""
total = 0.0
at = 0
while match := number.match(text, at):
    value = float(match.group(1)) + 0.0  # -0 becomes 0
    sys.stdout.write("%g " % value)
    total += value
    at = match.end()
sys.stdout.write("\nTotal is %g\n" % total)
