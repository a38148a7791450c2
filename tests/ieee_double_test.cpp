// Real numbers computed and read as IEEE doubles, on every processor: each
// operation rounded to a double, and each number read correctly rounded. A
// 32-bit x86 build that computes in the x87 unit's 80-bit registers, or reads
// with a library whose reading assumes double arithmetic there, writes other
// digits for these inputs.

#include "cases.hpp"

namespace suite_test {
namespace {

// radius * radius * pi, rounded after each product: rounded once at the end
// the first area is 3.16202e-322 and the second 700.861.
INSTANTIATE_TEST_SUITE_P(circle_area_ieee_double, dialogue,
                         rows_of(for_program("circle_area",
                                             {
                                                 {.name = "subnormal_area_rounded_each_step",
                                                  .input = "1e-161\n",
                                                  .out = area_is("3.11261e-322")},
                                                 {.name = "area_rounded_each_step",
                                                  .input = "14.936242256096016\n",
                                                  .out = area_is("700.862")},
                                             })),
                         row_name());

std::map<std::string, std::string> numbers_txt(const std::string& content)
{
    return {{input_file_of("total_from_file"), content}};
}

INSTANTIATE_TEST_SUITE_P(
    total_from_file_ieee_double, dialogue,
    rows_of(for_program("total_from_file",
                        {
                            // Rounded to 64 bits of mantissa first, then to 53, the total is 2.
                            {.name = "total_rounded_once_to_a_double",
                             .out = totalled("2 2.22046e-16 ", "2.00001"),
                             .files = numbers_txt("2.000005 2.220462989909258e-16")},
                            // Read as 4.84598e+24 by libstdc++ 12's from_chars on x87.
                            {.name = "number_read_correctly_rounded",
                             .out = totalled("4.84597e+24 ", "4.84597e+24"),
                             .files = numbers_txt("4845975e18")},
                        })),
    row_name());

} // namespace
} // namespace suite_test
