// The words of a command as a shell reads them, and as a learner types them.

#pragma once

#include <string>
#include <vector>

namespace checker {

// A command split into words at blanks and tabs, as a shell would without
// expanding anything: quotes ('...' or "...") keep blanks inside a word, and
// a backslash outside single quotes keeps the next character as it is.
// Throws std::invalid_argument on an unclosed quote.
std::vector<std::string> split_words(const std::string& text);

// The words of a command as one line of a shell, each quoted where it must be.
std::string shell_words(const std::vector<std::string>& words);

// The command that runs program `name` in the folder of its file, as a
// learner types it, from the command the report shows (found_program::shown):
// "python3 circle_area.py" for "/usr/bin/python3 /home/me/circle_area.py",
// "./circle_area" for an executable or a built source, and for nothing shown.
std::string learner_command(const std::string& shown, const std::string& name);

} // namespace checker
