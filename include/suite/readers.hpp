// Reading an entry, the one way every program of the suite does it, whatever
// standard library it is built on: a whole number, a real number, a character
// or a line.
//
// Each reader but the line's first skips white space (blank, \t, \n, \v, \f,
// \r), then takes characters as long as they may continue the entry; the
// first one that cannot stays unread. A read that fails anywhere, even after
// part of an entry was taken, is a read error and never an entry.
//
// A whole number is an optional sign and decimal digits. A real number is an
// optional sign, digits with an optional point and fraction (one digit at
// least), and an optional exponent (e or E, an optional sign, one digit at
// least): "5abc" is 5 and "0x10" is 0, while "inf", "nan", "." and "5e" (an
// exponent without digits) are no numbers. A real number too close to 0 for a
// double reads as 0 or the nearest subnormal.
//
// Each reader has a form that fails the run when standard input holds no
// entry (whole_entry, real_entry, char_entry, line_entry).

#pragma once

#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <istream>
#include <limits>
#include <streambuf>
#include <string>
#include <string_view>
#include <suite/console.hpp>

namespace suite {

enum class read_status {
    entry,        // the entry read is in the reader's result
    end,          // nothing but white space was left
    not_entry,    // text that does not start an entry
    out_of_range, // a number too large for its type
    too_long,     // a real number of more than longest_real characters
    read_error,   // reading failed
};

// No real number needs more characters than this: a longer one is refused
// unread past it, so memory stays small whatever the input holds.
inline constexpr std::size_t longest_real = 4096;

// What a real-number read took. A fixed buffer, so that reading never needs
// memory.
struct real_read {
    double value = 0.0;
    std::size_t length = 0;                    // characters taken, at most longest_real + 1
    std::array<char, longest_real + 2> text{}; // those characters, then a NUL
};

// A stream buffer that reads a C file through a fixed array of its own, so
// that reading needs no memory: for a file that the program has opened and
// looked at first (total_from_file's numbers.txt), since a file stream of
// the standard library shows nothing of what it opened. The file itself is
// left unbuffered. A read that fails is the end of the data with errno set,
// as a read of libc++'s file streams reports it.
class file_buffer : public std::streambuf {
  public:
    explicit file_buffer(std::FILE* file) : file_(file)
    {
        // Where the library refuses, its own buffer stays: reading works the same.
        static_cast<void>(std::setvbuf(file_, nullptr, _IONBF, 0));
    }

