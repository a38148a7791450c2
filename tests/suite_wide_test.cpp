// Checks that hold for every program of the suite at once.

#include "cases.hpp"
#include "guess_birthday_dialogue.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <vector>

namespace suite_test {
namespace {

// One valid run of every program, with its whole output.
const std::vector<run_case> every_program{
    {.name = "Welcome",
     .out = "Programming is fun!\nFundamentals First\nProblem Driven\n",
     .program = "welcome"},
    {.name = "CelsiusLine",
     .out = "Celsius 35 is Fahrenheit degree \n95\n",
     .program = "celsius_line"},
    {.name = "PassByValueDemo", .out = "x is 1\ny[0] is 5555\n", .program = "pass_by_value_demo"},
    {.name = "PrintArrayConsecutive",
     .out = "11 12 13 14 15 16 ",
     .program = "print_array_consecutive"},
    {.name = "PrintArrayMixed", .out = "1 4 3 6 8 9 ", .program = "print_array_mixed"},
    // Its valid run is the refusal, which writes nothing to standard output.
    {.name = "IntegerQuotient",
     .err = "integer_quotient: cannot divide 4 by 0\n",
     .status = 1,
     .program = "integer_quotient"},
    {.name = "CircleArea",
     .input = "5\n",
     .out = "Enter a radius: The area is 78.5397\n",
     .program = "circle_area"},
    {.name = "DivisibleBy2And3",
     .input = "6\n",
     .out = "Enter an integer: 6 is divisible by 2 and 3.\n6 is divisible by 2 or 3.\n",
     .program = "divisible_by_2_and_3"},
    {.name = "HiFiveEven",
     .input = "10\n",
     .out = "Enter an integer: HiFive\nHiEven\n",
     .program = "hi_five_even"},
    {.name = "GcdOfTwo",
     .input = "24 16\n",
     .out = "Enter first integer: Enter second integer: The greatest common divisor for 24 and 16 "
            "is 8\n",
     .program = "gcd_of_two"},
    {.name = "GradePrinter",
     .input = "90\n",
     .out = "Enter a score: The grade is A\n",
     .program = "grade_printer"},
    {.name = "GradeLookup",
     .input = "90\n",
     .out = "Enter a score: The grade is A\n",
     .program = "grade_lookup"},
    {.name = "ZodiacYear",
     .input = "2015\n",
     .out = "Enter a year: sheep\n",
     .program = "zodiac_year"},
    {.name = "HexDigitValue",
     .input = "b\n",
     .out = "Enter a hex digit: The decimal value for hex digit B is 11\n",
     .program = "hex_digit_value"},
    {.name = "SentinelSum",
     .input = "2 3 4 0\n",
     .out = repeated("Enter an integer (the input ends if it is 0): ", 4) + "The sum is 9\n",
     .program = "sentinel_sum"},
    {.name = "MatrixSum",
     .input = "1 2 3 4 5 6 7 8 9 10 11 12\n",
     .out = "Enter 3 rows and 4 columns: \n\nSum of all elements is 78\n",
     .program = "matrix_sum"},
    {.name = "LotteryCoverage",
     .input = "0\n",
     .out = "The tickets don't cover all numbers\n",
     .program = "lottery_coverage"},
    {.name = "GuessBirthday",
     .input = "y n y n y\n",
     .out = birthday_sets_shown + "Your birthday is 21\n",
     .program = "guess_birthday"},
    {.name = "TotalFromFile",
     .out = "95 56 34 \nTotal is 185\n",
     .program = "total_from_file",
     .files = {{"numbers.txt", "95 56 34\n"}}},
    {.name = "CityOrder",
     .input = "Chicago\nAtlanta\n",
     .out = "Enter the first city: Enter the second city: The cities in alphabetical order are "
            "Atlanta Chicago\n",
     .program = "city_order"},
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
                                [&](const run_case& row) { return row.program == program; }))
            << program << " has no row";
    }
}

// What a program whose output is lost must end with: its own refusal, if its
// valid run is one, or else the write error.
run_case failed_write(const run_case& row, const std::string& written)
{
    run_case expected = row;
    expected.out = written;
    if (row.status == 0) {
        expected.err = row.program + ": cannot write to standard output\n";
        expected.status = 1;
    }
    return expected;
}

