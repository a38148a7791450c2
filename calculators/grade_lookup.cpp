// grade_lookup: asks for a score and shows its letter grade; the helper only
// finds the letter, and the caller writes it.

#include <iostream>
#include <suite/readers.hpp>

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
    suite::prompt("Enter a score: ");
    const double score = suite::real_entry("the score");

    std::cout << "The grade is " << grade_of(score) << std::endl;

    return suite::end_of_run();
}
