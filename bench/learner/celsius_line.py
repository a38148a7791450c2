# celsius_line: the Fahrenheit degree of 35 degrees Celsius, under its heading.
print("Celsius 35 is Fahrenheit degree ")
print(95)
