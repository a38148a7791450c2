// suite_check on a class, as a teacher runs it: the table and its CSV with
// learners' names that could fool a terminal or a spreadsheet, a class split
// into parts by --shard and joined by --merge into the bytes of one --class
// run, the joins it refuses, and the results files kept whole through a stop.

#include "cases.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

namespace suite_test {
namespace {

namespace fs = std::filesystem;

const std::string welcome_sh =
    "printf 'Programming is fun!\\nFundamentals First\\nProblem Driven\\n'\n";
const std::string wrong_welcome_py = "print('Hello')\n";

// A folder of its own for one test, removed at its end: not in /tmp, since
// each case has a /tmp of its own, where a file of the test is out of its sight.
class scratch {
  public:
    scratch() : path_(new_test_folder(shared_scratch_root(), "suite_check_class."))
    {
    }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
    ~scratch()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    void write(const std::string& name, const std::string& text) const
    {
        const fs::path file = path_ / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    [[nodiscard]] std::string operator/(const std::string& name) const
    {
        return (path_ / name).string();
    }

  private:
    fs::path path_;
};

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

run_result run_checker(const std::vector<std::string>& arguments)
{
    command words{SUITE_CHECK};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_command(words, {.time_limit = 120s});
}

constexpr const char* native_only =
    "the native build checks the command line; the learners' programs here are the machine's own";

bool native()
{
    return !target_windows && !under_emulator();
}

// A class whose names a terminal or a spreadsheet could misread: an escape
// sequence and a line end, a formula, a name of two-byte characters, a byte
// that is no UTF-8, a learner without programs and a folder that is a link
// to another's.
const std::map<std::string, std::string> tricky_class{
    {"alice/welcome.sh", welcome_sh},      {"Zo\u00eb/welcome.sh", welcome_sh},
    {"bob/welcome.py", wrong_welcome_py},  {"=HYPERLINK(\"x\")/welcome.sh", welcome_sh},
    {"-2+3/welcome.py", wrong_welcome_py}, {"red\x1b[31m\nx/welcome.sh", welcome_sh},
    {"latin\xe9/welcome.sh", welcome_sh},  {"carol/notes.txt", "no program here\n"},
};

void make_class(const scratch& dir, const std::map<std::string, std::string>& learners)
{
    for (const auto& [file, text] : learners) {
        dir.write("class/" + file, text);
    }
    fs::create_directory_symlink(dir / "class/alice", dir / "class/mallory");
}

TEST(checker_class, shows_names_escaped_aligned_and_inert_in_the_csv)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    make_class(dir, tricky_class);
    const run_result got = run_checker({"--class", dir / "class", "--csv", dir / "c.csv"});
    EXPECT_EQ(got.status, 1) << got.err;
    EXPECT_EQ(got.out,
              "Level core: cases passed of each program, by learner\n\n"
              "learner           welcome    all\n"
              "-2+3                  0/1    0/1\n"
              "=HYPERLINK(\"x\")       1/1    1/1\n"
              "Zo\u00eb                   1/1    1/1\n"
              "alice                 1/1    1/1\n"
              "bob                   0/1    0/1\n"
              "carol                   -  error\n"
              "latin\\xe9             1/1    1/1\n"
              "mallory                 -  error\n"
              "red\\x1b[31m\\x0ax      1/1    1/1\n"
              "carol: no program of the suite found in " +
                  dir / "class/carol" +
                  ": each is named after its program, such as circle_area, an executable or a "
                  "source such as circle_area.py or circle_area.c\n"
                  "mallory: a symbolic link (to " +
                  dir / "class/alice" + "), not a folder of its own: not checked\n");
    EXPECT_EQ(read_file(dir / "c.csv"), "learner,welcome,all\n"
                                        "cases,1,1\n"
                                        "\"'-2+3\",0,0\n"
                                        "\"'=HYPERLINK(\"\"x\"\")\",1,1\n"
                                        "Zo\u00eb,1,1\n"
                                        "alice,1,1\n"
                                        "bob,0,0\n"
                                        "carol,,error\n"
                                        "latin\xe9,1,1\n"
                                        "mallory,,error\n"
                                        "\"red\x1b[31m\nx\",1,1\n");
}

// The part of a learner, as the manual page gives the rule: FNV-1a of the
// folder's name, 64 bits, modulo the number of parts.
std::size_t documented_part(const std::string& name, std::size_t parts)
{
    const std::uint64_t hash =
        std::accumulate(name.begin(), name.end(), std::uint64_t{0xcbf29ce484222325U},
                        [](std::uint64_t sum, char c) {
                            return (sum ^ static_cast<unsigned char>(c)) * 0x100000001b3U;
                        });
    return static_cast<std::size_t>(hash % parts);
}

std::set<std::string> learners_in(const std::string& folder)
{
    std::set<std::string> names;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().stem().string());
        }
    }
    return names;
}

