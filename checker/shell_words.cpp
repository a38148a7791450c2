// The words of a command as a shell reads them, and as a learner types them.

#include "shell_words.hpp"

#include <stdexcept>

namespace checker {
namespace {

// The last part of a path: what follows its last slash.
std::string file_name(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

} // namespace

std::vector<std::string> split_words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    char quote = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0 && c == quote) {
            quote = 0;
        } else if (quote == 0 && (c == '\'' || c == '"')) {
            quote = c;
            in_word = true;
        } else if (c == '\\' && quote != '\'' && at + 1 < text.size()) {
            word += text[++at];
            in_word = true;
        } else if (quote == 0 && (c == ' ' || c == '\t')) {
            if (in_word) {
                words.push_back(word);
            }
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quote != 0) {
        throw std::invalid_argument("an unclosed quote");
    }
    if (in_word) {
        words.push_back(word);
    }
    return words;
}

std::string shell_words(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words) {
        const bool plain =
            !word.empty() &&
            word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopq"
                                   "rstuvwxyz0123456789_./=+-:,@%") == std::string::npos;
        std::string quoted = "'";
        for (const char c : word) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        line += (line.empty() ? "" : " ") + (plain ? word : quoted + "'");
    }
    return line;
}

std::string learner_command(const std::string& shown, const std::string& name)
{
    std::vector<std::string> words;
    try {
        words = split_words(shown);
    } catch (const std::invalid_argument&) {
        return "./" + name;
    }
    // A source built first runs as the learner's own build.
    if (words.size() < 2 || shown.find(", then ") != std::string::npos) {
        return "./" + (words.size() == 1 ? file_name(words.front()) : name);
    }
    // The interpreter by its name, and the program's file by its name in its folder.
    words.front() = file_name(words.front());
    for (auto& word : words) {
        if (word.starts_with('/') && file_name(word).starts_with(name)) {
            word = file_name(word);
        }
    }
    return shell_words(words);
}

} // namespace checker
