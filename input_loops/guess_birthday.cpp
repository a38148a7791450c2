// guess_birthday: finds the day of the month the user was born on from five
// yes-or-no answers, one for each set of days that share one bit.

#include <array>
#include <iomanip>
#include <iostream>
#include <suite/readers.hpp>

namespace {

constexpr std::size_t columns = 4;
using grid_row = std::array<int, columns>;

// Writes one row of a grid: each number right-aligned in a field of 3, then
// one blank.
void print_row(const grid_row& numbers)
{
    for (const int number : numbers) {
        std::cout << std::setw(3) << number << ' ';
    }
    std::cout << std::endl;
}

} // namespace

int main()
{
    using grid = std::array<grid_row, 4>; // four rows of four
    // Set s holds the days whose bit s - 1 is set; its first number is that bit.
    constexpr std::array<grid, 5> birthday_sets{{
        {{{1, 3, 5, 7}, {9, 11, 13, 15}, {17, 19, 21, 23}, {25, 27, 29, 31}}},
        {{{2, 3, 6, 7}, {10, 11, 14, 15}, {18, 19, 22, 23}, {26, 27, 30, 31}}},
        {{{4, 5, 6, 7}, {12, 13, 14, 15}, {20, 21, 22, 23}, {28, 29, 30, 31}}},
        {{{8, 9, 10, 11}, {12, 13, 14, 15}, {24, 25, 26, 27}, {28, 29, 30, 31}}},
        {{{16, 17, 18, 19}, {20, 21, 22, 23}, {24, 25, 26, 27}, {28, 29, 30, 31}}},
    }};

    int day = 0;
    int set_number = 0;
    for (const grid& set : birthday_sets) {
        ++set_number;
        std::cout << "Is your birthday in Set" << set_number << "?" << std::endl;
        for (const auto& numbers : set) {
            print_row(numbers);
        }
        suite::prompt("\nEnter N/n for No and Y/y for Yes: ");
        const char answer = suite::char_entry("an answer for set ", set_number);
        if (answer == 'Y' || answer == 'y') {
            day += set[0][0];
        }
    }

    std::cout << "Your birthday is " << day << std::endl;

    return suite::end_of_run();
}
