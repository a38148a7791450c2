// suite_check's command line, run as a teacher runs it: the programs a folder
// holds as sources (built once, a build error the program's failure), the
// results for Exercism and Gradescope read back, a class's table, --quick,
// and the mistakes it refuses before any case runs.

#include "cases.hpp"
#include "discovery.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace suite_test {
namespace {

namespace fs = std::filesystem;

// The three lines welcome writes, as a shell script and a Python one writes them.
const std::string welcome_sh =
    "printf 'Programming is fun!\\nFundamentals First\\nProblem Driven\\n'\n";

// A circle_area that asks as ours does (the prompt from the tables) and
// writes back the radius as the area.
const std::string echoes_the_radius =
    "printf '" + radius_prompt + "'\nread r\necho \"The area is $r\"\n";
const std::string welcome_py =
    "print('Programming is fun!')\nprint('Fundamentals First')\nprint('Problem Driven')\n";
const std::string welcome_c =
    "#include <stdio.h>\nint main(void)\n{\n    fputs(\"Programming is fun!\\nFundamentals "
    "First\\nProblem Driven\\n\", stdout);\n    return 0;\n}\n";
const std::string welcome_cpp =
    "#include <iostream>\nint main()\n{\n    std::cout << \"Programming is fun!\\nFundamentals "
    "First\\nProblem Driven\\n\";\n}\n";

// A folder of its own for one test, removed at its end.
class scratch {
  public:
    scratch()
    {
        const auto* const test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test->name(); // a parameterised test's holds a '/'
        std::replace(name.begin(), name.end(), '/', '_');
        folder_ = std::make_unique<temporary_folder>("suite_check_cli_" + name + ".");
        path_ = folder_->path();
    }
    // Writes a file (and its folders); `executable` sets its execute bits.
    void write(const std::string& name, const std::string& text, bool executable = false) const
    {
        const fs::path file = path_ / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        if (executable) {
            fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
        }
    }
    [[nodiscard]] std::string operator/(const std::string& name) const
    {
        return (path_ / name).string();
    }

  private:
    std::unique_ptr<temporary_folder> folder_;
    fs::path path_;
};

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

run_result run_checker(const std::vector<std::string>& arguments, run_options options = {})
{
    command words{SUITE_CHECK};
    words.insert(words.end(), arguments.begin(), arguments.end());
    options.time_limit = 120s;
    return run_command(words, options);
}

// The native build checks the command line, with the machine's own tools.
constexpr const char* native_only =
    "the native build checks the command line; the learners' programs here are the machine's own";

bool native()
{
    return !target_windows && !under_emulator();
}

std::string path_of(const std::string& tool)
{
    return checker::program_path(tool).value_or("(" + tool + " not in PATH)");
}

// Reads a results file with Python's json module, which takes valid JSON in
// UTF-8 alone, and prints what `expression` gives of it (`results`), one line
// a value.
std::string read_json(const std::string& file, const std::string& expression)
{
    const run_result got =
        run_command({"python3", "-c",
                     "import json, sys\nresults = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                     "for value in " +
                         expression + ":\n    print(value)\n",
                     file});
    EXPECT_EQ(got.status, 0) << got.err;
    return got.out;
}

// A source named after a program, found in --dir, the command it runs by in
// the report, and its verdict.
struct source_row {
    std::string name;
    std::string file;
    std::string text;
    std::string command; // the start of the report's line for it, after "  welcome: "
};

void PrintTo(const source_row& row, std::ostream* os)
{
    *os << row.name;
}

class sources : public testing::TestWithParam<source_row> {};

TEST_P(sources, are_found_and_run_by_their_kind)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const source_row& row = GetParam();
    const scratch dir;
    dir.write(row.file, row.text);
    const std::string source = dir / row.file;
    const run_result got = run_checker({"--dir", dir / "", "welcome"});
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    const std::string shown = "\n  welcome: " + row.command;
    EXPECT_NE(got.out.find(shown), std::string::npos) << "missing: " << shown << "\n" << got.out;
    EXPECT_NE(got.out.find(source), std::string::npos) << got.out;
}

