// Results as Exercism and Gradescope read them, and a class's table.

#include "results.hpp"

#include "discovery.hpp"
#include "report.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

namespace checker {
namespace {

// Turns the cases and verdicts of a check into text for other tools and for people: two JSON
// documents, a shell command for a case, and a table or comma-separated values for a class. Both
// JSON writers read cases and verdicts by one index, so the two lists must stay parallel, and they
// pass free text through json_string. test_code gets its input commands from written, which joins
// the pieces that writers_of makes with printf_of. For a class, counts_of gives the pairs that a
// learner_counts holds, and both class writers take their columns from programs_of.
constexpr std::array<char, 17> hex{"0123456789abcdef"};

// The length of the UTF-8 sequence that starts at `at`, or 0 when the bytes
// there are no valid one.
std::size_t utf8_length(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte alone fixes the length. 0x80 to 0xbf only continue a sequence, 0xc0 and 0xc1
    // could only start an overlong form, and from 0xf5 on the code point would lie beyond
    // U+10FFFF; these all give 0.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xc2 && lead < 0xe0 ? 2
                               : lead >= 0xe0 && lead < 0xf0 ? 3
                               : lead >= 0xf0 && lead < 0xf5 ? 4
                                                             : 0;
    // A sequence cut off by the end of the text counts as invalid, which also keeps the loop below
    // within bounds.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t next = at + 1; next < at + length; ++next) {
        // A continuation byte has 10 as its top two bits. For 0xc3 0xa9 the lead gives 2, and 0xa9
        // & 0xc0 is 0x80, so the result is 2.
        if ((static_cast<unsigned char>(text[next]) & 0xc0U) != 0x80) {
            return 0;
        }
    }
    return length;
}

// A JSON string; a byte that is not valid UTF-8 becomes U+FFFD.
std::string json_string(const std::string& text)
{
    std::string quoted = "\"";
    // The step is taken in the body, as it varies: one byte after an invalid one, a whole sequence
    // otherwise.
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = utf8_length(text, at);
        // Only the one bad byte is replaced, and reading goes on right after it. In 0xc3 followed
        // by 'A', the 'A' therefore survives.
        if (length == 0) {
            quoted += "\\ufffd";
            ++at;
            continue;
        }
        if (c == '"' || c == '\\') {
            quoted += std::string("\\") + c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            quoted += std::string("\\u00") + hex.at(byte >> 4U) + hex.at(byte & 0xfU);
        } else {
            quoted += text.substr(at, length);
        }
        at += length;
    }
    return quoted + "\"";
}

