// Namespaces, cgroups, keepers, stop signals and folders: what seals a run off.

#include "containment.hpp"

#include "paths.hpp"
#include "program_runner.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <pthread.h>
#include <sched.h>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace checker {
namespace {

sealing chosen_sealing;
std::mutex keepers_mutex;
std::set<int> keepers; // guarded by keepers_mutex
std::atomic<int> stopped_by{0};
std::atomic<std::size_t> ended_runs{0};
std::mutex left_mutex;
std::vector<std::string> left; // guarded by left_mutex

struct process {
    int pid = 0;
    int parent = 0;
    bool alive = true;        // not a zombie
    std::size_t resident = 0; // pages in memory
};

// What the file holds, as far as it can be read: a file of /proc whose
// process ends meanwhile fails its read (ESRCH), which gives what was read.
std::string whole_file(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::array<char, 4096> buffer{};
    for (ssize_t got = 1; fd >= 0 && got > 0;) {
        got = ::read(fd, buffer.data(), buffer.size());
        text.append(buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return text;
}

// Every process of the system, with its parent, from /proc; none where
// /proc cannot be read (no descriptor left).
std::vector<process> processes()
{
    std::vector<process> found;
    DIR* const proc = ::opendir("/proc");
    if (proc == nullptr) {
        return found;
    }
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') {
            continue;
        }
        // "pid (name) state parent ...": the name may hold blanks, parentheses
        // and line ends, so the whole file is read and the last ')' ends it.
        const std::string line = whole_file("/proc/" + std::string(entry->d_name) + "/stat");
        const std::size_t name_end = line.rfind(')');
        if (name_end == std::string::npos) {
            continue; // it ended meanwhile
        }
        std::istringstream rest(line.substr(name_end + 1));
        char state = 0;
        int parent = 0;
        if (rest >> state >> parent) {
            // The fields from the group to the virtual size come before the resident pages.
            std::array<std::string, 19> skipped{};
            std::size_t resident = 0;
            for (auto& field : skipped) {
                rest >> field;
            }
            rest >> resident;
            found.push_back(
                {static_cast<int>(pid), parent, state != 'Z' && state != 'X', resident});
        }
    }
    ::closedir(proc);
    return found;
}

// The processes under `root`, at any depth.
std::vector<process> descendants(int root, const std::vector<process>& all)
{
    std::multimap<int, const process*> children;
    for (const auto& each : all) {
        children.emplace(each.parent, &each);
    }
    std::vector<process> found;
    std::vector<int> open{root};
    while (!open.empty()) {
        const int parent = open.back();
        open.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto child = first; child != last; ++child) {
            found.push_back(*child->second);
            open.push_back(child->second->pid);
        }
    }
    return found;
}

