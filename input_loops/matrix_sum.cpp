// matrix_sum: reads a table of 3 rows and 4 columns and shows the sum of all
// its elements.

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <suite/readers.hpp>

namespace {

constexpr int column_count = 4;

using row = std::array<int, column_count>;

// The sum of the first row_count rows, or nothing when it lies outside the
// range of an int. It is added up in 64 bits, which a table that fits in
// memory cannot overflow.
std::optional<int> sum_matrix(std::span<const row> matrix, int row_count)
{
    std::int64_t sum = 0;
    for (const row& elements : matrix.first(static_cast<std::size_t>(row_count))) {
        sum = std::accumulate(elements.begin(), elements.end(), sum);
    }
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(sum);
}

} // namespace

int main()
{
    constexpr int row_count = 3;
    std::array<row, row_count> matrix{};

    std::cout << "Enter " << row_count << " rows and " << column_count << " columns: " << std::endl;
    suite::check_output();
    for (row& elements : matrix) {
        std::generate(elements.begin(), elements.end(),
                      [] { return suite::whole_entry("each element"); });
    }

    const std::optional<int> sum = sum_matrix(matrix, row_count);
    if (!sum) {
        using limits = std::numeric_limits<int>;
        suite::fail("the sum lies outside the range ", limits::min(), " to ", limits::max());
    }

    std::cout << "\nSum of all elements is " << *sum << std::endl;

    return suite::end_of_run();
}
