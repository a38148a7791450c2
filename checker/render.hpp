// Bytes shown so that a reader sees each of them: line ends, carriage
// returns, tabs, blanks at the end of a line and other invisible bytes get a
// sign of their own (the legend below), and a caret marks a byte.

#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace checker {

// The notation, explained once at the top of a report.
inline constexpr const char* notation_legend =
    "How to read what follows: \u23ce is a line end, \u240d a carriage return, \u21e5 a tab,\n"
    "\u2420 a blank at the end of a line, of the output or of a quoted text, \\xHH any\n"
    "other byte that cannot be seen, and ^ points at the first byte that differs.\n";

// A byte as two lower-case hex digits: "0a" for a line end.
std::string hex_digits(unsigned char byte);

// A byte as \xHH, in two lower-case hex digits: how the notation shows a byte
// that cannot be seen.
std::string hex_escaped(unsigned char byte);

// `text` in that notation on one line, cut after about `width` columns.
std::string shown_inline(const std::string& text, std::size_t width = 60);

// `text` in that notation as an indented block of lines (at most a few of
// them, around the marked byte when there is one). When `mark` is given (a
// byte offset, or text.size() for its end), a long line that holds it is cut
// around it, and unless `caret` is false a caret line follows, ending with
// `note`.
std::string shown_block(const std::string& text, const std::string& indent,
                        std::optional<std::size_t> mark = std::nullopt,
                        const std::string& note = "", bool caret = true);

// `text` as an indented block of lines, at most a few from its start and
// more from its end: a long text is cut in the middle, so that its last
// lines (the exception at the end of a traceback) show.
std::string shown_ends(const std::string& text, const std::string& indent);

// The offset of the first byte where `expected` and `actual` differ, or
// nothing when they are equal. A text that ends early differs at its end.
std::optional<std::size_t> first_difference(const std::string& expected, const std::string& actual);

// What differs at that offset, in words: "line 1, column 33: expected "3",
// got "⏎"", or that the actual text ends there or goes on.
std::string difference_in_words(const std::string& expected, const std::string& actual,
                                std::size_t at);

} // namespace checker
