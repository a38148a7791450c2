// The limits of a case's run.

#include "case_limits.hpp"

#include <algorithm>

namespace checker {

std::string input_of(const case_row& row)
{
    std::string text = row.input;
    for (const auto& [name, content] : row.files) {
        // The blank keeps a file's content apart from the text before it, and adds one byte per
        // file to the size that unrun takes.
        text += " " + content;
    }
    for (const auto& [awaited, typed] : row.steps) {
        text += typed;
    }
    return text;
}

observed_run unrun(const case_row& row, std::chrono::milliseconds time_limit,
                   std::size_t output_cap)
{
    std::size_t expected_size = std::max(as_written(row.out).size(),
                                         row.exercise ? as_written(row.exercise->out).size() : 0);
    for (const auto& out : row.readings) {
        expected_size = std::max(expected_size, as_written(out).size());
    }
    const std::size_t input_size = input_of(row).size();
    // A cap of 0 stays 0 and is not raised. Otherwise an expected size of 10 and an input of 5 ask
    // for 2 * 15 + 65536 = 65566, which replaces a smaller cap and leaves a larger one alone.
    return {.time_limit = std::max(time_limit, row.time_limit),
            .expected_size = expected_size,
            .input_size = input_size,
            .output_cap = output_cap == 0
                              ? 0
                              : std::max(output_cap, 2 * (expected_size + input_size) + 65536)};
}

} // namespace checker
