// The text and file readers: numbers.txt and whole lines.

#include "tables.hpp"

namespace checker {

using enum check_level;

namespace {

std::string not_a_number(const std::string& text)
{
    return "not a number in numbers.txt: \"" + text + "\"";
}

const std::string too_long = "a number longer than 4096 characters in numbers.txt: ";
const std::string total_too_large = "the total is too large to represent";

// A name of some kilobytes, blanks inside it and at its end: no short buffer holds it.
const std::string long_city = repeated("Springfield ", 500);

// The file that total_from_file reads.
const std::string numbers_file = "numbers.txt";

// The row, with these files in place of its input: an empty numbers.txt, or
// one that is no plain file.
case_row in_files(case_row row, std::map<std::string, std::string> files)
{
    row.files = std::move(files);
    return row;
}

// The row, with another output that a faithful program may write.
case_row with_reading(case_row row, std::string out)
{
    row.readings.push_back(std::move(out));
    return row;
}

// Where the exercise finds text that is not a number, or no file, it lists the
// numbers before it and writes their total, with status 0: those rows carry
// that outcome too, accepted at core.

std::vector<case_row> total_cases()
{
    return for_program(
        "total_from_file",
        {
            answered(core, "three_on_one_line", "95 56 34\n", total_of_95_56_34),
            answered(core, "no_final_line_end", "95 56 34", total_of_95_56_34),
            answered(core, "line_each", "95\n56\n34\n", total_of_95_56_34),
            in_files(answered(core, "empty", "", totalled("", "0")), {{numbers_file, ""}}),
            answered(core, "only_white_space", " \t\n\r\n\v\f ", totalled("", "0")),
            answered(core, "fractions", "2.5 0.25", totalled("2.5 0.25 ", "2.75")),
            in_decimal_comma_locale(
                answered(core, "fractions", "2.5 0.25", totalled("2.5 0.25 ", "2.75"))),
            answered(core, "listed_rounded_added_in_full", "3.14159265 0.00000265",
                     totalled("3.14159 2.65e-06 ", "3.1416")),
            answered(core, "scientific_both_ways", "1234567 0.0000123 1e3",
                     totalled("1.23457e+06 1.23e-05 1000 ", "1.23557e+06")),
            in_decimal_comma_locale(
                answered(core, "thousands", "1234.5 2000", totalled("1234.5 2000 ", "3234.5"))),
            answered(core, "million_is_scientific", "999999 1000000 -1000000 -2000000",
                     totalled("999999 1e+06 -1e+06 -2e+06 ", "-1e+06")),
            // The exercise is silent on the sign of a zero: below sound, -0
            // may be listed as 0.
            with_reading(answered(sound, "signs", "+5 -2.5 -0", totalled("5 -2.5 -0 ", "2.5")),
                         totalled("5 -2.5 0 ", "2.5")),
            answered(core, "numbers_not_separated", "1.5-2+3", totalled("1.5 -2 3 ", "2.5")),
            answered(core, "leading_point", ".5 5. -.5e-1 5.E2",
                     totalled("0.5 5 -0.05 500 ", "505.45")),
            answered(core, "words_across_blocks", repeated("123456 ", 10000),
                     totalled(repeated("123456 ", 10000), "1.23456e+09")),
            // Distinct numbers, so that a word cut at a buffer's end and put
            // together wrongly shows.
            answered(core, "distinct_words_across_blocks", numbers(100000, 120000, "\n"),
                     totalled(numbers(100000, 120000, " "), "2.20011e+09")),
            answered(core, "longest_word_taken", std::string(4095, '0') + "1 2",
                     totalled("1 2 ", "3")),
            // 100 in double precision, 99.9991 in single.
            answered(core, "total_kept_in_double", repeated("0.1\n", 1000),
                     totalled(repeated("0.1 ", 1000), "100")),
            mended("word_longer_than_the_limit", "1 " + std::string(4096, '0') + "1 2", "1 \n",
                   too_long + "\"" + std::string(40, '0') + "...\"", totalled("1 1 2 ", "4")),
            // A number ends at the first character that cannot continue it.
            mended("long_word_starting_with_a_number", "2 1" + std::string(4096, 'x'), "2 1 \n",
                   not_a_number(std::string(40, 'x') + "..."), totalled("2 1 ", "3")),
            mended("long_letters_are_not_a_number", "1 " + std::string(5000, 'x'), "1 \n",
                   not_a_number(std::string(40, 'x') + "..."), totalled("1 ", "1")),
            mended("text_stops_the_list", "10 20 abc 30\n", "10 20 \n", not_a_number("abc"),
                   totalled("10 20 ", "30")),
            mended("text_after_digits", "12abc", "12 \n", not_a_number("abc"),
                   totalled("12 ", "12")),
            // "1e" is no number, or 1 and then text: the exercise leaves it open.
            refused(sound, "exponent_without_digits", "1 1e 5", "1 \n", not_a_number("1e")),
            refused(sound, "exponent_sign_without_digits", "1e+", "\n", not_a_number("1e+")),
            mended("text_after_exponent", "1e5x", "100000 \n", not_a_number("x"),
                   totalled("100000 ", "100000")),
            mended("second_exponent", "1e5e3", "100000 \n", not_a_number("e3"),
                   totalled("100000 ", "100000")),
            // The characters just outside 0 to 9 end the digits, wherever they stand.
            mended("slash_ends_the_digits", "1/2", "1 \n", not_a_number("/2"), totalled("1 ", "1")),
            mended("colon_ends_the_digits", "3:4", "3 \n", not_a_number(":4"), totalled("3 ", "3")),
            mended("slash_ends_the_fraction", "1.5/2", "1.5 \n", not_a_number("/2"),
                   totalled("1.5 ", "1.5")),
            mended("colon_ends_the_fraction", "2.5:3", "2.5 \n", not_a_number(":3"),
                   totalled("2.5 ", "2.5")),
            refused(sound, "slash_is_no_exponent", "1e/", "\n", not_a_number("1e/")),
            refused(sound, "colon_is_no_exponent", "1e:", "\n", not_a_number("1e:")),
            answered(core, "exponent_digits", "1e9 2E-9 1e+5",
                     totalled("1e+09 2e-09 100000 ", "1.0001e+09")),
            refused(sound, "star_is_no_exponent_sign", "1e*5", "\n", not_a_number("1e*5")),
            answered(core, "plus_before_several_digits", "+12 +0.5", totalled("12 0.5 ", "12.5")),
            mended("sign_and_point", "+.", "\n", not_a_number("+."), totalled("", "0")),
            mended("point_alone", "2 .", "2 \n", not_a_number("."), totalled("2 ", "2")),
            mended("infinity", "1 inf", "1 \n", not_a_number("inf"), totalled("1 ", "1")),
            mended("not_a_number", "nan", "\n", not_a_number("nan"), totalled("", "0")),
            mended("hex_is_not_read", "0x10", "0 \n", not_a_number("x10"), totalled("0 ", "0")),
            mended("double_sign", "+-5", "\n", not_a_number("+-5"), totalled("", "0")),
            refused(sound, "out_of_range", "1 1e400 2", "1 \n", not_a_number("1e400")),
            refused(sound, "out_of_range_after_a_number", "5+1e400", "5 \n",
                    not_a_number("+1e400")),
            answered(exact, "too_small_is_zero_or_subnormal", "1e-400 -1e-400 4.9e-324 2",
                     totalled("0 -0 4.94066e-324 2 ", "2")),
            refused(sound, "total_too_large", "1e308 1e308 -1", "1e+308 1e+308 -1 \n",
                    total_too_large),
            refused(sound, "total_too_small", "-1e308 -1e308", "-1e+308 -1e+308 \n",
                    total_too_large),
            mended("forty_characters_shown_whole", "7 " + repeated("x", 40), "7 \n",
                   not_a_number(repeated("x", 40)), totalled("7 ", "7")),
            mended("long_text_shortened", "7 " + repeated("x", 41), "7 \n",
                   not_a_number(repeated("x", 40) + "..."), totalled("7 ", "7")),
            mended("control_bytes_escaped", "1 ab\x1b[2J\x7f\xc3\xa9", "1 \n",
                   not_a_number(R"(ab\x1b[2J\x7f\xc3\xa9)"), totalled("1 ", "1")),
            mended("every_hex_digit_escaped", "\x80\x91\xa2\xb3\xc4\xd5\xe6\xf7", "\n",
                   not_a_number(R"(\x80\x91\xa2\xb3\xc4\xd5\xe6\xf7)"), totalled("", "0")),
            mended("nul_bytes_escaped", std::string("\0\0", 2), "\n", not_a_number("\\x00\\x00"),
                   totalled("", "0")),
            in_files(mended("link_to_endless_zeros", "", "\n",
                            not_a_number(repeated("\\x00", 40) + "..."), totalled("", "0")),
                     {{numbers_file + "@", "/dev/zero"}}),
            // The file is read as bytes: 0x1a is text, never the end of the
            // file, and a carriage return is white space.
            mended("substitute_byte_is_text", "1 2\x1a 3", "1 2 \n", not_a_number("\\x1a"),
                   totalled("1 2 ", "3")),
            answered(core, "carriage_return_line_ends", "1\r\n2.5\r\n-3\r\n",
                     totalled("1 2.5 -3 ", "0.5")),
            mended("upper_hex_is_not_read", "0X5A", "0 \n", not_a_number("X5A"),
                   totalled("0 ", "0")),
            refused(sound, "exponent_without_digits_then_letter", "5ex", "\n", not_a_number("5ex")),
            mended("infinity_spelled_out", "2 -infinity", "2 \n", not_a_number("-infinity"),
                   totalled("2 ", "2")),
            mended("not_a_number_with_payload", "nan(1)", "\n", not_a_number("nan(1)"),
                   totalled("", "0")),
            mended("missing", "", "", "cannot open numbers.txt: No such file or directory",
                   totalled("", "0")),
            // Windows opens no directory as a file.
            // A file that cannot be read at all leaves standard output empty.
            in_files(mended("directory", "", "",
                            windows_programs ? "cannot open numbers.txt: Permission denied"
                                             : "cannot read numbers.txt: Is a directory",
                            totalled("", "0")),
                     {{numbers_file + "/", ""}}),
        });
}

std::vector<case_row> city_cases()
{
    return for_program(
        "city_order",
        {
            answered(core, "swapped", "Chicago\nAtlanta\n", atlanta_before_chicago),
            answered(core, "already_in_order", "Atlanta\nChicago\n", atlanta_before_chicago),
            answered(core, "upper_case_first", "atlanta\nBoston\n",
                     cities_in_order("Boston", "atlanta")),
            answered(core, "blank_before_letters", "Newark\nNew York\n",
                     cities_in_order("New York", "Newark")),
            answered(core, "equal", "Paris\nParis\n", cities_in_order("Paris", "Paris")),
            answered(core, "prefix_is_smaller", "Parisville\nParis\n",
                     cities_in_order("Paris", "Parisville")),
            answered(core, "empty_first_name", "\nRome\n", cities_in_order("", "Rome")),
            answered(core, "both_empty", "\n\n", cities_in_order("", "")),
            answered(core, "blanks_kept", "  Rome \nRome\n", cities_in_order("  Rome ", "Rome")),
            answered(core, "high_bytes_after_ascii", "\xc3\x89vora\nZurich\n",
                     cities_in_order("Zurich", "\xc3\x89vora")),
            answered(core, "last_line_without_line_end", "Rome\nParis",
                     cities_in_order("Paris", "Rome")),
            answered(core, "long_name", long_city + "\nRome\n", cities_in_order("Rome", long_city)),
            answered(core, "long_name_first_in_order", "Rome\nA" + long_city + "\n",
                     cities_in_order("A" + long_city, "Rome")),
            mended("end_of_input_at_once", "", first_city_prompt,
                   "expected the first city, got end of input", cities_in_order("", "")),
            mended("end_after_first_line", "Rome\n", city_prompts,
                   "expected the second city, got end of input", cities_in_order("", "Rome")),
        });
}

std::vector<case_row> text_input_dialogues()
{
    return {prompted("city_order", {{first_city_prompt, "New York\n"}, {city_prompts, "Boston\n"}},
                     cities_in_order("Boston", "New York"))};
}

// Numbers read correctly rounded and added as IEEE doubles, on every
// processor: a 32-bit x86 build that computes in the x87 unit's 80-bit
// registers, or reads with a library whose reading assumes double arithmetic
// there, writes other digits for these files.
std::vector<case_row> total_ieee_double_cases()
{
    return for_program(
        "total_from_file",
        {
            // Rounded to 64 bits of mantissa first, then to 53, the total is 2.
            answered(core, "total_rounded_once_to_a_double", "2.000005 2.220462989909258e-16",
                     totalled("2 2.22046e-16 ", "2.00001")),
            // Read as 4.84598e+24 by libstdc++ 12's from_chars on x87.
            answered(core, "number_read_correctly_rounded", "4845975e18",
                     totalled("4.84597e+24 ", "4.84597e+24")),
        });
}

} // namespace

std::vector<reader_entry> text_input_readers()
{
    // A Windows program reads "\r\n" as a line end, so its second city loses the "\r".
    const std::string white_cities =
        windows_programs ? cities_in_order("\v\f", " \t") : cities_in_order("\v\f\r", " \t");
    // Text that is not a number ends the exercise's listing, and the total follows.
    const bad_outcome no_number_total{
        .level = sound, .out = "\n", .exercise = outcome{.out = totalled("", "0")}};
    return {
        {.program = "total_from_file",
         .before_failure = "\n",
         .other_outcomes = {{"empty", taken_as_valid(core, totalled("", "0"))},
                            {"only_white_space", taken_as_valid(core, totalled("", "0"))},
                            {"letters", no_number_total},
                            {"above_int_range",
                             taken_as_valid(core, totalled("2.14748e+09 ", "2.14748e+09"))},
                            {"below_int_range",
                             taken_as_valid(core, totalled("-2.14748e+09 ", "-2.14748e+09"))},
                            {"nul_bytes", no_number_total},
                            {"invalid_utf8", no_number_total}}},
        // The exercise reads an empty name at the end of input. A line's end
        // is taken with the line.
        {.program = "city_order",
         .before_failure = city_prompts,
         .other_outcomes = {{"empty",
                             {.level = sound,
                              .out = first_city_prompt,
                              .exercise = outcome{.out = cities_in_order("", "")}}},
                            {"only_white_space", taken_as_valid(core, white_cities)}},
         .partial_entry = "Paris\nRom",
         .before_read_error = city_prompts,
         .leaves_unread = {{.name = "second_line",
                            .input = "Chicago\nAtlanta\nRome\n",
                            .left_at = 16}}},
    };
}

std::vector<case_row> text_input_cases()
{
    std::vector<case_row> rows;
    append(rows, total_cases());
    append(rows, total_ieee_double_cases());
    append(rows, city_cases());
    append(rows, text_input_dialogues());
    return rows;
}

} // namespace checker
