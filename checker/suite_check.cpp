// suite_check: runs the suite's own cases against anyone's version of the
// twenty programs, named at run time, and tells in plain words what each
// failing case typed, expected and got.
//
//   suite_check [OPTION]... [NAME]...   (suite_check --help lists the options)

#include "discovery.hpp"
#include "judge.hpp"
#include "render.hpp"
#include "report.hpp"
#include "results.hpp"
#include "tables.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace checker;
namespace fs = std::filesystem;

// How long a case may run after its input ended, unless --timeout says
// otherwise; a case whose own limit is longer is a long one (--quick).
constexpr std::chrono::milliseconds default_time_limit = std::chrono::seconds(5);
// The most cases that run at once (-j).
constexpr unsigned most_jobs = 256;

struct settings {
    std::optional<std::string> dir;
    std::optional<std::string> class_dir;    // --class: a folder of learners' folders
    std::map<std::string, std::string> runs; // --run, by program, as typed
    check_level level = check_level::core;
    std::string json;
    std::string gradescope;
    std::string csv;
    std::chrono::milliseconds time_limit = default_time_limit;
    unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1U, most_jobs);
    bool quick = false;
    std::vector<std::string> names;
};

bool is_program(const std::string& name)
{
    const auto& programs = suite_programs();
    return std::any_of(programs.begin(), programs.end(),
                       [&](const program_info& p) { return p.name == name; });
}

void add_run(settings& chosen, const std::string& value)
{
    const std::size_t equals = value.find('=');
    const std::string name = value.substr(0, equals);
    if (equals == std::string::npos || !is_program(name)) {
        throw usage_error("--run takes NAME=COMMAND, NAME a program of the suite: " +
                          shown_inline(value));
    }
    if (chosen.runs.contains(name)) {
        throw usage_error("--run " + name + "= is given twice");
    }
    command words;
    try {
        words = split_words(value.substr(equals + 1));
    } catch (const std::invalid_argument&) {
        throw usage_error("--run " + name + "= has an unclosed quote: " + shown_inline(value));
    }
    if (words.empty()) {
        throw usage_error("--run " + name + "= gives no command");
    }
    chosen.runs[name] = value.substr(equals + 1);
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

unsigned whole_number(const std::string& option, const std::string& value, unsigned most)
{
    try {
        std::size_t used = 0;
        const long number = std::stol(value, &used);
        if (used == value.size() && number > 0 && number <= static_cast<long>(most)) {
            return static_cast<unsigned>(number);
        }
    } catch (const std::logic_error&) {
    }
    throw usage_error(option + " takes a whole number from 1 to " + std::to_string(most) +
                      ", not " + value);
}

std::string file_name(const std::string& option, const std::string& value)
{
    if (value.empty()) {
        throw usage_error(option + " needs a file name, not an empty word");
    }
    return value;
}

// The options, one row each: its name, the word of its value (nullptr for
// none), what it does, and how it sets the settings.
struct option {
    const char* name;
    const char* value;
    const char* help;
    // cppcheck-suppress unusedStructMember ; called through parse's find_if
    void (*set)(settings&, const std::string&);
};

const std::array option_rows{
    option{"--dir", "DIR", "the folder of the programs (default: the current one)",
           [](settings& s, const std::string& v) { s.dir = v; }},
    option{"--run", "NAME=COMMAND", "the command that runs program NAME (no shell)",
           [](settings& s, const std::string& v) { add_run(s, v); }},
    option{"--class", "DIR", "every folder of DIR is one learner's --dir",
           [](settings& s, const std::string& v) { s.class_dir = v; }},
    option{"--level", "LEVEL", "core, sound or exact (default core)",
           [](settings& s, const std::string& v) { s.level = level_named(v); }},
    option{"--quick", nullptr, "leave out the long cases",
           [](settings& s, const std::string&) { s.quick = true; }},
    option{"--json", "FILE", "also write Exercism's results.json",
           [](settings& s, const std::string& v) { s.json = file_name("--json", v); }},
    option{"--gradescope", "FILE", "also write Gradescope's results.json",
           [](settings& s, const std::string& v) { s.gradescope = file_name("--gradescope", v); }},
    option{"--csv", "FILE", "with --class: also write the table as CSV",
           [](settings& s, const std::string& v) { s.csv = file_name("--csv", v); }},
    option{"--timeout", "SECONDS", "how long a case may run after its input (default 5)",
           [](settings& s, const std::string& v) {
               s.time_limit = std::chrono::seconds(whole_number("--timeout", v, 100000));
           }},
    // --memory, --processes and --sandbox are taken from the arguments before these
    // (take_sealing_options); their rows give the usage its lines.
    option{"--memory", "MIB", "each case's memory limit (default 1024)",
           [](settings&, const std::string&) {}},
    option{"--processes", "N", "how many processes a case may hold at once (default 256)",
           [](settings&, const std::string&) {}},
    option{"--sandbox", nullptr, "run each case inside bubblewrap (bwrap)",
           [](settings&, const std::string&) {}},
    option{"-j", "N", "how many cases run at once, 1 to 256 (default: the processors)",
           [](settings& s, const std::string& v) { s.jobs = whole_number("-j", v, most_jobs); }},
};

std::string usage()
{
    std::string text = "usage: suite_check [OPTION]... [NAME]...\n"
                       "checks the programs NAME (default: every one found) against the suite's "
                       "cases\n";
    for (const option& row : option_rows) {
        std::string left = std::string("  ") + row.name;
        if (row.value != nullptr) {
            left += std::string(" ") + row.value;
        }
        text += left + std::string(left.size() < 24 ? 24 - left.size() : 1, ' ') + row.help + "\n";
    }
    return text;
}

settings parse(const std::vector<std::string>& args)
{
    settings chosen;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        const auto* const row =
            std::find_if(option_rows.begin(), option_rows.end(),
                         [&](const option& known) { return arg == known.name; });
        if (row != option_rows.end()) {
            if (row->value != nullptr && at + 1 >= args.size()) {
                throw usage_error(arg + " needs a value");
            }
            row->set(chosen, row->value != nullptr ? args[++at] : "");
        } else if (arg.starts_with('-')) {
            throw usage_error("unknown option " + arg);
        } else if (!is_program(arg)) {
            throw usage_error(arg + " is no program of the suite");
        } else {
            chosen.names.push_back(arg);
        }
    }
    if (chosen.class_dir && (chosen.dir || !chosen.runs.empty())) {
        throw usage_error(
            "--class finds each learner's programs itself: it takes no --dir or --run");
    }
    if (!chosen.csv.empty() && !chosen.class_dir) {
        throw usage_error("--csv writes the table of a class: it goes with --class");
    }
    return chosen;
}

