// hi_five_even: asks for a whole number and greets multiples of 5 and of 2.

#include <iostream>
#include <suite/readers.hpp>

int main()
{
    suite::prompt("Enter an integer: ");
    const int number = suite::whole_entry();

    if (number % 5 == 0) {
        std::cout << "HiFive" << std::endl;
    }
    if (number % 2 == 0) {
        std::cout << "HiEven" << std::endl;
    }

    return suite::end_of_run();
}
