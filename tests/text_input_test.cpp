// The text and file readers: numbers.txt and whole lines, in the runs that
// need more than the rows of cases/text_input_cases.cpp.

#include "cases.hpp"

#include <cstdlib>

namespace suite_test {
namespace {

// The files of a run in which numbers.txt holds `content`.
std::map<std::string, std::string> numbers_txt(const std::string& content)
{
    return {{input_file_of("total_from_file"), content}};
}

// A listing longer than the output buffer meets the full disk before the
// total: the program reports the failed write there and stops, and never
// reaches the text at the end, which would end it with another diagnostic.
TEST(total_from_file_full_disk, stops_a_long_listing)
{
    if (target_windows) {
        GTEST_SKIP() << "/dev/full is a POSIX notion";
    }
    const run_result got =
        run_program("total_from_file", {.files = numbers_txt(numbers(1, 20000, " ") + "x"),
                                        .stdout_path = "/dev/full"});
    expect_result(got, {.err = cannot_write, .status = 1, .program = "total_from_file"});
}

// numbers.txt fails to read part-way, through tests/read_error_shim.cpp: what
// was listed stays, then a line end and the reason, and no total.
TEST(total_from_file_read_error, is_never_taken_for_the_end_of_the_file)
{
#ifndef SUITE_READ_ERROR_SHIM
    GTEST_SKIP() << "the programs are linked statically or built for another machine, so "
                    "LD_PRELOAD cannot reach their reads";
#else
    struct failing_file {
        std::string name;
        std::string content;
        int failing_read; // the first read of numbers.txt that fails
        std::string out;
    };
    const std::vector<failing_file> rows{
        {"first_read", "1 2 3", 1, ""},
        // The second read would find the end: the 3 it would have ended is lost.
        {"read_after_the_last_number", "1 2 3", 2, "1 2 \n"},
        // The first read takes a buffer of blanks, whatever the library's size.
        {"read_after_a_full_buffer", std::string("1") + std::string(20000, ' ') + "2", 2, "1 \n"},
    };
    // Under AddressSanitizer the shim comes before its runtime, which the
    // runtime must be told to accept.
    std::string sanitizer_options = "verify_asan_link_order=0";
    if (const char* const inherited = std::getenv("ASAN_OPTIONS")) {
        sanitizer_options.insert(0, std::string(inherited) + ":");
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const run_result got =
            run_program("total_from_file",
                        {.files = numbers_txt(row.content),
                         .environment = {{"LD_PRELOAD", SUITE_READ_ERROR_SHIM},
                                         {"SUITE_FAILING_READ", std::to_string(row.failing_read)},
                                         {"ASAN_OPTIONS", sanitizer_options}}});
        expect_result(got, {.out = row.out,
                            .err = "cannot read numbers.txt: Input/output error\n",
                            .status = 1,
                            .program = "total_from_file"});
    }
#endif
}

} // namespace
} // namespace suite_test
