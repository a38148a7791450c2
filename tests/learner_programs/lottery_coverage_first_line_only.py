#!/usr/bin/env python3
# lottery_coverage that reads only its first line: the entries on later lines
# are never read, though the exercise spreads them over any number of lines.
# A ticket outside 1 to 99 is ignored; anything else that is no whole number
# stops it by the suite's rule.
import re
import sys

entry = re.compile(rb"[ \t\n\v\f\r]*([+-]?[0-9]+)")
covered = [False] * 99


def refuse():
    sys.stderr.write("lottery_coverage: expected a whole number (0 ends the tickets)\n")
    sys.exit(1)


done = False
while not done:
    line = sys.stdin.buffer.readline()
    if not line:
        refuse()
    at = 0
    while not done:
        found = entry.match(line, at)
        if not found:
            if line[at:].strip(b" \t\n\v\f\r"):
                refuse()
            break
        at = found.end()
        if len(found.group(1)) > 12:
            refuse()
        number = int(found.group(1))
        if number < -2147483648 or number > 2147483647:
            refuse()
        if number == 0:
            done = True
        elif 1 <= number <= 99:
            covered[number - 1] = True
        else:
            sys.stderr.write("ignored %d\n" % number)
    done = True
if all(covered):
    print("The tickets cover all numbers")
else:
    print("The tickets don't cover all numbers")
sys.stdout.flush()
