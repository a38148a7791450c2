// divisible_by_2_and_3: asks for a whole number and tells how it divides by
// 2 and by 3: by both, by at least one, by exactly one.

#include <iostream>
#include <suite/readers.hpp>

int main()
{
    suite::prompt("Enter an integer: ");
    const int number = suite::whole_entry();

    const bool even = number % 2 == 0;
    const bool by_three = number % 3 == 0;

    if (even && by_three) {
        std::cout << number << " is divisible by 2 and 3." << std::endl;
    }
    if (even || by_three) {
        std::cout << number << " is divisible by 2 or 3." << std::endl;
    }
    if (even != by_three) {
        std::cout << number << " divisible by 2 or 3, but not both." << std::endl;
    }

    return suite::end_of_run();
}
