// Checks that hold for every program of the suite at once.

#include "cases.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <vector>

namespace suite_test {
namespace {

// One valid run of every program, with its whole output.
std::vector<run_case> every_program()
{
    std::vector<run_case> rows = fixed_output_runs();
    rows.insert(
        rows.end(),
        {
            {.input = "5\n", .out = area_of_radius_five, .program = "circle_area"},
            {.input = "6\n", .out = divisible_by_both("6"), .program = "divisible_by_2_and_3"},
            {.input = "10\n", .out = hi_five_and_even, .program = "hi_five_even"},
            {.input = "24 16\n", .out = gcd_of_24_and_16, .program = "gcd_of_two"},
            {.input = "90\n", .out = graded('A'), .program = "grade_printer"},
            {.input = "90\n", .out = graded('A'), .program = "grade_lookup"},
            {.input = "2015\n", .out = zodiac_animal("sheep"), .program = "zodiac_year"},
            {.input = "b\n", .out = hex_value("B", "11"), .program = "hex_digit_value"},
            {.input = "2 3 4 0\n", .out = sum_after(4, "9"), .program = "sentinel_sum"},
            {.input = "1 2 3 4 5 6 7 8 9 10 11 12\n",
             .out = matrix_total("78"),
             .program = "matrix_sum"},
            {.input = "0\n", .out = not_covered, .program = "lottery_coverage"},
            {.input = "y n y n y\n", .out = birthday_is("21"), .program = "guess_birthday"},
            {.out = total_of_95_56_34,
             .program = "total_from_file",
             .files = {{input_file_of("total_from_file"), "95 56 34\n"}}},
            {.input = "Chicago\nAtlanta\n", .out = atlanta_before_chicago, .program = "city_order"},
        });
    return rows;
}

TEST(every_program_table, lists_every_built_program)
{
    const std::vector<run_case> table = every_program();
    for (const auto& program : built_programs()) {
        EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                                [&](const run_case& row) { return row.program == program.name; }))
            << program.name << " has no row";
    }
}

// Bad input, class by class, for every program that reads: each run either
// fails by the rule (status 1, one diagnostic line that names the program, no
// result line) or, where the bytes happen to be valid for that program, gives
// its normal output.
const std::vector<std::pair<std::string, std::string>> bad_inputs{
    {"empty", ""},
    {"only_white_space", " \t\n\v\f\r\n"},
    {"letters", "abc\n"},
    {"above_int_range", "2147483648\n"},
    {"below_int_range", "-2147483649\n"},
    {"real_out_of_range", "1e400\n"},
    {"nul_bytes", std::string("\0\0\0\n", 4)},
    {"long_line_without_line_end", std::string(std::size_t{1} << 20, '7')},
    {"invalid_utf8", "\xff\xfe\xc3\x28\n"},
};

// What a run ends with: standard output and the exit status.
struct outcome {
    std::string out{};
    int status = 1; // a failure unless a row says 0
};

struct reader {
    std::string program{};
    std::string before_failure{}; // standard output of a run that fails at its first read
    // The classes of bad input that this program does not refuse at its first
    // read, and what it does with them instead.
    std::map<std::string, outcome> other_outcomes{};
};

