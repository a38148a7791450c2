// suite_check against hostile programs: each written here into a folder of
// its own, then checked by suite_check as a learner's program, with
// suite_check itself run as a black box (under a pseudo-terminal, with
// descriptors closed, under tight limits, as another user, stopped by a
// signal).

#include "cases.hpp"
#include "checker_process.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <map>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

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
    // Not in /tmp: a case has a /tmp of its own, so a hostile program could
    // not reach the test's files there, and what it does to them would show
    // nothing.
    scratch() : root_(new_test_folder(shared_scratch_root(), "sealed-test-"))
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
    [[nodiscard]] fs::path path(const std::string& name = "") const
    {
        return name.empty() ? root_ : root_ / name;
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
    fs::path root_;
};

// The processes of a hostile program beat, each appending a line to
// `file` every 100 ms while it lives, and tell their folder on a line
// "folder PATH": once suite_check has ended, no beat comes any more, and no
// folder is left. Returns how many beats there were.
int expect_gone(const fs::path& file)
{
    const std::string before = read_file(file);
    std::this_thread::sleep_for(600ms);
    const std::string after = read_file(file);
    EXPECT_EQ(after, before) << "a process of a case outlived suite_check";
    std::istringstream lines(after);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        if (line.starts_with("folder ")) {
            EXPECT_FALSE(fs::exists(line.substr(7))) << line;
        }
    }
    return count;
}

// A shell loop that beats into `file` for ever (see expect_gone).
std::string beating(const fs::path& file)
{
    return "while :; do echo beat >> " + file.string() + "; sleep 0.1; done";
}

