// The fixed-output programs: every byte, the trailing blanks and the missing
// final line ends included. None of them reads, so each runs with its standard
// input held open and must end by itself.

#include "cases.hpp"

namespace suite_test {

std::vector<run_case> fixed_output_runs()
{
    return {
        {.out = "Programming is fun!\nFundamentals First\nProblem Driven\n", .program = "welcome"},
        {.out = "Celsius 35 is Fahrenheit degree \n95\n", .program = "celsius_line"},
        {.out = "x is 1\ny[0] is 5555\n", .program = "pass_by_value_demo"},
        {.out = "11 12 13 14 15 16 ", .program = "print_array_consecutive"},
        // The same source with other data: the order is kept, not sorted.
        {.out = "1 4 3 6 8 9 ", .program = "print_array_mixed"},
        // Its valid run is the refusal, which writes nothing to standard output.
        {.err = "integer_quotient: cannot divide 4 by 0\n",
         .status = 1,
         .program = "integer_quotient"},
    };
}

namespace {

INSTANTIATE_TEST_SUITE_P(fixed_output, without_input, testing::ValuesIn(fixed_output_runs()),
                         testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
