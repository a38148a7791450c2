// The single-entry calculators: one prompt or two, one result.

#include "cases.hpp"

namespace suite_test {
namespace {

const std::string area_bad = "circle_area: expected a real number for the radius\n";
const std::string radius_too_long =
    "circle_area: a number longer than 4096 characters for the radius\n";

INSTANTIATE_TEST_SUITE_P(
    circle_area, dialogue,
    testing::ValuesIn(for_program(
        "circle_area",
        {
            {.name = "radius_five", .input = "5\n", .out = area_of_radius_five},
            {.name = "radius_twenty", .input = "20\n", .out = area_is("1256.64")},
            {.name = "radius_one", .input = "1\n", .out = area_is("3.14159")},
            {.name = "radius_two_and_a_half", .input = "2.5\n", .out = area_is("19.6349")},
            {.name = "radius_zero", .input = "0\n", .out = area_is("0")},
            {.name = "negative_radius", .input = "-2\n", .out = area_is("12.5664")},
            {.name = "large_area_scientific", .input = "1000\n", .out = area_is("3.14159e+06")},
            {.name = "rounded_into_scientific", .input = "565\n", .out = area_is("1.00287e+06")},
            {.name = "small_area_plain", .input = "0.01\n", .out = area_is("0.000314159")},
            {.name = "tiny_area_scientific", .input = "0.003\n", .out = area_is("2.82743e-05")},
            {.name = "exponent_input", .input = "1e1 7\n", .out = area_is("314.159")},
            {.name = "no_line_end_after_radius", .input = "5", .out = area_of_radius_five},
            {.name = "letters",
             .input = "five\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "end_of_input", .out = radius_prompt, .err = area_bad, .status = 1},
            {.name = "radius_out_of_range",
             .input = "1e400\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "area_too_large",
             .input = "1e154\n",
             .out = radius_prompt,
             .err =
                 "circle_area: the area of a circle of radius 1e+154 is too large to represent\n",
             .status = 1},
        })),
    testing::PrintToStringParamName());

// A real number as the suite reads it, the same on every standard library: the
// grammar alone decides, never the library's own reading of hex, inf or nan,
// and a number ends before the first character that cannot continue it.
INSTANTIATE_TEST_SUITE_P(
    circle_area_reals, dialogue,
    testing::ValuesIn(for_program(
        "circle_area",
        {
            // What may continue a number: sign, digits, point, fraction, exponent.
            {.name = "plus_sign", .input = "+5\n", .out = area_is("78.5397")},
            {.name = "leading_point", .input = ".5\n", .out = area_is("0.785397")},
            {.name = "trailing_point", .input = "5.\n", .out = area_is("78.5397")},
            {.name = "exponent", .input = "5e1\n", .out = area_is("7853.97")},
            {.name = "exponent_with_sign", .input = "5E+1\n", .out = area_is("7853.97")},
            {.name = "negative_exponent", .input = "-.5e1\n", .out = area_is("78.5397")},
            {.name = "every_white_space_skipped",
             .input = " \t\n\v\f\r5\n",
             .out = area_is("78.5397")},
            {.name = "long_run_of_blanks_skipped",
             .input = std::string(std::size_t{1} << 20, ' ') + "5",
             .out = area_is("78.5397")},
            // The first character that cannot continue the number ends it.
            {.name = "hex_is_zero", .input = "0x10\n", .out = area_is("0")},
            {.name = "upper_hex_is_zero", .input = "0X5A\n", .out = area_is("0")},
            {.name = "hex_exponent_is_zero", .input = "0x1p3\n", .out = area_is("0")},
            {.name = "hex_prefix_alone_is_zero", .input = "0x\n", .out = area_is("0")},
            {.name = "letters_after_digits", .input = "5abc\n", .out = area_is("78.5397")},
            {.name = "second_point", .input = "2.5.5\n", .out = area_is("19.6349")},
            {.name = "sign_after_digits", .input = "5-3\n", .out = area_is("78.5397")},
            // No number at all.
            {.name = "exponent_without_digits",
             .input = "5ex\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "exponent_sign_without_digits",
             .input = "5e+x\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "exponent_at_the_end",
             .input = "5e",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "infinity",
             .input = "inf\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "minus_infinity",
             .input = "-inf\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "infinity_spelled_out",
             .input = "infinity\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "upper_infinity",
             .input = "INF\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "not_a_number",
             .input = "nan\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "minus_not_a_number",
             .input = "-nan\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "upper_not_a_number",
             .input = "NAN\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "not_a_number_with_payload",
             .input = "nan(1)\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "sign_and_point",
             .input = "+.\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "point_alone",
             .input = ".\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "double_sign",
             .input = "+-5\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "exponent_first",
             .input = "e5\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            // Out of a double's range: too small reads as 0, too large is refused.
            {.name = "too_small_is_zero", .input = "1e-400\n", .out = area_is("0")},
            {.name = "negative_too_small_is_zero", .input = "-1e-400\n", .out = area_is("0")},
            {.name = "subnormal", .input = "4.9e-324\n", .out = area_is("0")},
            {.name = "too_large",
             .input = "1e400\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            {.name = "too_large_negative",
             .input = "-1e400\n",
             .out = radius_prompt,
             .err = area_bad,
             .status = 1},
            // Memory stays small: a number may have 4096 characters, not more.
            {.name = "longest_number_taken",
             .input = std::string(4095, '0') + "5\n",
             .out = area_is("78.5397")},
            {.name = "longest_number_with_exponent",
             .input = std::string(4092, '0') + "5e-0\n",
             .out = area_is("78.5397")},
            {.name = "number_too_long",
             .input = std::string(4096, '0') + "5\n",
             .out = radius_prompt,
             .err = radius_too_long,
             .status = 1},
            {.name = "megabyte_of_digits",
             .input = std::string(std::size_t{1} << 20, '7'),
             .out = radius_prompt,
             .err = radius_too_long,
             .status = 1},
        })),
    testing::PrintToStringParamName());

const std::string divisible_bad = "divisible_by_2_and_3: " + whole_number_expected + "\n";

INSTANTIATE_TEST_SUITE_P(
    divisible_by_2_and_3, dialogue,
    testing::ValuesIn(for_program(
        "divisible_by_2_and_3",
        {
            {.name = "six", .input = "6\n", .out = divisible_by_both("6")},
            {.name = "four", .input = "4\n", .out = divisible_by_one("4")},
            {.name = "nine", .input = "9\n", .out = divisible_by_one("9")},
            {.name = "seven_writes_nothing", .input = "7\n", .out = integer_prompt},
            {.name = "zero", .input = "0\n", .out = divisible_by_both("0")},
            {.name = "minus_six", .input = "-6\n", .out = divisible_by_both("-6")},
            {.name = "minus_three", .input = "-3\n", .out = divisible_by_one("-3")},
            {.name = "smallest_int",
             .input = "-2147483648\n",
             .out = divisible_by_one("-2147483648")},
            {.name = "above_int_range",
             .input = "2147483648\n",
             .out = integer_prompt,
             .err = divisible_bad,
             .status = 1},
            {.name = "below_int_range",
             .input = "-2147483649\n",
             .out = integer_prompt,
             .err = divisible_bad,
             .status = 1},
            {.name = "letters",
             .input = "six\n",
             .out = integer_prompt,
             .err = divisible_bad,
             .status = 1},
            {.name = "end_of_input", .out = integer_prompt, .err = divisible_bad, .status = 1},
        })),
    testing::PrintToStringParamName());

const std::string hi_five_bad = "hi_five_even: " + whole_number_expected + "\n";

INSTANTIATE_TEST_SUITE_P(
    hi_five_even, dialogue,
    testing::ValuesIn(for_program(
        "hi_five_even",
        {
            {.name = "ten", .input = "10\n", .out = hi_five_and_even},
            {.name = "zero", .input = "0\n", .out = hi_five_and_even},
            {.name = "fifteen", .input = "15\n", .out = hi_five_only},
            {.name = "four", .input = "4\n", .out = integer_prompt + "HiEven\n"},
            {.name = "seven_writes_nothing", .input = "7\n", .out = integer_prompt},
            {.name = "minus_five", .input = "-5\n", .out = hi_five_only},
            {.name = "minus_four", .input = "-4\n", .out = integer_prompt + "HiEven\n"},
            {.name = "minus_three", .input = "-3\n", .out = integer_prompt},
            {.name = "letters",
             .input = "x\n",
             .out = integer_prompt,
             .err = hi_five_bad,
             .status = 1},
            {.name = "end_of_input", .out = integer_prompt, .err = hi_five_bad, .status = 1},
        })),
    testing::PrintToStringParamName());

std::string gcd_refused(const std::string& first, const std::string& second)
{
    return "gcd_of_two: both numbers must be positive, got " + first + " and " + second + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    gcd_of_two, dialogue,
    testing::ValuesIn(for_program(
        "gcd_of_two",
        {
            {.name = "half_of_the_other",
             .input = "125\n250\n",
             .out = gcd_answer("125", "250", "125")},
            {.name = "twenty_four_sixteen", .input = "24 16\n", .out = gcd_of_24_and_16},
            {.name = "order_kept_in_output",
             .input = "16 24\n",
             .out = gcd_answer("16", "24", "8")},
            {.name = "twenty_four_thirty_six",
             .input = "24\n36\n",
             .out = gcd_answer("24", "36", "12")},
            {.name = "equal", .input = "7 7\n", .out = gcd_answer("7", "7", "7")},
            {.name = "multiple", .input = "13 26\n", .out = gcd_answer("13", "26", "13")},
            {.name = "one", .input = "1 99\n", .out = gcd_answer("1", "99", "1")},
            {.name = "smallest_common_divisor", .input = "2 4\n", .out = gcd_answer("2", "4", "2")},
            {.name = "second_is_one", .input = "99 1\n", .out = gcd_answer("99", "1", "1")},
            {.name = "coprime",
             .input = "2147483647 2\n",
             .out = gcd_answer("2147483647", "2", "1")},
            {.name = "zero_refused",
             .input = "0 5\n",
             .out = gcd_prompts,
             .err = gcd_refused("0", "5"),
             .status = 1},
            {.name = "second_zero_refused",
             .input = "5 0\n",
             .out = gcd_prompts,
             .err = gcd_refused("5", "0"),
             .status = 1},
            {.name = "second_zero_after_multiple",
             .input = "24 0\n",
             .out = gcd_prompts,
             .err = gcd_refused("24", "0"),
             .status = 1},
            {.name = "negative_refused",
             .input = "-4 8\n",
             .out = gcd_prompts,
             .err = gcd_refused("-4", "8"),
             .status = 1},
            {.name = "second_missing",
             .input = "24\n",
             .out = gcd_prompts,
             .err = "gcd_of_two: " + whole_number_expected + " for the second integer\n",
             .status = 1},
            {.name = "first_not_a_number",
             .input = "x 5\n",
             .out = first_integer_prompt,
             .err = "gcd_of_two: " + whole_number_expected + " for the first integer\n",
             .status = 1},
        })),
    testing::PrintToStringParamName());

// The scan tries all 2^31 - 2 candidates: the loop must stop at the largest int
// rather than step past it. Stepping past it is signed overflow, which only the
// sanitizer build reports; elsewhere it may happen to give the right answer.
TEST(gcd_of_two_scan, ends_at_the_largest_int)
{
    const run_result got =
        run_program("gcd_of_two", {.input = "2147483647 2147483647\n", .time_limit = 240s});
    expect_result(got, {.out = gcd_answer("2147483647", "2147483647", "2147483647")});
}

// grade_printer and grade_lookup split the work differently but must not differ
// by a byte, so both run the same table.
std::vector<run_case> grade_cases(const std::string& program)
{
    const std::string bad = program + ": expected a real number for the score\n";
    return for_program(
        program,
        {
            {.name = "ninety", .input = "90\n", .out = graded('A')},
            {.name = "just_below_ninety", .input = "89.99\n", .out = graded('B')},
            {.name = "eighty", .input = "80\n", .out = graded('B')},
            {.name = "eighty_five", .input = "85\n", .out = graded('B')},
            {.name = "seventy_nine_and_a_half", .input = "79.5\n", .out = graded('C')},
            {.name = "seventy", .input = "70\n", .out = graded('C')},
            {.name = "sixty_nine_and_a_half", .input = "69.5\n", .out = graded('D')},
            {.name = "sixty_five", .input = "65\n", .out = graded('D')},
            {.name = "sixty", .input = "60\n", .out = graded('D')},
            {.name = "seventy_five", .input = "75\n", .out = graded('C')},
            {.name = "ninety_five", .input = "95\n", .out = graded('A')},
            {.name = "just_below_sixty", .input = "59.999\n", .out = graded('F')},
            {.name = "above_hundred", .input = "150\n", .out = graded('A')},
            {.name = "negative", .input = "-20\n", .out = graded('F')},
            {.name = "letters", .input = "A\n", .out = score_prompt, .err = bad, .status = 1},
            {.name = "end_of_input", .out = score_prompt, .err = bad, .status = 1},
            // The graders read a real number as circle_area does; a few rows show it.
            {.name = "infinity", .input = "inf\n", .out = score_prompt, .err = bad, .status = 1},
            {.name = "minus_infinity",
             .input = "-inf\n",
             .out = score_prompt,
             .err = bad,
             .status = 1},
            {.name = "not_a_number",
             .input = "nan\n",
             .out = score_prompt,
             .err = bad,
             .status = 1},
            {.name = "hex_is_zero", .input = "0x5A\n", .out = graded('F')},
            {.name = "letters_after_digits", .input = "85abc\n", .out = graded('B')},
            {.name = "exponent_without_digits",
             .input = "85ex\n",
             .out = score_prompt,
             .err = bad,
             .status = 1},
            {.name = "exponent", .input = "9e1\n", .out = graded('A')},
            {.name = "too_small_is_zero", .input = "1e-400\n", .out = graded('F')},
            {.name = "too_large", .input = "1e400\n", .out = score_prompt, .err = bad, .status = 1},
            {.name = "number_too_long",
             .input = std::string(4097, '9'),
             .out = score_prompt,
             .err = program + ": a number longer than 4096 characters for the score\n",
             .status = 1},
        });
}

INSTANTIATE_TEST_SUITE_P(grade_printer, dialogue, testing::ValuesIn(grade_cases("grade_printer")),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(grade_lookup, dialogue, testing::ValuesIn(grade_cases("grade_lookup")),
                         testing::PrintToStringParamName());

std::string no_animal(const std::string& year)
{
    return "zodiac_year: no animal for the year " + year + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    zodiac_year, dialogue,
    testing::ValuesIn(
        for_program("zodiac_year",
                    {
                        {.name = "sheep", .input = "2015\n", .out = zodiac_animal("sheep")},
                        {.name = "dragon", .input = "2000\n", .out = zodiac_animal("dragon")},
                        {.name = "rabbit", .input = "1963\n", .out = zodiac_animal("rabbit")},
                        {.name = "rat", .input = "1900\n", .out = zodiac_animal("rat")},
                        {.name = "monkey", .input = "2016\n", .out = zodiac_animal("monkey")},
                        {.name = "rooster", .input = "2017\n", .out = zodiac_animal("rooster")},
                        {.name = "dog", .input = "2018\n", .out = zodiac_animal("dog")},
                        {.name = "pig", .input = "2019\n", .out = zodiac_animal("pig")},
                        {.name = "rat_2020", .input = "2020\n", .out = zodiac_animal("rat")},
                        {.name = "ox", .input = "2021\n", .out = zodiac_animal("ox")},
                        {.name = "tiger", .input = "2022\n", .out = zodiac_animal("tiger")},
                        {.name = "rabbit_2023", .input = "2023\n", .out = zodiac_animal("rabbit")},
                        {.name = "dragon_2024", .input = "2024\n", .out = zodiac_animal("dragon")},
                        {.name = "snake", .input = "2025\n", .out = zodiac_animal("snake")},
                        {.name = "horse", .input = "2026\n", .out = zodiac_animal("horse")},
                        {.name = "year_zero", .input = "0\n", .out = zodiac_animal("monkey")},
                        {.name = "twelve", .input = "12\n", .out = zodiac_animal("monkey")},
                        {.name = "minus_twelve", .input = "-12\n", .out = zodiac_animal("monkey")},
                        {.name = "minus_one_has_no_animal",
                         .input = "-1\n",
                         .out = year_prompt,
                         .err = no_animal("-1"),
                         .status = 1},
                        {.name = "smallest_int_has_no_animal",
                         .input = "-2147483648\n",
                         .out = year_prompt,
                         .err = no_animal("-2147483648"),
                         .status = 1},
                        {.name = "letters",
                         .input = "year\n",
                         .out = year_prompt,
                         .err = "zodiac_year: " + whole_number_expected + "\n",
                         .status = 1},
                    })),
    testing::PrintToStringParamName());

const std::string hex_end = "hex_digit_value: expected a hex digit, got end of input\n";

INSTANTIATE_TEST_SUITE_P(
    hex_digit_value, dialogue,
    testing::ValuesIn(for_program(
        "hex_digit_value",
        {
            {.name = "lower_b", .input = "b\n", .out = hex_value("B", "11")},
            {.name = "lower_a", .input = "a\n", .out = hex_value("A", "10")},
            {.name = "upper_f", .input = "F\n", .out = hex_value("F", "15")},
            {.name = "seven", .input = "7\n", .out = hex_value("7", "7")},
            {.name = "zero", .input = "0\n", .out = hex_value("0", "0")},
            {.name = "nine_is_not_a_letter", .input = "9\n", .out = hex_value("9", "9")},
            {.name = "lower_g", .input = "g\n", .out = hex_invalid("G")},
            {.name = "lower_z", .input = "z\n", .out = hex_invalid("Z")},
            {.name = "at_sign_before_a", .input = "@\n", .out = hex_invalid("@")},
            {.name = "bracket_after_z", .input = "[\n", .out = hex_invalid("[")},
            {.name = "backtick_before_lower_a", .input = "`\n", .out = hex_invalid("`")},
            {.name = "brace_after_lower_z", .input = "{\n", .out = hex_invalid("{")},
            {.name = "slash_before_zero", .input = "/\n", .out = hex_invalid("/")},
            {.name = "colon_after_nine", .input = ":\n", .out = hex_invalid(":")},
            {.name = "tilde", .input = "~\n", .out = hex_invalid("~")},
            {.name = "hash", .input = "#\n", .out = hex_invalid("#")},
            {.name = "only_first_character_read", .input = "1F\n", .out = hex_value("1", "1")},
            {.name = "white_space_skipped", .input = " \t\n  c\n", .out = hex_value("C", "12")},
            {.name = "byte_above_127_unchanged", .input = "\xe9\n", .out = hex_invalid("\xe9")},
            {.name = "end_of_input", .out = hex_prompt, .err = hex_end, .status = 1},
            {.name = "only_white_space",
             .input = "  \n\n",
             .out = hex_prompt,
             .err = hex_end,
             .status = 1},
        })),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    calculators, interactive,
    testing::Values(
        run_case{.out = area_of_radius_five,
                 .program = "circle_area",
                 .steps = {{radius_prompt, "5\n"}}},
        run_case{.out = integer_prompt,
                 .program = "divisible_by_2_and_3",
                 .steps = {{integer_prompt, "7\n"}}},
        run_case{
            .out = hi_five_only, .program = "hi_five_even", .steps = {{integer_prompt, "15\n"}}},
        run_case{.out = gcd_of_24_and_16,
                 .program = "gcd_of_two",
                 .steps = {{first_integer_prompt, "24\n"}, {gcd_prompts, "16\n"}}},
        run_case{.out = graded('B'), .program = "grade_printer", .steps = {{score_prompt, "80\n"}}},
        run_case{.out = graded('B'), .program = "grade_lookup", .steps = {{score_prompt, "80\n"}}},
        run_case{.out = zodiac_animal("sheep"),
                 .program = "zodiac_year",
                 .steps = {{year_prompt, "2015\n"}}},
        run_case{.out = hex_value("F", "15"),
                 .program = "hex_digit_value",
                 .steps = {{hex_prompt, "f\n"}}}),
    testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
