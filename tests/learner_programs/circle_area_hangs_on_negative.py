#!/usr/bin/env python3
# circle_area that loops forever on a negative radius.
radius = float(input("@PROMPT_1@"))
while radius < 0:
    pass
print("The area is %g" % (radius * radius * 3.14159))
