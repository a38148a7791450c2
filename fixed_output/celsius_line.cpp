// celsius_line: shows the Fahrenheit degree that matches 35 degrees Celsius.

#include <cstdlib>
#include <iostream>

int main()
{
    std::cout << "Celsius 35 is Fahrenheit degree " << std::endl << 95 << std::endl;

    if (!std::cout) {
        std::cerr << "celsius_line: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
