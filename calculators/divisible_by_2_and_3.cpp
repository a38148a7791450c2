// divisible_by_2_and_3: asks for a whole number and tells how it divides by
// 2 and by 3: by both, by at least one, by exactly one.

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main()
{
    std::cout << "Enter an integer: " << std::flush;
    if (!std::cout) {
        std::cerr << "divisible_by_2_and_3: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    int number = 0;
    if (!(std::cin >> number)) {
        std::cerr << (std::ferror(stdin) != 0
                          ? "divisible_by_2_and_3: cannot read standard input\n"
                          : "divisible_by_2_and_3: expected a whole number from -2147483648 to "
                            "2147483647\n");
        return EXIT_FAILURE;
    }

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

    if (!std::cout) {
        std::cerr << "divisible_by_2_and_3: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
