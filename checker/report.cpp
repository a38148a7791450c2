// The report: the cases that failed the same way stand together, under the
// first of them shown in full, the others one line each.

#include "report.hpp"

#include "render.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace checker {
namespace {

// What the level asks, in the learner's words.
const char* level_words(check_level level)
{
    // Any level other than core and sound falls to the default, so a level added to the enum would
    // be described as exact until it gets a case here.
    switch (level) {
    case check_level::core:
        return "Level core: what the exercise fixes, and no more. Where it does not say\n"
               "what to do (letters where a number is expected, the end of input), a case\n"
               "checks the prompts and lines written before that read, and that the program\n"
               "ends normally: status 0, or status 1 with one line \"<program>: ...\" on\n"
               "standard error. Where it is silent on a detail, each faithful reading\n"
               "passes. Levels sound and exact add the suite's own rule for bad input.\n";
    case check_level::sound:
        return "Level sound: the exercise, and the suite's own answers, which the exercise\n"
               "does not ask for: on bad input no result line, one line \"<program>: ...\"\n"
               "on standard error and exit status 1, and a few answers in place of the\n"
               "exercise's own (a gcd of 0 and 5, the year -1, a missing numbers.txt).\n"
               "A program written to the exercise alone passes core; it may fail here\n"
               "without a fault.\n";
    default:
        return "Level exact: the exercise, the suite's own rule for bad input (which the\n"
               "exercise does not ask for), and the suite's own bytes: the words of each\n"
               "message, and its own choices where the exercise leaves a result open.\n";
    }
}

// What the case typed or read, on one line.
std::string setting_in_a_line(const case_row& row)
{
    // The setting may span several indented lines. Each loses its leading blanks and they are
    // joined with "; ", so "  a\n  b\n" becomes "a; b".
    std::istringstream lines(case_setting(row));
    std::string joined;
    for (std::string line; std::getline(lines, line);) {
        // For a line of blanks only, the search gives npos and erase then empties the whole line.
        line.erase(0, line.find_first_not_of(' '));
        joined += (joined.empty() ? "" : "; ") + line;
    }
    return joined;
}

// The failed cases that share a cause, in the order of the tables but for
// the one shown in full.
struct cause_group {
    std::string program;
    // Worded as in the case at the front of `cases`, with its numbers left in; only the grouping
    // key hides them.
    std::string cause;
    std::string hint;
    // Indices into the cases and verdicts given to the report. The front one is shown in full, and
    // a group gets its first index as soon as it is made, so front() is valid.
    std::vector<std::size_t> cases;
};

// The cause with each number in it written "#": the same cause, whatever
// numbers the case typed or saw (78.5397 and 1256.64 alike).
std::string numbers_hidden(const std::string& cause)
{
    // The cast matters: isdigit is undefined for a negative char, which a byte above 0x7f can be.
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::string hidden;
    for (std::size_t at = 0; at < cause.size();) {
        if (!digit(cause[at])) {
            hidden += cause[at++];
            continue;
        }
        // A number: digits, with the points, exponents and signs between them.
        while (at < cause.size() &&
               (digit(cause[at]) ||
                ((cause[at] == '.' || cause[at] == 'e' || cause[at] == 'E' || cause[at] == '+' ||
                  cause[at] == '-' || cause[at] == ',') &&
                 at + 1 < cause.size() &&
                 (digit(cause[at + 1]) || cause[at + 1] == '+' || cause[at + 1] == '-')))) {
            ++at;
        }
        hidden += '#';
    }
    return hidden;
}

// Needs a verdict at the same index for each case. Groups come out in the order of their first
// failure, and cases of different programs never share one, as the program is part of the key.
std::vector<cause_group> failures_by_cause(const std::vector<case_row>& cases,
                                           const std::vector<verdict>& verdicts)
{
    std::vector<cause_group> groups;
    // Holds positions in `groups` rather than pointers, which would dangle when the vector grows.
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (verdicts[i].passed) {
            continue;
        }
        const auto key = std::make_pair(cases[i].program, numbers_hidden(verdicts[i].cause));
        // groups.size() is read before the push below, so it is the position the new group will
        // take.
        const auto [found, added] = index.try_emplace(key, groups.size());
        if (added) {
            groups.push_back({cases[i].program, verdicts[i].cause, "", {}});
        }
        // Taken only after the push, which may move the groups.
        cause_group& group = groups[found->second];
        // The case shown in full is the first with a hint, so that the hint
        // stands beside the bytes that show its reason.
        if (group.hint.empty() && !verdicts[i].hint.empty()) {
            // If cases 2, 5 and 7 fail alike and 5 is the first with a hint, the list goes {2},
            // {5, 2}, {5, 2, 7}. The cause is replaced too, so that the numbers in the heading are
            // those of the case shown under it.
            group.hint = verdicts[i].hint;
            group.cause = verdicts[i].cause;
            group.cases.insert(group.cases.begin(), i);
        } else {
            group.cases.push_back(i);
        }
    }
    return groups;
}

std::string cases_count(std::size_t count)
{
    return count == 1 ? "1 case" : std::to_string(count) + " cases";
}

} // namespace

std::string display_name(const case_row& row)
{
    if (!row.name.empty()) {
        return row.program + ": " + row.name;
    }
    // No default, so that a compiler can warn when a new kind is not handled; a dialogue leaves
    // the switch for the return below it.
    switch (row.kind) {
    case run_kind::interactive:
        return row.program + ": answers typed at its prompts";
    case run_kind::without_input:
        return row.program + ": its run";
    case run_kind::dialogue:
        break;
    }
    return row.program + ": its dialogue";
}

void write_report(std::ostream& out, const std::vector<case_row>& cases,
                  const std::vector<verdict>& verdicts, check_level level)
{
    out << level_words(level) << "\n";
    std::map<std::string, std::pair<int, int>> counts; // program: passed, all
    std::size_t passed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A program met for the first time starts at 0 of 0.
        auto& count = counts[cases[i].program];
        ++count.second;
        if (verdicts[i].passed) {
            ++count.first;
            ++passed;
        }
    }
    // Follows the order of the suite, not the alphabetical one of the map, and leaves out programs
    // without a case in this run.
    for (const auto& program : suite_programs()) {
        if (const auto count = counts.find(program.name); count != counts.end()) {
            out << program.name << ": " << count->second.first << "/" << count->second.second
                << " passed\n";
        }
    }
    out << passed << " passed, " << cases.size() - passed << " failed\n";
    const std::vector<cause_group> groups = failures_by_cause(cases, verdicts);
    if (groups.empty()) {
        return;
    }
    out << "\n" << notation_legend;
    for (const auto& group : groups) {
        out << "\n"
            << group.program << ", " << cases_count(group.cases.size()) << ": " << group.cause
            << "\n";
        if (!group.hint.empty()) {
            out << "  Hint: " << group.hint << ".\n";
        }
        const std::size_t first = group.cases.front();
        // No line end is added after the message, so it must bring its own for the next line to
        // start cleanly.
        out << "FAILED " << display_name(cases[first]) << "\n" << verdicts[first].message;
        if (group.cases.size() > 1) {
            out << "  The same cause in " << group.cases.size() - 1 << " more:\n";
            // Starts after the front case, which was just shown in full.
            std::for_each(group.cases.begin() + 1, group.cases.end(), [&](std::size_t i) {
                out << "    " << display_name(cases[i]) << " (" << setting_in_a_line(cases[i])
                    << ")\n";
            });
        }
    }
}

} // namespace checker
