# integer_quotient: divides 4 by the divisor it holds, 0, and so refuses.
import sys

dividend = 4
divisor = 0
if divisor == 0:
    sys.stderr.write(f"integer_quotient: cannot divide {dividend} by {divisor}\n")
    sys.exit(1)
print(int(dividend / divisor))  # truncated toward zero, as C's division is
