// suite_check's verdicts at core against programs with one slip each
// (tests/learner_programs/), and the report they get: the summary first, each
// cause once, with a hint at it, and the cases that share it one line each.

#include "cases.hpp"
#include "render.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

namespace suite_test {
namespace {

namespace fs = std::filesystem;

// The small programs here are native scripts and C sources, built for the
// machine that runs the tests, and write "\n" line ends.
const char* skipped_here()
{
    if (target_windows) {
        return "this build's checker expects the CR LF line ends of Windows programs";
    }
    if (under_emulator()) {
        return "no program of this build takes part; the native build runs it";
    }
    return nullptr;
}

run_result check(const std::vector<std::string>& arguments)
{
    command words{SUITE_CHECK, "--level", "core"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_command(words, {.time_limit = 290s});
}

// A folder of its own for the programs a test builds; removed with the test.
class built_here : public testing::Test {
  protected:
    temporary_folder folder{"checker_report_"};
    fs::path dir = folder.path();

    // The command of a fixture: a script as it is, a C source built with
    // `cc` and no options, as a learner builds it.
    std::string command_for(const std::string& file)
    {
        if (!file.ends_with(".c")) {
            return learner_fixture(file);
        }
        std::string program = (dir / file.substr(0, file.size() - 2)).string();
        const run_result built = run_command({"cc", "-o", program, learner_fixture(file)});
        EXPECT_EQ(built.status, 0) << built.err;
        return program;
    }
};

void expect_holds(const std::string& report, const std::vector<std::string>& all_words)
{
    for (const auto& words : all_words) {
        EXPECT_NE(report.find(words), std::string::npos) << "missing: " << words << "\n" << report;
    }
}

// Whether the report names the case: shown in full, or on a line of the
// cases that share a cause.
bool names(const std::string& report, const std::string& name)
{
    return report.find("FAILED " + name + "\n") != std::string::npos ||
           report.find("\n    " + name + " (") != std::string::npos;
}

struct slip {
    std::string name;
    std::string program;
    std::string file;                // in tests/learner_programs/
    std::vector<std::string> failed; // cases that must fail
    std::vector<std::string> words;  // in the report
};

void PrintTo(const slip& row, std::ostream* os)
{
    *os << row.name;
}

const std::vector<slip> slips{
    {"quotient_written",
     "integer_quotient",
     "integer_quotient_writes_zero.py",
     {"integer_quotient: no_number_for_the_quotient"},
     {"integer_quotient, 1 case: it wrote a number for the quotient\n",
      "line 1 of standard output is a number:\n    0\u23ce\n"}},
    {"traceback_on_letters",
     "circle_area",
     "circle_area_traceback.py",
     {"circle_area: letters", "circle_area: end_of_input", "circle_area: bad_input_letters"},
     {"circle_area, ", " cases: it did not end normally: exit status 1, with standard error\n",
      "  it did not end normally: exit status 1, and ",
      "  what it wrote to standard error:\n    Traceback (most recent call last):\u23ce\n",
      "ValueError: could not convert string to float"}},
    {"short_line_buffer",
     "city_order",
     "city_order_short_buffer.c",
     {"city_order: long_name", "city_order: long_name_first_in_order"},
     {"city_order, 1 case: standard output differs in line 1, after \"\u2026y: The cities in "
      "alphabetical order are\u2420\"\n"}},
    {"single_precision_score",
     "grade_printer",
     "grade_printer_single_precision.c",
     {"grade_printer: just_below_ninety_in_double", "grade_printer: just_below_sixty_in_double"},
     {}},
    {"any_base",
     "sentinel_sum",
     "sentinel_sum_any_base.c",
     {"sentinel_sum: leading_zero_is_decimal", "sentinel_sum: hex_prefix_is_zero"},
     {"  Hint: a number is read up to the first character that cannot continue it: 5abc is 5 "
      "and 0x10 is 0"}},
    {"index_from_the_end",
     "lottery_coverage",
     "lottery_coverage_negative_index.py",
     {"lottery_coverage: minus_one_covers_nothing_before_the_last"},
     {}},
    {"trailing_blank",
     "welcome",
     "welcome_trailing_blank.sh",
     {"welcome: its run"},
     {"  Hint: a blank at the end of a line: the line must end right after its last word.\n"}},
    {"carriage_returns",
     "welcome",
     "welcome_crlf.sh",
     {"welcome: its run"},
     {"  Hint: CR LF line ends (\\r\\n): a line ends with \\n alone.\n"}},
};

class core_slip : public built_here, public testing::WithParamInterface<slip> {};

TEST_P(core_slip, fails_its_case_in_words_that_say_why)
{
    if (const char* why = skipped_here()) {
        GTEST_SKIP() << why;
    }
    const slip& row = GetParam();
    const run_result got = check({"--run", row.program + "=" + command_for(row.file), row.program});
    EXPECT_EQ(got.status, 1) << got.out << got.err;
    for (const auto& name : row.failed) {
        EXPECT_TRUE(names(got.out, name)) << "not failed: " << name << "\n" << got.out;
    }
    expect_holds(got.out, row.words);
}

INSTANTIATE_TEST_SUITE_P(checker, core_slip, testing::ValuesIn(slips),
                         testing::PrintToStringParamName());

// An int counter steps past the largest int after the scan's last candidate;
// built without options it wraps, divides by 0 and stops with SIGFPE, which
// only x86 raises.
TEST_F(built_here, counter_that_overflows_fails_the_largest_case)
{
    if (const char* why = skipped_here()) {
        GTEST_SKIP() << why;
    }
#if !defined(__x86_64__) && !defined(__i386__)
    GTEST_SKIP() << "elsewhere a division by 0 gives a number, and the scan goes on for minutes";
#endif
    const run_result got =
        check({"--run", "gcd_of_two=" + command_for("gcd_of_two_int_counter.c"), "gcd_of_two"});
    EXPECT_EQ(got.status, 1) << got.out << got.err;
    EXPECT_NE(got.out.find("FAILED gcd_of_two: scan_ends_at_the_largest_int\n"), std::string::npos)
        << got.out;
    EXPECT_NE(got.out.find("gcd_of_two, 1 case: it crashed: signal SIGFPE"), std::string::npos)
        << got.out;
}

// The number of cases of each program in the report's summary, passed and in all.
std::map<std::string, std::pair<int, int>> summary_of(const std::string& report)
{
    std::map<std::string, std::pair<int, int>> counts;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(": ");
        const std::size_t slash = line.find('/', colon);
        if (colon != std::string::npos && slash != std::string::npos && line.ends_with(" passed") &&
            line.find(' ') == colon + 1) {
            counts[line.substr(0, colon)] = {std::stoi(line.substr(colon + 2)),
                                             std::stoi(line.substr(slash + 1))};
        }
    }
    return counts;
}

// The cases of `program` at a level above core, where the exercise leaves the
// input open.
int open_rows(const std::string& program)
{
    const std::vector<run_case> all = all_cases();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const run_case& row) {
        return row.program == program && row.level != check_level::core && !row.exercise;
    }));
}

