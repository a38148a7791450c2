// The words of a command as a shell reads them.

#pragma once

#include <string>
#include <vector>

namespace checker {

// The words of a command as one line of a shell, each quoted where it must be.
std::string shell_words(const std::vector<std::string>& words);

} // namespace checker
