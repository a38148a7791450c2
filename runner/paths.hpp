// Two small jobs of the system's that the runner, the checker and the tests
// share: finding a program in PATH, and making a new folder of one's own.

#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace checker {

// The first file named `name` in the folders of `search` (as PATH gives
// them: parted by ':', an empty one the current folder) that is a regular
// file this process may execute, as "<folder>/<name>"; nothing where none is.
// What a name with a '/' or an unset PATH means is the caller's to say.
std::optional<std::string> find_in_path(const std::string& name, const std::string& search);

// A new folder in `parent`, of this user's alone, named `prefix` and six
// random characters: its path; nothing, with errno set, where none can be
// made. Not async-signal-safe: never for a child between fork and exec.
std::optional<std::string> new_folder(const std::filesystem::path& parent,
                                      const std::string& prefix);

} // namespace checker
