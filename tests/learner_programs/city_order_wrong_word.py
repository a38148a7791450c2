#!/usr/bin/env python3
# city_order that writes "alphabetic" where the exercise writes "alphabetical";
# each name a whole line, taken as bytes, and the two written back in order.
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
out.write(b"The cities in alphabetic order are " + smaller + b" " + larger + b"\n")
