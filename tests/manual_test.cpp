// The manual pages and the README against the programs: one page for every
// program; each example shows exactly what the program writes; each text a
// page's DESCRIPTION quotes is one its examples show; each diagnostic a page
// lists is the line its check run gives (a comment "; $ ..." under the entry);
// the EXIT STATUS list holds exactly the statuses the examples end with. The
// pages are read as assembled in the build tree, shared sections included.

#include "cases.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

namespace suite_test {
namespace {

std::vector<std::string> listed(const std::string& list)
{
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        items.push_back(item);
    }
    return items;
}

// The program a page is for: the page source is <program>.1.scd.
std::string program_of(const std::string& page)
{
    const std::string file = std::filesystem::path(page).filename().string();
    return file.substr(0, file.find('.'));
}

TEST(manual_pages, exist_for_every_built_program)
{
    std::vector<std::string> documented;
    if (listed(SUITE_MANUAL_PAGES).empty()) {
        GTEST_SKIP() << "this build has no manual pages: scdoc was not found";
    }
    for (const auto& page : listed(SUITE_MANUAL_PAGES)) {
        EXPECT_TRUE(std::filesystem::exists(page)) << page;
        documented.push_back(program_of(page));
    }
    for (const auto& program : suite_programs()) {
        EXPECT_NE(std::find(documented.begin(), documented.end(), program.name), documented.end())
            << program.name << ": no manual page " << folder_of(program.name) << "/" << program.name
            << ".1.scd";
    }
}

// Undoes scdoc's backslash escapes on a line of a page: a backslash shows the
// character after it.
std::string scdoc_unescaped(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
        }
        plain += text[i];
    }
    return plain;
}

// What `printf '<format>' <words>` writes, for the little of printf that the
// pages use: \n, \\, and %s or %d with a width and an optional 0 flag, each
// taking the next word.
std::string printed(const std::string& format, std::istringstream& words)
{
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '\\' && i + 1 < format.size()) {
            ++i;
            text += format[i] == 'n' ? '\n' : format[i];
        } else if (format[i] == '%' && i + 1 < format.size()) {
            const char pad = format[i + 1] == '0' ? '0' : ' ';
            std::size_t width = 0;
            for (++i; format[i] >= '0' && format[i] <= '9'; ++i) {
                width = width * 10 + static_cast<std::size_t>(format[i] - '0');
            }
            std::string word;
            words >> word;
            text += std::string(width - std::min(width, word.size()), pad) + word;
        } else {
            text += format[i];
        }
    }
    return text;
}

// A shell session as a page or the README shows it, line by line: what each
// command line sets up or runs, and what the terminal shows after it.
struct session {
    std::string program;     // the page's program: a command runs it by any path
    test_run_options next{}; // what the next run gets: files stay, as in a shell
    struct run {
        test_run_options options;
        std::string shown; // standard output, then standard error
    };
    std::vector<run> runs{};

    // A command line without its "$ ". Forms: printf '<format>' <words> >
    // <file> (writes the file), printf ... | <program> <redirection>,
    // <program> <redirection> [; echo], rm <file>, mkdir <folder>; a
    // redirection is < <path>, > <path> or >> <file>. A run without printf
    // keeps the input of the run before.
    void command(const std::string& line)
    {
        next.stdin_path.clear();
        next.stdout_path.clear();
        std::string rest = line;
        std::string input;
        bool piped = false;
        if (rest.starts_with("printf '")) {
            const std::size_t end = rest.find('\'', 8);
            std::string after = rest.substr(end + 1);
            const std::size_t to = after.find_first_of("|>");
            std::istringstream words(after.substr(0, to));
            input = printed(rest.substr(8, end - 8), words);
            rest = to == std::string::npos ? "" : after.substr(to);
            if (rest.starts_with(">")) {
                std::string file = rest.substr(1);
                file.erase(0, file.find_first_not_of(' '));
                next.run.files[file] = input;
                return;
            }
            piped = true;
            rest.erase(0, rest.find_first_not_of("| "));
        }
        std::istringstream words(rest);
        std::string word;
        words >> word;
        if (word == "rm" || word == "mkdir") {
            std::string file;
            words >> file;
            next.run.files.erase(file);
            if (word == "mkdir") {
                next.run.files[file + "/"] = "";
            }
            return;
        }
        if (piped) {
            next.run.input = input;
        }
        for (std::string target; words >> word;) {
            if (word == "<" && words >> target) {
                next.stdin_path = target;
            } else if ((word == ">" || word == ">>") && words >> target) {
                next.stdout_path = target;
            }
        }
        runs.push_back({.options = next, .shown = ""});
    }
};

