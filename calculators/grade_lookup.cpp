// grade_lookup: asks for a score and shows its letter grade; the helper only
// finds the letter, and the caller writes it.

#include <cstdlib>
#include <iostream>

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
    double score = 0.0;
    if (!(std::cin >> score)) {
        std::cerr << "grade_lookup: expected a real number for the score\n";
        return EXIT_FAILURE;
    }

    std::cout << "The grade is " << grade_of(score) << std::endl;

    if (!std::cout) {
        std::cerr << "grade_lookup: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
