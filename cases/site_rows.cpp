// Writes the checker's table rows that the browser tests type into the page,
// as JSON on standard output: each row's program, name, input, expected
// standard output, exit status, kind, level, time limit (0 for the default)
// and files. Strings are byte strings: each byte is written as the character
// of that code (\u00ff for 0xff), which the tests turn back into bytes.

#include "tables.hpp"

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using json = nlohmann::ordered_json;

// The bytes as characters of the same codes, in UTF-8: JSON's writer (with
// ensure_ascii) then writes each byte outside printable ASCII as \u00XX.
std::string as_characters(const std::string& bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xc0U | (byte >> 6U));
            text += static_cast<char>(0x80U | (byte & 0x3fU));
        }
    }
    return text;
}

const char* kind_name(checker::run_kind kind)
{
    switch (kind) {
    case checker::run_kind::dialogue:
        return "dialogue";
    case checker::run_kind::without_input:
        return "without_input";
    case checker::run_kind::interactive:
        return "interactive";
    }
    return "unknown";
}

} // namespace

int main()
{
    json rows = json::array();
    for (const checker::case_row& row : checker::all_cases()) {
        // A row that fixes no bytes, only that no line is a number, has no
        // output to compare the page's with.
        if (row.no_number_line) {
            continue;
        }
        json files = json::object();
        for (const auto& [file, content] : row.files) {
            files[as_characters(file)] = as_characters(content);
        }
        rows.push_back({{"program", as_characters(row.program)},
                        {"name", as_characters(row.name)},
                        {"input", as_characters(row.input)},
                        {"out", as_characters(row.out)},
                        {"status", row.status},
                        {"kind", kind_name(row.kind)},
                        {"level", checker::name_of(row.level)},
                        {"time_limit_ms", row.time_limit.count()},
                        {"files", files}});
    }
    std::cout << rows.dump(0, ' ', true) << "\n";
    return std::cout.flush() ? 0 : 1;
}
