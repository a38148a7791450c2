# lottery_coverage: whether the tickets read, up to a 0, cover 1 to 99. A
# ticket outside 1 to 99 is ignored, with a word on standard error. The
# entries are read a line at a time, so the answer comes once the line that
# holds the 0 has ended.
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
            sys.exit("lottery_coverage: expected a whole number (0 ends the tickets), got end of input")
    found = number.match(line, taken)
    if not found or not in_range(found.group(1)):
        sys.exit("lottery_coverage: expected a whole number (0 ends the tickets)")
    taken = found.end()
    return int(found.group(1))


def in_range(digits):
    # More than ten digits, leading zeros aside, are out of range (and int()
    # refuses a few thousand).
    return len(digits.lstrip(b"+-0")) <= 10 and -2**31 <= int(digits) < 2**31


covered = [False] * 99
ticket = read_whole()
while ticket != 0:
    if 1 <= ticket <= 99:
        covered[ticket - 1] = True
    else:
        sys.stderr.write(f"lottery_coverage: ignored {ticket}: not between 1 and 99\n")
    ticket = read_whole()
if all(covered):
    print("The tickets cover all numbers")
else:
    print("The tickets don't cover all numbers")