// At most `most` characters of `text`: a longer one is cut, and says so.
std::string start_of(const std::string& text, std::size_t most)
{
    const std::string note = "\n... (it wrote more)";
    std::size_t characters = 0;
    std::size_t at = 0;
    // A character here is one UTF-8 sequence, and an invalid byte counts as one too, just as
    // json_string later turns it into one sign. Stopping before the end means that the text has
    // more than `most` characters.
    while (at < text.size() && characters < most) {
        at += std::max<std::size_t>(1, utf8_length(text, at));
        ++characters;
    }
    if (at >= text.size()) {
        return text;
    }
    // Room for the note, within the same number of characters.
    at = 0;
    // The note is plain ASCII, so its 20 bytes are 20 characters: with `most` at 500, 480
    // characters of the text are kept. When `most` is 20 or less, nothing but the note is
    // returned.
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
            // printf reads a backslash in its format as the start of an escape, and a percent sign
            // as that of a conversion, so both are doubled to be written once.
            format += "\\\\";
        } else if (c == '%') {
            format += "%%";
        } else if (c == '\'') {
            // Nothing can be escaped inside single quotes, so this closes the quotes, adds an
            // escaped quote and opens them again.
            format += "'\\''";
        } else if (c == '\n') {
            format += "\\n";
        } else if (c == '\t') {
            format += "\\t";
        } else if (byte < 0x20 || byte >= 0x7f) {
            // Three octal digits, even for small values, since printf would take a digit that
            // follows into a shorter escape. Byte 0xff gives \377, and byte 1 before a '2' gives
            // \0012.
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
    // The run length from which head and tr take over from printf.
    constexpr std::size_t long_run = 64;
    std::vector<std::string> writers;
    std::string plain;
    for (std::size_t at = 0; at < bytes.size();) {
        // Finds the end of the run of equal bytes that starts at `at`. A run up to the end of the
        // input gives npos, which min turns into the size.
        const std::size_t end = std::min(bytes.find_first_not_of(bytes[at], at), bytes.size());
        if (end - at < long_run) {
            plain += bytes.substr(at, end - at);
            at = end;
            continue;
        }
        // What was gathered before the long run is written first, or the bytes would come out in
        // the wrong order.
        if (!plain.empty()) {
            writers.push_back(printf_of(plain));
            plain.clear();
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // tr reads a backslash as an escape and the shell ends its string at a single quote, so
        // those two go in octal, like the bytes that cannot be seen.
        const bool readable = byte >= ' ' && byte < 0x7f && byte != '\\' && byte != '\'';
        const std::string octal{'\\', static_cast<char>('0' + (byte >> 6U)),
                                static_cast<char>('0' + ((byte >> 3U) & 7U)),
                                static_cast<char>('0' + (byte & 7U))};
        // head supplies as many zero bytes as the run is long and tr turns each into the wanted
        // byte. A million blanks become: head -c 1000000 /dev/zero | tr '\0' ' '.
        writers.push_back("head -c " + std::to_string(end - at) + " /dev/zero | tr '\\0' '" +
                          (readable ? std::string(1, bytes[at]) : octal) + "'");
        at = end;
    }
    // Empty input still gives one command, printf '', so the list is never empty and written may
    // take its front.
    if (!plain.empty() || writers.empty()) {
        writers.push_back(printf_of(plain));
    }
    return writers;
}

// The commands of writers_of as one command, whose output goes on with `then`.
std::string written(const std::string& bytes, const std::string& then = "")
{
    const std::vector<std::string> writers = writers_of(bytes);
    // A lone command can be piped or redirected as it stands; several, or one with something after
    // it, need braces so that a pipe or redirection takes the output of them all.
    if (writers.size() == 1 && then.empty()) {
        return writers.front();
    }
    std::string group = "{ ";
    for (const auto& writer : writers) {
        group += writer + "; ";
    }
    // The shell wants a semicolon before the closing brace. The loop has left one after the last
    // writer, so only `then` needs its own.
    return group + then + (then.empty() ? "}" : "; }");
}

std::size_t passed_count(const check_results& results)
{
    return static_cast<std::size_t>(std::count_if(results.verdicts.begin(), results.verdicts.end(),
                                                  [](const verdict& seen) { return seen.passed; }));
}

} // namespace

// Puts the commands that make the files first, each ended by "; ", and the run of the program
// last. How the program gets its input depends on the kind of the row.
std::string test_code(const run_case& row)
{
    std::string code;
    for (const auto& [name, content] : row.files) {
        // The last character of a name tells what to make: '/' a folder, '@' a symbolic link whose
        // target is the content, anything else a file. The mark is cut off before the name is
        // used.
        if (name.ends_with('/')) {
            code += "mkdir " + shell_words({name.substr(0, name.size() - 1)}) + "; ";
        } else if (name.ends_with('@')) {
            code += "ln -s " + shell_words({content, name.substr(0, name.size() - 1)}) + "; ";
        } else {
            code += written(content) + " > " + shell_words({name}) + "; ";
        }
    }
    const std::string program = "./" + row.program;
    // Neither pipe nor redirection: the program keeps the shell's own standard input.
    if (row.kind == run_kind::without_input) {
        return code + program;
    }
    if (row.kind == run_kind::interactive) {
        std::string typed;
        // Only the second part of each step is typed; all of them are sent at once, without
        // waiting for a prompt.
        for (const auto& step : row.steps) {
            typed += step.second;
        }
        // The last step types nothing: the input stays open, as cat holds it.
        if (!row.steps.empty() && row.steps.back().second.empty()) {
            // Steps of "5\n" and then "" give { printf '5\n'; cat; } before the pipe. If nothing
            // at all was typed, the group still holds printf '' and cat.
            return code + written(typed, "cat") + " | " + program;
        }
        // Without cat the pipe closes after the last typed byte, and the program then meets the
        // end of its input.
        return code + written(typed) + " | " + program;
    }
    if (row.input.empty()) {
        // With no input to send, /dev/null gives an immediate end of input, so the program does
        // not wait for the terminal. The redirection is left out for a program that has an input
        // file.
        return code + program + (input_file_of(row.program).empty() ? " </dev/null" : "");
    }
    return code + written(row.input) + " | " + program;
}

