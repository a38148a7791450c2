// The fixed-output programs, each run with its standard input held open. The
// table is in checker/fixed_output_cases.cpp.

#include "cases.hpp"

namespace suite_test {
namespace {

INSTANTIATE_TEST_SUITE_P(fixed_output, without_input, rows_of(fixed_output_runs()), row_name());

} // namespace
} // namespace suite_test
