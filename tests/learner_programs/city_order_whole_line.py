#!/usr/bin/env python3
# city_order as the exercise says: each name a whole line, of any length,
# taken as bytes without its line end, and the two written back in order.
import sys


def read_line():
    line = sys.stdin.buffer.readline()
    return line[:-1] if line.endswith(b"\n") else line


out = sys.stdout.buffer
out.write(b"@PROMPT_1@")
out.flush()
first = read_line()
out.write(b"@PROMPT_2@")
out.flush()
second = read_line()
smaller, larger = sorted([first, second])
out.write(b"The cities in alphabetical order are " + smaller + b" " + larger + b"\n")