std::vector<reader> readers()
{
    const std::string no_birthday = birthday_is("0");
    // Outside the int range, but real numbers all the same.
    const std::string huge_area = area_is("1.4488e+19");
    const std::map<std::string, outcome> real_scores{
        {"above_int_range", {.out = graded('A'), .status = 0}},
        {"below_int_range", {.out = graded('F'), .status = 0}}};
    // A Windows program reads "\r\n" as a line end, so its second city loses the "\r".
    const std::string white_cities =
        target_windows ? cities_in_order("\v\f", " \t") : cities_in_order("\v\f\r", " \t");
    return {
        {.program = "circle_area",
         .before_failure = radius_prompt,
         .other_outcomes = {{"above_int_range", {.out = huge_area, .status = 0}},
                            {"below_int_range", {.out = huge_area, .status = 0}}}},
        {.program = "divisible_by_2_and_3",
         .before_failure = integer_prompt,
         .other_outcomes = {{"real_out_of_range", {.out = integer_prompt, .status = 0}}}},
        {.program = "hi_five_even",
         .before_failure = integer_prompt,
         .other_outcomes = {{"real_out_of_range", {.out = integer_prompt, .status = 0}}}},
        {.program = "gcd_of_two",
         .before_failure = first_integer_prompt,
         .other_outcomes = {{"real_out_of_range", {.out = gcd_prompts}}}},
        {.program = "grade_printer", .before_failure = score_prompt, .other_outcomes = real_scores},
        {.program = "grade_lookup", .before_failure = score_prompt, .other_outcomes = real_scores},
        {.program = "zodiac_year",
         .before_failure = year_prompt,
         .other_outcomes = {{"real_out_of_range", {.out = zodiac_animal("rooster"), .status = 0}}}},
        {.program = "hex_digit_value",
         .before_failure = hex_prompt,
         .other_outcomes = {{"letters", {.out = hex_value("A", "10"), .status = 0}},
                            {"above_int_range", {.out = hex_value("2", "2"), .status = 0}},
                            {"below_int_range", {.out = hex_invalid("-"), .status = 0}},
                            {"real_out_of_range", {.out = hex_value("1", "1"), .status = 0}},
                            {"nul_bytes", {.out = hex_invalid(std::string(1, '\0')), .status = 0}},
                            {"long_line_without_line_end",
                             {.out = hex_value("7", "7"), .status = 0}},
                            {"invalid_utf8", {.out = hex_invalid("\xff"), .status = 0}}}},
        {.program = "sentinel_sum",
         .before_failure = sum_prompt,
         .other_outcomes = {{"real_out_of_range", {.out = repeated(sum_prompt, 2)}}}},
        {.program = "matrix_sum", .before_failure = matrix_prompt},
        {.program = "lottery_coverage", .before_failure = ""},
        {.program = "guess_birthday",
         .before_failure = birthday_up_to_set(1),
         .other_outcomes = {{"letters", {.out = birthday_up_to_set(4)}},
                            {"above_int_range", {.out = no_birthday, .status = 0}},
                            {"below_int_range", {.out = no_birthday, .status = 0}},
                            {"real_out_of_range", {.out = no_birthday, .status = 0}},
                            {"nul_bytes", {.out = birthday_up_to_set(4)}},
                            {"long_line_without_line_end", {.out = no_birthday, .status = 0}},
                            {"invalid_utf8", {.out = birthday_up_to_set(5)}}}},
        {.program = "total_from_file",
         .before_failure = "\n",
         .other_outcomes = {{"empty", {.out = totalled("", "0"), .status = 0}},
                            {"only_white_space", {.out = totalled("", "0"), .status = 0}},
                            {"above_int_range",
                             {.out = totalled("2.14748e+09 ", "2.14748e+09"), .status = 0}},
                            {"below_int_range",
                             {.out = totalled("-2.14748e+09 ", "-2.14748e+09"), .status = 0}}}},
        {.program = "city_order",
         .before_failure = city_prompts,
         .other_outcomes = {{"empty", {.out = first_city_prompt}},
                            {"only_white_space", {.out = white_cities, .status = 0}}}},
    };
}

// Whether `program` reads before it writes anything: its run that fails at
// the first read has written nothing (lottery_coverage, which answers only
// after its tickets).
bool reads_before_writing(const std::string& program)
{
    const std::vector<reader> table = readers();
    return std::any_of(table.begin(), table.end(), [&](const reader& entry) {
        return entry.program == program && entry.before_failure.empty();
    });
}

// What a program whose output is lost must end with: its own refusal, if its
// valid run is one, or else the write error.
run_case failed_write(const run_case& row, const std::string& written)
{
    run_case expected = row;
    expected.out = written;
    if (row.status == 0) {
        expected.err = write_error(row.program);
        expected.status = 1;
    }
    return expected;
}

class full_disk : public testing::TestWithParam<run_case> {};

// A full disk must not pass for success: the output is lost, so the program
// says so on standard error and fails. It also stops at once: its standard
// input stays open with nothing typed, so a program that went on to read
// would never end. A program that reads before it writes gets its input.
TEST_P(full_disk, is_reported_and_stops_the_program)
{
    if (target_windows) {
        GTEST_SKIP() << "a Windows program has no /dev/full";
    }
    const auto& row = GetParam();
    interactive_run run(row.program, {.files = row.files, .stdout_path = "/dev/full"});
    if (reads_before_writing(row.program)) {
        run.type(row.input);
    }
    EXPECT_TRUE(run.wait_for_end()) << "still running after its output failed";
    expect_result(run.finish(), failed_write(row, ""));
}

INSTANTIATE_TEST_SUITE_P(programs, full_disk, testing::ValuesIn(every_program()),
                         testing::PrintToStringParamName());

class filling_disk : public testing::TestWithParam<run_case> {};

// A disk that fills part-way: standard output takes the first `limit` bytes
// and refuses the rest, for every `limit` inside the output. Whatever was
// written stays, and the program fails however late the write fails, its
// last line end included.
TEST_P(filling_disk, fails_wherever_the_output_stops)
{
    if (target_windows) {
        GTEST_SKIP() << "a file-size limit does not reach a Windows program";
    }
    const auto& row = GetParam();
    for (std::size_t limit = 0; limit < row.out.size(); ++limit) {
        SCOPED_TRACE("standard output capped at " + std::to_string(limit) + " bytes");
        const run_result got = run_program(
            row.program, {.input = row.input, .files = row.files, .stdout_limit = limit});
        expect_result(got, failed_write(row, row.out.substr(0, limit)));
    }
}

