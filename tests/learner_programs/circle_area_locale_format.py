#!/usr/bin/env python3
# circle_area that writes the area in the user's locale, as
# locale.format_string does once the program has taken the locale of its
# environment: 78,5397 under de_DE.UTF-8. It reads the radius as the exercise
# says, and stops on bad input by the suite's rule.
import locale
import re
import sys

number = re.compile(r"\s*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)")
locale.setlocale(locale.LC_ALL, "")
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
print("The area is " + locale.format_string("%g", radius * radius * 3.14159))