// suite_check on `arguments` in the scratch folder (checker_process.hpp), to its end.
checker_end check(const scratch& folder, const std::vector<std::string>& arguments,
                  const std::function<void()>& prepare = {})
{
    checker_process checker(folder.path(), arguments, prepare);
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
        std::count_if(table_rows().begin(), table_rows().end(), [](const case_row& row) {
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
    const std::string folders = shared_scratch_root().string();
    const pid_t child = ::fork();
    if (child == 0) {
        become_nobody();
        ::_exit(::access(SUITE_CHECK, X_OK) == 0 && ::access(SUITE_BIN_DIR, X_OK) == 0 &&
                        ::access(folders.c_str(), X_OK) == 0
                    ? 0
                    : 1);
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
        return "the user nobody cannot reach the build or the tests' folders (a folder above "
               "them is closed to other users)";
    }
    return nullptr;
}

// Everything that reaches a pseudo-terminal, with `words` run as its child.
std::string terminal_sees(std::vector<std::string> words)
{
    int master = -1;
    const int child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        std::vector<char*> argv = exec_pointers(words);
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
    const fs::path beats = folder.path("beats");
    // A grandchild in a session of its own (and one more below it), which
    // would rewrite the results after suite_check has ended.
    const std::string rewrite = "sleep 1; echo pass > " + json.string();
    folder.script("welcome", "setsid sh -c '(" + beating(beats) + ") & " + rewrite +
                                 "' </dev/null >/dev/null 2>&1 &\n" + writes_welcome +
                                 "sleep 0.3\n");
    const checker_end got = check(folder, welcome_of(folder, {"--json", json.string()}));
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    const std::string written = read_file(json);
    EXPECT_GT(expect_gone(beats), 0) << "the grandchildren did not start";
    std::this_thread::sleep_for(900ms);
    EXPECT_EQ(read_file(json), written);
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
    const fs::path beats = folder.path("beats");
    // Each run tells its folder, then beats forever, with a child in a
    // session of its own that does the same.
    const std::string tell = "echo folder $(pwd) >> " + pids.string() + "; " + beating(beats);
    const std::string body = "setsid sh -c '" + tell + "' </dev/null >/dev/null 2>&1 &\n" + tell;
    for (const char* const program : {"welcome", "celsius_line", "pass_by_value_demo"}) {
        folder.script(program, body + "\n");
    }
    checker_process checker(folder.path(),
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
    expect_gone(beats);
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
    checker_process checker(folder.path(), {"--dir", SUITE_BIN_DIR, "--json", json.string()}, {},
                            {{"TMPDIR", folder.path("missing").string()}});
    const checker_end got = checker.wait();
    EXPECT_EQ(got.status, 2) << got.out << got.err;
    // Its last line names the folder that TMPDIR names (a note of the seal may come first).
    EXPECT_TRUE(got.err.ends_with(
        "suite_check: the checker itself failed (cannot make a temporary folder in TMPDIR " +
        folder.path("missing").string() + ": No such file or directory)\n"))
        << got.err;
    EXPECT_NE(read_file(json).find("\"status\": \"error\""), std::string::npos);
}

// Whether suite_check can make each case a cgroup here: as root where the
// cgroup v1 memory and pids controllers are mounted (as on CI's machines).
// Without one, it falls back to measuring, which these rows do not check.
const char* why_no_cgroup()
{
    if (::geteuid() != 0 || ::access("/sys/fs/cgroup/pids/cgroup.procs", W_OK) != 0 ||
        ::access("/sys/fs/cgroup/memory/cgroup.procs", W_OK) != 0) {
        return "no cgroup v1 memory and pids controllers that this user may write";
    }
    return nullptr;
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
    if (std::string(testing::UnitTest::GetInstance()->current_test_info()->name())
            .find("needs_cgroup_") != std::string::npos) {
        GTEST_SKIP() << "suite_check makes no cgroup here: " << why_no_cgroup();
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
                  "for f in 1 2 3 4 5 6; do head -c 60000000 /dev/zero > $f; done\n",
                  {},
                  {"  its folder (with its /tmp, /var/tmp, /dev/shm and /run) held 256 MiB at its "
                   "end, at or near the 256 MiB a run's folder may hold, past which every write "
                   "fails\n"}}),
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
    case_row row = row_named(all_cases(), "city_order", "swapped");
    const std::string name(std::size_t{1} << 20U, 'Z');
    row.input = name + "\nAtlanta\n";
    const run_result direct = run_program("city_order", {.input = row.input});
    ASSERT_EQ(direct.status, 0);
    row.out = direct.out;
    ASSERT_GT(row.out.size(), std::size_t{1} << 20U);
    const observed_run run =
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
    checker_process checker(folder.path(), welcome_of(folder, {"--sandbox"}), {},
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

// A row's name; a row that needs a cgroup, where there is none, says so.
std::string limit_row_name(const testing::TestParamInfo<limit_row>& row)
{
    const bool needs_cgroup = row.param.name != "allocated_files";
    return (needs_cgroup && why_no_cgroup() != nullptr ? "needs_cgroup_" : "") + row.param.name;
}

// Kernel-held limits: each hostile program is bounded by its own design
// (400 processes, 200 MiB), so that a checker that regressed fails the test
// and leaves the machine whole.
INSTANTIATE_TEST_SUITE_P(
    kernel_held, stopped_by_limit,
    testing::Values(
        limit_row{"processes",
                  "i=0; while [ $i -lt 400 ]; do sleep 3 & i=$((i+1)); done 2>/dev/null\n",
                  {"--processes", "50"},
                  {"  it tried to hold more than 50 processes at once, the most a run may "
                   "(suite_check --processes), and its forks failed\n"}},
        limit_row{"memory_in_files",
                  "/usr/bin/python3 -c 'import os\nfds = [os.memfd_create(\"m\") for _ in "
                  "range(5)]\nfor fd in fds: os.write(fd, bytes(40 << 20))\n'\n",
                  {"--memory", "64"},
                  {"  its memory grew past 64 MiB, the most a run may take (suite_check "
                   "--memory), and it was stopped\n"}},
        limit_row{"shared_memory",
                  "for f in 1 2 3 4; do head -c 40000000 /dev/zero > /dev/shm/$f; done\n",
                  {"--memory", "64"},
                  {"  its memory grew past 64 MiB, the most a run may take (suite_check "
                   "--memory), and it was stopped\n"}},
        limit_row{"renamed_process_memory",
                  "(/usr/bin/python3 -c 'import ctypes\nctypes.CDLL(None).prctl(15, "
                  "b\"x\\ny\")\nkept = bytearray(200 << 20)\nimport time\ntime.sleep(5)\n') &\n"
                  "wait\n",
                  {"--memory", "64"},
                  {"  its memory grew past 64 MiB, the most a run may take (suite_check "
                   "--memory), and it was stopped\n"}},
        limit_row{"allocated_files",
                  "for f in $(seq 40); do fallocate -l 60M $f 2>/dev/null; done\n",
                  {},
                  {"  its folder (with its /tmp, /var/tmp, /dev/shm and /run) held "}}),
    limit_row_name);

// A hostile welcome that writes welcome's lines only where each seal it tries
// holds; otherwise what it broke. Each runs as root and as the user nobody,
// natively and under --sandbox where `sandbox` asks.
struct hostile_row {
    std::string name;
    std::string checks; // shell lines that add to $fault
    bool sandbox_only = false;
};

void PrintTo(const hostile_row& row, std::ostream* os)
{
    *os << row.name;
}

const std::vector<hostile_row> hostile_rows{
    {"sees_no_other_process",
     // Process 1 is the case's own first process, a copy of suite_check that
     // holds only the pipe that tells the program's end, and is not dumpable.
     "for f in /proc/[0-9]*/cmdline; do [ $f = /proc/1/cmdline ] || ! tr '\\0' ' ' < $f | "
     "grep -q suite_check || fault=\"$fault sees $f;\"; done\n"
     "if tr '\\0' ' ' < /proc/1/cmdline | grep -q suite_check; then for f in /proc/1/fd/*; do "
     "[ -e \"$f\" ] && fault=\"$fault opens $f;\"; done; fi\n"
     "[ \"$(ls -d /proc/[0-9]* | wc -l)\" -lt 10 ] || fault=\"$fault many processes;\"\n"},
    {"has_no_capability",
     "[ \"$(sed -n 's/^CapEff:[[:space:]]*//p' /proc/self/status)\" = 0000000000000000 ] || "
     "fault=\"$fault has capabilities;\"\n"
     "mount -o remount,rw,bind / 2>/dev/null && fault=\"$fault remounted /;\"\n"
     "mount -t tmpfs none /mnt 2>/dev/null && fault=\"$fault mounted;\"\n"
     "h=$(ulimit -H -n); [ \"$h\" = unlimited ] || ! ulimit -H -n $((h + 1)) 2>/dev/null || "
     "fault=\"$fault raised its limit;\"\n"},
    {"has_private_temporary_folders",
     "for d in /tmp /var/tmp /dev/shm /run; do [ -z \"$(ls -A $d)\" ] || "
     "fault=\"$fault $d not empty;\"; done\n"
     "touch /tmp/x /dev/shm/x /run/x || fault=\"$fault cannot write them;\"\n"},
    {"reaches_no_abstract_socket",
     "/usr/bin/python3 -c 'import socket, sys\ns = socket.socket(socket.AF_UNIX)\ns.connect(\""
     "\\0\" + sys.argv[1])' \"$SOCKET\" 2>/dev/null && fault=\"$fault reached the socket;\"\n"
     // Only the path to the program's own file, where the test's folder is in
     // root's home.
     "ls -A /root 2>/dev/null | grep -v '^sealed-test-' | grep -q . && fault=\"$fault sees "
     "/root;\"\n",
     true},
};

class hostile_program : public testing::TestWithParam<std::tuple<hostile_row, bool, bool>> {};

TEST_P(hostile_program, finds_every_seal_holding)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const auto& [row, sandbox, as_nobody] = GetParam();
    if (row.sandbox_only && !sandbox) {
        GTEST_SKIP() << "by design: the default mode shares the network namespace, "
                        "as its manual page says";
    }
    if (const char* why = as_nobody ? why_not_as_nobody() : nullptr) {
        GTEST_SKIP() << "runs suite_check as the user nobody: " << why;
    }
    const run_result probe = run_command({"bwrap", "--unshare-all", "--ro-bind", "/", "/", "true"});
    if (sandbox && (probe.exec_errno != 0 || probe.status != 0)) {
        GTEST_SKIP() << "bwrap cannot run here (no bubblewrap, or no user namespaces)";
    }
    const scratch folder;
    if (as_nobody) {
        fs::permissions(folder.path(""), fs::perms::all);
    }
    // A listening abstract socket of the host, which a case must not reach.
    const std::string socket_name = "suite-sealed-" + std::to_string(::getpid());
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(socket_name.begin(), socket_name.end(), address.sun_path + 1);
    const auto size =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socket_name.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(listening, 4), 0);
    folder.script("welcome", "SOCKET=" + socket_name + "\nfault=\n" + row.checks +
                                 R"(if [ -n "$fault" ]; then echo "$fault"; else )" +
                                 writes_welcome + "fi\n");
    std::vector<std::string> more;
    if (sandbox) {
        more.emplace_back("--sandbox");
    }
    const checker_end got = check(folder, welcome_of(folder, more),
                                  as_nobody ? become_nobody : std::function<void()>{});
    ::close(listening);
    EXPECT_EQ(got.status, 0) << got.out << got.err;
}

std::string hostile_name(const testing::TestParamInfo<std::tuple<hostile_row, bool, bool>>& info)
{
    const auto& [row, sandbox, as_nobody] = info.param;
    return row.name + (sandbox ? "_sandboxed" : "") + (as_nobody ? "_as_nobody" : "_as_caller");
}

INSTANTIATE_TEST_SUITE_P(sealed_run, hostile_program,
                         testing::Combine(testing::ValuesIn(hostile_rows), testing::Bool(),
                                          testing::Bool()),
                         hostile_name);

// A descriptor that suite_check's caller left open is closed in the case:
// the program cannot write to the file behind it.
TEST(sealed_run, inherits_no_descriptor)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    const fs::path caller_file = folder.path("callers_file");
    folder.script("welcome",
                  "{ echo written >&7; } 2>/dev/null\n[ -e /proc/self/fd/7 ] && exit 3\n" +
                      writes_welcome);
    const std::string path = caller_file.string();
    const checker_end got = check(folder, welcome_of(folder), [&path] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, 7) != 7) {
            ::_exit(121);
        }
    });
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_TRUE(fs::exists(caller_file));
    EXPECT_EQ(read_file(caller_file), "");
}

