// celsius_line: shows the Fahrenheit degree that matches 35 degrees Celsius.

#include <iostream>
#include <suite/console.hpp>

int main()
{
    std::cout << "Celsius 35 is Fahrenheit degree " << std::endl << 95 << std::endl;

    return suite::end_of_run();
}
