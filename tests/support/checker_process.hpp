// This build's suite_check started as a child of the test, its standard
// output and error in files: for the tests that run it as another user,
// under lowered limits, or to stop it with a signal.

#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace suite_test {

struct checker_end {
    int status = -1; // 128 + the signal that ended it, if one did
    std::string out;
    std::string err;
};

// The words as execve takes them, ended by a null pointer.
std::vector<char*> exec_pointers(std::vector<std::string>& words);

// The environment of suite_check: the test's own, TMPDIR `temporary`, and
// `more` over them; each "NAME=VALUE".
std::vector<std::string> checker_environment(const std::filesystem::path& temporary,
                                             const std::map<std::string, std::string>& more = {});

// suite_check on `arguments`, its outputs in `folder` (checker.out and
// checker.err), its TMPDIR folder/tmp; `prepare` runs in the child before
// the exec (to close or leave open a descriptor, lower a limit, become
// another user, mount a full TMPDIR). Killed, if still running, at the end
// of its life.
class checker_process {
  public:
    checker_process(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                    const std::function<void()>& prepare = {},
                    const std::map<std::string, std::string>& environment = {});
    checker_process(const checker_process&) = delete;
    checker_process& operator=(const checker_process&) = delete;
    ~checker_process();
    [[nodiscard]] int pid() const
    {
        return pid_;
    }
    // Waits for its end; past `limit`, kills it and fails the test.
    checker_end wait(std::chrono::seconds limit = std::chrono::seconds(120));

  private:
    std::filesystem::path out_;
    std::filesystem::path err_;
    int pid_ = -1;
};

} // namespace suite_test
