// suite_check: runs the suite's own cases against anyone's version of the
// twenty programs, named at run time, and tells in plain words what each
// failing case typed, expected and got.
//
//   suite_check [--dir DIR] [--run NAME=COMMAND]... [--level core|sound|exact]
//               [--json FILE] [--timeout SECONDS] [-j N] [NAME...]

#include "judge.hpp"
#include "render.hpp"
#include "tables.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace checker;
namespace fs = std::filesystem;

constexpr const char* usage =
    "usage: suite_check [--dir DIR] [--run NAME=COMMAND]... [--level core|sound|exact]\n"
    "                   [--json FILE] [--timeout SECONDS] [-j N] [--memory MIB] [--sandbox]\n"
    "                   [NAME...]\n";

// A mistake in the command line, or a program that cannot be found: status 2.
struct usage_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct settings {
    std::optional<std::string> dir;
    std::map<std::string, command> runs; // --run, by program
    check_level level = check_level::core;
    std::string json;
    std::chrono::milliseconds time_limit = std::chrono::seconds(5);
    unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
    std::vector<std::string> names;
};

bool is_program(const std::string& name)
{
    const auto& programs = suite_programs();
    return std::any_of(programs.begin(), programs.end(),
                       [&](const program_info& p) { return p.name == name; });
}

// A command split into words at blanks and tabs, as a shell would without
// expanding anything: quotes ('...' or "...") keep blanks inside a word, and
// a backslash outside single quotes keeps the next character as it is.
command split_words(const std::string& text)
{
    command words;
    std::string word;
    bool in_word = false;
    char quote = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0 && c == quote) {
            quote = 0;
        } else if (quote == 0 && (c == '\'' || c == '"')) {
            quote = c;
            in_word = true;
        } else if (c == '\\' && quote != '\'' && at + 1 < text.size()) {
            word += text[++at];
            in_word = true;
        } else if (quote == 0 && (c == ' ' || c == '\t')) {
            if (in_word) {
                words.push_back(word);
            }
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quote != 0) {
        throw usage_error("an unclosed quote in: " + text);
    }
    if (in_word) {
        words.push_back(word);
    }
    return words;
}

// Each case runs in a folder of its own, so a word that names a file here
// (a script, a program given by a relative path) is made absolute. The
// first word is a program: a bare name is looked up in PATH.
command anchored(command words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool path_like = i > 0 || words[i].find('/') != std::string::npos;
        std::error_code ignored;
        if (path_like && fs::path(words[i]).is_relative() && fs::exists(words[i], ignored)) {
            words[i] = fs::absolute(words[i]).lexically_normal().string();
        }
    }
    return words;
}

std::string value_of(const std::vector<std::string>& args, std::size_t& at)
{
    if (at + 1 >= args.size()) {
        throw usage_error(args[at] + " needs a value");
    }
    return args[++at];
}

void add_run(settings& chosen, const std::string& value)
{
    const std::size_t equals = value.find('=');
    const std::string name = value.substr(0, equals);
    if (equals == std::string::npos || !is_program(name)) {
        throw usage_error("--run takes NAME=COMMAND, NAME a program of the suite: " + value);
    }
    command words = split_words(value.substr(equals + 1));
    if (words.empty()) {
        throw usage_error("--run " + name + "= gives no command");
    }
    chosen.runs[name] = anchored(words);
}

check_level level_named(const std::string& name)
{
    for (const check_level level : {check_level::core, check_level::sound, check_level::exact}) {
        if (name == name_of(level)) {
            return level;
        }
    }
    throw usage_error("--level is core, sound or exact, not " + name);
}

unsigned positive(const std::string& option, const std::string& value)
{
    try {
        std::size_t used = 0;
        const long number = std::stol(value, &used);
        if (used == value.size() && number > 0 && number <= 100000) {
            return static_cast<unsigned>(number);
        }
    } catch (const std::logic_error&) {
    }
    throw usage_error(option + " takes a whole number above 0, not " + value);
}

settings parse(const std::vector<std::string>& args)
{
    settings chosen;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        if (arg == "--dir") {
            chosen.dir = value_of(args, at);
        } else if (arg == "--run") {
            add_run(chosen, value_of(args, at));
        } else if (arg == "--level") {
            chosen.level = level_named(value_of(args, at));
        } else if (arg == "--json") {
            chosen.json = value_of(args, at);
        } else if (arg == "--timeout") {
            chosen.time_limit = std::chrono::seconds(positive(arg, value_of(args, at)));
        } else if (arg == "-j") {
            chosen.jobs = positive(arg, value_of(args, at));
        } else if (arg.starts_with('-')) {
            throw usage_error("unknown option " + arg);
        } else if (!is_program(arg)) {
            throw usage_error(arg + " is no program of the suite");
        } else {
            chosen.names.push_back(arg);
        }
    }
    return chosen;
}

