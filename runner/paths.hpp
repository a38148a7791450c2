// A small job of the system's that the runner and the checker share: finding
// a program in PATH.

#pragma once

#include <optional>
#include <string>

namespace checker {

// The first file named `name` in the folders of `search` (as PATH gives
// them: parted by ':', an empty one the current folder) that is a regular
// file this process may execute, as "<folder>/<name>"; nothing where none is.
// What a name with a '/' or an unset PATH means is the caller's to say.
std::optional<std::string> find_in_path(const std::string& name, const std::string& search);

} // namespace checker