// Three parts, each learner in the part the rule gives it, joined: the bytes
// of one --class run, table and CSV, and its exit status.
// Checks each part of the class in its own run, into parts/K; returns the
// folders.
std::vector<std::string> check_in_parts(const scratch& dir, std::size_t parts)
{
    std::vector<std::string> folders;
    for (std::size_t part = 0; part < parts; ++part) {
        const std::string folder = dir / ("parts/" + std::to_string(part));
        const run_result got =
            run_checker({"--class", dir / "class", "--shard",
                         std::to_string(part) + "/" + std::to_string(parts), "--results", folder});
        EXPECT_LE(got.status, 1) << got.err;
        for (const auto& learner : learners_in(folder)) {
            EXPECT_EQ(documented_part(learner, parts), part) << learner;
        }
        folders.push_back(folder);
    }
    return folders;
}

TEST(checker_class, parts_joined_are_one_class_run)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    make_class(dir, tricky_class);
    const run_result whole = run_checker({"--class", dir / "class", "--csv", dir / "whole.csv"});
    const std::vector<std::string> folders = check_in_parts(dir, 3);
    std::vector<std::string> merge{"--merge", "--class", dir / "class", "--csv",
                                   dir / "joined.csv"};
    merge.insert(merge.end(), folders.begin(), folders.end());
    const run_result joined = run_checker(merge);
    EXPECT_EQ(joined.err, "");
    EXPECT_EQ(joined.status, whole.status);
    EXPECT_EQ(joined.out, whole.out);
    EXPECT_EQ(read_file(dir / "joined.csv"), read_file(dir / "whole.csv"));
    // Without the class's folder, the files' own count finds it whole.
    merge.erase(merge.begin() + 1, merge.begin() + 5);
    EXPECT_EQ(run_checker(merge).out, whole.out);
}

// A part that holds no learner is no failure: a job array may have more
// parts than the class has learners.
TEST(checker_class, a_part_without_learners_says_so)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("class/alice/welcome.sh", welcome_sh);
    const std::size_t empty_part = documented_part("alice", 2) == 0 ? 1 : 0;
    const run_result got =
        run_checker({"--class", dir / "class", "--shard", std::to_string(empty_part) + "/2",
                     "--results", dir / "parts"});
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, "Part " + std::to_string(empty_part) + "/2 of the class " + dir / "class" +
                           " holds none of its 1 learners\n");
}

// The results of a part kept in the class's own folder would be a learner
// of the next part's run: refused before any case.
TEST(checker_class, results_inside_the_class_are_refused)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("class/alice/welcome.sh", welcome_sh);
    const run_result got =
        run_checker({"--class", dir / "class", "--shard", "0/2", "--results", dir / "class/parts"});
    EXPECT_EQ(got.status, 2);
    EXPECT_TRUE(got.err.starts_with("suite_check: --results " + dir / "class/parts" +
                                    " is a folder of the class, where it would count as a "
                                    "learner: choose one outside " +
                                    dir / "class" + "\nusage: "))
        << got.err;
    EXPECT_FALSE(fs::exists(dir / "class/parts"));
}

// What cannot join is named, file by file and learner by learner, and no
// table is written.
TEST(checker_class, a_join_names_what_cannot_join)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    for (const std::string learner : {"alice", "bob", "carol", "dave"}) {
        dir.write("class/" + learner + "/welcome.sh", welcome_sh);
    }
    ASSERT_EQ(run_checker({"--class", dir / "class", "--results", dir / "one"}).status, 0);
    // alice twice, bob missing, carol of another version, dave at another
    // level, and a file renamed.
    fs::create_directories(dir / "two");
    fs::copy_file(dir / "one/alice.json", dir / "two/alice.json");
    fs::remove(dir / "one/bob.json");
    const auto edit = [&](const std::string& file, const std::string& from, const std::string& to) {
        std::string text = read_file(file);
        text.replace(text.find(from), from.size(), to);
        dir.write(fs::relative(file, dir / "").string(), text);
    };
    edit(dir / "one/carol.json", R"("suite_check": ")", R"("suite_check": "0.)");
    edit(dir / "one/dave.json", R"("level": "core")", R"("level": "exact")");
    fs::copy_file(dir / "one/alice.json", dir / "two/erin.json");
    dir.write("two/notes.json", "{\"a\": 1}\n");
    const run_result got =
        run_checker({"--merge", "--class", dir / "class", dir / "one", dir / "two"});
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(
        got.err,
        "suite_check: cannot join the results:\n"
        "  " +
            dir / "one/carol.json" +
            ": results of suite_check 0." SUITE_VERSION ", not of this one (" SUITE_VERSION ")\n" +
            "  " + dir / "one/dave.json" + ": checked at level exact, not core (--level)\n" +
            "  alice was checked twice: " + dir / "one/alice.json" + " and " +
            dir / "two/alice.json" + "\n" + "  " + dir / "two/erin.json" +
            ": holds the results of alice, not of erin (a file renamed?)\n" + "  " +
            dir / "two/notes.json" + ": not a learner's results file of suite_check --results\n" +
            "  bob has no results file: not checked\n" +
            "  carol has no results file: not checked\n" +
            "  dave has no results file: not checked\n");
}