// The command of `name` in the folder: the executable <name> or <name>.exe,
// or a script with a "#!" line that is not executable, run by that line.
std::optional<command> found_in(const fs::path& dir, const std::string& name)
{
    for (const std::string& file : {name, name + ".exe"}) {
        const fs::path path = fs::absolute(dir / file).lexically_normal();
        std::error_code ignored;
        if (!fs::is_regular_file(path, ignored)) {
            continue;
        }
        if (::access(path.c_str(), X_OK) == 0) {
            return command{path.string()};
        }
        std::ifstream script(path);
        std::string first_line;
        if (std::getline(script, first_line) && first_line.starts_with("#!")) {
            command words = split_words(first_line.substr(2));
            if (!words.empty()) {
                words.push_back(path.string());
                return words;
            }
        }
    }
    return std::nullopt;
}

// The programs to check, each with its command.
std::map<std::string, command> commands_of(const settings& chosen)
{
    std::map<std::string, command> commands = chosen.runs;
    const bool look_in_dir = chosen.dir || chosen.runs.empty();
    const fs::path dir = chosen.dir.value_or(".");
    if (look_in_dir && !fs::is_directory(dir)) {
        throw usage_error("no folder " + dir.string());
    }
    for (const auto& program : suite_programs()) {
        const bool named =
            std::find(chosen.names.begin(), chosen.names.end(), program.name) != chosen.names.end();
        if (!chosen.names.empty() && !named) {
            commands.erase(program.name);
            continue;
        }
        if (look_in_dir && !commands.contains(program.name)) {
            if (const auto found = found_in(dir, program.name)) {
                commands[program.name] = *found;
            } else if (named) {
                throw usage_error(program.name + ": not found (no executable " +
                                  (dir / program.name).string() + " or " +
                                  (dir / program.name).string() + ".exe)");
            }
        }
    }
    if (commands.empty()) {
        throw usage_error("no program of the suite found in " + dir.string() +
                          ": each is an executable named after its program, such as circle_area");
    }
    return commands;
}

// The name a reader sees: the program, then the row's name or its kind.
std::string display_name(const run_case& row)
{
    if (!row.name.empty()) {
        return row.program + ": " + row.name;
    }
    switch (row.kind) {
    case run_kind::interactive:
        return row.program + ": answers typed at its prompts";
    case run_kind::without_input:
        return row.program + ": its run";
    case run_kind::dialogue:
        break;
    }
    return row.program + ": its dialogue";
}

// The first fault of the checker itself: once one came, no verdict counts.
std::mutex fault_mutex;
std::string checker_fault_words; // guarded by fault_mutex
std::atomic<bool> faulted{false};

void note_fault(const std::string& words)
{
    const std::lock_guard<std::mutex> held(fault_mutex);
    faulted = true;
    if (checker_fault_words.empty()) {
        checker_fault_words = words;
    }
}

// Runs every case on `jobs` threads; a progress line on a terminal.
std::vector<verdict> run_all(const std::vector<run_case>& cases,
                             const std::map<std::string, command>& commands, const settings& chosen)
{
    const run_options options{.file_size_limit = std::size_t{64} << 20,
                              .clean_environment = true,
                              .output_cap = std::size_t{1} << 20};
    std::vector<verdict> verdicts(cases.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    const auto work = [&] {
        for (std::size_t at = next++; at < cases.size(); at = next++) {
            const run_case& row = cases[at];
            try {
                const case_run run =
                    execute(commands.at(row.program), row, options, chosen.time_limit);
                verdicts[at] = judge(row, run, chosen.level);
            } catch (const checker_fault& error) {
                note_fault(error.what());
                next = cases.size(); // no case runs after it
            } catch (const checker_stopped&) {
            } catch (const std::exception& error) {
                verdicts[at] = {.passed = false,
                                .message = "  the checker could not run this case: " +
                                           std::string(error.what()) + "\n"};
            }
            ++done;
        }
    };
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::min<std::size_t>(chosen.jobs, cases.size()); ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error& error) {
            note_fault(std::string("cannot start a thread: ") + error.what());
            break;
        }
    }
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    while (terminal && done < cases.size() && !faulted) {
        std::cerr << "\rchecking: " << done << " of " << cases.size() << " cases done"
                  << std::flush;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (auto& worker : workers) {
        worker.join();
    }
    if (terminal) {
        std::cerr << "\r" << std::string(60, ' ') << "\r" << std::flush;
    }
    return verdicts;
}

const char* level_words(check_level level)
{
    switch (level) {
    case check_level::core:
        return "what the exercise fixes; on input it leaves open, a run must only end in\n"
               "time and not by a signal";
    case check_level::sound:
        return "core, and on input the exercise leaves open the failure rule: no result\n"
               "line, one line \"<program>: ...\" on standard error, exit status 1";
    default:
        return "the suite's own bytes, every diagnostic's words included";
    }
}

