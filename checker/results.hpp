// The results of a check for the tools teachers use: Exercism's results.json,
// Gradescope's, and for a class a table and a spreadsheet of learners by program.

#pragma once

#include "judge.hpp"
#include "tables.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace checker {

// One check of one learner's programs (or of anyone's).
struct check_results {
    check_level level = check_level::core;
    // When not empty, no case could run, and this says why.
    std::string error{};
    bool checker_failed = false; // the error is a fault of the checker itself
    std::vector<case_row> cases{};
    std::vector<verdict> verdicts{}; // one a case
    std::vector<std::string>
        outputs{}; // the start of what each case's run wrote to standard output
    std::map<std::string, std::string> commands{}; // each program checked, as the report shows it
};

// The case as a learner can run it in a shell, in the folder of their
// program: `printf '5\n' | python3 circle_area.py`, with the files it needs
// made first; each program run by its command in `commands` (as the report
// shows it), ./<program> where it has none.
std::string test_code(const case_row& row, const std::map<std::string, std::string>& commands = {});

// Exercism's results.json, version 2, with no key that version does not define.
std::string exercism_json(const check_results& results);

// How Gradescope's results weigh the cases: each program the same (one point
// a program, the share of its cases passed), or one point a case.
enum class gradescope_points { program, case_ };

// Gradescope's autograder results.json, with the fields of its documented
// format alone.
std::string gradescope_json(const check_results& results,
                            gradescope_points points = gradescope_points::program);

// A learner of a class, by the name of their folder, with the cases passed
// and run of each program found.
struct learner_counts {
    std::string learner;
    std::map<std::string, std::pair<std::size_t, std::size_t>> counts{};
    std::string error{};
    bool passed = false;              // every case passed, and no error
    std::set<std::string> left_out{}; // the long cases that --quick left out
};

// The part of a class, from 0 to parts - 1, that a learner falls in: FNV-1a
// (64 bits) of the bytes of the folder's name, modulo parts. It depends on the
// name alone, so every machine puts a learner in the same part.
std::size_t part_of(const std::string& learner, std::size_t parts);

// A learner's folder name as a terminal shows it: printable characters (UTF-8
// included) as they are, a backslash as \\, and every other byte (escape,
// line end, a byte that is no UTF-8) as \xHH, so that no name moves the
// cursor, breaks a row or hides another.
std::string shown_name(const std::string& name);

// The columns that a UTF-8 text takes on a terminal: a combining mark none,
// a wide (East Asian) character two, any other one.
std::size_t display_width(const std::string& text);

// What a class's results of one learner were checked by and with: the
// version of suite_check, a fingerprint of its case tables, the level and
// --quick. Results of another suite or level do not join.
struct class_settings {
    check_level level = check_level::core;
    bool quick = false;
};

// The results file of one learner of a class, for --merge: the suite, the
// settings, the learner, the class's size and part, and the counts.
std::string learner_results_json(const learner_counts& learner, const class_settings& settings,
                                 std::size_t class_size, const std::string& part);

// What a learner's results file holds, once checked to be one of this suite.
struct learner_results {
    learner_counts counts;
    std::size_t class_size = 0;
};

// Reads a learner's results file; throws std::invalid_argument with words
// that say why it cannot join (not such a file, another suite version, another
// level or --quick).
learner_results read_learner_results(const std::string& text, const class_settings& settings);

// Whether the learner a results file holds, as JSON wrote it (a byte that is
// no UTF-8 became U+FFFD), is the learner of that name.
bool same_learner(const std::string& written, const std::string& name);

// passed and run, for each program of the results.
std::map<std::string, std::pair<std::size_t, std::size_t>> counts_of(const check_results& results);

// The table of learners by program, passed/run in each cell ("-" where a
// learner has no such program), for a terminal: names shown by shown_name,
// columns aligned by display width.
std::string class_table(const std::vector<learner_counts>& learners);

// The same as comma-separated values: a first line of the programs, a second
// of each program's number of cases, then a line a learner with the cases
// passed (empty where the program was not found) and in all ("error" where
// none could run). A cell that a spreadsheet would take for a formula starts
// with a quote.
std::string class_csv(const std::vector<learner_counts>& learners);

// The file of a learner in a class: `file`'s stem, "-", the learner, then
// `file`'s extension, in `file`'s folder (results.json: results-alice.json).
std::string learner_file(const std::string& file, const std::string& learner);

} // namespace checker
