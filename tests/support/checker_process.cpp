// suite_check as a child of the test.

#include "checker_process.hpp"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs suite_check through fork and execve with standard input from /dev/null and its two outputs
// in files, then reports how it ended. The constructor prepares the argument and environment
// arrays and starts the child; wait polls for its end, reaps it and reads the files back. The two
// share pid_, which wait sets to -1 once the child is reaped, so the destructor kills only a child
// still left to reap.
extern char** environ; // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace suite_test {
namespace {

std::string whole_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

} // namespace

// The pointers lead into the strings' own buffers, so `words` must outlive the result and stay
// unchanged until execve has read them.
std::vector<char*> exec_pointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), pointers.begin(),
                   [](std::string& word) { return word.data(); });
    return pointers;
}

std::vector<std::string> checker_environment(const std::filesystem::path& temporary,
                                             const std::map<std::string, std::string>& more)
{
    std::map<std::string, std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        variables[entry.substr(0, entry.find('='))] = entry.substr(entry.find('=') + 1);
    }
    variables["TMPDIR"] = temporary.string();
    // Applied last, so an entry of `more` replaces an inherited variable of the same name, and
    // even TMPDIR.
    for (const auto& [name, value] : more) {
        variables[name] = value;
    }
    std::vector<std::string> entries;
    entries.reserve(variables.size());
    for (const auto& [name, value] : variables) {
        entries.push_back(name);
        entries.back() += '=';
        entries.back() += value;
    }
    return entries;
}

checker_process::checker_process(const std::filesystem::path& folder,
                                 const std::vector<std::string>& arguments,
                                 const std::function<void()>& prepare,
                                 const std::map<std::string, std::string>& environment)
    : out_(folder / "checker.out"), err_(folder / "checker.err")
{
    // Everything execve needs is built before the fork, so the child allocates nothing for it.
    std::vector<std::string> words{SUITE_CHECK};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> entries = checker_environment(folder / "tmp", environment);
    std::vector<char*> argv = exec_pointers(words);
    std::vector<char*> envp = exec_pointers(entries);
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
        // Runs after the outputs are open, so a changed user or a lowered limit cannot stop them
        // from being opened.
        if (prepare) {
            prepare();
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(124);
    }
}

checker_process::~checker_process()
{
    // After wait, pid_ is -1, and kill(-1) would signal every process the test may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

checker_end checker_process::wait(std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "suite_check did not end within " << limit.count() << " s";
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    // A child killed at the deadline gives 128 + 9 = 137.
    return {WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status), whole_file(out_),
            whole_file(err_)};
}

} // namespace suite_test
