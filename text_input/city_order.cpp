// city_order: asks for two city names, each a whole line, and shows them in
// order of their character codes.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>

int main()
{
    // A line too long for the memory left fails by the rule, neither by a
    // signal nor as if the input had ended.
    std::set_new_handler([] {
        std::cerr << "city_order: out of memory\n";
        std::exit(EXIT_FAILURE);
    });
    std::cout << "Enter the first city: " << std::flush;
    if (!std::cout) {
        std::cerr << "city_order: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    std::string first_city;
    if (!std::getline(std::cin, first_city)) {
        std::cerr << (std::ferror(stdin) != 0
                          ? "city_order: cannot read standard input\n"
                          : "city_order: expected the first city, got end of input\n");
        return EXIT_FAILURE;
    }
    std::cout << "Enter the second city: " << std::flush;
    if (!std::cout) {
        std::cerr << "city_order: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    std::string second_city;
    if (!std::getline(std::cin, second_city)) {
        std::cerr << (std::ferror(stdin) != 0
                          ? "city_order: cannot read standard input\n"
                          : "city_order: expected the second city, got end of input\n");
        return EXIT_FAILURE;
    }

    // std::string compares through char_traits<char>, which orders bytes as
    // unsigned values: no locale, no case folding, 0x80 and up after ASCII.
    std::cout << "The cities in alphabetical order are ";
    if (first_city < second_city) {
        std::cout << first_city << ' ' << second_city << std::endl;
    } else {
        std::cout << second_city << ' ' << first_city << std::endl;
    }

    if (!std::cout) {
        std::cerr << "city_order: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