class full_disk : public testing::TestWithParam<run_case> {};

// A full disk must not pass for success: the output is lost, so the program
// says so on standard error and fails. It also stops at once: its standard
// input stays open with nothing typed, so a program that went on to read
// would never end. lottery_coverage writes nothing before its 0, so it gets
// its input.
TEST_P(full_disk, is_reported_and_stops_the_program)
{
    const auto& row = GetParam();
    interactive_run run(row.program, {.files = row.files, .stdout_path = "/dev/full"});
    if (row.program == "lottery_coverage") {
        run.type(row.input);
    }
    EXPECT_TRUE(run.wait_for_end()) << "still running after its output failed";
    expect_result(run.finish(), failed_write(row, ""));
}

INSTANTIATE_TEST_SUITE_P(programs, full_disk, testing::ValuesIn(every_program),
                         testing::PrintToStringParamName());

class filling_disk : public testing::TestWithParam<run_case> {};

// A disk that fills part-way: standard output takes the first `limit` bytes
// and refuses the rest, for every `limit` inside the output. Whatever was
// written stays, and the program fails however late the write fails, its
// last line end included.
TEST_P(filling_disk, fails_wherever_the_output_stops)
{
    const auto& row = GetParam();
    for (std::size_t limit = 0; limit < row.out.size(); ++limit) {
        SCOPED_TRACE("standard output capped at " + std::to_string(limit) + " bytes");
        const run_result got = run_program(
            row.program, {.input = row.input, .files = row.files, .stdout_limit = limit});
        expect_result(got, failed_write(row, row.out.substr(0, limit)));
    }
}

INSTANTIATE_TEST_SUITE_P(programs, filling_disk, testing::ValuesIn(every_program),
                         testing::PrintToStringParamName());

// The last line of each other branch of the programs that have several: its
// flush, too, must come before the final check.
const std::vector<run_case> other_last_lines{
    {.name = "GradePrinterB",
     .input = "85\n",
     .out = "Enter a score: The grade is B\n",
     .program = "grade_printer"},
    {.name = "GradePrinterC",
     .input = "75\n",
     .out = "Enter a score: The grade is C\n",
     .program = "grade_printer"},
    {.name = "GradePrinterD",
     .input = "65\n",
     .out = "Enter a score: The grade is D\n",
     .program = "grade_printer"},
    {.name = "GradePrinterF",
     .input = "50\n",
     .out = "Enter a score: The grade is F\n",
     .program = "grade_printer"},
    {.name = "HexDigitValueDigit",
     .input = "7\n",
     .out = "Enter a hex digit: The decimal value for hex digit 7 is 7\n",
     .program = "hex_digit_value"},
    {.name = "HexDigitValueInvalid",
     .input = "g\n",
     .out = "Enter a hex digit: G is an invalid input\n",
     .program = "hex_digit_value"},
    {.name = "DivisibleBy2And3NotBoth",
     .input = "4\n",
     .out = "Enter an integer: 4 is divisible by 2 or 3.\n4 divisible by 2 or 3, but not both.\n",
     .program = "divisible_by_2_and_3"},
    {.name = "CityOrderAlreadyInOrder",
     .input = "Atlanta\nChicago\n",
     .out = "Enter the first city: Enter the second city: The cities in alphabetical order are "
            "Atlanta Chicago\n",
     .program = "city_order"},
    {.name = "HiFiveEvenOnlyFive",
     .input = "15\n",
     .out = "Enter an integer: HiFive\n",
     .program = "hi_five_even"},
};

INSTANTIATE_TEST_SUITE_P(other_last_lines, filling_disk, testing::ValuesIn(other_last_lines),
                         testing::PrintToStringParamName());

class failed_prompt : public testing::TestWithParam<run_case> {};

// A later prompt that cannot be written stops the program at once: standard
// output takes exactly the bytes of `out`, the answers typed so far are there,
// and standard input stays open, so a program that went on to read would never
// end.
TEST_P(failed_prompt, stops_the_program_at_once)
{
    const auto& row = GetParam();
    interactive_run run(row.program, {.stdout_limit = row.out.size()});
    run.type(row.input);
    EXPECT_TRUE(run.wait_for_end()) << "still reading after its prompt failed";
    expect_result(run.finish(), row);
}