INSTANTIATE_TEST_SUITE_P(
    checker_cli, sources,
    testing::Values(
        source_row{"python", "welcome.py", welcome_py, path_of("python3") + " "},
        source_row{"shell", "welcome.sh", welcome_sh, path_of("sh") + " "},
        source_row{"c", "welcome.c", welcome_c, path_of("cc") + " -O2 -o "},
        source_row{"cpp", "welcome.cpp", welcome_cpp, path_of("c++") + " -std=c++20 -O2 -o "},
        source_row{"cc", "welcome.cc", welcome_cpp, path_of("c++") + " -std=c++20 -O2 -o "}),
    testing::PrintToStringParamName());

// node and java need not be installed: a stub of `tool`, first in PATH,
// writes welcome's lines, and the report shows that it ran the source.
void expect_run_by(const std::string& tool, const std::string& kind)
{
    const scratch dir;
    dir.write("stubs/" + tool, "#!/bin/sh\n" + welcome_sh, true);
    dir.write("welcome." + kind, "ignored\n");
    const char* const path = std::getenv("PATH");
    std::string search = dir / "stubs";
    search += ":";
    search += path != nullptr ? path : "/usr/bin:/bin";
    const run_result got =
        run_checker({"--dir", dir / "", "welcome"}, {.environment = {{"PATH", search}}});
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    const std::string shown =
        "\n  welcome: " + dir / ("stubs/" + tool) + " " + dir / ("welcome." + kind) + "\n";
    EXPECT_NE(got.out.find(shown), std::string::npos) << shown << got.out;
}

TEST(checker_cli, runs_javascript_and_java_by_node_and_java)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    expect_run_by("node", "js");
    expect_run_by("java", "java");
}

// Without node in PATH, the source cannot run on this machine: status 2, and
// an error in the results.
TEST(checker_cli, a_source_whose_tool_is_missing_is_status_2)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("alone/welcome.js", "ignored\n");
    const run_result got = run_checker({"--dir", dir / "alone", "--json", dir / "r.json"},
                                       {.environment = {{"PATH", dir / "empty"}}});
    EXPECT_EQ(got.status, 2);
    EXPECT_TRUE(got.err.starts_with("suite_check: " + dir / "alone/welcome.js" +
                                    " needs node, which is not in PATH\n"))
        << got.err;
    EXPECT_NE(read_file(dir / "r.json").find("\"status\": \"error\""), std::string::npos);
}

// An executable comes first, then a script NAME, then the sources; city_order
// as a Python script is found.
TEST(checker_cli, finds_executables_before_sources)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("welcome", "#!/bin/sh\n" + welcome_sh, true);
    const std::string executable = dir / "welcome";
    dir.write("welcome.py", "print('wrong')\n");
    dir.write("city_order.py", "print('wrong')\n");
    const std::string city = dir / "city_order.py";
    const run_result got = run_checker({"--dir", dir / "", "--json", dir / "r.json"});
    EXPECT_EQ(got.status, 1) << got.out << got.err;
    EXPECT_NE(got.out.find("\n  welcome: " + executable + "\n"), std::string::npos) << got.out;
    EXPECT_NE(got.out.find("\n  city_order: " + path_of("python3") + " " + city + "\n"),
              std::string::npos)
        << got.out;
    EXPECT_EQ(read_json(dir / "r.json", "[t['status'] for t in results['tests'] if "
                                        "t['name'].startswith('welcome')]"),
              "pass\n");
}

