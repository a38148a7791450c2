// A case run, and judged in plain words: what was typed, what came out, what
// should have, and where the two first differ.

#include "judge.hpp"

#include "render.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace checker {
namespace {

// What standard error must hold.
enum class err_rule {
    exact,    // these bytes
    empty,    // nothing
    any,      // anything: words the exercise leaves open beside a valid result
    one_line, // one line "<program>: ...", the failure rule's shape
};

// One outcome that passes a case at a level.
struct expectation {
    std::string out;
    int status = 0;
    err_rule rule = err_rule::empty;
    std::string err{};     // for err_rule::exact
    bool exercise = false; // the exercise's own outcome of a mended row
};

// Our own outcome of the row, as strictly as `level` asks.
expectation ours(const run_case& row, check_level level)
{
    expectation expected{.out = as_written(row.out), .status = row.status};
    const bool words_given = row.err.has_value() && !row.err->empty();
    if (level == check_level::exact && row.err.has_value()) {
        expected.rule = row.err->empty() ? err_rule::empty : err_rule::exact;
        expected.err = as_written(*row.err);
    } else if (row.status != 0) {
        expected.rule = err_rule::one_line;
    } else {
        expected.rule = words_given ? err_rule::any : err_rule::empty;
    }
    return expected;
}

// The outcomes that pass the row at `level`: none at all for a row whose
// input the exercise leaves open, below the row's level, where only the
// checks common to every case count.
std::vector<expectation> expectations(const run_case& row, check_level level)
{
    if (level >= row.level) {
        return {ours(row, level)};
    }
    if (row.exercise) {
        return {{.out = as_written(row.exercise->out),
                 .status = row.exercise->status,
                 .exercise = true},
                ours(row, check_level::sound)};
    }
    return {};
}

// `text` with the leading zeros of each exponent dropped ("e+06" is "e+6"):
// the exercise leaves the number of exponent digits open.
std::string without_exponent_zeros(const std::string& text)
{
    std::string plain;
    const auto digit = [&](std::size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0;
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        plain += text[at];
        const bool exponent = (text[at] == 'e' || text[at] == 'E') && at > 0 && digit(at - 1) &&
                              at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-');
        if (exponent) {
            plain += text[++at];
            while (text.size() > at + 2 && text[at + 1] == '0' && digit(at + 2)) {
                ++at;
            }
        }
    }
    return plain;
}

bool same_output(const std::string& expected, const std::string& actual, check_level level)
{
    return level == check_level::exact
               ? expected == actual
               : without_exponent_zeros(expected) == without_exponent_zeros(actual);
}

// One line that names the program: the shape of every diagnostic.
bool is_diagnostic(const std::string& err, const std::string& program)
{
    return err.starts_with(program + ": ") && err.ends_with(as_written("\n")) &&
           std::count(err.begin(), err.end(), '\n') == 1;
}

bool err_meets(const expectation& expected, const std::string& err, const std::string& program)
{
    switch (expected.rule) {
    case err_rule::exact:
        return err == expected.err;
    case err_rule::empty:
        return err.empty();
    case err_rule::any:
        return true;
    case err_rule::one_line:
        return is_diagnostic(err, program);
    }
    return false;
}

bool meets(const expectation& expected, const run_result& got, const std::string& program,
           check_level level)
{
    return got.status == expected.status && same_output(expected.out, got.out, level) &&
           err_meets(expected, got.err, program);
}

std::string seconds(std::chrono::milliseconds limit)
{
    // "5 s", or "2.5 s": at most one decimal, none when it is 0.
    std::array<char, 32> words{};
    const double count = static_cast<double>(limit.count()) / 1000;
    const int written = std::snprintf(words.data(), words.size(), "%.*f s",
                                      limit.count() % 1000 / 100 != 0 ? 1 : 0, count);
    return written > 0 ? std::string(words.data()) : std::to_string(limit.count()) + " ms";
}

std::string signal_words(int signal)
{
    static const std::vector<std::pair<int, const char*>> names{
        {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"},   {SIGILL, "SIGILL"},
        {SIGBUS, "SIGBUS"},   {SIGKILL, "SIGKILL"}, {SIGTERM, "SIGTERM"}, {SIGPIPE, "SIGPIPE"},
        {SIGXFSZ, "SIGXFSZ"}, {SIGXCPU, "SIGXCPU"}, {SIGTRAP, "SIGTRAP"}};
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const auto& entry) { return entry.first == signal; });
    const std::string name =
        found != names.end() ? found->second : "number " + std::to_string(signal);
    return "it crashed: signal " + name + " (" + ::strsignal(signal) + ") ended it";
}

