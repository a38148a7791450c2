// Results as Exercism and Gradescope read them, and a class's table.

#include "results.hpp"

#include "render.hpp"
#include "report.hpp"
#include "shell_words.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <sstream>
#include <stdexcept>

namespace checker {
namespace {

using json = nlohmann::ordered_json;

// The length of the UTF-8 sequence that starts at `at`, or 0 when the bytes
// there are no valid one.
std::size_t utf8_length(const std::string& text, std::size_t at)
{
    // The cast matters where plain char is signed: a byte such as 0xc3 would be negative there and
    // pass as less than 0x80.
    const auto lead = static_cast<unsigned char>(text[at]);
    // Bytes 0x80 to 0xbf only continue a sequence, 0xc0 and 0xc1 could only begin overlong forms,
    // and 0xf5 and above would lie past U+10FFFF, so none of them counts as a lead byte.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xc2 && lead < 0xe0 ? 2
                               : lead >= 0xe0 && lead < 0xf0 ? 3
                               : lead >= 0xf0 && lead < 0xf5 ? 4
                                                             : 0;
    // A sequence cut off by the end of the text gives 0 too, which keeps the loop below from
    // reading past the end. Callers that walk a text turn 0 into a step of one byte, so they still
    // move on.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t next = at + 1; next < at + length; ++next) {
        // Each byte after the lead must have the form 10xxxxxx.
        if ((static_cast<unsigned char>(text[next]) & 0xc0U) != 0x80) {
            return 0;
        }
    }
    return length;
}

// The code point of the valid UTF-8 sequence of `length` bytes at `at`.
char32_t code_point(const std::string& text, std::size_t at, std::size_t length)
{
    // Indexed by the sequence's length, so entry 0 is a filler: each mask keeps the payload bits
    // of a lead byte. For the bytes 0xc3 0xa9, 0xc3 & 0x1f is 3, then 3 << 6 | 0x29 gives 0xe9,
    // the code point of é.
    static constexpr std::array<unsigned, 5> lead_bits{0, 0x7fU, 0x1fU, 0x0fU, 0x07U};
    char32_t point = static_cast<unsigned char>(text[at]) & lead_bits.at(length);
    for (std::size_t next = at + 1; next < at + length; ++next) {
        point = (point << 6U) | (static_cast<unsigned char>(text[next]) & 0x3fU);
    }
    return point;
}

// JSON text of a value, UTF-8 kept as it is, a byte that is no UTF-8 written
// as U+FFFD.
std::string dumped(const json& value)
{
    return value.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// At most `most` characters of `text`: a longer one is cut, and says so.
std::string start_of(const std::string& text, std::size_t most)
{
    // The note is ASCII, so its size in bytes, 20, is also its number of characters. `most` should
    // be at least that, since a cut text carries the whole note in any case.
    const std::string note = "\n... (it wrote more)";
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size() && characters < most) {
        // A byte that starts no valid sequence counts as one character, as it becomes one U+FFFD
        // or so when written. The step stays within the text, so `at` ends at its size at most.
        at += std::max<std::size_t>(1, utf8_length(text, at));
        ++characters;
    }
    // Reaching the end means that the text has at most `most` characters: one of exactly 500 with
    // a limit of 500 comes back whole.
    if (at >= text.size()) {
        return text;
    }
    // Room for the note, within the same number of characters.
    at = 0;
    // No check for the end is needed, as the text is known here to have more than `most`
    // characters. With a limit of 500 this keeps 480 characters, and the note fills the other 20.
    for (characters = 0; characters + note.size() < most; ++characters) {
        at += std::max<std::size_t>(1, utf8_length(text, at));
    }
    return text.substr(0, at) + note;
}

// Bytes as the format of `printf '...'`: the shell keeps them as they are
// inside single quotes, and printf turns each escape back into its byte.
std::string printf_of(const std::string& bytes)
{
    std::string format = "printf '";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            format += "\\\\";
        } else if (c == '%') {
            format += "%%";
        } else if (c == '\'') {
            // A single quote cannot be escaped inside single quotes, so this closes the string,
            // adds an escaped quote and opens the string again.
            format += "'\\''";
        } else if (c == '\n') {
            format += "\\n";
        } else if (c == '\t') {
            format += "\\t";
        } else if (byte < 0x20 || byte >= 0x7f) {
            // All three octal digits are written, so that a digit that follows in the text is not
            // read as part of the escape. Byte 0xe9 is 3, 5, 1 in octal and becomes \351.
            format += std::string("\\") + static_cast<char>('0' + (byte >> 6U)) +
                      static_cast<char>('0' + ((byte >> 3U) & 7U)) +
                      static_cast<char>('0' + (byte & 7U));
        } else {
            format += c;
        }
    }
    return format + "'";
}

