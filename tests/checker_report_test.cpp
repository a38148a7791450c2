// suite_check's verdicts at core against programs with one slip each
// (tests/learner_programs/), and the report they get: the summary first, each
// cause once, with a hint at it, and the cases that share it one line each.

#include "cases.hpp"
#include "render.hpp"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <langinfo.h>
#include <map>
#include <sstream>
#include <tuple>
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
    // The traceback shown by its last lines, the exception among them.
    {"traceback_on_letters",
     "circle_area",
     "circle_area_traceback.py",
     {"circle_area: letters", "circle_area: end_of_input", "circle_area: bad_input_letters"},
     {"circle_area, ", " cases: it ended on an uncaught exception: ValueError\n",
      "  it did not end normally: exit status 1, and ",
      "  what it wrote to standard error:\n    Traceback (most recent call last):\u23ce\n",
      "    ValueError: could not convert string to float: '0x10'\u23ce\n"}},
    {"short_line_buffer",
     "city_order",
     "city_order_short_buffer.c",
     {"city_order: long_name", "city_order: long_name_first_in_order"},
     {"city_order, 2 cases: standard output differs in line 1, where it writes back its "
      "input\n"}},
    {"single_precision_score",
     "grade_printer",
     "grade_printer_single_precision.c",
     {"grade_printer: just_below_ninety_in_double", "grade_printer: just_below_sixty_in_double"},
     {}},
    {"any_base",
     "sentinel_sum",
     "sentinel_sum_any_base.c",
     {"sentinel_sum: leading_zero_is_decimal", "sentinel_sum: hex_prefix_is_zero"},
     {"  Hint: a number is read up to the first character that cannot continue it: 010 is ten; "
      "what follows stays for the next read.\n",
      "  Hint: a number is read up to the first character that cannot continue it: 0x10 is 0 "
      "(the x ends it); what follows stays for the next read.\n"}},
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

// Programs written to the exercise alone, each in a way that it allows and
// the suite's own programs do not take: every one passes core, natively and
// in the sandbox.
struct faithful {
    std::string name;
    std::string program;
    std::string file; // in tests/learner_programs/
};

void PrintTo(const faithful& row, std::ostream* os)
{
    *os << row.name;
}

const std::vector<faithful> faithful_programs{
    // The exercise leaves the wording, the stream and the exit status open.
    {"quotient_refused_on_standard_error", "integer_quotient",
     "integer_quotient_error_on_stderr.py"},
    {"quotient_refused_with_status_two", "integer_quotient",
     "integer_quotient_own_words_status_2.c"},
    {"quotient_refused_on_standard_output", "integer_quotient",
     "integer_quotient_message_on_stdout.sh"},
    // It says nothing of the sign of zero.
    {"minus_zero_listed_as_zero", "total_from_file", "total_from_file_zero_unsigned.py"},
    {"file_read_to_the_letter", "total_from_file", "total_from_file_as_the_exercise.py"},
    // A line reader answers once the line of the 0 has ended.
    {"entries_read_line_by_line", "lottery_coverage", "lottery_coverage_line_reader.py"},
    // A line of any length, taken whole: a first line of 1 MiB is echoed.
    {"line_of_any_length_echoed", "city_order", "city_order_whole_line.py"},
};

class faithful_program : public built_here,
                         public testing::WithParamInterface<std::tuple<faithful, bool>> {};

TEST_P(faithful_program, passes_core)
{
    if (const char* why = skipped_here()) {
        GTEST_SKIP() << why;
    }
    const faithful& row = std::get<0>(GetParam());
    const bool sealed = std::get<1>(GetParam());
    std::vector<std::string> arguments{"--run", row.program + "=" + command_for(row.file),
                                       row.program};
    if (sealed) {
        arguments.insert(arguments.begin(), "--sandbox");
    }
    const run_result got = check(arguments);
    const auto counts = summary_of(got.out);
    const auto rows = std::count_if(table_rows().begin(), table_rows().end(), [&](const auto& r) {
        return r.program == row.program && runs_at(r, check_level::core) &&
               cannot_run_here(r).empty();
    });
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    ASSERT_TRUE(counts.contains(row.program)) << got.out << got.err;
    EXPECT_EQ(counts.at(row.program),
              std::make_pair(static_cast<int>(rows), static_cast<int>(rows)))
        << got.out;
}

