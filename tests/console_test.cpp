// The header library of the console conventions, on its own: each reader as a
// table of text -> outcome (status, entry, what stays unread), on a stream
// that ends and on one whose read fails after the given text; and the
// diagnostic message and line. It runs on the standard library the tests are
// built with.

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <gtest/gtest.h>
#include <ios>
#include <iostream>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <suite/readers.hpp>
#include <utility>
#include <vector>

namespace {

using suite::read_status;

// Statuses are compared by name, so that a failed check prints "end" against "not_entry" rather
// than two bare numbers.
std::string name_of(read_status status)
{
    switch (status) {
    case read_status::entry:
        return "entry";
    case read_status::end:
        return "end";
    case read_status::not_entry:
        return "not_entry";
    case read_status::out_of_range:
        return "out_of_range";
    case read_status::too_long:
        return "too_long";
    case read_status::read_error:
        return "read_error";
    }
    // Left for a value that is none of the enumerators. The switch has no default on purpose of
    // this fallthrough: a compiler that warns about unhandled enumerators then points here when
    // read_status gains one.
    return "unknown";
}

// A real number as its shortest exact text: "0.5", "-0", "5e-324".
std::string shortest(double value)
{
    // Large enough for any double in its shortest form, whose longest texts, such as
    // "-2.2250738585072014e-308", have 24 characters. The error code of to_chars is therefore not
    // looked at.
    std::array<char, 32> text{};
    // Without a format, to_chars picks the shorter of the fixed and the scientific form, and the
    // fixed one when they are equally long. So 50 comes out as "50", but 100000 as "1e+05", which
    // is how the tables must spell their expected values.
    char* const end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    // to_chars writes no terminating nul, so the string is built from the two ends of the text.
    return {text.data(), end};
}

// Selects the reader that read_with calls. A new enumerator needs a case there, or its rows would
// get the default outcome, an entry with empty text.
enum class reader { whole, real, character, line };

// What one read found: its status, the entry as text (empty unless there is
// one) and, for a real number, the text it took.
struct outcome {
    read_status status = read_status::entry;
    std::string value{};
    std::string taken{};
};

// Brings the four readers, which hand back different types, to one outcome, so that a single test
// body can serve all the tables. The entry is passed on only with the status `entry`; on any other
// status the value stays empty, and what the reader left in its variable is not compared.
outcome read_with(reader kind, std::istream& in)
{
    switch (kind) {
    case reader::whole: {
        int value = 0;
        const read_status status = suite::read_whole(in, value);
        return {status, status == read_status::entry ? std::to_string(value) : ""};
    }
    case reader::real: {
        suite::real_read got;
        const read_status status = suite::read_real(in, got);
        // The text taken is passed on whatever the status, unlike the value, so the tables also
        // check what a refused number used up: for "5e+x" that is "5e+". It is cut by its length,
        // not at a nul.
        return {status, status == read_status::entry ? shortest(got.value) : "",
                std::string(got.text.data(), got.length)};
    }
    case reader::character: {
        char value = 0;
        const read_status status = suite::read_char(in, value);
        // Built from a count and a character, so that a nul gives a string of length one and not
        // an empty one.
        return {status, status == read_status::entry ? std::string(1, value) : ""};
    }
    case reader::line: {
        std::string value;
        const read_status status = suite::read_line(in, value);
        // An empty line and the end of the stream both give an empty value here; the status alone
        // tells them apart.
        return {status, status == read_status::entry ? value : ""};
    }
    }
    // Not reached by the four enumerators, whose cases all return.
    return {};
}

// One row of a table. The defaults carry meaning: a row that names no status expects an entry, and
// one that names no rest expects the input to be used up.
struct read_case {
    // Becomes part of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    std::string name{};
    // Filled in by of_kind for the from_text tables; the rows of failing_reads, which mix the
    // readers, set it themselves.
    reader kind = reader::whole;
    // A text with a nul in it needs std::string with an explicit length, since a plain literal
    // would end at the nul. Literals such as "\0" "5" are written in two parts to keep the digit
    // out of the escape: "\05" would be one character, and "\xa05" would run on in the same way.
    std::string input{};
    read_status status = read_status::entry;
    std::string value{}; // the entry, as text
    std::string rest{};  // what stays unread
};

// GoogleTest finds this by argument-dependent lookup, and PrintToStringParamName makes the test's
// name from what it prints. Anything added to the output would therefore end up in the name, where
// blanks and punctuation are not allowed.
void PrintTo(const read_case& row, std::ostream* os)
{
    *os << row.name;
}

// Sets the reader on a whole table at once, so that the rows need not repeat it. The rows come by
// value: the function changes its own copy and hands that back.
std::vector<read_case> of_kind(reader kind, std::vector<read_case> rows)
{
    for (auto& row : rows) {
        row.kind = kind;
    }
    return rows;
}

// 1,048,576 digits, far beyond any integer type. As a whole number they must be taken to the last
// one although the result is out of range; as a line they must come back complete.
const std::string megabyte_of_sevens(std::size_t{1} << 20, '7');

// Adds nothing to the GoogleTest base but the type of the row, so the one test body below runs for
// the whole numbers, the real numbers, the characters and the lines.
class from_text : public testing::TestWithParam<read_case> {};

// One read from a stream that holds the input and then ends.
TEST_P(from_text, finds_what_the_table_says)
{
    const auto& row = GetParam();
    std::istringstream in(row.input);
    errno = EINTR; // left by an earlier call: no read may take it for its own failure
    const outcome got = read_with(row.kind, in);
    // Drains the buffer directly, after the read. Going through the stream would give nothing once
    // the read has set its end or fail flag, and formatted input would skip the white space that
    // some rows expect to be left. The empty braces are the end-of-stream iterator.
    const std::string rest(std::istreambuf_iterator<char>(in.rdbuf()), {});
    EXPECT_EQ(name_of(got.status), name_of(row.status));
    EXPECT_EQ(got.value, row.value);
    EXPECT_EQ(rest, row.rest) << "what stays unread";
    if (row.kind == reader::real) {
        // The text taken is what the white space and the rest leave.
        const std::size_t unread = row.input.size() - row.rest.size();
        // For an input of white space alone find_first_not_of returns npos, which would make
        // substr throw. The smaller of it and the number of characters used keeps the start in
        // range: six blanks with nothing left give 6 and 6, hence an empty text.
        const std::size_t first = std::min(row.input.find_first_not_of(" \t\n\v\f\r"), unread);
        // For "0x10" with the rest "x10", one character was used and none was white space, so the
        // text taken must be "0". For 2 * longest_real sevens with longest_real - 1 left, it must
        // be the first longest_real + 1 of them, so the reader's buffer has to hold one character
        // more than a number may have.
        EXPECT_EQ(got.taken, row.input.substr(first, unread - first)) << "the text taken";
    }
}

// What separates `end` from `not_entry` is whether anything but white space came before the stream
// ended: blanks alone are `end`, a lone "+" is `not_entry`. A character that cannot start a number
// stays unread, but a sign once taken is not put back, so "- 5" leaves " 5" and "+-5" leaves "-5".
// A number out of range is still taken to its last digit; otherwise the next read would find the
// remaining digits and take them for an entry of their own.
INSTANTIATE_TEST_SUITE_P(
    whole_numbers, from_text,
    testing::ValuesIn(of_kind(
        reader::whole,
        {
            {.name = "number", .input = "42", .value = "42"},
            {.name = "line_end_stays", .input = "42\n", .value = "42", .rest = "\n"},
            {.name = "letters_stay", .input = "12abc", .value = "12", .rest = "abc"},
            // The characters on either side of the digits in ASCII.
            {.name = "colon_stays", .input = "9:", .value = "9", .rest = ":"},
            {.name = "slash_stays", .input = "0/", .value = "0", .rest = "/"},
            {.name = "point_stays", .input = "2.5", .value = "2", .rest = ".5"},
            {.name = "negative", .input = "-7 8", .value = "-7", .rest = " 8"},
            {.name = "plus_sign", .input = "+7", .value = "7"},
            {.name = "minus_zero", .input = "-0", .value = "0"},
            {.name = "leading_zeros", .input = "0000000000000000000042", .value = "42"},
            {.name = "leading_zeros_before_the_smallest",
             .input = "-000000000002147483648",
             .value = "-2147483648"},
            {.name = "every_white_space_skipped",
             .input = " \t\n\v\f\r5 ",
             .value = "5",
             .rest = " "},
            {.name = "largest", .input = "2147483647", .value = "2147483647"},
            {.name = "smallest", .input = "-2147483648", .value = "-2147483648"},
            {.name = "one_above", .input = "2147483648", .status = read_status::out_of_range},
            {.name = "one_below", .input = "-2147483649", .status = read_status::out_of_range},
            {.name = "beyond_64_bits_all_taken",
             .input = "99999999999999999999999 5",
             .status = read_status::out_of_range,
             .rest = " 5"},
            // 2^64 + 5: a magnitude kept in 64 bits that wrapped would read 5.
            {.name = "two_to_the_64_plus_5",
             .input = "18446744073709551621",
             .status = read_status::out_of_range},
            {.name = "megabyte_of_digits_all_taken",
             .input = megabyte_of_sevens + "x",
             .status = read_status::out_of_range,
             .rest = "x"},
            {.name = "empty", .input = "", .status = read_status::end},
            {.name = "only_white_space", .input = " \t\n\v\f\r", .status = read_status::end},
            {.name = "letters", .input = "x5", .status = read_status::not_entry, .rest = "x5"},
            {.name = "plus_alone", .input = "+", .status = read_status::not_entry},
            {.name = "minus_alone", .input = "-", .status = read_status::not_entry},
            {.name = "sign_then_blank",
             .input = "- 5",
             .status = read_status::not_entry,
             .rest = " 5"},
            {.name = "double_sign", .input = "+-5", .status = read_status::not_entry, .rest = "-5"},
            {.name = "nul_is_no_white_space",
             .input = std::string("\0"
                                  "5",
                                  2),
             .status = read_status::not_entry,
             .rest = std::string("\0"
                                 "5",
                                 2)},
            {.name = "no_break_space_is_no_white_space",
             .input = "\xa0"
                      "5",
             .status = read_status::not_entry,
             .rest = "\xa0"
                     "5"},
            {.name = "file_separator_is_no_white_space",
             .input = "\x1c"
                      "5",
             .status = read_status::not_entry,
             .rest = "\x1c"
                     "5"},
        })),
    testing::PrintToStringParamName());

// The grammar of a real number, the same on every standard library: the
// grammar alone decides, never the library's own reading of hex, inf or nan.
INSTANTIATE_TEST_SUITE_P(
    real_numbers, from_text,
    testing::ValuesIn(of_kind(
        reader::real,
        {
            {.name = "number", .input = "2.5", .value = "2.5"},
            {.name = "colon_stays", .input = "9.9:", .value = "9.9", .rest = ":"},
            {.name = "slash_stays", .input = "0/", .value = "0", .rest = "/"},
            {.name = "line_end_stays", .input = "5\n", .value = "5", .rest = "\n"},
            {.name = "plus_sign", .input = "+5", .value = "5"},
            {.name = "leading_point", .input = ".5", .value = "0.5"},
            {.name = "trailing_point", .input = "5.", .value = "5"},
            {.name = "exponent", .input = "5e1", .value = "50"},
            {.name = "exponent_with_sign", .input = "5E+1", .value = "50"},
            {.name = "negative_exponent", .input = "-.5e1", .value = "-5"},
            {.name = "fraction_and_exponent", .input = "123.456e-2", .value = "1.23456"},
            {.name = "every_white_space_skipped", .input = " \t\n\v\f\r5", .value = "5"},
            {.name = "long_run_of_blanks_skipped",
             .input = std::string(std::size_t{1} << 20, ' ') + "5",
             .value = "5"},
            // The first character that cannot continue the number ends it.
            {.name = "hex_is_zero", .input = "0x10", .value = "0", .rest = "x10"},
            {.name = "upper_hex_is_zero", .input = "0X5A", .value = "0", .rest = "X5A"},
            {.name = "hex_exponent_is_zero", .input = "0x1p3", .value = "0", .rest = "x1p3"},
            {.name = "letters_after_digits", .input = "5abc", .value = "5", .rest = "abc"},
            {.name = "second_point", .input = "2.5.5", .value = "2.5", .rest = ".5"},
            {.name = "sign_after_digits", .input = "5-3", .value = "5", .rest = "-3"},
            {.name = "second_exponent", .input = "1e5e3", .value = "1e+05", .rest = "e3"},
            // No number at all; what was taken stays taken.
            {.name = "exponent_without_digits",
             .input = "5ex",
             .status = read_status::not_entry,
             .rest = "x"},
            {.name = "exponent_sign_without_digits",
             .input = "5e+x",
             .status = read_status::not_entry,
             .rest = "x"},
            {.name = "exponent_at_the_end", .input = "5e", .status = read_status::not_entry},
            {.name = "infinity", .input = "inf", .status = read_status::not_entry, .rest = "inf"},
            {.name = "minus_infinity",
             .input = "-inf",
             .status = read_status::not_entry,
             .rest = "inf"},
            {.name = "infinity_spelled_out",
             .input = "infinity",
             .status = read_status::not_entry,
             .rest = "infinity"},
            {.name = "upper_infinity",
             .input = "INF",
             .status = read_status::not_entry,
             .rest = "INF"},
            {.name = "not_a_number",
             .input = "nan",
             .status = read_status::not_entry,
             .rest = "nan"},
            {.name = "upper_not_a_number",
             .input = "NAN",
             .status = read_status::not_entry,
             .rest = "NAN"},
            {.name = "not_a_number_with_payload",
             .input = "nan(1)",
             .status = read_status::not_entry,
             .rest = "nan(1)"},
            {.name = "sign_and_point", .input = "+.", .status = read_status::not_entry},
            {.name = "point_alone", .input = ".", .status = read_status::not_entry},
            {.name = "plus_alone", .input = "+", .status = read_status::not_entry},
            {.name = "minus_alone", .input = "- 5", .status = read_status::not_entry, .rest = " 5"},
            {.name = "double_sign", .input = "+-5", .status = read_status::not_entry, .rest = "-5"},
            {.name = "exponent_first",
             .input = "e5",
             .status = read_status::not_entry,
             .rest = "e5"},
            {.name = "nul_is_no_white_space",
             .input = std::string("\0"
                                  "5",
                                  2),
             .status = read_status::not_entry,
             .rest = std::string("\0"
                                 "5",
                                 2)},
            {.name = "empty", .input = "", .status = read_status::end},
            {.name = "only_white_space", .input = " \t\n\v\f\r", .status = read_status::end},
            // Out of a double's range: too small reads as 0 or the nearest
            // subnormal, too large is refused.
            {.name = "too_small_is_zero", .input = "1e-400", .value = "0"},
            {.name = "negative_too_small_is_minus_zero", .input = "-1e-400", .value = "-0"},
            {.name = "subnormal", .input = "4.9e-324", .value = "5e-324"},
            {.name = "largest_power_of_ten", .input = "1e308", .value = "1e+308"},
            {.name = "too_large", .input = "1e400", .status = read_status::out_of_range},
            {.name = "too_large_negative", .input = "-1e400", .status = read_status::out_of_range},
            // A number may have longest_real characters, not more; a longer one
            // is refused unread past its first longest_real + 1.
            {.name = "longest_number_taken",
             .input = std::string(suite::longest_real - 1, '0') + "5\n",
             .value = "5",
             .rest = "\n"},
            {.name = "longest_number_with_exponent",
             .input = std::string(suite::longest_real - 4, '0') + "5e-0",
             .value = "5"},
            {.name = "one_character_too_long",
             .input = std::string(suite::longest_real, '0') + "5\n",
             .status = read_status::too_long,
             .rest = "\n"},
            {.name = "too_long_unread_past_the_limit",
             .input = std::string(2 * suite::longest_real, '7'),
             .status = read_status::too_long,
             .rest = std::string(suite::longest_real - 1, '7')},
        })),
    testing::PrintToStringParamName());

// Any byte that is not white space is an entry, a nul and one above 127 included, so a reader must
// not confuse these with a failure or the end. One character is taken and no more: "1F\n" leaves
// "F\n", line end and all.
INSTANTIATE_TEST_SUITE_P(
    characters, from_text,
    testing::ValuesIn(of_kind(
        reader::character,
        {
            {.name = "letter", .input = "b", .value = "b"},
            {.name = "only_the_first_taken", .input = "1F\n", .value = "1", .rest = "F\n"},
            {.name = "every_white_space_skipped",
             .input = " \t\n\v\f\rc\n",
             .value = "c",
             .rest = "\n"},
            {.name = "nul", .input = std::string(1, '\0'), .value = std::string(1, '\0')},
            {.name = "byte_above_127", .input = "\xe9", .value = "\xe9"},
            {.name = "empty", .input = "", .status = read_status::end},
            {.name = "only_white_space", .input = " \t\n\v\f\r", .status = read_status::end},
        })),
    testing::PrintToStringParamName());

// Unlike the other readers, this one skips no white space. The line end is used up but is not part
// of the value. A last line without one is still an entry, as long as the stream ends there; the
// same "Rom" before a failed read is a read error in failing_reads. "\nRome" gives an entry that
// is empty, while an input with nothing in it gives `end`.
INSTANTIATE_TEST_SUITE_P(
    lines, from_text,
    testing::ValuesIn(
        of_kind(reader::line,
                {
                    {.name = "line_end_taken",
                     .input = "Paris\nRome\n",
                     .value = "Paris",
                     .rest = "Rome\n"},
                    {.name = "without_its_line_end", .input = "Rom", .value = "Rom"},
                    {.name = "empty_line", .input = "\nRome", .value = "", .rest = "Rome"},
                    {.name = "blanks_kept", .input = "  Rome \t\n", .value = "  Rome \t"},
                    {.name = "carriage_return_kept", .input = "Rome\r\n", .value = "Rome\r"},
                    {.name = "nul_kept",
                     .input = std::string("R\0m\n", 4),
                     .value = std::string("R\0m", 3)},
                    {.name = "megabyte_line",
                     .input = megabyte_of_sevens + "\n",
                     .value = megabyte_of_sevens},
                    {.name = "empty", .input = "", .status = read_status::end},
                })),
    testing::PrintToStringParamName());

// How a read fails: errno set to EIO and no character, as C stdio (under
// std::cin) and libc++'s file streams report it, or std::ios_base::failure
// thrown, as libstdc++'s file streams do.
enum class failure { eio, exception };

// Hands out `text`, then fails every read after it.
class failing_buffer : public std::streambuf {
  public:
    // The text is moved into the member first, and the get area is then laid over the member's own
    // characters.
    failing_buffer(std::string text, failure how) : text_(std::move(text)), how_(how)
    {
        // The pointers must refer to text_ and not to the parameter, which is moved from and gone
        // after the constructor. For the same reason text_ must not change later, and the object
        // has to stay where it is: a copy would keep pointers into the first object's text.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

    // What is left of the text, without reading.
    [[nodiscard]] std::string unread() const
    {
        // Looks at the get area alone. Draining the buffer with iterators, as from_text does,
        // would run into underflow at the end of the text and so fail or throw inside the check
        // itself.
        return {gptr(), egptr()};
    }

  protected:
    // The base class calls this once the get area is used up, for a look at the next character as
    // well as for taking it. It never refills the area, so a further attempt fails again.
    int_type underflow() override
    {
        if (how_ == failure::exception) {
            // The read functions of std::istream catch this and set badbit, while code that reads
            // from the buffer directly gets the exception itself.
            throw std::ios_base::failure("the read failed");
        }
        // The end-of-file value is also what a stream that simply ends returns, so errno is the
        // one thing that marks this as a failure. It is set before the return, for the reader to
        // find right after the call.
        errno = EIO;
        return traits_type::eof();
    }

  private:
    // Owns the characters that the get area points to.
    std::string text_;
    failure how_;
};

// A row of failing_reads joined with one way of failing.
struct failing_case {
    read_case read{}; // its input is what the buffer hands out before failing
    failure how = failure::eio;
};

// The two instantiations below use the same row names; their prefixes, errno_eio and exception,
// keep the full test names apart.
void PrintTo(const failing_case& row, std::ostream* os)
{
    *os << row.read.name;
}

// A read fails anywhere in an entry, even after digits were taken: a read
// error, never an entry. A read that stops before the failure (at the blank
// after a number, or after its one character) finds its entry.
const std::vector<read_case> failing_reads{
    {.name = "whole_digits",
     .kind = reader::whole,
     .input = "12",
     .status = read_status::read_error},
    {.name = "whole_sign", .kind = reader::whole, .input = "-", .status = read_status::read_error},
    {.name = "whole_out_of_range_digits",
     .kind = reader::whole,
     .input = "99999999999",
     .status = read_status::read_error},
    {.name = "whole_white_space",
     .kind = reader::whole,
     .input = " \n",
     .status = read_status::read_error},
    {.name = "whole_nothing", .kind = reader::whole, .status = read_status::read_error},
    {.name = "whole_before_a_blank",
     .kind = reader::whole,
     .input = "12 ",
     .value = "12",
     .rest = " "},
    {.name = "real_digits", .kind = reader::real, .input = "5", .status = read_status::read_error},
    {.name = "real_point", .kind = reader::real, .input = "5.", .status = read_status::read_error},
    {.name = "real_exponent",
     .kind = reader::real,
     .input = "5e",
     .status = read_status::read_error},
    {.name = "real_exponent_sign",
     .kind = reader::real,
     .input = "5e+",
     .status = read_status::read_error},
    {.name = "real_at_the_limit",
     .kind = reader::real,
     .input = std::string(suite::longest_real + 1, '7'),
     .status = read_status::read_error},
    {.name = "real_white_space",
     .kind = reader::real,
     .input = "\t",
     .status = read_status::read_error},
    {.name = "real_before_a_letter",
     .kind = reader::real,
     .input = "5x",
     .value = "5",
     .rest = "x"},
    {.name = "character_white_space",
     .kind = reader::character,
     .input = " \n\t",
     .status = read_status::read_error},
    {.name = "character_nothing", .kind = reader::character, .status = read_status::read_error},
    {.name = "character_taken_alone", .kind = reader::character, .input = "x", .value = "x"},
    {.name = "line_without_its_end",
     .kind = reader::line,
     .input = "Rom",
     .status = read_status::read_error},
    {.name = "line_nothing", .kind = reader::line, .status = read_status::read_error},
    {.name = "line_with_its_end", .kind = reader::line, .input = "Rome\n", .value = "Rome"},
};

// Pairs the whole table with one way of failing. Both ways thus run against the same expected
// outcomes, and a row added to failing_reads is tested under both.
std::vector<failing_case> failing(failure how)
{
    // Made at full size first, because transform assigns to existing elements and does not append.
    std::vector<failing_case> rows(failing_reads.size());
    std::transform(failing_reads.begin(), failing_reads.end(), rows.begin(),
                   [&](const read_case& read) {
                       // Filled by position, so it depends on the order of the members in
                       // failing_case.
                       return failing_case{read, how};
                   });
    return rows;
}

class failing_read : public testing::TestWithParam<failing_case> {};

// The readers must find the failure even where the text so far looks complete: "12" might go on,
// so a reader has to look for the next character, and that look fails. In the row
// real_at_the_limit the number is already one character too long, yet a read error is expected and
// not too_long, so the reader must look past character longest_real + 1 before it refuses the
// number.
TEST_P(failing_read, is_a_read_error_wherever_it_falls)
{
    const auto& row = GetParam();
    // Declared before the stream, which keeps a pointer to it, so that it is destroyed after it.
    // It also stays within reach for the question of what is unread.
    failing_buffer buffer(row.read.input, row.how);
    std::istream in(&buffer);
    // With failure::exception the reader has to turn the exception into a status; one that escaped
    // from here would fail the test.
    const outcome got = read_with(row.read.kind, in);
    EXPECT_EQ(name_of(got.status), name_of(row.read.status));
    // Empty for the read errors, even where digits had been taken: read_with passes on a value for
    // entries alone.
    EXPECT_EQ(got.value, row.read.value);
    EXPECT_EQ(buffer.unread(), row.read.rest) << "what stays unread";
}

// The rows with errno set to EIO and the end-of-file value returned.
INSTANTIATE_TEST_SUITE_P(errno_eio, failing_read, testing::ValuesIn(failing(failure::eio)),
                         testing::PrintToStringParamName());
// The same rows with std::ios_base::failure thrown in place of that.
INSTANTIATE_TEST_SUITE_P(exception, failing_read, testing::ValuesIn(failing(failure::exception)),
                         testing::PrintToStringParamName());

// A diagnostic's text, as put together in the fixed buffer.
struct message_case {
    std::string name{};
    // Built in the table itself, by the constructor or by << on a temporary, and kept by value.
    // The text must therefore survive the copies made on the way to the test.
    suite::message built{};
    std::string text{};
};

// Prints the name alone, again because it becomes the test's name.
void PrintTo(const message_case& row, std::ostream* os)
{
    *os << row.name;
}

// `count` letters x, the start of a message that nearly fills it.
std::string filler(std::size_t count)
{
    // Parentheses are needed here: in braces the count and the letter would be taken as a list of
    // two characters.
    std::string text(count, 'x');
    return text;
}

// `count` letters x in quotes, then `end`.
std::string quoted_filler(std::size_t count, std::string_view end)
{
    // The closing quote is left to the caller, because a cut text has its dots inside the quotes:
    // 40 letters with the end "...\"" make 45 characters in all.
    std::string text = "\"";
    text += filler(count);
    text += end;
    return text;
}

// The rows near the limit are written relative to this, so they stay right if the capacity of a
// message changes.
constexpr std::size_t capacity = suite::message::capacity;

class message_text : public testing::TestWithParam<message_case> {};

// The work is done while the table is built; what remains is to compare the text that came out.
TEST_P(message_text, is_the_table_s)
{
    EXPECT_EQ(GetParam().built.text(), GetParam().text);
}

// The rows near the limit show that leaving a piece out does not close the message. With 4
// characters free, 12345 needs 5 and is dropped whole, yet the "z" after it still goes in. Text is
// cut instead: with 1 character free, "abc" gives its "a", and "def" then finds no room. Rounding
// to six digits has its own pair: 1002865.0 lies exactly between 1.00286e+06 and 1.00287e+06 and
// goes to the even 6, while 1002865.06 lies above the middle and goes up.
INSTANTIATE_TEST_SUITE_P(
    pieces, message_text,
    testing::Values(
        message_case{
            .name = "plain_text", .built = suite::message{"cannot read"}, .text = "cannot read"},
        message_case{.name = "pieces_given_at_once",
                     .built = suite::message{"got ", 24, " and ", 2.5},
                     .text = "got 24 and 2.5"},
        message_case{.name = "empty", .built = {}, .text = ""},
        message_case{.name = "pieces_in_order",
                     .built = suite::message{"got "} << 24 << " and " << -16,
                     .text = "got 24 and -16"},
        message_case{.name = "int_limits",
                     .built = suite::message{} << std::numeric_limits<int>::min() << " "
                                               << std::numeric_limits<int>::max(),
                     .text = "-2147483648 2147483647"},
        message_case{.name = "size_t_largest",
                     .built = suite::message{} << std::numeric_limits<std::size_t>::max(),
                     .text = std::to_string(std::numeric_limits<std::size_t>::max())},
        message_case{.name = "long_long_smallest",
                     .built = suite::message{} << std::numeric_limits<long long>::min(),
                     .text = "-9223372036854775808"},
        // A real number with six significant digits, as the programs write one.
        message_case{
            .name = "real_rounded", .built = suite::message{} << 78.539749, .text = "78.5397"},
        message_case{.name = "real_whole", .built = suite::message{} << 100000.0, .text = "100000"},
        message_case{.name = "real_million", .built = suite::message{} << 1e6, .text = "1e+06"},
        message_case{.name = "real_rounded_into_scientific",
                     .built = suite::message{} << 1002865.06,
                     .text = "1.00287e+06"},
        // An exact tie goes to the even digit, as printf's %g does.
        message_case{.name = "real_tie_to_even",
                     .built = suite::message{} << 1002865.0,
                     .text = "1.00286e+06"},
        message_case{
            .name = "real_small", .built = suite::message{} << 0.000314159, .text = "0.000314159"},
        message_case{
            .name = "real_tiny", .built = suite::message{} << 2.827431e-05, .text = "2.82743e-05"},
        message_case{.name = "real_huge", .built = suite::message{} << 1e154, .text = "1e+154"},
        message_case{.name = "real_minus_zero", .built = suite::message{} << -0.0, .text = "-0"},
        // A quoted text: printable ASCII as it is, every other byte escaped,
        // and no more than 40 characters shown.
        message_case{.name = "quoted_printable",
                     .built = suite::message{} << suite::quoted{" 1e5x~"},
                     .text = "\" 1e5x~\""},
        message_case{.name = "quoted_escaped",
                     .built = suite::message{}
                              << suite::quoted{std::string_view{"\x1b[2J\t\x7f\x80\xff\0", 9}},
                     .text = "\"\\x1b[2J\\x09\\x7f\\x80\\xff\\x00\""},
        message_case{.name = "quoted_40_characters",
                     .built = suite::message{} << suite::quoted{filler(40)},
                     .text = quoted_filler(40, "\"")},
        message_case{.name = "quoted_cut_after_40",
                     .built = suite::message{} << suite::quoted{filler(41)},
                     .text = quoted_filler(40, "...\"")},
        // What does not fit is left out: text up to the capacity, a number
        // whole or not at all.
        message_case{.name = "text_cut_at_capacity",
                     .built = suite::message{filler(capacity - 1)} << "abc"
                                                                   << "def",
                     .text = filler(capacity - 1) + "a"},
        message_case{.name = "number_that_just_fits",
                     .built = suite::message{filler(capacity - 5)} << 12345,
                     .text = filler(capacity - 5) + "12345"},
        message_case{.name = "number_left_out_whole",
                     .built = suite::message{filler(capacity - 4)} << 12345 << "z",
                     .text = filler(capacity - 4) + "z"},
        message_case{.name = "real_left_out_whole",
                     .built = suite::message{filler(capacity - 2)} << 1.5,
                     .text = filler(capacity - 2)},
        message_case{.name = "full_stays_full",
                     .built = suite::message{filler(capacity)} << "more" << 7 << 2.5,
                     .text = filler(capacity)}),
    testing::PrintToStringParamName());

// A stream buffer that keeps each piece written to it apart.
class recording_buffer : public std::streambuf {
  public:
    // One element for each call that wrote something, in the order of the calls.
    std::vector<std::string> pieces;

