// The limits of a case's run, the same wherever it runs: suite_check's runner
// or the page's check in a browser.

#pragma once

#include "judge.hpp"
#include "tables.hpp"

#include <chrono>
#include <cstddef>
#include <string>

namespace checker {

// How long a case may run after its input ended, unless its row gives more.
inline constexpr std::chrono::milliseconds default_time_limit = std::chrono::seconds(5);
// The most a case may write to each output before it is stopped, unless the
// row's own output asks for more.
inline constexpr std::size_t default_output_cap = std::size_t{1} << 20U;

// The input of the case, typed or in its file.
std::string input_of(const case_row& row);

// A run of the row not yet made: its time limit (the longer of `time_limit`
// and the row's own), the sizes of its longest valid output and of its input
// (which a valid output may echo: city_order writes back a line of any
// length), and its output cap, raised from `output_cap` (where that is not
// 0) above twice both, so that every valid output is kept whole.
observed_run unrun(const case_row& row, std::chrono::milliseconds time_limit,
                   std::size_t output_cap);

} // namespace checker
