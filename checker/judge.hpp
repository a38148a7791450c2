// One case run against a program, and its verdict at a level, in plain words.

#pragma once

#include "program_runner.hpp"
#include "tables.hpp"

#include <chrono>
#include <cstddef>
#include <string>

namespace checker {

// What a run of a case showed.
struct observed_run {
    run_result result{};
    // Interactive: the output awaited in vain while the program went on
    // running, and what was to be typed after it.
    std::string unseen{};
    std::string unseen_typed{};
    bool unseen_awaited = false;
    // Without input: the program was still running while its input stayed open.
    bool ran_on = false;
    std::chrono::milliseconds time_limit{}; // the limit the run had after its input ended
    // The bytes of the longest valid standard output, of the input (which a
    // valid output may echo), and the most the run could write to each
    // output before it was stopped.
    std::size_t expected_size = 0;
    std::size_t input_size = 0;
    std::size_t output_cap = 0;
};

// Runs the case with `words`, in the way its kind says; `options` gives the
// environment and limits (its input, files and time limit come from the row;
// `time_limit` is the default where the row sets none; the row's locale, if
// any, is set as LC_ALL). An output cap in `options` is raised above twice
// the longest valid output of the row and all of its input, so that every
// valid output, one that echoes its input included, is kept whole.
observed_run execute(const command& words, const case_row& row, const run_options& options,
                     std::chrono::milliseconds time_limit);

struct verdict {
    bool passed = false;
    std::string message; // for a failure: what happened, in plain words, with the bytes shown
    // For a failure: what went wrong first, in words that are the same, but
    // for the numbers in them, for every case of the program where it went
    // the same way; and a hint at the usual reason for it, where there is one.
    std::string cause{};
    std::string hint{};
};

// Whether the run meets the case at `level`.
verdict judge(const case_row& row, const observed_run& run, check_level level);

// What the case does, for a reader: its input or files, in the notation of render.hpp.
std::string case_setting(const case_row& row);

// `text` as the programs checked write it: a Windows program writes each
// line end as "\r\n".
std::string as_written(const std::string& text);

} // namespace checker