  protected:
    // Strings written to the stream arrive here, one call for each write. Returning the full count
    // says that all of it was accepted; a smaller one would make the stream report a failure.
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        pieces.emplace_back(text, static_cast<std::size_t>(count));
        return count;
    }
    // No put area is ever set, so a character written on its own arrives here at once instead of
    // being collected. A line end sent separately would thus show up as a piece of its own and
    // upset the count in the test below.
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            pieces.emplace_back(1, traits_type::to_char_type(c));
        }
        // The end-of-file value would mean that the write failed. not_eof returns c itself, or
        // some other value when c is that one.
        return traits_type::not_eof(c);
    }
};

// The diagnostic line goes to standard error whole, in one piece: the name
// the build gives, the text, a line end; cut at the message's capacity.
TEST(diagnostic_line, is_one_piece_on_standard_error)
{
    recording_buffer recorded;
    // Standard error is redirected for the whole process, so the old buffer is kept to be put
    // back.
    std::streambuf* const standard_error = std::cerr.rdbuf(&recorded);
    suite::warn("cannot read standard input");
    suite::warn(filler(capacity));
    // Put back before the checks: a failing ASSERT_EQ leaves the test at once, and std::cerr would
    // be left pointing to a buffer that no longer exists.
    std::cerr.rdbuf(standard_error);

    // An assertion and not an expectation, since the lines below index both pieces. Two calls must
    // give exactly two pieces, so name, text and line end may not be written one by one.
    ASSERT_EQ(recorded.pieces.size(), 2U);
    EXPECT_EQ(recorded.pieces[0], "console_test: cannot read standard input\n");
    const std::string name = "console_test: ";
    // The name counts towards the capacity, the line end does not. "console_test: " has 14
    // characters, so capacity - 14 letters remain of the filler and the line has capacity + 1
    // characters in all. However long the text, the line still ends properly.
    EXPECT_EQ(recorded.pieces[1], name + filler(capacity - name.size()) + "\n");
}

} // namespace