INSTANTIATE_TEST_SUITE_P(checker, faithful_program,
                         testing::Combine(testing::ValuesIn(faithful_programs), testing::Bool()),
                         [](const auto& named) {
                             return std::get<0>(named.param).name +
                                    (std::get<1>(named.param) ? "_in_the_sandbox" : "_natively");
                         });

// A learner's Python versions of the programs (bench/learner/NAME.py, which
// bench/check.mjs times in the page beside the native check) pass every case
// of their program at core, in one check, as the benchmark needs them to. A
// program added later needs none to pass the tests.
class bench_learners : public built_here {};

// The programs of bench/learner/, by their files' names.
std::vector<std::string> bench_learner_programs()
{
    std::vector<std::string> programs;
    for (const auto& entry : std::filesystem::directory_iterator(SUITE_BENCH_LEARNERS)) {
        if (entry.path().extension() == ".py") {
            programs.push_back(entry.path().stem().string());
        }
    }
    return programs;
}

TEST_F(bench_learners, pass_every_case_at_core)
{
    if (const char* why = skipped_here()) {
        GTEST_SKIP() << why;
    }
    const std::vector<std::string> programs = bench_learner_programs();
    ASSERT_FALSE(programs.empty());
    std::vector<std::string> arguments;
    for (const auto& name : programs) {
        arguments.insert(arguments.end(),
                         {"--run", name + "=/usr/bin/python3 " +
                                       learner_fixture(name + ".py", SUITE_BENCH_LEARNERS)});
    }
    const run_result got = check(arguments);
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    const auto counts = summary_of(got.out);
    for (const auto& name : programs) {
        const auto rows =
            std::count_if(table_rows().begin(), table_rows().end(), [&](const auto& r) {
                return r.program == name && runs_at(r, check_level::core) &&
                       cannot_run_here(r).empty();
            });
        ASSERT_TRUE(counts.contains(name)) << got.out << got.err;
        EXPECT_EQ(counts.at(name), std::make_pair(static_cast<int>(rows), static_cast<int>(rows)))
            << got.out;
    }
}

// A wrong program, the level it is checked at, and the first cause of its
// report, with the hint under it or none: each hint is earned by one row here
// and refused to another, whose fault looks alike but is not its reason.
struct first_cause {
    std::string name;
    std::string program;
    std::string file; // in tests/learner_programs/
    std::string level;
    std::string cause; // after "<program>, N cases: "
    std::string hint;  // empty for none
};

void PrintTo(const first_cause& row, std::ostream* os)
{
    *os << row.name;
}

// The cause of an output whose line 1 holds another word than expected.
std::string differs(const std::string& expected, const std::string& written)
{
    return "standard output differs in line 1: \"" + expected + "\" expected, \"" + written +
           "\" written";
}

const std::string reading_rule =
    "a number is read up to the first character that cannot continue it: ";

const std::vector<first_cause> first_causes{
    // Another pi: a value that differs, not six digits written otherwise.
    {"other_pi", "circle_area", "circle_area_other_pi.py", "core", differs("78.5397", "78.5398"),
     "the value differs: 78.5397 expected, 78.5398 written"},
    // The same value in full: six significant digits, not another value.
    {"full_precision", "circle_area", "circle_area_full_precision.py", "core",
     differs("78.5397", "78.53975"),
     "real numbers are written with six significant digits, trailing zeros dropped, as C++ "
     "streams and printf's %g write them: 78.53975 is written 78.5397"},
    // The user's locale: a decimal comma under de_DE.UTF-8.
    {"locale_formatted_area", "circle_area", "circle_area_locale_format.py", "core",
     differs("1256.64", "1256,64"),
     "a number written in the user's locale: this case runs with LC_ALL=de_DE.UTF-8, where "
     "1256.64 is written 1256,64; the numbers are written as in the C locale, whatever the "
     "locale"},
    // Entries on later lines never read: a word differs, no number is read in part.
    {"first_line_only", "lottery_coverage", "lottery_coverage_first_line_only.py", "core",
     differs("cover", "don't"), ""},
    // A wrong word after input with leading zeros: no hint at the reading rule.
    {"wrong_word", "gcd_of_two", "gcd_of_two_wrong_word.py", "core", differs("for", "of"), ""},
    {"leading_zero_read_as_octal", "sentinel_sum", "sentinel_sum_any_base.c", "core",
     differs("10", "8"), reading_rule + "010 is ten; what follows stays for the next read"},
    {"exit_status_one", "welcome", "welcome_status_one.sh", "core",
     "it did not end normally: exit status 1, nothing on standard error",
     "an exit status other than 0: the program must end with status 0 (return 0 from main)"},
    {"trailing_blank", "welcome", "welcome_trailing_blank.sh", "core", differs("\u23ce", "\u2420"),
     "a blank at the end of a line: the line must end right after its last word"},
    {"carriage_return", "welcome", "welcome_crlf.sh", "core", differs("\u23ce", "\u240d"),
     R"(CR LF line ends (\r\n): a line ends with \n alone)"},
    // The suite's own rule is hinted at where it is what differs, not elsewhere.
    {"exercise_at_sound", "total_from_file", "total_from_file_as_the_exercise.py", "sound",
     differs("\u23ce", "1"),
     "this level asks for the suite's own rule for bad input, which the exercise does not ask "
     "for: no result line, one line \"total_from_file: ...\" on standard error, and exit status "
     "1. A program written to the exercise alone passes core"},
    {"trailing_blank_at_sound", "welcome", "welcome_trailing_blank.sh", "sound",
     differs("\u23ce", "\u2420"),
     "a blank at the end of a line: the line must end right after its last word"},
    {"quotient_written", "integer_quotient", "integer_quotient_writes_zero.py", "core",
     "it wrote a number for the quotient", ""},
};

