// lottery_coverage: reads the numbers on a set of lottery tickets, ended by 0,
// and tells whether together they cover every number from 1 to 99.

#include <algorithm>
#include <array>
#include <iostream>
#include <suite/readers.hpp>

int main()
{
    // The stream buffers below are its one use of memory.
    suite::fail_when_memory_runs_out();
    // No prompt is ever written, so neither C stdio nor standard output need
    // to be kept in step with the reads: that keeps 5,000,000 tickets within
    // the 0.4-of-mawk figure in bench/README.md.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);

    constexpr int lowest = 1;
    constexpr int highest = 99;
    std::array<bool, highest - lowest + 1> covered{};

    // One number at a time, up to the 0: nothing after it is ever read.
    for (;;) {
        // Not whole_entry: the diagnostic names no subject, but how the
        // tickets end.
        int number = 0;
        const suite::read_status found = suite::read_whole(std::cin, number);
        if (found != suite::read_status::entry) {
            suite::fail(
                suite::read_failure(found, suite::whole_number, " (0 ends the tickets)").text());
        }
        if (number == 0) {
            break;
        }
        if (number < lowest || number > highest) {
            suite::warn("ignored ", number, ": not between ", lowest, " and ", highest);
            continue;
        }
        covered[static_cast<std::size_t>(number - lowest)] = true;
    }

    const bool all_covered =
        std::all_of(covered.begin(), covered.end(), [](bool flag) { return flag; });

    std::cout << (all_covered ? "The tickets cover all numbers"
                              : "The tickets don't cover all numbers")
              << std::endl;

    return suite::end_of_run();
}
