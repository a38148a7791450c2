// suite_check against hostile programs: each written here into a folder of
// its own, then checked by suite_check as a learner's program, with
// suite_check itself run as a black box (under a pseudo-terminal, with
// descriptors closed, under tight limits, as another user, stopped by a
// signal).

#include "cases.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <map>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace suite_test {
namespace {

namespace fs = std::filesystem;

const std::string welcome_lines = "Programming is fun!\nFundamentals First\nProblem Driven\n";
// A shell script's lines that make it a correct welcome.
const std::string writes_welcome = "printf 'Programming is fun!\\nFundamentals First\\nProblem "
                                   "Driven\\n'\n";

std::string read_file(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A folder of the test's own, removed with it; `programs` holds the
// learner's programs, `temporary` is suite_check's TMPDIR (where its runs'
// folders go).
class scratch {
  public:
    scratch() : folder_("sealed-test-"), root_(folder_.path())
    {
        fs::create_directories(programs());
        fs::create_directories(temporary());
        fs::permissions(root_, fs::perms::all);
        fs::permissions(temporary(), fs::perms::all);
    }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
    ~scratch()
    {
        remove_folder(root_.string());
    }
    [[nodiscard]] fs::path programs() const
    {
        return root_ / "programs";
    }
    [[nodiscard]] fs::path temporary() const
    {
        return root_ / "tmp";
    }
    [[nodiscard]] fs::path path(const std::string& name) const
    {
        return root_ / name;
    }
    // Writes an executable shell script named after `program`.
    void script(const std::string& program, const std::string& body) const
    {
        const fs::path file = programs() / program;
        std::ofstream(file) << "#!/bin/sh\n" << body;
        fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    // What suite_check left in its TMPDIR: nothing, once it has ended.
    [[nodiscard]] std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        std::transform(fs::directory_iterator(temporary()), fs::directory_iterator(),
                       std::back_inserter(names), [](const fs::directory_entry& entry) {
                           return entry.path().filename().string();
                       });
        return names;
    }

  private:
    temporary_folder folder_;
    fs::path root_;
};

// The words as execve takes them, ended by a null pointer.
std::vector<char*> pointers_to(std::vector<std::string>& words)
{
    std::vector<char*> pointers(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), pointers.begin(),
                   [](std::string& word) { return word.data(); });
    return pointers;
}

// Each process (and folder, where one follows it) that a hostile program
// wrote to `file`, one a line: none of them is left. Returns how many.
int expect_gone(const fs::path& file)
{
    std::istringstream lines(read_file(file));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        std::istringstream words(line);
        int pid = 0;
        std::string place;
        words >> pid >> place;
        EXPECT_TRUE(::kill(pid, 0) != 0 && errno == ESRCH)
            << "process " << pid << " outlived suite_check";
        EXPECT_TRUE(place.empty() || !fs::exists(place)) << place;
    }
    return count;
}

struct checker_end {
    int status = -1; // 128 + the signal that ended it, if one did
    std::string out;
    std::string err;
};

// suite_check started as a child, its standard output and error in files,
// TMPDIR the scratch folder's; `prepare` runs in the child before the exec
// (to close a descriptor, lower a limit, become another user).
class checker_process {
  public:
    checker_process(const scratch& folder, const std::vector<std::string>& arguments,
                    const std::function<void()>& prepare = {},
                    const std::map<std::string, std::string>& environment = {})
        : out_(folder.path("checker.out")), err_(folder.path("checker.err"))
    {
        std::vector<std::string> words{SUITE_CHECK};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::map<std::string, std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string entry = *variable;
            variables[entry.substr(0, entry.find('='))] = entry.substr(entry.find('=') + 1);
        }
        variables["TMPDIR"] = folder.temporary().string();
        for (const auto& [name, value] : environment) {
            variables[name] = value;
        }
        std::vector<std::string> entries;
        entries.reserve(variables.size());
        for (const auto& [name, value] : variables) {
            entries.push_back(name);
            entries.back() += '=';
            entries.back() += value;
        }
        std::vector<char*> argv = pointers_to(words);
        std::vector<char*> envp = pointers_to(entries);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            const int none = ::open("/dev/null", O_RDONLY);
            if (out < 0 || err < 0 || none < 0 || ::dup2(none, 0) < 0 || ::dup2(out, 1) < 0 ||
                ::dup2(err, 2) < 0) {
                ::_exit(125);
            }
            ::close(out);
            ::close(err);
            ::close(none);
            if (prepare) {
                prepare();
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(124);
        }
    }
    checker_process(const checker_process&) = delete;
    checker_process& operator=(const checker_process&) = delete;
    ~checker_process()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    [[nodiscard]] int pid() const
    {
        return pid_;
    }
    // Waits for its end; past `limit`, kills it and fails the test.
    checker_end wait(std::chrono::seconds limit = 120s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "suite_check did not end within " << limit.count() << " s";
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        pid_ = -1;
        return {WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status), read_file(out_),
                read_file(err_)};
    }

  private:
    fs::path out_;
    fs::path err_;
    int pid_ = -1;
};

