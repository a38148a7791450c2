// matrix_sum: reads a table of 3 rows and 4 columns and shows the sum of all
// its elements.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <numeric>
#include <optional>
#include <span>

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
    if (!std::cout) {
        std::cerr << "matrix_sum: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    for (row& elements : matrix) {
        for (int& element : elements) {
            if (!(std::cin >> element)) {
                if (std::ferror(stdin) != 0) {
                    std::cerr << "matrix_sum: cannot read standard input\n";
                    return EXIT_FAILURE;
                }
                // The whole line in a buffer of its own first: it goes out in one write,
                // and needs no memory.
                std::array<char, 128> line{};
                static_cast<void>(std::snprintf(
                    line.data(), line.size(),
                    "matrix_sum: expected %d whole numbers from -2147483648 to 2147483647\n",
                    row_count * column_count));
                std::cerr << line.data();
                return EXIT_FAILURE;
            }
        }
    }

    const std::optional<int> sum = sum_matrix(matrix, row_count);
    if (!sum) {
        std::cerr << "matrix_sum: the sum lies outside the range -2147483648 to 2147483647\n";
        return EXIT_FAILURE;
    }

    std::cout << "\nSum of all elements is " << *sum << std::endl;

    if (!std::cout) {
        std::cerr << "matrix_sum: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
