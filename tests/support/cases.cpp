// The fixtures' tests, shared by every table, and the runs of this build's
// programs.

#include "cases.hpp"

#include "paths.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace suite_test {
namespace {

// The words put before each program: the emulator's command, empty natively.
const std::vector<std::string>& emulator()
{
    static const std::vector<std::string> words{SUITE_EMULATOR};
    return words;
}

// The options of every run of this build: the emulator's slowness, and Wine quiet.
run_options for_this_build(run_options options)
{
    // Wine's own messages would land in the program's standard error.
    static const bool quiet = target_windows && ::setenv("WINEDEBUG", "-all", 0) == 0;
    static_cast<void>(quiet);
    options.slowdown = under_emulator() ? 10 : 1;
    return options;
}

// Now and then Wine fails to start a program: nothing on either stream, and
// status 1 (where a program never fails without a line on standard error)
// or, on a loaded machine, status 0 or no end before the time runs out. Such
// a run is run once more (only there; a program's own fault shows again),
// and listed in SUITE_WINE_RETRY_LOG if it is set (the windows test preset
// sets it; CI counts the lines).
bool wine_failed_to_start(std::string_view program, const run_result& got)
{
    if (!target_windows || !got.out.empty() || !got.err.empty() ||
        !(got.timed_out || got.status == 0 || got.status == 1)) {
        return false;
    }
    if (const char* const log = std::getenv("SUITE_WINE_RETRY_LOG")) {
        std::ofstream(log, std::ios::app) << program << '\n';
    }
    return true;
}

} // namespace

std::string_view cannot_run_here(const case_row& row)
{
    static const std::map<std::string, std::string_view, std::less<>> not_under_wasi{
        {"total_from_file_link_to_endless_zeros",
         "WASI reaches no file outside the program's directory, so a numbers.txt that links "
         "to /dev/zero does not open"},
        {"total_from_file_directory", "node's WASI refuses to read a folder for want of the "
                                      "right (\"Capabilities insufficient\"), not as a folder"},
    };
    static const std::string no_locale =
        missing_locale({.name = "probe", .locale = checker::decimal_comma_locale});
    if (!row.locale.empty() && !no_locale.empty()) {
        return no_locale;
    }
    if (!target_wasi) {
        return {};
    }
    const auto found = not_under_wasi.find(test_name(row));
    return found == not_under_wasi.end() ? std::string_view() : found->second;
}

bool under_emulator()
{
    return !emulator().empty();
}

std::string folder_of(std::string_view program)
{
    const std::filesystem::directory_iterator folders{std::filesystem::path(SUITE_SOURCE_DIR)};
    const auto found = std::find_if(begin(folders), end(folders), [&](const auto& entry) {
        return entry.is_directory() &&
               std::filesystem::exists(entry.path() / (std::string(program) + ".cpp"));
    });
    return found == end(folders) ? "<folder>" : found->path().filename().string();
}

std::vector<std::string> prompts_of(const std::string& program)
{
    return prompts_of(table_rows(), program);
}

std::filesystem::path new_test_folder(const std::filesystem::path& parent,
                                      const std::string& prefix)
{
    const auto made = new_folder(parent, prefix);
    if (!made) {
        throw std::runtime_error("cannot make a folder " + prefix + "XXXXXX in " + parent.string() +
                                 ": " + std::strerror(errno));
    }
    return *made;
}

temporary_folder::temporary_folder(const std::string& prefix, const std::filesystem::path& parent)
    : path_(new_test_folder(parent, prefix))
{
}

temporary_folder::~temporary_folder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string learner_fixture(const std::string& file, const std::string& folder)
{
    static const temporary_folder filled("learner_programs_");
    const std::filesystem::path source = std::filesystem::path(folder) / file;
    const std::filesystem::path written = filled.path() / file;
    if (!std::filesystem::exists(written)) {
        std::ifstream in(source);
        const std::string text = with_prompts({std::istreambuf_iterator<char>(in), {}},
                                              prompts_of(program_of_fixture(file)));
        std::ofstream(written) << text;
        std::filesystem::permissions(written, std::filesystem::status(source).permissions());
    }
    return written.string();
}

command command_of(std::string_view program)
{
    command words = emulator();
    words.push_back(std::string(SUITE_BIN_DIR) + "/" + std::string(program) + SUITE_EXE_SUFFIX);
    return words;
}

run_result run_program(std::string_view program, const run_options& options)
{
    run_result got = run_command(command_of(program), for_this_build(options));
    if (wine_failed_to_start(program, got)) {
        got = run_command(command_of(program), for_this_build(options));
    }
    return got;
}

test_run_result run_test_program(std::string_view program, const test_run_options& options)
{
    test_run_options built = options;
    built.run = for_this_build(options.run);
    test_run_result got = run_test_command(command_of(program), built);
    if (wine_failed_to_start(program, got)) {
        got = run_test_command(command_of(program), built);
    }
    return got;
}

interactive_run::interactive_run(std::string_view program, const test_run_options& options)
    : streams_(options), run_(command_of(program), for_this_build(streams_.runner_options()))
{
}

const std::vector<case_row>& table_rows()
{
    static const std::vector<case_row> rows = all_cases();
    return rows;
}

void expect_result(const run_result& got, const case_row& row)
{
    const verdict seen =
        judge(row, {.result = got, .time_limit = run_options{}.time_limit}, check_level::exact);
    EXPECT_TRUE(seen.passed) << seen.message;
}

void expect_row_passes(const case_row& row)
{
    if (const std::string_view why = cannot_run_here(row); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const auto run_once = [&] {
        return execute(command_of(row.program), row, for_this_build({}), run_options{}.time_limit);
    };
    observed_run run = run_once();
    if (wine_failed_to_start(row.program, run.result)) {
        run = run_once();
    }
    const verdict seen = judge(row, run, check_level::exact);
    EXPECT_TRUE(seen.passed) << seen.message;
}

TEST_P(table_row, passes_at_exact)
{
    expect_row_passes(*GetParam());
}

// Every row of every table, one test a row: all_cases() is the one list, the
// same that suite_check runs. It throws when a row has no level, or two rows
// of a program the same name, and the test program stops there, saying so.
INSTANTIATE_TEST_SUITE_P(tables, table_row, pointers_to(table_rows()), row_name());

std::filesystem::path shared_scratch_root()
{
    const auto private_to_cases = [](const std::filesystem::path& place) {
        std::error_code failed;
        const std::string real = std::filesystem::weakly_canonical(place, failed).string() + "/";
        return failed || real.starts_with("/tmp/") || real.starts_with("/var/tmp/") ||
               real.starts_with("/dev/shm/") || real.starts_with("/run/");
    };
    std::filesystem::path beside_build = std::filesystem::path(SUITE_BIN_DIR).parent_path();
    if (!private_to_cases(beside_build)) {
        return beside_build;
    }
    const char* const home = std::getenv("HOME");
    if (home != nullptr && *home == '/' && !private_to_cases(home) && ::access(home, W_OK) == 0) {
        return home;
    }
    return std::filesystem::temp_directory_path();
}

} // namespace suite_test
