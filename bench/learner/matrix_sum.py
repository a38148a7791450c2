# matrix_sum: the sum of a table of 3 rows and 4 columns.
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
            sys.exit(f"matrix_sum: expected a whole number{what}, got end of input")
    found = number.match(line, taken)
    if not found or not in_range(found.group(1)):
        sys.exit(f"matrix_sum: expected a whole number from -2147483648 to 2147483647{what}")
    taken = found.end()
    return int(found.group(1))


def in_range(digits):
    # More than ten digits, leading zeros aside, are out of range (and int()
    # refuses a few thousand).
    return len(digits.lstrip(b"+-0")) <= 10 and -2**31 <= int(digits) < 2**31


def sum_matrix(matrix, row_count):
    total = 0
    for row in matrix[:row_count]:
        total += sum(row)
    return total


row_count = 3
print("@PROMPT_1@")
matrix = [[read_whole(" for each element") for column in range(4)] for row in range(row_count)]
total = sum_matrix(matrix, row_count)
if not -2**31 <= total < 2**31:
    sys.exit("matrix_sum: the sum lies outside the range -2147483648 to 2147483647")
print(f"\nSum of all elements is {total}")