std::string exercism_json(const check_results& results)
{
    const bool failed = passed_count(results) < results.cases.size();
    std::string json = "{\n  \"version\": 2,\n  \"status\": ";
    // An error takes precedence over the count of passed cases. Without an error, an empty list of
    // cases gives "pass", as 0 < 0 is false.
    json += !results.error.empty() ? "\"error\"" : failed ? "\"fail\"" : "\"pass\"";
    if (!results.error.empty()) {
        json += ",\n  \"message\": " + json_string(results.error);
    }
    json += ",\n  \"level\": " + json_string(name_of(results.level));
    json += ",\n  \"tests\": [";
    for (std::size_t i = 0; i < results.cases.size(); ++i) {
        const verdict& seen = results.verdicts[i];
        // The comma goes before each entry but the first, because JSON allows none after the last
        // one.
        json += (i == 0 ? "\n" : ",\n");
        json += "    {\"name\": " + json_string(display_name(results.cases[i])) +
                ", \"test_code\": " + json_string(test_code(results.cases[i])) +
                ", \"status\": " + (seen.passed ? "\"pass\"" : "\"fail\"");
        if (!seen.passed) {
            json += ", \"message\": " + json_string(seen.message);
        }
        // outputs may be shorter than cases, hence the check of the index; a case without output
        // gets no "output" field.
        if (i < results.outputs.size() && !results.outputs[i].empty()) {
            json += ", \"output\": " + json_string(start_of(results.outputs[i], 500));
        }
        json += "}";
    }
    return json + "\n  ]\n}\n";
}

// The score is the number of cases passed, out of as many points as there are cases. An error
// replaces the summary line but leaves the scores as counted.
std::string gradescope_json(const check_results& results)
{
    const std::size_t passed = passed_count(results);
    const std::string summary = !results.error.empty()
                                    ? results.error
                                    : "Level " + std::string(name_of(results.level)) + ": " +
                                          std::to_string(passed) + " of " +
                                          std::to_string(results.cases.size()) + " cases passed";
    std::string json = "{\n  \"score\": " + std::to_string(passed) +
                       ",\n  \"max_score\": " + std::to_string(results.cases.size()) +
                       ",\n  \"output\": " + json_string(summary) + ",\n  \"tests\": [";
    for (std::size_t i = 0; i < results.cases.size(); ++i) {
        const verdict& seen = results.verdicts[i];
        // The command comes before the message, so that a learner can repeat the run; it is given
        // for passed cases as well.
        const std::string output = "Run it: " + test_code(results.cases[i]) + "\n" + seen.message;
        json += (i == 0 ? "\n" : ",\n");
        json += "    {\"name\": " + json_string(display_name(results.cases[i])) +
                ", \"score\": " + (seen.passed ? "1" : "0") + ", \"max_score\": 1" +
                ", \"status\": " + (seen.passed ? "\"passed\"" : "\"failed\"") +
                ", \"output\": " + json_string(output) + "}";
    }
    return json + "\n  ]\n}\n";
}

