// Child-process plumbing for the black-box tests: fork, pipes, poll, a deadline.

#include "program_runner.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace suite_test {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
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
    std::string pattern = (std::filesystem::temp_directory_path() / "suite-run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp");
    }
    return pattern;
}

std::string make_file()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "suite-out-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        fail("mkstemp");
    }
    ::close(fd);
    return pattern;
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
            throw std::runtime_error("cannot write fixture " + name);
        }
    }
}

// The tests' own environment, with `changes` set over it.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& changes)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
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

// Reads what is there without blocking; closes the descriptor at end of file.
void drain(int& fd, std::string& sink)
{
    std::array<char, 65536> buffer{};
    while (fd >= 0) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got > 0) {
            sink.append(buffer.data(), static_cast<std::size_t>(got));
        } else if (got == 0) {
            close_fd(fd);
        } else if (errno == EAGAIN || errno == EINTR) {
            return;
        } else {
            fail("read");
        }
    }
}

// The words put before each program: the emulator's command, empty natively.
const std::vector<std::string>& emulator()
{
    static const std::vector<std::string> words{SUITE_EMULATOR};
    return words;
}

// `command` as execve needs it: a bare name is looked up in PATH, as a shell would.
std::string on_path(const std::string& command)
{
    const char* const path = std::getenv("PATH");
    if (command.find('/') != std::string::npos || path == nullptr) {
        return command;
    }
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::string candidate = (folder.empty() ? "." : folder) + "/" + command;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return command;
}

// The command line of one run: the emulator's words, then the program.
std::vector<std::string> command_line(std::string_view program)
{
    std::vector<std::string> words = emulator();
    words.push_back(std::string(SUITE_BIN_DIR) + "/" + std::string(program) + SUITE_EXE_SUFFIX);
    words.front() = on_path(words.front());
    return words;
}

std::chrono::milliseconds stretched(std::chrono::milliseconds limit)
{
    return under_emulator() ? limit * 10 : limit;
}

} // namespace

bool under_emulator()
{
    return !emulator().empty();
}

interactive_run::interactive_run(std::string_view program, const run_options& options)
    : directory_(make_directory())
{
    // A child of ours must die of SIGPIPE as it would at a shell, so only the
    // parent ignores it; the child puts the default back before exec.
    static const bool parent_set_up = [] {
        static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
        // Wine's own messages would land in the program's standard error.
        if (target_windows) {
            ::setenv("WINEDEBUG", "-all", 0);
        }
        return true;
    }();
    static_cast<void>(parent_set_up);

    write_files(directory_, options.files);

    if (options.stdout_limit) {
        stdout_file_ = make_file();
    }
    const std::string& stdout_target = options.stdout_limit ? stdout_file_ : options.stdout_path;
    // Only a capped run touches the child's limits: raising them back to
    // infinity is not allowed to every user.
    const bool capped = options.stdout_limit.has_value();
    const rlimit file_size{options.stdout_limit.value_or(0), options.stdout_limit.value_or(0)};
    const bool memory_capped = options.address_space_limit.has_value();
    const rlimit address_space{options.address_space_limit.value_or(0),
                               options.address_space_limit.value_or(0)};

    const std::vector<std::string> command = command_line(program);
    std::array<int, 2> in{};
    std::array<int, 2> out{-1, -1};
    std::array<int, 2> err{};
    const bool to_path = !stdout_target.empty();
    if (::pipe2(in.data(), O_CLOEXEC) != 0 || ::pipe2(err.data(), O_CLOEXEC) != 0 ||
        (!to_path && ::pipe2(out.data(), O_CLOEXEC) != 0)) {
        fail("pipe2");
    }

    // Standard input from a path: the pipe is left with no reader, so what is
    // typed goes nowhere.
    if (!options.stdin_path.empty()) {
        ::close(in[0]);
        in[0] = ::open((directory_ + "/" + options.stdin_path).c_str(), O_RDONLY | O_CLOEXEC);
    }

    std::vector<char*> argv(command.size() + 1, nullptr);
    std::transform(command.begin(), command.end(), argv.begin(),
                   [](const std::string& word) { return const_cast<char*>(word.c_str()); });
    std::vector<std::string> variables = environment_with(options.environment);
    std::vector<char*> envp(variables.size() + 1, nullptr); // ended by a null pointer
    std::transform(variables.begin(), variables.end(), envp.begin(),
                   [](std::string& variable) { return variable.data(); });
    pid_ = ::fork();
    if (pid_ < 0) {
        fail("fork");
    }
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
        // A write past the size limit then fails with EFBIG instead of
        // killing the program with SIGXFSZ.
        if (capped) {
            static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
        }
        const int out_target =
            to_path ? ::open(stdout_target.c_str(), O_WRONLY | O_CLOEXEC) : out[1];
        if (out_target < 0 || in[0] < 0 || (capped && ::setrlimit(RLIMIT_FSIZE, &file_size) != 0) ||
            (memory_capped && ::setrlimit(RLIMIT_AS, &address_space) != 0) ||
            ::chdir(directory_.c_str()) != 0 || ::dup2(in[0], 0) < 0 || ::dup2(out_target, 1) < 0 ||
            ::dup2(err[1], 2) < 0) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    ::close(in[0]);
    ::close(err[1]);
    if (!to_path) {
        ::close(out[1]);
    }
    in_fd_ = in[1];
    out_fd_ = out[0];
    err_fd_ = err[0];
    for (const int fd : {in_fd_, out_fd_, err_fd_}) {
        if (fd >= 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
            fail("fcntl");
        }
    }
}

