// The one shape of a table row in the tests: which program runs on what, and
// the exact bytes and status that must come out. Each kind of run has its
// fixture here; the tables instantiate them.

#pragma once

#include "program_runner.hpp"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace suite_test {

// What every program says when a whole number was expected and not found.
inline const std::string whole_number_expected =
    "expected a whole number from -2147483648 to 2147483647";

struct run_case {
    std::string name;  // alphanumeric: the test's name
    std::string input; // standard input, then its end
    std::string out;
    std::string err;
    int status = 0;
    std::string program;                      // set for a whole table by for_program
    std::map<std::string, std::string> files; // written into the working directory first
    // For a run with standard input held open: output to await, then what to type.
    std::vector<std::pair<std::string, std::string>> steps;
};

// Gives each row its name, for GoogleTest's PrintToStringParamName.
void PrintTo(const run_case& row, std::ostream* os);

// `text` written `times` times over.
std::string repeated(const std::string& text, int times);

// Tags every row of a table with the program it runs.
std::vector<run_case> for_program(const std::string& program, std::vector<run_case> rows);

void expect_result(const run_result& got, const run_case& row);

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
