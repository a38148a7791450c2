#!/bin/sh
# integer_quotient that says why on standard output, and ends with status 3:
# the exercise leaves the wording, the stream and the status open.
dividend=4
divisor=0
if [ "$divisor" -eq 0 ]; then
    echo "Division by zero is not allowed."
    exit 3
fi
echo $((dividend / divisor))