// A --run command as it runs in a case's own folder: its first word made
// absolute, and each other word that holds a '/' and names a file here.
// Another word stays as typed (a word of data may name a file by chance).
found_program run_command_of(const std::string& name, const std::string& typed)
{
    command words = split_words(typed);
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::error_code ignored;
        const fs::path path(words[i]);
        if (words[i].find('/') != std::string::npos && path.is_relative() &&
            fs::exists(path, ignored)) {
            words[i] = fs::absolute(path).lexically_normal().string();
        } else if (path.is_relative() && fs::is_regular_file(path, ignored)) {
            std::cerr << "suite_check: note: --run " << name << "= passes " << words[i]
                      << " as typed, and each case runs in a folder of its own: write ./"
                      << words[i] << " to name the file here\n";
        }
    }
    try {
        return given_command(words);
    } catch (const usage_error& error) {
        throw usage_error(name + ": " + error.what());
    }
}

// A folder of its own for the programs built in one check, removed with it.
class build_folder {
  public:
    build_folder()
    {
        const char* const tmp = std::getenv("TMPDIR");
        std::string pattern =
            (fs::path(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") / "suite_check.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw checker_fault("cannot make a temporary folder in " + pattern);
        }
        path_ = pattern;
    }
    build_folder(const build_folder&) = delete;
    build_folder& operator=(const build_folder&) = delete;
    ~build_folder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    [[nodiscard]] const fs::path& path() const
    {
        return path_;
    }

  private:
    fs::path path_;
};

// The names of the files that --dir looks for, for a reader.
std::string looked_for(const fs::path& dir, const std::string& name)
{
    return "no executable " + (dir / name).string() + " or " + name + ".exe, no script " + name +
           ", and no " + name + ".py, .sh, .js, .c, .cpp, .cc or .java";
}

// The programs to check, each with its command; sources are built into `built`.
std::map<std::string, found_program>
commands_of(const settings& chosen, const std::optional<std::string>& folder, const fs::path& built)
{
    std::map<std::string, found_program> commands;
    for (const auto& [name, typed] : chosen.runs) {
        commands[name] = run_command_of(name, typed);
    }
    const bool look_in_dir = folder || chosen.runs.empty();
    const fs::path dir = folder.value_or(".");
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
            if (auto found = find_program(dir, program.name, built)) {
                commands[program.name] = std::move(*found);
            } else if (named && !chosen.class_dir) {
                throw usage_error(program.name + ": not found (" + looked_for(dir, program.name) +
                                  ")");
            }
        }
    }
    if (commands.empty()) {
        throw usage_error("no program of the suite found in " + dir.string() +
                          ": each is named after its program, such as circle_area, an executable "
                          "or a source such as circle_area.py or circle_area.c");
    }
    return commands;
}