// A build error fails every case of the program with the compiler's words;
// the build's folder is gone after the run.
TEST(checker_cli, a_build_error_fails_every_case_with_the_compiler_s_words)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("mine/gcd_of_two.c", "int main(void) { return missing; }\n");
    dir.write("mine/welcome.c", welcome_c);
    fs::create_directories(dir / "tmp");
    const run_result got = run_checker({"--dir", dir / "mine", "--json", dir / "r.json"},
                                       {.environment = {{"TMPDIR", dir / "tmp"}}});
    EXPECT_EQ(got.status, 1) << got.err;
    // Every case of gcd_of_two fails with the one message, welcome passes.
    EXPECT_EQ(read_json(dir / "r.json",
                        "sorted(set((t['name'].split(':')[0], t['status'], t.get('message', "
                        "'').split(' -O2')[0]) for t in results['tests']))"),
              "('gcd_of_two', 'fail', '  it could not be built: " + path_of("cc") +
                  "')\n('welcome', 'pass', '')\n");
    EXPECT_EQ(read_json(dir / "r.json",
                        "[len(set(t['message'] for t in results['tests'] if t['status'] == "
                        "'fail')), all('gcd_of_two.c:1:' in t['message'] and 'missing' in "
                        "t['message'] for t in results['tests'] if t['status'] == 'fail')]"),
              "1\nTrue\n");
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// A #! line that cannot start its script is that program's failure, shown
// escaped; the others are checked on.
TEST(checker_cli, a_broken_hash_bang_line_is_the_program_s_failure)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("welcome", "#!/bin/sh \"unclosed\x01\n" + welcome_sh);
    dir.write("circle_area", "#!/usr/bin/python9\nprint(1)\n", true);
    const std::string missing = dir / "circle_area";
    dir.write("gcd_of_two", "#!/usr/bin/env python9\nprint(1)\n", true);
    dir.write("zodiac_year.sh", welcome_sh);
    const run_result got = run_checker({"--dir", dir / ""});
    EXPECT_EQ(got.status, 1) << got.err;
    EXPECT_NE(got.out.find("  " + dir / "welcome" +
                           ": its #! line has an unclosed quote: #!/bin/sh \"unclosed\\x01\n"),
              std::string::npos)
        << got.out;
    EXPECT_NE(got.out.find("  " + missing +
                           ": its #! line names /usr/bin/python9, which does not exist\n"),
              std::string::npos)
        << got.out;
    EXPECT_NE(got.out.find("  " + dir / "gcd_of_two" +
                           ": its #! line runs python9 through env, and PATH holds no python9\n"),
              std::string::npos)
        << got.out;
    // The program whose run starts is checked on.
    EXPECT_NE(got.out.find("\nzodiac_year: "), std::string::npos) << got.out;
}

// Exercism's results.json: each case with its name, the case as a shell
// command, its status, the start of its output and the level.
TEST(checker_cli, writes_exercism_s_results)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("welcome", "#!/bin/sh\nprintf 'Hi \\377'\nhead -c 600 /dev/zero | tr '\\0' x\n",
              true);
    dir.write("circle_area.sh", echoes_the_radius);
    dir.write("total_from_file.sh", "cat numbers.txt\n");
    const std::string json = dir / "r.json";
    const run_result got = run_checker({"--dir", dir / "", "--json", json, "--level", "sound"});
    EXPECT_EQ(got.status, 1) << got.err;
    const std::string prefix = "[results['version'], results['status']] + ";
    EXPECT_EQ(read_json(json, prefix + "[[t['status'], t['test_code'], len(t['output'])] for t in "
                                       "results['tests'] if t['name'] == 'welcome: its run']"),
              "2\nfail\n['fail', './welcome', 500]\n");
    EXPECT_EQ(read_json(json, "[t['output'][:4] for t in results['tests'] if t['name'] == "
                              "'welcome: its run']"),
              "Hi \ufffd\n");
    EXPECT_EQ(read_json(json,
                        "[t['test_code'] for t in results['tests'] if t['name'] in "
                        "('circle_area: radius_five', 'total_from_file: three_on_one_line')]"),
              "printf '5\\n' | sh circle_area.sh\n"
              "printf '95 56 34\\n' > numbers.txt; sh total_from_file.sh\n");
    EXPECT_EQ(read_json(json, "[t['output'] for t in results['tests'] if t['name'] == "
                              "'circle_area: radius_five']"),
              radius_prompt + "The area is 5\n\n");
    EXPECT_EQ(read_json(json, "[len([t for t in results['tests'] if t['status'] == 'fail' and "
                              "not t['message']])]"),
              "0\n");
}

