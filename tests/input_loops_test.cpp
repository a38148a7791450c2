// The input loops: a run of entries, a fixed table, a sentinel. Their tables
// are in checker/input_loops_cases.cpp.

#include "cases.hpp"

namespace suite_test {
namespace {

INSTANTIATE_TEST_SUITE_P(sentinel_sum, dialogue, testing::ValuesIn(sentinel_cases()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(matrix_sum, dialogue, testing::ValuesIn(matrix_cases()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(lottery_coverage, dialogue, testing::ValuesIn(lottery_cases()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(guess_birthday, dialogue, testing::ValuesIn(birthday_cases()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(input_loops, interactive, testing::ValuesIn(input_loop_dialogues()),
                         testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