// The commands that write `bytes`: printf, and for a long run of one byte
// head and tr, so that a megabyte of blanks stays one short line.
std::vector<std::string> writers_of(const std::string& bytes)
{
    constexpr std::size_t long_run = 64;
    std::vector<std::string> writers;
    std::string plain;
    for (std::size_t at = 0; at < bytes.size();) {
        // Finds the end of the run of equal bytes that starts here. The search gives npos when the
        // run reaches the end of the text, and min turns that into the size.
        const std::size_t end = std::min(bytes.find_first_not_of(bytes[at], at), bytes.size());
        // Short runs gather in `plain` so that neighbours share one printf. Three a's, 100 blanks
        // and a line end thus give three commands: printf 'aaa', a head and tr pair for the
        // blanks, and printf '\n'.
        if (end - at < long_run) {
            plain += bytes.substr(at, end - at);
            at = end;
            continue;
        }
        // What was gathered before the long run must be written first, or the bytes would come out
        // in the wrong order.
        if (!plain.empty()) {
            writers.push_back(printf_of(plain));
            plain.clear();
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // A backslash would start an escape in tr's argument and a single quote would end the
        // shell's string, so both go as octal escapes, like bytes that are not printable ASCII.
        const bool readable = byte >= ' ' && byte < 0x7f && byte != '\\' && byte != '\'';
        const std::string octal{'\\', static_cast<char>('0' + (byte >> 6U)),
                                static_cast<char>('0' + ((byte >> 3U) & 7U)),
                                static_cast<char>('0' + (byte & 7U))};
        writers.push_back("head -c " + std::to_string(end - at) + " /dev/zero | tr '\\0' '" +
                          (readable ? std::string(1, bytes[at]) : octal) + "'");
        at = end;
    }
    // Empty input still gives one command, printf '', so the list has at least one element:
    // written() takes its front, and a pipe or redirection after it has a command to act on.
    if (!plain.empty() || writers.empty()) {
        writers.push_back(printf_of(plain));
    }
    return writers;
}

// The commands of writers_of as one command, whose output goes on with `then`.
std::string written(const std::string& bytes, const std::string& then = "")
{
    const std::vector<std::string> writers = writers_of(bytes);
    // One command alone can be piped or redirected as it is. Several need the braces, or a
    // following pipe or redirection would take the output of the last one only.
    if (writers.size() == 1 && then.empty()) {
        return writers.front();
    }
    std::string group = "{ ";
    for (const auto& writer : writers) {
        group += writer + "; ";
    }
    // The shell takes a closing brace as the end of a group only after a separator. Each writer
    // already ends with one, whereas `then` needs its own.
    return group + then + (then.empty() ? "}" : "; }");
}

// Callers compare this with the number of cases, which relies on one verdict for each case. The
// cast is there because count_if returns a signed count.
std::size_t passed_count(const check_results& results)
{
    return static_cast<std::size_t>(std::count_if(results.verdicts.begin(), results.verdicts.end(),
                                                  [](const verdict& seen) { return seen.passed; }));
}

} // namespace