// Builds the sources among the programs, several at once. A fault of the
// checker in a build (no pipe, no process) ends the check once all have ended.
void build_all(std::map<std::string, found_program>& commands, unsigned jobs)
{
    std::vector<found_program*> sources;
    for (auto& [name, program] : commands) {
        if (needs_build(program)) {
            sources.push_back(&program);
        }
    }
    std::atomic<std::size_t> next{0};
    std::mutex fault_lock;
    std::exception_ptr fault;
    std::vector<std::thread> builders;
    for (unsigned i = 0; i < std::min<std::size_t>(jobs, sources.size()); ++i) {
        builders.emplace_back([&] {
            try {
                for (std::size_t at = next++; at < sources.size(); at = next++) {
                    build(*sources[at]);
                }
            } catch (...) {
                const std::scoped_lock hold(fault_lock);
                fault = fault ? fault : std::current_exception();
            }
        });
    }
    for (auto& builder : builders) {
        builder.join();
    }
    if (fault) {
        std::rethrow_exception(fault);
    }
}

// A stop signal came: suite_check ends with this status.
struct stopped_run : std::runtime_error {
    explicit stopped_run(int exit_status)
        : std::runtime_error("stopped by a signal"), status(exit_status)
    {
    }
    int status;
};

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

// Whether a case is a long one: its own time limit is above the default.
bool is_long(const run_case& row)
{
    return row.time_limit > default_time_limit;
}

// What a case types, on one short line: "2147483647 2147483647".
std::string typed_briefly(const run_case& row)
{
    std::string typed = row.input;
    for (const auto& step : row.steps) {
        typed += step.second;
    }
    std::replace(typed.begin(), typed.end(), '\n', ' ');
    typed.resize(typed.find_last_not_of(' ') + 1);
    return typed.size() > 30 ? shown_inline(typed.substr(0, 30)) + "..." : shown_inline(typed);
}

// The case awaited, for the progress line: the program and what was typed.
std::string awaited(const run_case& row)
{
    const std::string typed = typed_briefly(row);
    return row.program + (typed.empty() ? "" : " on " + typed);
}

// Why a long case may take long, said once on a terminal when it has run a while.
std::string why_long(const run_case& row)
{
    std::string name = row.name;
    std::replace(name.begin(), name.end(), '_', ' ');
    return "suite_check: waiting for " + awaited(row) + (name.empty() ? "" : " (" + name + ")") +
           ": a long case, where a correct but slow program may take up to " +
           std::to_string(
               std::chrono::duration_cast<std::chrono::seconds>(row.time_limit).count()) +
           " s; --quick leaves such cases out";
}

