// The judge of the page's check, for WASI: the suite's tables, judge and
// report as suite_check has them, driven by a browser that runs the cases
// itself. Two commands:
//
//   site_judge cases LEVEL PROGRAM...
//     writes the cases of those programs at that level, as JSON: each its
//     name for a reader, kind, input, files, steps (the output awaited, as
//     the program writes it, then what is typed), locale (LC_ALL; empty for
//     the C locale), time limit and output cap.
//   site_judge judge LEVEL [--note=WORDS] PROGRAM=COMMAND...
//     reads the runs of those cases on standard input, in their order, and
//     writes each verdict, the report (then the commands checked, each
//     program's COMMAND as a learner types it natively, and WORDS on how the
//     page ran them) and Exercism's results.json, as JSON.
//
// A run on standard input is a list of fields, each "KEY LENGTH\n", then
// LENGTH bytes, then "\n"; the field "run" starts a run. The keys: out, err,
// status, signal, timed_out, output_cut, written, still_writing,
// memory_limit_hit (its memory grew past what a native run may take),
// ran_on, unseen_step (the step whose output did not appear) and
// unseen_awaited (the program was still running then); a run whose field
// left_out says why the page cannot run that case is left out of the
// verdicts, and named after the report. Strings in the JSON written are
// byte strings: each byte the character of that code.
//
// libc++ for WASI has no exceptions: where the tables throw (a row without
// its level, which their own tests rule out), this ends the judge with the
// message on standard error, as libc++'s headers do.

#include "case_limits.hpp"
#include "judge.hpp"
#include "render.hpp"
#include "report.hpp"
#include "results.hpp"
#include "tables.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

// The throws of the tables and the judge are all of std::exception's kinds.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the
// C++ runtime's own names, which wasi's libc++abi leaves out.
extern "C" {

// What a throw needs of the C++ runtime, without unwinding: room for the
// thrown object (never freed: the judge ends), and then the end of the judge.
void* __cxa_allocate_exception(std::size_t size) noexcept
{
    return std::malloc(size); // NOLINT(cppcoreguidelines-no-malloc,hicpp-no-malloc)
}

[[noreturn]] void __cxa_throw(void* thrown, std::type_info* /*type*/,
                              void (* /*destructor*/)(void*))
{
    std::cerr << "site_judge: " << static_cast<std::exception*>(thrown)->what() << "\n";
    std::abort();
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

using namespace checker;

check_level level_named(const std::string& name)
{
    for (const check_level level : {check_level::core, check_level::sound, check_level::exact}) {
        if (name == name_of(level)) {
            return level;
        }
    }
    return check_level::unset;
}

bool is_program(const std::string& name)
{
    const auto& programs = suite_programs();
    return std::any_of(programs.begin(), programs.end(),
                       [&](const program_info& program) { return program.name == name; });
}

// The cases of `programs` at `level`, in the order of the tables.
std::vector<case_row> cases_of(const std::set<std::string>& programs, check_level level)
{
    std::vector<case_row> cases = all_cases();
    std::erase_if(cases, [&](const case_row& row) {
        return !programs.contains(row.program) || !runs_at(row, level);
    });
    return cases;
}

void write_bytes(std::string& json, const std::string& bytes)
{
    json += '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            json += "\\u00" + hex_digits(byte);
        } else {
            json += c;
        }
    }
    json += '"';
}

const char* kind_name(run_kind kind)
{
    switch (kind) {
    case run_kind::dialogue:
        return "dialogue";
    case run_kind::without_input:
        return "without_input";
    case run_kind::interactive:
        return "interactive";
    }
    return "unknown";
}

std::string cases_json(const std::vector<case_row>& cases)
{
    std::string json = "[";
    for (const case_row& row : cases) {
        const observed_run limits = unrun(row, default_time_limit, default_output_cap);
        json += json.size() == 1 ? "\n" : ",\n";
        json += "{\"program\": ";
        write_bytes(json, row.program);
        json += ", \"name\": ";
        write_bytes(json, display_name(row));
        json += R"(, "kind": ")" + std::string(kind_name(row.kind)) + R"(", "input": )";
        write_bytes(json, row.input);
        json += ", \"files\": {";
        const char* between = "";
        for (const auto& [file, content] : row.files) {
            json += between;
            between = ", ";
            write_bytes(json, file);
            json += ": ";
            write_bytes(json, content);
        }
        json += "}, \"steps\": [";
        between = "";
        for (const auto& [awaited, typed] : row.steps) {
            json += between;
            between = ", ";
            json += "[";
            write_bytes(json, as_written(awaited));
            json += ", ";
            write_bytes(json, typed);
            json += "]";
        }
        json += "], \"locale\": ";
        write_bytes(json, row.locale);
        json += ", \"time_limit_ms\": " + std::to_string(limits.time_limit.count()) +
                ", \"output_cap\": " + std::to_string(limits.output_cap) + "}";
    }
    return json + "\n]\n";
}

// The fields of one run, as the page sends them.
using fields = std::map<std::string, std::string>;

// The runs on `in`; false where its text is not of that shape.
bool read_runs(std::istream& in, std::vector<fields>& runs)
{
    std::string key;
    std::size_t length = 0;
    while (in >> key >> length) {
        if (in.get() != '\n') {
            return false;
        }
        std::string value(length, '\0');
        if (!in.read(value.data(), static_cast<std::streamsize>(length)) || in.get() != '\n') {
            return false;
        }
        if (key == "run") {
            runs.emplace_back();
        } else if (runs.empty()) {
            return false;
        } else {
            runs.back()[key] = value;
        }
    }
    return in.eof();
}

