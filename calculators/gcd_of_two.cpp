// gcd_of_two: asks for two positive whole numbers and shows their greatest
// common divisor, found by trying every candidate in turn.

#include <algorithm>
#include <iostream>
#include <suite/readers.hpp>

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
    suite::prompt("Enter first integer: ");
    const int first = suite::whole_entry("the first integer");
    suite::prompt("Enter second integer: ");
    const int second = suite::whole_entry("the second integer");
    if (first < 1 || second < 1) {
        suite::fail("both numbers must be positive, got ", first, " and ", second);
    }

    std::cout << "The greatest common divisor for " << first << " and " << second << " is "
              << greatest_common_divisor(first, second) << std::endl;

    return suite::end_of_run();
}
