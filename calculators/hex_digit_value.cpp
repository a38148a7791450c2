// hex_digit_value: asks for one hexadecimal digit and shows its decimal value.

#include <iostream>
#include <suite/readers.hpp>

int main()
{
    suite::prompt("Enter a hex digit: ");
    char digit = suite::char_entry("a hex digit");

    // Upper-case by ASCII code only: no locale, and bytes above 127 stay as
    // they are.
    if (digit >= 'a' && digit <= 'z') {
        digit = static_cast<char>(digit - 'a' + 'A');
    }

    if (digit >= 'A' && digit <= 'F') {
        std::cout << "The decimal value for hex digit " << digit << " is " << digit - 'A' + 10
                  << std::endl;
    } else if (digit >= '0' && digit <= '9') {
        std::cout << "The decimal value for hex digit " << digit << " is " << digit << std::endl;
    } else {
        std::cout << digit << " is an invalid input" << std::endl;
    }

    return suite::end_of_run();
}
