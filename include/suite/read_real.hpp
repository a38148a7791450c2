// Reading a real number from a stream, the one way every program of the suite
// that reads one does it, whatever standard library it is built on.
//
// Leading white space (blank, \t, \n, \v, \f, \r) is skipped. Then an optional
// sign, digits with an optional point and fraction (one digit at least), and an
// optional exponent (e or E, an optional sign, one digit at least) are taken.
// The read stops before the first character that cannot continue the number,
// and that character stays unread: "5abc" is 5 and "0x10" is 0, while "inf",
// "nan", "." and "5e" (an exponent without digits) are no numbers. A number too
// close to 0 for a double reads as 0 or the nearest subnormal; one too large
// for a double is refused.

#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <ios>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

namespace suite {

// No real number needs more characters than this: a longer one is refused
// unread past it, so memory stays small whatever the input holds.
inline constexpr std::size_t longest_real = 4096;

enum class read_status {
    number,     // `value` holds the number read
    end,        // nothing but white space was left
    no_number,  // text that is not a number, or a number too large for a double
    too_long,   // a number of more than longest_real characters
    read_error, // reading failed; errno tells why
};

struct real_read {
    read_status status = read_status::end;
    double value = 0.0;
    std::string text; // the characters taken, at most longest_real + 1
};

inline real_read read_real(std::istream& in)
{
    real_read got;
    // A failed read sets errno. libc++'s streams and C's stdin (under
    // std::cin) report it as the end of input, so errno is what tells.
    errno = 0;
    const std::istream::sentry skipped(in); // flushes the tied stream, skips white space
    std::streambuf& source = *in.rdbuf();
    int next = EOF;
    // Takes `next` if it is one of `wanted`, as long as the number may grow.
    const auto take = [&](std::string_view wanted) {
        if (next == EOF || wanted.find(static_cast<char>(next)) == std::string_view::npos ||
            got.text.size() > longest_real) {
            return false;
        }
        got.text += static_cast<char>(next);
        next = source.snextc();
        return true;
    };
    const auto take_digits = [&] {
        std::size_t count = 0;
        while (take("0123456789")) {
            ++count;
        }
        return count;
    };

    bool valid = false;
    try { // libstdc++'s file streams throw where a read fails
        next = skipped ? source.sgetc() : EOF;
        take("+-");
        std::size_t digits = take_digits();
        if (take(".")) {
            digits += take_digits();
        }
        valid = digits > 0;
        if (valid && take("eE")) {
            take("+-");
            valid = take_digits() > 0;
        }
    } catch (const std::ios_base::failure&) {
        in.setstate(std::ios::badbit);
        next = EOF;
    }

    if (next == EOF) {
        in.setstate(std::ios::eofbit);
        if (in.bad() || errno != 0) {
            got.status = read_status::read_error;
            return got;
        }
    }
    if (got.text.size() > longest_real) {
        got.status = read_status::too_long;
        return got;
    }
    if (!valid) {
        got.status = got.text.empty() && next == EOF ? read_status::end : read_status::no_number;
        return got;
    }

#if __cpp_lib_to_chars >= 201611L // floating-point from_chars, which libc++ 14 lacks
    // Several times faster than strtod. It takes no '+', and it refuses what
    // is too close to 0 for a double, which strtod reads as 0 or the nearest
    // subnormal.
    const char* const first = got.text.data() + (got.text.starts_with('+') ? 1 : 0);
    const bool converted =
        std::from_chars(first, got.text.data() + got.text.size(), got.value).ec == std::errc{};
#else
    const bool converted = false;
#endif
    if (!converted) {
        got.value = std::strtod(got.text.c_str(), nullptr);
    }
    got.status = std::isinf(got.value) ? read_status::no_number : read_status::number;
    return got;
}

} // namespace suite
