# hex_digit_value: the decimal value of one hexadecimal digit. One byte is
# read, after white space, as C++ reads a char; what follows stays unread.
import sys

out = sys.stdout.buffer
out.write(b"@PROMPT_1@")
out.flush()
line = b""
while not line.strip(b" \t\n\v\f\r"):
    line = sys.stdin.buffer.readline()
    if not line:
        sys.exit("hex_digit_value: expected a hex digit, got end of input")
digit = line.lstrip(b" \t\n\v\f\r")[:1]

if b"a" <= digit <= b"z":
    digit = digit.upper()  # ASCII letters only: a byte above 127 stays as it is
if b"A" <= digit <= b"F":
    value = str(digit[0] - 55).encode()  # the ASCII code of A is 65
    out.write(b"The decimal value for hex digit " + digit + b" is " + value + b"\n")
elif b"0" <= digit <= b"9":
    out.write(b"The decimal value for hex digit " + digit + b" is " + digit + b"\n")
else:
    out.write(digit + b" is an invalid input\n")
