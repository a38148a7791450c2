// Checks that hold for every program of the suite at once.

#include "cases.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

namespace suite_test {
namespace {

// One valid run of every program, with its whole output: the first row of
// each program's table, named after its program alone.
std::vector<case_row> every_program()
{
    std::vector<case_row> rows;
    for (const auto& program : suite_programs()) {
        const auto first =
            std::find_if(table_rows().begin(), table_rows().end(), [&](const case_row& row) {
                return row.program == program.name && row.kind != run_kind::interactive;
            });
        if (first != table_rows().end()) {
            rows.push_back(*first);
            rows.back().name.clear();
        }
    }
    return rows;
}

// The run of each program that reads on empty input.
std::vector<case_row> empty_input_runs()
{
    std::vector<case_row> rows;
    std::copy_if(table_rows().begin(), table_rows().end(), std::back_inserter(rows),
                 [](const case_row& row) { return row.name == "bad_input_empty"; });
    return rows;
}

// What a program reads and writes, as far as the pieces it needs depend on
// it: whether it reads standard input or a file, and whether it writes before
// its first read of standard input (it prompts).
struct reading {
    bool reads = false;
    bool reads_standard_input = false;
    bool prompts = false;
};

// What the tables say of the program: its first row gives it input (it
// reads), and its run on empty input writes something (it prompts). Where
// the tables do not know yet (no rows, or no reader entry), the built program
// itself is asked: it reads standard input if a run on a seekable file moves
// that file's offset, and it prompts if, with its first read failing, it has
// written something. Wine's text mode moves the offset by other counts, so a
// Windows build takes the tables' word alone.
reading reading_of(const program_info& program, const std::vector<case_row>& firsts,
                   const std::vector<case_row>& empty_runs)
{
    const auto of_program = [&](const case_row& row) { return row.program == program.name; };
    const auto first = std::find_if(firsts.begin(), firsts.end(), of_program);
    const auto empty = std::find_if(empty_runs.begin(), empty_runs.end(), of_program);
    reading seen;
    if (first != firsts.end()) {
        seen.reads = !first->input.empty() || !first->files.empty();
    } else if (!target_windows) {
        seen.reads =
            !program.input_file.empty() ||
            run_test_program(program.name, {.run = {.input = "7\n7\n"}, .input_file_offset = 0})
                    .input_offset > 0;
    }
    seen.reads_standard_input = seen.reads && program.input_file.empty();
    if (!seen.reads_standard_input) {
        return seen;
    }
    if (empty != empty_runs.end()) {
        seen.prompts = !empty->out.empty();
    } else if (!target_windows) {
        seen.prompts = !run_test_program(program.name, {.input_then_read_error = true}).out.empty();
    }
    return seen;
}

// Every piece a program of the build needs beside its source, its CMake line
// and its manual page (manual_test.cpp names a program without one), each
// named by its file where it is missing, so that one run of the tests lists
// them all: its rows, its row in the README's table of programs, and for a
// program that reads, its reader entry and its fuzzing seed, and for one that
// prompts, its interactive row.
TEST(every_built_program, has_its_rows_its_readme_row_and_its_seeds)
{
    std::ifstream readme_file(SUITE_README);
    const std::string readme{std::istreambuf_iterator<char>(readme_file), {}};
    const std::vector<case_row> firsts = every_program();
    const std::vector<case_row> empty_runs = empty_input_runs();
    std::string missing;
    for (const auto& program : suite_programs()) {
        const std::string& name = program.name;
        const std::string folder = folder_of(name);
        const std::string table = "cases/" + folder + "_cases.cpp";
        // One line of `missing`: the program's name, then these words.
        const auto lacks = [&](std::initializer_list<std::string_view> words) {
            missing.append(name).append(": ");
            for (const std::string_view word : words) {
                missing.append(word);
            }
            missing.append("\n");
        };
        const auto of_program = [&](const case_row& row) { return row.program == name; };
        const reading seen = reading_of(program, firsts, empty_runs);
        if (std::none_of(firsts.begin(), firsts.end(), of_program)) {
            lacks({"no rows: a function of them in ", table, ", its valid run first, called from ",
                   folder, "_cases()"});
        }
        if (readme.find("\n| `" + name + "` |") == std::string::npos) {
            lacks({"no row in the table of programs in README.md"});
        }
        if (seen.reads && std::none_of(empty_runs.begin(), empty_runs.end(), of_program)) {
            lacks({"reads, but has no reader entry in ", folder, "_readers() in ", table});
        }
        const std::filesystem::path seed = std::filesystem::path(SUITE_SEEDS_DIR) / name / "valid";
        if (seen.reads && !std::filesystem::exists(seed)) {
            lacks({"reads, but has no fuzzing seed fuzz/seeds/", name, "/valid"});
        }
        const bool interactive_row =
            std::any_of(table_rows().begin(), table_rows().end(), [&](const case_row& row) {
                return row.program == name && row.kind == run_kind::interactive;
            });
        if (seen.prompts && !interactive_row) {
            lacks({"prompts, but has no interactive row (prompted(...)) in ", table});
        }
    }
    EXPECT_EQ(missing, "");
}

// Whether `program` reads before it writes anything: its run that fails at
// the first read has written nothing (lottery_coverage, which answers only
// after its tickets).
bool reads_before_writing(const std::string& program)
{
    const std::vector<case_row> table = empty_input_runs();
    return std::any_of(table.begin(), table.end(), [&](const case_row& row) {
        return row.program == program && row.out.empty() && row.status != 0;
    });
}

// What a program whose output is lost must end with: its own refusal, if its
// valid run is one, or else the write error.
case_row failed_write(const case_row& row, const std::string& written)
{
    case_row expected = row;
    expected.out = written;
    if (row.status == 0) {
        expected.err = cannot_write;
        expected.status = 1;
    }
    return expected;
}

class full_disk : public testing::TestWithParam<const case_row*> {};

// A full disk must not pass for success: the output is lost, so the program
// says so on standard error and fails. It also stops at once: its standard
// input stays open with nothing typed, so a program that went on to read
// would never end. A program that reads before it writes gets its input.
TEST_P(full_disk, is_reported_and_stops_the_program)
{
    if (target_windows) {
        GTEST_SKIP() << "a Windows program has no /dev/full";
    }
    const auto& row = *GetParam();
    interactive_run run(row.program, {.run = {.files = row.files}, .stdout_path = "/dev/full"});
    if (reads_before_writing(row.program)) {
        run.type(row.input);
    }
    EXPECT_TRUE(run.wait_for_end()) << "still running after its output failed";
    expect_result(run.finish(), failed_write(row, ""));
}

INSTANTIATE_TEST_SUITE_P(programs, full_disk, rows_of(every_program()), row_name());

class filling_disk : public testing::TestWithParam<const case_row*> {};

// Whether a run with standard output capped at `limit` bytes of `out` is
// made: natively each one; behind an emulator, which starts every run
// slowly, those where the output stops at a line's end or just before it,
// and where it takes nothing.
bool worth_a_run(const std::string& out, std::size_t limit)
{
    return !under_emulator() || limit == 0 || out[limit] == '\n' || out[limit - 1] == '\n';
}

// A disk that fills part-way: standard output takes the first `limit` bytes
// and refuses the rest, for every `limit` inside the output. Whatever was
// written stays, and the program fails however late the write fails, its
// last line end included.
TEST_P(filling_disk, fails_wherever_the_output_stops)
{
    if (target_windows) {
        GTEST_SKIP() << "a file-size limit does not reach a Windows program";
    }
    const auto& row = *GetParam();
    for (std::size_t limit = 0; limit < row.out.size(); ++limit) {
        if (!worth_a_run(row.out, limit)) {
            continue;
        }
        SCOPED_TRACE("standard output capped at " + std::to_string(limit) + " bytes");
        const run_result got = run_test_program(
            row.program, {.run = {.input = row.input, .files = row.files}, .stdout_limit = limit});
        expect_result(got, failed_write(row, row.out.substr(0, limit)));
    }
}

INSTANTIATE_TEST_SUITE_P(programs, filling_disk, rows_of(every_program()), row_name());

// The shape of the last line of a row's output: each word that is a word of
// the input (in any case) stands for the place of that word in the input,
// and each run of digits in another word for any number. Two rows whose last
// lines differ in shape end by different branches of their program, or
// write their input back in another order.
std::string last_line_shape(const case_row& row)
{
    std::string out = row.out;
    if (out.ends_with('\n')) {
        out.pop_back();
    }
    const std::string last = out.substr(out.rfind('\n') + 1);
    const auto lower = [](std::string word) {
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return word;
    };
    std::vector<std::string> input_words;
    std::istringstream input(lower(row.input + (row.files.empty() ? "" : " ") +
                                   (row.files.empty() ? "" : row.files.begin()->second)));
    for (std::string word; input >> word;) {
        input_words.push_back(word);
    }
    std::string shape;
    std::istringstream words(last);
    for (std::string word; std::getline(words, word, ' ');) {
        const auto found = std::find(input_words.begin(), input_words.end(), lower(word));
        if (found != input_words.end()) {
            shape.append("<").append(std::to_string(found - input_words.begin())).append("> ");
            continue;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            const bool digit = std::isdigit(static_cast<unsigned char>(word[i])) != 0;
            if (!digit || i == 0 || std::isdigit(static_cast<unsigned char>(word[i - 1])) == 0) {
                shape += digit ? '#' : word[i];
            }
        }
        shape += ' ';
    }
    return shape;
}

// The last line of each other branch of the programs that have several: its
// flush, too, must come before the final check. One row of each shape of
// last line (last_line_shape) among a program's valid runs, beside its first
// row above, where the whole output is short: a long one (a long name
// written back) shows no branch of its own.
std::vector<case_row> other_last_lines()
{
    constexpr std::size_t short_output = 200;
    std::map<std::string, std::set<std::string>> shapes;
    for (const case_row& first : every_program()) {
        shapes[first.program].insert(last_line_shape(first));
    }
    std::vector<case_row> rows;
    for (const case_row& row : table_rows()) {
        const bool valid_run = row.kind == run_kind::dialogue && row.status == 0 &&
                               row.err == std::string() && !row.no_number_line &&
                               row.time_limit.count() == 0 && cannot_run_here(row).empty();
        if (valid_run && row.out.size() <= short_output &&
            shapes[row.program].insert(last_line_shape(row)).second) {
            rows.push_back(row);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(other_last_lines, filling_disk, rows_of(other_last_lines()), row_name());

class failed_prompt : public testing::TestWithParam<const case_row*> {};

// A later prompt that cannot be written stops the program at once: standard
// output takes exactly the bytes of `out`, the answers typed so far are there,
// and standard input stays open, so a program that went on to read would never
// end.
TEST_P(failed_prompt, stops_the_program_at_once)
{
    if (target_windows) {
        GTEST_SKIP() << "a file-size limit does not reach a Windows program";
    }
    const auto& row = *GetParam();
    interactive_run run(row.program, {.stdout_limit = row.out.size()});
    run.type(row.input);
    EXPECT_TRUE(run.wait_for_end()) << "still reading after its prompt failed";
    expect_result(run.finish(), row);
}

// Each row's output is what fits before the next prompt fails: for every
// interactive row whose second step is a prompt that awaits an answer, its
// first answer typed after its first prompt.
std::vector<case_row> failed_prompts()
{
    std::vector<case_row> rows;
    for (const case_row& row : table_rows()) {
        if (row.kind == run_kind::interactive && row.steps.size() >= 2 &&
            !row.steps[0].second.empty() && !row.steps[1].second.empty()) {
            rows.push_back({.input = row.steps[0].second,
                            .out = row.steps[0].first,
                            .err = cannot_write,
                            .status = 1,
                            .program = row.program});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(programs, failed_prompt, rows_of(failed_prompts()), row_name());

// The programs that read are the ones with fuzzing seeds: the table of bad
// input must have each of them, and nothing else.
TEST(bad_input_table, lists_every_program_that_reads)
{
    std::vector<std::string> seeded;
    const std::filesystem::directory_iterator folders(SUITE_SEEDS_DIR);
    std::transform(begin(folders), end(folders), std::back_inserter(seeded),
                   [](const auto& entry) { return entry.path().filename().string(); });
    const std::vector<case_row> table = empty_input_runs();
    std::vector<std::string> tabled;
    std::transform(table.begin(), table.end(), std::back_inserter(tabled),
                   [](const case_row& row) { return row.program; });
    std::sort(seeded.begin(), seeded.end());
    std::sort(tabled.begin(), tabled.end());
    EXPECT_EQ(tabled, seeded);
}

// Every program that reads standard input, with standard input a directory:
// its first read fails, so it writes what it writes on an empty input, and
// then says why.
std::vector<case_row> unreadable_input_cases()
{
    std::vector<case_row> rows;
    for (const auto& empty : empty_input_runs()) {
        if (input_file_of(empty.program).empty()) {
            rows.push_back({.out = empty.out,
                            .err = "cannot read standard input\n",
                            .status = 1,
                            .program = empty.program});
        }
    }
    return rows;
}

class unreadable_input : public testing::TestWithParam<const case_row*> {};

// A read that fails is not the end of the input: the program says that it
// cannot read, not that an entry is missing.
TEST_P(unreadable_input, is_named_as_a_read_error)
{
    if (target_windows) {
        GTEST_SKIP() << "a directory as standard input is a POSIX notion";
    }
    const auto& row = *GetParam();
    expect_result(run_test_program(row.program, {.stdin_path = "."}), row);
}

INSTANTIATE_TEST_SUITE_P(readers, unreadable_input, rows_of(unreadable_input_cases()), row_name());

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
    // A line of 64 MiB in an address space of 32 MiB; on a loaded machine
    // the pipe takes its time to carry it, and speed is not what is checked.
    const run_result got =
        run_program("city_order", {.input = std::string(std::size_t{64} << 20, 'x'),
                                   .time_limit = std::chrono::seconds(120),
                                   .address_space_limit = std::size_t{32} << 20});
    expect_result(
        got,
        {.out = first_city_prompt, .err = out_of_memory, .status = 1, .program = "city_order"});
}

class tight_memory : public testing::TestWithParam<const case_row*> {};

constexpr std::size_t page = 4096;

run_result run_with_address_space(const case_row& row, std::size_t limit)
{
    return run_program(row.program,
                       {.input = row.input, .files = row.files, .address_space_limit = limit});
}

// The least address-space limit, to the page, under which the row's run
// completes as it does unlimited, found by bisection.
std::size_t least_limit_for(const case_row& row, const run_result& unlimited)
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
void expect_end_by_the_rule(const case_row& row, const run_result& got, const run_result& unlimited)
{
    const std::string memory_ran_out = ": " + out_of_memory;
    const std::string no_memory_reason = std::string(": ") + std::strerror(ENOMEM) + "\n";
    EXPECT_FALSE(got.timed_out);
    EXPECT_LT(got.status, 128) << got.err;
    // The loader's own complaints start with the program's path, or with no
    // name at all: a line that starts with the name is the program's.
    if (got.status == 1 && got.err.starts_with(row.program)) {
        EXPECT_TRUE(got.err == unlimited.err || got.err.ends_with(memory_ran_out) ||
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
    const auto& row = *GetParam();
    const run_result unlimited = run_with_address_space(row, std::size_t{1} << 30);
    ASSERT_EQ(unlimited.status, row.status);
    const std::size_t least = least_limit_for(row, unlimited);
    for (std::size_t limit = least - std::min(least, std::size_t{1} << 20); limit < least;
         limit += page) {
        SCOPED_TRACE("address space capped at " + std::to_string(limit) + " bytes");
        expect_end_by_the_rule(row, run_with_address_space(row, limit), unlimited);
    }
}

INSTANTIATE_TEST_SUITE_P(programs, tight_memory, rows_of(every_program()), row_name());

} // namespace
} // namespace suite_test
