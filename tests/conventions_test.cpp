// The console conventions, shown on every program they reach: a read that
// fails part-way through an entry, the input a run leaves unread, numbers.txt
// as total_from_file's own output, and one write for each line.

#include "cases.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace suite_test {
namespace {

// The file that total_from_file reads, as the build names it.
const std::string numbers_file = input_file_of("total_from_file");

const std::string cannot_read = "cannot read standard input\n";

// The input ends part-way through an entry (or in the white space before
// one), and the read after it fails: the output is what was written before
// that read, then the read error. One run a program that reads standard
// input, as its table file gives it (cases/<folder>_cases.cpp).
std::vector<case_row> partial_entries()
{
    std::vector<case_row> rows;
    for (const auto& program : all_readers()) {
        if (!program.partial_entry.empty()) {
            rows.push_back({.input = program.partial_entry,
                            .out = program.before_read_error,
                            .err = cannot_read,
                            .status = 1,
                            .program = program.program});
        }
    }
    return rows;
}

class read_error_after_part_of_an_entry : public testing::TestWithParam<const case_row*> {};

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
    expect_result(
        run_test_program(row.program, {.run = {.input = row.input}, .input_then_read_error = true}),
        row);
}

INSTANTIATE_TEST_SUITE_P(readers, read_error_after_part_of_an_entry, rows_of(partial_entries()),
                         row_name());

// Why the offsets are not checked on Windows.
const char* const windows_text_mode =
    "a Windows program reads standard input in text mode, where the C runtime's position of "
    "the stream counts each buffered \\n as the two bytes of \\r\\n";

// A run on a seekable standard input of a program, and the offset of its
// open file that the run must leave (cases/tables.hpp).
struct unread_case : unread_run {
    std::string program{};
    std::map<std::string, std::string> files{};
};

void PrintTo(const unread_case& row, std::ostream* os)
{
    *os << row.program << "_" << row.name;
}

// Whether `program` reads standard input: whether it has a reader entry, and
// reads no file in its place.
bool reads(const std::string& program)
{
    static const std::vector<reader_entry> readers = all_readers();
    return input_file_of(program).empty() &&
           std::any_of(readers.begin(), readers.end(),
                       [&](const reader_entry& entry) { return entry.program == program; });
}

// The first row of the program's table, where it has rows.
const case_row* first_row_of(const std::string& program)
{
    const auto found =
        std::find_if(table_rows().begin(), table_rows().end(), [&](const case_row& row) {
            return row.program == program && row.kind != run_kind::interactive;
        });
    return found == table_rows().end() ? nullptr : &*found;
}

// Each program that reads standard input has its runs of the conventions,
// named where it has none.
TEST(convention_tables, have_every_program_that_reads)
{
    std::string missing;
    for (const auto& program : all_readers()) {
        if (!input_file_of(program.program).empty()) {
            continue;
        }
        if (program.partial_entry.empty()) {
            missing += program.program + ": reads, but its reader entry has no partial_entry\n";
        }
        if (program.leaves_unread.empty()) {
            missing += program.program + ": reads, but its reader entry has no leaves_unread\n";
        }
    }
    EXPECT_EQ(missing, "");
}

// Every program of the build: the readers' rows above, and for each program
// that does not read standard input a run that must leave it where it was.
std::vector<unread_case> unread_cases()
{
    std::vector<unread_case> rows;
    for (const auto& program : all_readers()) {
        std::transform(program.leaves_unread.begin(), program.leaves_unread.end(),
                       std::back_inserter(rows), [&](const unread_run& run) {
                           return unread_case{run, program.program};
                       });
    }
    // A program without rows, or whose valid run gives it input but that has
    // no reader entry yet, is named by every_built_program (suite_wide_test.cpp).
    for (const auto& program : suite_programs()) {
        const case_row* const first = first_row_of(program.name);
        if (reads(program.name) || first == nullptr ||
            (program.input_file.empty() && !first->input.empty())) {
            continue;
        }
        unread_case row{{.name = "reads_nothing",
                         .input = "7\n7\n",
                         .start = 2,
                         .left_at = 2,
                         .status = first->status},
                        program.name};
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
    const test_run_result got =
        run_test_program(row.program, {.run = {.input = row.input, .files = row.files},
                                       .input_file_offset = row.start});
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
    const test_run_result sum =
        run_test_program("sentinel_sum", {.run = {.input = answers}, .input_file_offset = 0});
    expect_result(sum, {.out = sum_after(3, "5")});
    ASSERT_EQ(sum.input_offset, 5);
    const test_run_result gcd =
        run_test_program("gcd_of_two", {.run = {.input = answers}, .input_file_offset = 5});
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
    const std::string refusal = numbers_file + " is also standard output\n";
    const std::string content = "1 2\n3\n";
    for (const bool appends : {true, false}) {
        SCOPED_TRACE(appends ? "appending" : "truncating");
        const run_result got =
            run_test_program("total_from_file", {.run = {.files = {{numbers_file, content}}},
                                                 .stdout_file = numbers_file,
                                                 .stdout_appends = appends});
        expect_result(got, {.out = appends ? content : "",
                            .err = refusal,
                            .status = 1,
                            .program = "total_from_file"});
    }
    if (target_wasi) {
        GTEST_SKIP() << "WASI reaches no file outside the program's directory, so a numbers.txt "
                        "that links to /dev/stdout does not open (the two runs above passed)";
    }
    SCOPED_TRACE("a link to /dev/stdout, a pipe");
    const run_result got =
        run_program("total_from_file", {.files = {{numbers_file + "@", "/dev/stdout"}}});
    expect_result(got, {.err = refusal, .status = 1, .program = "total_from_file"});
}

// Another file of the same folder as standard output is no reason to refuse:
// made after numbers.txt, and before it.
TEST(total_from_file_own_output, is_told_from_another_file)
{
    const std::string content = "1 2\n3\n";
    for (const bool made_first : {false, true}) {
        SCOPED_TRACE(made_first ? "listing.txt made first" : "listing.txt made after");
        test_run_options options{.run = {.files = {{numbers_file, content}}},
                                 .stdout_file = "listing.txt"};
        if (made_first) {
            options.run.files = {{"listing.txt", ""}, {numbers_file, content}};
        }
        expect_result(run_test_program("total_from_file", options),
                      {.out = "1 2 3 \nTotal is 6\n"});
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
    *os << row.program << (row.name.empty() ? "" : "_") << row.name;
}

// Each failure and each warning that a program writes, from the tables: the
// first row of each diagnostic a program's rows expect, word for word.
std::vector<failing_run> own_failures()
{
    std::set<std::pair<std::string, std::string>> seen;
    std::vector<failing_run> rows;
    for (const case_row& row : table_rows()) {
        const bool has_words = row.err.has_value() && !row.err->empty();
        if (has_words && row.kind != run_kind::interactive && row.time_limit.count() == 0 &&
            cannot_run_here(row).empty() && seen.insert({row.program, *row.err}).second) {
            rows.push_back({.name = row.name,
                            .program = row.program,
                            .input = row.input,
                            .files = row.files,
                            .status = row.status});
        }
    }
    return rows;
}

// Every program of the build, its output lost: each fails on its first write
// or flush, or on the end of its empty input, whichever it meets first.
std::vector<failing_run> failing_runs()
{
    std::vector<failing_run> rows = own_failures();
    for (const auto& program : suite_programs()) {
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
    const run_result got = run_test_program(
        row.program, {.run = {.input = row.input, .files = row.files, .stderr_records = true},
                      .stdout_path = row.output_lost ? "/dev/full" : ""});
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
