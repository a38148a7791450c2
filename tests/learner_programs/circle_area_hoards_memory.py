#!/usr/bin/env python3
# circle_area that keeps 64 MiB of its own, written to, before it answers.
import sys
import time

sys.stdout.write("@PROMPT_1@")
sys.stdout.flush()
hoard = b"x" * (64 << 20)
time.sleep(2)
radius = float(sys.stdin.readline())
print("The area is %g" % (radius * radius * 3.14159))