// Builds one shell line from left to right: the commands that make the files, each closed by a
// semicolon, then the program with its input. What the input looks like depends on the row's kind.
std::string test_code(const case_row& row, const std::map<std::string, std::string>& commands)
{
    std::string code;
    // The last character of a name tells what to make: a slash a folder, an at sign a symbolic
    // link, anything else a file. Entries are made in the order of iteration, so a folder has to
    // come before what lies in it.
    for (const auto& [name, content] : row.files) {
        if (name.ends_with('/')) {
            code += "mkdir " + shell_words({name.substr(0, name.size() - 1)}) + "; ";
        } else if (name.ends_with('@')) {
            // For a link the content is the target, which ln takes first; the link's own name
            // loses its marker.
            code += "ln -s " + shell_words({content, name.substr(0, name.size() - 1)}) + "; ";
        } else {
            code += written(content) + " > " + shell_words({name}) + "; ";
        }
    }
    const auto shown = commands.find(row.program);
    const std::string program =
        learner_command(shown == commands.end() ? "" : shown->second, row.program);
    if (row.kind == run_kind::without_input) {
        return code + program;
    }
    if (row.kind == run_kind::interactive) {
        // The typed parts are joined and sent in one go; the texts that the steps wait for do not
        // appear in the command.
        std::string typed;
        for (const auto& step : row.steps) {
            typed += step.second;
        }
        // The last step types nothing: the input stays open, as cat holds it.
        if (!row.steps.empty() && row.steps.back().second.empty()) {
            // For one typed line of 5 followed by an empty step this gives { printf '5\n'; cat; }
            // | and the program, so the learner's own terminal goes on feeding it.
            return code + written(typed, "cat") + " | " + program;
        }
        return code + written(typed) + " | " + program;
    }
    if (row.input.empty()) {
        // Without the redirection the program would read from the terminal and wait; /dev/null
        // gives it the end of input at once. A program for which input_file_of gives a name is run
        // without it.
        return code + program + (input_file_of(row.program).empty() ? " </dev/null" : "");
    }
    return code + written(row.input) + " | " + program;
}

std::string exercism_json(const check_results& results)
{
    // With no cases the comparison is 0 < 0, so nothing has failed; an error, tested first below,
    // still decides the status.
    const bool failed = passed_count(results) < results.cases.size();
    json file;
    file["version"] = 2;
    file["status"] = !results.error.empty() ? "error" : failed ? "fail" : "pass";
    if (!results.error.empty()) {
        file["message"] = results.error;
    }
    file["tests"] = json::array();
    for (std::size_t i = 0; i < results.cases.size(); ++i) {
        // Verdicts are read by the case's index without a check, so there must be one for each
        // case.
        const verdict& seen = results.verdicts[i];
        json test;
        test["name"] = display_name(results.cases[i]);
        test["test_code"] = test_code(results.cases[i], results.commands);
        test["status"] = seen.passed ? "pass" : "fail";
        if (!seen.passed) {
            test["message"] = seen.message;
        }
        // Unlike the verdicts, the outputs may be fewer than the cases: the index is checked, and
        // an absent or empty output leaves the key out.
        if (i < results.outputs.size() && !results.outputs[i].empty()) {
            test["output"] = start_of(results.outputs[i], 500);
        }
        file["tests"].push_back(std::move(test));
    }
    return dumped(file);
}

namespace {

// A share of a point, to four places (Gradescope shows scores so); a whole
// number of points is written as one.
json rounded(double points)
{
    // Two cases of three give 6666.67 after scaling, which rounds to 6667 and comes back as
    // 0.6667.
    const double places = std::round(points * 10000) / 10000;
    if (places == std::floor(places)) {
        // The integer type makes the JSON read 1, where a double would be written as 1.0.
        return static_cast<long long>(places);
    }
    return places;
}

// The failure of a case as Gradescope shows it: how to run it, then the report's words.
std::string run_it(const check_results& results, std::size_t i)
{
    return "Run it: " + test_code(results.cases[i], results.commands) + "\n" +
           results.verdicts[i].message;
}

// One test a program, worth one point: the share of its cases passed.
json program_tests(const check_results& results)
{
    json tests = json::array();
    // Going through the suite's programs, not the cases, puts the tests in the suite's order and
    // gathers each program's cases even if they are not adjacent.
    for (const auto& program : suite_programs()) {
        std::size_t run = 0;
        std::size_t passed = 0;
        std::string failures;
        for (std::size_t i = 0; i < results.cases.size(); ++i) {
            if (results.cases[i].program != program.name) {
                continue;
            }
            ++run;
            if (results.verdicts[i].passed) {
                ++passed;
            } else {
                failures +=
                    "\nFAILED " + display_name(results.cases[i]) + "\n" + run_it(results, i);
            }
        }
        // A program without cases gets no test. This also keeps the division below from having a
        // zero divisor, and the program adds nothing to the greatest score.
        if (run == 0) {
            continue;
        }
        json test;
        test["name"] = program.name;
        // The casts come before the division, as integers would cut three of four down to 0; this
        // gives 0.75.
        test["score"] = rounded(static_cast<double>(passed) / static_cast<double>(run));
        test["max_score"] = 1;
        test["status"] = passed == run ? "passed" : "failed";
        test["output"] =
            std::to_string(passed) + " of " + std::to_string(run) + " cases passed\n" + failures;
        tests.push_back(std::move(test));
    }
    return tests;
}

// One test a case, worth one point.
json case_tests(const check_results& results)
{
    json tests = json::array();
    for (std::size_t i = 0; i < results.cases.size(); ++i) {
        const bool passed = results.verdicts[i].passed;
        json test;
        test["name"] = display_name(results.cases[i]);
        test["score"] = passed ? 1 : 0;
        test["max_score"] = 1;
        test["status"] = passed ? "passed" : "failed";
        test["output"] = run_it(results, i);
        tests.push_back(std::move(test));
    }
    return tests;
}

} // namespace

