// grade_lookup: asks for a score and shows its letter grade; the helper only
// finds the letter, and the caller writes it.

#include <cstdlib>
#include <iostream>
#include <suite/read_real.hpp>

namespace {

char grade_of(double score)
{
    if (score >= 90.0) {
        return 'A';
    }
    if (score >= 80.0) {
        return 'B';
    }
    if (score >= 70.0) {
        return 'C';
    }
    if (score >= 60.0) {
        return 'D';
    }
    return 'F';
}

} // namespace

int main()
{
    std::cout << "Enter a score: " << std::flush;
    if (!std::cout) {
        std::cerr << "grade_lookup: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    suite::real_read score;
    const suite::read_status status = suite::read_real(std::cin, score);
    if (status == suite::read_status::read_error) {
        std::cerr << "grade_lookup: cannot read standard input\n";
        return EXIT_FAILURE;
    }
    if (status == suite::read_status::too_long) {
        std::cerr << "grade_lookup: a number longer than 4096 characters for the score\n";
        return EXIT_FAILURE;
    }
    if (status != suite::read_status::number) {
        std::cerr << "grade_lookup: expected a real number for the score\n";
        return EXIT_FAILURE;
    }

    std::cout << "The grade is " << grade_of(score.value) << std::endl;

    if (!std::cout) {
        std::cerr << "grade_lookup: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