// The columns of the terminal on standard error.
std::size_t terminal_width()
{
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

// A progress line on a terminal, rewritten in place.
class progress_line {
  public:
    progress_line() : shown_(::isatty(STDERR_FILENO) != 0)
    {
    }
    void show(std::string text)
    {
        if (!shown_) {
            return;
        }
        std::size_t width = terminal_width() - 1;
        // Cut at the start of a character, never inside one.
        while (width < text.size() && width > 0 &&
               (static_cast<unsigned char>(text[width]) & 0xc0U) == 0x80) {
            --width;
        }
        text.resize(std::min(width, text.size()));
        std::cerr << "\r" << text
                  << std::string(std::min(last_, width) - std::min(last_, text.size()), ' ')
                  << std::flush;
        last_ = text.size();
    }
    // A line of its own, above the progress line.
    void note(const std::string& text)
    {
        if (shown_) {
            show("");
            std::cerr << "\r" << text << "\n" << std::flush;
            last_ = 0;
        }
    }
    void clear()
    {
        show("");
        if (shown_) {
            std::cerr << "\r" << std::flush;
        }
    }

  private:
    bool shown_;
    std::size_t last_ = 0;
};

struct case_outcome {
    verdict seen;
    std::string output{}; // the start of standard output
};

// One case of a program: its run and verdict, or the program's own problem.
case_outcome run_one(const run_case& row, const found_program& program, const settings& chosen)
{
    if (!program.problem.empty()) {
        return {.seen = {.passed = false,
                         .message = "  " + program.problem +
                                    (program.problem.ends_with('\n') ? "" : "\n")}};
    }
    const run_options options{.file_size_limit = std::size_t{64} << 20,
                              .clean_environment = true,
                              .output_cap = std::size_t{1} << 20};
    try {
        const case_run run = execute(program.run, row, options, chosen.time_limit);
        return {.seen = judge(row, run, chosen.level), .output = run.result.out.substr(0, 2000)};
    } catch (const checker_fault&) {
        throw; // the checker's own, never the program's
    } catch (const checker_stopped&) {
        throw;
    } catch (const std::exception& error) {
        return {.seen = {.passed = false,
                         .message = "  the checker could not run this case: " +
                                    std::string(error.what()) + "\n"}};
    }
}

// The cases running, each with the time it started, for the progress line.
class cases_running {
  public:
    using clock = std::chrono::steady_clock;

    void start(std::size_t at)
    {
        const std::scoped_lock hold(lock_);
        running_[at] = clock::now();
    }
    void end(std::size_t at)
    {
        const std::scoped_lock hold(lock_);
        running_.erase(at);
    }
    // The case to name, once it has run for 2 s: a long case first, else the
    // one that has run longest; and for how long it has run.
    std::optional<std::pair<std::size_t, std::chrono::seconds>>
    awaited(const std::vector<run_case>& cases)
    {
        const std::scoped_lock hold(lock_);
        const auto named = std::min_element(
            running_.begin(), running_.end(), [&](const auto& one, const auto& other) {
                const bool one_long = is_long(cases[one.first]);
                const bool other_long = is_long(cases[other.first]);
                return one_long != other_long ? one_long : one.second < other.second;
            });
        if (named == running_.end()) {
            return std::nullopt;
        }
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(clock::now() - named->second);
        if (seconds < std::chrono::seconds(2)) {
            return std::nullopt;
        }
        return std::pair{named->first, seconds};
    }

  private:
    std::mutex lock_;
    std::map<std::size_t, clock::time_point> running_;
};

// Runs every case on `jobs` threads; a progress line on a terminal, which
// names a case that is taking long. `who` starts the line (a learner of a class).
void run_all(check_results& results, const std::map<std::string, found_program>& commands,
             const settings& chosen, const std::string& who)
{
    const std::vector<run_case>& cases = results.cases;
    std::vector<case_outcome> outcomes(cases.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    cases_running running;
    const auto work = [&] {
        for (std::size_t at = next++; at < cases.size(); at = next++) {
            running.start(at);
            try {
                outcomes[at] = run_one(cases[at], commands.at(cases[at].program), chosen);
            } catch (const checker_fault& error) {
                note_fault(error.what());
                next = cases.size(); // no case runs after it
            } catch (const checker_stopped&) {
            }
            running.end(at);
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
    progress_line line;
    std::set<std::size_t> explained; // the long cases whose wait has been explained
    while (done < cases.size() && !workers.empty() && !faulted) {
        std::string text = who + "checking: " + std::to_string(done) + " of " +
                           std::to_string(cases.size()) + " cases done";
        if (const auto awaiting = running.awaited(cases)) {
            const run_case& row = cases[awaiting->first];
            if (is_long(row) && explained.insert(awaiting->first).second) {
                line.note(why_long(row));
            }
            text +=
                "; waiting " + std::to_string(awaiting->second.count()) + " s for " + awaited(row);
        }
        line.show(text);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (auto& worker : workers) {
        worker.join();
    }
    line.clear();
    for (auto& outcome : outcomes) {
        results.verdicts.push_back(std::move(outcome.seen));
        results.outputs.push_back(std::move(outcome.output));
    }
}

// The cases of the programs found, as the level and --quick choose them;
// `left_out` gets the long cases that --quick left out.
std::vector<run_case> chosen_cases(const std::map<std::string, found_program>& commands,
                                   const settings& chosen, std::set<std::string>& left_out)
{
    std::vector<run_case> cases = all_cases();
    std::erase_if(cases, [&](const run_case& row) {
        return !commands.contains(row.program) || !runs_at(row, chosen.level);
    });
    if (chosen.quick) {
        std::erase_if(cases, [&](const run_case& row) {
            if (is_long(row)) {
                left_out.insert(display_name(row));
            }
            return is_long(row);
        });
    }
    return cases;
}

// One check of the programs found in `folder` (or given with --run); the
// programs given as sources are built first, into a folder of the check's own.
check_results check_programs(const settings& chosen, const std::optional<std::string>& folder,
                             const std::string& who, std::set<std::string>& left_out)
{
    check_results results{.level = chosen.level};
    try {
        const build_folder built;
        std::map<std::string, found_program> commands = commands_of(chosen, folder, built.path());
        build_all(commands, chosen.jobs);
        for (const auto& [name, program] : commands) {
            results.commands[name] = program.shown;
        }
        results.cases = chosen_cases(commands, chosen, left_out);
        run_all(results, commands, chosen, who);
    } catch (const usage_error& error) {
        results.error = error.what();
    } catch (const checker_fault& error) {
        note_fault(error.what());
    } catch (const checker_stopped&) {
    }
    if (const int signal = stop_signal(); signal != 0) {
        std::cout.flush();
        std::cerr << "suite_check: stopped by " << ::strsignal(signal) << " after " << runs_ended()
                  << " of " << results.cases.size()
                  << " cases; the running ones were killed and their folders removed\n";
        throw stopped_run(128 + signal);
    }
    const std::scoped_lock hold(fault_mutex);
    if (!checker_fault_words.empty()) {
        results.error = "the checker itself failed (" + checker_fault_words +
                        "): no verdict was counted against any program";
        results.checker_failed = true;
    }
    return results;
}

// Each file is opened for writing at the start, so that one that cannot be
// written stops the check before any case runs.
void check_writable(const std::vector<std::string>& files)
{
    for (const auto& file : files) {
        if (!file.empty() && !std::ofstream(file, std::ios::binary)) {
            throw usage_error("cannot write " + file);
        }
    }
}

void write_file(const std::string& file, const std::string& text)
{
    if (file.empty()) {
        return;
    }
    std::ofstream out(file, std::ios::binary);
    if (!(out << text) || !out.flush()) {
        throw usage_error("cannot write " + file);
    }
}

// The results files of a check: --json and --gradescope, or with --class
// those of one learner.
struct results_files {
    std::string json;
    std::string gradescope;
};

results_files files_of(const settings& chosen, const std::string& learner = "")
{
    const auto named = [&](const std::string& file) {
        return file.empty() || learner.empty() ? file : learner_file(file, learner);
    };
    return {.json = named(chosen.json), .gradescope = named(chosen.gradescope)};
}

void write_results(const results_files& files, const check_results& results)
{
    write_file(files.json, exercism_json(results));
    write_file(files.gradescope, gradescope_json(results));
}

void show_left_out(const std::set<std::string>& left_out)
{
    if (left_out.empty()) {
        return;
    }
    std::cout << "--quick left out " << left_out.size() << " long case"
              << (left_out.size() == 1 ? "" : "s") << ":";
    for (const auto& name : left_out) {
        std::cout << " " << name << (name == *left_out.rbegin() ? "\n" : ";");
    }
}

bool all_passed(const check_results& results)
{
    return results.error.empty() && std::all_of(results.verdicts.begin(), results.verdicts.end(),
                                                [](const verdict& seen) { return seen.passed; });
}

// The check of one person's programs: the report on standard output.
bool check_one(const settings& chosen)
{
    check_writable({chosen.json, chosen.gradescope});
    std::set<std::string> left_out;
    const check_results results = check_programs(chosen, chosen.dir, "", left_out);
    write_results(files_of(chosen), results);
    if (results.checker_failed) {
        throw std::runtime_error(results.error);
    }
    if (!results.error.empty()) {
        throw usage_error(results.error);
    }
    write_report(std::cout, results.cases, results.verdicts, chosen.level);
    std::cout << "\nThe commands checked:\n";
    for (const auto& program : suite_programs()) {
        if (const auto shown = results.commands.find(program.name);
            shown != results.commands.end()) {
            std::cout << "  " << program.name << ": " << shown->second << "\n";
        }
    }
    show_left_out(left_out);
    return all_passed(results);
}

// The check of a class: each folder of --class is a learner's; a table of
// learners by program on standard output.
bool check_class(const settings& chosen)
{
    const fs::path dir = *chosen.class_dir;
    if (!fs::is_directory(dir)) {
        throw usage_error("no folder " + dir.string());
    }
    std::vector<std::string> learners;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && !name.starts_with('.')) {
            learners.push_back(name);
        }
    }
    if (learners.empty()) {
        throw usage_error("no learner's folder in " + dir.string());
    }
    std::sort(learners.begin(), learners.end());
    std::vector<std::string> files{chosen.csv};
    for (const auto& learner : learners) {
        const results_files these = files_of(chosen, learner);
        files.insert(files.end(), {these.json, these.gradescope});
    }
    check_writable(files);
    std::set<std::string> left_out;
    std::vector<learner_counts> table;
    bool passed = true;
    for (std::size_t i = 0; i < learners.size(); ++i) {
        const std::string& learner = learners[i];
        const std::string who = learner + " (" + std::to_string(i + 1) + " of " +
                                std::to_string(learners.size()) + "): ";
        const check_results results =
            check_programs(chosen, (dir / learner).string(), who, left_out);
        write_results(files_of(chosen, learner), results);
        if (results.checker_failed) {
            throw std::runtime_error(results.error);
        }
        table.push_back({.learner = learner, .counts = counts_of(results), .error = results.error});
        passed = passed && all_passed(results);
    }
    std::cout << "Level " << name_of(chosen.level)
              << ": cases passed of each program, by learner\n\n"
              << class_table(table);
    show_left_out(left_out);
    write_file(chosen.csv, class_csv(table));
    return passed;
}

int check(const std::vector<std::string>& args)
{
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << usage() << std::flush;
        if (!std::cout) {
            std::cerr << "suite_check: cannot write to standard output\n";
            return 2;
        }
        return 0;
    }
    const settings chosen = parse(args);
    bool passed = false;
    try {
        passed = chosen.class_dir ? check_class(chosen) : check_one(chosen);
    } catch (const stopped_run& stop) {
        return stop.status;
    }
    if (!std::cout.flush()) {
        std::cerr << "suite_check: cannot write to standard output\n";
        return 2;
    }
    return passed ? 0 : 1;
}

// A fault of the checker that stopped it before or between its checks: the
// results files of the command line say so too.
void write_fault(const std::vector<std::string>& args, const std::string& words)
{
    const check_results failed{.error = words, .checker_failed = true};
    for (std::size_t at = 0; at + 1 < args.size(); ++at) {
        if (args[at] == "--json") {
            std::ofstream(args[at + 1]) << exercism_json(failed);
        } else if (args[at] == "--gradescope") {
            std::ofstream(args[at + 1]) << gradescope_json(failed);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        seal_this_process();
        try {
            set_sealing(take_sealing_options(args));
        } catch (const std::invalid_argument& error) {
            throw usage_error(error.what());
        }
        const bool helping = std::find(args.begin(), args.end(), "--help") != args.end();
        // What this system does not let the seal promise, said once.
        if (!helping) {
            std::cerr << sealing_notice(::isatty(STDERR_FILENO) != 0) << std::flush;
        }
        if (current_sealing().sandbox && !helping) {
            if (const std::string problem = sandbox_problem(); !problem.empty()) {
                std::cerr << "suite_check: " << problem << "\n";
                return 2;
            }
        }
        const int status = check(args);
        sweep_strays();
        // A folder of a case that could not be removed (a file made immutable):
        // the checker's fault, named with what to do.
        if (const std::vector<std::string> left = folders_left(); !left.empty()) {
            for (const auto& folder : left) {
                std::cerr << "suite_check: cannot remove the case folder " << folder
                          << "; remove it by hand (as root, chattr -R -i on it first where a "
                             "file in it was made immutable)\n";
            }
            return 2;
        }
        return status;
    } catch (const usage_error& error) {
        std::cerr << "suite_check: " << error.what() << "\n" << usage();
        return 2;
    } catch (const checker_fault& error) {
        const std::string words = "the checker itself failed (" + std::string(error.what()) + ")";
        std::cerr << "suite_check: " << words << "\n";
        write_fault(args, words);
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "suite_check: " << error.what() << "\n";
        return 2;
    }
}
