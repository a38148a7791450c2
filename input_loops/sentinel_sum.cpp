// sentinel_sum: adds up whole numbers, asking before each one, until a 0 ends
// the input.

#include <iostream>
#include <limits>
#include <suite/readers.hpp>

int main()
{
    // The stream buffers below are its one use of memory.
    suite::fail_when_memory_runs_out();
    // The prompt is flushed before every read anyway, so the C stdio
    // synchronisation only costs time: without it the sum of a million
    // entries keeps within the 1.05-of-the-C-loop figure in bench/README.md.
    std::ios::sync_with_stdio(false);

    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();

    int sum = 0;
    for (;;) {
        std::cout << "Enter an integer (the input ends ";
        suite::prompt("if it is 0): ");
        const int value = suite::whole_entry();
        if (value == 0) {
            break;
        }
        if ((value > 0 && sum > highest - value) || (value < 0 && sum < lowest - value)) {
            suite::fail("the sum leaves the range ", lowest, " to ", highest);
        }
        sum += value;
    }

    std::cout << "The sum is " << sum << std::endl;

    return suite::end_of_run();
}
