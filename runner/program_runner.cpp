// Child-process plumbing for the black-box runs: fork, pipes, poll, a deadline.

#include "program_runner.hpp"

#include "paths.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <linux/close_range.h>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace checker {

namespace {

// A call of the checker's own that the system refused.
[[noreturn]] void fail(const char* what)
{
    throw checker_fault(std::string(what) + ": " + std::strerror(errno));
}

void close_fd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

std::string make_directory()
{
    const auto made = new_folder(std::filesystem::temp_directory_path(), "suite-run-");
    if (!made) {
        fail("mkdtemp");
    }
    return *made;
}

// Writes the fixtures of run_options::files into `directory`.
void write_files(const std::string& directory, const std::map<std::string, std::string>& files)
{
    for (const auto& [name, content] : files) {
        const std::filesystem::path place = std::filesystem::path(directory) / name;
        if (name.ends_with('/')) {
            std::filesystem::create_directories(place);
            continue;
        }
        if (name.ends_with('@')) {
            std::filesystem::create_symlink(content, std::filesystem::path(directory) /
                                                         name.substr(0, name.size() - 1));
            continue;
        }
        std::ofstream file(place, std::ios::binary);
        file << content;
        if (!file.flush()) {
            throw checker_fault("cannot write fixture " + name);
        }
    }
}

// The caller's environment (or, clean, only PATH, HOME and LANG), with
// `changes` set over it.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& changes,
                                          bool clean, const std::string& home)
{
    std::vector<std::string> variables;
    if (clean) {
        const char* const path = std::getenv("PATH");
        variables = {std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"),
                     "HOME=" + home, "LANG=C"};
    }
    for (char** variable = environ; !clean && *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (!changes.contains(entry.substr(0, entry.find('=')))) {
            variables.push_back(entry);
        }
    }
    for (const auto& [name, value] : changes) {
        variables.push_back(name);
        variables.back() += '=';
        variables.back() += value;
    }
    return variables;
}

// Reads what is there without blocking, keeping at most `cap` bytes (0: no
// cap); closes the descriptor at end of file. False when the cap was passed.
// With `records`, `fd` is a SOCK_SEQPACKET socket, and each record read is
// also kept there whole.
bool drain(int& fd, std::string& sink, std::size_t cap, std::vector<std::string>* records)
{
    std::array<char, 65536> buffer{};
    while (fd >= 0) {
        // Under a cap, no more than one byte past it is read.
        const std::size_t wanted =
            cap == 0 ? buffer.size() : std::min(buffer.size(), cap - sink.size() + 1);
        // MSG_TRUNC: a record longer than the buffer tells its whole length.
        const ssize_t got = records == nullptr ? ::read(fd, buffer.data(), wanted)
                                               : ::recv(fd, buffer.data(), wanted, MSG_TRUNC);
        if (got > static_cast<ssize_t>(buffer.size())) {
            throw std::runtime_error("a record of " + std::to_string(got) + " bytes");
        }
        if (got > 0 && records != nullptr) {
            records->emplace_back(buffer.data(), static_cast<std::size_t>(got));
        }
        if (got > 0) {
            const auto size = static_cast<std::size_t>(got);
            if (cap != 0 && sink.size() + size > cap) {
                sink.append(buffer.data(), cap - sink.size());
                return false;
            }
            sink.append(buffer.data(), size);
        } else if (got == 0) {
            close_fd(fd);
        } else if (errno == EAGAIN || errno == EINTR) {
            return true;
        } else {
            fail("read");
        }
    }
    return true;
}

// `name` as execve needs it: a bare name is looked up in PATH, as a shell
// would; a name with a '/', or one found nowhere, is left as it is.
std::string on_path(const std::string& name)
{
    const char* const path = std::getenv("PATH");
    if (name.find('/') != std::string::npos || path == nullptr) {
        return name;
    }
    return find_in_path(name, path).value_or(name);
}

// `wanted` bytes, or the hard limit of `resource` where that is lower: a
// limit cannot be raised past it.
std::optional<std::size_t> within_hard_limit(int resource, std::optional<std::size_t> wanted)
{
    rlimit now{};
    if (wanted && ::getrlimit(resource, &now) == 0 && now.rlim_max != RLIM_INFINITY) {
        return std::min<std::size_t>(*wanted, now.rlim_max);
    }
    return wanted;
}

// Sets the limits a child runs under, where they are given; false if one
// cannot be set. Async-signal-safe, for a child between fork and exec.
bool limited(std::optional<std::size_t> file_size, std::optional<std::size_t> address_space)
{
    const auto set = [](int resource, std::optional<std::size_t> bytes) {
        const rlimit limit{bytes.value_or(0), bytes.value_or(0)};
        return !bytes || ::setrlimit(resource, &limit) == 0;
    };
    return set(RLIMIT_FSIZE, file_size) && set(RLIMIT_AS, address_space);
}

