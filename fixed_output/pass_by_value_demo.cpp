// pass_by_value_demo: shows that a number handed to a function is a copy,
// while a table handed to it is the caller's own.

#include <array>
#include <iostream>
#include <suite/console.hpp>

namespace {

void change_values(int number, std::array<int, 10>& numbers)
{
    number = 1001; // changes the copy only; the caller never sees it
    numbers[0] = 5555;
    static_cast<void>(number);
}

} // namespace

int main()
{
    const int x = 1;
    std::array<int, 10> y{};

    change_values(x, y);

    std::cout << "x is " << x << std::endl << "y[0] is " << y[0] << std::endl;

    return suite::end_of_run();
}