struct manual_page {
    std::string program;
    // The EXAMPLES blocks: a command after "$ ", then what the terminal
    // shows. "; echo" after a command ends what it shows with a line end.
    session examples;
    std::vector<int> statuses; // the "*<status>*" entries under EXIT STATUS
    std::vector<std::string> description_quotes;
    // Each entry of DIAGNOSTICS, after "<program>: ", with the runs of the
    // "; $ <command>" comments under it, which start from the first example.
    struct diagnostic {
        std::string line;
        session check;
        bool memory = false; // "; out of memory": no run makes memory run out on cue
    };
    std::vector<diagnostic> diagnostics;
};

// The texts between double quotes, with each line end read as a blank.
std::vector<std::string> quotes_in(const std::string& text)
{
    std::vector<std::string> quotes;
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) {
            quotes.push_back(text.substr(open)); // unmatched: shown as it is, and fails
            break;
        }
        quotes.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return quotes;
}

// Ends a session's last run with what the terminal shows.
void show(session& shell, const std::string& line)
{
    if (!shell.runs.empty()) {
        shell.runs.back().shown += line + "\n";
    }
}

// A line of EXAMPLES: a ``` that opens or closes a block, a command, or what
// the terminal shows. `echo` holds whether the last command ended in "; echo",
// whose line end the program did not write.
void read_example_line(session& examples, const std::string& line, bool& in_block, bool& echo)
{
    const bool command = in_block && line.starts_with("$ ");
    if (line == "```" || command) {
        if (echo) {
            examples.runs.back().shown.pop_back();
        }
        echo = command && line.ends_with("; echo");
    }
    if (line == "```") {
        in_block = !in_block;
    } else if (command) {
        examples.command(scdoc_unescaped(line.substr(2, line.size() - (echo ? 8 : 2))));
    } else if (in_block) {
        show(examples, scdoc_unescaped(line));
    }
}

// A line of DIAGNOSTICS: an entry's text is the line before its first
// indented or comment line. `previous` holds the last line not yet known as
// an entry.
void read_diagnostics_line(manual_page& page, const std::string& line, std::string& previous)
{
    if (!line.starts_with('\t') && !line.starts_with(';')) {
        previous = scdoc_unescaped(line);
        return;
    }
    if (!previous.empty()) {
        session check{.program = page.program};
        if (!page.examples.runs.empty()) {
            check.next = page.examples.runs.front().options;
        }
        page.diagnostics.push_back({.line = previous, .check = check});
        previous.clear();
    }
    if (page.diagnostics.empty()) {
        return;
    }
    if (line.starts_with("; $ ")) {
        page.diagnostics.back().check.command(scdoc_unescaped(line.substr(4)));
    } else if (line == "; out of memory") {
        page.diagnostics.back().memory = true;
    }
}

manual_page read_page(const std::string& path)
{
    std::ifstream source(path);
    manual_page page{.program = program_of(path),
                     .examples = {.program = program_of(path)},
                     .statuses = {},
                     .description_quotes = {},
                     .diagnostics = {}};
    std::string section;
    std::string description;
    bool in_block = false;
    bool echo = false;
    std::string previous;
    for (std::string line; std::getline(source, line);) {
        if (line.starts_with("# ")) {
            section = line.substr(2);
            previous.clear();
        } else if (section == "DESCRIPTION") {
            description += scdoc_unescaped(line) + " ";
        } else if (section == "EXIT STATUS" && line.size() > 2 && line.starts_with('*') &&
                   line.ends_with('*')) {
            page.statuses.push_back(std::stoi(line.substr(1, line.size() - 2)));
        } else if (section == "EXAMPLES") {
            read_example_line(page.examples, line, in_block, echo);
        } else if (section == "DIAGNOSTICS") {
            read_diagnostics_line(page, line, previous);
        }
    }
    page.description_quotes = quotes_in(description);
    return page;
}