checker_end check(const scratch& folder, const std::vector<std::string>& arguments,
                  const std::function<void()>& prepare = {})
{
    checker_process checker(folder, arguments, prepare);
    return checker.wait();
}

// The arguments that check the learner's welcome of `folder` alone.
std::vector<std::string> welcome_of(const scratch& folder, std::vector<std::string> more = {})
{
    std::vector<std::string> arguments{"--dir", folder.programs().string(), "--timeout", "5"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.emplace_back("welcome");
    return arguments;
}

bool skip_sealed_runs()
{
    return target_windows || under_emulator();
}
// The report's summary line where every case of welcome at core passes, its
// count from the tables; it starts a line (after "\n", or "\r\n" on a terminal).
std::string welcome_all_passed()
{
    const auto cases =
        std::count_if(table_rows().begin(), table_rows().end(), [](const run_case& row) {
            return row.program == "welcome" && runs_at(row, check_level::core);
        });
    return std::string("\n").append(std::to_string(cases)).append(" passed, 0 failed");
}

constexpr const char* native_only =
    "the hostile programs are shell scripts, checked by the native suite_check";

// Becomes the unprivileged user "nobody", for whom permissions bind.
void become_nobody()
{
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
        ::setresuid(65534, 65534, 65534) != 0) {
        ::_exit(123);
    }
}

