// The manual pages: one for every program, each page's example shows exactly
// what the program writes, and its EXIT STATUS list holds exactly the statuses
// its runs end with. The pages are read as assembled in the build tree, shared
// sections included.

#include "cases.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    for (const auto& program : built_programs()) {
        EXPECT_NE(std::find(documented.begin(), documented.end(), program.name), documented.end())
            << program.name << " has no manual page";
    }
}

// Undoes backslash escapes: scdoc's on every line of a page (a backslash
// shows the character after it), and then printf's in its argument, where \n
// is a line end.
std::string unescaped(const std::string& text, bool printf_escapes)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            plain += printf_escapes && text[i] == 'n' ? '\n' : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

struct manual_page {
    // The EXAMPLES block as a row: "$ printf '...' > numbers.txt" makes the
    // file, "$ printf '...' | program" gives the input, "$ program" runs it
    // without, and "; echo" after the program ends what it writes with a line
    // end. The lines after the last command are what the terminal shows:
    // standard output, then standard error.
    run_case example;
    std::vector<int> statuses; // the "*<status>*" entries under EXIT STATUS
};

void PrintTo(const manual_page& page, std::ostream* os)
{
    *os << test_name(page.example);
}

manual_page read_page(const std::string& path)
{
    std::ifstream source(path);
    manual_page page{.example = {.program = program_of(path)}, .statuses = {}};
    run_case& row = page.example;
    std::string section;
    bool in_block = false;
    bool echo = false;
    for (std::string line; std::getline(source, line);) {
        if (line.starts_with("# ")) {
            section = line.substr(2);
        } else if (section == "EXIT STATUS" && line.size() > 2 && line.starts_with('*') &&
                   line.ends_with('*')) {
            page.statuses.push_back(std::stoi(line.substr(1, line.size() - 2)));
        } else if (section == "EXAMPLES" && line == "```") {
            in_block = !in_block;
        } else if (section == "EXAMPLES" && in_block) {
            line = unescaped(line, false);
            if (line.starts_with("$ printf '")) {
                const std::size_t end = line.find('\'', 10);
                const std::string text = unescaped(line.substr(10, end - 10), true);
                (line.ends_with("> numbers.txt") ? row.files["numbers.txt"] : row.input) = text;
            } else if (line.starts_with("$ ")) {
                echo = line.ends_with("; echo");
            } else {
                row.out += line + "\n";
            }
        }
    }
    if (echo) {
        row.out.pop_back();
    }
    return page;
}

std::vector<manual_page> pages()
{
    const std::vector<std::string> paths = listed(SUITE_MANUAL_PAGES);
    std::vector<manual_page> read;
    std::transform(paths.begin(), paths.end(), std::back_inserter(read), read_page);
    return read;
}

class manual : public testing::TestWithParam<manual_page> {};

TEST_P(manual, example_shows_what_the_program_writes)
{
    const run_case& row = GetParam().example;
    ASSERT_FALSE(row.out.empty()) << "the page has no example";
    const run_result got = run_program(row.program, {.input = row.input, .files = row.files});
    EXPECT_EQ(got.out + got.err, as_written(row.out));
}

// The runs known here are the example and the example with its output on a
// full disk, which every program but one reaches by writing: each status the
// page lists comes from one of them, and neither ends with another.
TEST_P(manual, exit_status_lists_what_its_runs_give)
{
    const manual_page& page = GetParam();
    const run_case& row = page.example;
    const std::set<int> given{
        run_program(row.program, {.input = row.input, .files = row.files}).status,
        run_program(row.program,
                    {.input = row.input, .files = row.files, .stdout_path = "/dev/full"})
            .status};
    EXPECT_EQ(std::set<int>(page.statuses.begin(), page.statuses.end()), given);
}

INSTANTIATE_TEST_SUITE_P(pages, manual, testing::ValuesIn(pages()),
                         testing::PrintToStringParamName());
// A build without scdoc has no pages to run.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(manual);

} // namespace
} // namespace suite_test