// Puts `fd` at `target` (0, 1 or 2), open across exec. Async-signal-safe.
bool onto(int fd, int target)
{
    return ::dup2(fd, target) == target;
}

// The command as execve takes it: its program looked up in PATH.
command resolved(const command& words)
{
    if (words.empty()) {
        throw std::invalid_argument("an empty command");
    }
    command line = words;
    line.front() = on_path(line.front());
    return line;
}

// How a start went, as the child tells it on the start pipe: what failed
// (nothing, once the exec closed the pipe) and the errno it failed with.
enum class start_stage : int { exec, setup, fork };
struct start_report {
    start_stage stage = start_stage::exec;
    int reason = 0;
};

// Tells the parent, from a child, that its start failed. Async-signal-safe.
void tell_start_failed(int fd, start_stage stage)
{
    const start_report report{stage, errno};
    [[maybe_unused]] const ssize_t told = ::write(fd, &report, sizeof report);
}

// What the children wrote to the start pipe; an exec that failed is the
// program's failure (run_result::exec_errno), anything else the checker's.
int exec_errno_from(std::array<int, 2>& pipe)
{
    close_fd(pipe[1]);
    start_report report{};
    const bool told = ::read(pipe[0], &report, sizeof report) == sizeof report;
    close_fd(pipe[0]);
    if (told && report.stage == start_stage::setup) {
        throw checker_fault(std::string("cannot set up a run: ") + std::strerror(report.reason));
    }
    if (told && report.stage == start_stage::fork) {
        throw checker_fault(std::string("fork: ") + std::strerror(report.reason));
    }
    return told ? report.reason : 0;
}

// What the keeper tells once the program has ended.
struct end_report {
    int wait_status = 0;
    std::size_t folder_used = 0; // the bytes its sized folder held
};

// The bytes the sized folder of a case holds. Async-signal-safe.
std::size_t folder_used(const char* folder)
{
    struct statvfs room {};
    return ::statvfs(folder, &room) == 0 ? (room.f_blocks - room.f_bfree) * room.f_frsize : 0;
}

// The keeper of a run, in a session of its own (so without a controlling
// terminal). Where the case is a namespace, it is its first process: every
// process the program leaves becomes its child, and killing it kills them
// all; it stays until it is killed, and with it the case's folder. Otherwise
// it is a child subreaper, which ends once the whole run has ended. It tells
// how the program ended on `status`, and reaps the rest.
// Async-signal-safe from the fork on.
[[noreturn]] void keep(int program, int status, const char* sized_folder)
{
    ::close_range(0, static_cast<unsigned>(status) - 1, 0);
    ::close_range(static_cast<unsigned>(status) + 1, ~0U, 0);
    for (;;) {
        int wait_status = 0;
        const int ended = ::waitpid(-1, &wait_status, 0);
        if (ended == program) {
            const end_report report{wait_status,
                                    sized_folder != nullptr ? folder_used(sized_folder) : 0};
            [[maybe_unused]] const ssize_t told = ::write(status, &report, sizeof report);
        } else if (ended < 0 && errno == ECHILD && sized_folder != nullptr) {
            ::pause();
        } else if (ended < 0 && errno != EINTR) {
            ::_exit(0);
        }
    }
}

// A file, folder or link of run_options::files, as the child of a fork makes it.
struct fixture {
    const char* name = nullptr;
    const char* content = nullptr;
    std::size_t size = 0;
    char kind = 'f'; // 'f' a file, 'd' a folder, 'l' a link
};

// What the child of a fork needs to start a run, made before the fork.
struct start_plan {
    int input = -1;
    int output = -1;
    int error = -1;
    int start = -1;  // the start pipe's write end
    int status = -1; // the end pipe's write end
    int go = -1;     // closed by the parent once the keeper is in its cgroup
    std::optional<std::size_t> file_size{};
    std::optional<std::size_t> address_space{};
    std::optional<std::size_t> processes{}; // RLIMIT_NPROC, where no cgroup counts them
    bool ignore_file_size_signal = false;
    bool namespaced = false;
    bool contained = false; // its program without capabilities
    const char* folder = nullptr;
    const char* folder_options = nullptr; // for the tmpfs of a sized folder; none for the disk
    const fixture* fixtures = nullptr;    // made by the child in a sized folder
    std::size_t fixture_count = 0;
    const char* const* shown = nullptr; // paths kept visible, read-only, over the private folders
    const char* writable = nullptr;     // a folder kept visible and writable
    char* const* argv = nullptr;
    char* const* envp = nullptr;
};