std::string gradescope_json(const check_results& results, gradescope_points points)
{
    const std::size_t passed = passed_count(results);
    json tests =
        points == gradescope_points::program ? program_tests(results) : case_tests(results);
    // The sum uses the scores as the tests show them, already rounded, so the total agrees with
    // the list: 1 and 0.6667 give 1.6667. It has to be taken before `tests` is moved into the
    // file.
    const double score =
        std::accumulate(tests.begin(), tests.end(), 0.0, [](double sum, const json& test) {
            return sum + test["score"].get<double>();
        });
    json file;
    file["score"] = rounded(score);
    file["output"] = !results.error.empty()
                         ? results.error
                         : "Level " + std::string(name_of(results.level)) + ": " +
                               std::to_string(passed) + " of " +
                               std::to_string(results.cases.size()) + " cases passed";
    file["tests"] = std::move(tests);
    return dumped(file);
}

std::map<std::string, std::pair<std::size_t, std::size_t>> counts_of(const check_results& results)
{
    std::map<std::string, std::pair<std::size_t, std::size_t>> counts;
    for (std::size_t i = 0; i < results.cases.size(); ++i) {
        // A program seen for the first time gets a pair of zeros, so its first case needs no
        // special treatment.
        auto& count = counts[results.cases[i].program];
        if (results.verdicts[i].passed) {
            ++count.first;
        }
        ++count.second;
    }
    return counts;
}

