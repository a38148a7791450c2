// suite_check: runs the suite's own cases against anyone's version of the
// twenty programs, named at run time, and tells in plain words what each
// failing case typed, expected and got.
//
//   suite_check [OPTION]... [NAME]...   (suite_check --help lists the options)

#include "case_limits.hpp"
#include "discovery.hpp"
#include "judge.hpp"
#include "paths.hpp"
#include "render.hpp"
#include "report.hpp"
#include "results.hpp"
#include "tables.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace checker;
namespace fs = std::filesystem;

// A line of suite_check's own on standard error: "suite_check: WORDS", a
// note, a warning or an error alike. Written at once, so that the lines of
// several threads never mix.
void say(const std::string& words)
{
    std::cerr << "suite_check: " + words + "\n" << std::flush;
}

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
    gradescope_points points = gradescope_points::program;
    // --shard K/N: the part K (from 0) of N parts of the class.
    std::optional<std::pair<std::size_t, std::size_t>> shard;
    std::string results_dir;            // --results: a folder for a learner's results file each
    bool merge = false;                 // --merge: the operands are folders of results files
    std::vector<std::string> folders{}; // the operands of --merge
    std::chrono::milliseconds time_limit = default_time_limit;
    unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1U, most_jobs);
    bool quick = false;
    std::vector<std::string> names;
    // --memory, --processes, --sandbox: how each case is sealed off.
    sealing seal{.memory = std::size_t{1} << 30U,
                 .folder = std::size_t{256} << 20U,
                 .processes = std::size_t{256},
                 .namespaces = true};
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

// A value of digits alone, from 1 to `most`; `unit` names what it counts.
std::size_t whole_number(const std::string& option, const std::string& value, std::size_t most,
                         const std::string& unit = "")
{
    if (!value.empty() && value.size() <= 18 &&
        value.find_first_not_of("0123456789") == std::string::npos) {
        const std::size_t number = std::stoull(value);
        if (number > 0 && number <= most) {
            return number;
        }
    }
    throw usage_error(option + " takes a whole number" + unit + " from 1 to " +
                      std::to_string(most) + ", not " + value);
}

// --shard K/N: whole numbers, 0 <= K < N.
std::pair<std::size_t, std::size_t> shard_of(const std::string& value)
{
    const std::size_t slash = value.find('/');
    const auto number = [](const std::string& digits) -> std::optional<std::size_t> {
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        return std::stoul(digits);
    };
    if (slash != std::string::npos) {
        const auto part = number(value.substr(0, slash));
        const auto parts = number(value.substr(slash + 1));
        if (part && parts && *part < *parts) {
            return {*part, *parts};
        }
    }
    throw usage_error(
        "--shard takes K/N, whole numbers with K from 0 to N - 1 (0/4 is the first of "
        "four parts), not " +
        shown_inline(value));
}

gradescope_points points_named(const std::string& name)
{
    if (name == "program") {
        return gradescope_points::program;
    }
    if (name == "case") {
        return gradescope_points::case_;
    }
    throw usage_error("--gradescope-points is program or case, not " + shown_inline(name));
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
    option{"--gradescope-points", "HOW",
           "program (each program one point, the default) or case (one point a case)",
           [](settings& s, const std::string& v) { s.points = points_named(v); }},
    option{"--csv", "FILE", "with --class or --merge: also write the table as CSV",
           [](settings& s, const std::string& v) { s.csv = file_name("--csv", v); }},
    option{"--shard", "K/N", "with --class: check part K (0 to N-1) of N parts of the class",
           [](settings& s, const std::string& v) { s.shard = shard_of(v); }},
    option{"--results", "DIR", "with --class: write DIR/LEARNER.json a learner, for --merge",
           [](settings& s, const std::string& v) { s.results_dir = file_name("--results", v); }},
    option{"--merge", nullptr, "join the results files of the operands, folders, into one table",
           [](settings& s, const std::string&) { s.merge = true; }},
    option{"--timeout", "SECONDS", "how long a case may run after its input (default 5)",
           [](settings& s, const std::string& v) {
               s.time_limit = std::chrono::seconds(whole_number("--timeout", v, 100000));
           }},
    option{"--memory", "MIB", "each case's memory limit (default 1024)",
           [](settings& s, const std::string& v) {
               s.seal.memory = whole_number("--memory", v, std::size_t{1} << 20U, " of MiB") << 20U;
           }},
    option{"--processes", "N", "how many processes a case may hold at once (default 256)",
           [](settings& s, const std::string& v) {
               s.seal.processes = whole_number("--processes", v, 100000);
           }},
    option{"--sandbox", nullptr, "run each case inside bubblewrap (bwrap)",
           [](settings& s, const std::string&) { s.seal.sandbox = true; }},
    option{"-j", "N", "how many cases run at once, 1 to 256 (default: the processors)",
           [](settings& s, const std::string& v) {
               s.jobs = static_cast<unsigned>(whole_number("-j", v, most_jobs));
           }},
};

