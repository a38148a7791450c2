// Bad input, class by class, for every program that reads: each run either
// fails by the rule (status 1, one diagnostic line that names the program, no
// result line) or, where the bytes happen to be valid for that program, gives
// its normal output. A program that reads a file gets the bad input as that
// file. The diagnostic is checked for its shape, not its words.

#include "tables.hpp"

namespace checker {

using enum check_level;

namespace {

const std::vector<std::pair<std::string, std::string>> bad_inputs{
    {"empty", ""},
    {"only_white_space", " \t\n\v\f\r\n"},
    {"letters", "abc\n"},
    {"above_int_range", "2147483648\n"},
    {"below_int_range", "-2147483649\n"},
    {"real_out_of_range", "1e400\n"},
    {"nul_bytes", std::string("\0\0\0\n", 4)},
    {"long_line_without_line_end", std::string(std::size_t{1} << 20, '7')},
    {"invalid_utf8", "\xff\xfe\xc3\x28\n"},
};

} // namespace

std::vector<case_row> bad_input_cases()
{
    std::vector<case_row> rows;
    for (const auto& program : all_readers()) {
        const std::string file = input_file_of(program.program);
        for (const auto& [kind, input] : bad_inputs) {
            const auto other = program.other_outcomes.find(kind);
            const bad_outcome expected =
                other == program.other_outcomes.end()
                    ? bad_outcome{.level = sound, .out = program.before_failure}
                    : other->second;
            case_row row{.name = "bad_input_" + kind,
                         .level = expected.level,
                         .input = input,
                         .out = expected.out,
                         .err = std::nullopt,
                         .status = expected.status,
                         .program = program.program,
                         .exercise = expected.exercise};
            if (expected.status == 0) {
                row.err = "";
            }
            if (!file.empty()) {
                row.files = {{file, input}};
                row.input.clear();
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace checker
