# circle_area: the area of a circle of the radius typed, with pi as 3.14159.
import math
import re
import sys

# A real number as C++ reads one: the longest start of the text that is one,
# and none where an "e" follows without the digits of an exponent.
number = re.compile(rb"[ \t\n\v\f\r]*([+-]?(?>[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+|(?![eE])))")
blank = re.compile(rb"[ \t\n\v\f\r]*\Z")

sys.stdout.write("@PROMPT_1@")
sys.stdout.flush()
line = b""
while blank.match(line):
    line = sys.stdin.buffer.readline()
    if not line:
        sys.exit("circle_area: expected a real number for the radius, got end of input")
found = number.match(line)
# The suite's readers take a number of at most 4096 characters.
if not found or len(found.group(1)) > 4096 or math.isinf(float(found.group(1))):
    sys.exit("circle_area: expected a real number for the radius")
radius = float(found.group(1))

area = radius * radius * 3.14159
if math.isinf(area):
    sys.exit(f"circle_area: the area of a circle of radius {radius:g} is too large to represent")
print(f"The area is {area:g}")
