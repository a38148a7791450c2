#!/usr/bin/env python3
# circle_area with the area rounded to two decimals: 78.54 for 78.5397.
radius = float(input("Enter a radius: "))
print("The area is", round(radius * radius * 3.14159, 2))
