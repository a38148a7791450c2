// What the tables are built from, and the tables all together.

#include "tables.hpp"

#include <algorithm>
#include <clocale>
#include <iterator>
#include <set>
#include <stdexcept>

namespace checker {

// Builds test rows from a few arguments, fills in what they share and gathers the tables of all
// folders into one checked list. A row can start in answered, refused, mended or prompted;
// for_program adds the program and its input file, which comes from the build's program list.
// all_cases then joins the folders and throws on a missing level or a repeated name. Other
// functions serve a finished row: its name, its standard error text, its levels and its locale.
const char* name_of(check_level level)
{
    switch (level) {
    case check_level::core:
        return "core";
    case check_level::sound:
        return "sound";
    case check_level::exact:
        return "exact";
    // Without a default label, a compiler that checks enum switches can warn of a level left out.
    case check_level::unset:
        break;
    }
    return "unset";
}

case_row answered(check_level level, std::string name, std::string input, std::string out)
{
    return {
        .name = std::move(name), .level = level, .input = std::move(input), .out = std::move(out)};
}

// diagnostic carries neither line end nor program name: the first is added here, the second by
// written_err.
case_row refused(check_level level, std::string name, std::string input, std::string out,
                 const std::string& diagnostic)
{
    return {.name = std::move(name),
            .level = level,
            .input = std::move(input),
            .out = std::move(out),
            .err = diagnostic + "\n",
            .status = 1};
}

case_row mended(std::string name, std::string input, std::string out, const std::string& diagnostic,
                std::string exercise_out)
{
    case_row row =
        refused(check_level::sound, std::move(name), std::move(input), std::move(out), diagnostic);
    // Only the output is given for this second outcome; its other fields keep their defaults.
    row.exercise = outcome{.out = std::move(exercise_out)};
    return row;
}

case_row prompted(std::string program, std::vector<std::pair<std::string, std::string>> steps,
                  std::string out)
{
    return {.level = check_level::core,
            .out = std::move(out),
            .program = std::move(program),
            .steps = std::move(steps),
            .kind = run_kind::interactive};
}

bad_outcome taken_as_valid(check_level level, std::string out)
{
    return {.level = level, .out = std::move(out), .status = 0};
}

std::string written_err(const case_row& row)
{
    std::string err;
    std::size_t start = 0;
    // value_or returns a temporary, which this reference keeps alive; an absent err gives no
    // lines.
    const std::string& lines = row.err.value_or("");
    while (start < lines.size()) {
        // For a last line without a line end, find gives npos, and the minimum makes end the size:
        // "a\nb" is cut at 2 and 3.
        const std::size_t end = std::min(lines.find('\n', start), lines.size() - 1) + 1;
        err += row.program + ": " + lines.substr(start, end - start);
        start = end;
    }
    return err;
}

std::string test_name(const case_row& row)
{
    return row.name.empty() ? row.program : row.program + "_" + row.name;
}

void PrintTo(const case_row& row, std::ostream* os)
{
    *os << test_name(row);
}

std::vector<case_row> for_program(const std::string& program, std::vector<case_row> rows)
{
    const std::string file = input_file_of(program);
    for (auto& row : rows) {
        row.program = program;
        if (!file.empty() && !row.input.empty()) {
            row.files.emplace(file, std::move(row.input));
            // A moved-from string has an unspecified value, so it is emptied explicitly.
            row.input.clear();
        }
    }
    return rows;
}

std::string numbers(int from, int to, const std::string& separator)
{
    const int step = from <= to ? 1 : -1;
    std::string text;
    // The loop stops one step past to, so from == to gives one number, and to + step must fit in
    // an int.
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
    if (found == programs.end()) {
        throw std::invalid_argument(program + " is no program of the suite");
    }
    return found->input_file;
}

void append(std::vector<case_row>& table, std::vector<case_row> rows)
{
    table.insert(table.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
}

std::vector<reader_entry> all_readers()
{
    std::vector<reader_entry> all = calculators_readers();
    // The braces make an initializer_list with const elements, so these entries are copied, not
    // moved.
    for (auto&& folder : {input_loops_readers(), text_input_readers()}) {
        all.insert(all.end(), folder.begin(), folder.end());
    }
    return all;
}

std::vector<case_row> all_cases()
{
    std::vector<case_row> all = fixed_output_cases();
    append(all, calculators_cases());
    append(all, input_loops_cases());
    append(all, text_input_cases());
    append(all, bad_input_cases());
    const auto untagged = std::find_if(all.begin(), all.end(), [](const case_row& row) {
        return row.level == check_level::unset;
    });
    if (untagged != all.end()) {
        throw std::logic_error(test_name(*untagged) + ": a row without its level");
    }
    // The names tell the cases apart, in a report as in a test's name.
    std::set<std::string> names;
    // Program and name are joined by an underscore, so two different pairs can still give one
    // name; the set compares the joined text.
    for (const auto& row : all) {
        const std::string name = test_name(row);
        if (!names.insert(name).second) {
            throw std::logic_error(name + ": two rows of that name");
        }
    }
    return all;
}

bool runs_at(const case_row& row, check_level level)
{
    // A row with neither a time limit nor from_its_level runs at every level, even below its own;
    // the others wait for theirs.
    return (row.time_limit.count() == 0 && !row.from_its_level) || level >= row.level;
}

case_row in_decimal_comma_locale(case_row row)
{
    row.name += "_in_a_decimal_comma_locale";
    row.locale = decimal_comma_locale;
    return row;
}

std::string missing_locale(const case_row& row)
{
    if (row.locale.empty()) {
        return "";
    }
    // newlocale builds a separate locale object, so the process keeps its current locale. A null
    // result means it could not be built; a found one has to be freed.
    const locale_t found = ::newlocale(LC_ALL_MASK, row.locale.c_str(), locale_t{});
    if (found == locale_t{}) {
        return "the locale " + row.locale +
               " is not installed here (Debian's package locales-all holds it)";
    }
    ::freelocale(found);
    return "";
}

case_row row_named(const std::vector<case_row>& table, const std::string& program,
                   const std::string& name)
{
    const auto found = std::find_if(table.begin(), table.end(), [&](const case_row& row) {
        return row.program == program && row.name == name;
    });
    if (found == table.end()) {
        throw std::invalid_argument("no row " + name + " of " + program);
    }
    // The row is returned as a copy, so a caller may change it without touching the table.
    return *found;
}

} // namespace checker
