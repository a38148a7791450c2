// The tests' side of the case tables of cases/: the fixture that runs every
// row against this build's programs (one instantiation, in cases.cpp), and
// the runs of one program by its name. The tables themselves are in cases/,
// the runner in runner/ and the judge of a run in checker/, which suite_check
// shares; those of
// the checks for the whole suite are in suite_wide_test.cpp (full_disk,
// filling_disk, failed_prompt, unreadable_input, tight_memory), and the manual
// pages' in manual_test.cpp.

#pragma once

#include "judge.hpp"
#include "program_runner.hpp"
#include "prompts.hpp"
#include "tables.hpp"
#include "test_runs.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace suite_test {

using namespace checker;

// The programs are Windows programs, run by Wine: their standard streams are
// text streams, and the POSIX limits of a child do not reach them.
inline constexpr bool target_windows = windows_programs;

// The programs are WebAssembly programs, run by node's WASI: they reach no
// file outside their working directory, and a few rows cannot run there.
inline constexpr bool target_wasi = SUITE_TARGET_WASI != 0;

// Why this build cannot run the row, or nothing where it can.
std::string_view cannot_run_here(const case_row& row);

// The programs run under an emulator (Wine, qemu-user), which starts slowly:
// every time limit of a run is then stretched tenfold.
bool under_emulator();

// Where a test makes the folders that suite_check's cases must see too:
// beside the build, or else in HOME, never in /tmp, /var/tmp, /dev/shm or
// /run, which each case has of its own.
std::filesystem::path shared_scratch_root();

// The command that starts a program of this build: bin/<program> of the build
// tree, behind the emulator, if any.
command command_of(std::string_view program);

// The folder of the source tree that holds the program's source
// (<folder>/<program>.cpp), such as "calculators"; "<folder>" where none does.
std::string folder_of(std::string_view program);

// A new folder of a test's own in `parent`, its name `prefix` and six random
// characters (a process number alone repeats in another PID namespace);
// throws where none can be made. The caller removes it.
std::filesystem::path new_test_folder(const std::filesystem::path& parent,
                                      const std::string& prefix);

// A new_test_folder, by default in the system's temporary folder, removed
// with all it holds at the end of its life.
class temporary_folder {
  public:
    explicit temporary_folder(
        const std::string& prefix,
        const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    temporary_folder(const temporary_folder&) = delete;
    temporary_folder& operator=(const temporary_folder&) = delete;
    ~temporary_folder();
    [[nodiscard]] const std::filesystem::path& path() const
    {
        return path_;
    }

  private:
    std::filesystem::path path_;
};

// The prompts that `program` writes, as its interactive row awaits them, each
// once, in order: of the output each step adds, the last line that is not empty.
std::vector<std::string> prompts_of(const std::string& program);

// The path of the learner's program `file` (of tests/learner_programs/, or of
// `folder`), each "@PROMPT_<n>@" in it replaced by the n-th prompt of its
// program: written once into a folder of this test process (removed at its
// end), with the permissions of the file.
std::string learner_fixture(const std::string& file,
                            const std::string& folder = SUITE_LEARNER_PROGRAMS);

// run_command for a program of this build, by its name; with the streams
// that only the tests set up (test_runs.hpp), run_test_program.
run_result run_program(std::string_view program, const run_options& options = {});
test_run_result run_test_program(std::string_view program, const test_run_options& options);

// program_run for a program of this build, by its name, with the streams of
// test_run_options.
class interactive_run {
  public:
    explicit interactive_run(std::string_view program, const test_run_options& options = {});

    bool wait_for_output(std::string_view text, std::chrono::milliseconds limit = 5s)
    {
        return run_.wait_for_output(text, limit);
    }
    bool wait_for_end(std::chrono::milliseconds limit = 5s)
    {
        return run_.wait_for_end(limit);
    }
    [[nodiscard]] bool ended() const
    {
        return run_.ended();
    }
    void type(std::string_view text)
    {
        run_.type(text);
    }
    test_run_result finish(std::chrono::milliseconds limit = 10s)
    {
        return streams_.result_of(run_.finish(limit));
    }

  private:
    test_streams streams_; // made first, and so closed after the run has ended
    program_run run_;
};

// Every row of the tables (all_cases()), built once for the process: every
// test process registers every test, and the tables are not small.
const std::vector<case_row>& table_rows();

// Compares a run with the row's out, err (both as_written) and status, byte
// for byte: the row's level is exact.
void expect_result(const run_result& got, const case_row& row);

// Runs the row in the way its kind says and checks it at exact.
void expect_row_passes(const case_row& row);

// A table as GoogleTest's parameters: pointers to its rows, which stay for the
// whole process. Each test runs in a process of its own that registers every
// test first, and GoogleTest copies a parameter several times as it does so:
// with the rows that carry a mebibyte of input, each process took longer to
// start than most tests take to run.
template <typename Row>
auto pointers_to(const std::vector<Row>& stays)
{
    std::vector<const Row*> pointers(stays.size());
    std::transform(stays.begin(), stays.end(), pointers.begin(),
                   [](const Row& row) { return &row; });
    return testing::ValuesIn(pointers);
}

template <typename Row>
auto rows_of(std::vector<Row> table)
{
    static std::deque<std::vector<Row>> kept;
    return pointers_to(kept.emplace_back(std::move(table)));
}

// The test's name, as PrintTo gives it for the row.
struct row_name {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<const Row*>& info) const
    {
        return testing::PrintToString(*info.param);
    }
};

// A row of the tables, run in the way its kind says: input, then end of
// input (a dialogue); standard input held open with nothing typed, where a
// program that reads nothing must end by itself; or each step's output
// awaited before its answer is typed. Every prompting program ties standard
// input to standard output, so the interactive rows guard that tie: a prompt
// that is not on screen while the program waits never arrives. (Taking out
// one explicit std::flush before a read changes nothing, since the tied read
// flushes anyway.)
class table_row : public testing::TestWithParam<const case_row*> {};

} // namespace suite_test
