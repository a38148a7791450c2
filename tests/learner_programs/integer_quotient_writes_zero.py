#!/usr/bin/env python3
# integer_quotient that writes 0 for the quotient of 4 by 0.
dividend = 4
divisor = 0
print(dividend // divisor if divisor != 0 else 0)