namespace {

// The programs that any learner has, in the order of the suite.
std::vector<std::string> programs_of(const std::vector<learner_counts>& learners)
{
    std::vector<std::string> names;
    for (const auto& program : suite_programs()) {
        // One learner with the program is enough for a column, so all rows of the table and of the
        // spreadsheet share the same columns.
        if (std::any_of(learners.begin(), learners.end(), [&](const learner_counts& learner) {
                return learner.counts.contains(program.name);
            })) {
            names.push_back(program.name);
        }
    }
    return names;
}

std::pair<std::size_t, std::size_t> total_of(const learner_counts& learner)
{
    std::pair<std::size_t, std::size_t> total;
    for (const auto& [program, count] : learner.counts) {
        total.first += count.first;
        total.second += count.second;
    }
    return total;
}

// A cell of comma-separated values. One that starts with a character that
// makes a spreadsheet read a formula (=, +, -, @, a tab or a carriage return)
// gets a quote before it and stays text, as OWASP's advice on CSV injection
// says.
std::string csv_field(const std::string& text)
{
    const bool formula =
        !text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos;
    // A comma, a double quote or a line end would break the row unless the cell is quoted; a plain
    // cell stays bare.
    if (!formula && text.find_first_of(",\"\n\r") == std::string::npos) {
        return text;
    }
    // The apostrophe goes inside the double quotes, so =1+2 becomes "'=1+2". Double quotes within
    // the text are doubled below, as CSV asks.
    std::string quoted = formula ? "\"'" : "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

} // namespace

// `parts` must not be 0, since the hash is taken modulo it. Every machine that checks a part of
// the class must compute the same value, so a change here moves learners to other parts.
std::size_t part_of(const std::string& learner, std::size_t parts)
{
    std::uint64_t hash = 14695981039346656037U;
    for (const char c : learner) {
        // The cast keeps bytes above 0x7f from being sign-extended where char is signed, which
        // would give another hash there. The multiplication is meant to wrap at 64 bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211U;
    }
    return static_cast<std::size_t>(hash % parts);
}

namespace {

// Characters that a terminal shows as nothing, or that turn the text around
// them: C1 controls, zero-width and direction marks, line and paragraph ends.
bool invisible(char32_t point)
{
    // shown_name asks this only for sequences of more than one byte, having dealt with ASCII
    // before, so the first range stands for the C1 controls.
    return point < 0xa0 || (point >= 0x200b && point <= 0x200f) ||
           (point >= 0x2028 && point <= 0x202e) || (point >= 0x2060 && point <= 0x206f) ||
           point == 0xfeff;
}

// The Unicode blocks of combining marks, which a terminal draws over the character before them.
bool combining(char32_t point)
{
    return (point >= 0x300 && point <= 0x36f) || (point >= 0x1ab0 && point <= 0x1aff) ||
           (point >= 0x1dc0 && point <= 0x1dff) || (point >= 0x20d0 && point <= 0x20ff) ||
           (point >= 0xfe20 && point <= 0xfe2f);
}

// Whole ranges of East Asian scripts, fullwidth forms and emoji, not the exact width of each
// character.
bool wide(char32_t point)
{
    return (point >= 0x1100 && point <= 0x115f) || (point >= 0x2e80 && point <= 0xa4cf) ||
           (point >= 0xac00 && point <= 0xd7a3) || (point >= 0xf900 && point <= 0xfaff) ||
           (point >= 0xfe30 && point <= 0xfe4f) || (point >= 0xff00 && point <= 0xff60) ||
           (point >= 0xffe0 && point <= 0xffe6) || (point >= 0x1f300 && point <= 0x1f64f) ||
           (point >= 0x1f900 && point <= 0x1f9ff) || (point >= 0x20000 && point <= 0x3fffd);
}

} // namespace

std::string shown_name(const std::string& name)
{
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        const std::size_t length = utf8_length(name, at);
        // Doubling the backslash keeps a name that literally contains the characters \x1b apart
        // from one that holds the escape byte.
        if (name[at] == '\\') {
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            shown += name[at];
        } else if (length > 1 && !invisible(code_point(name, at, length))) {
            shown += name.substr(at, length);
        } else {
            // An invisible character is escaped byte by byte, so U+200B, which is three bytes
            // long, gives three escapes. A byte that starts no valid sequence has length 0 and
            // gives one.
            for (std::size_t next = at; next < at + std::max<std::size_t>(1, length); ++next) {
                const auto each = static_cast<unsigned char>(name[next]);
                shown += hex_escaped(each);
            }
        }
        at += std::max<std::size_t>(1, length);
    }
    return shown;
}

std::size_t display_width(const std::string& text)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::max<std::size_t>(1, utf8_length(text, at));
        // A length of 1 may also mean a byte that is no UTF-8; its own value is then used, which
        // lies below both tables and so counts as one column. An e followed by U+0301 takes one
        // column, two Chinese characters take four.
        const char32_t point =
            length == 1 ? static_cast<unsigned char>(text[at]) : code_point(text, at, length);
        columns += combining(point) ? 0U : wide(point) ? 2U : 1U;
        at += length;
    }
    return columns;
}

std::string class_table(const std::vector<learner_counts>& learners)
{
    // This one list sets the columns of the header and of every row, so all rows have its size
    // plus two cells, and the widths can be indexed by column.
    const std::vector<std::string> programs = programs_of(learners);
    std::vector<std::vector<std::string>> rows{{"learner"}};
    rows.front().insert(rows.front().end(), programs.begin(), programs.end());
    rows.front().emplace_back("all");
    for (const auto& learner : learners) {
        std::vector<std::string> row{shown_name(learner.learner)};
        for (const auto& program : programs) {
            const auto count = learner.counts.find(program);
            row.push_back(count == learner.counts.end()
                              ? "-"
                              : std::to_string(count->second.first) + "/" +
                                    std::to_string(count->second.second));
        }
        const auto total = total_of(learner);
        // An error replaces the total; cells of programs that have counts still show them.
        row.push_back(learner.error.empty()
                          ? std::to_string(total.first) + "/" + std::to_string(total.second)
                          : "error");
        rows.push_back(row);
    }
    std::vector<std::size_t> widths(rows.front().size());
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            // Widths are measured in columns, not bytes, or names with accents or East Asian
            // characters would push the counts out of line.
            widths[column] = std::max(widths[column], display_width(row[column]));
        }
    }
    std::string table;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::string& cell = row[column];
            // The subtraction cannot go below zero, as the width is the greatest of its column.
            const std::string pad(widths[column] - display_width(cell), ' ');
            // The learners' names to the left, the counts to the right.
            if (column == 0) {
                line += cell;
                line += pad;
            } else {
                line += "  ";
                line += pad;
                line += cell;
            }
        }
        table += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    for (const auto& learner : learners) {
        if (!learner.error.empty()) {
            // The error goes through shown_name as well, so it stays on one line whatever bytes it
            // holds.
            table += shown_name(learner.learner) + ": " + shown_name(learner.error) + "\n";
        }
    }
    return table;
}