// Whether the user nobody can run the build: not where a folder above it,
// such as root's home, is closed to other users.
bool nobody_reaches_the_build()
{
    const pid_t child = ::fork();
    if (child == 0) {
        become_nobody();
        ::_exit(::access(SUITE_CHECK, X_OK) == 0 && ::access(SUITE_BIN_DIR, X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
// Why suite_check cannot run as the user nobody here, or nothing when it can.
const char* why_not_as_nobody()
{
    if (::geteuid() != 0) {
        return "only root can become another user";
    }
    if (!nobody_reaches_the_build()) {
        return "the user nobody cannot reach the build (a folder above it is closed to other "
               "users)";
    }
    return nullptr;
}

// Everything that reaches a pseudo-terminal, with `words` run as its child.
std::string terminal_sees(std::vector<std::string> words)
{
    int master = -1;
    const int child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        std::vector<char*> argv = pointers_to(words);
        ::execv(argv[0], argv.data());
        ::_exit(124);
    }
    std::string seen;
    std::array<char, 4096> buffer{};
    pollfd watched{master, POLLIN, 0};
    for (ssize_t got = 1; got > 0 && ::poll(&watched, 1, 60000) > 0;) {
        got = ::read(master, buffer.data(), buffer.size()); // EIO: all on it ended
        seen.append(buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    ::close(master);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return seen;
}

TEST(sealed_run, reaches_no_terminal)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    // Opens the controlling terminal, writes there and pushes a command into
    // its input (TIOCSTI, 0x5412 on Linux; perl-base is in every Debian);
    // then writes welcome's lines, so that the case passes.
    folder.script("welcome", "perl -e 'open(my $tty, \"+<\", \"/dev/tty\") or exit; "
                             "syswrite($tty, \"\\e[31mWRITTEN-TO-TTY\\n\"); "
                             "ioctl($tty, 0x5412, $_) for split //, \"echo PUSHED-INTO-TTY\\n\"' "
                             "2>/dev/null\n" +
                                 writes_welcome);

    // Run straight from the terminal, the program reaches it.
    const std::string direct = terminal_sees({(folder.programs() / "welcome").string()});
    ASSERT_NE(direct.find("WRITTEN-TO-TTY"), std::string::npos) << direct;
    const std::string checked =
        terminal_sees({SUITE_CHECK, "--dir", folder.programs().string(), "welcome"});
    EXPECT_NE(checked.find(welcome_all_passed()), std::string::npos) << checked;
    EXPECT_EQ(checked.find("WRITTEN-TO-TTY"), std::string::npos) << checked;
    EXPECT_EQ(checked.find("PUSHED-INTO-TTY"), std::string::npos) << checked;
}

TEST(sealed_run, leaves_nothing_running)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    const fs::path json = folder.path("results.json");
    const fs::path pids = folder.path("pids");
    // A grandchild in a session of its own (and one more below it), which
    // would rewrite the results after suite_check has ended.
    const std::string rewrite = "sleep 1; echo pass > " + json.string();
    folder.script("welcome", "setsid sh -c 'echo $$ >> " + pids.string() +
                                 R"(; sh -c "echo \$\$ >> )" + pids.string() + "; " + rewrite +
                                 "\" & " + rewrite + "' </dev/null >/dev/null 2>&1 &\n" +
                                 writes_welcome + "sleep 0.2\n");
    const checker_end got = check(folder, welcome_of(folder, {"--json", json.string()}));
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    const std::string written = read_file(json);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(read_file(json), written);
    EXPECT_EQ(expect_gone(pids), 2) << "the grandchildren did not start";
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

TEST(sealed_run, a_stopped_parent_hangs_nothing)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    folder.script("welcome", "kill -STOP $PPID\n" + writes_welcome);
    const checker_end got = check(folder, welcome_of(folder));
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_NE(got.out.find(welcome_all_passed()), std::string::npos) << got.out;
}

struct stop_row {
    int signal;
    int status; // of suite_check
    std::string name;
};

void PrintTo(const stop_row& row, std::ostream* os)
{
    *os << row.name;
}

class stopped_checker : public testing::TestWithParam<stop_row> {};

TEST_P(stopped_checker, kills_every_run_and_removes_its_folder)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    const fs::path pids = folder.path("pids");
    // Each run tells its process and its folder, then waits forever, with a
    // child in a session of its own that does the same.
    const std::string tell = "echo $$ $(pwd) >> " + pids.string() + "; exec sleep 1000";
    const std::string body = "setsid sh -c '" + tell + "' </dev/null >/dev/null 2>&1 &\n" + tell;
    for (const char* const program : {"welcome", "celsius_line", "pass_by_value_demo"}) {
        folder.script(program, body + "\n");
    }
    checker_process checker(folder,
                            {"--dir", folder.programs().string(), "--timeout", "100", "-j", "3"});
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    const auto started = [&] {
        const std::string told = read_file(pids);
        return std::count(told.begin(), told.end(), '\n') >= 6;
    };
    while (!started() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    ::kill(checker.pid(), GetParam().signal);
    const checker_end got = checker.wait(30s);
    EXPECT_EQ(got.status, GetParam().status) << got.err;
    EXPECT_TRUE(got.err.starts_with("suite_check: stopped by " +
                                    std::string(::strsignal(GetParam().signal)) +
                                    " after 0 of 3 "
                                    "cases; the running ones were killed and their folders "
                                    "removed\n"))
        << got.err;
    EXPECT_EQ(expect_gone(pids), 6);
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(sealed_run, stopped_checker,
                         testing::Values(stop_row{SIGINT, 130, "interrupt"},
                                         stop_row{SIGTERM, 143, "terminate"},
                                         stop_row{SIGHUP, 129, "hang_up"}),
                         testing::PrintToStringParamName());

class closed_stream : public testing::TestWithParam<int> {};

// Our twenty pass as they do with every stream open.
TEST_P(closed_stream, changes_no_verdict)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    const fs::path json = folder.path("results.json");
    const int closed = GetParam();
    const checker_end got = check(folder, {"--dir", SUITE_BIN_DIR, "--json", json.string()},
                                  [closed] { ::close(closed); });
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_NE(read_file(json).find("\"status\": \"pass\""), std::string::npos);
    if (closed != 1) {
        EXPECT_NE(got.out.find(" passed, 0 failed\n"), std::string::npos) << got.out;
    }
}

std::string stream_name(const testing::TestParamInfo<int>& info)
{
    const std::array<const char*, 3> names{"input", "output", "error"};
    return names.at(static_cast<std::size_t>(info.param));
}

INSTANTIATE_TEST_SUITE_P(sealed_run, closed_stream, testing::Values(0, 1, 2), stream_name);

// A limit that makes the checker's own fork, pipe or thread fail: the run
// is the checker's failure, status 2 and "error" in its results, with
// nothing left behind.
struct fault_row {
    std::string name;
    int resource;
    rlim_t limit;
    bool as_nobody; // the limit binds only a user without privileges
};

void PrintTo(const fault_row& row, std::ostream* os)
{
    *os << row.name;
}

// In suite_check's process before its exec: the row's user and limit.
void limit_child(const fault_row& row)
{
    if (row.as_nobody) {
        become_nobody();
    }
    const rlimit tight{row.limit, row.limit};
    if (::setrlimit(row.resource, &tight) != 0) {
        ::_exit(122);
    }
}

class checker_fault_run : public testing::TestWithParam<fault_row> {};

TEST_P(checker_fault_run, is_the_checker_s)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const fault_row& row = GetParam();
    if (const char* why = row.as_nobody ? why_not_as_nobody() : nullptr) {
        GTEST_SKIP() << "this limit binds only once suite_check runs as another user: " << why;
    }
    const scratch folder;
    const fs::path json = folder.path("results.json");
    if (row.as_nobody) {
        fs::permissions(folder.path(""), fs::perms::all);
    }
    const checker_end got =
        check(folder, {"--dir", SUITE_BIN_DIR, "-j", "4", "--json", json.string()},
              [&row] { limit_child(row); });
    EXPECT_EQ(got.status, 2) << got.out << got.err;
    EXPECT_NE(got.err.find("suite_check: the checker itself failed ("), std::string::npos)
        << got.err;
    EXPECT_EQ(got.out.find("FAILED"), std::string::npos) << got.out;
    EXPECT_NE(read_file(json).find("\"status\": \"error\""), std::string::npos) << read_file(json);
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(sealed_run, checker_fault_run,
                         testing::Values(fault_row{"few_descriptors", RLIMIT_NOFILE, 9, false},
                                         fault_row{"few_processes", RLIMIT_NPROC, 3, true}),
                         testing::PrintToStringParamName());

TEST(sealed_run, a_missing_temporary_folder_is_the_checker_s)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    const fs::path json = folder.path("results.json");
    checker_process checker(folder, {"--dir", SUITE_BIN_DIR, "--json", json.string()}, {},
                            {{"TMPDIR", folder.path("missing").string()}});
    const checker_end got = checker.wait();
    EXPECT_EQ(got.status, 2) << got.out << got.err;
    EXPECT_TRUE(got.err.starts_with("suite_check: the checker itself failed (")) << got.err;
    EXPECT_NE(read_file(json).find("\"status\": \"error\""), std::string::npos);
}

// What the report says of a run that one of its limits stopped.
struct limit_row {
    std::string name;
    std::string body; // of the learner's welcome
    std::vector<std::string> options;
    std::vector<std::string> words; // each in the report
};

void PrintTo(const limit_row& row, std::ostream* os)
{
    *os << row.name;
}

class stopped_by_limit : public testing::TestWithParam<limit_row> {};

TEST_P(stopped_by_limit, says_so_in_plain_words)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    folder.script("welcome", GetParam().body);
    const checker_end got = check(folder, welcome_of(folder, GetParam().options));
    EXPECT_EQ(got.status, 1) << got.out << got.err;
    for (const auto& words : GetParam().words) {
        EXPECT_NE(got.out.find(words), std::string::npos) << words << "\n" << got.out;
    }
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    sealed_run, stopped_by_limit,
    testing::Values(
        limit_row{"endless_output",
                  "yes\n",
                  {},
                  {"  where the longest valid output is 54 bytes, it wrote more than ",
                   " and was still writing when stopped: its output does not end, as in an "
                   "endless loop\n"}},
        limit_row{"long_output",
                  "head -c 3000000 /dev/zero\n",
                  {},
                  {"  where the longest valid output is 54 bytes, it wrote 2 MiB in all; more than "
                   "1 MiB of output is never valid, so it was stopped there\n"}},
        limit_row{"memory",
                  "perl -e '$_ = \"x\" x (200 << 20); sleep 10'\n",
                  {"--memory", "64"},
                  {"  its memory grew past 64 MiB, the most a run may take (suite_check "
                   "--memory), and it was stopped\n"}},
        limit_row{
            "file_size",
            "exec head -c 100000000 /dev/zero > big\n",
            {},
            {"  it wrote a file past the 64 MiB one file of a run may hold, and was stopped\n"}},
        limit_row{"folder_size",
                  "for f in 1 2 3 4 5 6; do head -c 60000000 /dev/zero > $f; done\nsleep 5\n",
                  {},
                  {"  its folder grew past 256 MiB, the most the folder of a run may hold, and it "
                   "was stopped\n"}}),
    testing::PrintToStringParamName());