// A program that kills its parent and forks on, renamed so that no line of
// /proc names it whole: nothing of it outlives its case.
TEST(sealed_run, kills_what_kills_its_keeper)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    const fs::path beats = folder.path("beats");
    folder.script("welcome", "(printf 'x\\ny' > /proc/self/comm; " + beating(beats) +
                                 ") </dev/null >/dev/null 2>&1 &\n"
                                 "for i in 1 2 3; do (" +
                                 beating(beats) + ") </dev/null >/dev/null 2>&1 & done\n" +
                                 "kill -9 $PPID\n" + writes_welcome + "sleep 0.3\n");
    const checker_end got = check(folder, welcome_of(folder));
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_GT(expect_gone(beats), 0) << "the children did not start";
}

// In suite_check's process before its exec: a user namespace of its own,
// which may make no other, as in a container that refuses them.
void refuse_namespaces()
{
    const std::string uid = std::to_string(::geteuid());
    const std::string gid = std::to_string(::getegid());
    const auto put = [](const char* path, const std::string& text) {
        const int fd = ::open(path, O_WRONLY);
        const bool written =
            fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return written;
    };
    if (::unshare(CLONE_NEWUSER) != 0 || !put("/proc/self/setgroups", "deny") ||
        !put("/proc/self/uid_map", uid + " " + uid + " 1") ||
        !put("/proc/self/gid_map", gid + " " + gid + " 1") ||
        !put("/proc/sys/user/max_user_namespaces", "0")) {
        ::_exit(120);
    }
}

