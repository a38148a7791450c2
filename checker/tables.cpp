// What the tables are built from, and the tables all together.

#include "tables.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <stdexcept>

namespace checker {

// Builds the full list of cases from the separate tables and refuses it if a row is incomplete or
// ambiguous. The tagging helpers take a table by value and return it changed, so their calls can
// be nested around a table. all_cases gathers the rows, then checks levels and names before it
// returns anything. The program list is separate data, compiled in from programs.inc, and is what
// input_file_of searches.
const char* name_of(check_level level)
{
    switch (level) {
    case check_level::core:
        return "core";
    case check_level::sound:
        return "sound";
    case check_level::exact:
        return "exact";
    case check_level::unset:
        break;
    }
    return "unset";
}

std::string test_name(const run_case& row)
{
    return row.name.empty() ? row.program : row.program + "_" + row.name;
}

void PrintTo(const run_case& row, std::ostream* os)
{
    *os << test_name(row);
}

std::vector<run_case> for_program(const std::string& program, std::vector<run_case> rows)
{
    for (auto& row : rows) {
        row.program = program;
    }
    return rows;
}

std::vector<run_case> interactive_rows(std::vector<run_case> rows)
{
    for (auto& row : rows) {
        row.kind = run_kind::interactive;
    }
    return rows;
}

std::string numbers(int from, int to, const std::string& separator)
{
    // The loop stops one step past `to`, so both ends are included and equal ends give one number.
    // With from 3, to 1 and separator ",", step is -1, the loop stops at 0, and the text is
    // "3,2,1,".
    const int step = from <= to ? 1 : -1;
    std::string text;
    for (int number = from; number != to + step; number += step) {
        text += std::to_string(number) + separator;
    }
    return text;
}

const std::vector<program_info>& suite_programs()
{
    // Written by the build from the programs it declares.
    static const std::vector<program_info> programs{
#include "programs.inc"
    };
    return programs;
}

std::string input_file_of(const std::string& program)
{
    const auto& programs = suite_programs();
    const auto found = std::find_if(programs.begin(), programs.end(),
                                    [&](const program_info& p) { return p.name == program; });
    // An unknown program throws, because an empty result already means that the program reads
    // standard input.
    if (found == programs.end()) {
        throw std::invalid_argument(program + " is no program of the suite");
    }
    return found->input_file;
}

std::vector<run_case> all_cases()
{
    std::array tables{fixed_output_runs(),
                      circle_area_cases(),
                      circle_area_real_cases(),
                      divisible_cases(),
                      hi_five_cases(),
                      gcd_cases(),
                      grade_cases("grade_printer"),
                      grade_cases("grade_lookup"),
                      zodiac_cases(),
                      hex_digit_cases(),
                      calculator_dialogues(),
                      sentinel_cases(),
                      matrix_cases(),
                      lottery_cases(),
                      birthday_cases(),
                      input_loop_dialogues(),
                      total_cases(),
                      city_cases(),
                      text_input_dialogues(),
                      bad_input_cases(),
                      core_rows()};
    std::vector<run_case> all;
    for (auto& table : tables) {
        // The tables are local and not read again, so their strings are moved rather than copied.
        all.insert(all.end(), std::make_move_iterator(table.begin()),
                   std::make_move_iterator(table.end()));
    }
    const auto untagged = std::find_if(all.begin(), all.end(), [](const run_case& row) {
        return row.level == check_level::unset;
    });
    if (untagged != all.end()) {
        throw std::logic_error(test_name(*untagged) + ": a row without its level");
    }
    // The names tell the cases apart, in a report as in a test's name.
    std::set<std::string> names;
    for (const auto& row : all) {
        // The suffix lets a dialogue and a run of another kind share a program and row name: "p_a"
        // and "p_a_run" both pass. The joined text is what must be unique, so a dialogue row named
        // "a_run" would clash with the second.
        const std::string name = test_name(row) + (row.kind == run_kind::dialogue ? "" : "_run");
        if (!names.insert(name).second) {
            throw std::logic_error(name + ": two rows of that name");
        }
    }
    return all;
}

run_case row_named(const std::vector<run_case>& table, const std::string& program,
                   const std::string& name)
{
    // The first match wins and the kind is not compared, so where a dialogue and an interactive
    // row share a name, table order decides. The caller gets a copy.
    const auto found = std::find_if(table.begin(), table.end(), [&](const run_case& row) {
        return row.program == program && row.name == name;
    });
    if (found == table.end()) {
        throw std::invalid_argument("no row " + name + " of " + program);
    }
    return *found;
}

} // namespace checker
