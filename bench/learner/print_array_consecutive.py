# print_array_consecutive: six numbers on one line, each followed by a blank.


def print_values(values, count):
    for index in range(count):
        print(values[index], end=" ")


table = [11, 12, 13, 14, 15, 16]
print_values(table, len(table))
