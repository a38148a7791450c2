// integer_quotient: divides the whole number it holds by its divisor, and
// refuses rather than crashes when that divisor is 0.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>

int main()
{
    // Plain variables, not constants: the division happens when the program runs.
    int dividend = 4;
    int divisor = 0;

    // cppcheck-suppress knownConditionTrueFalse ; the divisor held here is 0 on purpose
    if (divisor == 0) {
        // The whole line in a buffer of its own first: it goes out in one write,
        // and needs no memory.
        std::array<char, 128> line{};
        static_cast<void>(std::snprintf(line.data(), line.size(),
                                        "integer_quotient: cannot divide %d by %d\n", dividend,
                                        divisor));
        std::cerr << line.data();
        return EXIT_FAILURE;
    }

    std::cout << dividend / divisor << std::endl;

    if (!std::cout) {
        std::cerr << "integer_quotient: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