// The last line of `text` that is not empty, with the line ends that follow
// it; all of `text` when no line end comes before that line, or when `text`
// holds nothing but line ends.
std::string last_line(const std::string& text)
{
    const std::size_t end = text.find_last_not_of('\n');
    const std::size_t start = end == std::string::npos ? 0 : text.rfind('\n', end);
    return start == std::string::npos || end == std::string::npos ? text : text.substr(start + 1);
}

// What went wrong with the run itself, whatever it wrote: each a line of words.
std::vector<std::string> run_problems(const case_run& run)
{
    std::vector<std::string> problems;
    const run_result& got = run.result;
    if (run.unseen_awaited && !run.unseen_typed.empty()) {
        problems.emplace_back("\"" + shown_inline(last_line(run.unseen)) +
                              "\" was not visible before the program read: flush standard output "
                              "before reading");
    } else if (run.unseen_awaited) {
        problems.emplace_back("\"" + shown_inline(last_line(run.unseen)) +
                              "\" did not appear while standard input stayed open: the program "
                              "must answer without waiting for more input");
    }
    if (run.ran_on) {
        problems.emplace_back("it was still running after " + seconds(run.time_limit) +
                              ", though it needs no input and its standard input stayed open: it "
                              "must end by itself");
    }
    if (got.output_cut) {
        problems.emplace_back("it wrote more than the checker keeps of one run, and was stopped");
    } else if (got.timed_out) {
        problems.emplace_back("it did not end within " + seconds(run.time_limit) +
                              " after its input ended, and was stopped");
    } else if (got.signal != 0) {
        problems.push_back(signal_words(got.signal));
    }
    return problems;
}

std::string status_words(const run_result& got)
{
    if (got.timed_out || got.output_cut) {
        return "none (it was stopped)";
    }
    if (got.signal != 0) {
        return "none (ended by a signal)";
    }
    return std::to_string(got.status);
}

// The parts of the run that differ from `expected`, each with both sides shown.
std::string differences(const expectation& expected, const run_result& got,
                        const std::string& program, check_level level)
{
    std::string words;
    if (!same_output(expected.out, got.out, level)) {
        const std::size_t at = first_difference(expected.out, got.out).value_or(0);
        words += "  standard output, expected:\n" + shown_block(expected.out, "    ") +
                 "  standard output, actual:\n" +
                 shown_block(got.out, "    ", at, difference_in_words(expected.out, got.out, at));
    }
    if (!err_meets(expected, got.err, program)) {
        switch (expected.rule) {
        case err_rule::exact: {
            const std::size_t at = first_difference(expected.err, got.err).value_or(0);
            words +=
                "  standard error, expected:\n" + shown_block(expected.err, "    ") +
                "  standard error, actual:\n" +
                shown_block(got.err, "    ", at, difference_in_words(expected.err, got.err, at));
            break;
        }
        case err_rule::one_line:
            words += "  standard error must hold one line that starts with \"" + program +
                     ": \" and says what went wrong; it holds:\n" + shown_block(got.err, "    ");
            break;
        default:
            words += "  standard error must stay empty; it holds:\n" + shown_block(got.err, "    ");
            break;
        }
    }
    if (got.status != expected.status) {
        words += "  exit status: expected " + std::to_string(expected.status) + ", got " +
                 status_words(got) + "\n";
    }
    return words;
}