std::string usage()
{
    std::string text = "usage: suite_check [OPTION]... [NAME]...\n"
                       "       suite_check --merge [--class DIR] [OPTION]... FOLDER...\n"
                       "checks the programs NAME (default: every one found) against the suite's "
                       "cases\n";
    for (const option& row : option_rows) {
        std::string left = std::string("  ") + row.name;
        if (row.value != nullptr) {
            left += std::string(" ") + row.value;
        }
        text += left + std::string(left.size() < 27 ? 27 - left.size() : 1, ' ') + row.help + "\n";
    }
    return text;
}

// --merge joins the results of a class already checked: it checks nothing
// itself, and takes the level and --quick of the check to compare them.
void check_merge_options(const settings& chosen)
{
    if (chosen.dir || !chosen.runs.empty() || !chosen.json.empty() || !chosen.gradescope.empty() ||
        chosen.shard || !chosen.results_dir.empty()) {
        throw usage_error("--merge joins results files already written: it takes no --dir, --run, "
                          "--json, --gradescope, --shard or --results");
    }
    if (chosen.folders.empty()) {
        throw usage_error("--merge needs the folders of the results files (--results DIR of each "
                          "part)");
    }
}

// The command line, split into options and operands by CLI11 from the rows
// above (an option's value given as "--json FILE" or "--json=FILE", "--"
// before operands that start with "-"); each value then goes through its
// row's setter, in the order given.
settings parse(const std::vector<std::string>& args)
{
    CLI::App app("suite_check");
    app.set_help_flag(); // --help is answered before the parse
    std::map<const option*, std::vector<std::string>> values;
    std::map<const option*, bool> flags;
    for (const option& row : option_rows) {
        if (row.value != nullptr) {
            app.add_option(row.name, values[&row], row.help)
                ->type_name(row.value)
                ->expected(1)
                ->allow_extra_args(false)
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        } else {
            app.add_flag(row.name, flags[&row], row.help);
        }
    }
    settings chosen;
    app.add_option("operands", chosen.folders)->type_name("NAME");
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        throw usage_error(error.what());
    }
    for (const option& row : option_rows) {
        for (const auto& value : values[&row]) {
            row.set(chosen, value);
        }
        if (flags[&row]) {
            row.set(chosen, "");
        }
    }
    if (chosen.merge) {
        check_merge_options(chosen);
        return chosen;
    }
    if (const auto other =
            std::find_if_not(chosen.folders.begin(), chosen.folders.end(), is_program);
        other != chosen.folders.end()) {
        throw usage_error(*other + " is no program of the suite");
    }
    chosen.names = std::exchange(chosen.folders, {});
    if ((chosen.shard || !chosen.results_dir.empty()) && !chosen.class_dir) {
        throw usage_error("--shard and --results go with --class: they check a class's learners");
    }
    if (chosen.class_dir && (chosen.dir || !chosen.runs.empty())) {
        throw usage_error(
            "--class finds each learner's programs itself: it takes no --dir or --run");
    }
    if (!chosen.csv.empty() && !chosen.class_dir) {
        throw usage_error("--csv writes the table of a class: it goes with --class or --merge");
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
            say("note: --run " + name + "= passes " + words[i] +
                " as typed, and each case runs in a folder of its own: write ./" + words[i] +
                " to name the file here");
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
        // TMPDIR's, where it is set and not empty; else /tmp.
        const char* const tmp = std::getenv("TMPDIR");
        const fs::path parent = tmp != nullptr && *tmp != 0 ? tmp : "/tmp";
        const auto made = new_folder(parent, "suite_check.");
        if (!made) {
            throw checker_fault("cannot make a temporary folder in " +
                                (parent / "suite_check.XXXXXX").string());
        }
        path_ = *made;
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
bool is_long(const case_row& row)
{
    return row.time_limit > default_time_limit;
}

// What a case types, on one short line: "2147483647 2147483647".
std::string typed_briefly(const case_row& row)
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
std::string awaited(const case_row& row)
{
    const std::string typed = typed_briefly(row);
    return row.program + (typed.empty() ? "" : " on " + typed);
}

// Why a long case may take long, said once on a terminal when it has run a
// while (as a line of suite_check's own).
std::string why_long(const case_row& row)
{
    std::string name = row.name;
    std::replace(name.begin(), name.end(), '_', ' ');
    return "waiting for " + awaited(row) + (name.empty() ? "" : " (" + name + ")") +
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
    // A line of suite_check's own, above the progress line.
    void note(const std::string& words)
    {
        if (shown_) {
            show("");
            std::cerr << "\r";
            say(words);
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
case_outcome run_one(const case_row& row, const found_program& program, const settings& chosen)
{
    if (!program.problem.empty()) {
        return {.seen = {.passed = false,
                         .message = "  " + program.problem +
                                    (program.problem.ends_with('\n') ? "" : "\n")}};
    }
    const run_options options{.file_size_limit = std::size_t{64} << 20,
                              .clean_environment = true,
                              .output_cap = default_output_cap};
    try {
        const observed_run run = execute(program.run, row, options, chosen.time_limit);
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

// The cases running, each with the time it started, for the progress line,
// and a wake-up for the line each time one ends.
class cases_running {
  public:
    using clock = std::chrono::steady_clock;

    struct awaiting {
        std::size_t key;     // cppcheck-suppress unusedStructMember ; read by waiting_words
        const case_row* row; // cppcheck-suppress unusedStructMember
        std::string who;     // cppcheck-suppress unusedStructMember
        std::chrono::seconds waited;
    };

    void start(std::size_t key, const case_row& row, const std::string& who = "")
    {
        const std::scoped_lock hold(lock_);
        running_[key] = {clock::now(), &row, who};
    }
    void end(std::size_t key)
    {
        {
            const std::scoped_lock hold(lock_);
            running_.erase(key);
            woken_ = true;
        }
        changed_.notify_all();
    }
    // Waits until a case has ended (or wake was called) since the last wait,
    // or until `most` has passed: the line is drawn again then, and the wait
    // never outlasts the last case.
    void wait(std::chrono::milliseconds most)
    {
        std::unique_lock hold(lock_);
        changed_.wait_for(hold, most, [&] { return woken_; });
        woken_ = false;
    }
    void wake()
    {
        {
            const std::scoped_lock hold(lock_);
            woken_ = true;
        }
        changed_.notify_all();
    }
    // The case to name, once it has run for 2 s: a long case first, else the
    // one that has run longest; and for how long it has run.
    std::optional<awaiting> awaited()
    {
        const std::scoped_lock hold(lock_);
        const auto named = std::min_element(
            running_.begin(), running_.end(), [&](const auto& one, const auto& other) {
                const bool one_long = is_long(*one.second.row);
                const bool other_long = is_long(*other.second.row);
                return one_long != other_long ? one_long : one.second.since < other.second.since;
            });
        if (named == running_.end()) {
            return std::nullopt;
        }
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(clock::now() - named->second.since);
        if (seconds < std::chrono::seconds(2)) {
            return std::nullopt;
        }
        return awaiting{named->first, named->second.row, named->second.who, seconds};
    }

  private:
    struct running {
        clock::time_point since;
        const case_row* row; // cppcheck-suppress unusedStructMember ; read by awaited
        std::string who;     // cppcheck-suppress unusedStructMember
    };
    std::mutex lock_;
    std::condition_variable changed_;
    std::map<std::size_t, running> running_;
    bool woken_ = false;
};

// The progress line's words for the case awaited, if any; a long case's wait
// is explained once, on a line of its own.
std::string waiting_words(cases_running& running, progress_line& line,
                          std::set<std::size_t>& explained)
{
    const auto awaiting = running.awaited();
    if (!awaiting) {
        return "";
    }
    const case_row& row = *awaiting->row;
    if (is_long(row) && explained.insert(awaiting->key).second) {
        line.note(why_long(row));
    }
    return "; waiting " + std::to_string(awaiting->waited.count()) + " s for " + awaiting->who +
           awaited(row);
}

// Runs every case on `jobs` threads; a progress line on a terminal, which
// names a case that is taking long. `who` starts the line (a learner of a class).
void run_all(check_results& results, const std::map<std::string, found_program>& commands,
             const settings& chosen, const std::string& who)
{
    const std::vector<case_row>& cases = results.cases;
    std::vector<case_outcome> outcomes(cases.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    cases_running running;
    const auto work = [&] {
        for (std::size_t at = next++; at < cases.size(); at = next++) {
            running.start(at, cases[at]);
            try {
                outcomes[at] = run_one(cases[at], commands.at(cases[at].program), chosen);
            } catch (const checker_fault& error) {
                note_fault(error.what());
                next = cases.size(); // no case runs after it
            } catch (const checker_stopped&) {
            }
            ++done;
            running.end(at);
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
        line.show(who + "checking: " + std::to_string(done) + " of " +
                  std::to_string(cases.size()) + " cases done" +
                  waiting_words(running, line, explained));
        running.wait(std::chrono::milliseconds(500));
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

// Leaves out the cases that cannot run on this machine (their locale is not
// installed), and says so on standard error, once.
void leave_out_what_cannot_run(std::vector<case_row>& cases)
{
    static bool said = false;                             // guarded by saying, below
    std::map<std::string, std::vector<std::string>> left; // why: the cases
    std::erase_if(cases, [&](const case_row& row) {
        const std::string why = missing_locale(row);
        if (!why.empty()) {
            left[why].push_back(display_name(row));
        }
        return !why.empty();
    });
    // A class's learners are readied on several threads at once.
    static std::mutex saying;
    const std::scoped_lock hold(saying);
    if (said) {
        return;
    }
    for (const auto& [why, names] : left) {
        std::string words = "left out " + std::to_string(names.size()) +
                            (names.size() == 1 ? " case" : " cases") + ", since " + why + ":";
        for (const auto& name : names) {
            words += " " + name + (&name == &names.back() ? "" : ";");
        }
        say(words);
    }
    said = !left.empty();
}

// The cases of the programs found, as the level and --quick choose them;
// `left_out` gets the long cases that --quick left out.
std::vector<case_row> chosen_cases(const std::map<std::string, found_program>& commands,
                                   const settings& chosen, std::set<std::string>& left_out)
{
    static const std::vector<case_row> every_case = all_cases();
    std::vector<case_row> cases;
    std::copy_if(every_case.begin(), every_case.end(), std::back_inserter(cases),
                 [&](const case_row& row) {
                     return commands.contains(row.program) && runs_at(row, chosen.level);
                 });
    leave_out_what_cannot_run(cases);
    if (chosen.quick) {
        std::erase_if(cases, [&](const case_row& row) {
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
    const std::scoped_lock hold(fault_mutex);
    if (!checker_fault_words.empty()) {
        results.error = "the checker itself failed (" + checker_fault_words +
                        "): no verdict was counted against any program";
        results.checker_failed = true;
    }
    return results;
}

// A new file of its own beside `file` (created, never one already there),
// open for writing; its name in `name`. -1, with errno set, on failure.
int new_file_beside(const fs::path& file, std::string& name)
{
    static std::atomic<unsigned> made{0};
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (;;) {
        name =
            (folder / (".suite_check." + std::to_string(::getpid()) + "." + std::to_string(made++)))
                .string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
}

// Writes all of `text` to `fd` and closes it; false when a write or the close fails.
bool write_all(int fd, const std::string& text)
{
    bool written = true;
    for (std::size_t at = 0; written && at < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + at, text.size() - at);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        written = wrote > 0;
        at += written ? static_cast<std::size_t>(wrote) : 0;
    }
    return ::close(fd) == 0 && written;
}

// Why a results file cannot be written as a whole, through a new file renamed
// in its place; empty when it can. A file there already must be a regular one
// (a rename would replace a device or a link, not write to it), and its folder
// must take a new file with some bytes in it.
std::string why_not_writable(const std::string& file)
{
    struct stat there {};
    if (::lstat(file.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        return "it is not a regular file, and results are written whole: a new file renamed in "
               "its place";
    }
    std::string name;
    const int fd = new_file_beside(file, name);
    if (fd < 0) {
        return std::generic_category().message(errno);
    }
    const bool written = write_all(fd, std::string(4096, '\n'));
    ::unlink(name.c_str());
    return written ? "" : "its folder takes no data";
}

// Each results file is proven writable at the start, so that one that cannot
// be written stops the check before any case runs; each folder once.
void check_writable(const std::vector<std::string>& files)
{
    std::set<std::string> folders;
    for (const auto& file : files) {
        if (file.empty()) {
            continue;
        }
        struct stat there {};
        const bool other = ::lstat(file.c_str(), &there) == 0 && !S_ISREG(there.st_mode);
        if (!other && folders.contains(fs::path(file).parent_path().string())) {
            continue;
        }
        if (const std::string why = why_not_writable(file); !why.empty()) {
            throw usage_error("cannot write " + shown_inline(file, 200) + " (" + why + ")");
        }
        folders.insert(fs::path(file).parent_path().string());
    }
}

// Writes a results file whole or not at all: a new file beside it, then a
// rename in its place, so that a stop or a full disk leaves the old one.
void write_file(const std::string& file, const std::string& text)
{
    if (file.empty()) {
        return;
    }
    std::string name;
    int error = 0;
    if (const int fd = new_file_beside(file, name); fd < 0) {
        error = errno;
    } else {
        errno = 0;
        if (!write_all(fd, text) || ::rename(name.c_str(), file.c_str()) != 0) {
            error = errno != 0 ? errno : ENOSPC;
            ::unlink(name.c_str());
        }
    }
    if (error != 0) {
        throw std::runtime_error("cannot write " + shown_inline(file, 200) + " (" +
                                 std::generic_category().message(error) +
                                 "); the file there before, if any, is left as it was");
    }
}

// The results files of a check: --json and --gradescope, or with --class
// those of one learner.
struct results_files {
    std::string json;
    std::string gradescope;
    std::string learner; // with --results: the learner's results file for --merge
};

results_files files_of(const settings& chosen, const std::string& learner = "")
{
    const auto named = [&](const std::string& file) {
        return file.empty() || learner.empty() ? file : learner_file(file, learner);
    };
    return {.json = named(chosen.json),
            .gradescope = named(chosen.gradescope),
            .learner = chosen.results_dir.empty() || learner.empty()
                           ? ""
                           : (fs::path(chosen.results_dir) / (learner + ".json")).string()};
}

void write_results(const results_files& files, const check_results& results, const settings& chosen)
{
    write_file(files.json, exercism_json(results));
    write_file(files.gradescope, gradescope_json(results, chosen.points));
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

// The check of one person's programs: the report on standard output. Its
// status: 0 where every case passed, 1 where one failed, 128 + the signal
// where a stop signal ended it.
int check_one(const settings& chosen)
{
    check_writable({chosen.json, chosen.gradescope});
    std::set<std::string> left_out;
    const check_results results = check_programs(chosen, chosen.dir, "", left_out);
    if (const int signal = stop_signal(); signal != 0) {
        std::cout.flush();
        say("stopped by " + std::string(::strsignal(signal)) + " after " +
            std::to_string(runs_ended()) + " of " + std::to_string(results.cases.size()) +
            " cases; the running ones were killed and their folders removed");
        return 128 + signal;
    }
    write_results(files_of(chosen), results, chosen);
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
            std::cout << "  " << program.name << ": " << shown_name(shown->second) << "\n";
        }
    }
    show_left_out(left_out);
    return all_passed(results) ? 0 : 1;
}

// A learner of a class: the name of their folder, and where that folder is
// a symbolic link, where it points (it is refused: it may lead to /etc, or to
// another learner's folder).
struct class_member {
    std::string name;
    std::optional<std::string> link{};
};

// The learners of a class: each folder of `dir` (or link to one) whose name
// does not start with ".", in byte order of their names.
std::vector<class_member> learners_of(const fs::path& dir)
{
    if (!fs::is_directory(dir)) {
        throw usage_error("no folder " + shown_inline(dir.string(), 200));
    }
    std::vector<class_member> learners;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        std::error_code ignored;
        if (name.starts_with('.') || !entry.is_directory(ignored)) {
            continue;
        }
        class_member learner{.name = name};
        if (entry.is_symlink(ignored)) {
            learner.link = fs::read_symlink(entry.path(), ignored).string();
        }
        learners.push_back(std::move(learner));
    }
    if (learners.empty()) {
        throw usage_error("no learner's folder in " + shown_inline(dir.string(), 200));
    }
    std::sort(
        learners.begin(), learners.end(),
        [](const class_member& one, const class_member& other) { return one.name < other.name; });
    return learners;
}

// The check of a class's learners on one pool of -j workers. Each worker
// takes the next case of the learners under way (the oldest first), or else
// finds and builds the programs of the next learner; so a slow learner holds
// only the workers its own cases hold, and no worker waits for another
// learner's last case. A learner's results files are written as soon as
// its last case has ended.
class class_check {
  public:
    class_check(const settings& chosen, fs::path dir, const std::vector<class_member>& learners,
                std::size_t class_size, std::string part)
        : chosen_(chosen), dir_(std::move(dir)), learners_(learners), class_size_(class_size),
          part_(std::move(part)), checks_(learners.size())
    {
    }

    void run()
    {
        std::vector<std::thread> workers;
        for (unsigned i = 0; i < chosen_.jobs; ++i) {
            try {
                workers.emplace_back([this] { work(); });
            } catch (const std::system_error& error) {
                note_fault(std::string("cannot start a thread: ") + error.what());
                break;
            }
        }
        progress_line line;
        std::set<std::size_t> explained;
        for (;;) {
            {
                const std::scoped_lock hold(lock_);
                if (finished_ == learners_.size() || stopping() || workers.empty()) {
                    break;
                }
                line.show("checking: " + std::to_string(finished_) + " of " +
                          std::to_string(learners_.size()) + " learners done" +
                          waiting_words(running_, line, explained));
            }
            running_.wait(std::chrono::milliseconds(500));
        }
        for (auto& worker : workers) {
            worker.join();
        }
        line.clear();
        if (faulted) {
            write_checker_failures();
        }
    }

    std::vector<learner_counts> table;
    std::string write_error; // the first results file that could not be written

  private:
    // One learner on the way: its programs, built into a folder of its own,
    // its cases, those handed to a worker and those ended.
    struct learner_check {
        std::unique_ptr<build_folder> built;
        std::map<std::string, found_program> commands;
        check_results results;
        std::vector<case_outcome> outcomes;
        std::set<std::string> left_out;
        std::size_t handed = 0;
        std::size_t ended = 0;
        bool under_way = false;
    };

    // The case's key among those running: no learner has 1024 cases.
    static std::size_t case_key(std::size_t learner, std::size_t case_at)
    {
        return learner * std::size_t{1024} + case_at;
    }

    [[nodiscard]] bool stopping() const
    {
        return faulted || stop_signal() != 0 || !write_error.empty();
    }

    // The next work, under lock_: a case (learner, case), a learner to start
    // (learner, nothing), or nothing once all is done or stopped.
    std::optional<std::pair<std::size_t, std::optional<std::size_t>>> next_work()
    {
        std::unique_lock hold(lock_);
        for (;;) {
            if (stopping()) {
                return std::nullopt;
            }
            for (const std::size_t at : under_way_) {
                learner_check& learner_state = checks_[at];
                if (learner_state.handed < learner_state.results.cases.size()) {
                    return std::pair{at, std::optional{learner_state.handed++}};
                }
            }
            if (next_learner_ < learners_.size()) {
                return std::pair{next_learner_++, std::optional<std::size_t>{}};
            }
            if (finished_ == learners_.size()) {
                return std::nullopt;
            }
            wake_.wait(hold);
        }
    }

    void work()
    {
        while (const auto next = next_work()) {
            try {
                if (next->second) {
                    run_case_of(next->first, *next->second);
                } else {
                    start(next->first);
                }
            } catch (const checker_fault& error) {
                note_fault(error.what());
            } catch (const checker_stopped&) {
            } catch (const std::runtime_error& error) {
                const std::scoped_lock hold(lock_);
                write_error = write_error.empty() ? error.what() : write_error;
            }
            wake_.notify_all();
            running_.wake();
        }
        wake_.notify_all();
    }

    // Finds and builds a learner's programs, and readies its cases.
    void start(std::size_t at)
    {
        learner_check& learner_state = checks_[at];
        learner_state.results.level = chosen_.level;
        const class_member& learner = learners_[at];
        if (learner.link) {
            learner_state.results.error =
                "a symbolic link (to " + *learner.link + "), not a folder of its own: not checked";
        } else {
            try {
                learner_state.built = std::make_unique<build_folder>();
                learner_state.commands = commands_of(chosen_, (dir_ / learner.name).string(),
                                                     learner_state.built->path());
                build_all(learner_state.commands, 1);
                for (const auto& [name, program] : learner_state.commands) {
                    learner_state.results.commands[name] = program.shown;
                }
                learner_state.results.cases =
                    chosen_cases(learner_state.commands, chosen_, learner_state.left_out);
            } catch (const usage_error& error) {
                learner_state.results.error = error.what();
                learner_state.results.cases.clear();
            }
        }
        learner_state.outcomes.resize(learner_state.results.cases.size());
        bool none = false;
        {
            const std::scoped_lock hold(lock_);
            learner_state.under_way = true;
            under_way_.push_back(at);
            none = learner_state.results.cases.empty();
        }
        if (none) {
            finish(at);
        }
    }

    void run_case_of(std::size_t at, std::size_t case_at)
    {
        learner_check& learner_state = checks_[at];
        const case_row& row = learner_state.results.cases[case_at];
        const std::size_t key = case_key(at, case_at);
        running_.start(key, row, shown_name(learners_[at].name) + ": ");
        try {
            learner_state.outcomes[case_at] =
                run_one(row, learner_state.commands.at(row.program), chosen_);
        } catch (...) {
            running_.end(key);
            throw;
        }
        running_.end(key);
        if (stop_signal() != 0) {
            return; // the stop may have killed it: its verdict is none
        }
        bool last = false;
        {
            const std::scoped_lock hold(lock_);
            last = ++learner_state.ended == learner_state.results.cases.size();
        }
        if (last) {
            finish(at);
        }
    }

    // The learner's last case has ended: its verdicts, its results files,
    // its row of the table; its built programs go.
    void finish(std::size_t at)
    {
        learner_check& learner_state = checks_[at];
        {
            const std::scoped_lock hold(lock_);
            std::erase(under_way_, at);
        }
        for (auto& outcome : learner_state.outcomes) {
            learner_state.results.verdicts.push_back(std::move(outcome.seen));
            learner_state.results.outputs.push_back(std::move(outcome.output));
        }
        const std::string& name = learners_[at].name;
        learner_counts counts{.learner = name,
                              .counts = counts_of(learner_state.results),
                              .error = learner_state.results.error,
                              .passed = all_passed(learner_state.results),
                              .left_out = learner_state.left_out};
        const results_files these = files_of(chosen_, name);
        write_results(these, learner_state.results, chosen_);
        write_file(these.learner,
                   learner_results_json(counts, {.level = chosen_.level, .quick = chosen_.quick},
                                        class_size_, part_));
        learner_state = learner_check{};
        const std::scoped_lock hold(lock_);
        table.push_back(std::move(counts));
        ++finished_;
    }

    // The checker failed: the results files of each learner under way say so.
    void write_checker_failures()
    {
        std::string words;
        {
            const std::scoped_lock hold(fault_mutex);
            words = "the checker itself failed (" + checker_fault_words +
                    "): no verdict was counted against any program";
        }
        for (const std::size_t at : under_way_) {
            const check_results failed{
                .level = chosen_.level, .error = words, .checker_failed = true};
            try {
                write_results(files_of(chosen_, learners_[at].name), failed, chosen_);
            } catch (const std::runtime_error&) {
                // the failure is said on standard error all the same
            }
        }
    }

    const settings& chosen_;
    fs::path dir_;
    const std::vector<class_member>& learners_;
    std::size_t class_size_;
    std::string part_;
    std::vector<learner_check> checks_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<std::size_t> under_way_; // the learners started, oldest first
    std::size_t next_learner_ = 0;
    std::size_t finished_ = 0;
    cases_running running_;
};

// The table of a class on standard output, its CSV, and whether every case
// of every learner passed; the same for one --class run and for --merge.
bool show_class(const settings& chosen, std::vector<learner_counts>& table,
                const std::set<std::string>& left_out)
{
    std::sort(table.begin(), table.end(),
              [](const learner_counts& one, const learner_counts& other) {
                  return one.learner < other.learner;
              });
    std::cout << "Level " << name_of(chosen.level)
              << ": cases passed of each program, by learner\n\n"
              << class_table(table);
    show_left_out(left_out);
    write_file(chosen.csv, class_csv(table));
    return std::all_of(table.begin(), table.end(),
                       [](const learner_counts& learner) { return learner.passed; });
}

// The check of a class: each folder of --class is a learner's (with --shard,
// those of one part); a table of learners by program on standard output.
// Its status as check_one's.
int check_class(const settings& chosen)
{
    const fs::path dir = *chosen.class_dir;
    const std::vector<class_member> everyone = learners_of(dir);
    std::vector<class_member> learners;
    for (const auto& learner : everyone) {
        if (!chosen.shard || part_of(learner.name, chosen.shard->second) == chosen.shard->first) {
            learners.push_back(learner);
        }
    }
    const std::string part = chosen.shard ? std::to_string(chosen.shard->first) + "/" +
                                                std::to_string(chosen.shard->second)
                                          : "0/1";
    if (!chosen.results_dir.empty()) {
        std::error_code ignored;
        // A folder of the class would be a learner of the next part's run.
        if (fs::weakly_canonical(chosen.results_dir, ignored).parent_path() ==
            fs::weakly_canonical(dir, ignored)) {
            throw usage_error("--results " + shown_inline(chosen.results_dir, 200) +
                              " is a folder of the class, where it would count as a learner: "
                              "choose one outside " +
                              shown_inline(dir.string(), 200));
        }
        fs::create_directories(chosen.results_dir, ignored);
    }
    // --json and --gradescope name the learners' files beside them: a device
    // there (/dev/full) would put them in /dev.
    std::vector<std::string> files{chosen.csv, chosen.json, chosen.gradescope};
    for (const auto& learner : learners) {
        const results_files these = files_of(chosen, learner.name);
        files.insert(files.end(), {these.json, these.gradescope, these.learner});
    }
    if (!chosen.results_dir.empty()) {
        files.push_back((fs::path(chosen.results_dir) / ".suite_check").string());
    }
    check_writable(files);
    if (learners.empty()) {
        std::cout << "Part " << part << " of the class " << shown_inline(dir.string(), 200)
                  << " holds none of its " << everyone.size() << " learners\n";
        return 0;
    }
    class_check pool(chosen, dir, learners, everyone.size(), part);
    pool.run();
    if (const int signal = stop_signal(); signal != 0) {
        std::cout.flush();
        say("stopped by " + std::string(::strsignal(signal)) + " after " +
            std::to_string(runs_ended()) +
            " cases; the running ones were killed and their folders removed");
        std::sort(pool.table.begin(), pool.table.end(),
                  [](const learner_counts& one, const learner_counts& other) {
                      return one.learner < other.learner;
                  });
        std::cout << "Level " << name_of(chosen.level)
                  << ": cases passed of each program, by learner\n\n"
                  << class_table(pool.table) << "Stopped after " << pool.table.size() << " of "
                  << learners.size() << " learners: the others were not checked"
                  << (chosen.csv.empty() ? "" : ", and the CSV was not written") << ".\n";
        return 128 + signal;
    }
    if (!pool.write_error.empty()) {
        throw std::runtime_error(pool.write_error);
    }
    if (faulted) {
        const std::scoped_lock hold(fault_mutex);
        throw std::runtime_error("the checker itself failed (" + checker_fault_words +
                                 "): no verdict was counted against any program");
    }
    std::set<std::string> left_out;
    for (const auto& learner : pool.table) {
        left_out.insert(learner.left_out.begin(), learner.left_out.end());
    }
    return show_class(chosen, pool.table, left_out) ? 0 : 1;
}

// Reads a file whole.
std::string contents_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        throw std::runtime_error("cannot read " + shown_inline(file.string(), 200));
    }
    return text.str();
}

// The results files of a join as they are read: each learner's row and
// file, the sizes of class the files give, and what cannot join.
struct join {
    std::vector<learner_counts> table;
    std::map<std::string, std::string> file_of; // each learner's file, as shown
    std::set<std::size_t> class_sizes;
    std::vector<std::string> problems;
};

// The files of a folder that --merge reads: those whose names end in ".json"
// and do not start with ".", in byte order.
std::vector<fs::path> results_files_in(const std::string& folder)
{
    if (!fs::is_directory(folder)) {
        throw usage_error("no folder " + shown_inline(folder, 200));
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with(".json") && !name.starts_with('.')) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Reads one learner's results file into the join, or says why it cannot join.
void join_file(join& joined, const fs::path& file, const class_settings& expected)
{
    const std::string shown = shown_name(file.string());
    const std::string name = file.filename().string();
    const std::string learner = name.substr(0, name.size() - std::string(".json").size());
    learner_results read;
    try {
        read = read_learner_results(contents_of(file), expected);
    } catch (const std::invalid_argument& why) {
        joined.problems.push_back(shown + ": " + why.what());
        return;
    }
    if (!same_learner(read.counts.learner, learner)) {
        joined.problems.push_back(shown + ": holds the results of " +
                                  shown_name(read.counts.learner) + ", not of " +
                                  shown_name(learner) + " (a file renamed?)");
        return;
    }
    read.counts.learner = learner;
    if (const auto [there, added] = joined.file_of.emplace(learner, shown); !added) {
        joined.problems.push_back(shown_name(learner) + " was checked twice: " + there->second +
                                  " and " + shown);
        return;
    }
    joined.class_sizes.insert(read.class_size);
    joined.table.push_back(std::move(read.counts));
}

// The learners missing from a join, or of no learner of the class: by name
// with the class's folder, else by the count the files give.
void join_class(join& joined, const std::optional<std::string>& class_dir)
{
    if (class_dir) {
        std::set<std::string> in_class;
        for (const auto& learner : learners_of(*class_dir)) {
            in_class.insert(learner.name);
            if (!joined.file_of.contains(learner.name)) {
                joined.problems.push_back(shown_name(learner.name) +
                                          " has no results file: not checked");
            }
        }
        for (const auto& [learner, file] : joined.file_of) {
            if (!in_class.contains(learner)) {
                joined.problems.push_back(file + ": " + shown_name(learner) + " is no learner of " +
                                          shown_inline(*class_dir, 200));
            }
        }
        return;
    }
    if (joined.class_sizes.size() > 1) {
        joined.problems.emplace_back("the files are of classes of different sizes: give --class "
                                     "DIR to name the learners that do not belong");
    } else if (const std::size_t size =
                   joined.class_sizes.empty() ? 0 : *joined.class_sizes.begin();
               size > joined.file_of.size()) {
        joined.problems.push_back(std::to_string(size - joined.file_of.size()) +
                                  " of the class's " + std::to_string(size) +
                                  " learners have no results file: give --class DIR to name them");
    }
}

// --merge: the learners' results files of the folders, joined into the table
// and CSV that one --class run would have given. A file that cannot join, a
// learner found twice, or (with --class) a learner of the class with no file
// or a file of no learner of it stops the join, each named.
bool merge_class(const settings& chosen)
{
    const class_settings expected{.level = chosen.level, .quick = chosen.quick};
    join joined;
    for (const auto& folder : chosen.folders) {
        for (const auto& file : results_files_in(folder)) {
            join_file(joined, file, expected);
        }
    }
    join_class(joined, chosen.class_dir);
    if (joined.file_of.empty() && joined.problems.empty()) {
        joined.problems.emplace_back(
            "no learner's results file (LEARNER.json, written by --results) in " +
            shown_inline(chosen.folders.front(), 200));
    }
    if (!joined.problems.empty()) {
        std::string words = "cannot join the results:";
        for (const auto& problem : joined.problems) {
            words += "\n  " + problem;
        }
        throw std::runtime_error(words);
    }
    std::set<std::string> left_out;
    for (const auto& learner : joined.table) {
        left_out.insert(learner.left_out.begin(), learner.left_out.end());
    }
    check_writable({chosen.csv});
    return show_class(chosen, joined.table, left_out);
}

int check(const settings& chosen)
{
    const int status = chosen.merge       ? (merge_class(chosen) ? 0 : 1)
                       : chosen.class_dir ? check_class(chosen)
                                          : check_one(chosen);
    if (status > 1) {
        return status; // a stop signal's, said already
    }
    if (!std::cout.flush()) {
        say("cannot write to standard output");
        return 2;
    }
    return status;
}

// A fault of the checker that stopped it before or between its checks: the
// results files of the command line say so too.
void write_fault(const std::vector<std::string>& args, const std::string& words)
{
    const check_results failed{.error = words, .checker_failed = true};
    for (std::size_t at = 0; at + 1 < args.size(); ++at) {
        try {
            if (args[at] == "--json") {
                write_file(args[at + 1], exercism_json(failed));
            } else if (args[at] == "--gradescope") {
                write_file(args[at + 1], gradescope_json(failed));
            }
        } catch (const std::runtime_error&) {
            // said already: the check failed
        }
    }
}

} // namespace

// suite_check's own errors end it with status 2, each said through say(): a
// usage_error with the usage after it, a checker_fault as the checker's own
// failure (which the results files of the command line then hold too), and
// any other exception in its own words.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        seal_this_process();
        if (std::find(args.begin(), args.end(), "--help") != args.end()) {
            std::cout << usage() << std::flush;
            if (!std::cout) {
                say("cannot write to standard output");
                return 2;
            }
            return 0;
        }
        const settings chosen = parse(args);
        set_sealing(chosen.seal);
        // What this system does not let the seal promise, said once.
        std::cerr << sealing_notice(::isatty(STDERR_FILENO) != 0) << std::flush;
        if (chosen.seal.sandbox) {
            if (const std::string problem = sandbox_problem(); !problem.empty()) {
                say(problem);
                return 2;
            }
        }
        const int status = check(chosen);
        sweep_strays();
        // A folder of a case that could not be removed (a file made immutable):
        // the checker's fault, named with what to do.
        if (const std::vector<std::string> left = folders_left(); !left.empty()) {
            for (const auto& folder : left) {
                say("cannot remove the case folder " + folder +
                    "; remove it by hand (as root, chattr -R -i on it first where a file in it "
                    "was made immutable)");
            }
            return 2;
        }
        return status;
    } catch (const usage_error& error) {
        say(error.what());
        std::cerr << usage();
        return 2;
    } catch (const checker_fault& error) {
        const std::string words = "the checker itself failed (" + std::string(error.what()) + ")";
        say(words);
        write_fault(args, words);
        return 2;
    } catch (const std::exception& error) {
        say(error.what());
        return 2;
    }
}
