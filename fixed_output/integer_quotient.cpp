// integer_quotient: divides the whole number it holds by its divisor, and
// refuses rather than crashes when that divisor is 0.

#include <iostream>
#include <suite/console.hpp>

int main()
{
    // Plain variables, not constants: the division happens when the program runs.
    int dividend = 4;
    int divisor = 0;

    // cppcheck-suppress knownConditionTrueFalse ; the divisor held here is 0 on purpose
    if (divisor == 0) {
        suite::fail("cannot divide ", dividend, " by ", divisor);
    }

    std::cout << dividend / divisor << std::endl;

    return suite::end_of_run();
}
