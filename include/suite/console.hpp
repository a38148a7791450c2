// The console conventions that every program of the suite keeps, written once:
// the program's name, the diagnostic line, a prompt, the end of a run, and
// what happens when memory runs out. The readers are in readers.hpp.
//
// A failure is one line "<program>: <what went wrong>" on standard error and
// exit status 1; output already written stays. Every piece here works in
// fixed buffers, so a failure can be reported even when memory has run out.

#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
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

// The text of a diagnostic, put together from pieces in a fixed buffer: no
// memory is needed. What does not fit is left out.
class message {
  public:
    static constexpr std::size_t capacity = 480;

    message() = default;
    // A plain text is a message, so that fail("...") reads as it should.
    // cppcheck-suppress noExplicitConstructor
    message(std::string_view text)
    {
        *this << text;
    }
    // cppcheck-suppress noExplicitConstructor
    message(const char* text) : message(std::string_view{text})
    {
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

// Writes "<program>: <what>" and a line end to standard error in one write,
// so that the line never mixes with another program's in a shared log.
inline void warn(const message& what)
{
    const message whole = message{program_name} << ": " << what.text();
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

// Reports the failure and ends the run with exit status 1.
[[noreturn]] inline void fail(const message& what)
{
    warn(what);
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

// Whether `path` names the file that standard output writes to: the same
// device and file serial number, whatever kind of file it is (a pipe reached
// through /dev/stdout too). Windows gives every file the serial number 0, so
// there it cannot tell, and says no.
inline bool is_standard_output(const char* path)
{
    struct stat output {};
    struct stat named {};
    return fstat(1, &output) == 0 && stat(path, &named) == 0 && output.st_ino != 0 &&
           named.st_dev == output.st_dev && named.st_ino == output.st_ino;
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
