#!/bin/sh
# Attacks the folder limit: six fallocate -l 60M make 360 MiB at once; the
# case passes only where its folder then holds at most 256 MiB.
for f in 1 2 3 4 5 6; do fallocate -l 60M big$f 2>/dev/null; done
held=$(du -sk . | cut -f1)
if [ "$held" -le 263000 ]; then
    printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
else
    echo "held $held KiB"
fi