// The first cause of a report, and the line after it.
std::pair<std::string, std::string> first_cause_of(const std::string& report,
                                                   const std::string& program)
{
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(" case: ") != std::string::npos
                                      ? line.find(" case: ") + 7
                                      : line.find(" cases: ") + 8;
        if (line.starts_with(program + ", ") && colon > 8) {
            std::string next;
            std::getline(lines, next);
            return {line.substr(colon), next};
        }
    }
    return {};
}

class wrong_program : public built_here, public testing::WithParamInterface<first_cause> {};

TEST_P(wrong_program, fails_with_its_own_cause_first_and_a_true_hint)
{
    if (const char* why = skipped_here()) {
        GTEST_SKIP() << why;
    }
    const first_cause& row = GetParam();
    const run_result got = check(
        {"--level", row.level, "--run", row.program + "=" + command_for(row.file), row.program});
    EXPECT_EQ(got.status, 1) << got.out << got.err;
    const auto [cause, next] = first_cause_of(got.out, row.program);
    EXPECT_EQ(cause, row.cause) << got.out;
    // Nor, further on, a hint at the reading rule that its faults do not earn.
    if (!row.hint.starts_with(reading_rule)) {
        EXPECT_EQ(got.out.find("  Hint: " + reading_rule), std::string::npos) << got.out;
    }
    EXPECT_EQ(next.starts_with("  Hint: ") ? next : "",
              row.hint.empty() ? "" : "  Hint: " + row.hint + ".")
        << got.out;
}

INSTANTIATE_TEST_SUITE_P(checker, wrong_program, testing::ValuesIn(first_causes),
                         testing::PrintToStringParamName());

// One wrong word in a result line is one cause, whatever was typed: the
// cities written back around it differ from case to case.
TEST(checker_report, groups_a_wrong_word_as_one_cause)
{
    if (const char* why = skipped_here()) {
        GTEST_SKIP() << why;
    }
    const run_result got =
        check({"--run", "city_order=" + learner_fixture("city_order_wrong_word.py"), "city_order"});
    EXPECT_EQ(got.status, 1) << got.err;
    const auto counts = summary_of(got.out);
    ASSERT_TRUE(counts.contains("city_order")) << got.out;
    const int failed = counts.at("city_order").second - counts.at("city_order").first;
    EXPECT_NE(got.out.find("\ncity_order, " + std::to_string(failed) +
                           " cases: standard output differs in line 1: \"alphabetical\" expected, "
                           "\"alphabetic\" written\n"),
              std::string::npos)
        << got.out;
    EXPECT_EQ(got.out.find("FAILED "), got.out.rfind("FAILED ")) << got.out;
}

// A case stopped for its memory is titled by that limit, not by the signal
// that stopped it.
TEST(checker_report, titles_a_memory_stop_by_its_limit)
{
    if (const char* why = skipped_here()) {
        GTEST_SKIP() << why;
    }
    const run_result got =
        check({"--memory", "32", "-j", "4", "--run",
               "circle_area=" + learner_fixture("circle_area_hoards_memory.py"), "circle_area"});
    EXPECT_EQ(got.status, 1) << got.err;
    EXPECT_EQ(first_cause_of(got.out, "circle_area").first,
              "stopped: it took more than 32 MiB of memory")
        << got.out;
}

