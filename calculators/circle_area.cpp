// circle_area: asks for a radius and shows the area of that circle.

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <suite/readers.hpp>

int main()
{
    const double pi = 3.14159;

    suite::prompt("Enter a radius: ");
    const double radius = suite::real_entry("the radius");

    const double area = radius * radius * pi;
    if (!std::isfinite(area)) {
        suite::fail("the area of a circle of radius ", radius, " is too large to represent");
    }

    std::cout << "The area is " << area << std::endl;
    return suite::end_of_run();
}
