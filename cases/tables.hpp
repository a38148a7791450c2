// The one shape of a case, and the tables of cases: which program runs on
// what, the exact bytes and status that must come out, and the level at
// which the case counts. The project's tests (tests/) and suite_check both run
// these tables; nothing here knows GoogleTest.

#pragma once

#include "dialogues.hpp"

#include <chrono>
#include <cstddef>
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

// A table row: one of the row makers below for the common shapes, or
// designated initialisers for the others; what a row leaves out keeps its
// default (no input, no error, status 0, no files).
struct case_row {
    // The case is named after the program, then this: snake_case, and empty
    // where a table has one row a program.
    std::string name{};
    check_level level = check_level::unset; // every row of a table sets it
    std::string input{};                    // standard input, then its end
    std::string out{};
    // Standard error, byte for byte, each line without the "<program>: " that
    // starts it (written_err gives the whole); left out (on a failing run)
    // when any one line "<program>: ..." will do, even at exact.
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
    run_kind kind = run_kind::dialogue;
    // The exercise fixes no output but forbids a number: the run must end in
    // an orderly way (in any words, on either stream, with any exit status,
    // but not by a signal nor an uncaught exception), and no line of its
    // standard output may be a number.
    bool no_number_line = false;
    // Below its level another row stands in for this one (the exercise's own
    // reading of the same run), so it runs only from its level on.
    bool from_its_level = false;
    // Where the exercise is silent on a detail of the output (the sign of a
    // zero), the other outputs a faithful program may write: accepted below
    // the row's level, beside the row's own.
    std::vector<std::string> readings{};
    // The locale the program runs in (LC_ALL); empty for the C locale.
    std::string locale{};
};

// A locale that writes a decimal comma and groups the digits of large
// numbers; Debian's package locales-all holds it.
inline const std::string decimal_comma_locale = "de_DE.UTF-8";

// The row run in decimal_comma_locale, under a name of its own: the numbers
// must be read and written as in any other locale.
case_row in_decimal_comma_locale(case_row row);

// Why the row cannot run on this machine (its locale is not installed), or
// nothing.
std::string missing_locale(const case_row& row);

// The row makers, each row in one line. The level comes first: from which
// level the row counts.
//
// An answer: `input`, then standard output `out`, nothing on standard error,
// status 0.
case_row answered(check_level level, std::string name, std::string input, std::string out);

// A refusal: `input`, then standard output `out` (what came before the
// failure), the one line "<program>: <diagnostic>" on standard error, status 1.
case_row refused(check_level level, std::string name, std::string input, std::string out,
                 const std::string& diagnostic);

// A refusal that is one of our mends: the exercise gives `exercise_out` with
// status 0 instead, accepted at core; ours counts from sound.
case_row mended(std::string name, std::string input, std::string out, const std::string& diagnostic,
                std::string exercise_out);

// An interactive run of `program`, counted at core: each step's output
// awaited, then its answer typed; `out` is the whole output.
case_row prompted(std::string program, std::vector<std::pair<std::string, std::string>> steps,
                  std::string out);

// The row's standard error as the program writes it: "<program>: " before
// each line of row.err.
std::string written_err(const case_row& row);

// The case's name: the program, then the row's name after an underscore.
std::string test_name(const case_row& row);

// Gives each row its name, for GoogleTest's PrintToStringParamName.
void PrintTo(const case_row& row, std::ostream* os);

// Tags every row of a table with the program it runs. For a program that
// reads a file instead of standard input, a row's input (where it has one)
// becomes that file.
std::vector<case_row> for_program(const std::string& program, std::vector<case_row> rows);

// The whole numbers from `from` to `to`, counting down where `to` is the
// smaller, each followed by `separator`.
std::string numbers(int from, int to, const std::string& separator);

// A program of the suite.
struct program_info {
    std::string name;
    std::string input_file; // the file it reads instead of standard input; empty for none
};

// Every program of the build, in the order the build declares them.
const std::vector<program_info>& suite_programs();

// The file `program` reads instead of standard input; empty if it reads standard input.
std::string input_file_of(const std::string& program);

// What a run on one class of bad input ends with, when it is not the
// program's failure at its first read.
struct bad_outcome {
    check_level level = check_level::unset;
    std::string out{};
    int status = 1; // a failure unless an entry says 0
    std::optional<outcome> exercise{};
};

// A class of bad input that is a valid entry for the program: it answers
// `out`, with status 0 and nothing on standard error, counted from `level`.
bad_outcome taken_as_valid(check_level level, std::string out);

// A run on a seekable standard input, and the offset of its open file that
// the run must leave: just past the last character the program took.
struct unread_run {
    std::string name{};
    std::string input{};
    std::size_t start = 0; // the offset standard input is open at
    std::size_t left_at = 0;
    int status = 0;
};

// A program that reads, beside its rows: what it does on each class of bad
// input (bad_input_cases.cpp), and for one that reads standard input the
// runs that show the reading conventions (tests/conventions_test.cpp).
struct reader_entry {
    std::string program{};
    // A failure at the first read: what the program has written by then. The
    // exercise leaves such input open, so these runs count from sound.
    std::string before_failure{};
    // The classes of bad input that this program does not refuse at its first
    // read, what it does with them instead, and from which level that counts.
    std::map<std::string, bad_outcome> other_outcomes{};
    // Standard input ends part-way through an entry (or in the white space
    // before one), and the read after it fails: these bytes, then what the
    // program has written before that read.
    std::string partial_entry{};
    std::string before_read_error{};
    // The character after an entry stays unread, whatever it is, and a run
    // that fails leaves it just as well.
    std::vector<unread_run> leaves_unread{};
};

// The tables, one a folder of programs, each in its file <folder>_cases.cpp,
// and the bad input of every program that reads (bad_input_cases.cpp).
std::vector<case_row> fixed_output_cases(); // without input
std::vector<case_row> calculators_cases();
std::vector<case_row> input_loops_cases();
std::vector<case_row> text_input_cases();
std::vector<case_row> bad_input_cases();

// The programs that read, each folder's in its table file.
std::vector<reader_entry> calculators_readers();
std::vector<reader_entry> input_loops_readers();
std::vector<reader_entry> text_input_readers();
std::vector<reader_entry> all_readers();

// Moves the rows of `rows` to the end of `table`.
void append(std::vector<case_row>& table, std::vector<case_row> rows);

// Every case of every table above; throws std::logic_error when a row has no
// level, or two rows of a program the same name.
std::vector<case_row> all_cases();

// Whether suite_check runs the row at `level`: a row that takes long by design
// (the full scan of gcd_of_two) runs only from its own level on, since below
// it a slower program would fail it for time alone; so does a row that
// another stands in for below its level (from_its_level).
bool runs_at(const case_row& row, check_level level);

// The row of a table with this program and name; throws when there is none.
case_row row_named(const std::vector<case_row>& table, const std::string& program,
                   const std::string& name);

} // namespace checker