// Makes every folder of `path` that is missing. Async-signal-safe.
bool make_path(const char* path, bool last_too)
{
    std::array<char, 4096> part{};
    const std::size_t length = std::strlen(path);
    if (length >= part.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    for (std::size_t at = 1; at <= length; ++at) {
        if (path[at] == '/' || (at == length && last_too)) {
            std::memcpy(part.data(), path, at);
            part.at(at) = '\0';
            if (::mkdir(part.data(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return true;
}

// "/proc/self/fd/N/rest", the path of `rest` under the descriptor. Async-signal-safe.
const char* under_fd(std::array<char, 64>& path, int fd, const char* rest)
{
    std::memcpy(path.data(), "/proc/self/fd/", 15);
    std::size_t at = 14;
    std::array<char, 12> digits{};
    std::size_t count = 0;
    for (auto number = static_cast<unsigned>(fd); count == 0 || number != 0; number /= 10) {
        digits.at(count++) = static_cast<char>('0' + number % 10);
    }
    while (count > 0) {
        path.at(at++) = digits.at(--count);
    }
    const std::size_t rest_size = std::strlen(rest);
    std::memcpy(path.data() + at, rest, rest_size + 1);
    return path.data();
}

// Binds what `fd` opened at `place` again (a place the private folders
// covered), read-only unless `writable`. Async-signal-safe.
bool show_again(int fd, const char* place, bool writable)
{
    struct stat kept {};
    struct stat seen {};
    if (::fstat(fd, &kept) != 0) {
        return false;
    }
    if (::stat(place, &seen) == 0 && seen.st_dev == kept.st_dev && seen.st_ino == kept.st_ino) {
        return true; // not covered
    }
    if (S_ISDIR(kept.st_mode)) {
        if (!make_path(place, true)) {
            return false;
        }
    } else {
        const char* const slash = std::strrchr(place, '/');
        std::array<char, 4096> parent{};
        const auto size = static_cast<std::size_t>(slash - place);
        if (size >= parent.size()) {
            return false;
        }
        std::memcpy(parent.data(), place, size);
        const int made = make_path(parent.data(), true)
                             ? ::open(place, O_WRONLY | O_CREAT | O_CLOEXEC, 0600)
                             : -1;
        if (made < 0) {
            return false;
        }
        ::close(made);
    }
    std::array<char, 64> source{};
    if (::mount(under_fd(source, fd, ""), place, nullptr, MS_BIND, nullptr) != 0) {
        return false;
    }
    struct statvfs flags {};
    if (!writable && ::fstatvfs(fd, &flags) == 0) {
        // The flags that the mount had stay set: a user namespace may not clear them.
        unsigned long kept_flags = MS_BIND | MS_REMOUNT | MS_RDONLY;
        constexpr std::array<std::pair<unsigned long, unsigned long>, 6> same{
            {{ST_NOSUID, MS_NOSUID},
             {ST_NODEV, MS_NODEV},
             {ST_NOEXEC, MS_NOEXEC},
             {ST_NOATIME, MS_NOATIME},
             {ST_NODIRATIME, MS_NODIRATIME},
             {ST_RELATIME, MS_RELATIME}}};
        for (const auto& [from, to] : same) {
            kept_flags |= (flags.f_flag & from) != 0 ? to : 0UL;
        }
        static_cast<void>(::mount(nullptr, place, nullptr, kept_flags, nullptr));
    }
    return true;
}

// In the keeper of a case that is a namespace: its folder a tmpfs of the
// folder limit's size, and /tmp, /var/tmp, /dev/shm and /run folders of that
// same tmpfs; the programs' files and the writable folder shown again where
// those covered them. Async-signal-safe.
bool private_folders(const start_plan& plan)
{
    std::array<int, 16> kept{};
    std::size_t count = 0;
    for (const char* const* path = plan.shown; *path != nullptr && count < kept.size(); ++path) {
        kept.at(count++) = ::open(*path, O_PATH | O_CLOEXEC);
    }
    const int writable =
        plan.writable == nullptr ? -1 : ::open(plan.writable, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (::mount("case", plan.folder, "tmpfs", MS_NOSUID | MS_NODEV, plan.folder_options) != 0) {
        return false;
    }
    const int whole = ::open(plan.folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int root = ::open(plan.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (whole < 0 || root < 0) {
        return false;
    }
    constexpr std::array<std::pair<const char*, mode_t>, 4> made{
        {{"case", 0700}, {"tmp", 01777}, {"shm", 01777}, {"run", 0755}}};
    for (const auto& [name, mode] : made) {
        if (::mkdirat(root, name, 0700) != 0 || ::fchmodat(root, name, mode, 0) != 0) {
            return false;
        }
    }
    ::close(root);
    std::array<char, 64> source{};
    constexpr std::array<std::pair<const char*, const char*>, 4> covered{
        {{"/tmp", "/tmp"}, {"/tmp", "/var/tmp"}, {"/shm", "/dev/shm"}, {"/run", "/run"}}};
    for (const auto& [name, place] : covered) {
        if (::mount(under_fd(source, whole, name), place, nullptr, MS_BIND, nullptr) != 0 &&
            errno != ENOENT) {
            return false;
        }
    }
    if (!make_path(plan.folder, true) ||
        ::mount(under_fd(source, whole, "/case"), plan.folder, nullptr, MS_BIND, nullptr) != 0) {
        return false;
    }
    for (std::size_t at = 0; at < count; ++at) {
        if (kept.at(at) >= 0 && !show_again(kept.at(at), plan.shown[at], false)) {
            return false;
        }
    }
    return writable < 0 || show_again(writable, plan.writable, true);
}

// A file of the fixtures, made in the working directory. Async-signal-safe.
bool make_fixture_file(const fixture& each)
{
    const int fd = ::open(each.name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t written = 0;
    while (fd >= 0 && written < each.size) {
        const ssize_t put = ::write(fd, each.content + written, each.size - written);
        if (put <= 0) {
            break;
        }
        written += static_cast<std::size_t>(put);
    }
    return fd >= 0 && ::close(fd) == 0 && written == each.size;
}

// The fixtures of a sized folder, made in the working directory. Async-signal-safe.
bool make_fixtures(const start_plan& plan)
{
    for (std::size_t at = 0; at < plan.fixture_count; ++at) {
        const fixture& each = plan.fixtures[at];
        std::array<char, 4096> path{"./"};
        const std::size_t size = std::strlen(each.name);
        if (size + 3 > path.size()) {
            return false;
        }
        std::memcpy(path.data() + 2, each.name, size + 1);
        const bool made = each.kind == 'd'   ? make_path(path.data(), true)
                          : each.kind == 'l' ? ::symlink(each.content, each.name) == 0
                                             : make_fixture_file(each);
        if (!made) {
            return false;
        }
    }
    return true;
}

// No capability survives the exec, even for root, and none can be gained
// again (no set-user-ID program). Async-signal-safe.
bool without_capabilities()
{
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return false;
    }
    for (unsigned long capability = 0; capability < 64; ++capability) {
        // EPERM: without CAP_SETPCAP, it has no capability to lose.
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 && errno != EINVAL &&
            errno != EPERM) {
            return false;
        }
    }
    static_cast<void>(::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0));
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> none{};
    return ::syscall(SYS_capset, &header, none.data()) == 0;
}

// The program's own limits, set in its process before the exec. Async-signal-safe.
bool program_limits(const start_plan& plan)
{
    const rlimit processes{plan.processes.value_or(0), plan.processes.value_or(0)};
    return limited(plan.file_size, plan.address_space) &&
           (!plan.processes || ::setrlimit(RLIMIT_NPROC, &processes) == 0);
}

// In the child of the fork: becomes the keeper, which starts the program.
// Only async-signal-safe calls from here to exec.
[[noreturn]] void start_run(const start_plan& plan)
{
    if (plan.go >= 0) {
        // One byte once the keeper is in its cgroup; nothing where that failed.
        char told = 0;
        ssize_t got = 0;
        while ((got = ::read(plan.go, &told, 1)) < 0 && errno == EINTR) {
        }
        if (got != 1) {
            ::_exit(126);
        }
        ::close(plan.go);
    }
    const bool sized = plan.folder_options != nullptr;
    static_cast<void>(::setsid());
    if (plan.namespaced ? !become_case_init() || (sized && !private_folders(plan))
                        : ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        tell_start_failed(plan.start, start_stage::setup);
        ::_exit(126);
    }
    if (sized && (::chdir(plan.folder) != 0 || !make_fixtures(plan))) {
        tell_start_failed(plan.start, start_stage::setup);
        ::_exit(126);
    }
    // _Fork: no lock of the C library is taken, which another thread of the
    // checker may have held at the clone.
    const int program = ::_Fork();
    if (program < 0) {
        tell_start_failed(plan.start, start_stage::fork);
        ::_exit(1);
    }
    if (program > 0) {
        keep(program, plan.status, sized ? plan.folder : nullptr);
    }
    static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
    sigset_t none{};
    sigemptyset(&none);
    static_cast<void>(::sigprocmask(SIG_SETMASK, &none, nullptr));
    // A write past the size limit then fails with EFBIG instead of
    // killing the program with SIGXFSZ.
    if (plan.ignore_file_size_signal) {
        static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    }
    // Each stream is first put above 2, so that none is overwritten by
    // another's dup2 where the checker's own 0-2 were closed.
    const int input = ::fcntl(plan.input, F_DUPFD_CLOEXEC, 3);
    const int output = ::fcntl(plan.output, F_DUPFD_CLOEXEC, 3);
    const int error = ::fcntl(plan.error, F_DUPFD_CLOEXEC, 3);
    // Whatever the checker inherited above 2 is closed at the exec.
    if (input < 0 || output < 0 || error < 0 || !program_limits(plan) ||
        ::chdir(plan.folder) != 0 || !onto(input, 0) || !onto(output, 1) || !onto(error, 2) ||
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0 ||
        (plan.contained && !without_capabilities())) {
        tell_start_failed(plan.start, start_stage::setup);
        ::_exit(126);
    }
    ::execve(plan.argv[0], plan.argv, plan.envp);
    tell_start_failed(plan.start, start_stage::exec);
    ::_exit(127);
}

int run_keeper(void* plan)
{
    start_run(*static_cast<const start_plan*>(plan));
}

std::string mib(std::size_t bytes)
{
    return std::to_string(bytes >> 20U) + " MiB";
}

// The bytes the files under `folder` take, stopping once past `limit`.
std::size_t folder_size(const std::string& folder, std::size_t limit)
{
    std::size_t total = 0;
    std::error_code failed;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, failed);
         !failed && entry != std::filesystem::recursive_directory_iterator() && total <= limit;
         entry.increment(failed)) {
        struct stat seen {};
        if (::lstat(entry->path().c_str(), &seen) == 0) {
            total += static_cast<std::size_t>(seen.st_blocks) * 512;
        }
    }
    return total;
}

// A channel for one of the program's outputs: a pipe, or with `records` a
// SOCK_SEQPACKET socket pair, which keeps the boundaries of the writes.
bool make_channel(std::array<int, 2>& ends, bool records)
{
    return records ? ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) == 0
                   : ::pipe2(ends.data(), O_CLOEXEC) == 0;
}

// The fixtures of run_options::files as the child of the fork makes them;
// `link_names` keeps the names of the links without their '@'.
std::vector<fixture> fixtures_of(const std::map<std::string, std::string>& files,
                                 std::vector<std::string>& link_names)
{
    link_names.clear();
    link_names.reserve(files.size()); // no name moves once pointed at
    std::vector<fixture> made;
    made.reserve(files.size());
    for (const auto& [name, content] : files) {
        fixture each{.name = name.c_str(), .content = content.c_str(), .size = content.size()};
        if (name.ends_with('/')) {
            each.kind = 'd';
        } else if (name.ends_with('@')) {
            each.kind = 'l';
            each.name = link_names.emplace_back(name.substr(0, name.size() - 1)).c_str();
        }
        made.push_back(each);
    }
    return made;
}

// The words as execve takes them, ended by a null pointer.
std::vector<char*> pointers_to(std::vector<std::string>& words)
{
    std::vector<char*> pointers(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), pointers.begin(),
                   [](std::string& word) { return word.data(); });
    return pointers;
}

// The absolute paths among a command's words that name something: the
// program, its interpreter and its script, which a case must see.
std::vector<std::string> paths_in(const command& words)
{
    std::vector<std::string> paths;
    paths.reserve(words.size());
    for (const auto& word : words) {
        struct stat seen {};
        if (word.starts_with('/') && ::stat(word.c_str(), &seen) == 0 && paths.size() < 16) {
            paths.push_back(word);
        }
    }
    return paths;
}

} // namespace

program_run::program_run(const command& words, const run_options& options)
    : output_cap_(options.output_cap), slowdown_(options.slowdown)
{
    // A child of ours must die of SIGPIPE as it would at a shell, so only the
    // parent ignores it; the child puts the default back before exec.
    static const bool parent_set_up = [] {
        static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
        return true;
    }();
    static_cast<void>(parent_set_up);
    command line = resolved(words);
    // Every descriptor made here, closed on the way out; those the run keeps
    // are taken out of it first.
    std::array<int, 2> in{-1, -1};
    std::array<int, 2> out{-1, -1};
    std::array<int, 2> err{-1, -1};
    std::array<int, 2> start{-1, -1};  // the children's start report
    std::array<int, 2> status{-1, -1}; // the keeper's end report
    std::array<int, 2> go{-1, -1};     // the keeper's wait for its cgroup
    const auto close_all = [&] {
        for (auto* ends : {&in, &out, &err, &start, &status, &go}) {
            close_fd((*ends)[0]);
            close_fd((*ends)[1]);
        }
    };
    try {
        const sealing& sealed = current_sealing();
        const std::vector<std::string> shown = paths_in(line);
        line = set_up_folder(line, options, shown);
        const own_streams own = options.streams ? options.streams(directory_) : own_streams{};
        const std::optional<std::size_t> address_space =
            within_hard_limit(RLIMIT_AS, options.address_space_limit);
        const std::optional<std::size_t> processes = set_up_limits(options);
        usage_checked_ = std::chrono::steady_clock::now();

        out_records_ = options.stdout_records;
        err_records_ = options.stderr_records;
        if ((own.input < 0 && ::pipe2(in.data(), O_CLOEXEC) != 0) ||
            (own.output < 0 && !make_channel(out, out_records_)) ||
            !make_channel(err, err_records_) || ::pipe2(start.data(), O_CLOEXEC) != 0 ||
            ::pipe2(status.data(), O_CLOEXEC) != 0 ||
            (cgroup_->made() && ::pipe2(go.data(), O_CLOEXEC) != 0)) {
            fail("pipe2");
        }

        std::vector<char*> argv = pointers_to(line);
        std::vector<std::string> variables = environment_of(options);
        std::vector<char*> envp = pointers_to(variables);
        const std::vector<fixture> fixtures = fixtures_of(options.files, link_names_);
        std::vector<const char*> shown_paths;
        std::transform(shown.begin(), shown.end(), std::back_inserter(shown_paths),
                       [](const std::string& path) { return path.c_str(); });
        shown_paths.push_back(nullptr);
        const std::string folder_options =
            "size=" + std::to_string(sealed.folder.value_or(0)) + ",mode=0700";
        const start_plan plan{
            .input = own.input < 0 ? in[0] : own.input,
            .output = own.output < 0 ? out[1] : own.output,
            .error = err[1],
            .start = start[1],
            .status = status[1],
            .go = go[0],
            .file_size = file_limit_,
            .address_space = address_space,
            .processes = processes,
            .ignore_file_size_signal = options.file_size_errors,
            .namespaced = namespaced_,
            // bwrap drops every capability itself (--cap-drop ALL), and
            // needs them to map root to itself in its own user namespace.
            .contained = sealed.namespaces && !sealed.sandbox,
            .folder = directory_.c_str(),
            .folder_options = sized_folder_ ? folder_options.c_str() : nullptr,
            .fixtures = fixtures.data(),
            .fixture_count = sized_folder_ ? fixtures.size() : 0,
            .shown = shown_paths.data(),
            .writable = options.writable_folder.empty() ? nullptr : options.writable_folder.c_str(),
            .argv = argv.data(),
            .envp = envp.data()};
        pid_ = fork_keeper(namespaced_, run_keeper, const_cast<start_plan*>(&plan));
        close_fd(go[0]);
        enter_cgroup(go[1]);

        close_fd(in[0]);
        close_fd(err[1]);
        close_fd(out[1]);
        close_fd(status[1]);
        result_.exec_errno = exec_errno_from(start);
        in_fd_ = std::exchange(in[1], -1);
        out_fd_ = std::exchange(out[0], -1);
        err_fd_ = std::exchange(err[0], -1);
        status_fd_ = std::exchange(status[0], -1);
        for (const int fd : {in_fd_, out_fd_, err_fd_}) {
            if (fd >= 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
                fail("fcntl");
            }
        }
    } catch (const std::filesystem::filesystem_error& error) {
        close_all();
        release();
        throw checker_fault(error.what());
    } catch (...) {
        close_all();
        release();
        throw;
    }
}

command program_run::set_up_folder(const command& line, const run_options& options,
                                   const std::vector<std::string>& shown)
{
    const sealing& sealed = current_sealing();
    namespaced_ = sealed.namespaces && seal_means_here().namespaces;
    // A sized folder is a tmpfs that only the case's namespace sees: the
    // keeper makes its files, and nothing of it is read from outside.
    sized_folder_ = namespaced_ && sealed.folder.has_value();
    if (sized_folder_ && options.streams) {
        throw std::invalid_argument("run_options::streams needs a folder on the disk");
    }
    directory_ = make_directory();
    if (!sized_folder_) {
        write_files(directory_, options.files);
    }
    return sealed.sandbox ? sandboxed(line, directory_, options.writable_folder, shown) : line;
}

std::optional<std::size_t> program_run::set_up_limits(const run_options& options)
{
    const sealing& sealed = current_sealing();
    // Only a capped run touches the child's limits: raising them back to
    // infinity is not allowed to every user.
    file_limit_ = within_hard_limit(RLIMIT_FSIZE, options.file_size_limit);
    cgroup_ = std::make_unique<case_cgroup>();
    memory_limit_ = cgroup_->made() ? std::nullopt : sealed.memory;
    // Where no cgroup counts the processes, RLIMIT_NPROC does: in a user
    // namespace of the case's own, it counts the case's processes alone.
    if (namespaced_ && !cgroup_->made()) {
        return within_hard_limit(RLIMIT_NPROC, sealed.processes);
    }
    return std::nullopt;
}

std::vector<std::string> program_run::environment_of(const run_options& options) const
{
    std::map<std::string, std::string> changes = options.environment;
    if (sized_folder_ && !options.clean_environment && !changes.contains("TMPDIR")) {
        changes["TMPDIR"] = directory_; // the caller's is out of the case's sight
    }
    return environment_with(changes, options.clean_environment, directory_);
}

void program_run::enter_cgroup(int& go)
{
    if (!cgroup_->made()) {
        return;
    }
    cgroup_->add(pid_);
    // The keeper goes on once it has read this byte.
    if (::write(go, "g", 1) != 1) {
        fail("write");
    }
    close_fd(go);
}

void program_run::release()
{
    if (pid_ > 0 && !keeper_reaped_) {
        kill_program();
        end_keeper();
    }
    close_fd(in_fd_);
    close_fd(out_fd_);
    close_fd(err_fd_);
    close_fd(status_fd_);
    cgroup_.reset();
    if (!directory_.empty()) {
        remove_folder(directory_);
    }
}

program_run::~program_run()
{
    release();
}

void program_run::send_pending()
{
    while (in_fd_ >= 0 && !pending_input_.empty()) {
        const ssize_t put = ::write(in_fd_, pending_input_.data(), pending_input_.size());
        if (put > 0) {
            pending_input_.erase(0, static_cast<std::size_t>(put));
        } else if (errno == EPIPE) {
            pending_input_.clear(); // the program has stopped reading
            close_fd(in_fd_);
        } else if (errno == EAGAIN || errno == EINTR) {
            return;
        } else {
            fail("write");
        }
    }
    if (close_requested_) {
        close_fd(in_fd_);
    }
}

void program_run::kill_program() const
{
    kill_descendants(pid_);
}

bool program_run::learner_ended(std::chrono::steady_clock::time_point deadline)
{
    while (!learner_told_) {
        // A program may stop its parent (kill -STOP $PPID): the keeper goes on.
        if (!namespaced_) {
            ::kill(pid_, SIGCONT);
        }
        check_usage();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watched{status_fd_, POLLIN, 0};
        const int ready =
            ::poll(&watched, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 50)));
        if (ready < 0 && errno != EINTR) {
            fail("poll");
        }
        if (ready > 0) {
            end_report report{};
            if (::read(status_fd_, &report, sizeof report) == sizeof report) {
                wait_status_ = report.wait_status;
                folder_used_ = report.folder_used;
            } else {
                wait_status_ = SIGKILL; // its keeper was killed: so was it
            }
            learner_told_ = true;
            close_fd(status_fd_);
        } else if (left.count() <= 0) {
            return false;
        }
    }
    return true;
}

