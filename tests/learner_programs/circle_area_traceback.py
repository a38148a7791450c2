#!/usr/bin/env python3
# circle_area, right on a number; on letters float() raises, and Python
# ends with a traceback.
radius = float(input("@PROMPT_1@"))
print("The area is %g" % (radius * radius * 3.14159))
