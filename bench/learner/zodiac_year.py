# zodiac_year: the animal of the twelve-year cycle for a year.
import re
import sys

number = re.compile(rb"[ \t\n\v\f\r]*([+-]?[0-9]+)")
blank = re.compile(rb"[ \t\n\v\f\r]*\Z")

sys.stdout.write("@PROMPT_1@")
sys.stdout.flush()
line = b""
while blank.match(line):
    line = sys.stdin.buffer.readline()
    if not line:
        sys.exit("zodiac_year: expected a whole number, got end of input")
found = number.match(line)
# More than ten digits, leading zeros aside, are out of range (and int()
# refuses a few thousand).
if not found or len(found.group(1).lstrip(b"+-0")) > 10 or not -2**31 <= int(found.group(1)) < 2**31:
    sys.exit("zodiac_year: expected a whole number from -2147483648 to 2147483647")
value = int(found.group(1))

animals = ["monkey", "rooster", "dog", "pig", "rat", "ox",
           "tiger", "rabbit", "dragon", "snake", "horse", "sheep"]
# A negative year that is no multiple of 12 has a negative remainder in C++,
# which names no animal: refused.
if value < 0 and value % 12 != 0:
    sys.exit(f"zodiac_year: no animal for the year {value}")
print(animals[value % 12])
