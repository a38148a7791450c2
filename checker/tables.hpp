// The one shape of a case, and the tables of cases: which program runs on
// what, the exact bytes and status that must come out, and the level at
// which the case counts. The project's tests (tests/) and suite_check both run
// these tables; nothing here knows GoogleTest.

#pragma once

#include "dialogues.hpp"

#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace checker {

using namespace std::chrono_literals;

// The programs checked are Windows programs (a build for Windows): their
// standard streams are text streams, so each line end is "\r\n", and a few
// of their runs differ.
inline constexpr bool windows_programs = SUITE_TARGET_WINDOWS != 0;

// How strictly a case is checked. Every case, at every level, must end in time
// and not by a signal; beyond that, a case counts from its own level up:
// - core: what the exercise fixes: its dialogues, examples and edge cases,
//   the reading and writing conventions, the flush before each read.
// - sound: the failure rule on input that the exercise leaves open: no
//   result line, one line "<program>: ..." on standard error, status 1, in
//   any words.
// - exact: our own bytes, the words of each diagnostic included, and our own
//   choices where the exercise leaves a valid result open.
enum class check_level { unset, core, sound, exact };

// "core", "sound" or "exact".
const char* name_of(check_level level);

// How a case runs.
enum class run_kind {
    dialogue,      // the input, then end of input
    without_input, // standard input held open, nothing typed: the program must end by itself
    interactive,   // standard input held open; each step's output awaited before it is typed
};

// The exercise's own outcome of a case whose expectation is one of our mends
// (a refusal where the exercise writes a result): accepted at core, beside
// the mended one. Nothing on standard error.
struct outcome {
    std::string out{};
    int status = 0;
};

// A table row, written with designated initialisers; what a row leaves out
// keeps its default (no input, no error, status 0, no files).
struct run_case {
    // The case is named after the program, then this: snake_case, and empty
    // where a table has one row a program.
    std::string name{};
    check_level level = check_level::unset; // every row of a table sets it
    std::string input{};                    // standard input, then its end
    std::string out{};
    // Standard error, byte for byte; left out (on a failing run) when any one
    // line "<program>: ..." will do, even at exact.
    std::optional<std::string> err = std::string();
    int status = 0;
    // How long the run may take after its input ended; zero for the runner's default.
    std::chrono::milliseconds time_limit{};
    std::string program{};                      // set for a whole table by for_program
    std::map<std::string, std::string> files{}; // written into the working directory first
    // For an interactive run: output to await, then what to type.
    std::vector<std::pair<std::string, std::string>> steps{};
    // The exercise's own outcome, where this row is one of our mends.
    std::optional<outcome> exercise{};
    run_kind kind = run_kind::dialogue; // set for a whole table by its function
    // The exercise fixes no output but forbids a number: the run must end
    // normally, and no line of its standard output may be a number.
    bool no_number_line = false;
};

// The case's name: the program, then the row's name after an underscore.
std::string test_name(const run_case& row);

// Gives each row its name, for GoogleTest's PrintToStringParamName.
void PrintTo(const run_case& row, std::ostream* os);

// Tags every row of a table with the program it runs.
std::vector<run_case> for_program(const std::string& program, std::vector<run_case> rows);

// Tags every row of a table as an interactive run.
std::vector<run_case> interactive_rows(std::vector<run_case> rows);

// The whole numbers from `from` to `to`, counting down where `to` is the
// smaller, each followed by `separator`.
std::string numbers(int from, int to, const std::string& separator);

// A program of the suite.
struct program_info {
    std::string name;
    std::string input_file; // the file it reads instead of standard input; empty for none
};

// The twenty programs, in the order of the tables.
const std::vector<program_info>& suite_programs();

// The file `program` reads instead of standard input; empty if it reads standard input.
std::string input_file_of(const std::string& program);

// The tables, each a function that both the tests and suite_check call.
std::vector<run_case> fixed_output_runs();      // without input
std::vector<run_case> circle_area_cases();      // the ten radii and the failures
std::vector<run_case> circle_area_real_cases(); // the grammar of a real number
std::vector<run_case> divisible_cases();
std::vector<run_case> hi_five_cases();
std::vector<run_case> gcd_cases();
std::vector<run_case> grade_cases(const std::string& program); // grade_printer, grade_lookup
std::vector<run_case> zodiac_cases();
std::vector<run_case> hex_digit_cases();
std::vector<run_case> calculator_dialogues(); // interactive
std::vector<run_case> sentinel_cases();
std::vector<run_case> matrix_cases();
std::vector<run_case> lottery_cases();
std::vector<run_case> birthday_cases();
std::vector<run_case> input_loop_dialogues(); // interactive
std::vector<run_case> total_cases();
std::vector<run_case> city_cases();
std::vector<run_case> text_input_dialogues(); // interactive
// Each program that reads, on each class of bad input (empty, letters, ...).
std::vector<run_case> bad_input_cases();
// Rows that catch the slips a reader of each exercise easily makes.
std::vector<run_case> core_rows();

// Every case of every table above; throws std::logic_error when a row has no
// level, or two rows of a program the same name.
std::vector<run_case> all_cases();

// The row of a table with this program and name; throws when there is none.
run_case row_named(const std::vector<run_case>& table, const std::string& program,
                   const std::string& name);

} // namespace checker
