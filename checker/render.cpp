// Bytes made visible, line by line, with a caret under the one that differs.

#include "render.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace checker {
namespace {

// One byte as shown: its sign and how many columns the sign takes.
struct cell {
    std::string sign;
    std::size_t width = 1;
};

bool trailing_blank(const std::string& text, std::size_t at)
{
    const std::size_t next = text.find_first_not_of(' ', at);
    return next == std::string::npos || text[next] == '\n' || text[next] == '\r';
}

bool visible(unsigned char byte)
{
    return byte == '\n' || byte == '\r' || byte == '\t' || (byte >= ' ' && byte < 0x7f);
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
    if (visible(byte)) {
        return {std::string(1, static_cast<char>(byte))};
    }
    return {hex_escaped(byte), 4};
}

// The columns that the bytes from `from` to `to` take.
std::size_t width_of(const std::string& text, std::size_t from, std::size_t to)
{
    std::size_t columns = 0;
    for (std::size_t at = from; at < to; ++at) {
        columns += visible(static_cast<unsigned char>(text[at])) ? 1U : 4U;
    }
    return columns;
}

// A shown line: the bytes from `begin` to `end`, its line end included. The
// text is never copied into signs beyond those shown, so that a long output
// costs no more memory than its own bytes.
struct line {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The shown lines of `text`: one after each line end, none after a final one.
std::size_t count_lines(const std::string& text)
{
    const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return ends + 1 - (text.ends_with('\n') ? 1 : 0);
}

// Line `number` of `text` (counted from 0).
line line_at(const std::string& text, std::size_t number)
{
    std::size_t begin = 0;
    for (std::size_t i = 0; i < number; ++i) {
        begin = text.find('\n', begin) + 1;
    }
    const std::size_t end = text.find('\n', begin);
    return {begin, end == std::string::npos ? text.size() : end + 1};
}

// Where the caret of `mark` (an offset) goes: its line, and its column there.
// The end of a text that ends with a line end is marked after that sign.
std::pair<std::size_t, std::size_t> place_of(const std::string& text, std::size_t mark)
{
    const auto before = text.begin() + static_cast<long>(std::min(mark, text.size()));
    std::size_t number = static_cast<std::size_t>(std::count(text.begin(), before, '\n'));
    if (mark >= text.size() && text.ends_with('\n')) {
        --number;
    }
    return {number, width_of(text, line_at(text, number).begin, std::min(mark, text.size()))};
}

constexpr std::size_t widest = 90;      // columns shown of one line
constexpr std::size_t before_mark = 40; // of them, before the caret

// One line, cut to `widest` columns from `start`: returns the columns it
// shifts a caret by.
std::string joined(const std::string& text, line shown, std::size_t start, std::size_t& shift)
{
    std::string joined_text;
    std::size_t column = 0;
    std::size_t used = 0;
    shift = 0;
    for (std::size_t at = shown.begin; at < shown.end; ++at) {
        const std::size_t width = visible(static_cast<unsigned char>(text[at])) ? 1U : 4U;
        if (column >= start && used + width <= widest) {
            if (joined_text.empty() && start > 0) {
                joined_text = "\u2026";
                shift = 1;
            }
            joined_text += sign_of(text, at).sign;
            used += width;
        } else if (used + width > widest) {
            return joined_text + "\u2026";
        }
        column += width;
    }
    return joined_text;
}

} // namespace

std::string hex_digits(unsigned char byte)
{
    constexpr std::array<char, 17> hex{"0123456789abcdef"};
    return {hex.at(byte >> 4U), hex.at(byte & 0xfU)};
}

std::string hex_escaped(unsigned char byte)
{
    return "\\x" + hex_digits(byte);
}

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
    const std::size_t lines = count_lines(text);
    const auto [mark_line, mark_column] = mark ? place_of(text, *mark) : std::pair{0UL, 0UL};
    const std::size_t first = mark ? mark_line - std::min<std::size_t>(mark_line, 2) : 0;
    const std::size_t last = std::min(lines, mark ? mark_line + 3 : std::size_t{6});
    std::string block;
    if (first > 0) {
        block += indent + "\u2026 (" + std::to_string(first) + " lines before)\n";
    }
    line shown = line_at(text, first);
    for (std::size_t i = first; i < last; ++i) {
        const bool marked = mark && i == mark_line;
        const std::size_t start =
            marked && mark_column > before_mark ? mark_column - before_mark : 0;
        std::size_t shift = 0;
        block += indent + joined(text, shown, start, shift) + "\n";
        if (marked && caret) {
            block += indent + std::string(mark_column - start + shift, ' ') + "^" +
                     (note.empty() ? "" : " " + note) + "\n";
        }
        const std::size_t next = text.find('\n', shown.end);
        shown = {shown.end, next == std::string::npos ? text.size() : next + 1};
    }
    if (last < lines) {
        block += indent + "\u2026 (" + std::to_string(lines - last) + " more lines)\n";
    }
    return block;
}

std::string shown_ends(const std::string& text, const std::string& indent)
{
    constexpr std::size_t head = 2;
    constexpr std::size_t tail = 5;
    if (text.empty()) {
        return indent + "(nothing)\n";
    }
    const std::size_t lines = count_lines(text);
    const bool cut = lines > head + tail + 1;
    std::string block;
    line shown = line_at(text, 0);
    for (std::size_t i = 0; i < lines; ++i) {
        if (cut && i == head) {
            block += indent + "\u2026 (" + std::to_string(lines - head - tail) + " lines)\n";
        }
        if (!cut || i < head || i >= lines - tail) {
            std::size_t shift = 0;
            block += indent + joined(text, shown, 0, shift) + "\n";
        }
        const std::size_t next = text.find('\n', shown.end);
        shown = {shown.end, next == std::string::npos ? text.size() : next + 1};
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