interactive_run::~interactive_run()
{
    if (!finished_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    close_fd(in_fd_);
    close_fd(out_fd_);
    close_fd(err_fd_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
    if (!stdout_file_.empty()) {
        std::filesystem::remove(stdout_file_, ignored);
    }
}

void interactive_run::send_pending()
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

template <typename Predicate>
bool interactive_run::pump(std::chrono::steady_clock::time_point deadline, Predicate done)
{
    for (;;) {
        send_pending();
        drain(out_fd_, result_.out);
        drain(err_fd_, result_.err);
        if (done()) {
            return true;
        }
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
        if (::poll(watched.data(), watched.size(), static_cast<int>(left.count())) < 0 &&
            errno != EINTR) {
            fail("poll");
        }
    }
}

void interactive_run::type(std::string_view text)
{
    pending_input_.append(text);
    pump(std::chrono::steady_clock::now(), [] { return false; });
}

bool interactive_run::wait_for_output(std::string_view text, std::chrono::milliseconds limit)
{
    return pump(std::chrono::steady_clock::now() + stretched(limit),
                [&] { return result_.out.find(text) != std::string::npos; });
}

bool interactive_run::wait_for_end(std::chrono::milliseconds limit)
{
    pump(std::chrono::steady_clock::now() + stretched(limit), [] { return false; });
    return out_fd_ < 0 && err_fd_ < 0;
}

run_result interactive_run::finish(std::chrono::milliseconds limit)
{
    close_requested_ = true;
    pump(std::chrono::steady_clock::now() + stretched(limit), [] { return false; });
    if (out_fd_ >= 0 || err_fd_ >= 0) {
        result_.timed_out = true;
        ::kill(pid_, SIGKILL);
        pump(std::chrono::steady_clock::now() + 5s, [] { return false; });
    }
    int wait_status = 0;
    if (::waitpid(pid_, &wait_status, 0) != pid_) {
        fail("waitpid");
    }
    finished_ = true;
    if (!stdout_file_.empty()) {
        std::ifstream written(stdout_file_, std::ios::binary);
        result_.out.assign(std::istreambuf_iterator<char>(written), {});
    }
    if (WIFEXITED(wait_status)) {
        result_.status = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
        result_.status = 128 + WTERMSIG(wait_status);
    }
    return result_;
}

run_result run_program(std::string_view program, const run_options& options)
{
    const auto run_once = [&] {
        interactive_run run(program, options);
        run.type(options.input);
        return run.finish(options.time_limit);
    };
    run_result result = run_once();
    // Now and then Wine fails to start a program: nothing on either stream,
    // status 1, where a program never fails without a line on standard error.
    // Such a run is run once more, and listed in SUITE_WINE_RETRY_LOG if it is
    // set (the windows test preset sets it; CI counts the lines).
    if (target_windows && result.status == 1 && result.out.empty() && result.err.empty()) {
        if (const char* const log = std::getenv("SUITE_WINE_RETRY_LOG")) {
            std::ofstream(log, std::ios::app) << program << '\n';
        }
        result = run_once();
    }
    return result;
}

} // namespace suite_test
