// A case run, and judged in plain words: what was typed, what came out, what
// should have, and where the two first differ.

#include "judge.hpp"

#include "case_limits.hpp"
#include "render.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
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
    bool exercise = false; // the exercise's own outcome of a row where ours differs
    bool reading = false;  // another output a faithful program may write (case_row::readings)
    // Input the exercise leaves open: `out` is only the start of the output
    // (what the exercise writes before the read), and the run must end
    // normally, in any way.
    bool open = false;
    // For an open expectation: what the exercise writes after the read in
    // any case, found after the start unless the run stops by the suite's rule.
    std::string closing{};
};

// total_from_file leaves its loop on any word that is no number, and then
// writes its total.
std::string closing_of(const case_row& row)
{
    const std::string total_line = totalled("", "");
    return row.program == "total_from_file" ? total_line.substr(0, total_line.size() - 1) : "";
}

// The prompts after which the programs read, as the tables' interactive rows
// await them: of what each step that types an answer awaits, its last line
// (with its line end, where the text ends with one).
const std::vector<std::string>& prompts()
{
    static const std::vector<std::string> found = [] {
        std::vector<std::string> all;
        for (const case_row& row : all_cases()) {
            for (const auto& [awaited, typed] : row.steps) {
                const std::size_t line_end = awaited.size() < 2
                                                 ? std::string::npos
                                                 : awaited.rfind('\n', awaited.size() - 2);
                std::string prompt =
                    line_end == std::string::npos ? awaited : awaited.substr(line_end + 1);
                if (!typed.empty() && !prompt.empty() &&
                    std::find(all.begin(), all.end(), prompt) == all.end()) {
                    all.push_back(std::move(prompt));
                }
            }
        }
        return all;
    }();
    return found;
}

// Where the last prompt of `out` ends; 0 when it has none.
std::size_t last_prompt_end(const std::string& out)
{
    std::size_t end = 0;
    for (const std::string& prompt : prompts()) {
        if (const std::size_t at = out.rfind(prompt); at != std::string::npos) {
            end = std::max(end, at + prompt.size());
        }
    }
    return end;
}

// Whether a prompt starts at offset `at` of `out`.
bool prompt_at(const std::string& out, std::size_t at)
{
    return std::any_of(prompts().begin(), prompts().end(), [&](const std::string& prompt) {
        return out.compare(at, prompt.size(), prompt) == 0;
    });
}

// What the exercise writes before the read whose outcome it leaves open.
// A refusal writes nothing after that read, so it is all of our output (but
// the line end that total_from_file writes to end its listing); a valid
// result of our own follows the last prompt.

std::string before_open_read(const case_row& row)
{
    if (row.status != 0) {
        const bool ends_listing = !input_file_of(row.program).empty() && row.out.ends_with('\n');
        return ends_listing ? row.out.substr(0, row.out.size() - 1) : row.out;
    }
    return row.out.substr(0, last_prompt_end(row.out));
}

// Our own outcome of the row, as strictly as `level` asks.
expectation ours(const case_row& row, check_level level)
{
    expectation expected{.out = as_written(row.out), .status = row.status};
    const bool words_given = row.err.has_value() && !row.err->empty();
    if (level == check_level::exact && row.err.has_value()) {
        expected.rule = row.err->empty() ? err_rule::empty : err_rule::exact;
        expected.err = as_written(written_err(row));
    } else if (row.status != 0) {
        expected.rule = err_rule::one_line;
    } else {
        expected.rule = words_given ? err_rule::any : err_rule::empty;
    }
    return expected;
}

