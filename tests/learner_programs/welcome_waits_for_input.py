#!/usr/bin/env python3
# welcome that waits for a line before it writes its three lines.
input()
print("Programming is fun!")
print("Fundamentals First")
print("Problem Driven")