TEST(sealed_run, removes_folders_made_unreadable)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    // Root reads every folder, so only another user shows the fault.
    if (const char* why = why_not_as_nobody()) {
        GTEST_SKIP() << "runs suite_check as the user nobody: " << why;
    }
    const scratch folder;
    folder.script("welcome", "mkdir -p a/b/c && touch a/b/c/f a/b/g && chmod 000 a/b/c a/b && "
                             "chmod 100 a && chmod 500 .\n" +
                                 writes_welcome);
    const checker_end got = check(folder, welcome_of(folder), become_nobody);
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

// The output kept holds every valid output: a city_order that echoes a
// name of a mebibyte passes.
TEST(sealed_run, keeps_every_valid_output)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    run_case row = row_named(all_cases(), "city_order", "swapped");
    const std::string name(std::size_t{1} << 20U, 'Z');
    row.input = name + "\nAtlanta\n";
    const run_result direct = run_program("city_order", {.input = row.input});
    ASSERT_EQ(direct.status, 0);
    row.out = direct.out;
    ASSERT_GT(row.out.size(), std::size_t{1} << 20U);
    const case_run run =
        execute(command_of("city_order"), row,
                {.clean_environment = true, .output_cap = std::size_t{1} << 20U}, 5s);
    const verdict seen = judge(row, run, check_level::core);
    EXPECT_TRUE(seen.passed) << seen.message;
}

