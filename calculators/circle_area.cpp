// circle_area: asks for a radius and shows the area of that circle.

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <suite/read_real.hpp>

int main()
try {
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
        // Formatted as << formats a double, in a buffer of its own: the line
        // needs no memory, so it is shown even when none is left.
        std::array<char, 128> line{};
        static_cast<void>(std::snprintf(
            line.data(), line.size(),
            "circle_area: the area of a circle of radius %g is too large to represent\n",
            radius.value));
        std::cerr << line.data();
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
