// Finding a program in PATH, and making a new folder of one's own.

#include "paths.hpp"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace checker {

std::optional<std::string> find_in_path(const std::string& name, const std::string& search)
{
    // With <=, a trailing ':' still gives its empty last entry: for "/bin:", from becomes 5, equal
    // to the size, and "." is tried.
    for (std::size_t from = 0; from <= search.size();) {
        std::size_t to = search.find(':', from);
        if (to == std::string::npos) {
            to = search.size();
        }
        const std::string folder = search.substr(from, to - from);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        struct stat seen {};
        // A folder can pass X_OK too, hence the S_ISREG test; stat follows links, so a link to a
        // program counts.
        if (::stat(candidate.c_str(), &seen) == 0 && S_ISREG(seen.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        from = to + 1;
    }
    return std::nullopt;
}

std::optional<std::string> new_folder(const std::filesystem::path& parent,
                                      const std::string& prefix)
{
    // mkdtemp writes over the six X's in place, so this string must be writable and ends up
    // holding the path returned.
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return std::nullopt;
    }
    return pattern;
}

} // namespace checker