void on_stop(int signal)
{
    stopped_by = signal;
    // Runs that are starting register their keeper first; each is killed
    // until no run is left, once every worker has seen its run end.
    for (;;) {
        std::set<int> running;
        {
            const std::lock_guard<std::mutex> held(keepers_mutex);
            running = keepers;
        }
        if (running.empty()) {
            return;
        }
        for (const int keeper : running) {
            kill_descendants(keeper);
            ::kill(keeper, SIGCONT);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Makes the folder and everything in it readable, writable and searchable
// by its owner again, so that it can be removed.
void open_up(const std::string& folder)
{
    ::chmod(folder.c_str(), 0700);
    DIR* const listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat seen {};
        std::string path = folder;
        path += '/';
        path += name;
        if (name != "." && name != ".." && ::lstat(path.c_str(), &seen) == 0 &&
            S_ISDIR(seen.st_mode)) {
            open_up(path);
        }
    }
    ::closedir(listing);
}

// bwrap's path, or "" where PATH (unset: no folder) holds none.
std::string bwrap_on_path()
{
    const char* const path = std::getenv("PATH");
    return path != nullptr ? find_in_path("bwrap", path).value_or("") : "";
}

// --- cgroups ---------------------------------------------------------------

bool write_to(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A memory limit is set after a reclaim, which a signal may interrupt.
    ssize_t written = -1;
    while ((written = ::write(fd, text.data(), text.size())) < 0 && errno == EINTR) {
    }
    ::close(fd);
    return written == static_cast<ssize_t>(text.size());
}

// Removes a cgroup folder, waiting a moment for a process that is ending.
void remove_cgroup(const std::string& folder)
{
    for (int tries = 0; ::rmdir(folder.c_str()) != 0 && errno == EBUSY && tries < 200; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The folders that an earlier suite_check of this PID namespace left in
// `parent` when it was killed (named after a process that no longer runs,
// after `prefix`), removed with their cases'.
void remove_stale(const std::string& parent, const std::string& prefix)
{
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(parent, failed)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !entry.is_directory(failed)) {
            continue;
        }
        const std::string number = name.substr(prefix.size());
        char* end = nullptr;
        const long pid = std::strtol(number.c_str(), &end, 10);
        if (pid <= 0 || *end != '\0' || ::kill(static_cast<int>(pid), 0) == 0 || errno != ESRCH) {
            continue;
        }
        for (const auto& child : std::filesystem::directory_iterator(entry.path(), failed)) {
            if (child.is_directory(failed)) {
                ::rmdir(child.path().c_str());
            }
        }
        ::rmdir(entry.path().c_str());
    }
}

// The value of `key` in a file of "key value" lines (memory.events,
// pids.events, memory.oom_control), or 0.
long long counted(const std::string& path, const std::string& key)
{
    std::istringstream lines(whole_file(path));
    std::string name;
    long long value = 0;
    while (lines >> name >> value) {
        if (name == key) {
            return value;
        }
    }
    return 0;
}

// Where the hierarchy of cgroup v2 (an empty type) or of a v1 controller is
// mounted, from /proc/self/mountinfo; empty where it is not.
std::string mount_of(const std::string& controller)
{
    std::istringstream lines(whole_file("/proc/self/mountinfo"));
    for (std::string line; std::getline(lines, line);) {
        // "id parent dev root point options [tags] - type source super-options"
        std::istringstream fields(line);
        std::string id;
        std::string parent;
        std::string device;
        std::string root;
        std::string point;
        fields >> id >> parent >> device >> root >> point;
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos) {
            continue;
        }
        std::istringstream after(line.substr(dash + 3));
        std::string type;
        std::string source;
        std::string options;
        after >> type >> source >> options;
        const bool wanted =
            controller.empty()
                ? type == "cgroup2"
                : type == "cgroup" &&
                      ("," + options + ",").find("," + controller + ",") != std::string::npos;
        if (wanted && root == "/") {
            return point;
        }
    }
    return "";
}

// This process's cgroup in the hierarchy of `controller` (empty: v2), from
// /proc/self/cgroup; nothing where it has none.
std::optional<std::string> own_cgroup(const std::string& controller)
{
    std::istringstream lines(whole_file("/proc/self/cgroup"));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            continue;
        }
        const std::string names = line.substr(first + 1, second - first - 1);
        const bool wanted = controller.empty() ? line.starts_with("0::")
                                               : ("," + names + ",").find("," + controller + ",") !=
                                                     std::string::npos;
        if (wanted) {
            return line.substr(second + 1);
        }
    }
    return std::nullopt;
}

// The folders under which this process makes its cases' cgroups: one for
// v2, memory's then pids' for v1; removed when the process ends.
struct cgroup_parents {
    int version = 0;
    std::vector<std::string> folders;
    std::string refused;
    std::string prefix; // of the folders of this PID namespace's checkers

    cgroup_parents()
    {
        // Named after the PID namespace too, where a process number means this process.
        std::error_code failed;
        std::string space = std::filesystem::read_symlink("/proc/self/ns/pid", failed).string();
        space = space.substr(space.find('[') + 1);
        if (const auto end = space.find(']'); end != std::string::npos) {
            space.resize(end);
        }
        prefix = "suite_check." + space + ".";
        const std::string mine = prefix + std::to_string(::getpid());
        if (try_v2(mine) || try_v1(mine)) {
            return;
        }
        folders.clear();
    }
    cgroup_parents(const cgroup_parents&) = delete;
    cgroup_parents& operator=(const cgroup_parents&) = delete;
    ~cgroup_parents()
    {
        for (const auto& folder : folders) {
            remove_cgroup(folder);
        }
    }

