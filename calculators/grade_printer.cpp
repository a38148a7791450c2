// grade_printer: asks for a score and shows its letter grade; the helper
// writes the letter itself.

#include <cstdlib>
#include <iostream>
#include <suite/read_real.hpp>

namespace {

void print_grade(double score)
{
    if (score >= 90.0) {
        std::cout << 'A' << std::endl;
    } else if (score >= 80.0) {
        std::cout << 'B' << std::endl;
    } else if (score >= 70.0) {
        std::cout << 'C' << std::endl;
    } else if (score >= 60.0) {
        std::cout << 'D' << std::endl;
    } else {
        std::cout << 'F' << std::endl;
    }
}

} // namespace

int main()
{
    std::cout << "Enter a score: " << std::flush;
    if (!std::cout) {
        std::cerr << "grade_printer: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    suite::real_read score;
    const suite::read_status status = suite::read_real(std::cin, score);
    if (status == suite::read_status::read_error) {
        std::cerr << "grade_printer: cannot read standard input\n";
        return EXIT_FAILURE;
    }
    if (status == suite::read_status::too_long) {
        std::cerr << "grade_printer: a number longer than 4096 characters for the score\n";
        return EXIT_FAILURE;
    }
    if (status != suite::read_status::number) {
        std::cerr << "grade_printer: expected a real number for the score\n";
        return EXIT_FAILURE;
    }

    std::cout << "The grade is ";
    print_grade(score.value);

    if (!std::cout) {
        std::cerr << "grade_printer: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
