// The fixtures' tests, shared by every table.

#include "cases.hpp"

namespace suite_test {

void PrintTo(const run_case& row, std::ostream* os)
{
    *os << row.name;
}

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

std::vector<run_case> for_program(const std::string& program, std::vector<run_case> rows)
{
    for (auto& row : rows) {
        row.program = program;
    }
    return rows;
}

void expect_result(const run_result& got, const run_case& row)
{
    EXPECT_FALSE(got.timed_out) << "the program did not end in time";
    EXPECT_EQ(got.out, row.out) << "standard output";
    EXPECT_EQ(got.err, row.err) << "standard error";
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
        ASSERT_TRUE(run.wait_for_output(awaited)) << "never saw: " << awaited;
        run.type(typed);
    }
    expect_result(run.finish(), row);
}

} // namespace suite_test