// The fields of Gradescope's documented format, at the top and in each test.
const std::string gradescope_fields =
    "[set(results) - {'score', 'execution_time', 'output', 'output_format', "
    "'test_output_format', 'test_name_format', 'visibility', 'stdout_visibility', 'extra_data', "
    "'tests', 'leaderboard'}, set().union(*results['tests']) - {'score', 'max_score', 'status', "
    "'name', 'name_format', 'number', 'output', 'output_format', 'tags', 'visibility', "
    "'extra_data'}]";

// Gradescope's results.json by default: one test a program, each worth one
// point, its score the share of its cases passed, so that circle_area's many
// cases weigh no more than welcome's one.
TEST(checker_cli, writes_gradescope_s_results_a_point_a_program)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("welcome.sh", welcome_sh);
    // A crash fails every case.
    dir.write("circle_area.sh", "kill -9 $$\n");
    const std::string file = dir / "g.json";
    const run_result got = run_checker({"--dir", dir / "", "--gradescope", file});
    EXPECT_EQ(got.status, 1) << got.err;
    EXPECT_EQ(read_json(file, gradescope_fields), "set()\nset()\n");
    EXPECT_EQ(read_json(file, "[[t['name'], t['score'], t['max_score'], t['status']] for t in "
                              "results['tests']] + [results['score']]"),
              "['welcome', 1, 1, 'passed']\n['circle_area', 0, 1, 'failed']\n1\n");
    const std::string circle = read_json(file, "[results['tests'][1]['output']]");
    EXPECT_TRUE(circle.starts_with("0 of ")) << circle;
    EXPECT_NE(circle.find("\nFAILED circle_area: radius_five\nRun it: printf '5\\n' | "
                          "sh circle_area.sh\n"),
              std::string::npos)
        << circle;
}

// A share of a program's cases is a fraction of its point, to four places.
TEST(checker_cli, gradescope_s_point_of_a_program_is_shared_by_its_cases)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    std::size_t cases = 0;
    for (const auto& row : all_cases()) {
        cases += row.program == "zodiac_year" && runs_at(row, check_level::core) ? 1U : 0U;
    }
    ASSERT_GT(cases, 3U);
    // Right for the years that leave 0 when divided by 12, and for no other.
    const scratch dir;
    dir.write("zodiac_year.sh", "printf 'Enter a year: '\nread y\necho \"$y is the year of the "
                                "Monkey\"\n");
    const std::string file = dir / "g.json";
    const run_result got = run_checker({"--dir", dir / "", "--gradescope", file, "zodiac_year"});
    EXPECT_EQ(got.status, 1) << got.err;
    const std::string said = read_json(file, "[results['tests'][0]['output'].split(' ')[0], "
                                             "results['tests'][0]['score'], results['score']]");
    const std::size_t passed = std::stoul(said.substr(0, said.find('\n')));
    std::ostringstream share;
    share << std::fixed << std::setprecision(4)
          << static_cast<double>(passed) / static_cast<double>(cases);
    std::string expected = share.str();
    expected.erase(expected.find_last_not_of('0') + 1);
    EXPECT_EQ(said, std::to_string(passed) + "\n" + expected + "\n" + expected + "\n");
}

// --gradescope-points case: a point a case, in each test and in all.
TEST(checker_cli, writes_gradescope_s_results_a_point_a_case)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("welcome.sh", welcome_sh);
    dir.write("circle_area.sh", echoes_the_radius);
    const std::string file = dir / "g.json";
    const run_result got = run_checker({"--dir", dir / "", "--gradescope", file,
                                        "--gradescope-points", "case", "--json", dir / "r.json"});
    EXPECT_EQ(got.status, 1) << got.err;
    EXPECT_EQ(read_json(file, gradescope_fields), "set()\nset()\n");
    EXPECT_EQ(read_json(file, "[results['score'] == sum(t['score'] for t in results['tests']), "
                              "all(t['max_score'] == 1 and t['score'] == (t['status'] == "
                              "'passed') for t in results['tests'])]"),
              "True\nTrue\n");
    EXPECT_EQ(read_json(file, "[[t['score'], t['status'], t['output']] for t in results['tests'] "
                              "if t['name'] == 'welcome: its run']"),
              "[1, 'passed', 'Run it: sh welcome.sh\\n']\n");
    EXPECT_EQ(read_json(file, "[len(results['tests']) > 2]"), "True\n");
    // The score is the number of cases passed, as Exercism's results count them.
    EXPECT_EQ(read_json(file, "[results['score']]"),
              read_json(dir / "r.json", "[len([t for t in results['tests'] if t['status'] == "
                                        "'pass'])]"));
}

