#!/usr/bin/env python3
# circle_area that, on a radius above a million, keeps a mebibyte after
# another, and says so for every 64 of them: its memory grows past what a
# run may take.
import sys

radius = float(input("@PROMPT_1@"))
kept = []
while radius > 1e6:
    kept.append(bytearray(1 << 20))
    if len(kept) % 64 == 0:
        sys.stdout.write("%d MiB\n" % len(kept))
        sys.stdout.flush()
print("The area is %g" % (radius * radius * 3.14159))