std::map<std::string, std::pair<std::size_t, std::size_t>> counts_of(const check_results& results)
{
    std::map<std::string, std::pair<std::size_t, std::size_t>> counts;
    for (std::size_t i = 0; i < results.cases.size(); ++i) {
        // A program met for the first time starts at 0 and 0. The first number counts passed
        // cases, the second all that ran.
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
        // One learner with the program is enough for a column; those without it get a placeholder
        // there.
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
    // The default constructor of the pair sets both sums to zero, which is also the result for a
    // learner without counts.
    std::pair<std::size_t, std::size_t> total;
    for (const auto& [program, count] : learner.counts) {
        total.first += count.first;
        total.second += count.second;
    }
    return total;
}

std::string csv_field(const std::string& text)
{
    // Only a comma, a quote or a line break makes quotes necessary. Inside them a quote is
    // doubled: 5" disc becomes "5"" disc".
    if (text.find_first_of(",\"\n\r") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

} // namespace

// Builds every cell as text before laying out any line, since the width of a column depends on its
// longest cell, the header included.
std::string class_table(const std::vector<learner_counts>& learners)
{
    const std::vector<std::string> programs = programs_of(learners);
    std::vector<std::vector<std::string>> rows{{"learner"}};
    rows.front().insert(rows.front().end(), programs.begin(), programs.end());
    rows.front().emplace_back("all");
    for (const auto& learner : learners) {
        std::vector<std::string> row{learner.learner};
        for (const auto& program : programs) {
            const auto count = learner.counts.find(program);
            // "-" means that the program was not found, unlike "0/5", where it ran and passed
            // nothing.
            row.push_back(count == learner.counts.end()
                              ? "-"
                              : std::to_string(count->second.first) + "/" +
                                    std::to_string(count->second.second));
        }
        const auto total = total_of(learner);
        // An error takes the place of the total here; its text follows below the table, where its
        // length cannot widen a column.
        row.push_back(learner.error.empty()
                          ? std::to_string(total.first) + "/" + std::to_string(total.second)
                          : "error");
        rows.push_back(row);
    }
    // The header fixes the number of columns. Each row adds a name, one cell a program and a
    // total, so no row is longer than widths.
    std::vector<std::size_t> widths(rows.front().size());
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    std::string table;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::string& cell = row[column];
            // The width is the largest size in the column, so this subtraction cannot go below
            // zero.
            const std::string pad(widths[column] - cell.size(), ' ');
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
            table += learner.learner + ": " + learner.error + "\n";
        }
    }
    return table;
}

// Has the same columns as class_table, but the cells hold only the passed cases, as plain numbers;
// the cases run stand once, in the second row.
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
                // Learners may have run different numbers of cases, so the largest stands for the
                // program: 12 and 9 give 12.
                run = std::max(run, count->second.second);
            }
        }
        cases.push_back(std::to_string(run));
        // The total in the second row is the sum of these maxima, not the total of one learner.
        all += run;
    }
    header.emplace_back("all");
    cases.push_back(std::to_string(all));
    std::vector<std::vector<std::string>> rows{header, cases};
    for (const auto& learner : learners) {
        std::vector<std::string> row{learner.learner};
        for (const auto& program : programs) {
            const auto count = learner.counts.find(program);
            // An empty field keeps a program that was not found apart from one that passed 0
            // cases.
            row.push_back(count == learner.counts.end() ? std::string()
                                                        : std::to_string(count->second.first));
        }
        row.push_back(std::to_string(total_of(learner).first));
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

// Only the last extension is split off: a.tar.gz for alice becomes a.tar-alice.gz. A file without
// an extension just gets the suffix, and one without a folder stays a bare name, as joining to an
// empty path adds no separator.
std::string learner_file(const std::string& file, const std::string& learner)
{
    const std::filesystem::path path(file);
    std::string name = path.stem().string();
    name += "-";
    name += learner;
    name += path.extension().string();
    return (path.parent_path() / name).string();
}

} // namespace checker
