// The input loops: a run of entries, a fixed table, a sentinel. Their tables
// are in checker/input_loops_cases.cpp.

#include "cases.hpp"

namespace suite_test {
namespace {

INSTANTIATE_TEST_SUITE_P(sentinel_sum, dialogue, rows_of(sentinel_cases()), row_name());
INSTANTIATE_TEST_SUITE_P(matrix_sum, dialogue, rows_of(matrix_cases()), row_name());
INSTANTIATE_TEST_SUITE_P(lottery_coverage, dialogue, rows_of(lottery_cases()), row_name());
INSTANTIATE_TEST_SUITE_P(guess_birthday, dialogue, rows_of(birthday_cases()), row_name());
INSTANTIATE_TEST_SUITE_P(input_loops, interactive, rows_of(input_loop_dialogues()), row_name());

} // namespace
} // namespace suite_test