    // A delegated v2 cgroup: this process moves into a leaf of its own, so
    // that its cgroup may hand memory and pids to the cases' cgroups beside it.
    bool try_v2(const std::string& mine)
    {
        const std::string mount = mount_of("");
        const auto own = own_cgroup("");
        if (mount.empty() || !own) {
            return false;
        }
        const std::string here = mount + (*own == "/" ? "" : *own);
        const std::string available = " " + whole_file(here + "/cgroup.controllers") + " ";
        if (available.find(" memory") == std::string::npos ||
            available.find(" pids") == std::string::npos ||
            ::access((here + "/cgroup.procs").c_str(), W_OK) != 0) {
            refused = "the cgroup v2 " + here +
                      " is not delegated to this user with its memory "
                      "and pids controllers";
            return false;
        }
        const std::string leaf = here + "/" + mine + ".checker";
        if (::mkdir(leaf.c_str(), 0755) != 0 ||
            !write_to(leaf + "/cgroup.procs", std::to_string(::getpid()))) {
            ::rmdir(leaf.c_str());
            refused = "this user cannot move suite_check into a cgroup of " + here;
            return false;
        }
        folders.push_back(leaf);
        if (!write_to(here + "/cgroup.subtree_control", "+memory +pids")) {
            write_to(here + "/cgroup.procs", std::to_string(::getpid()));
            refused = "the cgroup " + here + " holds other processes";
            return false;
        }
        folders.push_back(here + "/" + mine);
        version = 2;
        return true;
    }

    // The memory and pids controllers of cgroup v1: a folder of this
    // process's own under its cgroup in each.
    bool try_v1(const std::string& mine)
    {
        for (const char* const controller : {"memory", "pids"}) {
            const std::string mount = mount_of(controller);
            const auto own = own_cgroup(controller);
            if (mount.empty() || !own) {
                refused = refused.empty() ? std::string("no cgroup v1 ") + controller +
                                                " controller is mounted, nor a delegated cgroup v2"
                                          : refused;
                return false;
            }
            const std::string above = mount + (*own == "/" ? "" : *own);
            remove_stale(above, prefix);
            std::string folder = above;
            folder += "/" + mine;
            if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
                refused = "this user cannot make a cgroup in ";
                refused += above + " (" + std::strerror(errno) + ")";
                return false;
            }
            folders.push_back(folder);
        }
        version = 1;
        return true;
    }
};

cgroup_parents& parents()
{
    static cgroup_parents made;
    return made;
}

// --- namespaces ------------------------------------------------------------

