// suite_check, run as a learner runs it: the suite's own programs pass at
// every level, and small wrong programs (tests/learner_programs/) get their
// verdicts in the words a learner reads, in the report and in its JSON.

#include "cases.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace suite_test {
namespace {

const std::string learner_programs = SUITE_LEARNER_PROGRAMS;

run_result run_checker(const std::vector<std::string>& arguments)
{
    command words{SUITE_CHECK};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_command(words, {.time_limit = under_emulator() ? 600s : 290s});
}

// The checker of a build for Windows expects the CR LF line ends of Windows
// programs, which the small wrong programs here do not write.
constexpr const char* expects_windows_line_ends =
    "this build's checker expects the CR LF line ends of Windows programs";

// Whether this build can run every row of the program (cannot_run_here).
bool runs_every_row_of(const std::string& program)
{
    const std::vector<case_row> rows = all_cases();
    return std::none_of(rows.begin(), rows.end(), [&](const case_row& row) {
        return row.program == program && !cannot_run_here(row).empty();
    });
}

// The arguments that name this build's programs: their folder, or behind an
// emulator a command for each. A program with a row that this build cannot
// run is left out; the tables' own tests still run its other rows.
std::vector<std::string> our_programs()
{
    if (!under_emulator()) {
        return {"--dir", SUITE_BIN_DIR};
    }
    std::vector<std::string> arguments{"--timeout", "50"};
    for (const auto& program : suite_programs()) {
        if (!runs_every_row_of(program.name)) {
            continue;
        }
        std::string words;
        for (const auto& word : command_of(program.name)) {
            words += (words.empty() ? "" : " ") + word;
        }
        arguments.insert(arguments.end(), {"--run", program.name + "=" + words});
    }
    return arguments;
}

class own_programs : public testing::TestWithParam<std::string> {};

TEST_P(own_programs, pass_every_case)
{
    if (target_windows) {
        GTEST_SKIP() << "the checker runs each case in a clean environment, where Wine would "
                        "make a prefix of its own for every case";
    }
    if (under_emulator() && GetParam() != "exact") {
        GTEST_SKIP() << "behind an emulator the check at exact shows each program's command; "
                        "the levels judge the same bytes on every build";
    }
    std::vector<std::string> arguments = our_programs();
    arguments.insert(arguments.end(), {"--level", GetParam()});
    const run_result got = run_checker(arguments);
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_NE(got.out.find(" passed, 0 failed\n"), std::string::npos) << got.out;
    EXPECT_EQ(got.out.find("FAILED"), std::string::npos) << got.out;
}

INSTANTIATE_TEST_SUITE_P(checker, own_programs, testing::Values("core", "sound", "exact"),
                         [](const auto& level) { return level.param; });

// What the small wrong programs show is the same on every build: no program of
// the build takes part, and the checker runs natively.
constexpr const char* nothing_emulated =
    "no program of this build takes part; the native build runs it";

// A wrong program, the level it is checked at, and what the report must say.
struct learner_program {
    std::string name;
    std::string program;
    std::string file; // in tests/learner_programs/
    std::string level;
    int status;          // of suite_check
    std::string timeout; // seconds a case may take after its input ended
    std::vector<std::string> words;
};

void PrintTo(const learner_program& row, std::ostream* os)
{
    *os << row.name;
}

// How many rows of `program` suite_check runs at `level`.
std::size_t rows_of_program(const std::string& program, check_level level)
{
    return static_cast<std::size_t>(
        std::count_if(table_rows().begin(), table_rows().end(), [&](const case_row& row) {
            return row.program == program && runs_at(row, level);
        }));
}

// circle_area_rounded.py writes the area with "%.2f": its output for a radius
// of 5, and ours, each line as the report shows it (a line end as \u23ce);
// and the column of line 1 where the two first differ.
const std::string rounded_area = area_is("78.54");
std::string shown(std::string line)
{
    line.pop_back();
    return line + "\u23ce";
}
const std::size_t rounded_column =
    static_cast<std::size_t>(
        std::mismatch(rounded_area.begin(), rounded_area.end(), area_of_radius_five.begin()).first -
        rounded_area.begin()) +
    1;

std::vector<learner_program> learner_rows()
{
    const std::string welcome_rows = std::to_string(rows_of_program("welcome", check_level::core));
    const std::string circle_area_rows =
        std::to_string(rows_of_program("circle_area", check_level::core));
    const std::string total_rows =
        std::to_string(rows_of_program("total_from_file", check_level::core));
    return {
        {"missing_flush",
         "circle_area",
         "circle_area_no_flush.py",
         "core",
         1,
         "5",
         {"FAILED circle_area: answers typed at its prompts\n",
          // The prompt's last blank, at its end, shown as \u2420.
          "  \"" + radius_prompt.substr(0, radius_prompt.size() - 1) +
              "\u2420\" had not appeared while the program waited for input: "
              "either standard output is not flushed before the read, "
              "or the program reads its input before it writes this prompt. "
              "Write the prompt, flush standard output, then read\n"}},
        {"trailing_blank",
         "welcome",
         "welcome_trailing_blank.sh",
         "core",
         1,
         "5",
         {"FAILED welcome: its run\n", "    Programming is fun!\u2420\u23ce\n",
          "^ line 1, column 20: expected \"\u23ce\", got \"\u2420\"\n",
          "welcome: 0/" + welcome_rows + " passed\n"}},
        {"carriage_return_line_ends",
         "welcome",
         "welcome_crlf.sh",
         "core",
         1,
         "5",
         {"    Programming is fun!\u240d\u23ce\n",
          "^ line 1, column 20: expected \"\u23ce\", got \"\u240d\"\n"}},
        {"wrong_rounding",
         "circle_area",
         "circle_area_rounded.py",
         "core",
         1,
         "5",
         {"FAILED circle_area: radius_five\n  typed: 5\u23ce\n",
          "  standard output, expected:\n    " + shown(area_of_radius_five) + "\n",
          "  standard output, actual:\n    " + shown(rounded_area) + "\n",
          "^ line 1, column " + std::to_string(rounded_column) + ": expected \"3\", got \"4\"\n"}},
        {"hangs",
         "circle_area",
         "circle_area_hangs.sh",
         "core",
         1,
         "1",
         {"FAILED circle_area: radius_five\n",
          "  it did not end within 1 s after its input ended, and was stopped\n",
          "0 passed, " + circle_area_rows + " failed\n"}},
        {"crashes",
         "circle_area",
         "circle_area_crashes.sh",
         "core",
         1,
         "5",
         {"  it crashed: signal SIGSEGV (Segmentation fault) ended it\n",
          "  exit status: expected 0, got none (ended by a signal)\n"}},
        // To the letter of the exercise, which writes a total without numbers.txt.
        {"exercise_to_the_letter_at_core",
         "total_from_file",
         "total_from_file_as_the_exercise.py",
         "core",
         0,
         "5",
         {"total_from_file: " + total_rows + "/" + total_rows + " passed\n"}},
        {"exercise_to_the_letter_at_sound",
         "total_from_file",
         "total_from_file_as_the_exercise.py",
         "sound",
         1,
         "5",
         {"FAILED total_from_file: missing\n  there is no numbers.txt in its folder\n",
          "  standard error must hold one line that starts with \"total_from_file: \" "
          "and says what went wrong; it holds:\n    (nothing)\n"
          "  exit status: expected 1, got 0\n"}},
    };
}

class learner : public testing::TestWithParam<learner_program> {};

TEST_P(learner, gets_its_verdict_in_plain_words)
{
    if (target_windows) {
        GTEST_SKIP() << expects_windows_line_ends;
    }
    if (under_emulator()) {
        GTEST_SKIP() << nothing_emulated;
    }
    const learner_program& row = GetParam();
    const run_result got =
        run_checker({"--timeout", row.timeout, "--level", row.level, "--run",
                     row.program + "=" + learner_fixture(row.file), row.program});
    EXPECT_EQ(got.status, row.status) << got.out << got.err;
    for (const auto& words : row.words) {
        EXPECT_NE(got.out.find(words), std::string::npos) << "missing: " << words << "\n"
                                                          << got.out;
    }
}

INSTANTIATE_TEST_SUITE_P(checker, learner, testing::ValuesIn(learner_rows()),
                         testing::PrintToStringParamName());

// The learners' programs take their prompts from the tables (cases/), so that
// a prompt changed there cannot leave them asking the old question: each file
// named <program>_<fault> here, or <program>.py in bench/learner/, writes each
// prompt of its program through its placeholder @PROMPT_<n>@, which
// learner_fixture fills in, and holds none of them in words.
TEST(learner_programs, ask_with_the_prompts_of_the_tables)
{
    std::string wrong;
    std::vector<std::filesystem::path> files;
    for (const std::string& folder : {learner_programs, std::string(SUITE_BENCH_LEARNERS)}) {
        files.insert(files.end(), std::filesystem::directory_iterator(folder),
                     std::filesystem::directory_iterator());
    }
    for (const auto& path : files) {
        const std::string file = path.filename().string();
        const std::string program = program_of_fixture(file);
        if (program.empty()) {
            continue;
        }
        std::ifstream source(path);
        const std::string text{std::istreambuf_iterator<char>(source), {}};
        std::ifstream filled_in(learner_fixture(file, path.parent_path().string()));
        const std::string filled{std::istreambuf_iterator<char>(filled_in), {}};
        for (const auto& prompt : prompts_of(program)) {
            if (text.find(prompt) != std::string::npos) {
                wrong.append(file).append(" holds ").append(program).append("'s prompt \"");
                wrong.append(prompt).append("\" in words, not as its @PROMPT_<n>@\n");
            }
        }
        if (filled.find("@PROMPT_") != std::string::npos) {
            wrong.append(file).append(" has a placeholder @PROMPT_<n>@ beyond ").append(program);
            wrong.append("'s ").append(std::to_string(prompts_of(program).size()));
            wrong.append(" prompts\n");
        }
    }
    EXPECT_EQ(wrong, "");
}

// The number of cases that the report says passed, "<program>: N/M passed"
// for each program, added up.
std::string passes_reported(const std::string& report)
{
    std::size_t passes = 0;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(": ");
        const std::size_t slash = line.find('/');
        if (colon != std::string::npos && slash != std::string::npos && line.ends_with(" passed")) {
            passes += std::stoul(line.substr(colon + 2, slash - colon - 2));
        }
    }
    return std::to_string(passes);
}