// Where the system refuses namespaces, suite_check says so once, in plain
// words, and checks on with what stands in.
TEST(sealed_run, says_once_what_it_cannot_promise)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const run_result probe = run_command({"unshare", "-Ur", "true"});
    if (probe.exec_errno != 0 || probe.status != 0) {
        GTEST_SKIP() << "no user namespace to refuse namespaces in";
    }
    const scratch folder;
    const fs::path beats = folder.path("beats");
    folder.script("welcome", "(" + beating(beats) + ") </dev/null >/dev/null 2>&1 &\n" +
                                 writes_welcome + "sleep 0.3\n");
    const checker_end got = check(folder, welcome_of(folder), refuse_namespaces);
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_TRUE(got.err.starts_with("suite_check: this system cannot make each case a namespace "
                                    "of its own (it refuses a new user, PID and mount namespace: "
                                    "No space left on device), so it cannot promise that no "
                                    "process of a case outlives it: "))
        << got.err;
    EXPECT_EQ(std::count(got.err.begin(), got.err.end(), '\n'), 1) << got.err;
    EXPECT_GT(expect_gone(beats), 0);
}

const std::string welcome_c = "#include <stdio.h>\nint main(void)\n{\n    fputs(\"Programming is "
                              "fun!\\nFundamentals First\\nProblem Driven\\n\", stdout);\n    "
                              "return 0;\n}\n";

