#!/usr/bin/env python3
# lottery_coverage that checks only the upper bound of a ticket: -1 sets the
# flag of 98 (index -2), as an index from the end of the list.
import sys

covered = [False] * 99
for word in sys.stdin.read().split():
    number = int(word)
    if number == 0:
        break
    if number <= 99:
        covered[number - 1] = True
if all(covered):
    print("The tickets cover all numbers")
else:
    print("The tickets don't cover all numbers")
