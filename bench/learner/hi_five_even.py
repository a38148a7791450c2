# hi_five_even: greets multiples of 5 and of 2.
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
        sys.exit("hi_five_even: expected a whole number, got end of input")
found = number.match(line)
# More than ten digits, leading zeros aside, are out of range (and int()
# refuses a few thousand).
if not found or len(found.group(1).lstrip(b"+-0")) > 10 or not -2**31 <= int(found.group(1)) < 2**31:
    sys.exit("hi_five_even: expected a whole number from -2147483648 to 2147483647")
value = int(found.group(1))

if value % 5 == 0:
    print("HiFive")
if value % 2 == 0:
    print("HiEven")