// The message of a failed case.
std::string failure(const run_case& row, const case_run& run,
                    const std::vector<expectation>& passing, check_level level)
{
    std::string words = case_setting(row);
    for (const auto& problem : run_problems(run)) {
        words += "  " + problem + "\n";
    }
    // Nothing was typed after the prompt that never appeared: what came next
    // says nothing more.
    if (passing.empty() || run.unseen_awaited) {
        if (!run.result.out.empty()) {
            words += "  what it wrote to standard output:\n" + shown_block(run.result.out, "    ");
        }
        return words;
    }
    const expectation& shown = passing.front();
    if (shown.exercise) {
        words += "  (expected: what the exercise asks for)\n";
    }
    words += differences(shown, run.result, row.program, level);
    if (passing.size() > 1) {
        words += "  also accepted at this level: a failure by the rule, with standard output\n" +
                 shown_block(passing[1].out, "    ") + "  one line \"" + row.program +
                 ": ...\" on standard error, and exit status " + std::to_string(passing[1].status) +
                 "\n";
    }
    return words;
}

} // namespace

std::string as_written(const std::string& text)
{
    if (!windows_programs) {
        return text;
    }
    std::string written;
    for (const char c : text) {
        if (c == '\n') {
            written += '\r';
        }
        written += c;
    }
    return written;
}

case_run execute(const command& words, const run_case& row, const run_options& options,
                 std::chrono::milliseconds time_limit)
{
    run_options these = options;
    these.files = row.files;
    these.time_limit = std::max(time_limit, row.time_limit);
    case_run run{.time_limit = these.time_limit};
    if (row.kind == run_kind::dialogue) {
        these.input = row.input;
        run.result = run_command(words, these);
        return run;
    }
    program_run program(words, these);
    if (row.kind == run_kind::without_input) {
        run.ran_on = !program.wait_for_end(these.time_limit);
    }
    for (const auto& [awaited, typed] : row.steps) {
        if (!program.wait_for_output(as_written(awaited), these.time_limit)) {
            run.unseen_awaited = !program.ended();
            run.unseen = awaited;
            run.unseen_typed = typed;
            break;
        }
        program.type(typed);
    }
    run.result = program.finish(these.time_limit);
    return run;
}

verdict judge(const run_case& row, const case_run& run, check_level level)
{
    const run_result& got = run.result;
    if (got.exec_errno != 0) {
        return {.passed = false,
                .message = case_setting(row) +
                           "  it could not be started: " + std::strerror(got.exec_errno) +
                           (got.exec_errno == ENOEXEC ? " (a script needs a #! line)" : "") + "\n"};
    }
    const std::vector<expectation> passing = expectations(row, level);
    const bool run_ok = run_problems(run).empty();
    const bool any_met =
        passing.empty() ||
        std::any_of(passing.begin(), passing.end(), [&](const expectation& expected) {
            return meets(expected, got, row.program, level);
        });
    if (run_ok && any_met) {
        return {.passed = true, .message = ""};
    }
    return {.passed = false, .message = failure(row, run, passing, level)};
}

namespace {

// The files of the case's folder, in words.
std::string files_setting(const run_case& row)
{
    std::string words;
    const std::string file = input_file_of(row.program);
    if (row.files.empty() && !file.empty()) {
        words += "  there is no " + file + " in its folder\n";
    }
    for (const auto& [name, content] : row.files) {
        if (name.ends_with('/')) {
            words += "  " + name.substr(0, name.size() - 1) + " is a folder\n";
        } else if (name.ends_with('@')) {
            words += "  " + name.substr(0, name.size() - 1) + " is a link to " + content + "\n";
        } else {
            words += "  " + name +
                     " holds: " + (content.empty() ? "nothing" : shown_inline(content)) + "\n";
        }
    }
    return words;
}

} // namespace

std::string case_setting(const run_case& row)
{
    std::string words = files_setting(row);
    const std::string file = input_file_of(row.program);
    if (row.kind == run_kind::without_input) {
        words += "  nothing was typed, and its standard input stayed open\n";
    } else if (row.kind == run_kind::interactive) {
        std::string typed;
        for (const auto& [awaited, answer] : row.steps) {
            if (!answer.empty()) {
                typed += (typed.empty() ? "" : ", then ") + shown_inline(answer);
            }
        }
        words += "  typed, each answer once the output before it had appeared: " + typed;
        words += row.steps.back().second.empty() ? ", then it waited with the input open\n" : "\n";
    } else if (file.empty()) {
        words +=
            "  typed: " +
            (row.input.empty() ? "nothing (the input ended at once)" : shown_inline(row.input)) +
            "\n";
    }
    return words;
}

} // namespace checker
