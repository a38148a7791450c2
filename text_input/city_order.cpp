// city_order: asks for two city names, each a whole line, and shows them in
// order of their character codes.

#include <iostream>
#include <string>
#include <suite/readers.hpp>

int main()
{
    // A line may be as long as the memory left allows.
    suite::fail_when_memory_runs_out();

    suite::prompt("Enter the first city: ");
    const std::string first_city = suite::line_entry("the first city");
    suite::prompt("Enter the second city: ");
    const std::string second_city = suite::line_entry("the second city");

    // std::string compares through char_traits<char>, which orders bytes as
    // unsigned values: no locale, no case folding, 0x80 and up after ASCII.
    std::cout << "The cities in alphabetical order are ";
    if (first_city < second_city) {
        std::cout << first_city << ' ' << second_city << std::endl;
    } else {
        std::cout << second_city << ' ' << first_city << std::endl;
    }

    return suite::end_of_run();
}
