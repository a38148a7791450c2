# print_array_mixed: six numbers, unsorted, on one line, each followed by a blank.


def print_values(values, count):
    for index in range(count):
        print(values[index], end=" ")


table = [1, 4, 3, 6, 8, 9]
print_values(table, len(table))