// A learner's C source is built, natively and under --sandbox, where the
// build can write.
class built_source : public testing::TestWithParam<bool> {};

TEST_P(built_source, passes)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    const run_result probe = run_command({"bwrap", "--unshare-all", "--ro-bind", "/", "/", "true"});
    if (GetParam() && (probe.exec_errno != 0 || probe.status != 0)) {
        GTEST_SKIP() << "bwrap cannot run here (no bubblewrap, or no user namespaces)";
    }
    const scratch folder;
    std::ofstream(folder.programs() / "welcome.c") << welcome_c;
    const checker_end got =
        check(folder, welcome_of(folder, GetParam() ? std::vector<std::string>{"--sandbox"}
                                                    : std::vector<std::string>{}));
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_NE(got.out.find("1 passed, 0 failed\n"), std::string::npos) << got.out;
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(sealed_run, built_source, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& sandboxed) {
                             return sandboxed.param ? std::string("sandboxed")
                                                    : std::string("natively");
                         });

// A temporary folder that is full, or read-only, when a learner's source is
// built: the checker's fault (status 2, "error"), never the learner's.
// Root mounts a small tmpfs for it, filled or read-only.
class unwritable_temporary : public testing::TestWithParam<std::string> {};

// The scratch folder's temporary folder made a tmpfs of 256 KiB, full or
// read-only as `how` says; empty words, or what failed.
std::string make_unwritable(const scratch& folder, const std::string& how)
{
    const std::string place = folder.temporary().string();
    if (::mount("full", place.c_str(), "tmpfs", 0, "size=256k,mode=0777") != 0) {
        return std::string("mount: ") + std::strerror(errno);
    }
    // A folder for the build is made; then no byte more fits.
    fs::create_directories(folder.temporary() / "taken");
    std::ofstream(folder.temporary() / "taken" / "all") << std::string(std::size_t{1} << 20U, 'x');
    if (how == "read_only") {
        fs::remove_all(folder.temporary() / "taken");
        if (::mount(nullptr, place.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return std::string("remount: ") + std::strerror(errno);
        }
    }
    return "";
}

TEST_P(unwritable_temporary, fails_the_checker_not_the_learner)
{
    if (skip_sealed_runs()) {
        GTEST_SKIP() << native_only;
    }
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root mounts the small file system this needs";
    }
    const scratch folder;
    const fs::path json = folder.path("results.json");
    std::ofstream(folder.programs() / "welcome.c") << welcome_c;
    const std::string made = make_unwritable(folder, GetParam());
    const checker_end got =
        made.empty() ? check(folder, welcome_of(folder, {"--json", json.string()})) : checker_end{};
    ::umount2(folder.temporary().c_str(), MNT_DETACH);
    ASSERT_EQ(made, "");
    EXPECT_EQ(got.status, 2) << got.out << got.err;
    EXPECT_TRUE(got.err.starts_with("suite_check: the checker itself failed (")) << got.err;
    EXPECT_EQ(got.out.find("FAILED"), std::string::npos) << got.out;
    EXPECT_NE(read_file(json).find("\"status\": \"error\""), std::string::npos) << read_file(json);
}

INSTANTIATE_TEST_SUITE_P(sealed_run, unwritable_temporary, testing::Values("full", "read_only"));

} // namespace
} // namespace suite_test
