// gcd_of_two: asks for two positive whole numbers and shows their greatest
// common divisor, found by trying every candidate in turn.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

int greatest_common_divisor(int first, int second)
{
    const int smaller = std::min(first, second);
    int result = 1;
    // Candidates run from 2 up to and including the smaller number. The counter
    // steps before its test, so it stops at the smaller number and never has
    // to go past it, not even when that is the largest int.
    for (int candidate = 1; candidate < smaller;) {
        ++candidate;
        if (first % candidate == 0 && second % candidate == 0) {
            result = candidate;
        }
    }
    return result;
}

} // namespace

int main()
{
    std::cout << "Enter first integer: " << std::flush;
    if (!std::cout) {
        std::cerr << "gcd_of_two: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    int first = 0;
    if (!(std::cin >> first)) {
        std::cerr << (std::ferror(stdin) != 0
                          ? "gcd_of_two: cannot read standard input\n"
                          : "gcd_of_two: expected a whole number from -2147483648 to 2147483647 "
                            "for the first integer\n");
        return EXIT_FAILURE;
    }
    std::cout << "Enter second integer: " << std::flush;
    if (!std::cout) {
        std::cerr << "gcd_of_two: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    int second = 0;
    if (!(std::cin >> second)) {
        std::cerr << (std::ferror(stdin) != 0
                          ? "gcd_of_two: cannot read standard input\n"
                          : "gcd_of_two: expected a whole number from -2147483648 to 2147483647 "
                            "for the second integer\n");
        return EXIT_FAILURE;
    }
    if (first < 1 || second < 1) {
        // The whole line in a buffer of its own first: it goes out in one write,
        // and needs no memory.
        std::array<char, 128> line{};
        static_cast<void>(std::snprintf(
            line.data(), line.size(), "gcd_of_two: both numbers must be positive, got %d and %d\n",
            first, second));
        std::cerr << line.data();
        return EXIT_FAILURE;
    }

    std::cout << "The greatest common divisor for " << first << " and " << second << " is "
              << greatest_common_divisor(first, second) << std::endl;

    if (!std::cout) {
        std::cerr << "gcd_of_two: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