// Writes `number` into `text` (at least 12 bytes), ended by a null byte.
// Async-signal-safe.
void decimal(unsigned number, char* text)
{
    std::array<char, 12> digits{};
    std::size_t count = 0;
    do {
        digits.at(count++) = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    for (std::size_t at = 0; at < count; ++at) {
        text[at] = digits.at(count - 1 - at);
    }
    text[count] = '\0';
}

bool write_text(const char* path, const char* text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const auto size = static_cast<ssize_t>(std::strlen(text));
    const bool written = ::write(fd, text, static_cast<std::size_t>(size)) == size;
    ::close(fd);
    return written;
}

// "ID ID 1": the one id of the map, itself inside and out. Async-signal-safe.
bool map_to_itself(const char* path, unsigned id)
{
    std::array<char, 40> line{};
    decimal(id, line.data());
    std::size_t at = std::strlen(line.data());
    line.at(at++) = ' ';
    decimal(id, line.data() + at);
    at = std::strlen(line.data());
    line.at(at++) = ' ';
    line.at(at++) = '1';
    line.at(at) = '\0';
    return write_text(path, line.data());
}

unsigned outside_uid = 0;
unsigned outside_gid = 0;

// The child of the probe: the start of every case, then an end.
int probe_child(void* folder)
{
    _exit(become_case_init() && ::mount("case", static_cast<const char*>(folder), "tmpfs",
                                        MS_NOSUID | MS_NODEV, "size=1m") == 0
              ? 0
              : 10 + errno % 100);
}

seal_means probe()
{
    outside_uid = ::geteuid();
    outside_gid = ::getegid();
    seal_means found;
    if (chosen_sealing.namespaces && (chosen_sealing.memory || chosen_sealing.processes)) {
        found.cgroup_version = parents().version;
        found.cgroup_refused = parents().refused;
    }
    std::error_code failed;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(failed);
    const auto made = failed ? std::nullopt : new_folder(temporary, "suite-probe-");
    if (!made) {
        // Where no temporary folder is found, the one TMPDIR names is not one.
        const char* const tmpdir = std::getenv("TMPDIR");
        const std::string where = !failed             ? temporary.string()
                                  : tmpdir != nullptr ? std::string("TMPDIR ") + tmpdir
                                                      : std::string("the temporary folder");
        throw checker_fault("cannot make a temporary folder in " + where + ": " +
                            (failed ? failed.message() : std::strerror(errno)));
    }
    std::string folder = *made;
    if (!chosen_sealing.namespaces) {
        found.namespaces_refused = "not asked for";
        ::rmdir(folder.c_str());
        return found;
    }
    int status = 0;
    const int child = start_child(true, probe_child, folder.data());
    if (child < 0) {
        found.namespaces_refused =
            std::string("it refuses a new user, PID and mount namespace: ") + std::strerror(errno);
    } else if (::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0) {
        found.namespaces = true;
    } else {
        found.namespaces_refused =
            std::string("it refuses a case its own /proc or tmpfs") +
            (WIFEXITED(status) && WEXITSTATUS(status) >= 10
                 ? ": " + std::string(std::strerror(WEXITSTATUS(status) - 10))
                 : "");
    }
    ::rmdir(folder.c_str());
    return found;
}

} // namespace

bool become_case_init()
{
    // Its own maps are written through /proc/self, which a process that is
    // not dumpable cannot open; then it is closed to the case again.
    return ::prctl(PR_SET_DUMPABLE, 1) == 0 && write_text("/proc/self/setgroups", "deny") &&
           map_to_itself("/proc/self/uid_map", outside_uid) &&
           map_to_itself("/proc/self/gid_map", outside_gid) && ::prctl(PR_SET_DUMPABLE, 0) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0;
}

int start_child(bool namespaced, int (*child)(void*), void* argument)
{
    if (!namespaced) {
        const int pid = ::fork();
        if (pid == 0) {
            _exit(child(argument));
        }
        return pid;
    }
    // The child runs on a stack of its own, in a copy of this process's memory.
    constexpr std::size_t stack_size = std::size_t{1} << 20U;
    const auto stack = std::make_unique_for_overwrite<std::array<char, stack_size>>();
    return ::clone(child, stack->data() + stack_size,
                   CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS | SIGCHLD, argument);
}

const seal_means& seal_means_here()
{
    static const seal_means found = probe();
    return found;
}

std::string sealing_notice(bool with_cgroups)
{
    const seal_means& means = seal_means_here();
    std::string words;
    if (!means.namespaces && chosen_sealing.namespaces) {
        words += "suite_check: this system cannot make each case a namespace of its own (" +
                 means.namespaces_refused +
                 "), so it cannot promise that no process of a case outlives it: the processes a "
                 "case starts are found by their parents and killed, and one that leaves them "
                 "escapes; a case sees the other processes in /proc, suite_check's included; its "
                 "folder is on the disk, measured four times a second rather than held to its "
                 "size, and /tmp is the system's\n";
    }
    const bool limited = chosen_sealing.namespaces && (chosen_sealing.memory.has_value() ||
                                                       chosen_sealing.processes.has_value());
    if (with_cgroups && limited && means.cgroup_version == 0) {
        words += "suite_check: no cgroup can be made for a case here (" + means.cgroup_refused +
                 "), so it cannot promise the memory limit: a case's memory is the resident "
                 "memory of its processes, measured four times a second, which misses memory "
                 "held in files (memfd, shared memory) and a quick burst; and " +
                 std::string(means.namespaces && outside_uid != 0
                                 ? "its processes are limited by RLIMIT_NPROC alone\n"
                                 : "its processes are not limited at all\n");
    }
    return words;
}

