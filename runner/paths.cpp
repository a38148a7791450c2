// Finding a program in PATH.

#include "paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace checker {

std::optional<std::string> find_in_path(const std::string& name, const std::string& search)
{
    for (std::size_t from = 0; from <= search.size();) {
        std::size_t to = search.find(':', from);
        if (to == std::string::npos) {
            to = search.size();
        }
        const std::string folder = search.substr(from, to - from);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        struct stat seen {};
        if (::stat(candidate.c_str(), &seen) == 0 && S_ISREG(seen.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        from = to + 1;
    }
    return std::nullopt;
}

} // namespace checker
