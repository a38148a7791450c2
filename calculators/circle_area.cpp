// circle_area: asks for a radius and shows the area of that circle.

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <suite/read_real.hpp>

int main()
{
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
        // The whole line in a buffer of its own first: it goes out in one write,
        // and needs no memory.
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
}
