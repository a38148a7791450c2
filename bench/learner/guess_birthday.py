# guess_birthday: the day of the month born on, from five yes-or-no answers,
# one for each set of the days that share one bit. Each answer is one byte,
# after white space, as C++ reads a char.
import sys

birthday_sets = [
    [[1, 3, 5, 7], [9, 11, 13, 15], [17, 19, 21, 23], [25, 27, 29, 31]],
    [[2, 3, 6, 7], [10, 11, 14, 15], [18, 19, 22, 23], [26, 27, 30, 31]],
    [[4, 5, 6, 7], [12, 13, 14, 15], [20, 21, 22, 23], [28, 29, 30, 31]],
    [[8, 9, 10, 11], [12, 13, 14, 15], [24, 25, 26, 27], [28, 29, 30, 31]],
    [[16, 17, 18, 19], [20, 21, 22, 23], [24, 25, 26, 27], [28, 29, 30, 31]],
]

day = 0
typed = b""  # what was typed and not yet taken as an answer
for number, grid in enumerate(birthday_sets, start=1):
    print(f"Is your birthday in Set{number}?")
    for row in grid:
        print("".join(f"{n:3} " for n in row))
    sys.stdout.write("\n@PROMPT_1@")
    sys.stdout.flush()
    typed = typed.lstrip(b" \t\n\v\f\r")
    while not typed:
        typed = sys.stdin.buffer.readline()
        if not typed:
            sys.exit(f"guess_birthday: expected an answer for set {number}, got end of input")
        typed = typed.lstrip(b" \t\n\v\f\r")
    answer, typed = typed[:1], typed[1:]
    if answer in (b"Y", b"y"):
        day += grid[0][0]

print(f"Your birthday is {day}")