case_cgroup::case_cgroup()
{
    const sealing& chosen = chosen_sealing;
    if ((!chosen.memory && !chosen.processes) || !chosen.namespaces ||
        seal_means_here().cgroup_version == 0) {
        return;
    }
    static std::atomic<unsigned long> cases_made{0};
    const std::string name = "/case-" + std::to_string(cases_made++);
    const cgroup_parents& above = parents();
    const bool v2 = above.version == 2;
    // v2: the cgroup beside suite_check's leaf; v1: one in each controller.
    const std::vector<std::string> wanted =
        v2 ? std::vector<std::string>{above.folders.back() + name}
           : std::vector<std::string>{above.folders.at(0) + name, above.folders.at(1) + name};
    for (const auto& folder : wanted) {
        if (::mkdir(folder.c_str(), 0755) != 0) {
            const int reason = errno;
            throw checker_fault("cannot make the cgroup " + folder + ": " + std::strerror(reason));
        }
        folders_.push_back(folder);
    }
    const std::string memory = chosen.memory ? std::to_string(*chosen.memory) : "max";
    const std::string processes = chosen.processes ? std::to_string(*chosen.processes) : "max";
    const std::string& memory_folder = folders_.front();
    const std::string& pids_folder = folders_.back();
    bool set = write_to(pids_folder + "/pids.max", processes);
    if (v2) {
        set = set && write_to(memory_folder + "/memory.max", memory) &&
              (write_to(memory_folder + "/memory.swap.max", "0") ||
               ::access((memory_folder + "/memory.swap.max").c_str(), F_OK) != 0);
    } else if (chosen.memory) {
        set = set && write_to(memory_folder + "/memory.limit_in_bytes", memory);
        // Swap counted too, where the kernel accounts it.
        write_to(memory_folder + "/memory.memsw.limit_in_bytes", memory);
    }
    if (!set) {
        throw checker_fault("cannot set the limits of the cgroup " + memory_folder);
    }
}

case_cgroup::~case_cgroup()
{
    for (const auto& folder : folders_) {
        remove_cgroup(folder);
    }
}

void case_cgroup::add(int pid) const
{
    const auto refused = std::find_if(folders_.begin(), folders_.end(), [pid](const auto& folder) {
        return !write_to(folder + "/cgroup.procs", std::to_string(pid));
    });
    if (refused != folders_.end()) {
        const int reason = errno;
        throw checker_fault("cannot put a case into the cgroup " + *refused + ": " +
                            std::strerror(reason));
    }
}

std::string case_cgroup::limit_hit() const
{
    if (folders_.empty()) {
        return "";
    }
    const bool v2 = folders_.size() == 1;
    const std::string& memory_folder = folders_.front();
    const long long oom_kills = v2 ? counted(memory_folder + "/memory.events", "oom_kill")
                                   : counted(memory_folder + "/memory.oom_control", "oom_kill");
    if (oom_kills > 0 && chosen_sealing.memory) {
        return "its memory grew past " + std::to_string(*chosen_sealing.memory >> 20U) +
               " MiB, the most a run may take (suite_check --memory), and it was stopped";
    }
    if (counted(folders_.back() + "/pids.events", "max") > 0 && chosen_sealing.processes) {
        return "it tried to hold more than " + std::to_string(*chosen_sealing.processes) +
               " processes at once, the most a run may (suite_check --processes), and its forks "
               "failed";
    }
    return "";
}

void set_sealing(const sealing& chosen)
{
    chosen_sealing = chosen;
}

const sealing& current_sealing()
{
    return chosen_sealing;
}