// A results file that cannot be written stops the run before any case:
// /dev/full, a folder that is not there.
TEST(checker_class, results_paths_are_proven_before_any_case)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    const std::string marker = dir / "ran";
    dir.write("class/alice/welcome.sh", "touch " + marker + "\n");
    const std::string one = "welcome=touch " + marker;
    for (const auto& [arguments, file] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--class", dir / "class", "--csv", "/dev/full"}, "/dev/full"},
             {{"--class", dir / "class", "--json", "/dev/full"}, "/dev/full"},
             {{"--run", one, "--json", "/dev/full"}, "/dev/full"},
             {{"--run", one, "--gradescope", "/dev/full"}, "/dev/full"},
             {{"--class", dir / "class", "--csv", dir / "no/such/c.csv"}, dir / "no/such/c.csv"},
             {{"--class", dir / "class", "--json", dir / "no/r.json"}, dir / "no/r.json"}}) {
        SCOPED_TRACE(arguments[2] + " " + file);
        const run_result got = run_checker(arguments);
        EXPECT_EQ(got.status, 2);
        EXPECT_TRUE(got.err.starts_with("suite_check: cannot write " + file + " (")) << got.err;
        EXPECT_FALSE(fs::exists(marker));
    }
}

// A slow learner holds only the workers of its own cases: the learners after
// it are checked meanwhile. Here the first learner's program waits for a file
// that the last one's makes, and passes only if the last one runs while it
// waits (its limit is 5 s; checked one after the other, it would fail).
TEST(checker_class, a_slow_learner_does_not_hold_the_others)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    const std::string marker = dir / "last_has_run";
    dir.write("class/a_slow/welcome.sh", "i=0\nwhile [ ! -e " + marker +
                                             " ] && [ $i -lt 200 ]; do sleep 0.02; i=$((i+1)); "
                                             "done\n[ -e " +
                                             marker + " ] || exit 1\n" + welcome_sh);
    for (const std::string learner : {"b", "c", "d"}) {
        dir.write("class/" + learner + "/welcome.sh", welcome_sh);
    }
    dir.write("class/z_last/welcome.sh", "touch " + marker + "\n" + welcome_sh);
    const run_result got = run_checker({"--class", dir / "class", "-j", "2"});
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_NE(got.out.find("\na_slow       1/1  1/1\n"), std::string::npos) << got.out;
}

// No file half written is left in the folder: a results file is written
// into a new file beside it, then renamed in place.
void expect_nothing_half_written(const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".suite_check")) << entry.path();
    }
}

// The class of `dir` checked with a CSV, Exercism's files in out/ and the
// learners' results files in parts/, stopped by SIGINT once `learner` is checked.
run_result stopped_once_checked(const scratch& dir, const std::string& learner)
{
    const std::string script = "\"$0\" --class " + dir / "class" + " --csv " + dir / "c.csv" +
                               " --json " + dir / "out/r.json" + " --results " + dir / "parts" +
                               " -j 2 & pid=$!\n"
                               "i=0; while [ ! -e " +
                               dir / ("parts/" + learner + ".json") +
                               " ] && [ $i -lt 1000 ]; do sleep 0.02; i=$((i+1)); done\n"
                               "sleep 0.2; kill -INT $pid; wait $pid";
    return run_command({"sh", "-c", script, SUITE_CHECK}, {.time_limit = 120s});
}

// SIGINT in the middle of a class: the learners checked keep their results
// files, the table of those is written, and the CSV and the results files of
// the learner cut short are those from before, whole.
TEST(checker_class, a_stop_keeps_what_was_checked_and_the_files_before)
{
    if (!native()) {
        GTEST_SKIP() << native_only;
    }
    const scratch dir;
    dir.write("class/a_fast/welcome.sh", welcome_sh);
    dir.write("class/b_slow/welcome.sh", "sleep 60\n");
    dir.write("c.csv", "the CSV of before\n");
    dir.write("out/r-b_slow.json", "the results of before\n");
    const run_result got = stopped_once_checked(dir, "a_fast");
    EXPECT_EQ(got.status, 130) << got.err;
    EXPECT_EQ(got.out, "Level core: cases passed of each program, by learner\n\n"
                       "learner  welcome  all\n"
                       "a_fast       1/1  1/1\n"
                       "Stopped after 1 of 2 learners: the others were not checked, and the CSV "
                       "was not written.\n");
    EXPECT_EQ(read_file(dir / "c.csv") + read_file(dir / "out/r-b_slow.json"),
              "the CSV of before\nthe results of before\n");
    EXPECT_NE(read_file(dir / "out/r-a_fast.json").find("\"status\": \"pass\""), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "parts/b_slow.json"));
    for (const std::string folder : {"out", "parts", ""}) {
        expect_nothing_half_written(dir / folder);
    }
}

} // namespace
} // namespace suite_test
