// The fixtures' tests, shared by every table, and what the tables are built from.

#include "cases.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace suite_test {

std::string test_name(const run_case& row)
{
    return row.name.empty() ? row.program : row.program + "_" + row.name;
}

void PrintTo(const run_case& row, std::ostream* os)
{
    *os << test_name(row);
}

std::vector<run_case> for_program(const std::string& program, std::vector<run_case> rows)
{
    for (auto& row : rows) {
        row.program = program;
    }
    return rows;
}

std::string numbers(int from, int to, const std::string& separator)
{
    const int step = from <= to ? 1 : -1;
    std::string text;
    for (int number = from; number != to + step; number += step) {
        text += std::to_string(number) + separator;
    }
    return text;
}

const std::vector<built_program>& built_programs()
{
    // One line a program: its name, its fuzzing time limit and its input file.
    static const std::vector<built_program> programs = [] {
        std::ifstream list(SUITE_PROGRAMS_TSV);
        if (!list) {
            throw std::runtime_error("cannot read " SUITE_PROGRAMS_TSV);
        }
        std::vector<built_program> all;
        for (std::string line; std::getline(list, line);) {
            std::istringstream fields(line);
            built_program program;
            std::string fuzz_timeout;
            std::getline(fields, program.name, '\t');
            std::getline(fields, fuzz_timeout, '\t');
            std::getline(fields, program.input_file, '\t');
            all.push_back(program);
        }
        return all;
    }();
    return programs;
}

std::string input_file_of(const std::string& program)
{
    const auto& programs = built_programs();
    const auto found = std::find_if(programs.begin(), programs.end(),
                                    [&](const built_program& p) { return p.name == program; });
    if (found == programs.end()) {
        throw std::invalid_argument(program + " is not in " SUITE_PROGRAMS_TSV);
    }
    return found->input_file;
}

std::string as_written(const std::string& text)
{
    if (!target_windows) {
        return text;
    }
    std::string written;
    for (const char c : text) {
        if (c == '\n') {
            written += '\r';
        }
        written += c;
    }
    return written;
}

void expect_result(const run_result& got, const run_case& row)
{
    EXPECT_FALSE(got.timed_out) << "the program did not end in time";
    EXPECT_EQ(got.out, as_written(row.out)) << "standard output";
    EXPECT_EQ(got.err, as_written(row.err)) << "standard error";
    EXPECT_EQ(got.status, row.status) << "exit status";
}

TEST_P(dialogue, answers_exactly)
{
    const auto& row = GetParam();
    expect_result(run_program(row.program, {.input = row.input, .files = row.files}), row);
}

TEST_P(without_input, ends_with_its_output)
{
    const auto& row = GetParam();
    interactive_run run(row.program, {.files = row.files});
    EXPECT_TRUE(run.wait_for_end()) << "still running while its input was open";
    expect_result(run.finish(), row);
}

TEST_P(interactive, shows_each_prompt_before_it_reads)
{
    const auto& row = GetParam();
    interactive_run run(row.program, {.files = row.files});
    for (const auto& [awaited, typed] : row.steps) {
        ASSERT_TRUE(run.wait_for_output(as_written(awaited))) << "never saw: " << awaited;
        run.type(typed);
    }
    expect_result(run.finish(), row);
}

} // namespace suite_test
