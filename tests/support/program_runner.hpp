// Runs one built program of the suite as a child process and captures exactly
// what it writes and how it ends.

#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite_test {

using namespace std::chrono_literals;

// The programs are Windows programs, run by Wine: their standard streams are
// text streams, and the POSIX limits of a child do not reach them.
inline constexpr bool target_windows = SUITE_TARGET_WINDOWS != 0;

// The programs run under an emulator (Wine, qemu-user), which starts slowly:
// every time limit of a run is then stretched tenfold.
bool under_emulator();

struct run_result {
    std::string out{};
    std::string err{};
    int status = -1;        // exit status; 128 + signal number when killed by a signal
    bool timed_out = false; // the time limit ran out and the child was killed
    // With run_options::stdout_records or stderr_records: what each of the
    // program's writes wrote there, one record a write, in order.
    std::vector<std::string> out_records{};
    std::vector<std::string> err_records{};
    // With run_options::input_file_offset: the offset of standard input's
    // open file once the program has ended.
    long long input_offset = -1;
};

struct run_options {
    std::string input{}; // bytes on standard input, then end of input
    // Written into the fresh working directory first; a name ending in '/' is
    // made a directory, and one ending in '@' a symbolic link (without the '@')
    // to the path its content gives.
    std::map<std::string, std::string> files{};
    std::chrono::milliseconds time_limit = 10s;
    // When set, standard output goes to this path instead of a pipe; a relative
    // path is a file of the working directory, opened for writing at its start.
    std::string stdout_path{};
    // When set, standard output goes to a file that takes at most this many
    // bytes: a write past them fails (EFBIG), as on a disk that fills up.
    std::optional<std::size_t> stdout_limit{};
    // When set, standard input is this path, opened for reading in the working
    // directory ("." gives a directory, whose read fails), instead of a pipe.
    std::string stdin_path{};
    // Set in the program's environment, over what it inherits from the tests.
    std::map<std::string, std::string> environment{};
    // When set, the program's address space is capped at this many bytes, so
    // that its memory runs out.
    std::optional<std::size_t> address_space_limit{};

    // When set, standard input is a pipe that holds `input` (at most 64 KiB)
    // before the program starts, its read end non-blocking and its write end
    // held open until the program has ended: the read after those bytes fails
    // with EAGAIN.
    bool input_then_read_error = false;
    // When set, standard input is a seekable file that holds `input`, open at
    // this offset; run_result::input_offset tells where the run left it.
    std::optional<std::size_t> input_file_offset{};
    // When set, standard output is this file of the working directory, made if
    // `files` has no such file, and opened for appending (as by `>>`) or else
    // truncated (as by `>`); run_result::out is what it holds after the run.
    std::string stdout_file{};
    bool stdout_appends = false;
    // When set, standard output or standard error is one end of a
    // SOCK_SEQPACKET socket pair, which keeps the boundaries of the program's
    // writes (run_result::out_records and err_records).
    bool stdout_records = false;
    bool stderr_records = false;
};

// Starts bin/<program> of the build tree (behind the emulator, if any) in a
// fresh temporary working directory, feeds it the input, closes its standard
// input and waits for it to end.
run_result run_program(std::string_view program, const run_options& options = {});

// A run whose standard input stays open, so that a test can wait for a prompt to
// appear before it types the answer.
class interactive_run {
  public:
    explicit interactive_run(std::string_view program, const run_options& options = {});
    interactive_run(const interactive_run&) = delete;
    interactive_run& operator=(const interactive_run&) = delete;
    ~interactive_run();

    // Waits until standard output holds `text` (counting everything written so
    // far); false if the program ended or the time ran out first.
    bool wait_for_output(std::string_view text, std::chrono::milliseconds limit = 5s);
    // Waits, with standard input still open, until the program has closed its
    // output pipes (that is, ended); false if the time ran out first.
    bool wait_for_end(std::chrono::milliseconds limit = 5s);
    void type(std::string_view text);
    // Closes standard input and waits for the end, as run_program does.
    run_result finish(std::chrono::milliseconds limit = 10s);

  private:
    // Moves bytes between the pipes until `done` holds, both output pipes have
    // closed, or the deadline passes; returns whether `done` held.
    template <typename Predicate>
    bool pump(std::chrono::steady_clock::time_point deadline, Predicate done);
    // Writes what it can of the pending input without blocking.
    void send_pending();

    std::string directory_;
    std::string stdout_file_; // the capped file of stdout_limit, read back at the end
    std::string pending_input_;
    bool close_requested_ = false;
    int pid_ = -1;
    int in_fd_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    // Standard input's other end, which the parent keeps until the program
    // has ended (run_options::input_then_read_error and input_file_offset),
    // and which outputs are kept record by record.
    int kept_input_fd_ = -1;
    bool input_offset_wanted_ = false;
    bool out_records_ = false;
    bool err_records_ = false;
    run_result result_;
    bool finished_ = false;
};

} // namespace suite_test