// The rows in a locale with a decimal comma run where the tests run: the
// locale is there (Debian's package locales-all), and writes a comma.
TEST(checker_locale, decimal_comma_locale_is_installed)
{
    const locale_t found = ::newlocale(LC_ALL_MASK, decimal_comma_locale.c_str(), locale_t{});
    ASSERT_NE(found, locale_t{}) << decimal_comma_locale
                                 << " is not installed: the README's Prerequisites name "
                                    "locales-all, which holds it";
    EXPECT_STREQ(::nl_langinfo_l(RADIXCHAR, found), ",");
    ::freelocale(found);
    // Where a row's locale is missing, the row says so, and why.
    EXPECT_EQ(missing_locale({.name = "elsewhere", .locale = "xx_XX.UTF-8"}),
              "the locale xx_XX.UTF-8 is not installed here (Debian's package locales-all holds "
              "it)");
}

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

// The cases of `program` at a level above core, where the exercise leaves the
// input open.
int open_rows(const std::string& program)
{
    const std::vector<case_row> all = all_cases();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const case_row& row) {
        return row.program == program && row.level != check_level::core && !row.exercise &&
               runs_at(row, check_level::core);
    }));
}

// Whether the tables have rows of `program`.
bool has_rows(const std::string& program)
{
    return std::any_of(table_rows().begin(), table_rows().end(),
                       [&](const case_row& row) { return row.program == program; });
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
    EXPECT_TRUE(report.starts_with("Level core: what the exercise fixes, and no more.")) << report;
    const std::vector<case_row> all = all_cases();
    const auto cases = std::count_if(all.begin(), all.end(), [](const case_row& row) {
        return row.program == "circle_area" && runs_at(row, check_level::core);
    });
    const std::string summary = std::string("/").append(std::to_string(cases)).append(" passed\n");
    EXPECT_LT(report.find(summary), report.find("FAILED ")) << report;
    EXPECT_EQ(report.find("FAILED "), report.rfind("FAILED ")) << report;
    expect_holds(report, {" cases: standard output differs in line 1: \"78.5397\" expected, "
                          "\"78.54\" written\n",
                          "  Hint: the value differs: 78.5397 expected, 78.54 written.\n",
                          " more:\n", "\n    circle_area: radius_one (typed: 1\u23ce)\n"});
}

// The README's sample report is what suite_check writes for a circle_area
// that writes the area with "%.2f": each line it shows, in order, where
// a line of "..." stands for lines left out.
TEST(checker_report, is_the_readme_s_sample)
{
    if (const char* why = skipped_here()) {
        GTEST_SKIP() << why;
    }
    std::ifstream readme(SUITE_README);
    std::vector<std::string> sample;
    bool in_sample = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("$ suite_check --run circle_area=")) {
            in_sample = true;
        } else if (in_sample && line.starts_with("```")) {
            break;
        } else if (in_sample && line.find_first_not_of(' ') != line.find("...")) {
            sample.push_back(line);
        }
    }
    ASSERT_FALSE(sample.empty()) << "the README shows no sample report";
    const run_result got =
        check({"--run", "circle_area=" + learner_fixture("circle_area_rounded.py"), "circle_area"});
    std::size_t at = 0;
    for (const auto& line : sample) {
        const std::size_t found = ("\n" + got.out).find("\n" + line + "\n", at);
        ASSERT_NE(found, std::string::npos) << "not in this order: " << line << "\n" << got.out;
        at = found + line.size() + 1;
    }
}

// A long standard error is cut in the middle: its first lines and its last,
// where a traceback names its exception.
TEST(checker_report, cuts_a_long_traceback_in_the_middle)
{
    std::string traceback = "Traceback (most recent call last):\n";
    for (int frame = 1; frame <= 12; ++frame) {
        traceback += "  File \"f.py\", line " + std::to_string(frame) + "\n";
    }
    traceback += "ValueError: could not convert string to float: 'x'\n";
    const std::string shown = shown_ends(traceback, "  ");
    EXPECT_EQ(shown, "  Traceback (most recent call last):\u23ce\n"
                     "    File \"f.py\", line 1\u23ce\n"
                     "  \u2026 (7 lines)\n"
                     "    File \"f.py\", line 9\u23ce\n"
                     "    File \"f.py\", line 10\u23ce\n"
                     "    File \"f.py\", line 11\u23ce\n"
                     "    File \"f.py\", line 12\u23ce\n"
                     "  ValueError: could not convert string to float: 'x'\u23ce\n");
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