// When no case can run, both files say why, and the status is 2.
TEST(checker_cli, a_check_that_cannot_run_is_an_error_in_both_files)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    for (const auto& arguments : {std::vector<std::string>{"--run", "welcome=no_such_command_here"},
                                  std::vector<std::string>{"--dir", dir / ""}}) {
        const run_result got = run_checker(
            {arguments[0], arguments[1], "--json", dir / "r.json", "--gradescope", dir / "g.json"});
        EXPECT_EQ(got.status, 2) << got.out;
        const std::string said =
            got.err.substr(13, got.err.find('\n') - 13); // after "suite_check: "
        EXPECT_EQ(read_json(dir / "r.json", "[results['status'], results['message']]"),
                  "error\n" + said + "\n");
        EXPECT_EQ(read_json(dir / "g.json", "[results['score'], results['output']]"),
                  "0\n" + said + "\n");
    }
}

// A class: a learner a folder, a table by program, a spreadsheet, and a
// results file for each.
TEST(checker_cli, checks_a_class)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("class/alice/welcome.sh", welcome_sh);
    dir.write("class/bob/welcome.py", "print('Hello')\n");
    fs::create_directories(dir / "class/carol");
    fs::create_directories(dir / "out");
    const run_result got = run_checker(
        {"--class", dir / "class", "--csv", dir / "c.csv", "--json", dir / "out/r.json"});
    EXPECT_EQ(got.status, 1) << got.err;
    EXPECT_TRUE(got.out.starts_with("Level core: cases passed of each program, by learner\n\n"
                                    "learner  welcome    all\n"
                                    "alice        1/1    1/1\n"
                                    "bob          0/1    0/1\n"
                                    "carol          -  error\n"
                                    "carol: no program of the suite found in "))
        << got.out;
    // A learner without programs is "error" in the CSV as in the table.
    EXPECT_EQ(read_file(dir / "c.csv"), "learner,welcome,all\ncases,1,1\nalice,1,1\nbob,0,0\n"
                                        "carol,,error\n");
    EXPECT_EQ(read_json(dir / "out/r-alice.json", "[results['status']]"), "pass\n");
    EXPECT_EQ(read_json(dir / "out/r-bob.json", "[results['status']]"), "fail\n");
    EXPECT_EQ(read_json(dir / "out/r-carol.json", "[results['status']]"), "error\n");
}

// --quick leaves the long cases out, and says how many and which.
TEST(checker_cli, quick_leaves_out_the_long_cases)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    std::vector<std::string> long_ones;
    for (const auto& row : all_cases()) {
        if (row.program == "gcd_of_two" && row.time_limit > std::chrono::seconds(5)) {
            long_ones.push_back(row.program + ": " + row.name);
        }
    }
    ASSERT_FALSE(long_ones.empty());
    const run_result got =
        run_checker({"--quick", "--level", "exact", "--run", "gcd_of_two=true", "gcd_of_two"});
    EXPECT_EQ(got.status, 1);
    std::string said = "--quick left out " + std::to_string(long_ones.size()) + " long case" +
                       (long_ones.size() == 1 ? "" : "s") + ":";
    const std::string last_line = got.out.substr(got.out.rfind('\n', got.out.size() - 2) + 1);
    EXPECT_TRUE(last_line.starts_with(said)) << got.out;
    for (const auto& name : long_ones) {
        EXPECT_NE(last_line.find(" " + name), std::string::npos) << name;
    }
}

// While a long case runs, the progress line says what it waits for, and why.
// Under script(1), standard error is a terminal; the long case sleeps.
TEST(checker_cli, names_the_long_case_it_waits_for)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("slow.sh", "read a b\n[ \"$a\" = 2147483647 ] && sleep 4\necho\n");
    const std::string slow = dir / "slow.sh";
    const run_result shown =
        run_command({"script", "-qec",
                     std::string(SUITE_CHECK) + " --level exact --run 'gcd_of_two=sh " + slow +
                         "' gcd_of_two >/dev/null",
                     "/dev/null"},
                    {.time_limit = 120s});
    EXPECT_NE(shown.out.find("suite_check: waiting for gcd_of_two on 2147483647 2147483647 ("),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("a long case, where a correct but slow program may take up to "),
              std::string::npos)
        << shown.out;
}

