// lottery_coverage: reads the numbers on a set of lottery tickets, ended by 0,
// and tells whether together they cover every number from 1 to 99.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>

int main()
{
    // No prompt is ever written, so neither C stdio nor standard output need
    // to be kept in step with the reads.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);

    constexpr int lowest = 1;
    constexpr int highest = 99;
    std::array<bool, highest - lowest + 1> covered{};

    // One number at a time, up to the 0: nothing after it is ever read.
    int number = 0;
    while (std::cin >> number && number != 0) {
        if (number < lowest || number > highest) {
            std::cerr << "lottery_coverage: ignored " << number << ": not between " << lowest
                      << " and " << highest << '\n';
            continue;
        }
        covered[static_cast<std::size_t>(number - lowest)] = true;
    }
    if (!std::cin) { // text that is not a number, or the end of input before the 0
        std::cerr << "lottery_coverage: expected a whole number from -2147483648 to 2147483647 "
                     "(0 ends the tickets)\n";
        return EXIT_FAILURE;
    }

    const bool all_covered =
        std::all_of(covered.begin(), covered.end(), [](bool flag) { return flag; });

    std::cout << (all_covered ? "The tickets cover all numbers"
                              : "The tickets don't cover all numbers")
              << std::endl;

    if (!std::cout) {
        std::cerr << "lottery_coverage: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
