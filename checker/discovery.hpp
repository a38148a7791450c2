// Finding a learner's programs: an executable named after a program, a
// script, or a source that is run by its interpreter or built once.

#pragma once

#include "program_runner.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace checker {

// A mistake in the command line, or a command that this machine cannot run:
// suite_check ends with status 2.
struct usage_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A program of the learner, as found.
struct found_program {
    command build{}; // what builds it first; empty when nothing is built
    command run{};
    // When not empty, why it cannot run: every case of it fails with this.
    std::string problem{};
    // How the report shows it: the command, after the build when there is one.
    std::string shown{};
};

// A command split into words at blanks and tabs, as a shell would without
// expanding anything: quotes ('...' or "...") keep blanks inside a word, and
// a backslash outside single quotes keeps the next character as it is.
// Throws std::invalid_argument on an unclosed quote.
command split_words(const std::string& text);

// The absolute path of the program a command's first word names: a bare name
// looked up in PATH, a relative path taken from the current folder; nothing
// when there is no such executable.
std::optional<std::string> program_path(const std::string& word);

// The program `name` in `dir`, looked for in this order: the executable NAME,
// then NAME.exe; a script NAME with a "#!" line; then the sources NAME.py
// (python3), NAME.sh (sh), NAME.js (node), NAME.c (cc), NAME.cpp and NAME.cc
// (c++ -std=c++20), NAME.java (java's launch of one source file). A source
// that is built is built into `build_dir`. Nothing when none is there; throws
// usage_error when the tool it needs is not in PATH.
std::optional<found_program> find_program(const std::filesystem::path& dir, const std::string& name,
                                          const std::filesystem::path& build_dir);

// The program a command given at run time runs: its first word made
// absolute (looked up in PATH when it is a bare name); throws usage_error
// when there is no such program.
found_program given_command(command words);

// Whether `program` is built before it runs.
inline bool needs_build(const found_program& program)
{
    return !program.build.empty();
}

// Builds the program (at most once); a build that fails sets its problem,
// with the first lines the compiler wrote.
void build(found_program& program);

// The words of a command as one line of a shell, each quoted where it must be.
std::string shell_words(const command& words);

// The command that runs program `name` in the folder of its file, as a
// learner types it, from the command the report shows (found_program::shown):
// "python3 circle_area.py" for "/usr/bin/python3 /home/me/circle_area.py",
// "./circle_area" for an executable or a built source, and for nothing shown.
std::string learner_command(const std::string& shown, const std::string& name);

} // namespace checker
