// welcome: greets the user with the suite's three fixed lines.

#include <cstdlib>
#include <iostream>

int main()
{
    std::cout << "Programming is fun!" << std::endl
              << "Fundamentals First" << std::endl
              << "Problem Driven" << std::endl;

    if (!std::cout) {
        std::cerr << "welcome: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
