// The single-entry calculators: one prompt or two, one result.

#include "tables.hpp"

namespace checker {

using enum check_level;

namespace {

// The ending "the radius" has to match the phrase circle_area passes to suite::real_entry.
// Letters, an empty input and 1e400 are all expected to give this same text, so a number out of
// range is not told apart from no number at all.
const std::string area_bad = "expected a real number for the radius";
// Expected when an entry goes past 4096 characters, whatever its value. The grade table spells out
// the same limit in its own text for "the score", so a new limit means changing both, along with
// the rows built from 4095, 4092, 4096 and 4097 characters.
const std::string radius_too_long = "a number longer than 4096 characters for the radius";

// What the exercise writes for two numbers of which one is below 1: the scan
// tries no candidate, and the divisor is 1. We refuse them.
case_row not_positive(std::string name, const std::string& first, const std::string& second)
{
    // Both prompts are expected before the diagnostic because gcd_of_two reads both numbers and
    // only then checks their signs. For "-4" and "8" the input is "-4 8" and the message ends in
    // "got -4 and 8". The arguments go into the message as they are, so pass them the way the
    // program prints an int: "05" would be expected back as "05", while the program writes 5.
    return mended(std::move(name), first + " " + second + "\n", gcd_prompts,
                  "both numbers must be positive, got " + first + " and " + second,
                  gcd_answer(first, second, "1"));
}

// The exercise writes nothing for a year below 0; we refuse it.
case_row no_animal(std::string name, const std::string& year)
{
    // The refusal depends on the remainder, not on the sign of the year: -1 % 12 is -1 and
    // -2147483648 % 12 is -8, both refused, but -12 % 12 is 0 and gives the monkey. So only
    // negative years that are not multiples of 12 belong here. The final year_prompt is the
    // exercise's own output, which is the prompt and nothing more.
    return mended(std::move(name), year + "\n", year_prompt, "no animal for the year " + year,
                  year_prompt);
}

// The only diagnostic in the hex digit table. Any character other than white space counts as an
// entry, and a wrong one gets an "invalid input" result with normal status, so the read itself can
// fail here only when nothing but white space comes before the end.
const std::string hex_end = "expected a hex digit, got end of input";

// Expected areas follow the default stream format of six significant digits, which turns to
// scientific notation when the decimal exponent is below -4 or at least 6. Radius 0.01 gives
// 0.000314159, exponent -4, still plain; radius 0.003 gives 2.82743e-05. Radius 565 gives about
// 1002874, exponent 6, and so is written 1.00287e+06.
std::vector<case_row> circle_area_cases()
{
    // The rows run in a decimal-comma locale expect the same bytes as their plain twins, with a
    // point in both input and output. The last two rows fail at different places: 1e400 does not
    // fit a double and is refused by the reader, whereas 1e154 reads well, its square is about
    // 1e308, and the multiplication by pi overflows to infinity, which the isfinite test in
    // circle_area catches.
    return for_program(
        "circle_area",
        {
            answered(core, "radius_five", "5\n", area_of_radius_five),
            answered(core, "radius_twenty", "20\n", area_is("1256.64")),
            in_decimal_comma_locale(answered(core, "radius_twenty", "20\n", area_is("1256.64"))),
            in_decimal_comma_locale(
                answered(core, "radius_two_and_a_half", "2.5\n", area_is("19.6349"))),
            answered(core, "radius_one", "1\n", area_is("3.14159")),
            answered(core, "radius_two_and_a_half", "2.5\n", area_is("19.6349")),
            answered(core, "radius_zero", "0\n", area_is("0")),
            answered(core, "negative_radius", "-2\n", area_is("12.5664")),
            answered(core, "large_area_scientific", "1000\n", area_is("3.14159e+06")),
            answered(core, "rounded_into_scientific", "565\n", area_is("1.00287e+06")),
            answered(core, "small_area_plain", "0.01\n", area_is("0.000314159")),
            answered(core, "tiny_area_scientific", "0.003\n", area_is("2.82743e-05")),
            answered(core, "exponent_input", "1e1 7\n", area_is("314.159")),
            answered(core, "no_line_end_after_radius", "5", area_of_radius_five),
            refused(sound, "letters", "five\n", radius_prompt, area_bad),
            refused(sound, "end_of_input", "", radius_prompt, area_bad),
            refused(sound, "radius_out_of_range", "1e400\n", radius_prompt, area_bad),
            refused(sound, "area_too_large", "1e154\n", radius_prompt,
                    "the area of a circle of radius 1e+154 is too large to represent"),
        });
}

// A real number as the suite reads it, the same on every standard library: the
// grammar alone decides, never the library's own reading of hex, inf or nan,
// and a number ends before the first character that cannot continue it.
std::vector<case_row> circle_area_real_cases()
{
    // A character that can continue the number is taken even if the number then turns out
    // incomplete: "5abc" stops before the "a" and reads 5, but "5ex" takes the "e", finds no
    // digits and is refused. The length limit is met exactly by 4095 zeros and "5", and by 4092
    // zeros and the four characters "5e-0". Skipped blanks do not count towards it, as the row
    // with 1048576 of them shows. A tiny negative radius gives "0" without a sign, since the
    // square of a negative zero is positive.
    return for_program(
        "circle_area",
        {
            // What may continue a number: sign, digits, point, fraction, exponent.
            answered(core, "plus_sign", "+5\n", area_is("78.5397")),
            answered(core, "leading_point", ".5\n", area_is("0.785397")),
            answered(core, "trailing_point", "5.\n", area_is("78.5397")),
            answered(core, "exponent", "5e1\n", area_is("7853.97")),
            answered(core, "exponent_with_sign", "5E+1\n", area_is("7853.97")),
            answered(core, "negative_exponent", "-.5e1\n", area_is("78.5397")),
            answered(core, "every_white_space_skipped", " \t\n\v\f\r5\n", area_is("78.5397")),
            answered(core, "long_run_of_blanks_skipped",
                     std::string(std::size_t{1} << 20, ' ') + "5", area_is("78.5397")),
            // The first character that cannot continue the number ends it.
            answered(core, "hex_is_zero", "0x10\n", area_is("0")),
            answered(core, "upper_hex_is_zero", "0X5A\n", area_is("0")),
            answered(core, "hex_exponent_is_zero", "0x1p3\n", area_is("0")),
            answered(core, "hex_prefix_alone_is_zero", "0x\n", area_is("0")),
            answered(core, "letters_after_digits", "5abc\n", area_is("78.5397")),
            answered(core, "second_point", "2.5.5\n", area_is("19.6349")),
            answered(core, "sign_after_digits", "5-3\n", area_is("78.5397")),
            // A leading 0 makes no octal number.
            answered(core, "leading_zero_is_decimal", "010\n", area_is("314.159")),
            // No number at all.
            refused(sound, "exponent_without_digits", "5ex\n", radius_prompt, area_bad),
            refused(sound, "exponent_sign_without_digits", "5e+x\n", radius_prompt, area_bad),
            refused(sound, "exponent_at_the_end", "5e", radius_prompt, area_bad),
            refused(sound, "infinity", "inf\n", radius_prompt, area_bad),
            refused(sound, "minus_infinity", "-inf\n", radius_prompt, area_bad),
            refused(sound, "infinity_spelled_out", "infinity\n", radius_prompt, area_bad),
            refused(sound, "upper_infinity", "INF\n", radius_prompt, area_bad),
            refused(sound, "not_a_number", "nan\n", radius_prompt, area_bad),
            refused(sound, "minus_not_a_number", "-nan\n", radius_prompt, area_bad),
            refused(sound, "upper_not_a_number", "NAN\n", radius_prompt, area_bad),
            refused(sound, "not_a_number_with_payload", "nan(1)\n", radius_prompt, area_bad),
            refused(sound, "sign_and_point", "+.\n", radius_prompt, area_bad),
            refused(sound, "point_alone", ".\n", radius_prompt, area_bad),
            refused(sound, "double_sign", "+-5\n", radius_prompt, area_bad),
            refused(sound, "exponent_first", "e5\n", radius_prompt, area_bad),
            // Out of a double's range: too small reads as 0, too large is refused.
            answered(exact, "too_small_is_zero", "1e-400\n", area_is("0")),
            answered(exact, "negative_too_small_is_zero", "-1e-400\n", area_is("0")),
            answered(exact, "subnormal", "4.9e-324\n", area_is("0")),
            refused(sound, "too_large", "1e400\n", radius_prompt, area_bad),
            refused(sound, "too_large_negative", "-1e400\n", radius_prompt, area_bad),
            // Memory stays small: a number may have 4096 characters, not more.
            answered(core, "longest_number_taken", std::string(4095, '0') + "5\n",
                     area_is("78.5397")),
            answered(core, "longest_number_with_exponent", std::string(4092, '0') + "5e-0\n",
                     area_is("78.5397")),
            // A number of 4097 characters is a number all the same.
            mended("number_too_long", std::string(4096, '0') + "5\n", radius_prompt,
                   radius_too_long, area_of_radius_five),
            refused(sound, "megabyte_of_digits", std::string(std::size_t{1} << 20, '7'),
                    radius_prompt, radius_too_long),
        });
}

// The program has three independent tests, so one number can produce several lines: 6 gets the "2
// and 3" and "2 or 3" lines, 4 gets "2 or 3" and "but not both", and 7 gets no line after the
// prompt. Negative numbers need no special care because only a remainder of zero matters: -3 % 2
// is -1, which is simply not even.
std::vector<case_row> divisible_cases()
{
    // Both edges of the int range are pinned: -2147483648 is taken and found even but not a
    // multiple of 3, while one step further down is refused. The octal row works because the
    // output repeats the number: 010 read as octal would be 8, which passes the same tests as 10
    // but prints differently. The diagnostics have no "for ..." ending, since the program calls
    // whole_entry without a name.
    return for_program(
        "divisible_by_2_and_3",
        {
            answered(core, "six", "6\n", divisible_by_both("6")),
            answered(core, "four", "4\n", divisible_by_one("4")),
            answered(core, "nine", "9\n", divisible_by_one("9")),
            answered(core, "seven_writes_nothing", "7\n", integer_prompt),
            answered(core, "zero", "0\n", divisible_by_both("0")),
            answered(core, "minus_six", "-6\n", divisible_by_both("-6")),
            answered(core, "minus_three", "-3\n", divisible_by_one("-3")),
            answered(core, "smallest_int", "-2147483648\n", divisible_by_one("-2147483648")),
            in_decimal_comma_locale(
                answered(core, "smallest_int", "-2147483648\n", divisible_by_one("-2147483648"))),
            // A leading 0 makes no octal number; "0x" is 0, then a letter that ends it.
            answered(core, "leading_zero_is_decimal", "010\n", divisible_by_one("10")),
            answered(core, "hex_prefix_is_zero", "0x1A\n", divisible_by_both("0")),
            answered(core, "blank_lines_first", "\n\n\t6\n", divisible_by_both("6")),
            answered(core, "second_entry_not_read", "6 7\n", divisible_by_both("6")),
            refused(sound, "above_int_range", "2147483648\n", integer_prompt,
                    whole_number_expected),
            refused(sound, "below_int_range", "-2147483649\n", integer_prompt,
                    whole_number_expected),
            refused(sound, "letters", "six\n", integer_prompt, whole_number_expected),
            refused(sound, "end_of_input", "", integer_prompt, whole_number_expected),
        });
}

// The output never shows the number, so the prefix rows rely on values whose greetings differ. 010
// must greet twice as 10, where octal 8 would only be even; 0x1A must greet twice as 0, where
// hexadecimal 26 would only be even.
std::vector<case_row> hi_five_cases()
{
    // A multiple of both 5 and 2 gets both lines, HiFive first, in the order of the program's
    // tests. Numbers such as 7 and -3 are successful runs whose whole output is the prompt, not
    // refusals.
    return for_program(
        "hi_five_even",
        {
            answered(core, "ten", "10\n", hi_five_and_even),
            answered(core, "zero", "0\n", hi_five_and_even),
            answered(core, "fifteen", "15\n", hi_five_only),
            answered(core, "four", "4\n", integer_prompt + "HiEven\n"),
            answered(core, "seven_writes_nothing", "7\n", integer_prompt),
            answered(core, "minus_five", "-5\n", hi_five_only),
            answered(core, "minus_four", "-4\n", integer_prompt + "HiEven\n"),
            answered(core, "minus_three", "-3\n", integer_prompt),
            // A leading 0 makes no octal number; "0x" is 0, then a letter that ends it.
            answered(core, "leading_zero_is_decimal", "010\n", hi_five_and_even),
            answered(core, "hex_prefix_is_zero", "0x1A\n", hi_five_and_even),
            answered(core, "blank_lines_first", "\n\n\t15\n", hi_five_only),
            answered(core, "second_entry_not_read", "10 7\n", hi_five_and_even),
            refused(sound, "letters", "x\n", integer_prompt, whole_number_expected),
            refused(sound, "end_of_input", "", integer_prompt, whole_number_expected),
        });
}

// The scan keeps the last candidate that divides both numbers, so the result is the largest: for
// 24 and 16 it goes through 2 and 4 before ending at 8. The rows "2 4", "7 7" and "13 26" have the
// smaller number itself as the answer and would give 1 if the loop ended one candidate early. "1
// 99" and "99 1" try no candidate and keep the initial 1.
std::vector<case_row> gcd_cases()
{
    // How many prompts a refused row expects shows where the run stopped. With "x 5" the first
    // read fails, so the second prompt is never written; with "24" alone the second prompt is
    // already out when its read fails. The octal row tells the readings apart by the divisor as
    // well: 10 and 15 share 5, while octal 8 and 13 share only 1.
    return for_program(
        "gcd_of_two",
        {
            answered(core, "half_of_the_other", "125\n250\n", gcd_answer("125", "250", "125")),
            answered(core, "twenty_four_sixteen", "24 16\n", gcd_of_24_and_16),
            answered(core, "order_kept_in_output", "16 24\n", gcd_answer("16", "24", "8")),
            answered(core, "twenty_four_thirty_six", "24\n36\n", gcd_answer("24", "36", "12")),
            answered(core, "equal", "7 7\n", gcd_answer("7", "7", "7")),
            answered(core, "multiple", "13 26\n", gcd_answer("13", "26", "13")),
            answered(core, "one", "1 99\n", gcd_answer("1", "99", "1")),
            answered(core, "smallest_common_divisor", "2 4\n", gcd_answer("2", "4", "2")),
            answered(core, "second_is_one", "99 1\n", gcd_answer("99", "1", "1")),
            answered(core, "coprime", "2147483647 2\n", gcd_answer("2147483647", "2", "1")),
            in_decimal_comma_locale(
                answered(core, "coprime", "2147483647 2\n", gcd_answer("2147483647", "2", "1"))),
            // A leading 0 makes no octal number.
            answered(core, "leading_zeros_are_decimal", "010 015\n", gcd_answer("10", "15", "5")),
            answered(core, "blank_line_between", "24\n\n\t16\n", gcd_of_24_and_16),
            not_positive("zero_refused", "0", "5"),
            not_positive("second_zero_refused", "5", "0"),
            not_positive("second_zero_after_multiple", "24", "0"),
            not_positive("negative_refused", "-4", "8"),
            refused(sound, "second_missing", "24\n", gcd_prompts,
                    whole_number_expected + " for the second integer"),
            refused(sound, "first_not_a_number", "x 5\n", first_integer_prompt,
                    whole_number_expected + " for the first integer"),
            // The scan tries all 2^31 - 2 candidates: the loop must stop at the
            // largest int rather than step past it. Stepping past it is signed
            // overflow, which only the sanitizer build reports; elsewhere it may
            // happen to give the right answer. It is the exercise's own largest
            // case; in an interpreted language a plain scan takes minutes, so the
            // row has a long time limit.
            {.name = "scan_ends_at_the_largest_int",
             .level = core,
             .input = "2147483647 2147483647\n",
             .out = gcd_answer("2147483647", "2147483647", "2147483647"),
             .time_limit = 600s},
        });
}

// grade_printer and grade_lookup split the work differently but must not differ
// by a byte, so both run the same table.
std::vector<case_row> grade_cases(const std::string& program)
{
    // Both graders pass "the score" to real_entry, so one text serves them both. Each threshold
    // belongs to the higher grade, and scores are not limited to 0 to 100: 150 is an A and -20 an
    // F. The hex row would notice a hexadecimal reading, as 0x5A would be 90 and an A instead of 0
    // and an F. The 4097 nines are also too large for a double, yet the length message is the one
    // expected.
    const std::string bad = "expected a real number for the score";
    return for_program(
        program, {
                     answered(core, "ninety", "90\n", graded('A')),
                     answered(core, "just_below_ninety", "89.99\n", graded('B')),
                     answered(core, "eighty", "80\n", graded('B')),
                     answered(core, "eighty_five", "85\n", graded('B')),
                     answered(core, "seventy_nine_and_a_half", "79.5\n", graded('C')),
                     answered(core, "seventy", "70\n", graded('C')),
                     answered(core, "sixty_nine_and_a_half", "69.5\n", graded('D')),
                     answered(core, "sixty_five", "65\n", graded('D')),
                     answered(core, "sixty", "60\n", graded('D')),
                     answered(core, "seventy_five", "75\n", graded('C')),
                     answered(core, "ninety_five", "95\n", graded('A')),
                     answered(core, "just_below_sixty", "59.999\n", graded('F')),
                     answered(core, "above_hundred", "150\n", graded('A')),
                     answered(core, "negative", "-20\n", graded('F')),
                     // In single precision these round up to the threshold above.
                     answered(core, "just_below_ninety_in_double", "89.999999\n", graded('B')),
                     answered(core, "just_below_sixty_in_double", "59.999999\n", graded('F')),
                     answered(core, "second_entry_not_read", "85 99\n", graded('B')),
                     refused(sound, "letters", "A\n", score_prompt, bad),
                     refused(sound, "end_of_input", "", score_prompt, bad),
                     // The graders read a real number as circle_area does; a few rows show it.
                     refused(sound, "infinity", "inf\n", score_prompt, bad),
                     refused(sound, "minus_infinity", "-inf\n", score_prompt, bad),
                     refused(sound, "not_a_number", "nan\n", score_prompt, bad),
                     answered(core, "hex_is_zero", "0x5A\n", graded('F')),
                     answered(core, "letters_after_digits", "85abc\n", graded('B')),
                     refused(sound, "exponent_without_digits", "85ex\n", score_prompt, bad),
                     answered(core, "exponent", "9e1\n", graded('A')),
                     answered(exact, "too_small_is_zero", "1e-400\n", graded('F')),
                     refused(sound, "too_large", "1e400\n", score_prompt, bad),
                     refused(sound, "number_too_long", std::string(4097, '9'), score_prompt,
                             "a number longer than 4096 characters for the score"),
                 });
}

// Two more thresholds that single precision rounds up to, for grade_printer.
std::vector<case_row> grade_printer_cases()
{
    // These rows come on top of grade_cases, which also runs for grade_printer, and their names do
    // not repeat any of its names. Between 64 and 128 single-precision values lie about 0.0000076
    // apart, so 79.999999 would become exactly 80 and turn the C into a B; as a double it stays
    // below the threshold.
    return for_program(
        "grade_printer",
        {
            answered(core, "just_below_eighty_in_double", "79.999999\n", graded('C')),
            answered(core, "just_below_seventy_in_double", "69.999999\n", graded('D')),
        });
}

// The years 2015 to 2026 are all present and reach each of the twelve positions once: 2016 % 12 is
// 0, the monkey, and the count runs up to 2026 at 10, the horse, with 2015 at 11, the sheep. A
// shifted or swapped name in the table therefore breaks at least one row.
std::vector<case_row> zodiac_cases()
{
    // Again the prefix rows use values with different answers: 010 is year 10, the horse, where
    // octal 8 would be the dragon, and 0x1A is year 0, the monkey, where 26 would be the dog. Year
    // -12 has remainder 0 and is answered, unlike the two refused years near the end.
    return for_program(
        "zodiac_year",
        {
            answered(core, "sheep", "2015\n", zodiac_animal("sheep")),
            answered(core, "dragon", "2000\n", zodiac_animal("dragon")),
            answered(core, "rabbit", "1963\n", zodiac_animal("rabbit")),
            answered(core, "rat", "1900\n", zodiac_animal("rat")),
            answered(core, "monkey", "2016\n", zodiac_animal("monkey")),
            answered(core, "rooster", "2017\n", zodiac_animal("rooster")),
            answered(core, "dog", "2018\n", zodiac_animal("dog")),
            answered(core, "pig", "2019\n", zodiac_animal("pig")),
            answered(core, "rat_2020", "2020\n", zodiac_animal("rat")),
            answered(core, "ox", "2021\n", zodiac_animal("ox")),
            answered(core, "tiger", "2022\n", zodiac_animal("tiger")),
            answered(core, "rabbit_2023", "2023\n", zodiac_animal("rabbit")),
            answered(core, "dragon_2024", "2024\n", zodiac_animal("dragon")),
            answered(core, "snake", "2025\n", zodiac_animal("snake")),
            answered(core, "horse", "2026\n", zodiac_animal("horse")),
            answered(core, "year_zero", "0\n", zodiac_animal("monkey")),
            answered(core, "twelve", "12\n", zodiac_animal("monkey")),
            answered(core, "minus_twelve", "-12\n", zodiac_animal("monkey")),
            // A leading 0 makes no octal number; "0x" is 0, then a letter.
            answered(core, "leading_zero_is_decimal", "010\n", zodiac_animal("horse")),
            answered(core, "hex_prefix_is_zero", "0x1A\n", zodiac_animal("monkey")),
            answered(core, "blank_lines_first", "\n\n\t2015\n", zodiac_animal("sheep")),
            answered(core, "second_entry_not_read", "2015 2016\n", zodiac_animal("sheep")),
            no_animal("minus_one_has_no_animal", "-1"),
            no_animal("smallest_int_has_no_animal", "-2147483648"),
            refused(sound, "letters", "year\n", year_prompt, whole_number_expected),
        });
}

// The program upper-cases a letter before testing it, so the expected output shows "B" for "b" and
// also "G" for the invalid "g". The punctuation rows are the ASCII neighbours of the digit and
// letter ranges, such as "/" before 0, ":" after 9 and "@" before A, and catch a comparison that
// is off by one.
std::vector<case_row> hex_digit_cases()
{
    // An invalid character is still an answered row: the program reports it on standard output and
    // ends normally. Only the first character after white space counts, so "1F" gives 1, and "
    // \t\n  c" gives C with 'C' - 'A' + 10 = 12. The byte 0xe9 must come back unchanged, as the
    // case conversion touches only a to z.
    return for_program(
        "hex_digit_value",
        {
            answered(core, "lower_b", "b\n", hex_value("B", "11")),
            answered(core, "lower_a", "a\n", hex_value("A", "10")),
            answered(core, "upper_f", "F\n", hex_value("F", "15")),
            answered(core, "seven", "7\n", hex_value("7", "7")),
            answered(core, "zero", "0\n", hex_value("0", "0")),
            answered(core, "nine_is_not_a_letter", "9\n", hex_value("9", "9")),
            answered(core, "lower_g", "g\n", hex_invalid("G")),
            answered(core, "lower_z", "z\n", hex_invalid("Z")),
            answered(core, "at_sign_before_a", "@\n", hex_invalid("@")),
            answered(core, "bracket_after_z", "[\n", hex_invalid("[")),
            answered(core, "backtick_before_lower_a", "`\n", hex_invalid("`")),
            answered(core, "brace_after_lower_z", "{\n", hex_invalid("{")),
            answered(core, "slash_before_zero", "/\n", hex_invalid("/")),
            answered(core, "colon_after_nine", ":\n", hex_invalid(":")),
            answered(core, "tilde", "~\n", hex_invalid("~")),
            answered(core, "hash", "#\n", hex_invalid("#")),
            answered(core, "only_first_character_read", "1F\n", hex_value("1", "1")),
            answered(core, "white_space_skipped", " \t\n  c\n", hex_value("C", "12")),
            answered(core, "blank_lines_first", "\n\n\tb\n", hex_value("B", "11")),
            answered(core, "byte_above_127_unchanged", "\xe9\n", hex_invalid("\xe9")),
            refused(sound, "end_of_input", "", hex_prompt, hex_end),
            refused(sound, "only_white_space", "  \n\n", hex_prompt, hex_end),
        });
}

// These rows pair the output expected so far with the entry that follows it, so they check the
// order of prompt and read, which a row with its whole input given at once does not show.
std::vector<case_row> calculator_dialogues()
{
    // The expected text of a step is cumulative: the second step of gcd_of_two names both prompts,
    // not just the second. The last argument is likewise the whole output, prompts included, which
    // is why the entry 7 for divisible_by_2_and_3 expects integer_prompt again.
    return {
        prompted("circle_area", {{radius_prompt, "5\n"}}, area_of_radius_five),
        prompted("divisible_by_2_and_3", {{integer_prompt, "7\n"}}, integer_prompt),
        prompted("hi_five_even", {{integer_prompt, "15\n"}}, hi_five_only),
        prompted("gcd_of_two", {{first_integer_prompt, "24\n"}, {gcd_prompts, "16\n"}},
                 gcd_of_24_and_16),
        prompted("grade_printer", {{score_prompt, "80\n"}}, graded('B')),
        prompted("grade_lookup", {{score_prompt, "80\n"}}, graded('B')),
        prompted("zodiac_year", {{year_prompt, "2015\n"}}, zodiac_animal("sheep")),
        prompted("hex_digit_value", {{hex_prompt, "f\n"}}, hex_value("F", "15")),
    };
}

// Real numbers computed and read as IEEE doubles, on every processor: each
// operation rounded to a double. A 32-bit x86 build that computes in the x87
// unit's 80-bit registers writes other digits for these radii: radius *
// radius * pi rounded once at the end is 3.16202e-322 for the first and
// 700.861 for the second.
std::vector<case_row> circle_area_ieee_double_cases()
{
    // Doubles near 1e-322 are multiples of about 4.94e-324. The square of 1e-161 is about 20.24
    // such units and rounds to 20; times pi that is 62.83, rounded to 63 units, or 3.11261e-322.
    // Without the first rounding it would be 63.59, so 64 units. The second radius puts the area
    // right beside 700.8615, where the last bit decides the sixth printed digit.
    return for_program(
        "circle_area",
        {
            answered(core, "subnormal_area_rounded_each_step", "1e-161\n", area_is("3.11261e-322")),
            answered(core, "area_rounded_each_step", "14.936242256096016\n", area_is("700.862")),
        });
}

} // namespace

// Describes how each calculator meets input that is bad, cut short or longer than needed. The keys
// of other_outcomes must be spelled like the kinds in bad_input_cases.cpp, which looks them up by
// name: a kind that is not found is expected to fail with before_failure as its output, so a
// misspelt key turns an intended success into an expected refusal.
std::vector<reader_entry> calculators_readers()
{
    // Outside the int range, but real numbers all the same.
    const std::string huge_area = area_is("1.4488e+19");
    // The integers just outside the int range are ordinary scores for a grader: 2147483648 is
    // above 90 and earns an A, -2147483649 an F. The other kinds are left out because they are
    // refused, including 1e400 and the long line of sevens, which exceeds 4096 characters.
    const std::map<std::string, bad_outcome> real_scores{
        {"above_int_range", taken_as_valid(core, graded('A'))},
        {"below_int_range", taken_as_valid(core, graded('F'))}};
    // Builds the same entry for both graders, since they must behave alike. It captures
    // real_scores by reference and so must be called inside this function, as the return statement
    // below does. After "90.5" four characters are used up, so reading must stop at offset 4, on
    // the line end.
    const auto grader = [&](const std::string& program) {
        return reader_entry{
            .program = program,
            .before_failure = score_prompt,
            .other_outcomes = real_scores,
            .partial_entry = "5",
            .before_read_error = score_prompt,
            .leaves_unread = {{.name = "real_number", .input = "90.5\n7\n", .left_at = 4}}};
    };
    // left_at is the offset of the first character the program must leave unread: 5 for "24
    // 16\n7\n", and 2 for " bc\n", where the blank and the "b" are taken. The entries with status
    // 1 ask the same of a run that refuses its input after reading it. For gcd_of_two, "1e400"
    // yields 1 for the first number and then fails on "e400", hence both prompts in its outcome.
    // Its partial entry holds two numbers, so the failing read comes after the second prompt.
    return {
        {.program = "circle_area",
         .before_failure = radius_prompt,
         .other_outcomes = {{"above_int_range", taken_as_valid(core, huge_area)},
                            {"below_int_range", taken_as_valid(core, huge_area)}},
         .partial_entry = "5",
         .before_read_error = radius_prompt,
         .leaves_unread = {{.name = "line_end_after_the_number",
                            .input = "5\nmore\n",
                            .left_at = 1},
                           {.name = "refused", .input = "1e154 2\n", .left_at = 5, .status = 1}}},
        // A whole number ends before the "e": 1, which no test divides.
        {.program = "divisible_by_2_and_3",
         .before_failure = integer_prompt,
         .other_outcomes = {{"real_out_of_range", taken_as_valid(core, integer_prompt)}},
         .partial_entry = "12",
         .before_read_error = integer_prompt,
         .leaves_unread = {{.name = "letter_after_the_number", .input = "6x\n", .left_at = 1}}},
        {.program = "hi_five_even",
         .before_failure = integer_prompt,
         .other_outcomes = {{"real_out_of_range", taken_as_valid(core, integer_prompt)}},
         .partial_entry = "12",
         .before_read_error = integer_prompt,
         .leaves_unread = {{.name = "blank_after_the_number", .input = "10 11\n", .left_at = 2}}},
        {.program = "gcd_of_two",
         .before_failure = first_integer_prompt,
         .other_outcomes = {{"real_out_of_range", {.level = sound, .out = gcd_prompts}}},
         .partial_entry = "24 16",
         .before_read_error = gcd_prompts,
         .leaves_unread = {{.name = "second_number", .input = "24 16\n7\n", .left_at = 5},
                           {.name = "refused", .input = "0 5\n7\n", .left_at = 3, .status = 1}}},
        grader("grade_printer"),
        grader("grade_lookup"),
        {.program = "zodiac_year",
         .before_failure = year_prompt,
         .other_outcomes = {{"real_out_of_range", taken_as_valid(core, zodiac_animal("rooster"))}},
         .partial_entry = "2015",
         .before_read_error = year_prompt,
         .leaves_unread = {{.name = "year", .input = "2015\n7\n", .left_at = 4}}},
        // Any character but white space is an entry; before the failing read of
        // a partial entry there is only white space.
        {.program = "hex_digit_value",
         .before_failure = hex_prompt,
         .other_outcomes = {{"letters", taken_as_valid(core, hex_value("A", "10"))},
                            {"above_int_range", taken_as_valid(core, hex_value("2", "2"))},
                            {"below_int_range", taken_as_valid(core, hex_invalid("-"))},
                            {"real_out_of_range", taken_as_valid(core, hex_value("1", "1"))},
                            {"nul_bytes", taken_as_valid(core, hex_invalid(std::string(1, '\0')))},
                            {"long_line_without_line_end",
                             taken_as_valid(core, hex_value("7", "7"))},
                            {"invalid_utf8", taken_as_valid(core, hex_invalid("\xff"))}},
         .partial_entry = " \n\t",
         .before_read_error = hex_prompt,
         .leaves_unread = {{.name = "one_character", .input = " bc\n", .left_at = 2}}},
    };
}

// Gathers the tables above into one list. A table that is not appended here compiles but
// contributes no rows, so a new one needs its own line.
std::vector<case_row> calculators_cases()
{
    std::vector<case_row> rows;
    append(rows, circle_area_cases());
    append(rows, circle_area_real_cases());
    // The third table for circle_area. Row names do not repeat between the three, which keeps a
    // failing row easy to find by its name.
    append(rows, circle_area_ieee_double_cases());
    append(rows, divisible_cases());
    append(rows, hi_five_cases());
    append(rows, gcd_cases());
    append(rows, grade_cases("grade_printer"));
    append(rows, grade_printer_cases());
    // The same table as for grade_printer, built again under the other program's name, so a change
    // to a shared row reaches both graders. The two extra threshold rows above stay with
    // grade_printer alone.
    append(rows, grade_cases("grade_lookup"));
    append(rows, zodiac_cases());
    append(rows, hex_digit_cases());
    // Unlike the tables above, this one covers all eight programs, each row naming its own, so a
    // new calculator needs a row there as well as a table and a reader entry.
    append(rows, calculator_dialogues());
    return rows;
}

} // namespace checker
