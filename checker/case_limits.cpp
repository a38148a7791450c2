// The limits of a case's run.

#include "case_limits.hpp"

#include <algorithm>

namespace checker {

case_run unrun(const run_case& row, std::chrono::milliseconds time_limit, std::size_t output_cap)
{
    const std::size_t expected_size = std::max(
        as_written(row.out).size(), row.exercise ? as_written(row.exercise->out).size() : 0);
    return {.time_limit = std::max(time_limit, row.time_limit),
            .expected_size = expected_size,
            .output_cap = output_cap == 0 ? 0 : std::max(output_cap, 2 * expected_size + 65536)};
}

} // namespace checker
