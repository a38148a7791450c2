# gcd_of_two: the greatest common divisor of two positive whole numbers.
#
# The candidates are tried from the smaller number down, and the first common
# divisor is the answer: the same divisor as a scan upward that keeps the
# last one, but the largest case (2147483647 twice) ends at its first
# candidate, where the upward scan takes minutes in CPython.
import re
import sys

number = re.compile(rb"[ \t\n\v\f\r]*([+-]?[0-9]+)")
blank = re.compile(rb"[ \t\n\v\f\r]*\Z")
line = b""  # the line typed last, and how much of it the reads have taken
taken = 0


def read_whole(what=""):
    # The next whole number typed, as C++'s cin >> reads an int: several may
    # stand on one line, and a read stops before the first byte that is no digit.
    global line, taken
    while blank.match(line, taken):
        sys.stdout.flush()
        line = sys.stdin.buffer.readline()
        taken = 0
        if not line:
            sys.exit(f"gcd_of_two: expected a whole number{what}, got end of input")
    found = number.match(line, taken)
    if not found or not in_range(found.group(1)):
        sys.exit(f"gcd_of_two: expected a whole number from -2147483648 to 2147483647{what}")
    taken = found.end()
    return int(found.group(1))


def in_range(digits):
    # More than ten digits, leading zeros aside, are out of range (and int()
    # refuses a few thousand).
    return len(digits.lstrip(b"+-0")) <= 10 and -2**31 <= int(digits) < 2**31


def greatest_common_divisor(first, second):
    for candidate in range(min(first, second), 1, -1):
        if first % candidate == 0 and second % candidate == 0:
            return candidate
    return 1


sys.stdout.write("@PROMPT_1@")
first = read_whole(" for the first integer")
sys.stdout.write("@PROMPT_2@")
second = read_whole(" for the second integer")
if first < 1 or second < 1:
    sys.exit(f"gcd_of_two: both numbers must be positive, got {first} and {second}")
divisor = greatest_common_divisor(first, second)
print(f"The greatest common divisor for {first} and {second} is {divisor}")
