// circle_area: asks for a radius and shows the area of that circle.

#include <cmath>
#include <cstdlib>
#include <iostream>

int main()
{
    const double pi = 3.14159;

    std::cout << "Enter a radius: " << std::flush;
    if (!std::cout) {
        std::cerr << "circle_area: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    double radius = 0.0;
    if (!(std::cin >> radius)) {
        std::cerr << "circle_area: expected a real number for the radius\n";
        return EXIT_FAILURE;
    }

    const double area = radius * radius * pi;
    if (!std::isfinite(area)) {
        std::cerr << "circle_area: the area of a circle of radius " << radius
                  << " is too large to represent\n";
        return EXIT_FAILURE;
    }

    std::cout << "The area is " << area << std::endl;

    if (!std::cout) {
        std::cerr << "circle_area: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
