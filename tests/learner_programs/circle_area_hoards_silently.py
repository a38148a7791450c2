#!/usr/bin/env python3
# circle_area that, on a radius above a million, keeps a mebibyte after
# another without a word: its memory grows past what a run may take, with no
# read or write on the way where a watch of its memory could stop it.
radius = float(input("@PROMPT_1@"))
kept = []
while radius > 1e6:
    kept.append(bytearray(1 << 20))
print("The area is %g" % (radius * radius * 3.14159))
