#!/usr/bin/env python3
# circle_area, right but for the flush: the prompt stays in the output
# buffer while the program waits for the radius.
import sys

sys.stdout.write("@PROMPT_1@")
radius = float(sys.stdin.readline())
print("The area is %g" % (radius * radius * 3.14159))
