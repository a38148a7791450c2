// integer_quotient: divides the whole number it holds by its divisor, and
// refuses rather than crashes when that divisor is 0.

#include <cstdlib>
#include <iostream>
#include <new>
#include <string>

int main()
{
    // Memory that runs out ends the program by the failure rule, wherever it
    // runs out: in a read, a stream's buffer or a diagnostic.
    std::set_new_handler([] {
        std::cerr << "integer_quotient: out of memory\n";
        std::exit(EXIT_FAILURE);
    });
    // Plain variables, not constants: the division happens when the program runs.
    int dividend = 4;
    int divisor = 0;

    // cppcheck-suppress knownConditionTrueFalse ; the divisor held here is 0 on purpose
    if (divisor == 0) {
        std::cerr << "integer_quotient: cannot divide " + std::to_string(dividend) + " by " +
                         std::to_string(divisor) + '\n';
        return EXIT_FAILURE;
    }

    std::cout << dividend / divisor << std::endl;

    if (!std::cout) {
        std::cerr << "integer_quotient: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
