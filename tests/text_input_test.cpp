// The text and file readers: numbers.txt and whole lines.

#include "cases.hpp"

#include <cstdlib>

namespace suite_test {
namespace {

std::string not_a_number(const std::string& text)
{
    return "total_from_file: not a number in numbers.txt: \"" + text + "\"\n";
}

const std::string too_long =
    "total_from_file: a number longer than 4096 characters in numbers.txt: ";
const std::string total_too_large = "total_from_file: the total is too large to represent\n";

// The file that total_from_file reads, as the build names it.
const std::string numbers_file = input_file_of("total_from_file");

// The files of a run in which that file holds `content`.
std::map<std::string, std::string> numbers_txt(const std::string& content)
{
    return {{numbers_file, content}};
}

INSTANTIATE_TEST_SUITE_P(
    total_from_file, dialogue,
    testing::ValuesIn(for_program(
        "total_from_file",
        {
            {.name = "three_on_one_line",
             .out = total_of_95_56_34,
             .files = numbers_txt("95 56 34\n")},
            {.name = "no_final_line_end",
             .out = total_of_95_56_34,
             .files = numbers_txt("95 56 34")},
            {.name = "line_each", .out = total_of_95_56_34, .files = numbers_txt("95\n56\n34\n")},
            {.name = "empty", .out = totalled("", "0"), .files = numbers_txt("")},
            {.name = "only_white_space",
             .out = totalled("", "0"),
             .files = numbers_txt(" \t\n\r\n\v\f ")},
            {.name = "fractions",
             .out = totalled("2.5 0.25 ", "2.75"),
             .files = numbers_txt("2.5 0.25")},
            {.name = "listed_rounded_added_in_full",
             .out = totalled("3.14159 2.65e-06 ", "3.1416"),
             .files = numbers_txt("3.14159265 0.00000265")},
            {.name = "scientific_both_ways",
             .out = totalled("1.23457e+06 1.23e-05 1000 ", "1.23557e+06"),
             .files = numbers_txt("1234567 0.0000123 1e3")},
            {.name = "million_is_scientific",
             .out = totalled("999999 1e+06 -1e+06 -2e+06 ", "-1e+06"),
             .files = numbers_txt("999999 1000000 -1000000 -2000000")},
            {.name = "signs",
             .out = totalled("5 -2.5 -0 ", "2.5"),
             .files = numbers_txt("+5 -2.5 -0")},
            {.name = "numbers_not_separated",
             .out = totalled("1.5 -2 3 ", "2.5"),
             .files = numbers_txt("1.5-2+3")},
            {.name = "leading_point",
             .out = totalled("0.5 5 -0.05 500 ", "505.45"),
             .files = numbers_txt(".5 5. -.5e-1 5.E2")},
            {.name = "words_across_blocks",
             .out = totalled(repeated("123456 ", 10000), "1.23456e+09"),
             .files = numbers_txt(repeated("123456 ", 10000))},
            // Distinct numbers, so that a word cut at a buffer's end and put
            // together wrongly shows.
            {.name = "distinct_words_across_blocks",
             .out = totalled(numbers(100000, 120000, " "), "2.20011e+09"),
             .files = numbers_txt(numbers(100000, 120000, "\n"))},
            {.name = "longest_word_taken",
             .out = totalled("1 2 ", "3"),
             .files = numbers_txt(std::string(4095, '0') + "1 2")},
            {.name = "word_longer_than_the_limit",
             .out = "1 \n",
             .err = too_long + "\"" + std::string(40, '0') + "...\"\n",
             .status = 1,
             .files = numbers_txt("1 " + std::string(4096, '0') + "1 2")},
            // A number ends at the first character that cannot continue it.
            {.name = "long_word_starting_with_a_number",
             .out = "2 1 \n",
             .err = not_a_number(std::string(40, 'x') + "..."),
             .status = 1,
             .files = numbers_txt("2 1" + std::string(4096, 'x'))},
            {.name = "long_letters_are_not_a_number",
             .out = "1 \n",
             .err = not_a_number(std::string(40, 'x') + "..."),
             .status = 1,
             .files = numbers_txt("1 " + std::string(5000, 'x'))},
            {.name = "text_stops_the_list",
             .out = "10 20 \n",
             .err = not_a_number("abc"),
             .status = 1,
             .files = numbers_txt("10 20 abc 30\n")},
            {.name = "text_after_digits",
             .out = "12 \n",
             .err = not_a_number("abc"),
             .status = 1,
             .files = numbers_txt("12abc")},
            {.name = "exponent_without_digits",
             .out = "1 \n",
             .err = not_a_number("1e"),
             .status = 1,
             .files = numbers_txt("1 1e 5")},
            {.name = "exponent_sign_without_digits",
             .out = "\n",
             .err = not_a_number("1e+"),
             .status = 1,
             .files = numbers_txt("1e+")},
            {.name = "text_after_exponent",
             .out = "100000 \n",
             .err = not_a_number("x"),
             .status = 1,
             .files = numbers_txt("1e5x")},
            {.name = "second_exponent",
             .out = "100000 \n",
             .err = not_a_number("e3"),
             .status = 1,
             .files = numbers_txt("1e5e3")},
            // The characters just outside 0 to 9 end the digits, wherever they stand.
            {.name = "slash_ends_the_digits",
             .out = "1 \n",
             .err = not_a_number("/2"),
             .status = 1,
             .files = numbers_txt("1/2")},
            {.name = "colon_ends_the_digits",
             .out = "3 \n",
             .err = not_a_number(":4"),
             .status = 1,
             .files = numbers_txt("3:4")},
            {.name = "slash_ends_the_fraction",
             .out = "1.5 \n",
             .err = not_a_number("/2"),
             .status = 1,
             .files = numbers_txt("1.5/2")},
            {.name = "colon_ends_the_fraction",
             .out = "2.5 \n",
             .err = not_a_number(":3"),
             .status = 1,
             .files = numbers_txt("2.5:3")},
            {.name = "slash_is_no_exponent",
             .out = "\n",
             .err = not_a_number("1e/"),
             .status = 1,
             .files = numbers_txt("1e/")},
            {.name = "colon_is_no_exponent",
             .out = "\n",
             .err = not_a_number("1e:"),
             .status = 1,
             .files = numbers_txt("1e:")},
            {.name = "exponent_digits",
             .out = totalled("1e+09 2e-09 100000 ", "1.0001e+09"),
             .files = numbers_txt("1e9 2E-9 1e+5")},
            {.name = "star_is_no_exponent_sign",
             .out = "\n",
             .err = not_a_number("1e*5"),
             .status = 1,
             .files = numbers_txt("1e*5")},
            {.name = "plus_before_several_digits",
             .out = totalled("12 0.5 ", "12.5"),
             .files = numbers_txt("+12 +0.5")},
            {.name = "sign_and_point",
             .out = "\n",
             .err = not_a_number("+."),
             .status = 1,
             .files = numbers_txt("+.")},
            {.name = "point_alone",
             .out = "2 \n",
             .err = not_a_number("."),
             .status = 1,
             .files = numbers_txt("2 .")},
            {.name = "infinity",
             .out = "1 \n",
             .err = not_a_number("inf"),
             .status = 1,
             .files = numbers_txt("1 inf")},
            {.name = "not_a_number",
             .out = "\n",
             .err = not_a_number("nan"),
             .status = 1,
             .files = numbers_txt("nan")},
            {.name = "hex_is_not_read",
             .out = "0 \n",
             .err = not_a_number("x10"),
             .status = 1,
             .files = numbers_txt("0x10")},
            {.name = "double_sign",
             .out = "\n",
             .err = not_a_number("+-5"),
             .status = 1,
             .files = numbers_txt("+-5")},
            {.name = "out_of_range",
             .out = "1 \n",
             .err = not_a_number("1e400"),
             .status = 1,
             .files = numbers_txt("1 1e400 2")},
            {.name = "out_of_range_after_a_number",
             .out = "5 \n",
             .err = not_a_number("+1e400"),
             .status = 1,
             .files = numbers_txt("5+1e400")},
            {.name = "too_small_is_zero_or_subnormal",
             .out = totalled("0 -0 4.94066e-324 2 ", "2"),
             .files = numbers_txt("1e-400 -1e-400 4.9e-324 2")},
            {.name = "total_too_large",
             .out = "1e+308 1e+308 -1 \n",
             .err = total_too_large,
             .status = 1,
             .files = numbers_txt("1e308 1e308 -1")},
            {.name = "total_too_small",
             .out = "-1e+308 -1e+308 \n",
             .err = total_too_large,
             .status = 1,
             .files = numbers_txt("-1e308 -1e308")},
            {.name = "forty_characters_shown_whole",
             .out = "7 \n",
             .err = not_a_number(repeated("x", 40)),
             .status = 1,
             .files = numbers_txt("7 " + repeated("x", 40))},
            {.name = "long_text_shortened",
             .out = "7 \n",
             .err = not_a_number(repeated("x", 40) + "..."),
             .status = 1,
             .files = numbers_txt("7 " + repeated("x", 41))},
            {.name = "control_bytes_escaped",
             .out = "1 \n",
             .err = not_a_number("ab\\x1b[2J\\x7f\\xc3\\xa9"),
             .status = 1,
             .files = numbers_txt("1 ab\x1b[2J\x7f\xc3\xa9")},
            {.name = "every_hex_digit_escaped",
             .out = "\n",
             .err = not_a_number("\\x80\\x91\\xa2\\xb3\\xc4\\xd5\\xe6\\xf7"),
             .status = 1,
             .files = numbers_txt("\x80\x91\xa2\xb3\xc4\xd5\xe6\xf7")},
            {.name = "nul_bytes_escaped",
             .out = "\n",
             .err = not_a_number("\\x00\\x00"),
             .status = 1,
             .files = numbers_txt(std::string("\0\0", 2))},
            {.name = "link_to_endless_zeros",
             .out = "\n",
             .err = not_a_number(repeated("\\x00", 40) + "..."),
             .status = 1,
             .files = {{numbers_file + "@", "/dev/zero"}}},
            // The file is read as bytes: 0x1a is text, never the end of the
            // file, and a carriage return is white space.
            {.name = "substitute_byte_is_text",
             .out = "1 2 \n",
             .err = not_a_number("\\x1a"),
             .status = 1,
             .files = numbers_txt("1 2\x1a 3")},
            {.name = "carriage_return_line_ends",
             .out = totalled("1 2.5 -3 ", "0.5"),
             .files = numbers_txt("1\r\n2.5\r\n-3\r\n")},
            {.name = "upper_hex_is_not_read",
             .out = "0 \n",
             .err = not_a_number("X5A"),
             .status = 1,
             .files = numbers_txt("0X5A")},
            {.name = "exponent_without_digits_then_letter",
             .out = "\n",
             .err = not_a_number("5ex"),
             .status = 1,
             .files = numbers_txt("5ex")},
            {.name = "infinity_spelled_out",
             .out = "2 \n",
             .err = not_a_number("-infinity"),
             .status = 1,
             .files = numbers_txt("2 -infinity")},
            {.name = "not_a_number_with_payload",
             .out = "\n",
             .err = not_a_number("nan(1)"),
             .status = 1,
             .files = numbers_txt("nan(1)")},
            {.name = "missing",
             .err = "total_from_file: cannot open numbers.txt: No such file or directory\n",
             .status = 1},
            // Windows opens no directory as a file.
            // A file that cannot be read at all leaves standard output empty.
            {.name = "directory",
             .err = target_windows ? "total_from_file: cannot open numbers.txt: Permission denied\n"
                                   : "total_from_file: cannot read numbers.txt: Is a directory\n",
             .status = 1,
             .files = {{numbers_file + "/", ""}}},
        })),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    city_order, dialogue,
    testing::ValuesIn(for_program(
        "city_order",
        {
            {.name = "swapped", .input = "Chicago\nAtlanta\n", .out = atlanta_before_chicago},
            {.name = "already_in_order",
             .input = "Atlanta\nChicago\n",
             .out = atlanta_before_chicago},
            {.name = "upper_case_first",
             .input = "atlanta\nBoston\n",
             .out = cities_in_order("Boston", "atlanta")},
            {.name = "blank_before_letters",
             .input = "Newark\nNew York\n",
             .out = cities_in_order("New York", "Newark")},
            {.name = "equal", .input = "Paris\nParis\n", .out = cities_in_order("Paris", "Paris")},
            {.name = "prefix_is_smaller",
             .input = "Parisville\nParis\n",
             .out = cities_in_order("Paris", "Parisville")},
            {.name = "empty_first_name", .input = "\nRome\n", .out = cities_in_order("", "Rome")},
            {.name = "both_empty", .input = "\n\n", .out = cities_in_order("", "")},
            {.name = "blanks_kept",
             .input = "  Rome \nRome\n",
             .out = cities_in_order("  Rome ", "Rome")},
            {.name = "high_bytes_after_ascii",
             .input = "\xc3\x89vora\nZurich\n",
             .out = cities_in_order("Zurich", "\xc3\x89vora")},
            {.name = "last_line_without_line_end",
             .input = "Rome\nParis",
             .out = cities_in_order("Paris", "Rome")},
            {.name = "end_of_input_at_once",
             .out = first_city_prompt,
             .err = "city_order: expected the first city, got end of input\n",
             .status = 1},
            {.name = "end_after_first_line",
             .input = "Rome\n",
             .out = city_prompts,
             .err = "city_order: expected the second city, got end of input\n",
             .status = 1},
        })),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(text_input, interactive,
                         testing::Values(run_case{.out = cities_in_order("Boston", "New York"),
                                                  .program = "city_order",
                                                  .steps = {{first_city_prompt, "New York\n"},
                                                            {city_prompts, "Boston\n"}}}),
                         testing::PrintToStringParamName());

// A listing longer than the output buffer meets the full disk before the
// total: the program reports the failed write there and stops.
TEST(total_from_file_full_disk, stops_a_long_listing)
{
    if (target_windows) {
        GTEST_SKIP() << "/dev/full is a POSIX notion";
    }
    const run_result got =
        run_program("total_from_file",
                    {.files = numbers_txt(numbers(1, 20000, " ")), .stdout_path = "/dev/full"});
    expect_result(got, {.err = write_error("total_from_file"), .status = 1});
}

// numbers.txt fails to read part-way, through tests/read_error_shim.cpp: what
// was listed stays, then a line end and the reason, and no total.
TEST(total_from_file_read_error, is_never_taken_for_the_end_of_the_file)
{
#ifndef SUITE_READ_ERROR_SHIM
    GTEST_SKIP() << "the programs are linked statically or built for another machine, so "
                    "LD_PRELOAD cannot reach their reads";
#else
    struct failing_file {
        std::string name;
        std::string content;
        int failing_read; // the first read of numbers.txt that fails
        std::string out;
    };
    const std::vector<failing_file> rows{
        {"first_read", "1 2 3", 1, ""},
        // The second read would find the end: the 3 it would have ended is lost.
        {"read_after_the_last_number", "1 2 3", 2, "1 2 \n"},
        // The first read takes a buffer of blanks, whatever the library's size.
        {"read_after_a_full_buffer", std::string("1") + std::string(20000, ' ') + "2", 2, "1 \n"},
    };
    // Under AddressSanitizer the shim comes before its runtime, which the
    // runtime must be told to accept.
    std::string sanitizer_options = "verify_asan_link_order=0";
    if (const char* const inherited = std::getenv("ASAN_OPTIONS")) {
        sanitizer_options.insert(0, std::string(inherited) + ":");
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const run_result got =
            run_program("total_from_file",
                        {.files = numbers_txt(row.content),
                         .environment = {{"LD_PRELOAD", SUITE_READ_ERROR_SHIM},
                                         {"SUITE_FAILING_READ", std::to_string(row.failing_read)},
                                         {"ASAN_OPTIONS", sanitizer_options}}});
        expect_result(got, {.out = row.out,
                            .err = "total_from_file: cannot read numbers.txt: Input/output error\n",
                            .status = 1});
    }
#endif
}

} // namespace
} // namespace suite_test