void program_run::end_keeper()
{
    int keeper_status = 0;
    if (namespaced_) {
        // The case's first process: the kernel ends every other process of
        // the case with it, before it can be reaped.
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &keeper_status, 0);
        keeper_reaped_ = true;
        forget_keeper(pid_);
        return;
    }
    // The keeper ends by itself, at once, when nothing of the run is left.
    int reaped = 0;
    for (auto pause = std::chrono::microseconds(20);
         (reaped = ::waitpid(pid_, &keeper_status, WNOHANG)) == 0 &&
         pause < std::chrono::milliseconds(2);
         pause *= 2) {
        std::this_thread::sleep_for(pause);
    }
    if (reaped == 0) {
        kill_program();
        ::kill(pid_, SIGCONT);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while ((reaped = ::waitpid(pid_, &keeper_status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (reaped == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &keeper_status, 0);
    }
    keeper_reaped_ = true;
    forget_keeper(pid_);
    // A keeper killed by the program leaves its processes to this one.
    if (!WIFEXITED(keeper_status) || WEXITSTATUS(keeper_status) != 0) {
        sweep_strays();
    }
}

void program_run::watch_the_rest()
{
    result_.written = result_.out.size() + result_.err.size() + 1;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + 1s;
    bool arrived_late = false;
    std::array<char, 65536> buffer{};
    // Past 64 MiB more, the output goes on as in an endless loop.
    const std::size_t enough = result_.written + (std::size_t{64} << 20U);
    while ((out_fd_ >= 0 || err_fd_ >= 0) && result_.written < enough) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        std::array<pollfd, 2> watched{pollfd{out_fd_, POLLIN, 0}, pollfd{err_fd_, POLLIN, 0}};
        if (::poll(watched.data(), watched.size(), static_cast<int>(left.count())) < 0 &&
            errno != EINTR) {
            fail("poll");
        }
        for (int* const fd : {&out_fd_, &err_fd_}) {
            const ssize_t got = *fd < 0 ? -1 : ::read(*fd, buffer.data(), buffer.size());
            if (got > 0) {
                result_.written += static_cast<std::size_t>(got);
                arrived_late = arrived_late || std::chrono::steady_clock::now() >
                                                   start + std::chrono::milliseconds(500);
            } else if (got == 0) {
                close_fd(*fd);
            }
        }
    }
    result_.still_writing =
        (out_fd_ >= 0 || err_fd_ >= 0) && (arrived_late || result_.written >= enough);
}

void program_run::collect()
{
    if (!drain(out_fd_, result_.out, output_cap_, out_records_ ? &result_.out_records : nullptr) ||
        !drain(err_fd_, result_.err, output_cap_, err_records_ ? &result_.err_records : nullptr)) {
        result_.output_cut = true;
        watch_the_rest();
        kill_program();
        close_fd(out_fd_);
        close_fd(err_fd_);
    }
}

void program_run::check_usage()
{
    // Only what the kernel does not hold is measured: a folder on the disk,
    // and memory where no cgroup counts it.
    const std::size_t folder_limit = sized_folder_ ? 0 : current_sealing().folder.value_or(0);
    const auto now = std::chrono::steady_clock::now();
    if ((folder_limit == 0 && !memory_limit_) ||
        now < usage_checked_ + std::chrono::milliseconds(250) || !result_.limit_hit.empty()) {
        return;
    }
    usage_checked_ = now;
    if (folder_limit != 0 && folder_size(directory_, folder_limit) > folder_limit) {
        result_.limit_hit = "its folder grew past " + mib(folder_limit) +
                            ", the most the folder of a run may hold, and it was stopped";
    } else if (memory_limit_ && resident_size(pid_) > *memory_limit_) {
        result_.limit_hit = "its memory grew past " + mib(*memory_limit_) +
                            ", the most a run may take (suite_check --memory), and it was stopped";
    } else {
        return;
    }
    kill_program();
}

template <typename Predicate>
bool program_run::pump(std::chrono::steady_clock::time_point deadline, Predicate done)
{
    for (;;) {
        send_pending();
        collect();
        if (done()) {
            return true;
        }
        check_usage();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if ((out_fd_ < 0 && err_fd_ < 0) || left.count() <= 0) {
            return false;
        }

        std::vector<pollfd> watched;
        for (const int fd : {out_fd_, err_fd_}) {
            if (fd >= 0) {
                watched.push_back({fd, POLLIN, 0});
            }
        }
        if (in_fd_ >= 0 && !pending_input_.empty()) {
            watched.push_back({in_fd_, POLLOUT, 0});
        }
        // Woken at least every 250 ms, for the size of the folder and the memory.
        const int wait = static_cast<int>(std::min<long long>(left.count(), 250));
        if (::poll(watched.data(), watched.size(), wait) < 0 && errno != EINTR) {
            fail("poll");
        }
    }
}

void program_run::type(std::string_view text)
{
    pending_input_.append(text);
    pump(std::chrono::steady_clock::now(), [] { return false; });
}

bool program_run::wait_for_output(std::string_view text, std::chrono::milliseconds limit)
{
    return pump(std::chrono::steady_clock::now() + limit * slowdown_,
                [&] { return result_.out.find(text) != std::string::npos; });
}

bool program_run::wait_for_end(std::chrono::milliseconds limit)
{
    pump(std::chrono::steady_clock::now() + limit * slowdown_, [] { return false; });
    return ended();
}

void program_run::name_the_limit()
{
    if (result_.signal == SIGXFSZ && file_limit_) {
        result_.limit_hit = "it wrote a file past the " + mib(*file_limit_) +
                            " one file of a run may hold, and was stopped";
    }
}

run_result program_run::finish(std::chrono::milliseconds limit)
{
    close_requested_ = true;
    const auto deadline = std::chrono::steady_clock::now() + limit * slowdown_;
    pump(deadline, [] { return false; });
    // A program that closed its output and goes on running is out of time too.
    if (!ended() || !learner_ended(deadline)) {
        result_.timed_out = true;
        kill_program();
        pump(std::chrono::steady_clock::now() + 5s, [] { return false; });
        learner_ended(std::chrono::steady_clock::now() + 5s);
    }
    // What the program left running ends with it.
    end_keeper();
    if (WIFEXITED(wait_status_)) {
        result_.status = WEXITSTATUS(wait_status_);
    } else if (WIFSIGNALED(wait_status_)) {
        result_.signal = WTERMSIG(wait_status_);
        result_.status = 128 + result_.signal;
    }
    if (result_.limit_hit.empty()) {
        result_.limit_hit = cgroup_ ? cgroup_->limit_hit() : "";
    }
    // Near the limit, a write of the program has likely been refused.
    const std::size_t folder_limit = current_sealing().folder.value_or(0);
    if (result_.limit_hit.empty() && sized_folder_ && folder_used_ > folder_limit / 8 * 7) {
        result_.limit_hit = "its folder (with its /tmp, /var/tmp, /dev/shm and /run) held " +
                            mib(folder_used_) + " at its end, at or near the " + mib(folder_limit) +
                            " a run's folder may hold, past which every write "
                            "fails";
    }
    if (result_.limit_hit.empty()) {
        name_the_limit();
    }
    return result_;
}

run_result run_command(const command& words, const run_options& options)
{
    program_run run(words, options);
    run.type(options.input);
    return run.finish(options.time_limit);
}

} // namespace checker
