// sentinel_sum: adds up whole numbers, asking before each one, until a 0 ends
// the input.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <new>

int main()
{
    // The stream buffers below are its one use of memory: if there is none
    // for them, the program fails by the rule rather than by a signal.
    std::set_new_handler([] {
        std::cerr << "sentinel_sum: out of memory\n";
        std::exit(EXIT_FAILURE);
    });
    // The prompt is flushed before every read anyway, so the C stdio
    // synchronisation only costs time: without it the sum of a million
    // entries keeps within the 1.05-of-the-C-loop figure in bench/README.md.
    std::ios::sync_with_stdio(false);

    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();

    int sum = 0;
    for (;;) {
        std::cout << "Enter an integer (the input ends "
                  << "if it is 0): " << std::flush;
        if (!std::cout) {
            std::cerr << "sentinel_sum: cannot write to standard output\n";
            return EXIT_FAILURE;
        }
        int value = 0;
        if (!(std::cin >> value)) {
            // A failed read() of standard input sets badbit here, or the C
            // stream's error indicator where the library reads through it.
            std::cerr << (std::cin.bad() || std::ferror(stdin) != 0
                              ? "sentinel_sum: cannot read standard input\n"
                              : "sentinel_sum: expected a whole number from -2147483648 to "
                                "2147483647\n");
            return EXIT_FAILURE;
        }
        if (value == 0) {
            break;
        }
        if ((value > 0 && sum > highest - value) || (value < 0 && sum < lowest - value)) {
            std::cerr << "sentinel_sum: the sum leaves the range -2147483648 to 2147483647\n";
            return EXIT_FAILURE;
        }
        sum += value;
    }

    std::cout << "The sum is " << sum << std::endl;

    if (!std::cout) {
        std::cerr << "sentinel_sum: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
