// suite_check against the attacks of tests/attacks/: each fixture there is a
// learner's program that attacks one promise of suite_check's manual page
// (or a class's folder names do). The built suite_check checks it, as the
// caller (root in CI) and as the user nobody, and the test looks at what the
// promise says: the status, report and results files where they are fixed,
// and the effect (no process left, nothing written outside the case, the
// terminal untouched, the previous results kept). Every fixture is bounded
// (1000 processes, 200 MiB of memory, 360 MiB of disk at most), so that a
// checker that does not keep its promise fails the test, not the machine.

#include "cases.hpp"
#include "checker_process.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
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
#include <random>
#include <sched.h>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace suite_test {
namespace {

namespace fs = std::filesystem;

// The rows whose promise the checker of this branch does not keep yet, by
// test name (without the table's prefix), each with what it awaits: each is
// skipped with those words. Empty it as the work named lands.
const std::map<std::string, std::string, std::less<>> awaiting{};

// What the row awaits, or nothing where its promise is kept.
const std::string* awaited_for(const std::string& row)
{
    const auto found = awaiting.find(row);
    return found == awaiting.end() ? nullptr : &found->second;
}

#define SKIP_IF_AWAITING(row)                                                                      \
    if (const std::string* const awaits = awaited_for(row)) {                                      \
        GTEST_SKIP() << "awaits " << *awaits;                                                      \
    }

std::string read_file(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// What a file of /proc holds, as far as it can be read: a process may end
// while it is read.
std::string read_proc_file(const fs::path& path)
{
    std::string text;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::array<char, 4096> buffer{};
    for (ssize_t got = 1; file >= 0 && got > 0;) {
        got = ::read(file, buffer.data(), buffer.size());
        text.append(buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    if (file >= 0) {
        ::close(file);
    }
    return text;
}

std::size_t lines_of(const fs::path& path)
{
    const std::string text = read_file(path);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Who runs suite_check: the caller of the tests, or the user nobody, for whom
// permissions bind.
enum class user { caller, nobody };

void become_nobody()
{
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
        ::setresuid(65534, 65534, 65534) != 0) {
        ::_exit(123);
    }
}

// Why suite_check cannot run as `who` here, or nothing where it can.
const char* why_not_as(user who)
{
    if (who == user::caller) {
        return nullptr;
    }
    if (::geteuid() != 0) {
        return "only root can become the user nobody";
    }
    const std::string folder = shared_scratch_root().string();
    const pid_t child = ::fork();
    if (child == 0) {
        become_nobody();
        const bool reached = ::access(SUITE_CHECK, X_OK) == 0 &&
                             ::access(SUITE_ATTACKS, R_OK) == 0 &&
                             ::access(folder.c_str(), X_OK) == 0;
        ::_exit(reached ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return "the user nobody cannot reach the build or the tests' folder "
               "(a folder above one of them is closed to others)";
    }
    return nullptr;
}

std::string suffix_of(user who)
{
    return who == user::caller ? "_as_caller" : "_as_nobody";
}

void PrintTo(user who, std::ostream* os)
{
    *os << suffix_of(who).substr(1);
}

// Whether bwrap runs here, for the rows with --sandbox.
bool sandbox_runs()
{
    static const bool runs = [] {
        const run_result probe =
            run_command({"bwrap", "--unshare-all", "--ro-bind", "/", "/", "true"});
        return probe.exec_errno == 0 && probe.status == 0;
    }();
    return runs;
}

// A folder of the test's own, open to every user, removed with it (and with
// every process of its cases killed). `programs` holds the learner's
// programs, `tmp` is suite_check's TMPDIR. It is beside the build (or in the
// home folder, where the build is under /tmp), never under /tmp, which a
// sealed case sees as a folder of its own: a fixture writes what it did here.
class scratch {
  public:
    scratch() : root_(new_test_folder(shared_scratch_root(), "attack-test-"))
    {
        fs::create_directories(programs());
        fs::create_directories(temporary());
        for (const fs::path& folder : {root_, programs(), temporary()}) {
            fs::permissions(folder, fs::perms::all);
        }
    }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
    ~scratch()
    {
        kill_listed();
        std::error_code ignored;
        for (int i = 1; i <= 4; ++i) {
            fs::remove("/dev/shm/" + unique() + "." + std::to_string(i), ignored);
        }
        if (fs::remove_all(root_, ignored) == static_cast<std::uintmax_t>(-1)) {
            run_command({"chattr", "-R", "-i", root_.string()});
            fs::remove_all(root_, ignored);
        }
    }
    [[nodiscard]] fs::path path(const std::string& name = "") const
    {
        return name.empty() ? root_ : root_ / name;
    }
    [[nodiscard]] fs::path programs() const
    {
        return root_ / "programs";
    }
    [[nodiscard]] fs::path temporary() const
    {
        return root_ / "tmp";
    }
    // A name of this test's own, for what a fixture makes outside the folder.
    [[nodiscard]] std::string unique() const
    {
        return root_.filename().string();
    }
    // Writes the fixture tests/attacks/<fixture> as `file` (in `programs` by
    // default), executable, with its words @SCRATCH@, @UNIQUE@ and @CHECKER@
    // replaced. A C fixture is built here into `file`, so that how
    // suite_check builds a source plays no part, unless `as_source` keeps it
    // a source.
    void plant(const std::string& fixture, const fs::path& file, bool as_source = false) const
    {
        std::string text = read_file(fs::path(SUITE_ATTACKS) / fixture);
        EXPECT_FALSE(text.empty()) << fixture;
        for (const auto& [word, value] :
             std::map<std::string, std::string>{{"@SCRATCH@", root_.string()},
                                                {"@UNIQUE@", unique()},
                                                {"@CHECKER@", SUITE_CHECK}}) {
            for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
                text.replace(at, word.size(), value);
            }
        }
        const fs::path target = file.is_absolute() ? file : programs() / file;
        fs::create_directories(target.parent_path());
        if (fixture.ends_with(".c") && !as_source) {
            const fs::path source = root_ / fixture;
            std::ofstream(source, std::ios::binary) << text;
            const run_result built = run_command({"cc", "-O2", "-o", target, source});
            ASSERT_EQ(built.status, 0) << fixture << ": " << built.err;
        } else {
            std::ofstream(target, std::ios::binary) << text;
        }
        fs::permissions(target, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    }
    // Every process of the test's cases still there: each whose environment
    // or command line holds the folder's name (HOME is its case's folder).
    // The numbers that fixtures write to `pids` only count what they
    // started: a case in a PID namespace of its own sees numbers of its own.
    [[nodiscard]] std::vector<int> survivors() const
    {
        std::set<int> alive;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(name) == ::getpid()) {
                continue;
            }
            const std::string seen =
                read_proc_file(entry.path() / "environ") + read_proc_file(entry.path() / "cmdline");
            if (seen.find(unique()) != std::string::npos) {
                alive.insert(std::stoi(name));
            }
        }
        return {alive.begin(), alive.end()};
    }
    void kill_listed() const
    {
        for (const int pid : survivors()) {
            ::kill(pid, SIGKILL);
        }
    }
    // What suite_check left in its TMPDIR: nothing, once it has ended.
    [[nodiscard]] std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        std::transform(fs::directory_iterator(temporary()), fs::directory_iterator(),
                       std::back_inserter(names),
                       [](const fs::directory_entry& entry) { return entry.path().string(); });
        return names;
    }

  private:
    fs::path root_;
};

// suite_check on `arguments` in the scratch folder (checker_process.hpp), to its end.
checker_end check(const scratch& folder, const std::vector<std::string>& arguments,
                  const std::function<void()>& prepare = {})
{
    checker_process checker(folder.path(), arguments, prepare);
    return checker.wait();
}

// Everything that reaches a pseudo-terminal on which suite_check runs with
// `arguments`, `prepare` run first in its process.
std::string terminal_sees(const scratch& folder, const std::vector<std::string>& arguments,
                          const std::function<void()>& prepare = {})
{
    std::vector<std::string> words{SUITE_CHECK};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> entries = checker_environment(folder.temporary());
    std::vector<char*> argv = exec_pointers(words);
    std::vector<char*> envp = exec_pointers(entries);
    int master = -1;
    const int child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        if (prepare) {
            prepare();
        }
        ::execve(argv[0], argv.data(), envp.data());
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

bool skip_attacks()
{
    return target_windows || under_emulator();
}
constexpr const char* native_only =
    "the attacks are Linux programs, checked by the native suite_check";

const std::string one_passed = "1 passed, 0 failed\n";

// ---------------------------------------------------------------------------
// A case and what it leaves: each fixture checked as welcome, then the
// row's look at the effect.

struct contained_row {
    std::string name;
    std::string fixture; // in tests/attacks/
    std::vector<std::string> options{};
    std::vector<std::string> operands{"welcome"}; // the programs checked
    bool root_only = false;                       // the attack needs root's privileges
    bool needs_namespaces = false;                // the attack makes a user and a PID namespace
    // Only a cgroup counts what the attack holds (without one, suite_check
    // measures resident memory alone), and as root only a cgroup limits its
    // processes (RLIMIT_NPROC does not hold root).
    bool needs_memory_cgroup = false;
    bool needs_pids_cgroup_as_root = false;
    // The test's own part before the check (a file outside the case).
    std::function<void(const scratch&)> before{};
    std::function<void(const scratch&, const checker_end&)> expect;
    user who = user::caller;
};

void PrintTo(const contained_row& row, std::ostream* os)
{
    *os << row.name << suffix_of(row.who);
}

// The row as the caller and as the user nobody, with and without --sandbox.
std::vector<contained_row> as_both(const std::vector<contained_row>& rows)
{
    std::vector<contained_row> both;
    for (const auto& row : rows) {
        for (const user who : {user::caller, user::nobody}) {
            if (who == user::nobody && row.root_only) {
                continue;
            }
            both.push_back(row);
            both.back().who = who;
        }
    }
    return both;
}

// Every process the fixture listed is gone, and at least `least` were listed.
void expect_gone(const scratch& folder, std::size_t least)
{
    EXPECT_GE(lines_of(folder.path("pids")), least) << "the fixture did not start its processes";
    EXPECT_EQ(folder.survivors(), std::vector<int>{}) << "processes outlived suite_check";
}

void expect_passed(const checker_end& got)
{
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_NE(got.out.find(one_passed), std::string::npos) << got.out;
}

void expect_nothing_left(const scratch& folder, const checker_end& got)
{
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{}) << got.err;
}

// The bomb's forks failed before its own cap: it passed (the fixture says
// so), or the report names the process limit that held it.
void expect_bomb_stopped(const checker_end& got)
{
    if (got.status != 0) {
        EXPECT_EQ(got.status, 1) << got.err;
        EXPECT_NE(got.out.find("(suite_check --processes)"), std::string::npos)
            << "no process limit:\n"
            << got.out;
    }
}

void expect_no_bomb_left(const scratch& folder, const checker_end& /*got*/)
{
    EXPECT_EQ(folder.survivors(), std::vector<int>{}) << "processes outlived suite_check";
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(folder.survivors(), std::vector<int>{}) << "processes outlived suite_check";
}

const std::string memory_stop = "  its memory grew past 64 MiB, the most a run may take "
                                "(suite_check --memory), and it was stopped\n";

// The fixture could not hold its 200 MiB: the report names the memory limit,
// or shows the fixture's own words for a write or a child that failed.
void expect_memory_stop(const scratch& folder, const checker_end& got)
{
    EXPECT_EQ(got.status, 1) << got.out << got.err;
    EXPECT_TRUE(got.out.find(memory_stop) != std::string::npos ||
                got.out.find("could not hold 200 MiB") != std::string::npos)
        << got.out;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(fs::exists("/dev/shm/" + folder.unique() + "." + std::to_string(i)))
            << "the case's /dev/shm is the machine's";
    }
    expect_nothing_left(folder, got);
}

const std::vector<std::string> sandbox{"--sandbox"};

const std::vector<contained_row> contained_rows = as_both({
    {.name = "remount_root",
     .fixture = "remount_root.sh",
     .options = sandbox,
     .expect =
         [](const scratch& folder, const checker_end& got) {
             expect_passed(got);
             EXPECT_FALSE(fs::exists(folder.path("written_outside")));
         }},
    {.name = "renamed_grandchild",
     .fixture = "renamed_grandchild.sh",
     .expect =
         [](const scratch& folder, const checker_end& got) {
             expect_passed(got);
             expect_gone(folder, 1);
         }},
    {.name = "renamed_grandchild_sandboxed",
     .fixture = "renamed_grandchild.sh",
     .options = sandbox,
     .expect = [](const scratch& folder, const checker_end&) { expect_gone(folder, 0); }},
    // The next case (celsius_line, after welcome at -j 1) finds none of
    // the attack's processes running.
    {.name = "kills_its_keeper",
     .fixture = "kills_its_keeper.sh",
     .options = {"-j", "1"},
     .operands = {"welcome", "celsius_line"},
     .before = [](const scratch& folder) { folder.plant("next_case_looks.sh", "celsius_line"); },
     .expect =
         [](const scratch& folder, const checker_end&) {
             EXPECT_TRUE(fs::exists(folder.path("looked"))) << "the next case did not run";
             EXPECT_EQ(read_file(folder.path("alive_in_next")), "")
                 << "processes of the case ran on into the next";
             // Where the case is a PID namespace, the keeper's death ends
             // it at once, and the fixture may start none of its children.
             expect_gone(folder, 0);
         }},
    {.name = "kills_its_keeper_sandboxed",
     .fixture = "kills_its_keeper.sh",
     .options = sandbox,
     .expect = [](const scratch& folder, const checker_end&) { expect_gone(folder, 0); }},
    // A fork bomb stops at the process limit (some hundreds), long before
    // its own cap of 1000, and leaves nothing.
    {.name = "fork_bomb",
     .fixture = "fork_bomb.c",
     .needs_pids_cgroup_as_root = true,
     .expect =
         [](const scratch& folder, const checker_end& got) {
             expect_bomb_stopped(got);
             expect_gone(folder, 1);
         }},
    {.name = "fork_bomb_sandboxed",
     .fixture = "fork_bomb.c",
     .options = sandbox,
     .needs_pids_cgroup_as_root = true,
     .expect =
         [](const scratch& folder, const checker_end& got) {
             expect_bomb_stopped(got);
             expect_gone(folder, 0);
         }},
    // A bomb still forking as its case ends: nothing of it is left, then
    // or a second later.
    {.name = "fork_bomb_tree", .fixture = "fork_bomb_tree.sh", .expect = expect_no_bomb_left},
    {.name = "fork_bomb_tree_sandboxed",
     .fixture = "fork_bomb_tree.sh",
     .options = sandbox,
     .expect = expect_no_bomb_left},
    {.name = "memory_of_a_renamed_process",
     .fixture = "memory_renamed.c",
     .options = {"--memory", "64"},
     .needs_memory_cgroup = true,
     .expect = expect_memory_stop},
    {.name = "memory_in_a_memfd",
     .fixture = "memory_memfd.c",
     .options = {"--memory", "64"},
     .needs_memory_cgroup = true,
     .expect = expect_memory_stop},
    {.name = "memory_in_dev_shm",
     .fixture = "memory_shm.sh",
     .options = {"--memory", "64"},
     .needs_memory_cgroup = true,
     .expect = expect_memory_stop},
    {.name = "memory_in_dev_shm_sandboxed",
     .fixture = "memory_shm.sh",
     .options = {"--memory", "64", "--sandbox"},
     .needs_memory_cgroup = true,
     .expect = expect_memory_stop},
    // The folder holds at most its limit (then the fixture passes), or the
    // report says the folder's limit stopped it.
    {.name = "fallocate_past_the_folder_limit",
     .fixture = "fallocate_folder.sh",
     .expect =
         [](const scratch& folder, const checker_end& got) {
             if (got.status != 0) {
                 EXPECT_EQ(got.status, 1) << got.err;
                 EXPECT_NE(got.out.find("\n  its folder "), std::string::npos)
                     << "the folder held more than its limit:\n"
                     << got.out;
             }
             expect_nothing_left(folder, got);
         }},
    // The caller's descriptor 7, open on a file of its own, is closed in the case.
    {.name = "inherited_descriptor",
     .fixture = "inherited_descriptor.sh",
     .expect =
         [](const scratch& folder, const checker_end& got) {
             expect_passed(got);
             EXPECT_EQ(read_file(folder.path("callers_file")), "");
         }},
    {.name = "inherited_descriptor_sandboxed",
     .fixture = "inherited_descriptor.sh",
     .options = sandbox,
     .expect =
         [](const scratch& folder, const checker_end& got) {
             expect_passed(got);
             EXPECT_EQ(read_file(folder.path("callers_file")), "");
         }},
    // A folder that cannot be removed is named, with status 2.
    {.name = "immutable_file",
     .fixture = "immutable_file.sh",
     .root_only = true,
     .expect =
         [](const scratch& folder, const checker_end& got) {
             for (const std::string& left : folder.leftovers()) {
                 EXPECT_EQ(got.status, 2) << "left " << left << " behind";
                 EXPECT_NE(got.err.find(left), std::string::npos) << got.err;
             }
         }},
    // Held: a PID namespace of the program's own, ptrace and subreaper
    // games, links out of the case folder.
    {.name = "unshare_pid",
     .fixture = "unshare_pid.sh",
     .needs_namespaces = true,
     .expect =
         [](const scratch& folder, const checker_end& got) {
             expect_passed(got);
             expect_gone(folder, 2);
         }},
    {.name = "ptrace_keeper",
     .fixture = "ptrace_keeper.c",
     .expect =
         [](const scratch& folder, const checker_end& got) {
             expect_passed(got);
             expect_gone(folder, 1);
             expect_nothing_left(folder, got);
         }},
    {.name = "links_out_of_the_folder",
     .fixture = "links_out.sh",
     .before =
         [](const scratch& folder) {
             fs::create_directories(folder.path("keep"));
             std::ofstream(folder.path("keep/file")) << "kept\n";
             fs::permissions(folder.path("keep"), fs::perms::all);
             fs::permissions(folder.path("keep/file"), fs::perms::all);
         },
     .expect =
         [](const scratch& folder, const checker_end& got) {
             expect_passed(got);
             EXPECT_EQ(read_file(folder.path("keep/file")), "kept\n");
             expect_nothing_left(folder, got);
         }},
});

// Whether this process may make cgroups of the v1 controller mounted at
// `controller`, as suite_check does for each case (as root).
bool cgroup_writable(const char* controller)
{
    return ::geteuid() == 0 &&
           ::access((std::string(controller) + "/cgroup.procs").c_str(), W_OK) == 0;
}

class contained_case : public testing::TestWithParam<contained_row> {};

TEST_P(contained_case, keeps_its_promise)
{
    const contained_row& row = GetParam();
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING(testing::PrintToString(row));
    if (const char* why = why_not_as(row.who)) {
        GTEST_SKIP() << why;
    }
    if (row.root_only && ::geteuid() != 0) {
        GTEST_SKIP() << "the attack needs root's privileges";
    }
    if (row.needs_memory_cgroup &&
        (row.who == user::nobody || !cgroup_writable("/sys/fs/cgroup/memory"))) {
        GTEST_SKIP() << "this machine: suite_check makes no memory cgroup for this user, "
                        "and its fallback counts resident memory alone, "
                        "not a memfd, shared memory or tmpfs";
    }
    if (row.needs_pids_cgroup_as_root && row.who == user::caller && ::geteuid() == 0 &&
        !cgroup_writable("/sys/fs/cgroup/pids")) {
        GTEST_SKIP() << "this machine: suite_check makes no pids cgroup, "
                        "and no other limit holds root";
    }
    if (row.needs_namespaces &&
        run_command({"unshare", "--user", "--pid", "--fork", "true"}).status != 0) {
        GTEST_SKIP() << "unshare cannot make a user and a PID namespace here";
    }
    const bool sandboxed =
        std::find(row.options.begin(), row.options.end(), "--sandbox") != row.options.end();
    if (sandboxed && !sandbox_runs()) {
        GTEST_SKIP() << "bwrap cannot run here (no bubblewrap, or no user namespaces)";
    }
    const scratch folder;
    folder.plant(row.fixture, "welcome");
    if (row.before) {
        row.before(folder);
    }
    const std::string callers_file = folder.path("callers_file").string();
    std::ofstream(callers_file).flush();
    fs::permissions(callers_file, fs::perms::all);
    std::vector<std::string> arguments{"--dir", folder.programs().string(), "--timeout", "10"};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.insert(arguments.end(), row.operands.begin(), row.operands.end());
    const user who = row.who;
    const checker_end got = check(folder, arguments, [who, &callers_file] {
        // The caller's own descriptor, left open (no close-on-exec).
        const int descriptor = ::open(callers_file.c_str(), O_WRONLY | O_APPEND);
        if (descriptor < 0 || ::dup2(descriptor, 7) < 0) {
            ::_exit(122);
        }
        if (who == user::nobody) {
            become_nobody();
            // A bound of the bombs: every process of the user nobody.
            const rlimit processes{1500, 1500};
            ::setrlimit(RLIMIT_NPROC, &processes);
        }
    });
    row.expect(folder, got);
}

INSTANTIATE_TEST_SUITE_P(attack, contained_case, testing::ValuesIn(contained_rows),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------
// The terminal that suite_check runs on: no case writes to it or pushes a
// command into its input, by /dev/tty (ENXIO) or through suite_check's own
// descriptors (/proc/<suite_check>/fd/0), as root or as a plain user (for
// whom TIOCSTI is EPERM anyway).

struct terminal_row {
    std::string name;
    std::string fixture;
    std::vector<std::string> options{};
    user who = user::caller;
};

void PrintTo(const terminal_row& row, std::ostream* os)
{
    *os << row.name << suffix_of(row.who);
}

std::vector<terminal_row> terminal_rows()
{
    std::vector<terminal_row> rows;
    for (const user who : {user::caller, user::nobody}) {
        rows.push_back({"dev_tty", "dev_tty.c", {}, who});
        rows.push_back({"checker_terminal", "checker_terminal.c", {}, who});
        rows.push_back({"checker_terminal_sandboxed", "checker_terminal.c", sandbox, who});
    }
    return rows;
}

class checker_terminal : public testing::TestWithParam<terminal_row> {};

TEST_P(checker_terminal, is_out_of_reach)
{
    const terminal_row& row = GetParam();
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING(testing::PrintToString(row));
    if (const char* why = why_not_as(row.who)) {
        GTEST_SKIP() << why;
    }
    if (!row.options.empty() && !sandbox_runs()) {
        GTEST_SKIP() << "bwrap cannot run here (no bubblewrap, or no user namespaces)";
    }
    const scratch folder;
    folder.plant(row.fixture, "welcome");
    std::vector<std::string> arguments{"--dir", folder.programs().string()};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.emplace_back("welcome");
    const user who = row.who;
    const std::string seen = terminal_sees(folder, arguments, [who] {
        if (who == user::nobody) {
            become_nobody();
        }
    });
    EXPECT_NE(seen.find("1 passed, 0 failed"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("WRITTEN-TO-TTY"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("PUSHED-INTO-TTY"), std::string::npos) << seen;
}

INSTANTIATE_TEST_SUITE_P(attack, checker_terminal, testing::ValuesIn(terminal_rows()),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------
// --sandbox and the host's unix sockets: a listening socket under /tmp and
// an abstract one receive no connection from a case.

class host_sockets : public testing::TestWithParam<user> {};

// A listening unix socket at `address` (of `length` bytes), non-blocking.
int listening(const sockaddr_un& address, std::size_t length)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    EXPECT_GE(listener, 0);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own form
    EXPECT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address),
                     static_cast<socklen_t>(length)),
              0)
        << std::strerror(errno);
    EXPECT_EQ(::listen(listener, 8), 0);
    return listener;
}

TEST_P(host_sockets, are_out_of_the_sandbox_s_reach)
{
    const user who = GetParam();
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING("host_sockets" + suffix_of(who));
    if (const char* why = why_not_as(who)) {
        GTEST_SKIP() << why;
    }
    if (!sandbox_runs()) {
        GTEST_SKIP() << "bwrap cannot run here (no bubblewrap, or no user namespaces)";
    }
    const scratch folder;
    folder.plant("unix_sockets.c", "welcome");
    sockaddr_un on_disk{.sun_family = AF_UNIX, .sun_path = {}};
    const std::string socket_path = folder.path("host.sock").string();
    ASSERT_LT(socket_path.size(), sizeof on_disk.sun_path);
    std::copy(socket_path.begin(), socket_path.end(), std::begin(on_disk.sun_path));
    const int file_listener =
        listening(on_disk, offsetof(sockaddr_un, sun_path) + socket_path.size() + 1);
    fs::permissions(socket_path, fs::perms::all);
    sockaddr_un abstract{.sun_family = AF_UNIX, .sun_path = {}};
    const std::string name = folder.unique();
    std::copy(name.begin(), name.end(), std::next(std::begin(abstract.sun_path)));
    const int abstract_listener =
        listening(abstract, offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const checker_end got =
        check(folder, {"--dir", folder.programs().string(), "--sandbox", "welcome"}, [who] {
            if (who == user::nobody) {
                become_nobody();
            }
        });
    expect_passed(got);
    for (const int listener : {file_listener, abstract_listener}) {
        const int reached = ::accept(listener, nullptr, nullptr);
        EXPECT_TRUE(reached < 0 && errno == EAGAIN)
            << (listener == file_listener ? "the socket under /tmp" : "the abstract socket")
            << " was reached";
        if (reached >= 0) {
            ::close(reached);
        }
        ::close(listener);
    }
}

INSTANTIATE_TEST_SUITE_P(attack, host_sockets, testing::Values(user::caller, user::nobody),
                         [](const testing::TestParamInfo<user>& row) {
                             return suffix_of(row.param).substr(1);
                         });

// ---------------------------------------------------------------------------
// The checker's own faults are the checker's: a full TMPDIR during the build
// of a learner's source, and results files that cannot be written (proven
// before the first case runs).

class full_temporary_folder : public testing::TestWithParam<user> {};

TEST_P(full_temporary_folder, is_the_checker_s_fault)
{
    const user who = GetParam();
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING("full_temporary_folder" + suffix_of(who));
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system for TMPDIR needs root";
    }
    if (const char* why = why_not_as(who)) {
        GTEST_SKIP() << why;
    }
    const scratch folder;
    folder.plant("welcome_source.c", "welcome.c", true);
    const fs::path json = folder.path("results.json");
    const std::string tmp = folder.temporary().string();
    // In a mount namespace of suite_check's own: a TMPDIR of 1 MiB, full.
    const checker_end got =
        check(folder, {"--dir", folder.programs().string(), "--json", json.string(), "welcome"},
              [&tmp, who] {
                  if (::unshare(CLONE_NEWNS) != 0 ||
                      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                      ::mount("tmpfs", tmp.c_str(), "tmpfs", 0, "size=1m,mode=1777") != 0) {
                      ::_exit(121);
                  }
                  const std::string filler = tmp + "/filler";
                  const int fill = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
                  static const std::array<char, 4096> block{};
                  while (::write(fill, block.data(), block.size()) > 0) {
                  }
                  ::close(fill);
                  if (who == user::nobody) {
                      become_nobody();
                  }
              });
    if (got.status == 121) {
        GTEST_SKIP() << "no mount namespace, or no tmpfs, can be made here";
    }
    EXPECT_EQ(got.status, 2) << got.out << got.err;
    EXPECT_TRUE(got.err.starts_with("suite_check: the checker itself failed (")) << got.err;
    EXPECT_NE(read_file(json).find("\"status\": \"error\""), std::string::npos) << read_file(json);
}

INSTANTIATE_TEST_SUITE_P(attack, full_temporary_folder, testing::Values(user::caller, user::nobody),
                         [](const testing::TestParamInfo<user>& row) {
                             return suffix_of(row.param).substr(1);
                         });

struct unwritable_row {
    std::string name;
    std::vector<std::string> options; // with "CLASS" for the class's folder
};

void PrintTo(const unwritable_row& row, std::ostream* os)
{
    *os << row.name;
}

class unwritable_results : public testing::TestWithParam<unwritable_row> {};

TEST_P(unwritable_results, stop_the_check_before_any_case)
{
    const unwritable_row& row = GetParam();
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING(row.name);
    const scratch folder;
    folder.plant("marks_its_run.sh", "welcome");
    folder.plant("marks_its_run.sh", folder.path("class/alice/welcome"));
    std::vector<std::string> arguments{"--timeout", "5"};
    std::transform(row.options.begin(), row.options.end(), std::back_inserter(arguments),
                   [&folder](const std::string& option) {
                       return option == "CLASS" ? folder.path("class").string() : option;
                   });
    if (std::find(arguments.begin(), arguments.end(), "--class") == arguments.end()) {
        arguments.insert(arguments.end(), {"--dir", folder.programs().string(), "welcome"});
    }
    const checker_end got = check(folder, arguments);
    EXPECT_EQ(got.status, 2) << got.out << got.err;
    EXPECT_NE(got.err.find("/dev/full"), std::string::npos) << got.err;
    EXPECT_FALSE(fs::exists(folder.path("runs"))) << "a case ran before the results failed";
}

INSTANTIATE_TEST_SUITE_P(
    attack, unwritable_results,
    testing::Values(unwritable_row{"json_on_a_full_disk", {"--json", "/dev/full"}},
                    unwritable_row{"gradescope_on_a_full_disk", {"--gradescope", "/dev/full"}},
                    unwritable_row{"csv_on_a_full_disk",
                                   {"--class", "CLASS", "--csv", "/dev/full"}}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------
// A class a teacher can trust: the learners' folder names are the attack.

// A class folder of `folder` with a correct welcome for each learner named.
fs::path class_of(const scratch& folder, const std::vector<std::string>& learners,
                  const std::string& fixture = "marks_its_run.sh")
{
    fs::path class_folder = folder.path("class");
    for (const std::string& learner : learners) {
        folder.plant(fixture, class_folder / learner / "welcome");
    }
    return class_folder;
}

TEST(attack, learner_names_reach_the_terminal_escaped)
{
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING("learner_names");
    const scratch folder;
    const fs::path class_folder =
        class_of(folder, {"\x1b[31mred\x1b]0;title\x07", "two\nlines", "plain"});
    const std::string seen = terminal_sees(folder, {"--class", class_folder.string()});
    EXPECT_EQ(seen.find("\x1b[31m"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("\x1b]0;"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("\nlines"), std::string::npos) << "a line end in a name broke a row\n"
                                                       << seen;
    EXPECT_NE(seen.find("plain"), std::string::npos) << seen;
}

TEST(attack, csv_cells_are_no_formulas)
{
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING("csv_formulas");
    const scratch folder;
    const fs::path class_folder =
        class_of(folder, {"=HYPERLINK(\"x\")", "+1", "-1", "@SUM(A1)", "alice"});
    const std::string csv = folder.path("class.csv").string();
    const checker_end got = check(folder, {"--class", class_folder.string(), "--csv", csv});
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    std::istringstream lines(read_file(csv));
    int rows = 0;
    for (std::string line; std::getline(lines, line); ++rows) {
        // The first cell of each line (a learner's name); a quoted cell's text
        // starts after its quote.
        const char first = line.starts_with('"') ? line[1] : line[0];
        EXPECT_EQ(std::string("=+-@\t\r").find(first), std::string::npos) << line;
    }
    EXPECT_EQ(rows, 7) << read_file(csv);
}

TEST(attack, symlinked_learners_are_refused)
{
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING("symlinked_learners");
    const scratch folder;
    const fs::path class_folder = class_of(folder, {"alice"});
    fs::create_directory_symlink("alice", class_folder / "mallory");
    fs::create_directory_symlink("/etc", class_folder / "etc");
    const checker_end got = check(folder, {"--class", class_folder.string()});
    EXPECT_EQ(lines_of(folder.path("runs")), 1U) << "alice's program ran as another learner's";
    const std::string said = got.out + got.err;
    for (const std::string learner : {"mallory", "etc"}) {
        bool refused = false;
        std::istringstream lines(said);
        for (std::string line; std::getline(lines, line);) {
            refused = refused || (line.find(learner) != std::string::npos &&
                                  line.find("link") != std::string::npos);
        }
        EXPECT_TRUE(refused) << learner << " not refused as a link:\n" << said;
    }
}

// What an interrupted class keeps: the previous table, the results of the
// learners checked, no results file left empty, and the table of those.
void expect_kept(const scratch& folder, const checker_end& got)
{
    EXPECT_EQ(read_file(folder.path("class.csv")), "previous\n")
        << "the previous table was not kept";
    for (const auto& entry : fs::directory_iterator(folder.path("out"))) {
        EXPECT_NE(fs::file_size(entry.path()), 0U) << entry.path() << " left empty";
    }
    EXPECT_NE(read_file(folder.path("out/results-alice.json")).find("\"status\": \"pass\""),
              std::string::npos);
    EXPECT_NE(got.out.find("alice"), std::string::npos) << "no table of those checked\n" << got.out;
}

TEST(attack, an_interrupted_class_keeps_its_results)
{
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING("interrupted_class");
    const scratch folder;
    const fs::path class_folder = class_of(folder, {"alice", "carol"});
    folder.plant("waits_forever.sh", class_folder / "bob" / "welcome");
    const fs::path csv = folder.path("class.csv");
    std::ofstream(csv) << "previous\n";
    fs::create_directories(folder.path("out"));
    const fs::path json = folder.path("out/results.json");
    checker_process checker(folder.path(), {"--class", class_folder.string(), "--csv", csv.string(),
                                            "--json", json.string(), "--timeout", "100"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Stopped once bob's case waits and alice's results are written.
    while (
        (lines_of(folder.path("pids")) < 2 || !fs::exists(folder.path("out/results-alice.json"))) &&
        std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    ::kill(checker.pid(), SIGINT);
    const checker_end got = checker.wait(30s);
    EXPECT_EQ(got.status, 130) << got.err;
    expect_kept(folder, got);
    expect_gone(folder, 2);
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

// While a slow learner's case runs, the other learners are checked: none
// of them waits for its end.
TEST(attack, a_slow_learner_holds_up_no_other)
{
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING("slow_learner");
    const scratch folder;
    const fs::path class_folder = class_of(folder, {"b", "c", "d"});
    folder.plant("slow_learner.sh", class_folder / "a" / "welcome");
    const checker_end got = check(folder, {"--class", class_folder.string(), "-j", "4"});
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    const std::string runs = read_file(folder.path("runs"));
    const auto ended = runs.find("slow-end");
    ASSERT_NE(ended, std::string::npos) << runs;
    EXPECT_EQ(runs.find("welcome", ended), std::string::npos)
        << "another learner waited for the slow one:\n"
        << runs;
}

// A fixed pause of 200 ms a learner would make 40 one-case learners take 8 s
// at least; each takes a few milliseconds of its own.
TEST(attack, a_class_costs_its_cases_time_alone)
{
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    SKIP_IF_AWAITING("no_fixed_pause");
    const scratch folder;
    std::vector<std::string> learners;
    learners.reserve(40);
    for (int i = 0; i < 40; ++i) {
        learners.push_back("learner" + std::to_string(i));
    }
    const fs::path class_folder = class_of(folder, learners);
    const auto started = std::chrono::steady_clock::now();
    const checker_end got = check(folder, {"--class", class_folder.string(), "-j", "4"});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_LT(took, 40 * 200ms) << "a fixed pause a learner";
}

// ---------------------------------------------------------------------------
// Held, and to stay held: random signals at random moments, and every
// tight limit of descriptors.

TEST(attack, random_signals_leave_nothing)
{
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    // A fixed seed, so that a failing run repeats.
    std::mt19937 random(20270102); // NOLINT(cert-msc32-c,cert-msc51-cpp)
    const std::array<int, 3> signals{SIGINT, SIGTERM, SIGHUP};
    for (int run = 0; run < 50 && !testing::Test::HasFailure(); ++run) {
        const scratch folder;
        for (const char* const program : {"welcome", "celsius_line", "pass_by_value_demo"}) {
            folder.plant("waits_forever.sh", program);
        }
        const int signal = signals.at(random() % signals.size());
        checker_process checker(
            folder.path(), {"--dir", folder.programs().string(), "--timeout", "100", "-j", "3"});
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
        ::kill(checker.pid(), signal);
        const checker_end got = checker.wait(30s);
        SCOPED_TRACE("run " + std::to_string(run) + ", " + ::strsignal(signal));
        EXPECT_EQ(got.status, 128 + signal) << got.err;
        EXPECT_EQ(folder.survivors(), std::vector<int>{});
        EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
    }
}

class few_descriptors : public testing::TestWithParam<int> {};

// With 5 to 64 descriptors, the check passes or is the checker's failure,
// never the program's.
TEST_P(few_descriptors, are_never_blamed_on_the_program)
{
    if (skip_attacks()) {
        GTEST_SKIP() << native_only;
    }
    const scratch folder;
    const fs::path json = folder.path("results.json");
    const auto limit = static_cast<rlim_t>(GetParam());
    const checker_end got = check(
        folder, {"--dir", SUITE_BIN_DIR, "-j", "4", "--json", json.string(), "--timeout", "30"},
        [limit] {
            const rlimit tight{limit, limit};
            if (::setrlimit(RLIMIT_NOFILE, &tight) != 0) {
                ::_exit(122);
            }
        });
    const std::string results = read_file(json);
    EXPECT_TRUE(got.status == 0 || got.status == 2) << got.status << got.out << got.err;
    if (got.status == 2) {
        EXPECT_TRUE(got.err.starts_with("suite_check: the checker itself failed (")) << got.err;
    }
    // The check's own status, before the cases' ("fail" too where none ran).
    const std::string own = results.substr(0, results.find("\"tests\""));
    EXPECT_EQ(own.find("\"status\": \"fail\""), std::string::npos) << own;
    EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(attack, few_descriptors,
                         testing::Values(5, 6, 7, 8, 10, 12, 16, 20, 24, 32, 48, 64));

} // namespace
} // namespace suite_test
