// Failures whose cause is not the input's text: a standard input that cannot
// be read, and memory that runs out. Each must be named for what it is, in one
// line, and never end the program by a signal.

#include "cases.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace suite_test {
namespace {

std::string read_error(const std::string& program)
{
    return program + ": cannot read standard input\n";
}

// Each program that reads standard input, with standard input a directory:
// its first read fails, after whatever it writes before that read.
const std::vector<run_case> unreadable_input_rows{
    {.name = "CircleArea", .out = "Enter a radius: ", .program = "circle_area"},
    {.name = "DivisibleBy2And3", .out = "Enter an integer: ", .program = "divisible_by_2_and_3"},
    {.name = "HiFiveEven", .out = "Enter an integer: ", .program = "hi_five_even"},
    {.name = "GcdOfTwo", .out = "Enter first integer: ", .program = "gcd_of_two"},
    {.name = "GradePrinter", .out = "Enter a score: ", .program = "grade_printer"},
    {.name = "GradeLookup", .out = "Enter a score: ", .program = "grade_lookup"},
    {.name = "ZodiacYear", .out = "Enter a year: ", .program = "zodiac_year"},
    {.name = "HexDigitValue", .out = "Enter a hex digit: ", .program = "hex_digit_value"},
    {.name = "SentinelSum",
     .out = "Enter an integer (the input ends if it is 0): ",
     .program = "sentinel_sum"},
    {.name = "MatrixSum", .out = "Enter 3 rows and 4 columns: \n", .program = "matrix_sum"},
    {.name = "LotteryCoverage", .program = "lottery_coverage"},
    {.name = "GuessBirthday",
     .out =
         "Is your birthday in Set1?\n  1   3   5   7 \n  9  11  13  15 \n 17  19  21  23 \n 25  27 "
         " 29  31 \n\nEnter N/n for No and Y/y for Yes: ",
     .program = "guess_birthday"},
    {.name = "CityOrder", .out = "Enter the first city: ", .program = "city_order"},
};

class unreadable_input : public testing::TestWithParam<run_case> {};

// A read that fails is not the end of the input: the program says it cannot
// read, not that an entry is missing.
TEST_P(unreadable_input, is_named_as_a_read_error)
{
    run_case row = GetParam();
    row.err = read_error(row.program);
    row.status = 1;
    const std::string directory = std::filesystem::temp_directory_path().string();
    expect_result(run_program(row.program, {.stdin_path = directory}), row);
}

INSTANTIATE_TEST_SUITE_P(programs, unreadable_input, testing::ValuesIn(unreadable_input_rows),
                         testing::PrintToStringParamName());

TEST(memory, that_runs_out_in_a_long_line_is_named)
{
    if (SUITE_SANITIZED) {
        GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
    }
    // A line of 64 MiB in an address space of 32 MiB.
    const run_result got =
        run_program("city_order", {.input = std::string(std::size_t{64} << 20, 'x'),
                                   .address_space_limit = std::size_t{32} << 20});
    expect_result(
        got, {.out = "Enter the first city: ", .err = "city_order: out of memory\n", .status = 1});
}

// One valid run of each program that uses the heap (the others never ask for
// memory once loaded).
const std::vector<run_case> heap_users{
    {.name = "CircleArea", .input = "5\n", .program = "circle_area"},
    {.name = "GcdOfTwo", .input = "24 16\n", .program = "gcd_of_two"},
    {.name = "GradePrinter", .input = "90\n", .program = "grade_printer"},
    {.name = "GradeLookup", .input = "90\n", .program = "grade_lookup"},
    {.name = "ZodiacYear", .input = "-1\n", .program = "zodiac_year"},
    {.name = "IntegerQuotient", .program = "integer_quotient"},
    {.name = "SentinelSum", .input = "2 3 0\n", .program = "sentinel_sum"},
    {.name = "MatrixSum", .input = "1 2 3 4 5 6 7 8 9 10 11\n", .program = "matrix_sum"},
    {.name = "LotteryCoverage", .input = "100 0\n", .program = "lottery_coverage"},
    {.name = "GuessBirthday", .input = "y n\n", .program = "guess_birthday"},
    {.name = "TotalFromFile", .program = "total_from_file", .files = {{"numbers.txt", "1 2 x\n"}}},
    {.name = "CityOrder", .input = "Chicago\nAtlanta\n", .program = "city_order"},
};

class tight_memory : public testing::TestWithParam<run_case> {};

// Under every address-space limit at which the loader can start it, the
// program ends by itself: its run completes, or it fails by the rule, with its
// usual diagnostic or one that says the memory ran out. The
// limits that matter lie just below the least one at which the run completes,
// where the loader fits and the heap does not; that least limit is found by
// bisection, and every page below it is tried.
TEST_P(tight_memory, never_ends_the_program_by_a_signal)
{
    if (SUITE_SANITIZED) {
        GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
    }
    const auto& row = GetParam();
    const auto run_under = [&](std::size_t limit) {
        return run_program(row.program,
                           {.input = row.input, .files = row.files, .address_space_limit = limit});
    };
    const run_result unlimited = run_program(row.program, {.input = row.input, .files = row.files});
    constexpr std::size_t page = 4096;
    std::size_t fails = 1 << 20; // too little for any program to load
    std::size_t completes = 1 << 30;
    ASSERT_EQ(run_under(completes).status, unlimited.status);
    while (completes - fails > page) {
        const std::size_t middle = (fails + completes) / 2 / page * page;
        const run_result got = run_under(middle);
        if (got.status == unlimited.status && got.out == unlimited.out) {
            completes = middle;
        } else {
            fails = middle;
        }
    }
    const std::string out_of_memory = row.program + ": out of memory\n";
    for (std::size_t limit = completes - std::min(completes, std::size_t{1} << 20);
         limit < completes; limit += page) {
        SCOPED_TRACE("address space capped at " + std::to_string(limit) + " bytes");
        const run_result got = run_under(limit);
        EXPECT_FALSE(got.timed_out);
        EXPECT_LT(got.status, 128) << got.err;
        // The loader's own complaints do not start with the program's name.
        if (got.status == 1 && got.err.starts_with(row.program + ": ")) {
            EXPECT_TRUE(got.err == unlimited.err || got.err.ends_with(out_of_memory)) << got.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(programs, tight_memory, testing::ValuesIn(heap_users),
                         testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
