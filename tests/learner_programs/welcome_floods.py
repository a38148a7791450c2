#!/usr/bin/env python3
# welcome that never stops writing its first line.
while True:
    print("Programming is fun!")
