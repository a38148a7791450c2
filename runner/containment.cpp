// Sessions, keepers, stop signals and folders: what seals a run off.

#include "containment.hpp"

#include "program_runner.hpp"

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
#include <fstream>
#include <map>
#include <mutex>
#include <numeric>
#include <pthread.h>
#include <set>
#include <sstream>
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

struct process {
    int pid = 0;
    int parent = 0;
    bool alive = true;        // not a zombie
    std::size_t resident = 0; // pages in memory
};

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
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state parent ...": the name may hold blanks and parentheses.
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

std::string bwrap_on_path()
{
    const char* const path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::string candidate = (folder.empty() ? "." : folder) + "/bwrap";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

std::size_t mebibytes(const std::string& option, const std::string& value)
{
    std::size_t used = 0;
    try {
        const unsigned long number = std::stoul(value, &used);
        if (used == value.size() && number > 0 && number <= (1UL << 20U) &&
            value.find_first_not_of("0123456789") == std::string::npos) {
            return std::size_t{number} << 20U;
        }
    } catch (const std::logic_error&) {
    }
    throw std::invalid_argument(option + " takes a whole number of MiB from 1 to 1048576, not " +
                                value);
}

} // namespace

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

sealing take_sealing_options(std::vector<std::string>& args)
{
    sealing chosen{.memory = std::size_t{1} << 30U, .folder = std::size_t{256} << 20U};
    // The options of suite_check that take a value: their value is no option.
    static const std::set<std::string> valued{"--dir",        "--run",     "--level",
                                              "--json",       "--timeout", "-j",
                                              "--gradescope", "--class",   "--csv"};
    std::vector<std::string> rest;
    for (std::size_t at = 0; at < args.size(); ++at) {
        if (args[at] == "--sandbox") {
            chosen.sandbox = true;
        } else if (args[at] == "--memory") {
            if (at + 1 >= args.size()) {
                throw std::invalid_argument("--memory needs a value");
            }
            chosen.memory = mebibytes(args[at], args[at + 1]);
            ++at;
        } else {
            rest.push_back(args[at]);
            if (valued.contains(args[at]) && at + 1 < args.size()) {
                rest.push_back(args[++at]);
            }
        }
    }
    args = rest;
    return chosen;
}

std::vector<std::string> sandboxed(const std::vector<std::string>& words, const std::string& folder)
{
    static const std::string bwrap = bwrap_on_path();
    std::vector<std::string> line{bwrap.empty() ? "bwrap" : bwrap,
                                  "--unshare-all",
                                  "--die-with-parent",
                                  "--new-session",
                                  "--ro-bind",
                                  "/",
                                  "/",
                                  "--dev",
                                  "/dev",
                                  "--proc",
                                  "/proc",
                                  "--bind",
                                  folder,
                                  folder,
                                  "--chdir",
                                  folder,
                                  "--setenv",
                                  "TMPDIR",
                                  folder,
                                  "--"};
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

int fork_keeper()
{
    const std::lock_guard<std::mutex> held(keepers_mutex);
    if (stopped_by != 0) {
        throw checker_stopped("stopped by a signal");
    }
    const int pid = ::fork();
    if (pid < 0) {
        throw checker_fault(std::string("fork: ") + std::strerror(errno));
    }
    if (pid > 0) {
        keepers.insert(pid);
    }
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
        if (!failed) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        open_up(folder);
    }
}

} // namespace checker
