// print_array: writes a table of six numbers on one line, each followed by a
// blank. Built twice: print_array_consecutive holds 11 to 16, and
// print_array_mixed (PRINT_ARRAY_MIXED defined) holds an unsorted set.

#include <array>
#include <iostream>
#include <span>
#include <suite/console.hpp>

namespace {

#ifdef PRINT_ARRAY_MIXED
constexpr std::array<int, 6> table{1, 4, 3, 6, 8, 9};
#else
constexpr std::array<int, 6> table{11, 12, 13, 14, 15, 16};
#endif

void print_values(std::span<const int> values, int count)
{
    for (int index = 0; index < count; ++index) {
        std::cout << values[static_cast<std::size_t>(index)] << ' ';
    }
}

} // namespace

int main()
{
    print_values(table, static_cast<int>(table.size()));

    // The line has no line end: the end of the run flushes it.
    return suite::end_of_run();
}