// The JSON report of a check of two wrong programs, as jq reads it back:
// one answer a line; and the report on standard output.
std::pair<std::vector<std::string>, std::string> json_read_back(const std::string& jq)
{
    const temporary_folder folder("suite_check_");
    const std::string report = (folder.path() / "results.json").string();
    const run_result checked = run_checker(
        {"--json", report, "--run", "welcome=" + learner_fixture("welcome_trailing_blank.sh"),
         "--run", "circle_area=" + learner_fixture("circle_area_rounded.py")});
    EXPECT_EQ(checked.status, 1) << checked.err;
    const run_result read = run_command(
        {jq, "-r",
         ".version, .status, (.tests | length), "
         R"(([.tests[] | select(.status == "pass")] | length), )"
         R"(([.tests[] | select(.status == "fail" and (.message | length) == 0)] | length), )"
         R"((.tests[] | select(.name == "circle_area: radius_five") | .status, .test_code, )"
         ".message)",
         report});
    EXPECT_EQ(read.status, 0) << read.err;
    std::vector<std::string> lines;
    std::istringstream text(read.out);
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return {lines, checked.out};
}

// Exercism's results.json, version 2: every case with its status, and each
// failure with the message of the report.
TEST(checker_json, holds_every_case_and_each_failure_s_message)
{
    const std::string jq = "/usr/bin/jq";
    if (target_windows) {
        GTEST_SKIP() << expects_windows_line_ends;
    }
    if (under_emulator()) {
        GTEST_SKIP() << nothing_emulated;
    }
    if (!std::filesystem::exists(jq)) {
        GTEST_SKIP() << "jq is not installed (the README's Prerequisites name it)";
    }
    const auto [lines, report] = json_read_back(jq);
    const std::vector<std::string> expected{
        "2", "fail",
        // Every case of the two programs, and the passes that the report counts.
        std::to_string(rows_of_program("welcome", check_level::core) +
                       rows_of_program("circle_area", check_level::core)),
        passes_reported(report),
        "0", // no failure without its message
        "fail",
        "printf '5\\n' | ./circle_area_rounded.py", // test_code, then the message:
        "  typed: 5\u23ce", "  standard output, expected:", "    " + shown(area_of_radius_five),
        "  standard output, actual:", "    " + shown(rounded_area),
        // The caret under the byte that differs, after the block's indent of 4.
        std::string(4 + rounded_column - 1, ' ') + "^ line 1, column " +
            std::to_string(rounded_column) + R"(: expected "3", got "4")",
        ""};
    EXPECT_EQ(lines, expected);
}

// The command line: a mistake, or a program that is not there, is status 2
// with one line that says so, and nothing is checked.
TEST(checker_usage, refuses_what_it_cannot_check)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> rows{
        {{"--level", "strict"}, "suite_check: --level is core, sound or exact, not strict\n"},
        {{"--dir", SUITE_BIN_DIR, "square_area"}, "suite_check: square_area is no program"},
        {{"--dir", learner_programs, "welcome"}, "suite_check: welcome: not found"},
        {{"--dir", learner_programs}, "suite_check: no program of the suite found in"},
        {{"--run", "welcome="}, "suite_check: --run welcome= gives no command\n"},
        {{"-j", "0"}, "suite_check: -j takes a whole number from 1 to 256, not 0\n"},
    };
    for (const auto& [arguments, words] : rows) {
        SCOPED_TRACE(words);
        const run_result got = run_checker(arguments);
        EXPECT_EQ(got.status, 2);
        EXPECT_TRUE(got.err.starts_with(words)) << got.err;
        EXPECT_EQ(got.out, "");
    }
}

} // namespace
} // namespace suite_test
