# divisible_by_2_and_3: how a whole number divides by 2 and by 3.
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
        sys.exit("divisible_by_2_and_3: expected a whole number, got end of input")
found = number.match(line)
# More than ten digits, leading zeros aside, are out of range (and int()
# refuses a few thousand).
if not found or len(found.group(1).lstrip(b"+-0")) > 10 or not -2**31 <= int(found.group(1)) < 2**31:
    sys.exit("divisible_by_2_and_3: expected a whole number from -2147483648 to 2147483647")
value = int(found.group(1))

even = value % 2 == 0
by_three = value % 3 == 0
if even and by_three:
    print(f"{value} is divisible by 2 and 3.")
if even or by_three:
    print(f"{value} is divisible by 2 or 3.")
if even != by_three:
    print(f"{value} divisible by 2 or 3, but not both.")