// The report a reader sees: the failures, then the count of each program and in all.
void report(const std::vector<run_case>& cases, const std::vector<verdict>& verdicts,
            check_level level)
{
    const bool any_failed = std::any_of(verdicts.begin(), verdicts.end(),
                                        [](const verdict& seen) { return !seen.passed; });
    std::cout << "Level " << name_of(level) << ": " << level_words(level) << ".\n\n";
    if (any_failed) {
        std::cout << notation_legend << "\n";
    }
    std::map<std::string, std::pair<int, int>> counts; // program: passed, all
    std::size_t passed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto& count = counts[cases[i].program];
        ++count.second;
        if (verdicts[i].passed) {
            ++count.first;
            ++passed;
        } else {
            std::cout << "FAILED " << display_name(cases[i]) << "\n" << verdicts[i].message << "\n";
        }
    }
    for (const auto& program : suite_programs()) {
        if (const auto count = counts.find(program.name); count != counts.end()) {
            std::cout << program.name << ": " << count->second.first << "/" << count->second.second
                      << " passed\n";
        }
    }
    std::cout << passed << " passed, " << cases.size() - passed << " failed\n";
}

std::string json_string(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (byte < 0x20) {
            constexpr std::array<char, 17> hex{"0123456789abcdef"};
            quoted += std::string("\\u00") + hex.at(byte >> 4U) + hex.at(byte & 0xfU);
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Exercism's results.json, version 2: a status for the whole run, and one
// entry a case with its name, what it runs (test_code), its status and, for a
// failure, the message of the report.
void write_json(const std::string& file, const std::vector<run_case>& cases,
                const std::vector<verdict>& verdicts, const std::string& error)
{
    std::ofstream json(file, std::ios::binary);
    const bool failed = std::any_of(verdicts.begin(), verdicts.end(),
                                    [](const verdict& seen) { return !seen.passed; });
    json << "{\n  \"version\": 2,\n  \"status\": "
         << (error.empty() ? (failed ? "\"fail\"" : "\"pass\"") : "\"error\"");
    if (!error.empty()) {
        json << ",\n  \"message\": " << json_string(error);
    }
    json << ",\n  \"tests\": [";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        json << (i == 0 ? "\n" : ",\n") << "    {\"name\": " << json_string(display_name(cases[i]))
             << ", \"test_code\": " << json_string(case_setting(cases[i]))
             << ", \"status\": " << (verdicts[i].passed ? "\"pass\"" : "\"fail\"");
        if (!verdicts[i].passed) {
            json << ", \"message\": " << json_string(verdicts[i].message);
        }
        json << "}";
    }
    json << "\n  ]\n}\n";
    if (!json.flush()) {
        throw usage_error("cannot write " + file);
    }
}

int check(const std::vector<std::string>& args)
{
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << usage;
        return 0;
    }
    const settings chosen = parse(args);
    std::map<std::string, command> commands;
    try {
        commands = commands_of(chosen);
    } catch (const usage_error& error) {
        if (!chosen.json.empty()) {
            write_json(chosen.json, {}, {}, error.what());
        }
        throw;
    }
    std::vector<run_case> cases = all_cases();
    // A case that takes long by design (the full scan of gcd_of_two) runs
    // only from its own level on: below it, a slower program would fail it
    // for time alone.
    std::erase_if(cases, [&](const run_case& row) {
        return !commands.contains(row.program) ||
               (row.time_limit.count() != 0 && chosen.level < row.level);
    });
    const std::vector<verdict> verdicts = run_all(cases, commands, chosen);
    if (const int signal = stop_signal(); signal != 0) {
        std::cout.flush();
        std::cerr << "suite_check: stopped by " << ::strsignal(signal) << " after " << runs_ended()
                  << " of " << cases.size()
                  << " cases; the running ones were killed and their folders removed\n";
        return 128 + signal;
    }
    if (faulted) {
        const std::string words = "the checker itself failed (" + checker_fault_words +
                                  "): no verdict was counted against any program";
        if (!chosen.json.empty()) {
            write_json(chosen.json, {}, {}, words);
        }
        throw std::runtime_error(words);
    }
    report(cases, verdicts, chosen.level);
    if (!chosen.json.empty()) {
        write_json(chosen.json, cases, verdicts, "");
    }
    const bool all_passed = std::all_of(verdicts.begin(), verdicts.end(),
                                        [](const verdict& seen) { return seen.passed; });
    if (!std::cout.flush()) {
        std::cerr << "suite_check: cannot write to standard output\n";
        return 2;
    }
    return all_passed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        seal_this_process();
        std::vector<std::string> args(argv + 1, argv + argc);
        try {
            set_sealing(take_sealing_options(args));
        } catch (const std::invalid_argument& error) {
            throw usage_error(error.what());
        }
        if (current_sealing().sandbox &&
            std::find(args.begin(), args.end(), "--help") == args.end()) {
            if (const std::string problem = sandbox_problem(); !problem.empty()) {
                std::cerr << "suite_check: " << problem << "\n";
                return 2;
            }
        }
        const int status = check(args);
        sweep_strays();
        return status;
    } catch (const usage_error& error) {
        std::cerr << "suite_check: " << error.what() << "\n" << usage;
        return 2;
    } catch (const checker_fault& error) {
        std::cerr << "suite_check: the checker itself failed (" << error.what() << ")\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "suite_check: " << error.what() << "\n";
        return 2;
    }
}
