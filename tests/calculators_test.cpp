// The single-entry calculators: one prompt or two, one result. Their tables
// are in checker/calculators_cases.cpp.

#include "cases.hpp"

namespace suite_test {
namespace {

INSTANTIATE_TEST_SUITE_P(circle_area, dialogue, rows_of(circle_area_cases()), row_name());
INSTANTIATE_TEST_SUITE_P(circle_area_reals, dialogue, rows_of(circle_area_real_cases()),
                         row_name());
INSTANTIATE_TEST_SUITE_P(divisible_by_2_and_3, dialogue, rows_of(divisible_cases()), row_name());
INSTANTIATE_TEST_SUITE_P(hi_five_even, dialogue, rows_of(hi_five_cases()), row_name());
INSTANTIATE_TEST_SUITE_P(gcd_of_two, dialogue, rows_of(gcd_cases()), row_name());
// grade_printer and grade_lookup split the work differently but must not differ
// by a byte, so both run the same table.
INSTANTIATE_TEST_SUITE_P(grade_printer, dialogue, rows_of(grade_cases("grade_printer")),
                         row_name());
INSTANTIATE_TEST_SUITE_P(grade_lookup, dialogue, rows_of(grade_cases("grade_lookup")), row_name());
INSTANTIATE_TEST_SUITE_P(zodiac_year, dialogue, rows_of(zodiac_cases()), row_name());
INSTANTIATE_TEST_SUITE_P(hex_digit_value, dialogue, rows_of(hex_digit_cases()), row_name());
INSTANTIATE_TEST_SUITE_P(calculators, interactive, rows_of(calculator_dialogues()), row_name());

} // namespace
} // namespace suite_test
