// What keeps a run of someone else's program sealed off from the checker and
// from the person who runs it: every case in a session of its own under a
// keeper process, every process it left killed before its folder goes, and
// the checker's own faults told apart from the program's.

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
    // The memory a run may take (the resident memory of all its processes,
    // looked at four times a second); nothing for no limit.
    std::optional<std::size_t> memory{};
    // The total size a run's folder may reach; nothing for no limit.
    std::optional<std::size_t> folder{};
    // Each run inside bubblewrap: no network, the file system read-only but
    // for its folder, its own process and IPC namespaces.
    bool sandbox = false;
};

// Sets how the runs of this process are sealed (none is, by default).
void set_sealing(const sealing& chosen);
const sealing& current_sealing();

// Readies this process to run cases: descriptors 0-2 opened on /dev/null
// where they are closed; a child subreaper, so that nothing a case leaves
// escapes it; SIGINT, SIGTERM and SIGHUP taken by a thread of their own, which
// kills every running case. Call first in main, before any other thread.
void seal_this_process();

// The signal that stopped the run (SIGINT, SIGTERM, SIGHUP), or 0.
int stop_signal();
// How many runs had ended when it came (or in all, while none came).
std::size_t runs_ended();

// Takes --memory MIB and --sandbox out of `args`, with their defaults (a
// memory limit of 1 GiB, a folder limit of 256 MiB); throws
// std::invalid_argument with the words of a mistake.
sealing take_sealing_options(std::vector<std::string>& args);

// Why --sandbox cannot run here (no bwrap on PATH, or bwrap fails), in words;
// empty when it can.
std::string sandbox_problem();

// The command that runs `words` inside bubblewrap, with `folder` writable.
std::vector<std::string> sandboxed(const std::vector<std::string>& words,
                                   const std::string& folder);

// Every process started under `keeper` (any depth, any group or session),
// killed; returns once none of them runs any more.
void kill_descendants(int keeper);

// The bytes in memory of every process under `keeper`.
std::size_t resident_size(int keeper);

// Kills, reaps and forgets every child of this process that no run owns
// (what a case left when its keeper was killed).
void sweep_strays();

// Forks a run's keeper, registered until forget_keeper: 0 in the child, as
// fork returns. Throws checker_stopped once a stop signal came, and
// checker_fault when the fork fails.
int fork_keeper();
void forget_keeper(int pid);

// Removes the folder and all in it, even the parts its program made
// unreadable or unwritable.
void remove_folder(const std::string& folder);

} // namespace checker
