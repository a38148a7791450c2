// print_array: writes a table of six numbers on one line, each followed by a
// blank. Built twice: print_array_consecutive holds 11 to 16, and
// print_array_mixed (PRINT_ARRAY_MIXED defined) holds an unsorted set.

#include <array>
#include <cstdlib>
#include <iostream>
#include <span>

namespace {

#ifdef PRINT_ARRAY_MIXED
constexpr const char* write_error = "print_array_mixed: cannot write to standard output\n";
constexpr std::array<int, 6> table{1, 4, 3, 6, 8, 9};
#else
constexpr const char* write_error = "print_array_consecutive: cannot write to standard output\n";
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

    // The line has no line end, so nothing has flushed it yet.
    if (!std::cout.flush()) {
        std::cerr << write_error;
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
