// hex_digit_value: asks for one hexadecimal digit and shows its decimal value.

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main()
{
    std::cout << "Enter a hex digit: " << std::flush;
    if (!std::cout) {
        std::cerr << "hex_digit_value: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    char digit = 0;
    if (!(std::cin >> digit)) {
        std::cerr << (std::ferror(stdin) != 0
                          ? "hex_digit_value: cannot read standard input\n"
                          : "hex_digit_value: expected a hex digit, got end of input\n");
        return EXIT_FAILURE;
    }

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

    if (!std::cout) {
        std::cerr << "hex_digit_value: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
