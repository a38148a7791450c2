// The single-entry calculators: one prompt or two, one result.

#include "tables.hpp"

namespace checker {

using enum check_level;

namespace {

// Expected whenever the radius cannot be read as a finite double: letters, an empty input, inf or
// nan, and also 1e400, which is well formed but beyond a double's range. A program that tells
// these apart in its message fails the rows that share this text.
const std::string area_bad = "circle_area: expected a real number for the radius\n";
// Kept apart from area_bad because length is refused in its own right. The row with a megabyte of
// sevens is also far beyond a double's range, yet it expects this text, so the length has to be
// noticed before the range is judged.
const std::string radius_too_long =
    "circle_area: a number longer than 4096 characters for the radius\n";

// One text serves letters, an empty input and a value outside int alike. Unlike the messages of
// gcd_cases, it has no tail saying which integer was meant, because the program asks for a single
// one.
const std::string divisible_bad = "divisible_by_2_and_3: " + whole_number_expected + "\n";
// Built from the same shared wording as divisible_bad, so a change to whole_number_expected
// reaches this row set, the divisible, gcd and zodiac ones together.
const std::string hi_five_bad = "hi_five_even: " + whole_number_expected + "\n";

// Takes the numbers as text, so a row states exactly the digits and sign it expects to see echoed,
// with no conversion in between. The order is that of the input.
std::string gcd_refused(const std::string& first, const std::string& second)
{
    // Both numbers are named even when one of them is fine: for the input "-4 8" the text ends in
    // "got -4 and 8". The row therefore also checks that the second number was read before the
    // refusal.
    return "gcd_of_two: both numbers must be positive, got " + first + " and " + second + "\n";
}

// What the exercise writes for two numbers of which one is below 1: the scan
// tries no candidate, and the divisor is 1.
outcome gcd_of_one(const std::string& first, const std::string& second)
{
    // Sets the output alone and leaves the other fields of the outcome at their defaults, so no
    // error text is asked for. For "0 5" it is the ordinary answer line with 0, 5 and the divisor
    // 1. The gcd rows attach it as .exercise, beside the refusal they otherwise expect.
    return {.out = gcd_answer(first, second, "1")};
}

// Serves negative years that are not a multiple of 12. The year is passed as text, so the smallest
// int needs no arithmetic or negation here.
std::string no_animal(const std::string& year)
{
    // The year is echoed with its sign, so "-1" gives "no animal for the year -1".
    return "zodiac_year: no animal for the year " + year + "\n";
}

// The one error text in the hex table. A character that is no hex digit is answered on the normal
// output through hex_invalid instead, so this text is left for an input with nothing but white
// space or nothing at all.
const std::string hex_end = "hex_digit_value: expected a hex digit, got end of input\n";

} // namespace

// Expects pi as 3.14159 and six significant digits in the default stream format. For 2.5 the
// product 6.25 * 3.14159 = 19.6349375 prints as 19.6349, while a fuller pi would print 19.635.
// Scientific form starts when the decimal exponent reaches 6 or falls below -4: 565 gives about
// 1002874 and so 1.00287e+06, 0.01 stays at 0.000314159, and 0.003 becomes 2.82743e-05. A negative
// radius is squared like any other: -2 gives 12.5664.
std::vector<run_case> circle_area_cases()
{
    // The program's name is given once here, so the rows carry none. Designated initializers must
    // follow the order in which run_case declares its fields, so a new row has to keep name,
    // level, input, out, err, status. The last two rows differ in where the range ends: 1e400 is
    // no double at all, while 1e154 is one, but its square times 3.14159 is about 3.14e308, above
    // the largest double of about 1.8e308. The first is a reading error, the second an error of
    // the result.
    return for_program(
        "circle_area",
        {
            {.name = "radius_five", .level = core,  .input = "5\n", .out = area_of_radius_five},
            {.name = "radius_twenty", .level = core,  .input = "20\n", .out = area_is("1256.64")},
            {.name = "radius_one", .level = core,  .input = "1\n", .out = area_is("3.14159")},
            {.name = "radius_two_and_a_half", .level = core,  .input = "2.5\n", .out = area_is("19.6349")},
            {.name = "radius_zero", .level = core,  .input = "0\n", .out = area_is("0")},
            {.name = "negative_radius", .level = core,  .input = "-2\n", .out = area_is("12.5664")},
            {.name = "large_area_scientific", .level = core,  .input = "1000\n", .out = area_is("3.14159e+06")},
            {.name = "rounded_into_scientific", .level = core,  .input = "565\n", .out = area_is("1.00287e+06")},
            {.name = "small_area_plain", .level = core,  .input = "0.01\n", .out = area_is("0.000314159")},
            {.name = "tiny_area_scientific", .level = core,  .input = "0.003\n", .out = area_is("2.82743e-05")},
            {.name = "exponent_input", .level = core,  .input = "1e1 7\n", .out = area_is("314.159")},
            {.name = "no_line_end_after_radius", .level = core,  .input = "5", .out = area_of_radius_five},
            {.name = "letters", .level = sound, 
             .input = "five\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "end_of_input", .level = sound,  .out = radius_prompt, .err = area_bad, .status = 1},
            {.name = "radius_out_of_range", .level = sound, 
             .input = "1e400\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "area_too_large", .level = sound, 
             .input = "1e154\n",
             .out = radius_prompt,
             .err =
                 "circle_area: the area of a circle of radius 1e+154 is too large to represent\n",
             .status = 1},
        });
}

// A real number as the suite reads it, the same on every standard library: the
// grammar alone decides, never the library's own reading of hex, inf or nan,
// and a number ends before the first character that cannot continue it.
std::vector<run_case> circle_area_real_cases()
{
    // An e after digits commits the reader to an exponent, so "5ex" is refused, whereas "5abc"
    // ends before the a and reads as 5. "0x10" likewise ends before the x and reads as 0. The
    // length rows sit on both sides of the limit: 4095 zeros and a 5 make 4096 characters, as do
    // 4092 zeros and "5e-0", and 4096 zeros and a 5 make 4097. Leading zeros and the exponent
    // count towards the limit, but skipped white space does not, as the row with 1048576 blanks
    // shows.
    return for_program(
        "circle_area",
        {
            // What may continue a number: sign, digits, point, fraction, exponent.
            {.name = "plus_sign", .level = core,  .input = "+5\n", .out = area_is("78.5397")},
            {.name = "leading_point", .level = core,  .input = ".5\n", .out = area_is("0.785397")},
            {.name = "trailing_point", .level = core,  .input = "5.\n", .out = area_is("78.5397")},
            {.name = "exponent", .level = core,  .input = "5e1\n", .out = area_is("7853.97")},
            {.name = "exponent_with_sign", .level = core,  .input = "5E+1\n", .out = area_is("7853.97")},
            {.name = "negative_exponent", .level = core,  .input = "-.5e1\n", .out = area_is("78.5397")},
            {.name = "every_white_space_skipped", .level = core, 
             .input = " \t\n\v\f\r5\n",
             .out = area_is("78.5397")},
            {.name = "long_run_of_blanks_skipped", .level = core, 
             .input = std::string(std::size_t{1} << 20, ' ') + "5",
             .out = area_is("78.5397")},
            // The first character that cannot continue the number ends it.
            {.name = "hex_is_zero", .level = core,  .input = "0x10\n", .out = area_is("0")},
            {.name = "upper_hex_is_zero", .level = core,  .input = "0X5A\n", .out = area_is("0")},
            {.name = "hex_exponent_is_zero", .level = core,  .input = "0x1p3\n", .out = area_is("0")},
            {.name = "hex_prefix_alone_is_zero", .level = core,  .input = "0x\n", .out = area_is("0")},
            {.name = "letters_after_digits", .level = core,  .input = "5abc\n", .out = area_is("78.5397")},
            {.name = "second_point", .level = core,  .input = "2.5.5\n", .out = area_is("19.6349")},
            {.name = "sign_after_digits", .level = core,  .input = "5-3\n", .out = area_is("78.5397")},
            // No number at all.
            {.name = "exponent_without_digits", .level = sound, 
             .input = "5ex\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "exponent_sign_without_digits", .level = sound, 
             .input = "5e+x\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "exponent_at_the_end", .level = sound, 
             .input = "5e",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "infinity", .level = sound, 
             .input = "inf\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "minus_infinity", .level = sound, 
             .input = "-inf\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "infinity_spelled_out", .level = sound, 
             .input = "infinity\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "upper_infinity", .level = sound, 
             .input = "INF\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "not_a_number", .level = sound, 
             .input = "nan\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "minus_not_a_number", .level = sound, 
             .input = "-nan\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "upper_not_a_number", .level = sound, 
             .input = "NAN\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "not_a_number_with_payload", .level = sound, 
             .input = "nan(1)\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "sign_and_point", .level = sound, 
             .input = "+.\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "point_alone", .level = sound, 
             .input = ".\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "double_sign", .level = sound, 
             .input = "+-5\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "exponent_first", .level = sound, 
             .input = "e5\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            // Out of a double's range: too small reads as 0, too large is refused.
            {.name = "too_small_is_zero", .level = exact,  .input = "1e-400\n", .out = area_is("0")},
            {.name = "negative_too_small_is_zero", .level = exact,  .input = "-1e-400\n", .out = area_is("0")},
            {.name = "subnormal", .level = exact,  .input = "4.9e-324\n", .out = area_is("0")},
            {.name = "too_large", .level = sound, 
             .input = "1e400\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "too_large_negative", .level = sound, 
             .input = "-1e400\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            // Memory stays small: a number may have 4096 characters, not more.
            {.name = "longest_number_taken", .level = core, 
             .input = std::string(4095, '0') + "5\n",
             .out = area_is("78.5397")},
            {.name = "longest_number_with_exponent", .level = core, 
             .input = std::string(4092, '0') + "5e-0\n",
             .out = area_is("78.5397")},
            // A number of 4097 characters is a number all the same.
            {.name = "number_too_long", .level = sound, 
             .input = std::string(4096, '0') + "5\n",
             .out = radius_prompt,
             .err = radius_too_long,
             .status = 1,
             .exercise = outcome{.out = area_of_radius_five}},
            {.name = "megabyte_of_digits", .level = sound, 
             .input = std::string(std::size_t{1} << 20, '7'),
             .out = radius_prompt,
             .err = radius_too_long,
             .status = 1},
        });
}

// Three answers are possible: divisible by both, by exactly one, or nothing beyond the prompt, as
// for 7. Zero counts as divisible by both. The sign must not matter, so a remainder has to be
// compared with 0: -6 gives both and -3 gives one. The smallest int is even but no multiple of 3,
// its digits adding up to 47, so it belongs to the second kind.
std::vector<run_case> divisible_cases()
{
    // The range rows stand in pairs around the limits of a 32-bit int: -2147483648 is taken and
    // -2147483649 refused, and 2147483648 is one above the largest value. Refusals still expect
    // the prompt on the normal output, because it is written before anything is read.
    return for_program(
        "divisible_by_2_and_3",
        {
            {.name = "six", .level = core,  .input = "6\n", .out = divisible_by_both("6")},
            {.name = "four", .level = core,  .input = "4\n", .out = divisible_by_one("4")},
            {.name = "nine", .level = core,  .input = "9\n", .out = divisible_by_one("9")},
            {.name = "seven_writes_nothing", .level = core,  .input = "7\n", .out = integer_prompt},
            {.name = "zero", .level = core,  .input = "0\n", .out = divisible_by_both("0")},
            {.name = "minus_six", .level = core,  .input = "-6\n", .out = divisible_by_both("-6")},
            {.name = "minus_three", .level = core,  .input = "-3\n", .out = divisible_by_one("-3")},
            {.name = "smallest_int", .level = core, 
             .input = "-2147483648\n",
             .out = divisible_by_one("-2147483648")},
            {.name = "above_int_range", .level = sound, 
             .input = "2147483648\n",
             .out = integer_prompt,
             .err = divisible_bad,
             .status = 1},
            {.name = "below_int_range", .level = sound, 
             .input = "-2147483649\n",
             .out = integer_prompt,
             .err = divisible_bad,
             .status = 1},
            {.name = "letters", .level = sound, 
             .input = "six\n",
             .out = integer_prompt,
             .err = divisible_bad,
             .status = 1},
            {.name = "end_of_input", .level = sound,  .out = integer_prompt, .err = divisible_bad, .status = 1},
        });
}

// Two independent tests share one line of output: 10 and 0 pass both, 15 only the one for five, 4
// only the one for even, and 7 neither, which leaves the prompt alone. The negative rows guard the
// remainder's sign. In C++ -3 % 2 is -1, so a program that finds odd numbers by comparing with 1
// would call -3 and -5 even.
std::vector<run_case> hi_five_cases()
{
    // The even-only answer is spelled out as prompt plus "HiEven", which shows how the expected
    // output is put together: standard output is one stream, so the prompt and the answer follow
    // each other there. The limits of int are not repeated here, since divisible_cases has rows
    // for them.
    return for_program(
        "hi_five_even",
        {
            {.name = "ten", .level = core,  .input = "10\n", .out = hi_five_and_even},
            {.name = "zero", .level = core,  .input = "0\n", .out = hi_five_and_even},
            {.name = "fifteen", .level = core,  .input = "15\n", .out = hi_five_only},
            {.name = "four", .level = core,  .input = "4\n", .out = integer_prompt + "HiEven\n"},
            {.name = "seven_writes_nothing", .level = core,  .input = "7\n", .out = integer_prompt},
            {.name = "minus_five", .level = core,  .input = "-5\n", .out = hi_five_only},
            {.name = "minus_four", .level = core,  .input = "-4\n", .out = integer_prompt + "HiEven\n"},
            {.name = "minus_three", .level = core,  .input = "-3\n", .out = integer_prompt},
            {.name = "letters", .level = sound, 
             .input = "x\n",
             .out = integer_prompt,
             .err = hi_five_bad,
             .status = 1},
            {.name = "end_of_input", .level = sound,  .out = integer_prompt, .err = hi_five_bad, .status = 1},
        });
}

// The rows pin both ends of the scan for a divisor. "2 4" needs the candidate 2, so a scan that
// starts at 3 would answer 1, and "125 250", "7 7" and "13 26" need the smaller number itself, so
// a scan that stops one short would fail. The answer repeats the numbers in the order typed, which
// is why "24 16" and "16 24" have different outputs with the same divisor 8.
std::vector<run_case> gcd_cases()
{
    // How much of the prompting is expected shows how far the program got. When the first number
    // is bad, only the first prompt appears, since the program stops before asking for the second;
    // when the second is missing, both prompts do. The refusal of numbers below 1 also comes after
    // both prompts, because it needs both values. Those rows carry a second outcome in .exercise,
    // in which the same input yields the divisor 1.
    return for_program(
        "gcd_of_two",
        {
            {.name = "half_of_the_other", .level = core, 
             .input = "125\n250\n",
             .out = gcd_answer("125", "250", "125")},
            {.name = "twenty_four_sixteen", .level = core,  .input = "24 16\n", .out = gcd_of_24_and_16},
            {.name = "order_kept_in_output", .level = core, 
             .input = "16 24\n",
             .out = gcd_answer("16", "24", "8")},
            {.name = "twenty_four_thirty_six", .level = core, 
             .input = "24\n36\n",
             .out = gcd_answer("24", "36", "12")},
            {.name = "equal", .level = core,  .input = "7 7\n", .out = gcd_answer("7", "7", "7")},
            {.name = "multiple", .level = core,  .input = "13 26\n", .out = gcd_answer("13", "26", "13")},
            {.name = "one", .level = core,  .input = "1 99\n", .out = gcd_answer("1", "99", "1")},
            {.name = "smallest_common_divisor", .level = core,  .input = "2 4\n", .out = gcd_answer("2", "4", "2")},
            {.name = "second_is_one", .level = core,  .input = "99 1\n", .out = gcd_answer("99", "1", "1")},
            {.name = "coprime", .level = core, 
             .input = "2147483647 2\n",
             .out = gcd_answer("2147483647", "2", "1")},
            {.name = "zero_refused", .level = sound, 
             .input = "0 5\n",
             .out = gcd_prompts,
             .err = gcd_refused("0", "5"),
             .status = 1,
             .exercise = gcd_of_one("0", "5")},
            {.name = "second_zero_refused", .level = sound, 
             .input = "5 0\n",
             .out = gcd_prompts,
             .err = gcd_refused("5", "0"),
             .status = 1,
             .exercise = gcd_of_one("5", "0")},
            {.name = "second_zero_after_multiple", .level = sound, 
             .input = "24 0\n",
             .out = gcd_prompts,
             .err = gcd_refused("24", "0"),
             .status = 1,
             .exercise = gcd_of_one("24", "0")},
            {.name = "negative_refused", .level = sound, 
             .input = "-4 8\n",
             .out = gcd_prompts,
             .err = gcd_refused("-4", "8"),
             .status = 1,
             .exercise = gcd_of_one("-4", "8")},
            {.name = "second_missing", .level = sound, 
             .input = "24\n",
             .out = gcd_prompts,
             .err = "gcd_of_two: " + whole_number_expected + " for the second integer\n",
             .status = 1},
            {.name = "first_not_a_number", .level = sound, 
             .input = "x 5\n",
             .out = first_integer_prompt,
             .err = "gcd_of_two: " + whole_number_expected + " for the first integer\n",
             .status = 1},
            // The scan tries all 2^31 - 2 candidates: the loop must stop at the
            // largest int rather than step past it. Stepping past it is signed
            // overflow, which only the sanitizer build reports; elsewhere it may
            // happen to give the right answer. The answer is the exercise's, but
            // the seconds a plain scan takes are ours: in an interpreted language
            // it takes minutes, so the row counts at exact only.
            {.name = "scan_ends_at_the_largest_int",
             .level = exact,
             .input = "2147483647 2147483647\n",
             .out = gcd_answer("2147483647", "2147483647", "2147483647"),
             .time_limit = 240s},
        });
}

// grade_printer and grade_lookup split the work differently but must not differ
// by a byte, so both run the same table.
std::vector<run_case> grade_cases(const std::string& program)
{
    // The program's name in the error text is all that may differ between the two graders, so it
    // is built from the parameter. For grade_lookup the line begins with "grade_lookup: ". The
    // rows for letters, an empty input, inf, nan and 1e400 all share it.
    const std::string bad = program + ": expected a real number for the score\n";
    // The lower bounds belong to the better grade: 90 is an A, 80 a B, 70 a C and 60 a D. The
    // score is not rounded first, so 89.99 stays a B, 79.5 a C and 59.999 an F. Nor is it limited
    // to 0 to 100: 150 is an A and -20 an F. "0x5A" would be 90 and an A if read as hex, so the
    // expected F proves it was read as 0. The 4097 nines are beyond a double's range as well, but
    // the length message is the one expected.
    return for_program(
        program,
        {
            {.name = "ninety", .level = core,  .input = "90\n", .out = graded('A')},
            {.name = "just_below_ninety", .level = core,  .input = "89.99\n", .out = graded('B')},
            {.name = "eighty", .level = core,  .input = "80\n", .out = graded('B')},
            {.name = "eighty_five", .level = core,  .input = "85\n", .out = graded('B')},
            {.name = "seventy_nine_and_a_half", .level = core,  .input = "79.5\n", .out = graded('C')},
            {.name = "seventy", .level = core,  .input = "70\n", .out = graded('C')},
            {.name = "sixty_nine_and_a_half", .level = core,  .input = "69.5\n", .out = graded('D')},
            {.name = "sixty_five", .level = core,  .input = "65\n", .out = graded('D')},
            {.name = "sixty", .level = core,  .input = "60\n", .out = graded('D')},
            {.name = "seventy_five", .level = core,  .input = "75\n", .out = graded('C')},
            {.name = "ninety_five", .level = core,  .input = "95\n", .out = graded('A')},
            {.name = "just_below_sixty", .level = core,  .input = "59.999\n", .out = graded('F')},
            {.name = "above_hundred", .level = core,  .input = "150\n", .out = graded('A')},
            {.name = "negative", .level = core,  .input = "-20\n", .out = graded('F')},
            {.name = "letters", .level = sound,  .input = "A\n", .out = score_prompt, .err = bad, .status = 1},
            {.name = "end_of_input", .level = sound,  .out = score_prompt, .err = bad, .status = 1},
            // The graders read a real number as circle_area does; a few rows show it.
            {.name = "infinity", .level = sound,  .input = "inf\n", .out = score_prompt, .err = bad, .status = 1},
            {.name = "minus_infinity", .level = sound, 
             .input = "-inf\n",
             .out = score_prompt,
             .err = bad,
             .status = 1},
            {.name = "not_a_number", .level = sound, 
             .input = "nan\n",
             .out = score_prompt,
             .err = bad,
             .status = 1},
            {.name = "hex_is_zero", .level = core,  .input = "0x5A\n", .out = graded('F')},
            {.name = "letters_after_digits", .level = core,  .input = "85abc\n", .out = graded('B')},
            {.name = "exponent_without_digits", .level = sound, 
             .input = "85ex\n",
             .out = score_prompt,
             .err = bad,
             .status = 1},
            {.name = "exponent", .level = core,  .input = "9e1\n", .out = graded('A')},
            {.name = "too_small_is_zero", .level = exact,  .input = "1e-400\n", .out = graded('F')},
            {.name = "too_large", .level = sound,  .input = "1e400\n", .out = score_prompt, .err = bad, .status = 1},
            {.name = "number_too_long", .level = sound, 
             .input = std::string(4097, '9'),
             .out = score_prompt,
             .err = program + ": a number longer than 4096 characters for the score\n",
             .status = 1},
        });
}

// The animal follows from the year's remainder by 12, with 0 for the monkey: 2016 % 12 is 0, 1900
// % 12 is 4 for the rat, and 2015 % 12 is 11 for the sheep. The years 2015 to 2026 run through all
// twelve remainders, so a swapped or missing entry in a program's list shows up. The other years
// check that the cycle also holds further back and at 0 and 12.
std::vector<run_case> zodiac_cases()
{
    // A negative year is not refused as such. In C++ the remainder takes the sign of the year, so
    // -12 gives 0 and still finds the monkey, while -1 gives -1 and the smallest int gives -8,
    // which match no animal. For these two, .exercise holds the other outcome: the prompt and
    // nothing after it.
    return for_program("zodiac_year",
                    {
                        {.name = "sheep", .level = core,  .input = "2015\n", .out = zodiac_animal("sheep")},
                        {.name = "dragon", .level = core,  .input = "2000\n", .out = zodiac_animal("dragon")},
                        {.name = "rabbit", .level = core,  .input = "1963\n", .out = zodiac_animal("rabbit")},
                        {.name = "rat", .level = core,  .input = "1900\n", .out = zodiac_animal("rat")},
                        {.name = "monkey", .level = core,  .input = "2016\n", .out = zodiac_animal("monkey")},
                        {.name = "rooster", .level = core,  .input = "2017\n", .out = zodiac_animal("rooster")},
                        {.name = "dog", .level = core,  .input = "2018\n", .out = zodiac_animal("dog")},
                        {.name = "pig", .level = core,  .input = "2019\n", .out = zodiac_animal("pig")},
                        {.name = "rat_2020", .level = core,  .input = "2020\n", .out = zodiac_animal("rat")},
                        {.name = "ox", .level = core,  .input = "2021\n", .out = zodiac_animal("ox")},
                        {.name = "tiger", .level = core,  .input = "2022\n", .out = zodiac_animal("tiger")},
                        {.name = "rabbit_2023", .level = core,  .input = "2023\n", .out = zodiac_animal("rabbit")},
                        {.name = "dragon_2024", .level = core,  .input = "2024\n", .out = zodiac_animal("dragon")},
                        {.name = "snake", .level = core,  .input = "2025\n", .out = zodiac_animal("snake")},
                        {.name = "horse", .level = core,  .input = "2026\n", .out = zodiac_animal("horse")},
                        {.name = "year_zero", .level = core,  .input = "0\n", .out = zodiac_animal("monkey")},
                        {.name = "twelve", .level = core,  .input = "12\n", .out = zodiac_animal("monkey")},
                        {.name = "minus_twelve", .level = core,  .input = "-12\n", .out = zodiac_animal("monkey")},
                        {.name = "minus_one_has_no_animal", .level = sound, 
                         .input = "-1\n",
                         .out = year_prompt,
                         .err = no_animal("-1"),
                         .status = 1,
                         .exercise = outcome{.out = year_prompt}},
                        {.name = "smallest_int_has_no_animal", .level = sound, 
                         .input = "-2147483648\n",
                         .out = year_prompt,
                         .err = no_animal("-2147483648"),
                         .status = 1,
                         .exercise = outcome{.out = year_prompt}},
                        {.name = "letters", .level = sound, 
                         .input = "year\n",
                         .out = year_prompt,
                         .err = "zodiac_year: " + whole_number_expected + "\n",
                         .status = 1},
                    });
}

// Letters are echoed in upper case, so "b" is answered as B with the value 11, that is, the
// distance from A plus 10. The punctuation rows are the neighbours of the three valid ranges in
// ASCII: slash and colon around the digits, @ and [ around the capitals, backtick and { around the
// small letters. They catch a comparison that is off by one, or a case change applied to
// characters that are no letters, which would turn { into [.
std::vector<run_case> hex_digit_cases()
{
    // An invalid character is an answer and not a failure, so those rows set neither .err nor
    // .status. One character is read after any white space, so "1F" gives 1 and the F is left
    // alone. The byte \xe9 must come back as it went in, whether char is signed or not. A hex
    // escape takes in every hex digit that follows it, so text starting with 0 to 9 or a to f
    // could not be put directly after it in the same literal.
    return for_program(
        "hex_digit_value",
        {
            {.name = "lower_b", .level = core,  .input = "b\n", .out = hex_value("B", "11")},
            {.name = "lower_a", .level = core,  .input = "a\n", .out = hex_value("A", "10")},
            {.name = "upper_f", .level = core,  .input = "F\n", .out = hex_value("F", "15")},
            {.name = "seven", .level = core,  .input = "7\n", .out = hex_value("7", "7")},
            {.name = "zero", .level = core,  .input = "0\n", .out = hex_value("0", "0")},
            {.name = "nine_is_not_a_letter", .level = core,  .input = "9\n", .out = hex_value("9", "9")},
            {.name = "lower_g", .level = core,  .input = "g\n", .out = hex_invalid("G")},
            {.name = "lower_z", .level = core,  .input = "z\n", .out = hex_invalid("Z")},
            {.name = "at_sign_before_a", .level = core,  .input = "@\n", .out = hex_invalid("@")},
            {.name = "bracket_after_z", .level = core,  .input = "[\n", .out = hex_invalid("[")},
            {.name = "backtick_before_lower_a", .level = core,  .input = "`\n", .out = hex_invalid("`")},
            {.name = "brace_after_lower_z", .level = core,  .input = "{\n", .out = hex_invalid("{")},
            {.name = "slash_before_zero", .level = core,  .input = "/\n", .out = hex_invalid("/")},
            {.name = "colon_after_nine", .level = core,  .input = ":\n", .out = hex_invalid(":")},
            {.name = "tilde", .level = core,  .input = "~\n", .out = hex_invalid("~")},
            {.name = "hash", .level = core,  .input = "#\n", .out = hex_invalid("#")},
            {.name = "only_first_character_read", .level = core,  .input = "1F\n", .out = hex_value("1", "1")},
            {.name = "white_space_skipped", .level = core,  .input = " \t\n  c\n", .out = hex_value("C", "12")},
            {.name = "byte_above_127_unchanged", .level = core,  .input = "\xe9\n", .out = hex_invalid("\xe9")},
            {.name = "end_of_input", .level = sound,  .out = hex_prompt, .err = hex_end, .status = 1},
            {.name = "only_white_space", .level = sound, 
             .input = "  \n\n",
             .out = hex_prompt,
             .err = hex_end,
             .status = 1},
        });
}

// Covers the eight programs of the tables above with one conversation each, reusing inputs and
// answers that mostly appear there as plain rows. The hex row adds a small f, which has to come
// back as F.
std::vector<run_case> calculator_dialogues()
{
    // These rows mix programs, so each names its own in .program instead of getting it from
    // for_program. A step pairs output with the line typed after it. The output is counted from
    // the start of the run and not from the last step: the second step for gcd_of_two names
    // gcd_prompts, which already includes the first prompt. The .out field then holds the whole
    // output, the answer included; for 7 in divisible_by_2_and_3 that is the prompt alone.
    return interactive_rows({
        run_case{.level = core, .out = area_of_radius_five,
                 .program = "circle_area",
                 .steps = {{radius_prompt, "5\n"}}},
        run_case{.level = core, .out = integer_prompt,
                 .program = "divisible_by_2_and_3",
                 .steps = {{integer_prompt, "7\n"}}},
        run_case{.level = core,
            .out = hi_five_only, .program = "hi_five_even", .steps = {{integer_prompt, "15\n"}}},
        run_case{.level = core, .out = gcd_of_24_and_16,
                 .program = "gcd_of_two",
                 .steps = {{first_integer_prompt, "24\n"}, {gcd_prompts, "16\n"}}},
        run_case{.level = core, .out = graded('B'), .program = "grade_printer", .steps = {{score_prompt, "80\n"}}},
        run_case{.level = core, .out = graded('B'), .program = "grade_lookup", .steps = {{score_prompt, "80\n"}}},
        run_case{.level = core, .out = zodiac_animal("sheep"),
                 .program = "zodiac_year",
                 .steps = {{year_prompt, "2015\n"}}},
        run_case{.level = core, .out = hex_value("F", "15"),
                 .program = "hex_digit_value",
                 .steps = {{hex_prompt, "f\n"}}}});
}

} // namespace checker
