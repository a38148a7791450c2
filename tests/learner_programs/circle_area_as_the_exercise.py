#!/usr/bin/env python3
# circle_area as the exercise says: the prompt, flushed, then the radius read
# as a C++ stream reads a number (the longest start of the input that is
# one; what follows stays unread), and the area with six significant digits.
# Bad input is left to the suite's rule.
import re
import sys

number = re.compile(r"[ \t\n\v\f\r]*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)")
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
print("The area is %g" % (radius * radius * 3.14159))
