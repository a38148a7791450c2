// Checks that hold for every program of the suite at once.

#include "cases.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

namespace suite_test {
namespace {

struct program_case {
    std::string name;
    std::string program;
    std::string input; // a valid dialogue, so that only the output can fail
    std::map<std::string, std::string> files;
    std::string full_disk_err; // when it fails before writing anything, as integer_quotient does
};

void PrintTo(const program_case& row, std::ostream* os)
{
    *os << row.name;
}

// One valid run of every program.
const std::vector<program_case> every_program{
    {"Welcome", "welcome", "", {}},
    {"CelsiusLine", "celsius_line", "", {}},
    {"PassByValueDemo", "pass_by_value_demo", "", {}},
    {"PrintArrayConsecutive", "print_array_consecutive", "", {}},
    {"PrintArrayMixed", "print_array_mixed", "", {}},
    {"IntegerQuotient", "integer_quotient", "", {}, "integer_quotient: cannot divide 4 by 0\n"},
    {"CircleArea", "circle_area", "5\n", {}},
    {"DivisibleBy2And3", "divisible_by_2_and_3", "6\n", {}},
    {"HiFiveEven", "hi_five_even", "10\n", {}},
    {"GcdOfTwo", "gcd_of_two", "24 16\n", {}},
    {"GradePrinter", "grade_printer", "90\n", {}},
    {"GradeLookup", "grade_lookup", "90\n", {}},
    {"ZodiacYear", "zodiac_year", "2015\n", {}},
    {"HexDigitValue", "hex_digit_value", "b\n", {}},
    {"SentinelSum", "sentinel_sum", "2 3 4 0\n", {}},
    {"MatrixSum", "matrix_sum", "1 2 3 4 5 6 7 8 9 10 11 12\n", {}},
    {"LotteryCoverage", "lottery_coverage", "0\n", {}},
    {"GuessBirthday", "guess_birthday", "y n y n y\n", {}},
    {"TotalFromFile", "total_from_file", "", {{"numbers.txt", "95 56 34\n"}}},
    {"CityOrder", "city_order", "Chicago\nAtlanta\n", {}},
};

std::vector<std::string> built_programs()
{
    std::vector<std::string> names;
    std::istringstream list(SUITE_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');) {
        names.push_back(name);
    }
    return names;
}

TEST(every_program_table, lists_every_built_program)
{
    for (const auto& program : built_programs()) {
        EXPECT_TRUE(std::any_of(every_program.begin(), every_program.end(),
                                [&](const program_case& row) { return row.program == program; }))
            << program << " has no row";
    }
}

class write_error : public testing::TestWithParam<program_case> {};

// A full disk must not pass for success: the output is lost, so the program
// says so on standard error and fails.
TEST_P(write_error, is_reported_and_fails)
{
    const auto& row = GetParam();
    const run_result got = run_program(
        row.program, {.input = row.input, .files = row.files, .stdout_path = "/dev/full"});
    const std::string err = row.full_disk_err.empty()
                                ? row.program + ": cannot write to standard output\n"
                                : row.full_disk_err;
    expect_result(got, "", err, 1);
}

INSTANTIATE_TEST_SUITE_P(programs, write_error, testing::ValuesIn(every_program), case_name{});

} // namespace
} // namespace suite_test
