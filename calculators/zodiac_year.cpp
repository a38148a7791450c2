// zodiac_year: asks for a year and names its animal of the twelve-year cycle.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

int main()
{
    // Indexed by the year's remainder modulo 12; year 0 is a monkey year.
    constexpr std::array<std::string_view, 12> animals{"monkey", "rooster", "dog",   "pig",
                                                       "rat",    "ox",      "tiger", "rabbit",
                                                       "dragon", "snake",   "horse", "sheep"};

    std::cout << "Enter a year: " << std::flush;
    if (!std::cout) {
        std::cerr << "zodiac_year: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    int year = 0;
    if (!(std::cin >> year)) {
        std::cerr
            << (std::ferror(stdin) != 0
                    ? "zodiac_year: cannot read standard input\n"
                    : "zodiac_year: expected a whole number from -2147483648 to 2147483647\n");
        return EXIT_FAILURE;
    }

    // The remainder keeps the sign of the year, so a negative year that is not
    // a multiple of 12 falls outside the table.
    const int position = year % 12;
    if (position < 0) {
        // The whole line in a buffer of its own first: it goes out in one write,
        // and needs no memory.
        std::array<char, 128> line{};
        static_cast<void>(std::snprintf(line.data(), line.size(),
                                        "zodiac_year: no animal for the year %d\n", year));
        std::cerr << line.data();
        return EXIT_FAILURE;
    }

    std::cout << animals[static_cast<std::size_t>(position)] << std::endl;

    if (!std::cout) {
        std::cerr << "zodiac_year: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