// The mistakes of a command line are found before any case runs: status 2,
// one line that says what is wrong, then the usage.
void expect_refused(const std::vector<std::string>& arguments, const std::string& words,
                    const std::string& marker)
{
    SCOPED_TRACE(words);
    const run_result got = run_checker(arguments);
    EXPECT_EQ(got.status, 2);
    EXPECT_TRUE(got.err.starts_with("suite_check: " + words + "usage: suite_check ")) << got.err;
    EXPECT_EQ(got.out, "");
    EXPECT_FALSE(fs::exists(marker));
}

TEST(checker_cli, refuses_mistakes_before_any_case_runs)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    // A case that ran would leave this file behind.
    const std::string marker = dir / "ran";
    const std::string leaves_marker = "welcome=touch " + marker;
    const std::string unwritable = dir / "no/such/r.json";
    expect_refused({"--json", "", "--run", leaves_marker},
                   "--json needs a file name, not an empty word\n", marker);
    expect_refused({"--json", unwritable, "--run", leaves_marker},
                   "cannot write " + unwritable + " (No such file or directory)\n", marker);
    expect_refused({"--run", leaves_marker, "--run", "welcome=true"},
                   "--run welcome= is given twice\n", marker);
    expect_refused({"--run", "welcome=sh 'unclosed"},
                   "--run welcome= has an unclosed quote: welcome=sh 'unclosed\n", marker);
    expect_refused({"-j", "257", "--run", leaves_marker},
                   "-j takes a whole number from 1 to 256, not 257\n", marker);
    expect_refused({"--csv", dir / "c.csv", "--run", leaves_marker},
                   "--csv writes the table of a class: it goes with --class or --merge\n", marker);
    expect_refused({"--class", dir / "", "--dir", dir / ""},
                   "--class finds each learner's programs itself: it takes no --dir or --run\n",
                   marker);
}

// An option's value follows it as the next word or after "=", and an
// option that takes one value takes no more: the operands after it stay
// operands.
TEST(checker_cli, takes_a_value_after_an_equals_sign_and_no_more)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("w.sh", welcome_sh);
    const run_result got = run_checker({"--run=welcome=sh " + dir / "w.sh", "--level=exact",
                                        "--run", "circle_area=false", "welcome"});
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_NE(got.out.find("\n1 passed, 0 failed\n"), std::string::npos) << got.out;
}

// --help lists every option with -j's bound; on a full disk it fails.
TEST(checker_cli, help_lists_the_options_and_fails_on_a_full_disk)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const run_result help = run_checker({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const std::string option : {"--dir DIR", "--run NAME=COMMAND", "--class DIR",
                                     "--level LEVEL", "--quick", "--json FILE", "--gradescope FILE",
                                     "--csv FILE", "--timeout SECONDS", "-j N", "1 to 256"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const run_result full = run_test_command(
        {SUITE_CHECK, "--help"}, {.run = {.time_limit = 120s}, .stdout_path = "/dev/full"});
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "suite_check: cannot write to standard output\n");
}

// A word of a --run command is made absolute only where it is the command or
// holds a '/': a word of data that names a file by chance stays as typed.
TEST(checker_cli, keeps_a_word_of_data_as_typed)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const run_result got = run_checker(
        {"--run", "welcome=sh ./w.sh Fundamentals", "welcome"},
        {.files = {{"w.sh", "printf 'Programming is fun!\\n%s First\\nProblem Driven\\n' \"$1\"\n"},
                   {"Fundamentals", "a file of that name\n"}}});
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_EQ(got.err, "suite_check: note: --run welcome= passes Fundamentals as typed, and each "
                       "case runs in a folder of its own: write ./Fundamentals to name the file "
                       "here\n");
}

} // namespace
} // namespace suite_test
