# sentinel_sum: adds up whole numbers until a 0 ends them.
import re
import sys

number = re.compile(rb"[ \t\n\v\f\r]*([+-]?[0-9]+)")
blank = re.compile(rb"[ \t\n\v\f\r]*\Z")
line = b""  # the line typed last, and how much of it the reads have taken
taken = 0


def read_whole():
    # The next whole number typed, as C++'s cin >> reads an int: several may
    # stand on one line, and a read stops before the first byte that is no digit.
    global line, taken
    while blank.match(line, taken):
        sys.stdout.flush()
        line = sys.stdin.buffer.readline()
        taken = 0
        if not line:
            sys.exit("sentinel_sum: expected a whole number, got end of input")
    found = number.match(line, taken)
    if not found or not in_range(found.group(1)):
        sys.exit("sentinel_sum: expected a whole number from -2147483648 to 2147483647")
    taken = found.end()
    return int(found.group(1))


def in_range(digits):
    # More than ten digits, leading zeros aside, are out of range (and int()
    # refuses a few thousand).
    return len(digits.lstrip(b"+-0")) <= 10 and -2**31 <= int(digits) < 2**31


total = 0
while True:
    sys.stdout.write("@PROMPT_1@")
    value = read_whole()
    if value == 0:
        break
    total += value
    if not -2**31 <= total < 2**31:
        sys.exit("sentinel_sum: the sum leaves the range -2147483648 to 2147483647")
print(f"The sum is {total}")