std::string class_csv(const std::vector<learner_counts>& learners)
{
    const std::vector<std::string> programs = programs_of(learners);
    std::vector<std::string> header{"learner"};
    std::vector<std::string> cases{"cases"};
    std::size_t all = 0;
    for (const auto& program : programs) {
        header.push_back(program);
        std::size_t run = 0;
        for (const auto& learner : learners) {
            if (const auto count = learner.counts.find(program); count != learner.counts.end()) {
                // A learner may lack the program, so the number of cases is the greatest that any
                // learner ran.
                run = std::max(run, count->second.second);
            }
        }
        cases.push_back(std::to_string(run));
        all += run;
    }
    header.emplace_back("all");
    cases.push_back(std::to_string(all));
    std::vector<std::vector<std::string>> rows{header, cases};
    for (const auto& learner : learners) {
        // The name goes in as it is, not through shown_name: csv_field quotes what would break the
        // row.
        std::vector<std::string> row{learner.learner};
        for (const auto& program : programs) {
            const auto count = learner.counts.find(program);
            // The cell holds the passed cases alone, as the second line gives the number run. An
            // empty cell means that the program was not found, a 0 that it passed nothing.
            row.push_back(count == learner.counts.end() ? std::string()
                                                        : std::to_string(count->second.first));
        }
        row.push_back(learner.error.empty() ? std::to_string(total_of(learner).first) : "error");
        rows.push_back(row);
    }
    std::string csv;
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            csv += column == 0 ? "" : ",";
            csv += csv_field(row[column]);
        }
        csv += '\n';
    }
    return csv;
}

namespace {

// The suite's case tables, as one number: two builds whose tables differ in
// any byte give different ones (FNV-1a, 64 bits, over every field of every row).
std::string tables_fingerprint()
{
    // Computed on the first call and kept, so reading the files of a large class does not hash the
    // tables for each one.
    static const std::string fingerprint = [] {
        std::uint64_t hash = 14695981039346656037U;
        const auto add = [&](const std::string& field) {
            for (const char c : field) {
                hash ^= static_cast<unsigned char>(c);
                hash *= 1099511628211U;
            }
            // Without it the fields "ab" and "c" would hash the same as "a" and "bc".
            hash ^= 0xffU; // a separator no UTF-8 field holds
            hash *= 1099511628211U;
        };
        // The order of the fields is part of the result, and a field added to case_row changes the
        // fingerprint only once it is added here. Any such change makes earlier results files
        // unfit to join.
        for (const case_row& row : all_cases()) {
            add(row.program);
            add(row.name);
            add(name_of(row.level));
            add(row.input);
            add(row.out);
            // The equals sign tells a text that is there from one that is not: an expected "*" is
            // hashed as "=*", an absent one as "*".
            add(row.err ? "=" + *row.err : "*");
            add(std::to_string(row.status));
            add(std::to_string(row.time_limit.count()));
            for (const auto& [file, content] : row.files) {
                add(file);
                add(content);
            }
            for (const auto& [awaited, typed] : row.steps) {
                add(awaited);
                add(typed);
            }
            add(row.exercise ? row.exercise->out + std::to_string(row.exercise->status) : "*");
            add(std::to_string(static_cast<int>(row.kind)));
            add(row.no_number_line ? "1" : "0");
        }
        std::ostringstream digits;
        // Padding keeps leading zeros, so the fingerprint has 16 digits whatever the hash.
        digits << std::hex << std::setw(16) << std::setfill('0') << hash;
        return digits.str();
    }();
    return fingerprint;
}

} // namespace