// The outcomes that pass the row at `level`. Below the row's level, on input
// the exercise leaves open, the output must start with what the exercise
// writes before that read, and the run must end normally.
std::vector<expectation> expectations(const case_row& row, check_level level)
{
    if (row.no_number_line) {
        return {{.out = "", .open = true}};
    }
    if (level >= row.level) {
        return {ours(row, level)};
    }
    if (!row.readings.empty()) {
        std::vector<expectation> passing{ours(row, check_level::sound)};
        std::transform(row.readings.begin(), row.readings.end(), std::back_inserter(passing),
                       [](const std::string& out) {
                           return expectation{.out = as_written(out), .reading = true};
                       });
        return passing;
    }
    if (row.exercise) {
        return {{.out = as_written(row.exercise->out),
                 .status = row.exercise->status,
                 .exercise = true},
                ours(row, check_level::sound)};
    }
    return {{.out = as_written(before_open_read(row)),
             .open = true,
             .closing = as_written(closing_of(row))}};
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

// The run ended as a program may end: with status 0, or by the suite's rule
// for bad input (status 1 and one line "<program>: ..." on standard error).
bool ends_normally(const run_result& got, const std::string& program)
{
    return got.status == 0 || (got.status == 1 && is_diagnostic(got.err, program));
}

// The run did not end by itself: it was stopped, or a signal ended it.
bool stopped(const run_result& got)
{
    return got.timed_out || got.output_cut || got.signal != 0;
}

// Standard error holds an interpreter's report of an uncaught exception: a
// Python traceback, a Java exception "in thread", or a stack of JavaScript
// or Java frames ("    at ...").
bool uncaught_exception(const std::string& err)
{
    return err.starts_with("Traceback (most recent call last):") ||
           err.find("\nTraceback (most recent call last):") != std::string::npos ||
           err.starts_with("Exception in thread \"") ||
           err.find("\nException in thread \"") != std::string::npos ||
           err.find("\n    at ") != std::string::npos;
}

// The run ended as the row allows: where the exercise leaves the ending
// open (no_number_line), in any words with any status, but neither stopped
// nor by an uncaught exception; else as a program may end.
bool ends_in_order(const run_result& got, const case_row& row)
{
    if (row.no_number_line) {
        return !stopped(got) && !uncaught_exception(got.err);
    }
    return ends_normally(got, row.program);
}

bool starts_the_same(const std::string& expected, const std::string& actual)
{
    return without_exponent_zeros(actual).starts_with(without_exponent_zeros(expected));
}

// An open expectation's closing words stand after its start, unless the run
// stopped by the suite's rule.
bool closed(const expectation& expected, const run_result& got)
{
    return got.status != 0 ||
           got.out.find(expected.closing, expected.out.size()) != std::string::npos;
}

// The number of the first line of `out` that is a number and nothing else
// (blanks around it aside), counting from 1; 0 when there is none.
std::size_t number_line(const std::string& out)
{
    std::size_t count = 0;
    for (std::size_t start = 0; start < out.size();) {
        std::size_t end = out.find('\n', start);
        end = end == std::string::npos ? out.size() : end;
        ++count;
        std::string text = out.substr(start, end - start);
        const std::size_t first = text.find_first_not_of(" \t\r");
        if (first != std::string::npos) {
            text = text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
            char* stop = nullptr;
            [[maybe_unused]] const double number = std::strtod(text.c_str(), &stop);
            if (stop == text.c_str() + text.size()) {
                return count;
            }
        }
        start = end + 1;
    }
    return 0;
}

bool meets(const expectation& expected, const run_result& got, const case_row& row,
           check_level level)
{
    if (expected.open) {
        return starts_the_same(expected.out, got.out) && closed(expected, got) &&
               ends_in_order(got, row) && (!row.no_number_line || number_line(got.out) == 0);
    }
    return got.status == expected.status && same_output(expected.out, got.out, level) &&
           err_meets(expected, got.err, row.program);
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

// A limit that stopped the run, as a cause: "stopped: it took more than
// 1024 MiB of memory", or the limit's own words up to their first comma.
std::string limit_title(const std::string& limit_hit)
{
    const std::string memory = "its memory grew past ";
    if (limit_hit.starts_with(memory)) {
        const std::size_t end = limit_hit.find(',', memory.size());
        return "stopped: it took more than " +
               limit_hit.substr(memory.size(), end - memory.size()) + " of memory";
    }
    return "stopped: " + limit_hit.substr(0, limit_hit.find(','));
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

std::string bytes_words(std::size_t bytes)
{
    return bytes >= (std::size_t{1} << 20U) ? std::to_string(bytes >> 20U) + " MiB"
           : bytes >= 1024                  ? std::to_string(bytes >> 10U) + " KiB"
                                            : std::to_string(bytes) + " bytes";
}

// A run stopped for the size of its output, in words: how much it wrote,
// how much was expected, and whether it was still writing.
std::string cut_words(const observed_run& run)
{
    const run_result& got = run.result;
    const std::string expected =
        "where the longest valid output is " + bytes_words(run.expected_size) +
        (run.input_size == 0
             ? ""
             : " and what it may echo of its " + bytes_words(run.input_size) + " of input") +
        ", it wrote ";
    if (got.still_writing) {
        return expected + "more than " + bytes_words(got.written) +
               " and was still writing when stopped: its output does not end, as in an endless "
               "loop";
    }
    return expected + bytes_words(got.written) + " in all; more than " +
           bytes_words(run.output_cap) + " of output is never valid, so it was stopped there";
}

// What went wrong with the run itself, whatever it wrote: each a line of words.
std::vector<std::string> run_problems(const observed_run& run)
{
    std::vector<std::string> problems;
    const run_result& got = run.result;
    if (run.unseen_awaited && !run.unseen_typed.empty()) {
        problems.emplace_back(
            "\"" + shown_inline(last_line(run.unseen)) +
            "\" had not appeared while the program waited for input: either standard output is "
            "not flushed before the read, or the program reads its input before it writes this "
            "prompt. Write the prompt, flush standard output, then read");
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
        problems.push_back(cut_words(run));
    } else if (!got.limit_hit.empty()) {
        problems.push_back(got.limit_hit);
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

std::string lines_count(const std::string& text)
{
    const auto count =
        std::count(text.begin(), text.end(), '\n') + (text.empty() || text.ends_with('\n') ? 0 : 1);
    return count == 1 ? "one line" : std::to_string(count) + " lines";
}

// How the run ended, when that is not as the row allows: with its standard
// error, where a traceback or an abort tells why, cut in the middle so that
// its last lines (the exception) show.
std::string abnormal_ending(const run_result& got, const case_row& row)
{
    std::string words =
        row.no_number_line
            ? "  it ended on an uncaught exception, with exit status " +
                  std::to_string(got.status) +
                  ". The exercise lets it end in any orderly way: any words, on either stream, "
                  "with any exit status\n"
            : "  it did not end normally: exit status " + std::to_string(got.status) + ", and " +
                  (got.err.empty() ? "nothing" : lines_count(got.err)) +
                  " on standard error. A program ends with exit status 0, or stops on bad "
                  "input with exit status 1 and one line \"" +
                  row.program + ": ...\" on standard error\n";
    if (!got.err.empty()) {
        words += "  what it wrote to standard error:\n" + shown_ends(got.err, "    ");
    }
    return words;
}

// What an open row asks, where the run does not meet it.
std::string open_differences(const expectation& expected, const run_result& got,
                             const case_row& row)
{
    std::string words;
    if (!starts_the_same(expected.out, got.out)) {
        const std::size_t at = first_difference(expected.out, got.out).value_or(0);
        words += "  the exercise leaves open what follows this input, but not what comes "
                 "before it: standard output must start with\n" +
                 shown_block(expected.out, "    ", at, "", false) + "  standard output, actual:\n" +
                 shown_block(got.out, "    ", at, difference_in_words(expected.out, got.out, at));
    }
    if (starts_the_same(expected.out, got.out) && !closed(expected, got)) {
        words += "  after what it read, the exercise writes \"" + shown_inline(expected.closing) +
                 "\" and the total in any case; standard output holds:\n" +
                 shown_block(got.out, "    ");
    }
    if (const std::size_t line = row.no_number_line ? number_line(got.out) : 0; line != 0) {
        words += "  the exercise lets it end in any orderly way, but with no number written "
                 "for a quotient that does not exist; line " +
                 std::to_string(line) + " of standard output is a number:\n" +
                 shown_block(got.out, "    ");
    }
    if (!ends_in_order(got, row) && !stopped(got)) {
        words += abnormal_ending(got, row);
    }
    return words;
}

// The parts of the run that differ from `expected`, each with both sides shown.
std::string differences(const expectation& expected, const run_result& got, const case_row& row,
                        check_level level)
{
    if (expected.open) {
        return open_differences(expected, got, row);
    }
    const std::string& program = row.program;
    std::string words;
    if (!same_output(expected.out, got.out, level)) {
        const std::size_t at = first_difference(expected.out, got.out).value_or(0);
        words += "  standard output, expected:\n" +
                 shown_block(expected.out, "    ", at, "", false) + "  standard output, actual:\n" +
                 shown_block(got.out, "    ", at, difference_in_words(expected.out, got.out, at));
    }
    if (!ends_normally(got, program) && !stopped(got)) {
        return words + abnormal_ending(got, row) + "  exit status: expected " +
               std::to_string(expected.status) + ", got " + status_words(got) + "\n";
    }
    if (!err_meets(expected, got.err, program)) {
        switch (expected.rule) {
        case err_rule::exact: {
            const std::size_t at = first_difference(expected.err, got.err).value_or(0);
            words +=
                "  standard error, expected:\n" + shown_block(expected.err, "    ", at, "", false) +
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
std::string failure(const case_row& row, const observed_run& run,
                    const std::vector<expectation>& passing, check_level level)
{
    std::string words = case_setting(row);
    for (const auto& problem : run_problems(run)) {
        words += "  " + problem + "\n";
    }
    // Nothing was typed after the prompt that never appeared: what came next
    // says nothing more.
    if (run.unseen_awaited) {
        if (!run.result.out.empty()) {
            words += "  what it wrote to standard output:\n" + shown_block(run.result.out, "    ");
        }
        return words;
    }
    const expectation& shown = passing.front();
    if (shown.exercise) {
        words += "  (expected: what the exercise asks for)\n";
    }
    words += differences(shown, run.result, row, level);
    for (std::size_t i = 1; i < passing.size() && passing[i].reading; ++i) {
        words += "  also accepted at this level, where the exercise is silent: standard output\n" +
                 shown_block(passing[i].out, "    ") +
                 "  with nothing on standard error and exit "
                 "status 0\n";
    }
    if (passing.size() > 1 && !passing[1].reading) {
        words += "  also accepted at this level: stopping on this input by the suite's rule for "
                 "bad input, with standard output\n" +
                 shown_block(passing[1].out, "    ") + "  one line \"" + row.program +
                 ": ...\" on standard error, and exit status " + std::to_string(passing[1].status) +
                 "\n";
    }
    return words;
}

bool number_character(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.' || c == 'e' || c == 'E' ||
           c == '+' || c == '-';
}

bool holds_digits(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The number written around offset `at` of `text`, or nothing.
std::string number_around(const std::string& text, std::size_t at)
{
    std::size_t start = std::min(at, text.size());
    while (start > 0 && number_character(text[start - 1])) {
        --start;
    }
    std::size_t end = start;
    while (end < text.size() && number_character(text[end])) {
        ++end;
    }
    const std::string number = text.substr(start, end - start);
    return holds_digits(number) ? number : "";
}

bool blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The word of `text` around offset `at`, between the white space before and
// after it; the one white-space byte at `at`, where there is one.
std::string word_around(const std::string& text, std::size_t at)
{
    if (at >= text.size() || blank(text[at])) {
        return text.substr(std::min(at, text.size()), 1);
    }
    std::size_t start = at;
    while (start > 0 && !blank(text[start - 1])) {
        --start;
    }
    std::size_t end = at;
    while (end < text.size() && !blank(text[end])) {
        ++end;
    }
    return text.substr(start, end - start);
}

// A word of the output that the program writes back from its input (a
// city's name): what differs there differs with the input.
bool echoed(const std::string& word, const case_row& row)
{
    return word.size() > 1 && !holds_digits(word) && input_of(row).find(word) != std::string::npos;
}

std::string quoted(const std::string& word)
{
    return "\"" + shown_inline(word, 30) + "\"";
}

// Where the output first differs, and what differs there: the word expected
// and the word written, the same words for every case where the same word is
// wrong, whatever was typed; a word written back from the input is named so.
std::string difference_at(const std::string& expected, const std::string& actual, std::size_t at,
                          const case_row& row)
{
    const auto line = std::count(actual.begin(), actual.begin() + static_cast<long>(at), '\n') + 1;
    const std::string where = "in line " + std::to_string(line);
    // A difference just after the end of a word (78.5397 written 78.53975)
    // is in that word.
    const auto goes_on = [&](const std::string& text) {
        return at < text.size() && !blank(text[at]);
    };
    const std::size_t in =
        at > 0 && !blank(actual[at - 1]) && (goes_on(expected) || goes_on(actual)) ? at - 1 : at;
    const std::string wanted = word_around(expected, in);
    const std::string written = word_around(actual, in);
    const std::string wanted_words = echoed(wanted, row) ? "a word of its input" : quoted(wanted);
    if (at >= actual.size()) {
        return "ends early, " + where + ", where " + wanted_words + " is expected";
    }
    const std::string written_words =
        echoed(written, row) ? "a word of its input" : quoted(written);
    if (at >= expected.size()) {
        return "goes on after its end, " + where + ", with " + written_words;
    }
    if (echoed(wanted, row) && echoed(written, row)) {
        return "differs " + where + ", where it writes back its input";
    }
    return "differs " + where + ": " + wanted_words + " expected, " + written_words + " written";
}

// How many bytes of `body` (a word without its sign, in lower case) a plain
// decimal number takes: digits, and for a real number a fraction and an
// exponent.
std::size_t plain_number_length(const std::string& body, bool whole_numbers)
{
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < body.size() && std::isdigit(static_cast<unsigned char>(body[at])) != 0) {
            ++at;
        }
        return at > from;
    };
    const bool whole = digits();
    if (!whole_numbers && at < body.size() && body[at] == '.') {
        ++at;
        if (!digits() && !whole) {
            return 0;
        }
    }
    if (!whole_numbers && at > 0 && at < body.size() && body[at] == 'e') {
        const std::size_t before = at++;
        if (at < body.size() && (body[at] == '+' || body[at] == '-')) {
            ++at;
        }
        if (!digits()) {
            at = before;
        }
    }
    return at;
}

// What reads as a number in part: a word that starts as a number and goes on
// with what cannot continue one (5abc, 0x10, 1.5-2, and for a reader of
// whole numbers 2.5), a leading zero (010), or a word that names no number
// (inf, nan): the example of each form the word holds.
std::vector<std::string> forms_read_in_part(const std::string& word, bool whole_numbers)
{
    std::string lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    const std::size_t sign = lower.starts_with('+') || lower.starts_with('-') ? 1 : 0;
    const std::string body = lower.substr(sign);
    if (body.starts_with("inf") || body.starts_with("nan")) {
        return whole_numbers ? std::vector<std::string>{}
                             : std::vector<std::string>{"inf or nan is no number at all"};
    }
    if (body.starts_with("0x")) {
        return {"0x10 is 0 (the x ends it)"};
    }
    std::vector<std::string> forms;
    if (body.size() > 1 && body[0] == '0' &&
        std::isdigit(static_cast<unsigned char>(body[1])) != 0) {
        forms.emplace_back("010 is ten");
    }
    const std::size_t length = plain_number_length(body, whole_numbers);
    if (length == 0 || length == body.size()) {
        return forms;
    }
    const char next = body[length];
    if (next == '+' || next == '-') {
        forms.emplace_back(whole_numbers ? "5-3 is 5 then -3" : "1.5-2 is 1.5 then -2");
    } else if (whole_numbers && (next == '.' || next == 'e')) {
        forms.emplace_back("2.5 is 2 (the point ends a whole number), and 1e3 is 1");
    } else {
        forms.emplace_back("5abc is 5");
    }
    return forms;
}

// Whether `word` is a plain decimal number, whole or real, with its sign.
bool plain_number(const std::string& word)
{
    const std::size_t sign = word.starts_with('+') || word.starts_with('-') ? 1 : 0;
    std::string body = word.substr(sign);
    std::transform(body.begin(), body.end(), body.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return !body.empty() && plain_number_length(body, false) == body.size();
}

// The programs that read numbers: those whose valid run, the first row of
// their table, gives them nothing but numbers; and of them those that read
// whole numbers only.
bool reads_numbers(const std::string& program)
{
    static const std::map<std::string, bool> by_program = [] {
        std::map<std::string, bool> numbers;
        for (const case_row& row : all_cases()) {
            if (row.kind == run_kind::interactive || numbers.contains(row.program)) {
                continue;
            }
            std::istringstream words(input_of(row));
            bool all_numbers = !input_of(row).empty();
            for (std::string word; words >> word;) {
                all_numbers = all_numbers && plain_number(word);
            }
            numbers[row.program] = all_numbers;
        }
        return numbers;
    }();
    const auto found = by_program.find(program);
    return found != by_program.end() && found->second;
}

bool reads_whole_numbers(const std::string& program)
{
    return program != "circle_area" && program != "grade_lookup" && program != "grade_printer" &&
           program != "total_from_file";
}

// The forms of number in the case's input that the reading rule takes only
// in part, each named once by its example.
std::vector<std::string> forms_read_in_part(const case_row& row)
{
    std::vector<std::string> forms;
    if (!reads_numbers(row.program)) {
        return forms;
    }
    std::string input = input_of(row);
    std::replace_if(input.begin(), input.end(), blank, ' ');
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find(' ', start), input.size());
        for (auto& form : forms_read_in_part(input.substr(start, end - start),
                                             reads_whole_numbers(row.program))) {
            if (std::find(forms.begin(), forms.end(), form) == forms.end()) {
                forms.push_back(std::move(form));
            }
        }
        start = end + 1;
    }
    return forms;
}

std::string reading_hint(const std::vector<std::string>& forms)
{
    std::string examples;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        examples += (i == 0 ? "" : i + 1 == forms.size() ? " and " : ", ") + forms[i];
    }
    return "a number is read up to the first character that cannot continue it: " + examples +
           "; what follows stays for the next read";
}

// The value that all of `text` writes, if it is a number.
std::optional<double> value_of(const std::string& text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    char* stop = nullptr;
    const double value = std::strtod(text.c_str(), &stop);
    return stop == text.c_str() + text.size() && std::isfinite(value) ? std::optional(value)
                                                                      : std::nullopt;
}

// `value` with six significant digits, trailing zeros dropped, as %g writes it.
std::string six_digits(double value)
{
    std::array<char, 64> text{};
    const int written = std::snprintf(text.data(), text.size(), "%g", value);
    return written > 0 ? std::string(text.data()) : "";
}

// A number written in the user's locale: a decimal comma, or digits
// grouped, where the expected word holds the same digits.
bool written_in_a_locale(const std::string& wanted, const std::string& written)
{
    const auto digits_of = [](std::string word) {
        std::erase_if(word, [](char c) { return c == '.' || c == ','; });
        return word;
    };
    return wanted != written && holds_digits(wanted) &&
           written.find_first_of(".,") != std::string::npos &&
           digits_of(wanted) == digits_of(written);
}

// A hint at an output that differs where `at` is, from what the bytes there
// show: a blank or a carriage return before a line end, a number written in
// the user's locale, the same value written with other digits, a number
// read in part, or a value that differs.
std::string output_hint(const std::string& expected, const std::string& actual, std::size_t at,
                        const case_row& row)
{
    const char wrote = at < actual.size() ? actual[at] : '\0';
    const bool line_ends = at >= expected.size() || expected[at] == '\n';
    if (wrote == ' ' && line_ends) {
        return "a blank at the end of a line: the line must end right after its last word";
    }
    if (wrote == '\r' && line_ends) {
        return R"(CR LF line ends (\r\n): a line ends with \n alone)";
    }
    if (!row.locale.empty() &&
        written_in_a_locale(word_around(expected, at), word_around(actual, at))) {
        return "a number written in the user's locale: this case runs with LC_ALL=" + row.locale +
               ", where " + word_around(expected, at) + " is written " + word_around(actual, at) +
               "; the numbers are written as in the C locale, whatever the locale";
    }
    const std::string expected_number = number_around(expected, at);
    const std::string actual_number = number_around(actual, at);
    const std::optional<double> expected_value = value_of(expected_number);
    const std::optional<double> actual_value = value_of(actual_number);
    if (!expected_value || !actual_value) {
        return "";
    }
    if (without_exponent_zeros(six_digits(*actual_value)) ==
        without_exponent_zeros(expected_number)) {
        return "real numbers are written with six significant digits, trailing zeros dropped, as "
               "C++ streams and printf's %g write them: " +
               actual_number + " is written " + expected_number;
    }
    // A number read otherwise gives another value, not one a little off (as
    // another pi or another rounding does).
    const double larger = std::max(std::abs(*expected_value), std::abs(*actual_value));
    const bool a_little_off = std::abs(*expected_value - *actual_value) <= 1e-3 * larger;
    if (const auto forms = forms_read_in_part(row); !forms.empty() && !a_little_off) {
        return reading_hint(forms);
    }
    return "the value differs: " + expected_number + " expected, " + actual_number + " written";
}

std::string hint_of(const case_row& row, const observed_run& run, const expectation& expected)
{
    const run_result& got = run.result;
    if (run.unseen_awaited || stopped(got)) {
        return "";
    }
    if (!expected.open && expected.status != 0 && got.status == 0) {
        return "this level asks for the suite's own rule for bad input, which the exercise does "
               "not ask for: no result line, one line \"" +
               row.program +
               ": ...\" on standard error, and exit status 1. A program written to the "
               "exercise alone passes core";
    }
    const bool output_differs =
        !expected.open && !same_output(expected.out, got.out, check_level::core);
    const std::size_t at = output_differs ? first_difference(expected.out, got.out).value_or(0) : 0;
    if (output_differs) {
        if (std::string hint = output_hint(expected.out, got.out, at, row); !hint.empty()) {
            return hint;
        }
    }
    // A number read in part shows where the output ends early after the
    // last read, asks for more there, or ends otherwise than asked; a word
    // that differs
    // tells nothing of how numbers are read, nor does a program that does
    // not get as far as its last read.
    const bool ends_early = output_differs && at >= got.out.size();
    const bool asks_again = output_differs && prompt_at(got.out, at);
    const bool read_all = !output_differs || at >= last_prompt_end(expected.out);
    if ((!output_differs || ends_early || asks_again) && read_all) {
        if (const auto forms = forms_read_in_part(row); !forms.empty()) {
            return reading_hint(forms);
        }
    }
    if (!expected.open && !output_differs && got.status != 0 && expected.status == 0) {
        return "an exit status other than 0: the program must end with status 0 (return 0 "
               "from main)";
    }
    return "";
}

// The name of the exception that an interpreter reports on standard error:
// the last line of a Python traceback, the first of Java's, the line before
// JavaScript's frames; up to its colon.
std::string exception_name(const std::string& err)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < err.size();) {
        const std::size_t end = std::min(err.find('\n', start), err.size());
        if (end > start) {
            lines.push_back(err.substr(start, end - start));
        }
        start = end + 1;
    }
    std::string line;
    const std::string java = "Exception in thread \"";
    const bool python = err.find("Traceback (most recent call last):") != std::string::npos;
    for (std::size_t i = 0; i < lines.size() && line.empty() && !python; ++i) {
        if (lines[i].starts_with(java)) {
            const std::size_t name = lines[i].find("\" ", java.size());
            line = name == std::string::npos ? lines[i] : lines[i].substr(name + 2);
        } else if (lines[i].starts_with("    at ") && i > 0) {
            line = lines[i - 1];
        }
    }
    if (line.empty() && !lines.empty()) {
        line = lines.back();
    }
    return shown_inline(line.substr(0, line.find(':')), 40);
}

// The first thing that went wrong, in words that are the same wherever it
// went wrong the same way.
std::string cause_of(const case_row& row, const observed_run& run, const expectation& expected,
                     check_level level)
{
    const run_result& got = run.result;
    if (run.unseen_awaited) {
        return "\"" + shown_inline(last_line(run.unseen)) + "\" had not appeared when it read";
    }
    if (run.ran_on) {
        return "it did not end by itself";
    }
    if (got.output_cut) {
        return got.still_writing ? "stopped: its output did not end"
                                 : "stopped: it wrote more than " + bytes_words(run.output_cap);
    }
    if (!got.limit_hit.empty()) {
        return limit_title(got.limit_hit);
    }
    if (got.timed_out) {
        return "it did not end in time";
    }
    if (got.signal != 0) {
        return signal_words(got.signal);
    }
    if (uncaught_exception(got.err) && got.status != 0) {
        return "it ended on an uncaught exception: " + exception_name(got.err);
    }
    if (!ends_in_order(got, row)) {
        return "it did not end normally: exit status " + std::to_string(got.status) +
               (got.err.empty() ? ", nothing on standard error" : ", with standard error");
    }
    if (expected.open && !starts_the_same(expected.out, got.out)) {
        return "the output before the read " +
               difference_at(expected.out, got.out,
                             first_difference(expected.out, got.out).value_or(0), row);
    }
    if (expected.open && !closed(expected, got)) {
        return "no total written after the read";
    }
    if (expected.open && row.no_number_line && number_line(got.out) != 0) {
        return "it wrote a number for the quotient";
    }
    if (!expected.open && !same_output(expected.out, got.out, level)) {
        return "standard output " +
               difference_at(expected.out, got.out,
                             first_difference(expected.out, got.out).value_or(0), row);
    }
    if (!err_meets(expected, got.err, row.program)) {
        return got.err.empty() ? "standard error holds nothing" : "standard error differs";
    }
    return "exit status " + std::to_string(got.status) + " where " +
           std::to_string(expected.status) + " is expected";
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

verdict judge(const case_row& row, const observed_run& run, check_level level)
{
    const run_result& got = run.result;
    if (got.exec_errno != 0) {
        return {.passed = false,
                .message = case_setting(row) +
                           "  it could not be started: " + std::strerror(got.exec_errno) +
                           (got.exec_errno == ENOEXEC ? " (a script needs a #! line)" : "") + "\n",
                .cause = std::string("it could not be started: ") + std::strerror(got.exec_errno)};
    }
    const std::vector<expectation> passing = expectations(row, level);
    const bool run_ok = run_problems(run).empty();
    const bool any_met =
        std::any_of(passing.begin(), passing.end(),
                    [&](const expectation& expected) { return meets(expected, got, row, level); });
    if (run_ok && any_met) {
        return {.passed = true, .message = ""};
    }
    return {.passed = false,
            .message = failure(row, run, passing, level),
            .cause = cause_of(row, run, passing.front(), level),
            .hint = hint_of(row, run, passing.front())};
}

namespace {

// The files of the case's folder, in words.
std::string files_setting(const case_row& row)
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

std::string case_setting(const case_row& row)
{
    std::string words = files_setting(row);
    if (!row.locale.empty()) {
        words += "  it ran with LC_ALL=" + row.locale + ", a locale with a decimal comma\n";
    }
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
