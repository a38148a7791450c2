// The single-entry calculators: one prompt or two, one result. Their tables
// are in checker/calculators_cases.cpp.

#include "cases.hpp"

namespace suite_test {
namespace {

INSTANTIATE_TEST_SUITE_P(circle_area, dialogue, testing::ValuesIn(circle_area_cases()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(circle_area_reals, dialogue, testing::ValuesIn(circle_area_real_cases()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(divisible_by_2_and_3, dialogue, testing::ValuesIn(divisible_cases()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(hi_five_even, dialogue, testing::ValuesIn(hi_five_cases()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(gcd_of_two, dialogue, testing::ValuesIn(gcd_cases()),
                         testing::PrintToStringParamName());
// grade_printer and grade_lookup split the work differently but must not differ
// by a byte, so both run the same table.
INSTANTIATE_TEST_SUITE_P(grade_printer, dialogue, testing::ValuesIn(grade_cases("grade_printer")),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(grade_lookup, dialogue, testing::ValuesIn(grade_cases("grade_lookup")),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(zodiac_year, dialogue, testing::ValuesIn(zodiac_cases()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(hex_digit_value, dialogue, testing::ValuesIn(hex_digit_cases()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(calculators, interactive, testing::ValuesIn(calculator_dialogues()),
                         testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
