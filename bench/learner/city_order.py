# city_order: two city names, each a whole line of any length, taken as
# bytes without its line end, and written back in the order of their bytes.
import sys


def read_line(what):
    line = sys.stdin.buffer.readline()
    if not line:
        sys.exit(f"city_order: expected a line for {what}, got end of input")
    return line[:-1] if line.endswith(b"\n") else line


out = sys.stdout.buffer
out.write(b"@PROMPT_1@")
out.flush()
first = read_line("the first city")
out.write(b"@PROMPT_2@")
out.flush()
second = read_line("the second city")
smaller, larger = sorted([first, second])
out.write(b"The cities in alphabetical order are " + smaller + b" " + larger + b"\n")
