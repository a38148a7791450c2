// circle_area: asks for a radius and shows the area of that circle.

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <new>
#include <sstream>
#include <suite/read_real.hpp>

int main()
{
    // Memory that runs out ends the program by the failure rule, wherever it
    // runs out: in a read, a stream's buffer or a diagnostic.
    std::set_new_handler([] {
        std::cerr << "circle_area: out of memory\n";
        std::exit(EXIT_FAILURE);
    });
    const double pi = 3.14159;

    std::cout << "Enter a radius: " << std::flush;
    if (!std::cout) {
        std::cerr << "circle_area: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    suite::real_read radius;
    const suite::read_status status = suite::read_real(std::cin, radius);
    if (status == suite::read_status::read_error) {
        std::cerr << "circle_area: cannot read standard input\n";
        return EXIT_FAILURE;
    }
    if (status == suite::read_status::too_long) {
        std::cerr << "circle_area: a number longer than 4096 characters for the radius\n";
        return EXIT_FAILURE;
    }
    if (status != suite::read_status::number) {
        std::cerr << "circle_area: expected a real number for the radius\n";
        return EXIT_FAILURE;
    }

    const double area = radius.value * radius.value * pi;
    if (!std::isfinite(area)) {
        // The whole line first, so that it reaches standard error in one write.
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
}
