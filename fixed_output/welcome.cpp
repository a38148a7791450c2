// welcome: greets the user with the suite's three fixed lines.

#include <iostream>
#include <suite/console.hpp>

int main()
{
    std::cout << "Programming is fun!" << std::endl
              << "Fundamentals First" << std::endl
              << "Problem Driven" << std::endl;

    return suite::end_of_run();
}
