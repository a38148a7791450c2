// The one shape of a table row in the tests: which program runs on what, and
// the exact bytes and status that must come out. The fixtures that tables in
// several files use are here (dialogue, without_input, interactive); those of
// the checks for the whole suite are in suite_wide_test.cpp (full_disk,
// filling_disk, failed_prompt, bad_input), and the manual pages' in
// manual_test.cpp (manual_example).

#pragma once

#include "dialogues.hpp"
#include "program_runner.hpp"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace suite_test {

// A table row, written with designated initialisers; what a row leaves out
// keeps its default (no input, no error, status 0, no files).
struct run_case {
    // The test is named after the program, then this: snake_case, and empty
    // where a table has one row a program.
    std::string name{};
    std::string input{}; // standard input, then its end
    std::string out{};
    std::string err{};
    int status = 0;
    std::string program{};                      // set for a whole table by for_program
    std::map<std::string, std::string> files{}; // written into the working directory first
    // For a run with standard input held open: output to await, then what to type.
    std::vector<std::pair<std::string, std::string>> steps{};
};

// The test's name: the program, then the row's name after an underscore, so
// that `ctest -R <program>` runs every test of a program.
std::string test_name(const run_case& row);

// Gives each row its name, for GoogleTest's PrintToStringParamName.
void PrintTo(const run_case& row, std::ostream* os);

// Tags every row of a table with the program it runs.
std::vector<run_case> for_program(const std::string& program, std::vector<run_case> rows);

// The whole numbers from `from` to `to`, counting down where `to` is the
// smaller, each followed by `separator`.
std::string numbers(int from, int to, const std::string& separator);

// A program of the build, as its programs.tsv lists it.
struct built_program {
    std::string name;
    std::string input_file; // the file it reads instead of standard input; empty for none
};

// Every program the build made.
const std::vector<built_program>& built_programs();

// The file `program` reads instead of standard input; empty if it reads standard input.
std::string input_file_of(const std::string& program);

// `text` as the programs' text streams write it: a Windows program writes
// each line end as "\r\n".
std::string as_written(const std::string& text);

// Compares a run with the row's out, err (both as_written) and status.
void expect_result(const run_result& got, const run_case& row);

// The fixed-output programs' runs (fixed_output_test.cpp), which the checks
// for the whole suite run too.
std::vector<run_case> fixed_output_runs();

// Input, then end of input: the program answers exactly.
class dialogue : public testing::TestWithParam<run_case> {};

// Standard input stays open and nothing is typed: a program that reads
// nothing ends by itself, with exactly its output.
class without_input : public testing::TestWithParam<run_case> {};

// Standard input stays open, and each step's output is awaited before its
// answer is typed. Every prompting program ties standard input to standard
// output, so this guards that tie: a prompt that is not on screen while the
// program waits never arrives. (Taking out one explicit std::flush before a
// read changes nothing, since the tied read flushes anyway.)
class interactive : public testing::TestWithParam<run_case> {};

} // namespace suite_test
