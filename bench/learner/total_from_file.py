# total_from_file: lists the real numbers of numbers.txt and their total.
# Reads at most the first 16 MiB (numbers.txt may be a link to /dev/zero). A
# numbers.txt that cannot be opened holds no number, as the exercise says:
# the total is 0.
import math
import re
import sys

# A real number as C++ reads one: the longest start of the text that is one,
# and none where an "e" follows without the digits of an exponent.
number = re.compile(rb"[ \t\n\v\f\r]*([+-]?(?>[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+|(?![eE])))")
blank = re.compile(rb"[ \t\n\v\f\r]*\Z")
try:
    with open("numbers.txt", "rb") as numbers:
        text = numbers.read(16 << 20)
except OSError:
    text = b""

total = 0.0
at = 0
while found := number.match(text, at):
    # The suite's readers take a number of at most 4096 characters.
    if len(found.group(1)) > 4096 or math.isinf(float(found.group(1))):
        break
    value = float(found.group(1))
    sys.stdout.write(f"{value:g} ")
    total += value
    at = found.end()
if not blank.match(text, at):
    print()
    sys.exit(f"total_from_file: not a number in numbers.txt: {text[at:].split()[0][:40]!r}")
if math.isinf(total):
    print()
    sys.exit("total_from_file: the total is too large to represent")
print(f"\nTotal is {total:g}")