std::string learner_results_json(const learner_counts& learner, const class_settings& settings,
                                 std::size_t class_size, const std::string& part)
{
    json file;
    // read_learner_results looks these keys up by name, so a key renamed here must be renamed
    // there too.
    file["suite_check"] = SUITE_VERSION;
    file["tables"] = tables_fingerprint();
    file["level"] = name_of(settings.level);
    file["quick"] = settings.quick;
    file["learner"] = learner.learner;
    file["class_size"] = class_size;
    file["part"] = part;
    file["status"] = !learner.error.empty() ? "error" : learner.passed ? "pass" : "fail";
    if (!learner.error.empty()) {
        file["error"] = learner.error;
    }
    // Set even when no program was found, because the reader requires the key and would take a
    // file without it for a damaged one.
    file["programs"] = json::object();
    for (const auto& program : suite_programs()) {
        if (const auto count = learner.counts.find(program.name); count != learner.counts.end()) {
            file["programs"][program.name] = {{"passed", count->second.first},
                                              {"cases", count->second.second}};
        }
    }
    file["left_out"] = learner.left_out;
    return dumped(file);
}

learner_results read_learner_results(const std::string& text, const class_settings& settings)
{
    // With exceptions off, text that is no JSON gives a discarded value, which is no object, so it
    // gets the same message as a file of another kind.
    const json file = json::parse(text, nullptr, false);
    if (!file.is_object() || !file.contains("suite_check") || !file.contains("tables")) {
        throw std::invalid_argument("not a learner's results file of suite_check --results");
    }
    // The handler below catches the JSON library's exceptions alone, so the std::invalid_argument
    // thrown for a mismatch passes through with its own words.
    try {
        const auto version = file.at("suite_check").get<std::string>();
        // The version and the tables are checked before the other fields are read. The fingerprint
        // is compared only if the versions agree, so the message speaks of other tables just in
        // that case.
        if (version != SUITE_VERSION ||
            file.at("tables").get<std::string>() != tables_fingerprint()) {
            throw std::invalid_argument(
                "results of suite_check " + version +
                (version == SUITE_VERSION ? " with other case tables" : "") +
                ", not of this one (" SUITE_VERSION ")");
        }
        const auto level = file.at("level").get<std::string>();
        if (level != name_of(settings.level)) {
            throw std::invalid_argument("checked at level " + level + ", not " +
                                        name_of(settings.level) + " (--level)");
        }
        if (file.at("quick").get<bool>() != settings.quick) {
            throw std::invalid_argument(settings.quick
                                            ? "checked without --quick, and this join has it"
                                            : "checked with --quick, and this join has not");
        }
        learner_results read;
        read.class_size = file.at("class_size").get<std::size_t>();
        read.counts.learner = file.at("learner").get<std::string>();
        // The key is written only where there was an error, so its absence reads as an empty text,
        // meaning none.
        read.counts.error = file.value("error", "");
        read.counts.passed = file.at("status").get<std::string>() == "pass";
        for (const auto& [program, count] : file.at("programs").items()) {
            read.counts.counts[program] = {count.at("passed").get<std::size_t>(),
                                           count.at("cases").get<std::size_t>()};
        }
        read.counts.left_out = file.at("left_out").get<std::set<std::string>>();
        return read;
    } catch (const json::exception& error) {
        // Reached when a key is missing or holds a value of the wrong type.
        throw std::invalid_argument(std::string("a learner's results file of suite_check, but "
                                                "damaged: ") +
                                    error.what());
    }
}

bool same_learner(const std::string& written, const std::string& name)
{
    // Both names go through the same writing, so an invalid byte in the folder's name becomes
    // U+FFFD here just as it did in the file. Comparing the raw strings would find them different.
    return dumped(json(written)) == dumped(json(name));
}

std::string learner_file(const std::string& file, const std::string& learner)
{
    // As std::filesystem::path takes a file name apart (which the page's
    // judge, built for WASI, has not): a leading dot is no extension.
    const std::size_t name_start = file.rfind('/') + 1;
    const std::size_t dot = file.rfind('.');
    // The dot must lie past the first character of the file name. For a.b/results the dot belongs
    // to the folder, and for out/.results it starts the name, so both get the learner at the end:
    // a.b/results-alice and out/.results-alice. Without a slash the name starts at 0, as npos + 1
    // wraps around.
    const std::size_t stem_end = dot != std::string::npos && dot > name_start ? dot : file.size();
    return file.substr(0, stem_end) + "-" + learner + file.substr(stem_end);
}

} // namespace checker