  protected:
    int_type underflow() override
    {
        const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (got == 0) {
            return traits_type::eof();
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(buffer_[0]);
    }

  private:
    std::FILE* file_;
    std::array<char, 8192> buffer_{};
};

namespace detail {

// Whether the read that met the end of `in` in fact failed. std::cin reads
// through C's stdin (unless the program unties the two), whose error flag
// tells; a stream with its own buffer sets badbit; libc++'s file streams
// report a failed read as the end of the file, and only errno tells.
inline bool read_failed(const std::istream& in)
{
    if (in.bad()) {
        return true;
    }
    return &in == &std::cin ? std::ferror(stdin) != 0 : errno != 0;
}

// Skips white space, then hands the stream's buffer and the character after
// the white space to `walk`, which takes characters while the entry may grow,
// leaves in `next` the first one it did not take, and says what it found.
template <typename Walk>
read_status read_entry(std::istream& in, Walk walk)
{
    errno = 0;
    read_status found = read_status::read_error;
    int next = EOF;
    try {                                       // libstdc++'s file streams throw where a read fails
        const std::istream::sentry skipped(in); // flushes the tied stream, skips white space
        next = skipped ? in.rdbuf()->sgetc() : EOF;
        found = walk(*in.rdbuf(), next);
    } catch (const std::ios_base::failure&) {
        in.setstate(std::ios::badbit);
        next = EOF;
    }
    if (next == EOF) {
        in.setstate(std::ios::eofbit);
        if (read_failed(in)) {
            return read_status::read_error;
        }
    }
    return found;
}

// The value of the text of `got`, a real number by the grammar above;
// infinite when it is too large for a double.
inline double value_of(const real_read& got)
{
    // from_chars is several times faster than strtod, where the library has it
    // for floating point and it can be trusted (BUILDING.md, "32-bit x86 needs
    // SSE2"). It takes no '+', and refuses what is too close to 0 for a
    // double, which strtod reads as 0 or the nearest subnormal.
#if __cpp_lib_to_chars >= 201611L && FLT_EVAL_METHOD == 0 && !defined(__i386__)
    double value = 0.0;
    const char* const first = got.text.data() + (got.text[0] == '+' ? 1 : 0);
    if (std::from_chars(first, got.text.data() + got.length, value).ec == std::errc{}) {
        return value;
    }
#endif
    return std::strtod(got.text.data(), nullptr);
}

// " for <subject>", or nothing when there is no subject.
template <typename... Subject>
message for_subject(const Subject&... subject)
{
    if constexpr (sizeof...(Subject) == 0) {
        return {};
    } else {
        return message{" for ", subject...};
    }
}

} // namespace detail

// Reads a whole number (an int) into `value`.
inline read_status read_whole(std::istream& in, int& value)
{
    return detail::read_entry(in, [&](std::streambuf& source, int& next) {
        const bool negative = next == '-';
        const bool signed_ = negative || next == '+';
        if (signed_) {
            next = source.snextc();
        }
        // The magnitude stops growing once it is out of range; the digits
        // after that are still taken, as part of the entry.
        constexpr std::int64_t beyond = std::int64_t{std::numeric_limits<int>::max()} + 2;
        std::int64_t magnitude = 0;
        bool digits = false;
        while (next >= '0' && next <= '9') {
            digits = true;
            if (magnitude < beyond) {
                magnitude = magnitude * 10 + (next - '0');
            }
            next = source.snextc();
        }
        if (!digits) {
            return signed_ || next != EOF ? read_status::not_entry : read_status::end;
        }
        const std::int64_t number = negative ? -magnitude : magnitude;
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return read_status::out_of_range;
        }
        value = static_cast<int>(number);
        return read_status::entry;
    });
}

namespace detail {

// Takes the characters of a real number from `source`, `next` first, into
// `got` while the number may grow, and says what it found.
inline read_status take_real(std::streambuf& source, int& next, real_read& got)
{
    // Takes `next` if it is `wanted`, as long as the number may grow.
    const auto take = [&](bool wanted) {
        if (!wanted || got.length > longest_real) {
            return false;
        }
        got.text[got.length++] = static_cast<char>(next);
        next = source.snextc();
        return true;
    };
    const auto take_digits = [&] {
        std::size_t count = 0;
        while (take(next >= '0' && next <= '9')) {
            ++count;
        }
        return count;
    };

    take(next == '+' || next == '-');
    std::size_t digits = take_digits();
    if (take(next == '.')) {
        digits += take_digits();
    }
    bool valid = digits > 0;
    if (valid && take(next == 'e' || next == 'E')) {
        take(next == '+' || next == '-');
        valid = take_digits() > 0;
    }
    if (got.length > longest_real) {
        return read_status::too_long;
    }
    if (!valid) {
        return got.length == 0 && next == EOF ? read_status::end : read_status::not_entry;
    }
    return read_status::entry;
}

} // namespace detail

// Reads a real number into `got`: its value, and the text it was read from.
inline read_status read_real(std::istream& in, real_read& got)
{
    got.length = 0;
    const read_status found = detail::read_entry(in, [&](std::streambuf& source, int& next) {
        return detail::take_real(source, next, got);
    });
    got.text[got.length] = '\0';
    if (found != read_status::entry) {
        return found;
    }
    got.value = detail::value_of(got);
    return std::isinf(got.value) ? read_status::out_of_range : read_status::entry;
}

// Reads one character into `character`; nothing after it is read.
inline read_status read_char(std::istream& in, char& character)
{
    return detail::read_entry(in, [&](std::streambuf& source, int& next) {
        if (next == EOF) {
            return read_status::end;
        }
        character = static_cast<char>(source.sbumpc());
        return read_status::entry;
    });
}

// Reads the rest of the current line into `line`, blanks included; the line
// end is taken but not kept. A last line without a line end is taken whole.
inline read_status read_line(std::istream& in, std::string& line)
{
    errno = 0;
    std::getline(in, line);
    if (in.bad() || (in.eof() && detail::read_failed(in))) {
        return read_status::read_error;
    }
    return in ? read_status::entry : read_status::end;
}

// What a whole number is, as a diagnostic says it.
inline constexpr std::string_view whole_number = "a whole number from -2147483648 to 2147483647";
static_assert(std::numeric_limits<int>::min() == -2147483648 &&
              std::numeric_limits<int>::max() == 2147483647);

// The words of a diagnostic for a read of standard input that found `found`
// rather than an entry: "expected <expected><after>", or what else went wrong.
inline message read_failure(read_status found, std::string_view expected, std::string_view after)
{
    if (found == read_status::read_error) {
        return message{"cannot read standard input"};
    }
    if (found == read_status::too_long) {
        return message{"a number longer than ", longest_real, " characters", after};
    }
    return message{"expected ", expected, after};
}

// The forms that fail the run when standard input holds no entry. Each is
// given its subject, the pieces of a message that name the entry:
// real_entry("the radius") says "expected a real number for the radius",
// char_entry("a hex digit") "expected a hex digit, got end of input".

template <typename... Subject>
int whole_entry(const Subject&... subject)
{
    int value = 0;
    const read_status found = read_whole(std::cin, value);
    if (found != read_status::entry) {
        fail(read_failure(found, whole_number, detail::for_subject(subject...).text()).text());
    }
    return value;
}

template <typename... Subject>
double real_entry(const Subject&... subject)
{
    real_read got;
    const read_status found = read_real(std::cin, got);
    if (found != read_status::entry) {
        fail(read_failure(found, "a real number", detail::for_subject(subject...).text()).text());
    }
    return got.value;
}

template <typename... Subject>
char char_entry(const Subject&... subject)
{
    char character = 0;
    const read_status found = read_char(std::cin, character);
    if (found != read_status::entry) {
        fail(read_failure(found, message{subject...}.text(), ", got end of input").text());
    }
    return character;
}

template <typename... Subject>
std::string line_entry(const Subject&... subject)
{
    std::string line;
    const read_status found = read_line(std::cin, line);
    if (found != read_status::entry) {
        fail(read_failure(found, message{subject...}.text(), ", got end of input").text());
    }
    return line;
}

} // namespace suite
