# grade_lookup: the letter grade of a score.
import math
import re
import sys

# A real number as C++ reads one: the longest start of the text that is one,
# and none where an "e" follows without the digits of an exponent.
number = re.compile(rb"[ \t\n\v\f\r]*([+-]?(?>[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+|(?![eE])))")
blank = re.compile(rb"[ \t\n\v\f\r]*\Z")


def grade_of(score):
    if score >= 90.0:
        return "A"
    if score >= 80.0:
        return "B"
    if score >= 70.0:
        return "C"
    if score >= 60.0:
        return "D"
    return "F"


sys.stdout.write("@PROMPT_1@")
sys.stdout.flush()
line = b""
while blank.match(line):
    line = sys.stdin.buffer.readline()
    if not line:
        sys.exit("grade_lookup: expected a real number for the score, got end of input")
found = number.match(line)
# The suite's readers take a number of at most 4096 characters.
if not found or len(found.group(1)) > 4096 or math.isinf(float(found.group(1))):
    sys.exit("grade_lookup: expected a real number for the score")
score = float(found.group(1))

print("The grade is " + grade_of(score))