// The memory a native run may take (suite_check's default --memory), and
// the runner's words for a run stopped past it.
const std::string memory_limit_words = "its memory grew past 1024 MiB, the most a run may take "
                                       "(suite_check --memory), and it was stopped";

long long number(const fields& run, const std::string& key)
{
    const auto found = run.find(key);
    return found == run.end() ? 0 : std::strtoll(found->second.c_str(), nullptr, 10);
}

std::string text(const fields& run, const std::string& key)
{
    const auto found = run.find(key);
    return found == run.end() ? "" : found->second;
}

// The run of `row` that the page made, as the runner gives one.
observed_run run_of(const case_row& row, const fields& sent)
{
    observed_run run = unrun(row, default_time_limit, default_output_cap);
    run_result& got = run.result;
    got.out = text(sent, "out");
    got.err = text(sent, "err");
    got.status = static_cast<int>(number(sent, "status"));
    got.signal = static_cast<int>(number(sent, "signal"));
    got.timed_out = number(sent, "timed_out") != 0;
    got.output_cut = number(sent, "output_cut") != 0;
    got.written = static_cast<std::size_t>(number(sent, "written"));
    got.still_writing = number(sent, "still_writing") != 0;
    if (number(sent, "memory_limit_hit") != 0) {
        got.limit_hit = memory_limit_words;
    }
    run.ran_on = number(sent, "ran_on") != 0;
    if (sent.contains("unseen_step")) {
        const auto step = static_cast<std::size_t>(number(sent, "unseen_step"));
        if (step < row.steps.size()) {
            run.unseen = row.steps[step].first;
            run.unseen_typed = row.steps[step].second;
            run.unseen_awaited = number(sent, "unseen_awaited") != 0;
        }
    }
    return run;
}

std::string judged_json(const check_results& results,
                        const std::map<std::string, std::string>& shown,
                        const std::vector<std::pair<std::string, std::string>>& left_out,
                        const std::string& note)
{
    std::ostringstream report;
    write_report(report, results.cases, results.verdicts, results.level);
    report << "\nThe commands checked:\n";
    for (const auto& program : suite_programs()) {
        if (const auto found = shown.find(program.name); found != shown.end()) {
            report << "  " << program.name << ": " << found->second << "\n";
        }
    }
    if (!note.empty()) {
        report << "  (" << note << ")\n";
    }
    if (!left_out.empty()) {
        report << "\nThe cases that cannot run here, left out:\n";
        for (const auto& [name, reason] : left_out) {
            report << "  " << name << ": " << reason << "\n";
        }
    }
    std::string json = "{\"verdicts\": [";
    for (std::size_t i = 0; i < results.verdicts.size(); ++i) {
        const verdict& seen = results.verdicts[i];
        json += i == 0 ? "\n" : ",\n";
        json += "{\"passed\": " + std::string(seen.passed ? "true" : "false") + ", \"message\": ";
        write_bytes(json, seen.message);
        json += ", \"cause\": ";
        write_bytes(json, seen.cause);
        json += "}";
    }
    json += "],\n\"report\": ";
    write_bytes(json, report.str());
    json += ",\n\"results_json\": ";
    write_bytes(json, exercism_json(results));
    return json + "}\n";
}

int fail(const std::string& words)
{
    std::cerr << "site_judge: " << words << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() < 4 || (args[1] != "cases" && args[1] != "judge")) {
        return fail("usage: site_judge cases LEVEL PROGRAM... | site_judge judge LEVEL "
                    "[--note=WORDS] PROGRAM=COMMAND... < runs");
    }
    const check_level level = level_named(args[2]);
    if (level == check_level::unset) {
        return fail("the level is core, sound or exact, not " + args[2]);
    }
    std::set<std::string> programs;
    std::map<std::string, std::string> shown;
    std::string note;
    for (auto word = args.begin() + 3; word != args.end(); ++word) {
        if (word->starts_with("--note=")) {
            note = word->substr(7);
            continue;
        }
        const std::string name = word->substr(0, word->find('='));
        if (!is_program(name)) {
            return fail(name + " is no program of the suite");
        }
        programs.insert(name);
        shown[name] = word->find('=') == std::string::npos ? name : word->substr(name.size() + 1);
    }
    const std::vector<case_row> cases = cases_of(programs, level);
    if (args[1] == "cases") {
        std::cout << cases_json(cases);
        return std::cout.flush() ? 0 : 1;
    }
    std::vector<fields> runs;
    if (!read_runs(std::cin, runs) || runs.size() != cases.size()) {
        return fail("expected " + std::to_string(cases.size()) + " runs on standard input, got " +
                    std::to_string(runs.size()));
    }
    check_results results{.level = level, .commands = shown};
    std::vector<std::pair<std::string, std::string>> left_out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (runs[i].contains("left_out")) {
            left_out.emplace_back(display_name(cases[i]), runs[i].at("left_out"));
            continue;
        }
        const observed_run run = run_of(cases[i], runs[i]);
        results.cases.push_back(cases[i]);
        results.verdicts.push_back(judge(cases[i], run, level));
        results.outputs.push_back(run.result.out.substr(0, 2000));
    }
    std::cout << judged_json(results, shown, left_out, note);
    return std::cout.flush() ? 0 : 1;
}
