// Checks that hold for every program of the suite at once.

#include "cases.hpp"
#include "guess_birthday_dialogue.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace suite_test {
namespace {

struct program_case {
    std::string name;
    std::string program;
    std::string input; // a valid dialogue, so that only the output can fail
    std::map<std::string, std::string> files;
    std::string full_disk_err; // when it fails before writing anything, as integer_quotient does
};

void PrintTo(const program_case& row, std::ostream* os)
{
    *os << row.name;
}

// One valid run of every program.
const std::vector<program_case> every_program{
    {"Welcome", "welcome", "", {}},
    {"CelsiusLine", "celsius_line", "", {}},
    {"PassByValueDemo", "pass_by_value_demo", "", {}},
    {"PrintArrayConsecutive", "print_array_consecutive", "", {}},
    {"PrintArrayMixed", "print_array_mixed", "", {}},
    {"IntegerQuotient", "integer_quotient", "", {}, "integer_quotient: cannot divide 4 by 0\n"},
    {"CircleArea", "circle_area", "5\n", {}},
    {"DivisibleBy2And3", "divisible_by_2_and_3", "6\n", {}},
    {"HiFiveEven", "hi_five_even", "10\n", {}},
    {"GcdOfTwo", "gcd_of_two", "24 16\n", {}},
    {"GradePrinter", "grade_printer", "90\n", {}},
    {"GradeLookup", "grade_lookup", "90\n", {}},
    {"ZodiacYear", "zodiac_year", "2015\n", {}},
    {"HexDigitValue", "hex_digit_value", "b\n", {}},
    {"SentinelSum", "sentinel_sum", "2 3 4 0\n", {}},
    {"MatrixSum", "matrix_sum", "1 2 3 4 5 6 7 8 9 10 11 12\n", {}},
    {"LotteryCoverage", "lottery_coverage", "0\n", {}},
    {"GuessBirthday", "guess_birthday", "y n y n y\n", {}},
    {"TotalFromFile", "total_from_file", "", {{"numbers.txt", "95 56 34\n"}}},
    {"CityOrder", "city_order", "Chicago\nAtlanta\n", {}},
};

std::vector<std::string> built_programs()
{
    std::vector<std::string> names;
    std::istringstream list(SUITE_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');) {
        names.push_back(name);
    }
    return names;
}

TEST(every_program_table, lists_every_built_program)
{
    for (const auto& program : built_programs()) {
        EXPECT_TRUE(std::any_of(every_program.begin(), every_program.end(),
                                [&](const program_case& row) { return row.program == program; }))
            << program << " has no row";
    }
}

class write_error : public testing::TestWithParam<program_case> {};

// A full disk must not pass for success: the output is lost, so the program
// says so on standard error and fails.
TEST_P(write_error, is_reported_and_fails)
{
    const auto& row = GetParam();
    const run_result got = run_program(
        row.program, {.input = row.input, .files = row.files, .stdout_path = "/dev/full"});
    const std::string err = row.full_disk_err.empty()
                                ? row.program + ": cannot write to standard output\n"
                                : row.full_disk_err;
    expect_result(got, "", err, 1);
}

INSTANTIATE_TEST_SUITE_P(programs, write_error, testing::ValuesIn(every_program), case_name{});

// Bad input, class by class, for every program that reads: each run either
// fails by the rule (status 1, one diagnostic line that names the program, no
// result line) or, where the bytes happen to be valid for that program, gives
// its normal output.
struct bad_input_case {
    std::string name;
    std::string program;
    std::string input;
    std::string out;
    int status = 1;
};

void PrintTo(const bad_input_case& row, std::ostream* os)
{
    *os << row.name;
}

const std::vector<std::pair<std::string, std::string>> bad_inputs{
    {"Empty", ""},
    {"OnlyWhiteSpace", " \t\n\v\f\r\n"},
    {"Letters", "abc\n"},
    {"AboveIntRange", "2147483648\n"},
    {"BelowIntRange", "-2147483649\n"},
    {"RealOutOfRange", "1e400\n"},
    {"NulBytes", std::string("\0\0\0\n", 4)},
    {"LongLineWithoutLineEnd", std::string(std::size_t{1} << 20, '7')},
    {"InvalidUtf8", "\xff\xfe\xc3\x28\n"},
};

struct reader {
    std::string program;
    std::string before_failure;                               // standard output of a run that fails
    std::map<std::string, std::pair<std::string, int>> valid; // class -> output, status
};

std::vector<reader> readers()
{
    const std::string hex = "Enter a hex digit: ";
    const std::string hex_valid = hex + "The decimal value for hex digit ";
    const std::string cities = "Enter the first city: Enter the second city: ";
    const std::string sum_prompt = "Enter an integer (the input ends if it is 0): ";
    const std::string gcd_prompts = "Enter first integer: Enter second integer: ";
    const std::string no_birthday = birthday_sets_shown + "Your birthday is 0\n";
    // Outside the int range, but real numbers all the same.
    const std::map<std::string, std::pair<std::string, int>> real_scores{
        {"AboveIntRange", {"Enter a score: The grade is A\n", 0}},
        {"BelowIntRange", {"Enter a score: The grade is F\n", 0}}};
    return {
        {"circle_area",
         "Enter a radius: ",
         {{"AboveIntRange", {"Enter a radius: The area is 1.4488e+19\n", 0}},
          {"BelowIntRange", {"Enter a radius: The area is 1.4488e+19\n", 0}}}},
        {"divisible_by_2_and_3",
         "Enter an integer: ",
         {{"RealOutOfRange", {"Enter an integer: ", 0}}}},
        {"hi_five_even", "Enter an integer: ", {{"RealOutOfRange", {"Enter an integer: ", 0}}}},
        {"gcd_of_two", "Enter first integer: ", {{"RealOutOfRange", {gcd_prompts, 1}}}},
        {"grade_printer", "Enter a score: ", real_scores},
        {"grade_lookup", "Enter a score: ", real_scores},
        {"zodiac_year", "Enter a year: ", {{"RealOutOfRange", {"Enter a year: rooster\n", 0}}}},
        {"hex_digit_value",
         hex,
         {{"Letters", {hex_valid + "A is 10\n", 0}},
          {"AboveIntRange", {hex_valid + "2 is 2\n", 0}},
          {"BelowIntRange", {hex + "- is an invalid input\n", 0}},
          {"RealOutOfRange", {hex_valid + "1 is 1\n", 0}},
          {"NulBytes", {hex + std::string(1, '\0') + " is an invalid input\n", 0}},
          {"LongLineWithoutLineEnd", {hex_valid + "7 is 7\n", 0}},
          {"InvalidUtf8", {hex + "\xff is an invalid input\n", 0}}}},
        {"sentinel_sum", sum_prompt, {{"RealOutOfRange", {sum_prompt + sum_prompt, 1}}}},
        {"matrix_sum", "Enter 3 rows and 4 columns: \n", {}},
        {"lottery_coverage", "", {}},
        {"guess_birthday",
         birthday_up_to_set(1),
         {{"Letters", {birthday_up_to_set(4), 1}},
          {"AboveIntRange", {no_birthday, 0}},
          {"BelowIntRange", {no_birthday, 0}},
          {"RealOutOfRange", {no_birthday, 0}},
          {"NulBytes", {birthday_up_to_set(4), 1}},
          {"LongLineWithoutLineEnd", {no_birthday, 0}},
          {"InvalidUtf8", {birthday_up_to_set(5), 1}}}},
        {"total_from_file",
         "\n",
         {{"Empty", {"\nTotal is 0\n", 0}},
          {"OnlyWhiteSpace", {"\nTotal is 0\n", 0}},
          {"AboveIntRange", {"2.14748e+09 \nTotal is 2.14748e+09\n", 0}},
          {"BelowIntRange", {"-2.14748e+09 \nTotal is -2.14748e+09\n", 0}}}},
        {"city_order",
         cities,
         {{"Empty", {"Enter the first city: ", 1}},
          {"OnlyWhiteSpace", {cities + "The cities in alphabetical order are \v\f\r  \t\n", 0}}}},
    };
}

std::string camel_case(const std::string& program)
{
    std::string name;
    bool upper = true;
    for (const char c : program) {
        if (c == '_') {
            upper = true;
        } else {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
    }
    return name;
}

std::vector<bad_input_case> bad_input_cases()
{
    std::vector<bad_input_case> rows;
    for (const auto& program : readers()) {
        for (const auto& [kind, input] : bad_inputs) {
            const auto valid = program.valid.find(kind);
            rows.push_back(
                {camel_case(program.program) + kind, program.program, input,
                 valid == program.valid.end() ? program.before_failure : valid->second.first,
                 valid == program.valid.end() ? 1 : valid->second.second});
        }
    }
    return rows;
}

class bad_input : public testing::TestWithParam<bad_input_case> {};

TEST_P(bad_input, fails_by_the_rule_or_is_valid)
{
    const auto& row = GetParam();
    // total_from_file reads its numbers from numbers.txt rather than standard input.
    const bool from_file = row.program == "total_from_file";
    const run_result got =
        run_program(row.program, from_file ? run_options{.files = {{"numbers.txt", row.input}}}
                                           : run_options{.input = row.input});
    EXPECT_FALSE(got.timed_out);
    EXPECT_EQ(got.out, row.out);
    EXPECT_EQ(got.status, row.status);
    if (row.status == 0) {
        EXPECT_EQ(got.err, "");
    } else {
        EXPECT_TRUE(got.err.starts_with(row.program + ": ")) << got.err;
        EXPECT_EQ(std::count(got.err.begin(), got.err.end(), '\n'), 1) << got.err;
        EXPECT_TRUE(got.err.ends_with('\n')) << got.err;
    }
}

INSTANTIATE_TEST_SUITE_P(readers, bad_input, testing::ValuesIn(bad_input_cases()), case_name{});

} // namespace
} // namespace suite_test
