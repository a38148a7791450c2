// A case run, and judged in plain words: what was typed, what came out, what
// should have, and where the two first differ.

#include "judge.hpp"

#include "render.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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
std::string closing_of(const run_case& row)
{
    const std::string total_line = totalled("", "");
    return row.program == "total_from_file" ? total_line.substr(0, total_line.size() - 1) : "";
}

// The prompts after which the programs read, as the tables' interactive
// rows await them: what each step that types an answer awaits beyond what
// the step before it awaited.
const std::vector<std::string>& prompts()
{
    static const std::vector<std::string> found = [] {
        std::vector<std::string> all;
        for (const run_case& row : all_cases()) {
            std::string before;
            for (const auto& [awaited, typed] : row.steps) {
                std::string prompt =
                    awaited.starts_with(before) ? awaited.substr(before.size()) : awaited;
                if (!typed.empty() && !prompt.empty() &&
                    std::find(all.begin(), all.end(), prompt) == all.end()) {
                    all.push_back(std::move(prompt));
                }
                before = awaited;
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

// What the exercise writes before the read whose outcome it leaves open.
// A refusal writes nothing after that read, so it is all of our output (but
// the line end that total_from_file writes to end its listing); a valid
// result of our own follows the last prompt.
std::string before_open_read(const run_case& row)
{
    if (row.status != 0) {
        const bool ends_listing = !input_file_of(row.program).empty() && row.out.ends_with('\n');
        return ends_listing ? row.out.substr(0, row.out.size() - 1) : row.out;
    }
    return row.out.substr(0, last_prompt_end(row.out));
}

// Our own outcome of the row, as strictly as `level` asks.
expectation ours(const run_case& row, check_level level)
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
std::vector<expectation> expectations(const run_case& row, check_level level)
{
    if (row.no_number_line) {
        return {{.out = "", .open = true}};
    }
    if (level >= row.level) {
        return {ours(row, level)};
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

bool meets(const expectation& expected, const run_result& got, const run_case& row,
           check_level level)
{
    if (expected.open) {
        return starts_the_same(expected.out, got.out) && closed(expected, got) &&
               ends_normally(got, row.program) &&
               (!row.no_number_line || number_line(got.out) == 0);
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
std::string cut_words(const case_run& run)
{
    const run_result& got = run.result;
    const std::string expected =
        "where the longest valid output is " + bytes_words(run.expected_size) + ", it wrote ";
    if (got.still_writing) {
        return expected + "more than " + bytes_words(got.written) +
               " and was still writing when stopped: its output does not end, as in an endless "
               "loop";
    }
    return expected + bytes_words(got.written) + " in all; more than " +
           bytes_words(run.output_cap) + " of output is never valid, so it was stopped there";
}

// What went wrong with the run itself, whatever it wrote: each a line of words.
std::vector<std::string> run_problems(const case_run& run)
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

// How the run ended, when that is not as a program may end: with its first
// lines of standard error, where a traceback or an abort tells why.
std::string abnormal_ending(const run_result& got, const std::string& program)
{
    std::string words = "  it did not end normally: exit status " + std::to_string(got.status) +
                        ", and " + (got.err.empty() ? "nothing" : lines_count(got.err)) +
                        " on standard error. A program ends with exit status 0, or stops on bad "
                        "input with exit status 1 and one line \"" +
                        program + ": ...\" on standard error\n";
    if (!got.err.empty()) {
        words += "  what it wrote to standard error:\n" + shown_block(got.err, "    ");
    }
    return words;
}

// What an open row asks, where the run does not meet it.
std::string open_differences(const expectation& expected, const run_result& got,
                             const run_case& row)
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
    if (!ends_normally(got, row.program) && !stopped(got)) {
        words += abnormal_ending(got, row.program);
    }
    return words;
}

// The parts of the run that differ from `expected`, each with both sides shown.
std::string differences(const expectation& expected, const run_result& got, const run_case& row,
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
        return words + abnormal_ending(got, program) + "  exit status: expected " +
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
std::string failure(const run_case& row, const case_run& run,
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
    if (passing.size() > 1) {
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
    const bool digits = std::any_of(number.begin(), number.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    return digits ? number : "";
}

// Where the output first differs: the line, and what the expected line says
// before the word or number that differs (its end, on a long line).
std::string place_of(const std::string& expected, std::size_t at)
{
    const std::size_t line_start = at == 0 ? 0 : expected.rfind('\n', at - 1) + 1;
    std::size_t start = at;
    while (start > line_start &&
           std::isalnum(static_cast<unsigned char>(expected[start - 1])) != 0) {
        --start;
    }
    while (start > line_start && number_character(expected[start - 1])) {
        --start;
    }
    constexpr std::size_t shown = 40; // of the words before, at most
    const std::size_t from = std::max(line_start, start > shown ? start - shown : 0);
    const std::string before =
        (from > line_start ? "\u2026" : "") + shown_inline(expected.substr(from, start - from));
    const auto line = std::count(expected.begin(), expected.begin() + static_cast<long>(at), '\n');
    return "in line " + std::to_string(line + 1) +
           (before.empty() ? ", at its start" : ", after \"" + before + "\"");
}

// A word of the input that starts as a number and goes on with what cannot
// continue one (5abc, 0x10, 1.5-2), or that names no number (inf, nan).
bool read_only_in_part(const std::string& word)
{
    std::string lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    const std::size_t sign = lower.starts_with('+') || lower.starts_with('-') ? 1 : 0;
    const std::string body = lower.substr(sign);
    if (body.starts_with("inf") || body.starts_with("nan")) {
        return true;
    }
    if (body.empty() || !number_character(body[0]) || body[0] == 'e') {
        return false;
    }
    // A plain decimal number, with a fraction and an exponent, reads whole.
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < body.size() && std::isdigit(static_cast<unsigned char>(body[at])) != 0) {
            ++at;
        }
        return at > from;
    };
    const bool whole = digits();
    if (at < body.size() && body[at] == '.') {
        ++at;
        digits();
    }
    if (whole && at < body.size() && body[at] == 'e') {
        ++at;
        if (at < body.size() && (body[at] == '+' || body[at] == '-')) {
            ++at;
        }
        digits();
    }
    const bool leading_zero =
        body.size() > 1 && body[0] == '0' && std::isdigit(static_cast<unsigned char>(body[1])) != 0;
    return at != body.size() || leading_zero;
}

// Whether the program reads numbers: its valid run, the first row of its
// table, gives it nothing but numbers.
bool reads_numbers(const std::string& program)
{
    static const std::map<std::string, bool> by_program = [] {
        std::map<std::string, bool> numbers;
        for (const run_case& row : all_cases()) {
            if (row.kind == run_kind::interactive || numbers.contains(row.program)) {
                continue;
            }
            std::string input = row.input;
            for (const auto& [name, content] : row.files) {
                input += " " + content;
            }
            std::istringstream words(input);
            bool all_numbers = !input.empty();
            for (std::string word; words >> word;) {
                all_numbers = all_numbers && !read_only_in_part(word);
            }
            numbers[row.program] = all_numbers;
        }
        return numbers;
    }();
    const auto found = by_program.find(program);
    return found != by_program.end() && found->second;
}

// The input of the case, typed or in its file.
std::string input_of(const run_case& row)
{
    std::string text = row.input;
    for (const auto& [name, content] : row.files) {
        text += " " + content;
    }
    for (const auto& [awaited, typed] : row.steps) {
        text += typed;
    }
    return text;
}

const char* const reading_hint =
    "a number is read up to the first character that cannot continue it: 5abc is 5 and "
    "0x10 is 0 (the x ends it), 010 is ten, 1.5-2 is 1.5 then -2, and inf or nan is no "
    "number at all; what follows stays for the next read";

// A hint at an output that differs where `at` is: the bytes there, or the
// way the number there is written.
std::string output_hint(const std::string& expected, const std::string& actual, std::size_t at)
{
    const char wrote = at < actual.size() ? actual[at] : '\0';
    const bool line_ends = at >= expected.size() || expected[at] == '\n';
    if (wrote == ' ' && line_ends) {
        return "a blank at the end of a line: the line must end right after its last word";
    }
    if (wrote == '\r' && line_ends) {
        return R"(CR LF line ends (\r\n): a line ends with \n alone)";
    }
    const std::string expected_number = number_around(expected, at);
    const std::string actual_number = number_around(actual, at);
    const auto real = [](const std::string& n) {
        return n.find_first_of(".eE") != std::string::npos;
    };
    if (!expected_number.empty() && !actual_number.empty() &&
        (real(expected_number) || real(actual_number))) {
        return "real numbers are written with six significant digits, trailing zeros "
               "dropped (78.5397, 1256.64, 3, 3.14159e+06), as C++ streams and printf's %g "
               "write them";
    }
    return "";
}

// Whether the case's input holds a word that the reading rule takes only in part.
bool input_read_in_part(const run_case& row)
{
    if (!reads_numbers(row.program)) {
        return false;
    }
    std::string input = input_of(row);
    std::replace_if(
        input.begin(), input.end(),
        [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }, ' ');
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find(' ', start), input.size());
        if (read_only_in_part(input.substr(start, end - start))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string hint_of(const run_case& row, const case_run& run, const expectation& expected)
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
    if (std::string hint = output_differs ? output_hint(expected.out, got.out, at) : "";
        !hint.empty()) {
        return hint;
    }
    // A program that does not get as far as its last read tells nothing of
    // how it reads.
    const bool read_all = !output_differs || at >= last_prompt_end(expected.out);
    if (read_all && input_read_in_part(row)) {
        return reading_hint;
    }
    if (!expected.open && !output_differs && got.status != 0 && expected.status == 0) {
        return "an exit status other than 0: the program must end with status 0 (return 0 "
               "from main)";
    }
    return "";
}

// The first thing that went wrong, in words that are the same wherever it
// went wrong the same way.
std::string cause_of(const run_case& row, const case_run& run, const expectation& expected,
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
        return "it wrote more than the checker keeps";
    }
    if (got.timed_out) {
        return "it did not end in time";
    }
    if (got.signal != 0) {
        return signal_words(got.signal);
    }
    if (!ends_normally(got, row.program)) {
        return "it did not end normally: exit status " + std::to_string(got.status) +
               (got.err.empty() ? ", nothing on standard error" : ", with standard error");
    }
    if (expected.open && !starts_the_same(expected.out, got.out)) {
        return "the output before the read differs " +
               place_of(expected.out, first_difference(expected.out, got.out).value_or(0));
    }
    if (expected.open && !closed(expected, got)) {
        return "no total written after the read";
    }
    if (expected.open && row.no_number_line && number_line(got.out) != 0) {
        return "it wrote a number for the quotient";
    }
    if (!expected.open && !same_output(expected.out, got.out, level)) {
        return "standard output differs " +
               place_of(expected.out, first_difference(expected.out, got.out).value_or(0));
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

case_run execute(const command& words, const run_case& row, const run_options& options,
                 std::chrono::milliseconds time_limit)
{
    run_options these = options;
    these.files = row.files;
    these.time_limit = std::max(time_limit, row.time_limit);
    const std::size_t expected_size = std::max(
        as_written(row.out).size(), row.exercise ? as_written(row.exercise->out).size() : 0);
    if (these.output_cap != 0) {
        these.output_cap = std::max(these.output_cap, 2 * expected_size + 65536);
    }
    case_run run{.time_limit = these.time_limit,
                 .expected_size = expected_size,
                 .output_cap = these.output_cap};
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
