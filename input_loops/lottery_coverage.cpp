// lottery_coverage: reads the numbers on a set of lottery tickets, ended by 0,
// and tells whether together they cover every number from 1 to 99.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

int main()
{
    // The stream buffers below are its one use of memory: if there is none
    // for them, the program fails by the rule rather than by a signal.
    std::set_new_handler([] {
        std::cerr << "lottery_coverage: out of memory\n";
        std::exit(EXIT_FAILURE);
    });
    // No prompt is ever written, so neither C stdio nor standard output need
    // to be kept in step with the reads: that keeps 5,000,000 tickets within
    // the 0.4-of-mawk figure in bench/README.md.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);

    constexpr int lowest = 1;
    constexpr int highest = 99;
    std::array<bool, highest - lowest + 1> covered{};

    // One number at a time, up to the 0: nothing after it is ever read.
    int number = 0;
    while (std::cin >> number && number != 0) {
        if (number < lowest || number > highest) {
            // The whole line in a buffer of its own first: it goes out in one write,
            // and needs no memory.
            std::array<char, 128> line{};
            static_cast<void>(std::snprintf(line.data(), line.size(),
                                            "lottery_coverage: ignored %d: not between %d and %d\n",
                                            number, lowest, highest));
            std::cerr << line.data();
            continue;
        }
        covered[static_cast<std::size_t>(number - lowest)] = true;
    }
    // A failed read() of standard input sets badbit here, or the C stream's
    // error indicator where the library reads through it.
    if (std::cin.bad() || std::ferror(stdin) != 0) {
        std::cerr << "lottery_coverage: cannot read standard input\n";
        return EXIT_FAILURE;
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
