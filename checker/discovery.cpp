// Finding a learner's programs, and building the ones given as sources.

#include "discovery.hpp"

#include "paths.hpp"
#include "render.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace checker {
namespace fs = std::filesystem;

std::optional<std::string> program_path(const std::string& word)
{
    // A word with a '/' names its file, which need not be executable.
    if (word.find('/') != std::string::npos) {
        std::error_code ignored;
        const fs::path path = fs::absolute(word).lexically_normal();
        if (fs::is_regular_file(path, ignored)) {
            return path.string();
        }
        return std::nullopt;
    }
    const char* const search = std::getenv("PATH");
    const auto found =
        find_in_path(word, search != nullptr ? search : "/usr/local/bin:/usr/bin:/bin");
    if (!found) {
        return std::nullopt;
    }
    return fs::absolute(*found).lexically_normal().string();
}

namespace {

// A file that cannot be read gives an empty line, which callers treat as having no #! line.
std::string first_line_of(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string line;
    std::getline(file, line);
    return line;
}

// Why the words of a "#!" line cannot start a script: an interpreter that
// does not exist, or a program that env runs and PATH does not hold.
std::string missing_interpreter(const command& words)
{
    std::error_code ignored;
    const bool bare = words.front().find('/') == std::string::npos;
    // A bare interpreter comes only from script, since interpreter_problem has already refused
    // anything that is not an absolute path.
    if (bare ? !program_path(words.front()) : !fs::exists(words.front(), ignored)) {
        return "its #! line names " + shown_inline(words.front()) + ", which does not exist";
    }
    if (fs::path(words.front()).filename() != "env") {
        return "";
    }
    // Skips env's options and NAME=value settings to reach the program. Where the rest of the line
    // is one word, "python3 -u" is looked up whole, just as env would do.
    const auto program = std::find_if(words.begin() + 1, words.end(), [](const std::string& word) {
        return !word.starts_with('-') && word.find('=') == std::string::npos;
    });
    if (program != words.end() && !program_path(*program)) {
        return "its #! line runs " + shown_inline(*program) + " through env, and PATH holds no " +
               shown_inline(*program);
    }
    return "";
}

// Why the "#!" line of an executable file cannot start it: the system takes
// the word after "#!" as the interpreter's path, and the rest as one word.
std::string interpreter_problem(const fs::path& path)
{
    const std::string line = first_line_of(path);
    if (!line.starts_with("#!")) {
        return "";
    }
    const std::size_t from = line.find_first_not_of(" \t", 2);
    if (from == std::string::npos) {
        return "its #! line names no interpreter: " + shown_inline(line);
    }
    const std::size_t end = line.find_first_of(" \t", from);
    // With no blank after the interpreter, end is npos: the count then reaches the end of the
    // line, and the search for a rest finds nothing.
    command words{line.substr(from, end - from)};
    if (const std::size_t rest = line.find_first_not_of(" \t", end); rest != std::string::npos) {
        words.push_back(line.substr(rest, line.find_last_not_of(" \t") + 1 - rest));
    }
    // "#!python3" is refused even if PATH holds python3, because the system does not search PATH
    // for an interpreter.
    if (!words.front().starts_with('/')) {
        return "its #! line names " + shown_inline(words.front()) +
               ", which is not the path of a program";
    }
    return missing_interpreter(words);
}

found_program runs_as(const command& words)
{
    return {.run = words, .shown = shell_words(words)};
}

found_program with_problem(const fs::path& path, const std::string& problem)
{
    return {
        .run = {path.string()}, .problem = path.string() + ": " + problem, .shown = path.string()};
}

// A script that is not executable, run by the command of its "#!" line.
std::optional<found_program> script(const fs::path& path)
{
    const std::string line = first_line_of(path);
    if (!line.starts_with("#!")) {
        return std::nullopt;
    }
    command words;
    try {
        // Split like a command, so here the interpreter may get several arguments, unlike in
        // interpreter_problem.
        words = split_words(line.substr(2));
    } catch (const std::invalid_argument&) {
        return with_problem(path, "its #! line has an unclosed quote: " + shown_inline(line));
    }
    if (words.empty()) {
        return with_problem(path, "its #! line names no interpreter: " + shown_inline(line));
    }
    if (const std::string problem = missing_interpreter(words); !problem.empty()) {
        return with_problem(path, problem);
    }
    // The script comes last, as the system would pass it: "#!/usr/bin/env python3" in /w/prog runs
    // /usr/bin/env python3 /w/prog.
    words.push_back(path.string());
    return runs_as(words);
}

// The tool a source needs, from PATH.
std::string tool(const std::string& name, const fs::path& source)
{
    if (const auto path = program_path(name)) {
        return *path;
    }
    // Thrown rather than stored as a problem, so it passes through find_program to its caller.
    throw usage_error(source.string() + " needs " + name + ", which is not in PATH");
}

// What runs (or builds) a source of this kind; nothing for another file.
std::optional<found_program> source(const fs::path& path, const std::string& name,
                                    const fs::path& build_dir)
{
    const std::string kind = path.extension().string();
    const std::string file = path.string();
    if (kind == ".py" || kind == ".sh" || kind == ".js") {
        const std::string interpreter = kind == ".py" ? "python3" : kind == ".sh" ? "sh" : "node";
        return runs_as({tool(interpreter, path), file});
    }
    if (kind == ".java") {
        // java given a source file compiles and runs it in one step, so no build is needed.
        return runs_as({tool("java", path), file});
    }
    const std::string built = (build_dir / name).string();
    command compile;
    if (kind == ".c") {
        // -lm follows the source because a linker may resolve libraries in the order given.
        compile = {tool("cc", path), "-O2", "-o", built, file, "-lm"};
    } else {
        // Takes whatever kind is left; find_program passes only .cpp and .cc this far.
        compile = {tool("c++", path), "-std=c++20", "-O2", "-o", built, file};
    }
    return found_program{
        .build = compile, .run = {built}, .shown = shell_words(compile) + ", then " + built};
}

// At most the first lines of a compiler's message, indented, each control
// byte but a tab shown as \xHH.
std::string first_lines(const std::string& text)
{
    constexpr int most = 12;
    std::string shown = "    ";
    int lines = 0;
    for (std::size_t at = 0; at < text.size() && lines < most; ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n') {
            ++lines;
            shown += at + 1 < text.size() && lines < most ? "\n    " : "\n";
        } else if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            shown += hex_escaped(byte);
        } else {
            shown += static_cast<char>(byte);
        }
    }
    if (!shown.ends_with('\n')) {
        shown += "\n";
    }
    return lines == most ? shown + "    ...\n" : shown;
}

} // namespace

