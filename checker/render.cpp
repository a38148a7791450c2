// Bytes made visible, line by line, with a caret under the one that differs.

#include "render.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace checker {
namespace {

// One byte as shown: its sign and how many columns the sign takes.
struct cell {
    std::string sign;
    std::size_t width = 1;
};

using line = std::vector<cell>;

bool trailing_blank(const std::string& text, std::size_t at)
{
    const std::size_t next = text.find_first_not_of(' ', at);
    return next == std::string::npos || text[next] == '\n' || text[next] == '\r';
}

cell sign_of(const std::string& text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    switch (byte) {
    case '\n':
        return {"\u23ce"};
    case '\r':
        return {"\u240d"};
    case '\t':
        return {"\u21e5"};
    case ' ':
        return {trailing_blank(text, at) ? "\u2420" : " "};
    default:
        break;
    }
    if (byte > ' ' && byte < 0x7f) {
        return {std::string(1, static_cast<char>(byte))};
    }
    constexpr std::array<char, 17> hex{"0123456789abcdef"};
    return {std::string("\\x") + hex.at(byte >> 4U) + hex.at(byte & 0xfU), 4};
}

// The text split into shown lines, each ending after its line end's sign.
// `mark` (an offset) is turned into the line and column where its caret goes.
std::vector<line> lines_of(const std::string& text, std::optional<std::size_t> mark,
                           std::size_t& mark_line, std::size_t& mark_column)
{
    std::vector<line> lines(1);
    std::size_t column = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (mark && *mark == at) {
            mark_line = lines.size() - 1;
            mark_column = column;
        }
        if (at == text.size()) {
            break;
        }
        cell shown = sign_of(text, at);
        column += shown.width;
        lines.back().push_back(std::move(shown));
        if (text[at] == '\n') {
            lines.emplace_back();
            column = 0;
        }
    }
    // The end of a text that ends with a line end is marked after that sign.
    if (lines.size() > 1 && lines.back().empty()) {
        lines.pop_back();
        if (mark_line == lines.size()) {
            --mark_line;
            mark_column = std::accumulate(
                lines.back().begin(), lines.back().end(), std::size_t{0},
                [](std::size_t sum, const cell& shown) { return sum + shown.width; });
        }
    }
    return lines;
}

constexpr std::size_t widest = 90;      // columns shown of one line
constexpr std::size_t before_mark = 40; // of them, before the caret

// One line, cut to `widest` columns from `start`: returns the columns it
// shifts a caret by.
std::string joined(const line& shown, std::size_t start, std::size_t& shift)
{
    std::string text;
    std::size_t column = 0;
    std::size_t used = 0;
    shift = 0;
    for (const auto& sign : shown) {
        if (column >= start && used + sign.width <= widest) {
            if (text.empty() && start > 0) {
                text = "\u2026";
                shift = 1;
            }
            text += sign.sign;
            used += sign.width;
        } else if (used + sign.width > widest) {
            return text + "\u2026";
        }
        column += sign.width;
    }
    return text;
}

} // namespace

std::string shown_inline(const std::string& text, std::size_t width)
{
    std::string shown;
    std::size_t used = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const cell sign = sign_of(text, at);
        if (used + sign.width > width) {
            return shown + "\u2026 (" + std::to_string(text.size()) + " bytes in all)";
        }
        shown += sign.sign;
        used += sign.width;
    }
    return shown;
}

std::string shown_block(const std::string& text, const std::string& indent,
                        std::optional<std::size_t> mark, const std::string& note, bool caret)
{
    if (text.empty() && !mark) {
        return indent + "(nothing)\n";
    }
    std::size_t mark_line = 0;
    std::size_t mark_column = 0;
    const std::vector<line> lines = lines_of(text, mark, mark_line, mark_column);
    const std::size_t first = mark ? mark_line - std::min<std::size_t>(mark_line, 2) : 0;
    const std::size_t last = std::min(lines.size(), mark ? mark_line + 3 : std::size_t{6});
    std::string block;
    if (first > 0) {
        block += indent + "\u2026 (" + std::to_string(first) + " lines before)\n";
    }
    for (std::size_t i = first; i < last; ++i) {
        const bool marked = mark && i == mark_line;
        const std::size_t start =
            marked && mark_column > before_mark ? mark_column - before_mark : 0;
        std::size_t shift = 0;
        block += indent + joined(lines[i], start, shift) + "\n";
        if (marked && caret) {
            block += indent + std::string(mark_column - start + shift, ' ') + "^" +
                     (note.empty() ? "" : " " + note) + "\n";
        }
    }
    if (last < lines.size()) {
        block += indent + "\u2026 (" + std::to_string(lines.size() - last) + " more lines)\n";
    }
    return block;
}

std::optional<std::size_t> first_difference(const std::string& expected, const std::string& actual)
{
    if (expected == actual) {
        return std::nullopt;
    }
    const auto [in_expected, in_actual] =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    return static_cast<std::size_t>(in_actual - actual.begin());
}

std::string difference_in_words(const std::string& expected, const std::string& actual,
                                std::size_t at)
{
    const std::size_t line_start = at == 0 ? 0 : actual.rfind('\n', at - 1) + 1;
    const auto line_number =
        std::count(actual.begin(), actual.begin() + static_cast<long>(at), '\n') + 1;
    std::string words = "line " + std::to_string(line_number) + ", column " +
                        std::to_string(at - line_start + 1) + ": ";
    if (at >= actual.size()) {
        return words + "the output ends here; expected \"" + shown_inline(expected.substr(at), 20) +
               "\"";
    }
    if (at >= expected.size()) {
        return words + "expected the output to end here; it goes on with \"" +
               shown_inline(actual.substr(at), 20) + "\"";
    }
    return words + "expected \"" + shown_inline(expected.substr(at, 1)) + "\", got \"" +
           shown_inline(actual.substr(at, 1)) + "\"";
}

} // namespace checker
