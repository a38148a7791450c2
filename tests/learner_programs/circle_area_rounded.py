#!/usr/bin/env python3
# circle_area with the area written by "%.2f": 78.54 for 78.5397. It reads
# the radius as the exercise says, and stops on bad input by the suite's rule.
import re
import sys

number = re.compile(r"\s*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)")
sys.stdout.write("@PROMPT_1@")
sys.stdout.flush()
text = ""
while not text.strip():
    line = sys.stdin.readline()
    if not line:
        break
    text += line
found = number.match(text)
if not found:
    sys.stderr.write("circle_area: expected a real number for the radius\n")
    sys.exit(1)
radius = float(found.group(1))
print("The area is %.2f" % (radius * radius * 3.14159))
