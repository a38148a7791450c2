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

#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <ios>
#include <istream>
#include <streambuf>

namespace suite {

// No real number needs more characters than this: a longer one is refused
// unread past it, so memory stays small whatever the input holds.
inline constexpr std::size_t longest_real = 4096;

enum class read_status {
    number,     // the number read is in real_read::value
    end,        // nothing but white space was left
    no_number,  // text that is not a number, or a number too large for a double
    too_long,   // a number of more than longest_real characters
    read_error, // reading failed; errno tells why
};

// What a read took. A fixed buffer, so that reading never needs memory.
struct real_read {
    double value = 0.0;
    std::size_t length = 0;                    // characters taken, at most longest_real + 1
    std::array<char, longest_real + 2> text{}; // those characters, then a NUL
};

// The value of the text of `got`, a number by the grammar above; infinite
// when it is too large for a double.
inline double value_of(const real_read& got)
{
    // from_chars is several times faster than strtod, where the library has it
    // for floating point (libc++ 14 has not) and it can be trusted: not where
    // arithmetic carries excess precision (FLT_EVAL_METHOD != 0), nor on 32-bit
    // x86, whose standard library computes in the x87 unit whatever flags this
    // program has (libstdc++ 12's fast path, which assumes double arithmetic,
    // then misreads about 1 in 4,000 numbers such as 4845975e18); glibc's
    // strtod reads each of them right. from_chars takes no '+', and refuses
    // what is too close to 0 for a double, which strtod reads as 0 or the
    // nearest subnormal.
#if __cpp_lib_to_chars >= 201611L && FLT_EVAL_METHOD == 0 && !defined(__i386__)
    double value = 0.0;
    const char* const first = got.text.data() + (got.text[0] == '+' ? 1 : 0);
    if (std::from_chars(first, got.text.data() + got.length, value).ec == std::errc{}) {
        return value;
    }
#endif
    return std::strtod(got.text.data(), nullptr);
}

// Reads the next real number of `in` into `got`, and says what it found.
inline read_status read_real(std::istream& in, real_read& got)
{
    got.length = 0;
    // A failed read sets errno. libc++'s streams and C's stdin (under
    // std::cin) report it as the end of input, so errno is what tells.
    errno = 0;
    const std::istream::sentry skipped(in); // flushes the tied stream, skips white space
    std::streambuf& source = *in.rdbuf();
    int next = EOF;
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

    bool valid = false;
    try { // libstdc++'s file streams throw where a read fails
        next = skipped ? source.sgetc() : EOF;
        take(next == '+' || next == '-');
        std::size_t digits = take_digits();
        if (take(next == '.')) {
            digits += take_digits();
        }
        valid = digits > 0;
        if (valid && take(next == 'e' || next == 'E')) {
            take(next == '+' || next == '-');
            valid = take_digits() > 0;
        }
    } catch (const std::ios_base::failure&) {
        in.setstate(std::ios::badbit);
        next = EOF;
    }
    got.text[got.length] = '\0';

    if (next == EOF) {
        in.setstate(std::ios::eofbit);
    }
    if (next == EOF && (in.bad() || errno != 0)) {
        return read_status::read_error;
    }
    if (got.length > longest_real) {
        return read_status::too_long;
    }
    if (!valid && got.length == 0 && next == EOF) {
        return read_status::end;
    }
    if (!valid) {
        return read_status::no_number;
    }
    got.value = value_of(got);
    return std::isinf(got.value) ? read_status::no_number : read_status::number;
}

} // namespace suite