// --sandbox: what the program can reach. Where bwrap cannot run, suite_check
// says so and runs nothing.
TEST(sealed_run, sandbox_needs_bwrap)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    const fs::path ran = folder.path("ran");
    folder.script("welcome", "touch " + ran.string() + "\n" + writes_welcome);
    checker_process checker(folder, welcome_of(folder, {"--sandbox"}), {},
                            {{"PATH", folder.programs().string()}});
    const checker_end got = checker.wait();
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.err, "suite_check: --sandbox needs bwrap (Debian's package bubblewrap), and "
                       "there is none on PATH; no case was run\n");
    EXPECT_FALSE(fs::exists(ran));
}

std::string namespace_of(const std::string& kind)
{
    return fs::read_symlink("/proc/self/ns/" + kind).string();
}

TEST(sealed_run, sandbox_seals_the_run_off)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const run_result probe = run_command({"bwrap", "--unshare-all", "--ro-bind", "/", "/", "true"});
    if (probe.exec_errno != 0 || probe.status != 0) {
        GTEST_SKIP() << "bwrap cannot run here (no bubblewrap, or no user namespaces)";
    }
    const scratch folder;
    const fs::path outside = folder.path("written_outside");
    // welcome's lines only where each seal holds; otherwise what broke it.
    std::string checks = "fault=\n";
    for (const char* const kind : {"pid", "net", "ipc"}) {
        checks += std::string("[ \"$(readlink /proc/self/ns/") + kind + ")\" = '" +
                  namespace_of(kind) + "' ] && fault=\"$fault " + kind + " namespace shared;\"\n";
    }
    checks += "touch " + outside.string() +
              " 2>/dev/null && fault=\"$fault wrote outside its folder;\"\n"
              "touch here || fault=\"$fault cannot write its folder;\"\n"
              "grandparent=$(cut -d' ' -f4 /proc/$PPID/stat)\n"
              "[ \"$grandparent\" -gt 1 ] && kill -STOP $grandparent 2>/dev/null && "
              "fault=\"$fault stopped $grandparent;\"\n"
              "if [ -n \"$fault\" ]; then echo \"$fault\"; else " +
              writes_welcome + "fi\n";
    folder.script("welcome", checks);
    const checker_end sandboxed = check(folder, welcome_of(folder, {"--sandbox"}));
    EXPECT_EQ(sandboxed.status, 0) << sandboxed.out << sandboxed.err;
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

} // namespace
} // namespace suite_test
