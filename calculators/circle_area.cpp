// circle_area: asks for a radius and shows the area of that circle.

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <suite/read_real.hpp>

int main()
try {
    const double pi = 3.14159;

    std::cout << "Enter a radius: " << std::flush;
    if (!std::cout) {
        std::cerr << "circle_area: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    const suite::real_read radius = suite::read_real(std::cin);
    if (radius.status == suite::read_status::read_error) {
        std::cerr << "circle_area: cannot read standard input\n";
        return EXIT_FAILURE;
    }
    if (radius.status == suite::read_status::too_long) {
        std::cerr << "circle_area: a number longer than 4096 characters for the radius\n";
        return EXIT_FAILURE;
    }
    if (radius.status != suite::read_status::number) {
        std::cerr << "circle_area: expected a real number for the radius\n";
        return EXIT_FAILURE;
    }

    const double area = radius.value * radius.value * pi;
    if (!std::isfinite(area)) {
        std::ostringstream line;
        line << "circle_area: the area of a circle of radius " << radius.value
             << " is too large to represent\n";
        std::cerr << line.str();
        return EXIT_FAILURE;
    }

    std::cout << "The area is " << area << std::endl;

    if (!std::cout) {
        std::cerr << "circle_area: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
} catch (const std::bad_alloc&) {
    std::cerr << "circle_area: out of memory\n";
    return EXIT_FAILURE;
}