std::string write_error(const std::string& program)
{
    return program + ": cannot write to standard output\n";
}

INSTANTIATE_TEST_SUITE_P(
    programs, failed_prompt,
    testing::Values(run_case{"GcdOfTwo", "24\n", "Enter first integer: ", write_error("gcd_of_two"),
                             1, "gcd_of_two"},
                    run_case{"CityOrder", "Rome\n",
                             "Enter the first city: ", write_error("city_order"), 1, "city_order"},
                    run_case{"SentinelSum", "2\n", "Enter an integer (the input ends if it is 0): ",
                             write_error("sentinel_sum"), 1, "sentinel_sum"},
                    run_case{"GuessBirthday", "y\n", birthday_up_to_set(1),
                             write_error("guess_birthday"), 1, "guess_birthday"}),
    testing::PrintToStringParamName());

// Bad input, class by class, for every program that reads: each run either
// fails by the rule (status 1, one diagnostic line that names the program, no
// result line) or, where the bytes happen to be valid for that program, gives
// its normal output.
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

// What a run ends with: standard output and the exit status.
struct outcome {
    std::string out;
    int status = 1;
};

struct reader {
    std::string program;
    std::string before_failure; // standard output of a run that fails at its first read
    // The classes of bad input that this program does not refuse at its first
    // read, and what it does with them instead.
    std::map<std::string, outcome> other_outcomes;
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
    const std::map<std::string, outcome> real_scores{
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

// The programs that read are the ones with fuzzing seeds: the table must have
// each of them, and nothing else.
TEST(bad_input_table, lists_every_program_that_reads)
{
    std::vector<std::string> seeded;
    const std::filesystem::directory_iterator folders(SUITE_SEEDS_DIR);
    std::transform(begin(folders), end(folders), std::back_inserter(seeded),
                   [](const auto& entry) { return entry.path().filename().string(); });
    const std::vector<reader> table = readers();
    std::vector<std::string> tabled;
    std::transform(table.begin(), table.end(), std::back_inserter(tabled),
                   [](const reader& program) { return program.program; });
    std::sort(seeded.begin(), seeded.end());
    std::sort(tabled.begin(), tabled.end());
    EXPECT_EQ(tabled, seeded);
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

// The rows leave `err` empty: a failing run is checked for the shape of its
// diagnostic, not its words.
std::vector<run_case> bad_input_cases()
{
    std::vector<run_case> rows;
    for (const auto& program : readers()) {
        for (const auto& [kind, input] : bad_inputs) {
            const auto other = program.other_outcomes.find(kind);
            const outcome expected = other == program.other_outcomes.end()
                                         ? outcome{program.before_failure, 1}
                                         : other->second;
            run_case row{.name = camel_case(program.program) + kind,
                         .input = input,
                         .out = expected.out,
                         .status = expected.status,
                         .program = program.program};
            // total_from_file reads its numbers from numbers.txt rather than
            // standard input.
            if (program.program == "total_from_file") {
                row.files = {{"numbers.txt", input}};
                row.input.clear();
            }
            rows.push_back(row);
        }
    }
    return rows;
}

// One line that names the program: the shape of every diagnostic.
bool is_diagnostic(const std::string& err, const std::string& program)
{
    return err.starts_with(program + ": ") && err.ends_with('\n') &&
           std::count(err.begin(), err.end(), '\n') == 1;
}

class bad_input : public testing::TestWithParam<run_case> {};

TEST_P(bad_input, fails_by_the_rule_or_is_valid)
{
    const auto& row = GetParam();
    const run_result got = run_program(row.program, {.input = row.input, .files = row.files});
    EXPECT_FALSE(got.timed_out);
    EXPECT_EQ(got.out, row.out);
    EXPECT_EQ(got.status, row.status);
    EXPECT_TRUE(row.status == 0 ? got.err.empty() : is_diagnostic(got.err, row.program)) << got.err;
}

INSTANTIATE_TEST_SUITE_P(readers, bad_input, testing::ValuesIn(bad_input_cases()),
                         testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
