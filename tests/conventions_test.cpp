// The console conventions, shown on every program they reach: a read that
// fails part-way through an entry, the input a run leaves unread, numbers.txt
// as total_from_file's own output, and one write for each line.

#include "cases.hpp"

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace suite_test {
namespace {

// The file that total_from_file reads, as the build names it.
const std::string numbers_file = input_file_of("total_from_file");

std::string cannot_read(const std::string& program)
{
    return program + ": cannot read standard input\n";
}

// The input ends part-way through an entry (or in the white space before
// one), and the read after it fails: the output is what was written before
// that read, then the read error.
run_case read_error_after(const std::string& program, const std::string& input,
                          const std::string& out)
{
    return {
        .input = input, .out = out, .err = cannot_read(program), .status = 1, .program = program};
}

const std::vector<run_case> partial_entries{
    // A whole number.
    read_error_after("divisible_by_2_and_3", "12", integer_prompt),
    read_error_after("hi_five_even", "12", integer_prompt),
    read_error_after("zodiac_year", "2015", year_prompt),
    read_error_after("gcd_of_two", "24 16", gcd_prompts),
    read_error_after("matrix_sum", "1 2 3 4 5 6 7 8 9 10 11 12", matrix_prompt),
    // Without C stdio's synchronisation, on a stream buffer of its own.
    read_error_after("sentinel_sum", "2 3", repeated(sum_prompt, 2)),
    read_error_after("lottery_coverage", "5 7", ""),
    // A real number.
    read_error_after("circle_area", "5", radius_prompt),
    read_error_after("grade_printer", "5", score_prompt),
    read_error_after("grade_lookup", "5", score_prompt),
    // A character: only white space before the failing read.
    read_error_after("hex_digit_value", " \n\t", hex_prompt),
    read_error_after("guess_birthday", "y n ", birthday_up_to_set(3)),
    // A line without its line end.
    read_error_after("city_order", "Paris\nRom", city_prompts),
};

class read_error_after_part_of_an_entry : public testing::TestWithParam<const run_case*> {};

// Standard input is a pipe whose read end does not block and whose write end
// stays open: the read after the given bytes fails with EAGAIN, where an entry
// taken so far must not pass for a whole one.
TEST_P(read_error_after_part_of_an_entry, fails_by_the_rule)
{
    if (target_windows) {
        GTEST_SKIP() << "under Wine a Windows program waits for more bytes on a non-blocking "
                        "pipe instead of seeing its read fail";
    }
    const auto& row = *GetParam();
    expect_result(run_program(row.program, {.input = row.input, .input_then_read_error = true}),
                  row);
}

INSTANTIATE_TEST_SUITE_P(readers, read_error_after_part_of_an_entry, rows_of(partial_entries),
                         row_name());

// Why the offsets are not checked on Windows.
const char* const windows_text_mode =
    "a Windows program reads standard input in text mode, where the C runtime's position of "
    "the stream counts each buffered \\n as the two bytes of \\r\\n";

// A run on a seekable standard input, and the offset of its open file that
// the run must leave: just past the last character the program took.
struct unread_case {
    std::string name{};
    std::string program{};
    std::string input{};
    std::size_t start = 0; // the offset standard input is open at
    std::size_t left_at = 0;
    int status = 0;
    std::map<std::string, std::string> files{};
};

void PrintTo(const unread_case& row, std::ostream* os)
{
    *os << row.program << "_" << row.name;
}

const std::vector<unread_case> readers_leave_unread{
    // The character after a number stays unread, whatever it is.
    {.name = "line_end_after_the_number",
     .program = "circle_area",
     .input = "5\nmore\n",
     .left_at = 1},
    {.name = "letter_after_the_number",
     .program = "divisible_by_2_and_3",
     .input = "6x\n",
     .left_at = 1},
    {.name = "blank_after_the_number", .program = "hi_five_even", .input = "10 11\n", .left_at = 2},
    {.name = "second_number", .program = "gcd_of_two", .input = "24 16\n7\n", .left_at = 5},
    {.name = "real_number", .program = "grade_printer", .input = "90.5\n7\n", .left_at = 4},
    {.name = "real_number", .program = "grade_lookup", .input = "90.5\n7\n", .left_at = 4},
    {.name = "year", .program = "zodiac_year", .input = "2015\n7\n", .left_at = 4},
    {.name = "one_character", .program = "hex_digit_value", .input = " bc\n", .left_at = 2},
    {.name = "after_the_zero", .program = "sentinel_sum", .input = "2 3 0\n24 16\n", .left_at = 5},
    // Its stream buffer reads ahead: what it gives back counts from where
    // the file was open, not from its start.
    {.name = "from_an_offset",
     .program = "sentinel_sum",
     .input = "9 9 0\n2 3 0\n7",
     .start = 6,
     .left_at = 11},
    {.name = "twelfth_number",
     .program = "matrix_sum",
     .input = "1 2 3 4 5 6 7 8 9 10 11 12\n13\n",
     .left_at = 26},
    {.name = "after_the_zero",
     .program = "lottery_coverage",
     .input = "5 7 0 junk\n",
     .left_at = 5},
    {.name = "fifth_answer", .program = "guess_birthday", .input = "y n y n yes\n", .left_at = 9},
    // A line's end is taken with the line.
    {.name = "second_line",
     .program = "city_order",
     .input = "Chicago\nAtlanta\nRome\n",
     .left_at = 16},
    // A run that fails leaves it just as well.
    {.name = "refused", .program = "circle_area", .input = "1e154 2\n", .left_at = 5, .status = 1},
    {.name = "refused", .program = "gcd_of_two", .input = "0 5\n7\n", .left_at = 3, .status = 1},
    {.name = "no_entry", .program = "sentinel_sum", .input = "5 x 0\n", .left_at = 2, .status = 1},
    {.name = "overflow",
     .program = "sentinel_sum",
     .input = "2147483647 1 0\n",
     .left_at = 12,
     .status = 1},
    {.name = "no_entry",
     .program = "lottery_coverage",
     .input = "1 2x 0\n",
     .left_at = 3,
     .status = 1},
};

// Every program of the build: the readers' rows above, and for each other
// program a run that must leave standard input where it was.
std::vector<unread_case> unread_cases()
{
    std::vector<unread_case> rows = readers_leave_unread;
    for (const auto& program : built_programs()) {
        const bool reads = std::any_of(rows.begin(), rows.end(), [&](const unread_case& row) {
            return row.program == program.name;
        });
        if (reads) {
            continue;
        }
        unread_case row{.name = "reads_nothing",
                        .program = program.name,
                        .input = "7\n7\n",
                        .start = 2,
                        .left_at = 2,
                        .status = program.name == "integer_quotient" ? 1 : 0};
        if (!program.input_file.empty()) {
            row.files = {{program.input_file, "1 2\n"}};
        }
        rows.push_back(row);
    }
    return rows;
}

class unread_input : public testing::TestWithParam<const unread_case*> {};

// When the run ends, its standard input's open file is read just past what
// the program took, so that the next program that reads the same open file
// goes on from there.
TEST_P(unread_input, stays_unread)
{
    if (target_windows) {
        GTEST_SKIP() << windows_text_mode;
    }
    const auto& row = *GetParam();
    const run_result got = run_program(
        row.program, {.input = row.input, .files = row.files, .input_file_offset = row.start});
    EXPECT_FALSE(got.timed_out);
    EXPECT_EQ(got.status, row.status) << got.err;
    EXPECT_EQ(got.input_offset, static_cast<long long>(row.left_at));
}

INSTANTIATE_TEST_SUITE_P(programs, unread_input, rows_of(unread_cases()), row_name());

// `{ sentinel_sum; gcd_of_two; } < answers`: the second program reads on
// from where the first stopped, which is all that the two share.
TEST(unread_input_of_sentinel_sum, goes_to_the_next_program)
{
    if (target_windows) {
        GTEST_SKIP() << windows_text_mode;
    }
    const std::string answers = "2 3 0\n24 16\n";
    const run_result sum = run_program("sentinel_sum", {.input = answers, .input_file_offset = 0});
    expect_result(sum, {.out = sum_after(3, "5")});
    ASSERT_EQ(sum.input_offset, 5);
    const run_result gcd = run_program("gcd_of_two", {.input = answers, .input_file_offset = 5});
    expect_result(gcd, {.out = gcd_of_24_and_16});
    EXPECT_EQ(gcd.input_offset, 11);
}

// total_from_file >> numbers.txt, and > numbers.txt: refused before anything
// is read or written, so the file stays as it was (or as `>` left it). So is
// numbers.txt as a link to /dev/stdout when that is a pipe, which would
// otherwise be read for ever.
TEST(total_from_file_own_output, is_refused)
{
    if (target_windows) {
        GTEST_SKIP() << "Windows gives every file the serial number 0, so a Windows program "
                        "cannot tell that numbers.txt is its standard output";
    }
    const std::string refusal = "total_from_file: " + numbers_file + " is also standard output\n";
    const std::string content = "1 2\n3\n";
    for (const bool appends : {true, false}) {
        SCOPED_TRACE(appends ? "appending" : "truncating");
        const run_result got = run_program("total_from_file", {.files = {{numbers_file, content}},
                                                               .stdout_file = numbers_file,
                                                               .stdout_appends = appends});
        expect_result(got, {.out = appends ? content : "", .err = refusal, .status = 1});
    }
    SCOPED_TRACE("a link to /dev/stdout, a pipe");
    const run_result got =
        run_program("total_from_file", {.files = {{numbers_file + "@", "/dev/stdout"}}});
    expect_result(got, {.err = refusal, .status = 1});
}

// Another file of the same folder as standard output is no reason to refuse:
// made after numbers.txt, and before it.
TEST(total_from_file_own_output, is_told_from_another_file)
{
    const std::string content = "1 2\n3\n";
    for (const bool made_first : {false, true}) {
        SCOPED_TRACE(made_first ? "listing.txt made first" : "listing.txt made after");
        run_options options{.files = {{numbers_file, content}}, .stdout_file = "listing.txt"};
        if (made_first) {
            options.files = {{"listing.txt", ""}, {numbers_file, content}};
        }
        expect_result(run_program("total_from_file", options), {.out = "1 2 3 \nTotal is 6\n"});
    }
}

// A run that writes diagnostics: its input, and whether its standard output
// is lost (/dev/full).
struct failing_run {
    std::string name{};
    std::string program{};
    std::string input{};
    std::map<std::string, std::string> files{};
    bool output_lost = false;
    int status = 1;
};

void PrintTo(const failing_run& row, std::ostream* os)
{
    *os << row.program << "_" << row.name;
}

// Each failure that a program has of its own, and one of each reader kind.
const std::vector<failing_run> own_failures{
    {.name = "zero_divisor", .program = "integer_quotient"},
    {.name = "no_number", .program = "circle_area", .input = "x"},
    {.name = "area_too_large", .program = "circle_area", .input = "1e154"},
    {.name = "no_number", .program = "divisible_by_2_and_3", .input = "x"},
    {.name = "no_number", .program = "hi_five_even", .input = "x"},
    {.name = "not_positive", .program = "gcd_of_two", .input = "0 5"},
    {.name = "second_missing", .program = "gcd_of_two", .input = "24"},
    {.name = "no_number", .program = "grade_printer", .input = "x"},
    {.name = "number_too_long", .program = "grade_lookup", .input = std::string(4097, '9')},
    {.name = "no_animal", .program = "zodiac_year", .input = "-1"},
    {.name = "end_of_input", .program = "hex_digit_value"},
    {.name = "no_number", .program = "sentinel_sum", .input = "5 x"},
    {.name = "sum_out_of_range", .program = "sentinel_sum", .input = "2147483647 1 0"},
    {.name = "too_few", .program = "matrix_sum", .input = "1 2"},
    {.name = "sum_out_of_range",
     .program = "matrix_sum",
     .input = "2147483647 1 0 0 0 0 0 0 0 0 0 0"},
    {.name = "no_number", .program = "lottery_coverage", .input = "1 x 0"},
    // Warnings, each a line, in a run that succeeds.
    {.name = "ignored_numbers", .program = "lottery_coverage", .input = "100 -5 0", .status = 0},
    {.name = "end_of_input", .program = "guess_birthday", .input = "y"},
    {.name = "not_a_number", .program = "total_from_file", .files = {{numbers_file, "1 2 x3\n"}}},
    {.name = "long_text_quoted",
     .program = "total_from_file",
     .files = {{numbers_file, "1 " + std::string(5000, '\x1b')}}},
    {.name = "total_too_large",
     .program = "total_from_file",
     .files = {{numbers_file, "1e308 1e308"}}},
    {.name = "missing_file", .program = "total_from_file"},
    {.name = "end_of_input", .program = "city_order", .input = "Rome\n"},
};

// Every program of the build, its output lost: each fails on its first write
// or flush, or on the end of its empty input, whichever it meets first.
std::vector<failing_run> failing_runs()
{
    std::vector<failing_run> rows = own_failures;
    for (const auto& program : built_programs()) {
        failing_run row{.name = "output_lost", .program = program.name, .output_lost = true};
        if (!program.input_file.empty()) {
            row.files = {{program.input_file, "1 2\n"}};
        }
        rows.push_back(row);
    }
    return rows;
}

class diagnostic_lines : public testing::TestWithParam<const failing_run*> {};

// Standard error is a SOCK_SEQPACKET socket, which keeps the boundaries of
// the writes: each record is one whole line, so that a line never mixes with
// another program's in a shared log.
TEST_P(diagnostic_lines, are_one_write_each)
{
    const auto& row = *GetParam();
    const run_result got =
        run_program(row.program, {.input = row.input,
                                  .files = row.files,
                                  .stdout_path = row.output_lost ? "/dev/full" : "",
                                  .stderr_records = true});
    EXPECT_FALSE(got.timed_out);
    EXPECT_EQ(got.status, row.status) << got.err;
    EXPECT_FALSE(got.err_records.empty()) << "no diagnostic";
    for (const std::string& record : got.err_records) {
        EXPECT_TRUE(record.ends_with('\n') && std::count(record.begin(), record.end(), '\n') == 1)
            << "a write of standard error that is not one line: \"" << record << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(programs, diagnostic_lines, rows_of(failing_runs()), row_name());

// A listing of 65,525 bytes: with the buffers of 4 KiB that C stdio gives a
// socket, a write boundary would fall inside "Total is 32762". The listing is
// written first, then the total's line in one write of its own, so that a run
// stopped part-way never leaves a number that reads as a whole total.
TEST(total_from_file_total_line, is_one_write_after_the_listing)
{
    const int count = 32762;
    const run_result got =
        run_program("total_from_file",
                    {.files = {{numbers_file, repeated("1\n", count)}}, .stdout_records = true});
    expect_result(got, {.out = totalled(repeated("1 ", count), std::to_string(count))});
    const auto total =
        std::find_if(got.out_records.begin(), got.out_records.end(), [](const std::string& record) {
            return record.find("Total") != std::string::npos;
        });
    ASSERT_NE(total, got.out_records.end());
    const std::string line = "Total is " + std::to_string(count) + "\n";
    EXPECT_TRUE(*total == as_written(line) || *total == as_written("\n" + line))
        << "\"" << *total << "\"";
}

} // namespace
} // namespace suite_test
