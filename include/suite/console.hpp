// The console conventions that every program of the suite keeps, written once:
// the program's name, the diagnostic line, a prompt, the end of a run, and
// what happens when memory runs out. The readers are in readers.hpp.
//
// Every piece here works in fixed buffers, so that a failure can be reported
// even when memory has run out.

#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <iostream>
#include <new>
#include <string_view>
#include <sys/stat.h>

#ifndef SUITE_PROGRAM
#error "SUITE_PROGRAM, the program's name, is defined by the build"
#endif

namespace suite {

// The name that starts every diagnostic line of the program.
inline constexpr std::string_view program_name = SUITE_PROGRAM;

// Text shown in quotes in a diagnostic: at most `longest` characters, and
// every byte outside printable ASCII escaped (\x1b), so that nothing read
// may drive the terminal.
struct quoted {
    static constexpr std::size_t longest = 40;
    std::string_view text;
};

// The text of a diagnostic, put together from pieces (texts, whole numbers,
// real numbers, quoted texts) in a fixed buffer: no memory is needed. What
// does not fit is left out, a number whole or not at all.
class message {
  public:
    static constexpr std::size_t capacity = 480;

    message() = default;
    template <typename... Pieces>
    requires(sizeof...(Pieces) > 0) explicit message(const Pieces&... pieces)
    {
        (*this << ... << pieces);
    }

    message& operator<<(std::string_view text)
    {
        const std::size_t count = std::min(text.size(), text_.size() - size_);
        // memcpy, which the fortified C library checks against the buffer.
        std::memcpy(text_.data() + size_, text.data(), count);
        size_ += count;
        return *this;
    }

    // A whole number in decimal.
    template <std::integral Number>
    requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) message&
    operator<<(Number number)
    {
        return add(std::to_chars(free_begin(), free_end(), number));
    }

    // A real number as the programs write one: six significant digits.
    message& operator<<(double number)
    {
        return add(std::to_chars(free_begin(), free_end(), number, std::chars_format::general, 6));
    }

    message& operator<<(quoted shown)
    {
        constexpr std::string_view hex_digits = "0123456789abcdef";
        *this << "\"";
        for (const char c : shown.text.substr(0, quoted::longest)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7f) {
                *this << std::string_view{&c, 1};
            } else {
                const std::array<char, 4> escaped{'\\', 'x', hex_digits[byte / 16],
                                                  hex_digits[byte % 16]};
                *this << std::string_view{escaped.data(), escaped.size()};
            }
        }
        return *this << (shown.text.size() > quoted::longest ? "...\"" : "\"");
    }

    [[nodiscard]] std::string_view text() const
    {
        return {text_.data(), size_};
    }

  private:
    char* free_begin()
    {
        return text_.data() + size_;
    }
    char* free_end()
    {
        return text_.data() + text_.size();
    }
    message& add(std::to_chars_result written)
    {
        if (written.ec == std::errc{}) {
            size_ = static_cast<std::size_t>(written.ptr - text_.data());
        }
        return *this;
    }

    std::array<char, capacity> text_{};
    std::size_t size_ = 0;
};

// Writes "<program>: " and the pieces of a message, then a line end, to
// standard error in one write, so that the line never mixes with another
// program's in a shared log: warn("ignored ", number).
template <typename... Pieces>
void warn(const Pieces&... pieces)
{
    const message whole{program_name, ": ", pieces...};
    std::array<char, message::capacity + 1> line{};
    std::memcpy(line.data(), whole.text().data(), whole.text().size());
    line[whole.text().size()] = '\n';
    std::cerr.write(line.data(), static_cast<std::streamsize>(whole.text().size() + 1));
    std::cerr.flush();
}

// Leaves standard input, where it is a seekable file, just past the last
// character the program took, so that the next program reading the same open
// file goes on from there (`{ sentinel_sum; gcd_of_two; } < answers`). C's
// exit() does that for its own stream; a stream that reads ahead into a buffer
// of its own (after std::ios::sync_with_stdio(false)) does not. On a pipe or a
// terminal the stream cannot tell its position, and nothing happens.
inline void leave_unread_input()
{
    std::streambuf& input = *std::cin.rdbuf();
    const std::streampos taken = input.pubseekoff(0, std::ios::cur, std::ios::in);
    if (taken != std::streampos(std::streamoff(-1))) {
        input.pubseekpos(taken, std::ios::in);
    }
}

// Reports the failure, as warn does, and ends the run with exit status 1.
template <typename... Pieces>
[[noreturn]] void fail(const Pieces&... pieces)
{
    warn(pieces...);
    leave_unread_input();
    std::exit(EXIT_FAILURE);
}

// Fails the run if anything written to standard output so far was lost.
inline void check_output()
{
    if (!std::cout) {
        fail("cannot write to standard output");
    }
}

// Whether `file`, as it was opened, is the file that standard output writes
// to: the same device and file serial number, whatever kind of file it is (a
// pipe reached through /dev/stdout too). It looks at the open file, not at a
// name, so that no rename between a look and the open can deceive it.
// Windows gives every file the serial number 0, so there it cannot tell, and
// says no.
inline bool is_standard_output(std::FILE* file)
{
#ifdef _WIN32
    const int descriptor = _fileno(file);
#else
    const int descriptor = fileno(file);
#endif
    struct stat output {};
    struct stat opened {};
    return fstat(1, &output) == 0 && fstat(descriptor, &opened) == 0 && output.st_ino != 0 &&
           opened.st_dev == output.st_dev && opened.st_ino == output.st_ino;
}

// Writes a prompt, without a line end, and makes it visible before the
// program reads.
inline void prompt(std::string_view text)
{
    std::cout << text << std::flush;
    check_output();
}

// The last step of a run that went well: what the program wrote has reached
// standard output, and standard input is left at what it took. Returns the
// exit status, for main to return.
[[nodiscard]] inline int end_of_run()
{
    std::cout.flush();
    check_output();
    leave_unread_input();
    return EXIT_SUCCESS;
}

// For a program that uses memory (a line of any length, a stream's own
// buffers): when none is left it fails by the rule, not by a signal.
inline void fail_when_memory_runs_out()
{
    std::set_new_handler([] { fail("out of memory"); });
}

} // namespace suite
