// Writes the checker's table rows that the browser tests type into the page,
// as JSON on standard output: each row's program, name, input, expected
// standard output, exit status, kind, level, time limit (0 for the default)
// and files. Strings are byte strings: each byte is written as the character
// of that code (\u00ff for 0xff), which the tests turn back into bytes.

#include "tables.hpp"

#include <cstdio>
#include <string>

namespace {

void write_bytes(const std::string& bytes)
{
    std::putchar('"');
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            std::printf("\\u%04x", byte);
        } else {
            std::putchar(c);
        }
    }
    std::putchar('"');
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
    const char* separator = "[\n";
    for (const checker::run_case& row : checker::all_cases()) {
        // A row that fixes no bytes, only that no line is a number, has no
        // output to compare the page's with.
        if (row.no_number_line) {
            continue;
        }
        std::fputs(separator, stdout);
        separator = ",\n";
        std::fputs("{\"program\": ", stdout);
        write_bytes(row.program);
        std::fputs(", \"name\": ", stdout);
        write_bytes(row.name);
        std::fputs(", \"input\": ", stdout);
        write_bytes(row.input);
        std::fputs(", \"out\": ", stdout);
        write_bytes(row.out);
        std::printf(
            ", \"status\": %d, \"kind\": \"%s\", \"level\": \"%s\", \"time_limit_ms\": %lld, "
            "\"files\": {",
            row.status, kind_name(row.kind), checker::name_of(row.level),
            static_cast<long long>(row.time_limit.count()));
        const char* between = "";
        for (const auto& [file, content] : row.files) {
            std::fputs(between, stdout);
            between = ", ";
            write_bytes(file);
            std::fputs(": ", stdout);
            write_bytes(content);
        }
        std::fputs("}}", stdout);
    }
    std::fputs("\n]\n", stdout);
    return std::ferror(stdout) != 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
