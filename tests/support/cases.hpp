// The shape of a table row shared by the tests: what goes in, and the exact
// bytes and status that must come out.

#pragma once

#include "program_runner.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace suite_test {

// What every program says when a whole number was expected and not found.
inline const std::string whole_number_expected =
    "expected a whole number from -2147483648 to 2147483647";

struct dialogue_case {
    std::string name; // alphanumeric, becomes the test's name
    std::string input;
    std::string out;
    std::string err;
    int status = 0;
    std::string program; // filled in by for_program
};

// `text` written `times` times over.
inline std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// Tags every row of a table with the program it runs.
inline std::vector<dialogue_case> for_program(const std::string& program,
                                              std::vector<dialogue_case> rows)
{
    for (auto& row : rows) {
        row.program = program;
    }
    return rows;
}

// Names each row of a table after its `name` field.
struct case_name {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const
    {
        return info.param.name;
    }
};

inline void expect_result(const run_result& got, const std::string& out, const std::string& err,
                          int status)
{
    EXPECT_FALSE(got.timed_out) << "the program did not end in time";
    EXPECT_EQ(got.out, out) << "standard output";
    EXPECT_EQ(got.err, err) << "standard error";
    EXPECT_EQ(got.status, status) << "exit status";
}

inline void expect_result(const run_result& got, const dialogue_case& row)
{
    expect_result(got, row.out, row.err, row.status);
}

// A program that asks before it reads: the prompt must be on screen while the
// program waits, so each prompt is awaited before the answer is typed.
struct prompt_case {
    std::string name;
    std::string program;
    std::vector<std::pair<std::string, std::string>> steps; // output to await, then what to type
    std::string out;                                        // the whole output at the end
};

inline void PrintTo(const prompt_case& row, std::ostream* os)
{
    *os << row.name;
}

inline void expect_prompts_flushed(const prompt_case& row)
{
    interactive_run run(row.program);
    for (const auto& [awaited, typed] : row.steps) {
        ASSERT_TRUE(run.wait_for_output(awaited)) << "never saw: " << awaited;
        run.type(typed);
    }
    expect_result(run.finish(), row.out, "", 0);
}

inline void PrintTo(const dialogue_case& row, std::ostream* os)
{
    *os << row.name;
}

} // namespace suite_test