INSTANTIATE_TEST_SUITE_P(programs, filling_disk, testing::ValuesIn(every_program()),
                         testing::PrintToStringParamName());

// The last line of each other branch of the programs that have several: its
// flush, too, must come before the final check.
const std::vector<run_case> other_last_lines{
    {.name = "b", .input = "85\n", .out = graded('B'), .program = "grade_printer"},
    {.name = "c", .input = "75\n", .out = graded('C'), .program = "grade_printer"},
    {.name = "d", .input = "65\n", .out = graded('D'), .program = "grade_printer"},
    {.name = "f", .input = "50\n", .out = graded('F'), .program = "grade_printer"},
    {.name = "digit", .input = "7\n", .out = hex_value("7", "7"), .program = "hex_digit_value"},
    {.name = "invalid", .input = "g\n", .out = hex_invalid("G"), .program = "hex_digit_value"},
    {.name = "not_both",
     .input = "4\n",
     .out = divisible_by_one("4"),
     .program = "divisible_by_2_and_3"},
    {.name = "already_in_order",
     .input = "Atlanta\nChicago\n",
     .out = atlanta_before_chicago,
     .program = "city_order"},
    {.name = "only_five", .input = "15\n", .out = hi_five_only, .program = "hi_five_even"},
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
    if (target_windows) {
        GTEST_SKIP() << "a file-size limit does not reach a Windows program";
    }
    const auto& row = GetParam();
    interactive_run run(row.program, {.stdout_limit = row.out.size()});
    run.type(row.input);
    EXPECT_TRUE(run.wait_for_end()) << "still reading after its prompt failed";
    expect_result(run.finish(), row);
}

