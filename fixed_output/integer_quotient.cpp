// integer_quotient: divides the whole number it holds by its divisor, and
// refuses rather than crashes when that divisor is 0.

#include <cstdlib>
#include <iostream>

int main()
{
    // Plain variables, not constants: the division happens when the program runs.
    int dividend = 4;
    int divisor = 0;

    // cppcheck-suppress knownConditionTrueFalse ; the divisor held here is 0 on purpose
    if (divisor == 0) {
        std::cerr << "integer_quotient: cannot divide " << dividend << " by " << divisor << '\n';
        return EXIT_FAILURE;
    }

    std::cout << dividend / divisor << std::endl;

    if (!std::cout) {
        std::cerr << "integer_quotient: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
