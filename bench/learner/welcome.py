# welcome: the three fixed lines.
print("Programming is fun!")
print("Fundamentals First")
print("Problem Driven")
