// The fixed-output programs: every byte, the trailing blanks and the missing
// final line ends included.

#include "cases.hpp"

namespace suite_test {
namespace {

struct fixed_case {
    std::string name;
    std::string program;
    std::string out;
    std::string err;
    int status = 0;
};

void PrintTo(const fixed_case& row, std::ostream* os)
{
    *os << row.name;
}

class fixed_output : public testing::TestWithParam<fixed_case> {};

TEST_P(fixed_output, writes_exactly_its_lines)
{
    const auto& row = GetParam();
    expect_result(run_program(row.program), row.out, row.err, row.status);
}

INSTANTIATE_TEST_SUITE_P(
    programs, fixed_output,
    testing::Values(fixed_case{"Welcome", "welcome",
                               "Programming is fun!\nFundamentals First\nProblem Driven\n"},
                    fixed_case{"CelsiusLine", "celsius_line",
                               "Celsius 35 is Fahrenheit degree \n95\n"},
                    fixed_case{"PassByValue", "pass_by_value_demo", "x is 1\ny[0] is 5555\n"},
                    fixed_case{"ArrayConsecutive", "print_array_consecutive", "11 12 13 14 15 16 "},
                    fixed_case{"ArrayMixedKeepsOrder", "print_array_mixed", "1 4 3 6 8 9 "},
                    fixed_case{"QuotientByZeroRefused", "integer_quotient", "",
                               "integer_quotient: cannot divide 4 by 0\n", 1}),
    case_name{});

// None of them reads: each ends at once although its standard input stays open.
class fixed_output_ignores_input : public testing::TestWithParam<fixed_case> {};

TEST_P(fixed_output_ignores_input, ends_without_reading)
{
    const auto& row = GetParam();
    interactive_run run(row.program);
    EXPECT_TRUE(run.wait_for_end()) << "still running while its input was open";
    const run_result got = run.finish();
    EXPECT_EQ(got.out, row.out);
    EXPECT_EQ(got.status, row.status);
}

INSTANTIATE_TEST_SUITE_P(programs, fixed_output_ignores_input,
                         testing::Values(fixed_case{"Welcome", "welcome",
                                                    "Programming is fun!\nFundamentals "
                                                    "First\nProblem Driven\n"},
                                         fixed_case{"ArrayMixed", "print_array_mixed",
                                                    "1 4 3 6 8 9 "}),
                         case_name{});

} // namespace
} // namespace suite_test
