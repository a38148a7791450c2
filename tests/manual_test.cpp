// The manual pages: one for every program, and each page's example shows
// exactly what the program writes.

#include "cases.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    for (const auto& page : listed(SUITE_MANUAL_PAGES)) {
        EXPECT_TRUE(std::filesystem::exists(page)) << page;
        documented.push_back(program_of(page));
    }
    for (const auto& program : listed(SUITE_PROGRAMS)) {
        EXPECT_NE(std::find(documented.begin(), documented.end(), program), documented.end())
            << program << " has no manual page";
    }
}

// printf's own escapes in the examples: \n and \\.
std::string unescaped(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            plain += text[i] == 'n' ? '\n' : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// The EXAMPLES block of a page as a row: "$ printf '...' > numbers.txt" makes
// the file, "$ printf '...' | program" gives the input, "$ program" runs it
// without, and "; echo" after the program ends what it writes with a line end.
// The lines after the last command are what the terminal shows: standard
// output, then standard error.
run_case example_of(const std::string& page)
{
    std::ifstream source(page);
    run_case row{.name = program_of(page), .program = program_of(page)};
    std::erase(row.name, '_'); // test names are alphanumeric
    bool in_examples = false;
    bool in_block = false;
    bool echo = false;
    for (std::string line; std::getline(source, line);) {
        if (line.starts_with("# ")) {
            in_examples = line == "# EXAMPLES";
        } else if (in_examples && line == "```") {
            if (in_block) {
                break;
            }
            in_block = true;
        } else if (in_block && line.starts_with("$ printf '")) {
            const std::size_t end = line.find('\'', 10);
            const std::string text = unescaped(line.substr(10, end - 10));
            if (line.ends_with("> numbers.txt")) {
                row.files["numbers.txt"] = text;
            } else {
                row.input = text;
            }
        } else if (in_block && line.starts_with("$ ")) {
            echo = line.ends_with("; echo");
        } else if (in_block) {
            row.out += line + "\n";
        }
    }
    if (echo) {
        row.out.pop_back();
    }
    return row;
}

std::vector<run_case> examples()
{
    const std::vector<std::string> pages = listed(SUITE_MANUAL_PAGES);
    std::vector<run_case> rows;
    std::transform(pages.begin(), pages.end(), std::back_inserter(rows), example_of);
    return rows;
}

class manual_example : public testing::TestWithParam<run_case> {};

TEST_P(manual_example, shows_what_the_program_writes)
{
    const auto& row = GetParam();
    ASSERT_FALSE(row.out.empty()) << "the page has no example";
    const run_result got = run_program(row.program, {.input = row.input, .files = row.files});
    EXPECT_EQ(got.out + got.err, row.out);
}

INSTANTIATE_TEST_SUITE_P(pages, manual_example, testing::ValuesIn(examples()),
                         testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
