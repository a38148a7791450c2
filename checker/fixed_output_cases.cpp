// The fixed-output programs: every byte, the trailing blanks and the missing
// final line ends included. None of them reads, so each runs with its standard
// input held open and must end by itself.

#include "tables.hpp"

namespace checker {

using enum check_level;

std::vector<run_case> fixed_output_runs()
{
    std::vector<run_case> rows{
        {.level = core,
         .out = "Programming is fun!\nFundamentals First\nProblem Driven\n",
         .program = "welcome"},
        {.level = core, .out = "Celsius 35 is Fahrenheit degree \n95\n", .program = "celsius_line"},
        {.level = core, .out = "x is 1\ny[0] is 5555\n", .program = "pass_by_value_demo"},
        {.level = core, .out = "11 12 13 14 15 16 ", .program = "print_array_consecutive"},
        // The same source with other data: the order is kept, not sorted.
        {.level = core, .out = "1 4 3 6 8 9 ", .program = "print_array_mixed"},
        // Its valid run is the refusal, which writes nothing to standard output.
        // The exercise leaves the outcome of the zero divisor open, so below
        // sound the run must only end in an orderly way.
        {.level = sound,
         .err = "integer_quotient: cannot divide 4 by 0\n",
         .status = 1,
         .program = "integer_quotient"},
    };
    for (auto& row : rows) {
        row.kind = run_kind::without_input;
    }
    return rows;
}

} // namespace checker
