// zodiac_year: asks for a year and names its animal of the twelve-year cycle.

#include <array>
#include <iostream>
#include <string_view>
#include <suite/readers.hpp>

int main()
{
    // Indexed by the year's remainder modulo 12; year 0 is a monkey year.
    constexpr std::array<std::string_view, 12> animals{"monkey", "rooster", "dog",   "pig",
                                                       "rat",    "ox",      "tiger", "rabbit",
                                                       "dragon", "snake",   "horse", "sheep"};

    suite::prompt("Enter a year: ");
    const int year = suite::whole_entry();

    // The remainder keeps the sign of the year, so a negative year that is not
    // a multiple of 12 falls outside the table.
    const int position = year % 12;
    if (position < 0) {
        suite::fail("no animal for the year ", year);
    }

    std::cout << animals[static_cast<std::size_t>(position)] << std::endl;

    return suite::end_of_run();
}
