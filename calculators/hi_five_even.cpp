// hi_five_even: asks for a whole number and greets multiples of 5 and of 2.

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main()
{
    std::cout << "Enter an integer: " << std::flush;
    if (!std::cout) {
        std::cerr << "hi_five_even: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    int number = 0;
    if (!(std::cin >> number)) {
        std::cerr
            << (std::ferror(stdin) != 0
                    ? "hi_five_even: cannot read standard input\n"
                    : "hi_five_even: expected a whole number from -2147483648 to 2147483647\n");
        return EXIT_FAILURE;
    }

    if (number % 5 == 0) {
        std::cout << "HiFive" << std::endl;
    }
    if (number % 2 == 0) {
        std::cout << "HiEven" << std::endl;
    }

    if (!std::cout) {
        std::cerr << "hi_five_even: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
