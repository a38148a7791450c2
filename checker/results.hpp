// The results of a check for the tools teachers use: Exercism's results.json,
// Gradescope's, and for a class a table and a spreadsheet of learners by program.

#pragma once

#include "judge.hpp"
#include "tables.hpp"

#include <map>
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
    std::vector<run_case> cases{};
    std::vector<verdict> verdicts{}; // one a case
    std::vector<std::string>
        outputs{}; // the start of what each case's run wrote to standard output
    std::map<std::string, std::string> commands{}; // each program checked, as the report shows it
};

// The case as a learner can run it in a shell, in the folder of their
// program: `printf '5\n' | ./circle_area`, with the files it needs made first.
std::string test_code(const run_case& row);

// Exercism's results.json, version 2.
std::string exercism_json(const check_results& results);

// Gradescope's autograder results.json: one point a case.
std::string gradescope_json(const check_results& results);

// A learner of a class, by the name of their folder, with the cases passed
// and run of each program found.
struct learner_counts {
    std::string learner;
    std::map<std::string, std::pair<std::size_t, std::size_t>> counts{};
    std::string error{};
};

// passed and run, for each program of the results.
std::map<std::string, std::pair<std::size_t, std::size_t>> counts_of(const check_results& results);

// The table of learners by program, passed/run in each cell ("-" where a
// learner has no such program), for a terminal.
std::string class_table(const std::vector<learner_counts>& learners);

// The same as comma-separated values: a first line of the programs, a second
// of each program's number of cases, then a line a learner with the cases
// passed (empty where the program was not found).
std::string class_csv(const std::vector<learner_counts>& learners);

// The file of a learner in a class: `file`'s stem, "-", the learner, then
// `file`'s extension, in `file`'s folder (results.json: results-alice.json).
std::string learner_file(const std::string& file, const std::string& learner);

} // namespace checker
