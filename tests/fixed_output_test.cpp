// The fixed-output programs: every byte, the trailing blanks and the missing
// final line ends included. None of them reads, so each runs with its standard
// input held open and must end by itself.

#include "cases.hpp"

namespace suite_test {
namespace {

INSTANTIATE_TEST_SUITE_P(
    fixed_output, without_input,
    testing::Values(run_case{.name = "Welcome",
                             .out = "Programming is fun!\nFundamentals First\nProblem Driven\n",
                             .program = "welcome"},
                    run_case{.name = "CelsiusLine",
                             .out = "Celsius 35 is Fahrenheit degree \n95\n",
                             .program = "celsius_line"},
                    run_case{.name = "PassByValue",
                             .out = "x is 1\ny[0] is 5555\n",
                             .program = "pass_by_value_demo"},
                    run_case{.name = "ArrayConsecutive",
                             .out = "11 12 13 14 15 16 ",
                             .program = "print_array_consecutive"},
                    run_case{.name = "ArrayMixedKeepsOrder",
                             .out = "1 4 3 6 8 9 ",
                             .program = "print_array_mixed"},
                    run_case{.name = "QuotientByZeroRefused",
                             .err = "integer_quotient: cannot divide 4 by 0\n",
                             .status = 1,
                             .program = "integer_quotient"}),
    testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