// Each row's output is what fits before the next prompt fails.
std::vector<run_case> failed_prompts()
{
    std::vector<run_case> rows{
        {.input = "24\n", .out = first_integer_prompt, .program = "gcd_of_two"},
        {.input = "Rome\n", .out = first_city_prompt, .program = "city_order"},
        {.input = "2\n", .out = sum_prompt, .program = "sentinel_sum"},
        {.input = "y\n", .out = birthday_up_to_set(1), .program = "guess_birthday"},
    };
    for (auto& row : rows) {
        row.err = write_error(row.program);
        row.status = 1;
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(programs, failed_prompt, testing::ValuesIn(failed_prompts()),
                         testing::PrintToStringParamName());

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

// A program that gets input in its valid run reads, so it must have an entry
// in the table of readers.
TEST(bad_input_table, lists_every_program_given_input)
{
    const std::vector<reader> table = readers();
    for (const auto& row : every_program()) {
        if (!row.input.empty() || !row.files.empty()) {
            EXPECT_TRUE(
                std::any_of(table.begin(), table.end(),
                            [&](const reader& entry) { return entry.program == row.program; }))
                << row.program << " reads but has no readers() entry";
        }
    }
}

// The rows leave `err` empty: a failing run is checked for the shape of its
// diagnostic, not its words. A program that reads a file gets the bad input
// as that file.
std::vector<run_case> bad_input_cases()
{
    std::vector<run_case> rows;
    for (const auto& program : readers()) {
        const std::string file = input_file_of(program.program);
        for (const auto& [kind, input] : bad_inputs) {
            const auto other = program.other_outcomes.find(kind);
            const outcome expected = other == program.other_outcomes.end()
                                         ? outcome{program.before_failure, 1}
                                         : other->second;
            run_case row{.name = kind,
                         .input = input,
                         .out = expected.out,
                         .status = expected.status,
                         .program = program.program};
            if (!file.empty()) {
                row.files = {{file, input}};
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
    return err.starts_with(program + ": ") && err.ends_with(as_written("\n")) &&
           std::count(err.begin(), err.end(), '\n') == 1;
}

class bad_input : public testing::TestWithParam<run_case> {};

TEST_P(bad_input, fails_by_the_rule_or_is_valid)
{
    const auto& row = GetParam();
    const run_result got = run_program(row.program, {.input = row.input, .files = row.files});
    EXPECT_FALSE(got.timed_out);
    EXPECT_EQ(got.out, as_written(row.out));
    EXPECT_EQ(got.status, row.status);
    EXPECT_TRUE(row.status == 0 ? got.err.empty() : is_diagnostic(got.err, row.program)) << got.err;
}

INSTANTIATE_TEST_SUITE_P(readers, bad_input, testing::ValuesIn(bad_input_cases()),
                         testing::PrintToStringParamName());

// Every program that reads standard input, with standard input a directory:
// its first read fails, so it writes what it writes on an empty input, and
// then says why.
std::vector<run_case> unreadable_input_cases()
{
    std::vector<run_case> rows;
    for (const auto& program : readers()) {
        if (input_file_of(program.program).empty()) {
            const auto empty = program.other_outcomes.find("empty");
            rows.push_back({.out = empty == program.other_outcomes.end() ? program.before_failure
                                                                         : empty->second.out,
                            .err = program.program + ": cannot read standard input\n",
                            .status = 1,
                            .program = program.program});
        }
    }
    return rows;
}

class unreadable_input : public testing::TestWithParam<run_case> {};

// A read that fails is not the end of the input: the program says that it
// cannot read, not that an entry is missing.
TEST_P(unreadable_input, is_named_as_a_read_error)
{
    if (target_windows) {
        GTEST_SKIP() << "a directory as standard input is a POSIX notion";
    }
    const auto& row = GetParam();
    expect_result(run_program(row.program, {.stdin_path = "."}), row);
}

INSTANTIATE_TEST_SUITE_P(readers, unreadable_input, testing::ValuesIn(unreadable_input_cases()),
                         testing::PrintToStringParamName());

// Whether an address-space limit reaches the program alone: the sanitizers
// reserve more address space than any limit leaves, and an emulator's own
// memory counts too.
bool address_space_limits_apply()
{
    return !SUITE_SANITIZED && !under_emulator();
}

TEST(city_order_memory, that_runs_out_in_a_long_line_is_named)
{
    if (!address_space_limits_apply()) {
        GTEST_SKIP() << "no address-space limit reaches the program alone in this build";
    }
    // A line of 64 MiB in an address space of 32 MiB.
    const run_result got =
        run_program("city_order", {.input = std::string(std::size_t{64} << 20, 'x'),
                                   .address_space_limit = std::size_t{32} << 20});
    expect_result(got, {.out = first_city_prompt, .err = memory_error("city_order"), .status = 1});
}

class tight_memory : public testing::TestWithParam<run_case> {};

constexpr std::size_t page = 4096;

run_result run_with_address_space(const run_case& row, std::size_t limit)
{
    return run_program(row.program,
                       {.input = row.input, .files = row.files, .address_space_limit = limit});
}

// The least address-space limit, to the page, under which the row's run
// completes as it does unlimited, found by bisection.
std::size_t least_limit_for(const run_case& row, const run_result& unlimited)
{
    std::size_t fails = std::size_t{1} << 20; // too little for any program to load
    std::size_t completes = std::size_t{1} << 30;
    while (completes - fails > page) {
        const std::size_t middle = (fails + completes) / 2 / page * page;
        const run_result got = run_with_address_space(row, middle);
        if (got.status == unlimited.status && got.out == unlimited.out) {
            completes = middle;
        } else {
            fails = middle;
        }
    }
    return completes;
}

// A run under a tight limit ended by itself, and if it failed by the rule, with
// its usual diagnostic or one that says the memory ran out.
void expect_end_by_the_rule(const run_case& row, const run_result& got, const run_result& unlimited)
{
    const std::string out_of_memory = memory_error(row.program);
    const std::string no_memory_reason = std::string(": ") + std::strerror(ENOMEM) + "\n";
    EXPECT_FALSE(got.timed_out);
    EXPECT_LT(got.status, 128) << got.err;
    // The loader's own complaints start with the program's path, or with no
    // name at all: a line that starts with the name is the program's.
    if (got.status == 1 && got.err.starts_with(row.program)) {
        EXPECT_TRUE(got.err == unlimited.err || got.err.ends_with(out_of_memory) ||
                    got.err.ends_with(no_memory_reason))
            << got.err;
    }
}

// Under every address-space limit at which the loader can start it, the
// program ends by itself: its run completes, or it fails by the rule, with its
// usual diagnostic or one that says the memory ran out (in its own words, or
// the system's reason for a call that failed for want of it). The limits that
// matter lie just below the least one at which the run completes, where the
// loader fits and the heap does not: every page of the mebibyte below it is
// tried.
TEST_P(tight_memory, never_ends_the_program_by_a_signal)
{
    if (!address_space_limits_apply()) {
        GTEST_SKIP() << "no address-space limit reaches the program alone in this build";
    }
    const auto& row = GetParam();
    const run_result unlimited = run_with_address_space(row, std::size_t{1} << 30);
    ASSERT_EQ(unlimited.status, row.status);
    const std::size_t least = least_limit_for(row, unlimited);
    for (std::size_t limit = least - std::min(least, std::size_t{1} << 20); limit < least;
         limit += page) {
        SCOPED_TRACE("address space capped at " + std::to_string(limit) + " bytes");
        expect_end_by_the_rule(row, run_with_address_space(row, limit), unlimited);
    }
}

INSTANTIATE_TEST_SUITE_P(programs, tight_memory, testing::ValuesIn(every_program()),
                         testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