// Whether the tables have rows of `program`.
bool has_rows(const std::string& program)
{
    return std::any_of(table_rows().begin(), table_rows().end(),
                       [&](const run_case& row) { return row.program == program; });
}

// A program that writes nothing passes no case but integer_quotient's, whose
// exercise lets it end without a number, and lottery_coverage's where the
// exercise fixes no output: it writes no prompt, and on input the exercise
// leaves open nothing is fixed.
TEST(checker_verdicts, a_program_that_writes_nothing_passes_almost_no_case)
{
    if (const char* why = skipped_here()) {
        GTEST_SKIP() << why;
    }
    std::vector<std::string> arguments;
    for (const auto& program : suite_programs()) {
        arguments.insert(arguments.end(),
                         {"--run", program.name + "=" + learner_fixture("nothing.sh")});
    }
    const run_result got = check(arguments);
    EXPECT_EQ(got.status, 1) << got.err;
    const auto counts = summary_of(got.out);
    // A program without rows has no line (every_built_program names it).
    for (const auto& program : suite_programs()) {
        EXPECT_EQ(counts.contains(program.name), has_rows(program.name))
            << program.name << ": a line in the report for a program with rows, and only then";
    }
    for (const auto& [program, count] : counts) {
        const int passes = program == "integer_quotient"   ? count.second
                           : program == "lottery_coverage" ? open_rows(program)
                                                           : 0;
        EXPECT_EQ(count.first, passes) << program;
    }
}

// One fault, written the same way in many cases, is one cause: shown once in
// full with its hint, and each other case a line.
TEST(checker_report, names_one_fault_once)
{
    if (const char* why = skipped_here()) {
        GTEST_SKIP() << why;
    }
    const run_result got =
        check({"--run", "circle_area=" + learner_fixture("circle_area_rounded.py"), "circle_area"});
    EXPECT_EQ(got.status, 1) << got.err;
    const std::string& report = got.out;
    EXPECT_LE(std::count(report.begin(), report.end(), '\n'), 60) << report;
    EXPECT_TRUE(report.starts_with("Level core: the exercise as written.")) << report;
    const std::vector<run_case> all = all_cases();
    const auto cases = std::count_if(all.begin(), all.end(), [](const run_case& row) {
        return row.program == "circle_area" && runs_at(row, check_level::core);
    });
    const std::string summary = std::string("/").append(std::to_string(cases)).append(" passed\n");
    EXPECT_LT(report.find(summary), report.find("FAILED ")) << report;
    EXPECT_EQ(report.find("FAILED "), report.rfind("FAILED ")) << report;
    expect_holds(report, {" cases: standard output differs in line 1, after \"" + radius_prompt +
                              "The area is\u2420\"\n",
                          "  Hint: real numbers are written with six significant digits",
                          " more:\n    circle_area: radius_one (typed: 1\u23ce)\n"});
}

// A long line is cut around its first difference, on both sides, so that the
// expected bytes after it stay in sight.
TEST(checker_report, cuts_a_long_line_around_its_difference)
{
    const std::string expected = std::string(200, 'a') + "XYZ" + std::string(10, 'b') + "\n";
    const std::string actual = std::string(200, 'a') + "xyz\n";
    const std::size_t at = first_difference(expected, actual).value_or(0);
    ASSERT_EQ(at, 200U);
    const std::string shown_expected = shown_block(expected, "", at, "", false);
    const std::string shown_actual = shown_block(actual, "", at, "here");
    EXPECT_NE(shown_expected.find("XYZbbbbbbbbbb\u23ce"), std::string::npos) << shown_expected;
    EXPECT_TRUE(shown_expected.starts_with("\u2026aaa")) << shown_expected;
    EXPECT_EQ(shown_expected.find('^'), std::string::npos) << shown_expected;
    // Both windows start at the same column, so the caret stands under both.
    EXPECT_EQ(shown_expected.substr(0, shown_expected.find('X')),
              shown_actual.substr(0, shown_actual.find('x')));
    std::string caret_line(shown_expected.find('X') - 2, ' ');
    caret_line += "^ here\n";
    EXPECT_NE(shown_actual.find(caret_line), std::string::npos) << shown_actual;
}

} // namespace
} // namespace suite_test