void seal_this_process()
{
    // A closed descriptor 0, 1 or 2 would be the next pipe opened, and a
    // child's standard stream would then be that pipe's other end.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDWR) != fd) {
            throw checker_fault("cannot open /dev/null");
        }
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        throw checker_fault("cannot become a child subreaper");
    }
    // Its descriptors (the terminal among them) cannot be opened through
    // /proc by a process of the same user without privileges.
    if (::prctl(PR_SET_DUMPABLE, 0) != 0) {
        throw checker_fault("cannot make suite_check undumpable");
    }
    sigset_t stops{};
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&stops, signal);
    }
    if (::pthread_sigmask(SIG_BLOCK, &stops, nullptr) != 0) {
        throw checker_fault("cannot block the stop signals");
    }
    try {
        std::thread([stops] {
            int signal = 0;
            if (::sigwait(&stops, &signal) == 0) {
                try {
                    on_stop(signal);
                } catch (const std::exception&) {
                    // the workers still end their runs, and the folders go
                }
            }
        }).detach();
    } catch (const std::system_error& error) {
        throw checker_fault(std::string("cannot start a thread: ") + error.what());
    }
}

int stop_signal()
{
    return stopped_by;
}

std::size_t runs_ended()
{
    return ended_runs;
}

namespace {

// The files of /etc that running a program needs: the names of users and
// groups, the dynamic linker's cache, the time zone, the interpreters'
// settings and the links of the alternatives system (java).
std::vector<std::string> etc_shown()
{
    static const std::set<std::string> names{
        "passwd",       "group",        "nsswitch.conf", "hosts",      "host.conf",
        "ld.so.cache",  "ld.so.conf",   "ld.so.conf.d",  "localtime",  "timezone",
        "alternatives", "locale.alias", "ssl",           "mime.types", "perl"};
    std::vector<std::string> shown;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/etc", failed)) {
        const std::string name = entry.path().filename().string();
        if (names.contains(name) || name.starts_with("java-") || name.starts_with("python3")) {
            shown.push_back(entry.path().string());
        }
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

} // namespace

std::vector<std::string> sandboxed(const std::vector<std::string>& words, const std::string& folder,
                                   const std::string& writable,
                                   const std::vector<std::string>& shown)
{
    static const std::string bwrap = bwrap_on_path();
    static const std::vector<std::string> etc = etc_shown();
    std::vector<std::string> line{bwrap.empty() ? "bwrap" : bwrap,
                                  "--unshare-all",
                                  "--unshare-user",
                                  "--cap-drop",
                                  "ALL",
                                  "--die-with-parent",
                                  "--new-session",
                                  "--ro-bind",
                                  "/usr",
                                  "/usr"};
    // /bin, /lib and the like: links into /usr where the system has them so.
    for (const char* const top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        std::error_code failed;
        const auto target = std::filesystem::read_symlink(top, failed);
        if (!failed) {
            line.insert(line.end(), {"--symlink", target.string(), top});
        } else if (std::filesystem::is_directory(top, failed)) {
            line.insert(line.end(), {"--ro-bind", top, top});
        }
    }
    for (const auto& file : etc) {
        line.insert(line.end(), {"--ro-bind", file, file});
    }
    line.insert(line.end(), {"--proc", "/proc", "--dev", "/dev"});
    // The case's own /tmp, /var/tmp, /dev/shm and /run, where it has them
    // (inside its folder's limit); empty ones of bubblewrap's otherwise.
    const bool own = seal_means_here().namespaces && chosen_sealing.folder;
    for (const char* const place : {"/tmp", "/var/tmp", "/dev/shm", "/run"}) {
        line.insert(line.end(), {own ? "--bind" : "--tmpfs"});
        if (own) {
            line.emplace_back(place);
        }
        line.emplace_back(place);
    }
    line.insert(line.end(), {"--symlink", "../run", "/var/run"});
    // The programs' own files, where they are not in /usr already; by the
    // path of their words too, where only the last part of it is a link.
    for (const auto& path : shown) {
        std::error_code failed;
        const std::filesystem::path real = std::filesystem::canonical(path, failed);
        if (failed || !path.starts_with('/') || real.string().starts_with("/usr/")) {
            continue;
        }
        line.insert(line.end(), {"--ro-bind", real.string(), real.string()});
        const std::filesystem::path word(path);
        if (real != word &&
            std::filesystem::canonical(word.parent_path(), failed) == word.parent_path()) {
            line.insert(line.end(), {"--ro-bind", real.string(), path});
        }
    }
    if (!writable.empty()) {
        line.insert(line.end(), {"--bind", writable, writable});
    }
    // Nothing else writable: the folders that bubblewrap made for the binds
    // are read-only.
    line.insert(line.end(), {"--bind", folder, folder, "--remount-ro", "/", "--chdir", folder,
                             "--setenv", "TMPDIR", folder, "--"});
    line.insert(line.end(), words.begin(), words.end());
    return line;
}

std::string sandbox_problem()
{
    if (bwrap_on_path().empty()) {
        return "--sandbox needs bwrap (Debian's package bubblewrap), and there is none on PATH; "
               "no case was run";
    }
    // A run of the sealing chosen, which holds the sandbox.
    const run_result probe =
        run_command({"/bin/sh", "-c", "exit 0"}, {.time_limit = std::chrono::seconds(10)});
    if (probe.status == 0) {
        return "";
    }
    const std::string said = probe.err.substr(0, probe.err.find('\n'));
    return "--sandbox: bwrap cannot run here (" + (said.empty() ? "no reason given" : said) +
           "); no case was run";
}

void kill_descendants(int keeper)
{
    if (seal_means_here().namespaces) {
        // The first process of the case's PID namespace: with it, the
        // kernel kills every other process of the namespace.
        ::kill(keeper, SIGKILL);
        return;
    }
    for (;;) {
        const std::vector<process> all = processes();
        if (all.empty()) {
            // Without /proc, at least the keeper's own group, where the
            // program stays unless it left it.
            ::kill(-keeper, SIGKILL);
            return;
        }
        bool any_alive = false;
        for (const auto& each : descendants(keeper, all)) {
            if (each.alive) {
                ::kill(each.pid, SIGKILL);
                any_alive = true;
            }
        }
        if (!any_alive) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

std::size_t resident_size(int keeper)
{
    const std::vector<process> tree = descendants(keeper, processes());
    const std::size_t pages =
        std::accumulate(tree.begin(), tree.end(), std::size_t{0},
                        [](std::size_t sum, const process& each) { return sum + each.resident; });
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void sweep_strays()
{
    if (seal_means_here().namespaces) {
        return; // nothing of a case outlives its namespace
    }
    const std::lock_guard<std::mutex> held(keepers_mutex);
    const int self = ::getpid();
    for (const auto& each : processes()) {
        if (each.parent == self && !keepers.contains(each.pid)) {
            kill_descendants(each.pid);
            ::kill(each.pid, SIGKILL);
            ::waitpid(each.pid, nullptr, 0);
        }
    }
}

int fork_keeper(bool namespaced, int (*child)(void*), void* argument)
{
    const std::lock_guard<std::mutex> held(keepers_mutex);
    if (stopped_by != 0) {
        throw checker_stopped("stopped by a signal");
    }
    const int pid = start_child(namespaced, child, argument);
    if (pid < 0) {
        throw checker_fault(std::string(namespaced ? "clone: " : "fork: ") + std::strerror(errno));
    }
    keepers.insert(pid);
    return pid;
}

void forget_keeper(int pid)
{
    const std::lock_guard<std::mutex> held(keepers_mutex);
    keepers.erase(pid);
    if (stopped_by == 0) {
        ++ended_runs;
    }
}

void remove_folder(const std::string& folder)
{
    std::error_code failed;
    std::filesystem::remove_all(folder, failed);
    if (!failed) {
        return;
    }
    open_up(folder);
    // Removing takes a descriptor a folder: where the checker ran out of them,
    // the other runs give theirs back as they end, so try again for a while.
    for (int tries = 0; tries < 500; ++tries) {
        std::filesystem::remove_all(folder, failed);
        if (!failed || (failed.value() != EMFILE && failed.value() != ENFILE && tries >= 20)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        open_up(folder);
    }
    if (failed) {
        const std::lock_guard<std::mutex> held(left_mutex);
        left.push_back(folder + " (" + failed.message() + ")");
    }
}

std::vector<std::string> folders_left()
{
    const std::lock_guard<std::mutex> held(left_mutex);
    return left;
}

} // namespace checker
