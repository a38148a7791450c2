// What keeps a run of someone else's program sealed off from the checker and
// from the person who runs it. Where the system allows it, each case is a
// namespace of its own (a user, PID and mount namespace, with its own /proc):
// its first process is the keeper, and one kill of the keeper ends every
// process of the case. Its memory and processes are held by a cgroup of its
// own, and its folder is a tmpfs of the folder limit's size. Where the system
// refuses these, the old means stand in, and sealing_notice says what is lost.

#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace checker {

// A fault of the checker itself (a fork, pipe, thread, folder or descriptor
// that the system refused): never the fault of the program checked.
struct checker_fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown where a run would start after SIGINT, SIGTERM or SIGHUP.
struct checker_stopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How every run of this process is sealed, beyond what its run_options ask.
struct sealing {
    // The memory a run may take (every page it holds, files in memory
    // included); nothing for no limit.
    std::optional<std::size_t> memory{};
    // The size of a run's folder (with its /tmp, /var/tmp, /dev/shm and
    // /run); nothing for a folder on the disk, unlimited.
    std::optional<std::size_t> folder{};
    // How many processes and threads a run may hold at once; nothing for no limit.
    std::optional<std::size_t> processes{};
    // Each run a user, PID and mount namespace of its own where the system
    // allows it, its program without capabilities (the other limits need it).
    bool namespaces = false;
    // Each run inside bubblewrap, without capabilities: no network, only
    // /usr, a few files of /etc and the programs' own files visible, read-only.
    bool sandbox = false;
};

// Sets how the runs of this process are sealed (none is, by default).
void set_sealing(const sealing& chosen);
const sealing& current_sealing();

// What this system lets a case be sealed with, found out once, on first use.
struct seal_means {
    // Each case a user, PID and mount namespace of its own.
    bool namespaces = false;
    std::string namespaces_refused{}; // why not, in words
    // The cgroup version a case's cgroup is made in: 2, 1 (memory and pids
    // controllers), or 0 for none.
    int cgroup_version = 0;
    std::string cgroup_refused{}; // why none, in words
};
const seal_means& seal_means_here();

// What this system does not let suite_check promise under the sealing
// chosen, and what stands in, in plain words; empty where nothing is missing.
// The lack of a cgroup is told only `with_cgroups` (on a terminal).
std::string sealing_notice(bool with_cgroups);

// The cgroup of one case, with the memory and process limits of the sealing;
// none is made where the sealing has no such limit or the system gives no
// cgroup. Removed with the object.
class case_cgroup {
  public:
    case_cgroup();
    case_cgroup(const case_cgroup&) = delete;
    case_cgroup& operator=(const case_cgroup&) = delete;
    ~case_cgroup();
    [[nodiscard]] bool made() const
    {
        return !folders_.empty();
    }
    // Puts the process in it (before it starts the program); throws checker_fault.
    void add(int pid) const;
    // The limit that the kernel held the case to, in words; empty for none.
    [[nodiscard]] std::string limit_hit() const;

  private:
    std::vector<std::string> folders_; // one for v2; memory's and pids' for v1
};

// Readies this process to run cases: descriptors 0-2 opened on /dev/null
// where they are closed; a child subreaper, so that nothing a case leaves
// escapes it where cases are no namespaces; not dumpable, so that a process
// of the same user cannot open its descriptors through /proc; SIGINT, SIGTERM
// and SIGHUP taken by a thread of their own, which kills every running case.
// Call first in main, before any other thread.
void seal_this_process();

// The signal that stopped the run (SIGINT, SIGTERM, SIGHUP), or 0.
int stop_signal();
// How many runs had ended when it came (or in all, while none came).
std::size_t runs_ended();

// Why --sandbox cannot run here (no bwrap on PATH, or bwrap fails), in words;
// empty when it can.
std::string sandbox_problem();

// The command that runs `words` inside bubblewrap, with `folder` and
// `writable` (where not empty) writable and each absolute path among
// `shown` visible, read-only.
std::vector<std::string> sandboxed(const std::vector<std::string>& words, const std::string& folder,
                                   const std::string& writable,
                                   const std::vector<std::string>& shown);

// Every process of the run whose keeper is `keeper` killed: the keeper alone
// where it is the first process of the case's PID namespace; otherwise every
// process under it (any depth, any group or session), until none runs.
void kill_descendants(int keeper);

// The bytes in memory of every process under `keeper` (where no cgroup counts them).
std::size_t resident_size(int keeper);

// Kills, reaps and forgets every child of this process that no run owns
// (what a case left when its keeper was killed, where cases are no namespaces).
void sweep_strays();

// Starts a child that runs `child(argument)` and ends with what it returns:
// with `namespaced`, as the first process of a new user, PID and mount
// namespace (a clone), otherwise by a fork. Returns its process number, or
// -1 with errno where the system refuses. Only async-signal-safe calls in `child`.
int start_child(bool namespaced, int (*child)(void*), void* argument);

// In the child of start_child(true): its user and group mapped to
// themselves, its mounts private and a /proc of its own mounted, which shows
// only the case's processes. Async-signal-safe; false (with errno) where refused.
bool become_case_init();

// start_child for a run's keeper, registered until forget_keeper. Throws
// checker_stopped once a stop signal came, and checker_fault when the system
// refuses.
int fork_keeper(bool namespaced, int (*child)(void*), void* argument);
void forget_keeper(int pid);

// Removes the folder and all in it, even the parts its program made
// unreadable or unwritable; a folder that cannot be removed is kept in
// folders_left.
void remove_folder(const std::string& folder);
// The folders that could not be removed, each with why, in words.
std::vector<std::string> folders_left();

} // namespace checker