std::optional<found_program> find_program(const fs::path& dir, const std::string& name,
                                          const fs::path& build_dir)
{
    std::error_code ignored;
    for (const std::string& file : {name, name + ".exe"}) {
        const fs::path path = fs::absolute(dir / file).lexically_normal();
        if (fs::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0) {
            const std::string problem = interpreter_problem(path);
            // The first executable settles the search, even with a problem; no source is tried
            // after it.
            return problem.empty() ? runs_as({path.string()}) : with_problem(path, problem);
        }
    }
    const fs::path plain = fs::absolute(dir / name).lexically_normal();
    if (fs::is_regular_file(plain, ignored)) {
        // Without a #! line the file is passed over and the sources get their turn.
        if (auto found = script(plain)) {
            return found;
        }
    }
    // The order decides when several exist: prog.py wins over prog.c.
    for (const char* kind : {".py", ".sh", ".js", ".c", ".cpp", ".cc", ".java"}) {
        const fs::path path = fs::absolute(dir / (name + kind)).lexically_normal();
        if (fs::is_regular_file(path, ignored)) {
            return source(path, name, build_dir);
        }
    }
    return std::nullopt;
}

// The command must hold at least one word.
found_program given_command(command words)
{
    const auto path = program_path(words.front());
    if (!path) {
        std::error_code ignored;
        const bool bare = words.front().find('/') == std::string::npos;
        // Tells a file in the current folder from a word found nowhere, to add the ./ hint.
        const bool here = bare && fs::exists(words.front(), ignored);
        throw usage_error("no command " + words.front() + (bare ? " in PATH" : "") +
                          (here ? " (write ./" + words.front() + " for the file here)" : ""));
    }
    words.front() = *path;
    const std::string problem = interpreter_problem(*path);
    found_program found = runs_as(words);
    if (!problem.empty()) {
        found.problem = *path + ": " + problem;
    }
    return found;
}

namespace {

// Why the folder cannot take a file of 64 KiB now (full, read-only or
// gone), in words; empty when it can.
std::string unwritable(const fs::path& folder)
{
    std::string pattern = (folder / ".probe-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return std::strerror(errno);
    }
    const std::string block(std::size_t{64} << 10U, 'x');
    const bool written =
        ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size()) &&
        ::fsync(fd) == 0;
    const int reason = errno;
    ::close(fd);
    ::unlink(pattern.c_str());
    return written ? "" : std::strerror(reason);
}

// Whether a compiler's words tell a fault of the system it ran on, not of
// the source: a full, read-only or missing place to write.
bool system_fault(const std::string& said)
{
    for (const int reason : {ENOSPC, EROFS, EDQUOT, EIO}) {
        if (said.find(std::strerror(reason)) != std::string::npos) {
            return true;
        }
    }
    return said.find("cannot create temporary file") != std::string::npos ||
           said.find("cannot open output file") != std::string::npos;
}

} // namespace

void build(found_program& program)
{
    if (program.build.empty()) {
        return;
    }
    // The program is made in the check's build folder, which the build may write.
    const fs::path built = fs::path(program.run.front()).parent_path();
    const run_result result = run_command(program.build, {.time_limit = 120s,
                                                          .output_cap = std::size_t{1} << 16,
                                                          .writable_folder = built.string()});
    if (result.exec_errno == 0 && result.status == 0 && !result.timed_out) {
        program.build.clear();
        return;
    }
    const std::string said = result.err.empty() ? result.out : result.err;
    // A build that fails for the checker's reasons is the checker's fault.
    if (const std::string reason = unwritable(built); !reason.empty()) {
        throw checker_fault("the build folder " + built.string() + " cannot be written (" + reason +
                            "), so " + shell_words(program.build) + " failed");
    }
    if (system_fault(said)) {
        throw checker_fault(shell_words(program.build) + " failed for want of a place to write: " +
                            said.substr(0, said.find('\n')));
    }
    std::string problem = "it could not be built: " + shell_words(program.build);
    if (result.timed_out) {
        problem += " did not end within 120 s";
    } else if (result.exec_errno != 0) {
        problem += " could not be started";
    } else {
        problem += " ended with exit status " + std::to_string(result.status);
    }
    program.problem = said.empty() ? problem : problem + "; it wrote:\n" + first_lines(said);
    program.build.clear();
}

} // namespace checker
