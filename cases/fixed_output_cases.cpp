// The fixed-output programs: every byte, the trailing blanks and the missing
// final line ends included. None of them reads, so each runs with its standard
// input held open and must end by itself.

#include "tables.hpp"

namespace checker {

using enum check_level;

namespace {

// A run of `program` with its standard input held open: it must end by
// itself, with `row`'s outcome.
case_row without_input(std::string program, case_row row)
{
    row.program = std::move(program);
    row.kind = run_kind::without_input;
    return row;
}

// A run that writes `out`.
case_row printing(std::string program, std::string out)
{
    return without_input(std::move(program), answered(core, "", "", std::move(out)));
}

case_row from_its_level(case_row row)
{
    row.from_its_level = true;
    return row;
}

} // namespace

std::vector<case_row> fixed_output_cases()
{
    return {
        printing("welcome", "Programming is fun!\nFundamentals First\nProblem Driven\n"),
        printing("celsius_line", "Celsius 35 is Fahrenheit degree \n95\n"),
        printing("pass_by_value_demo", "x is 1\ny[0] is 5555\n"),
        printing("print_array_consecutive", "11 12 13 14 15 16 "),
        // The same source with other data: the order is kept, not sorted.
        printing("print_array_mixed", "1 4 3 6 8 9 "),
        // Its valid run is the refusal, which writes nothing to standard output.
        // The exercise leaves the outcome of the zero divisor open: its
        // wording, stream and exit status.
        // Below sound the next row stands in for it.
        without_input("integer_quotient",
                      from_its_level(refused(sound, "", "", "", "cannot divide 4 by 0"))),
        // At core it may end in any orderly way, but with no number for the quotient.
        without_input("integer_quotient", {.name = "no_number_for_the_quotient",
                                           .level = core,
                                           .err = std::nullopt,
                                           .no_number_line = true}),
    };
}

} // namespace checker
