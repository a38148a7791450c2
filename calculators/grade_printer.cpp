// grade_printer: asks for a score and shows its letter grade; the helper
// writes the letter itself.

#include <iostream>
#include <suite/readers.hpp>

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
    suite::prompt("Enter a score: ");
    const double score = suite::real_entry("the score");

    std::cout << "The grade is ";
    print_grade(score);

    return suite::end_of_run();
}
