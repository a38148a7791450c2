// Real numbers as the suite reads them, on every standard library: the grammar
// alone decides, never the library's own reading of hex, inf or nan; a number
// ends before the first character that cannot continue it; and a failed read
// is never taken for the end of the input.

#include "cases.hpp"

#include <cstdlib>

namespace suite_test {
namespace {

const std::string area_prompt = "Enter a radius: ";
const std::string area_bad = "circle_area: expected a real number for the radius\n";

std::string area(const std::string& shown)
{
    return area_prompt + "The area is " + shown + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    circle_area_reals, dialogue,
    testing::ValuesIn(for_program(
        "circle_area",
        {
            // What may continue a number: sign, digits, point, fraction, exponent.
            {"PlusSign", "+5\n", area("78.5397")},
            {"LeadingPoint", ".5\n", area("0.785397")},
            {"TrailingPoint", "5.\n", area("78.5397")},
            {"Exponent", "5e1\n", area("7853.97")},
            {"ExponentWithSign", "5E+1\n", area("7853.97")},
            {"NegativeExponent", "-.5e1\n", area("78.5397")},
            {"EveryWhiteSpaceSkipped", " \t\n\v\f\r5\n", area("78.5397")},
            {"LongRunOfBlanksSkipped", std::string(std::size_t{1} << 20, ' ') + "5",
             area("78.5397")},
            // The first character that cannot continue the number ends it.
            {"HexIsZero", "0x10\n", area("0")},
            {"UpperHexIsZero", "0X5A\n", area("0")},
            {"HexExponentIsZero", "0x1p3\n", area("0")},
            {"HexPrefixAloneIsZero", "0x\n", area("0")},
            {"LettersAfterDigits", "5abc\n", area("78.5397")},
            {"SecondPoint", "2.5.5\n", area("19.6349")},
            {"SignAfterDigits", "5-3\n", area("78.5397")},
            // No number at all.
            {"ExponentWithoutDigits", "5ex\n", area_prompt, area_bad, 1},
            {"ExponentSignWithoutDigits", "5e+x\n", area_prompt, area_bad, 1},
            {"ExponentAtTheEnd", "5e", area_prompt, area_bad, 1},
            {"Infinity", "inf\n", area_prompt, area_bad, 1},
            {"MinusInfinity", "-inf\n", area_prompt, area_bad, 1},
            {"InfinitySpelledOut", "infinity\n", area_prompt, area_bad, 1},
            {"UpperInfinity", "INF\n", area_prompt, area_bad, 1},
            {"NotANumber", "nan\n", area_prompt, area_bad, 1},
            {"MinusNotANumber", "-nan\n", area_prompt, area_bad, 1},
            {"UpperNotANumber", "NAN\n", area_prompt, area_bad, 1},
            {"NotANumberWithPayload", "nan(1)\n", area_prompt, area_bad, 1},
            {"SignAndPoint", "+.\n", area_prompt, area_bad, 1},
            {"PointAlone", ".\n", area_prompt, area_bad, 1},
            {"DoubleSign", "+-5\n", area_prompt, area_bad, 1},
            {"ExponentFirst", "e5\n", area_prompt, area_bad, 1},
            // Out of a double's range: too small reads as 0, too large is refused.
            {"TooSmallIsZero", "1e-400\n", area("0")},
            {"NegativeTooSmallIsZero", "-1e-400\n", area("0")},
            {"Subnormal", "4.9e-324\n", area("0")},
            {"TooLarge", "1e400\n", area_prompt, area_bad, 1},
            {"TooLargeNegative", "-1e400\n", area_prompt, area_bad, 1},
            // Memory stays small: a number may have 4096 characters, not more.
            {"LongestNumberTaken", std::string(4095, '0') + "5\n", area("78.5397")},
            {"LongestNumberWithExponent", std::string(4092, '0') + "5e-0\n", area("78.5397")},
            {"NumberTooLong", std::string(4096, '0') + "5\n", area_prompt,
             "circle_area: a number longer than 4096 characters for the radius\n", 1},
            {"MegabyteOfDigits", std::string(std::size_t{1} << 20, '7'), area_prompt,
             "circle_area: a number longer than 4096 characters for the radius\n", 1},
        })),
    testing::PrintToStringParamName());

// The graders read the same way; a few rows each show it.
std::vector<run_case> grade_reals(const std::string& program)
{
    const std::string prompt = "Enter a score: ";
    const std::string bad = program + ": expected a real number for the score\n";
    return for_program(program,
                       {
                           {"Infinity", "inf\n", prompt, bad, 1},
                           {"MinusInfinity", "-inf\n", prompt, bad, 1},
                           {"NotANumber", "nan\n", prompt, bad, 1},
                           {"HexIsZero", "0x5A\n", prompt + "The grade is F\n"},
                           {"LettersAfterDigits", "85abc\n", prompt + "The grade is B\n"},
                           {"ExponentWithoutDigits", "85ex\n", prompt, bad, 1},
                           {"Exponent", "9e1\n", prompt + "The grade is A\n"},
                           {"TooSmallIsZero", "1e-400\n", prompt + "The grade is F\n"},
                           {"TooLarge", "1e400\n", prompt, bad, 1},
                           {"NumberTooLong", std::string(4097, '9'), prompt,
                            program + ": a number longer than 4096 characters for the score\n", 1},
                       });
}

INSTANTIATE_TEST_SUITE_P(grade_printer_reals, dialogue,
                         testing::ValuesIn(grade_reals("grade_printer")),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(grade_lookup_reals, dialogue,
                         testing::ValuesIn(grade_reals("grade_lookup")),
                         testing::PrintToStringParamName());

std::string not_a_number(const std::string& text)
{
    return "total_from_file: not a number in numbers.txt: \"" + text + "\"\n";
}

// A row whose numbers.txt holds `content`.
run_case file_row(const std::string& name, const std::string& content, const std::string& out,
                  const std::string& err = "", int status = 0)
{
    return {name, "", out, err, status, "total_from_file", {{"numbers.txt", content}}};
}

INSTANTIATE_TEST_SUITE_P(
    total_from_file_reals, dialogue,
    testing::Values(
        // The file is read as bytes: 0x1a is text, never the end of the file,
        // and a carriage return is white space.
        file_row("SubstituteByteIsText", "1 2\x1a 3", "1 2 \n", not_a_number("\\x1a"), 1),
        file_row("CarriageReturnLineEnds", "1\r\n2.5\r\n-3\r\n", "1 2.5 -3 \nTotal is 0.5\n"),
        file_row("UpperHexIsNotRead", "0X5A", "0 \n", not_a_number("X5A"), 1),
        file_row("ExponentWithoutDigitsThenLetter", "5ex", "\n", not_a_number("5ex"), 1),
        file_row("InfinitySpelledOut", "2 -infinity", "2 \n", not_a_number("-infinity"), 1),
        file_row("NotANumberWithPayload", "nan(1)", "\n", not_a_number("nan(1)"), 1)),
    testing::PrintToStringParamName());

// Standard input is a directory: its read fails (EISDIR), which is no end of
// input.
class unreadable_input : public testing::TestWithParam<run_case> {};

TEST_P(unreadable_input, is_a_read_error)
{
    const auto& row = GetParam();
    expect_result(run_program(row.program, {.stdin_path = "."}), row);
}

INSTANTIATE_TEST_SUITE_P(
    readers, unreadable_input,
    testing::Values(run_case{.name = "CircleArea",
                             .out = area_prompt,
                             .err = "circle_area: cannot read standard input\n",
                             .status = 1,
                             .program = "circle_area"},
                    run_case{.name = "GradePrinter",
                             .out = "Enter a score: ",
                             .err = "grade_printer: cannot read standard input\n",
                             .status = 1,
                             .program = "grade_printer"},
                    run_case{.name = "GradeLookup",
                             .out = "Enter a score: ",
                             .err = "grade_lookup: cannot read standard input\n",
                             .status = 1,
                             .program = "grade_lookup"}),
    testing::PrintToStringParamName());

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
        {"FirstRead", "1 2 3", 1, "\n"},
        // The second read would find the end: the 3 it would have ended is lost.
        {"ReadAfterTheLastNumber", "1 2 3", 2, "1 2 \n"},
        // The first read takes a buffer of blanks, whatever the library's size.
        {"ReadAfterAFullBuffer", std::string("1") + std::string(20000, ' ') + "2", 2, "1 \n"},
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
                        {.files = {{"numbers.txt", row.content}},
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