// `text` as a regular expression that matches it alone.
std::string escaped(const std::string& text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// A quoted text as a regular expression: _name_ stands for any text.
std::string pattern_of(const std::string& quoted)
{
    static const std::regex placeholder("_[A-Za-z]+_");
    std::string pattern;
    std::sregex_token_iterator part(quoted.begin(), quoted.end(), placeholder, {-1, 0});
    for (; part != std::sregex_token_iterator(); ++part) {
        const std::string text = *part;
        pattern += std::regex_match(text, placeholder) ? std::string(".+") : escaped(text);
    }
    return pattern;
}

run_result run_of(const session& shell, const session::run& run)
{
    return run_test_program(shell.program, run.options);
}

// Runs each example of `shell` and compares what the terminal would show.
void expect_shown(const session& shell)
{
    ASSERT_FALSE(shell.runs.empty()) << "no example";
    for (const auto& run : shell.runs) {
        const run_result got = run_of(shell, run);
        EXPECT_EQ(got.out + got.err, as_written(run.shown));
    }
}

// Each page's tests, with the page's path as their parameter: the page is
// read by the test that runs, not by every test process as it starts.
class manual : public testing::TestWithParam<std::string> {};

TEST_P(manual, examples_show_what_the_program_writes)
{
    expect_shown(read_page(GetParam()).examples);
}

// What the DESCRIPTION quotes is written by the program: each quote, with
// its placeholders, is found in what the examples show. Entries typed in are
// set in bold, not quoted.
TEST_P(manual, description_quotes_what_the_examples_show)
{
    const manual_page page = read_page(GetParam());
    std::string shown;
    for (const auto& run : page.examples.runs) {
        shown += run.shown;
    }
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    for (const auto& quoted : page.description_quotes) {
        EXPECT_TRUE(std::regex_search(shown, std::regex(pattern_of(quoted))))
            << "\"" << quoted << "\" is in no example";
    }
}

// Whether a check run applies to a Windows program: it has no directory as
// standard input, no /dev/full and no file identity, and a folder cannot be
// opened as a file there.
bool runs_on_windows(const test_run_options& options)
{
    return options.stdin_path.empty() && options.stdout_path.empty() &&
           std::none_of(options.run.files.begin(), options.run.files.end(),
                        [](const auto& file) { return file.first.ends_with('/'); });
}

// The diagnostic is the line that its check run writes.
void expect_diagnostic(const std::string& program, const manual_page::diagnostic& entry)
{
    SCOPED_TRACE(entry.line);
    if (entry.memory) {
        EXPECT_EQ(entry.line + "\n", out_of_memory);
        return;
    }
    ASSERT_EQ(entry.check.runs.size(), 1U) << "no check run (\"; $ <command>\") under it";
    const test_run_options& options = entry.check.runs.front().options;
    if (target_windows && !runs_on_windows(options)) {
        std::cout << "not run for a Windows program: " << entry.line << "\n";
        return;
    }
    const run_result got = run_of(entry.check, entry.check.runs.front());
    EXPECT_EQ(got.status, 1);
    const std::regex line(escaped(program + ": ") + pattern_of(entry.line) + as_written("\n"));
    EXPECT_TRUE(std::regex_match(got.err, line)) << got.err;
}

TEST_P(manual, diagnostics_are_what_the_program_writes)
{
    const manual_page page = read_page(GetParam());
    for (const auto& entry : page.diagnostics) {
        expect_diagnostic(page.program, entry);
    }
}

// The runs known here are the examples and the examples with their output on
// a full disk, which every program but one reaches by writing: each status the
// page lists comes from one of them, and none ends with another.
TEST_P(manual, exit_status_lists_what_its_runs_give)
{
    const manual_page page = read_page(GetParam());
    std::set<int> given;
    for (const auto& run : page.examples.runs) {
        test_run_options full = run.options;
        full.stdout_path = "/dev/full";
        given.insert(run_of(page.examples, run).status);
        given.insert(run_test_program(page.program, full).status);
    }
    EXPECT_EQ(std::set<int>(page.statuses.begin(), page.statuses.end()), given);
}

INSTANTIATE_TEST_SUITE_P(pages, manual, testing::ValuesIn(listed(SUITE_MANUAL_PAGES)),
                         [](const auto& page) { return program_of(page.param); });
// A build without scdoc has no pages to run.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(manual);

// The README's sample dialogues, in its ```text blocks: each command runs the
// program its path names, on what printf gives.
TEST(readme, sample_dialogues_are_what_the_programs_write)
{
    std::ifstream source(SUITE_README);
    std::vector<session> sessions;
    bool in_block = false;
    for (std::string line; std::getline(source, line);) {
        if (line.starts_with("```")) {
            in_block = line == "```text";
        } else if (in_block && line.starts_with("$ ")) {
            const std::size_t slash = line.rfind("/bin/");
            ASSERT_NE(slash, std::string::npos) << "not a program of the build: " << line;
            const std::string program = line.substr(slash + 5, line.find(' ', slash) - slash - 5);
            sessions.push_back({.program = program});
            sessions.back().command(line.substr(2));
        } else if (in_block && !sessions.empty()) {
            show(sessions.back(), line);
        }
    }
    ASSERT_FALSE(sessions.empty()) << "the README shows no dialogue";
    for (const auto& shell : sessions) {
        SCOPED_TRACE(shell.program);
        expect_shown(shell);
    }
}

} // namespace
} // namespace suite_test
