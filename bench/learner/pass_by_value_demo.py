# pass_by_value_demo: a number handed to a function is rebound there only; a
# list handed to it is the caller's own.


def change_values(number, numbers):
    number = 1001  # the caller's x keeps its value
    numbers[0] = 5555


x = 1
y = [0] * 10
change_values(x, y)
print("x is", x)
print("y[0] is", y[0])
