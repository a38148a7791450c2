// total_from_file: lists the real numbers in numbers.txt, in the working
// directory, and shows their total.

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Reads the real number at the start of `text` as a stream takes one: an
// optional sign, digits with an optional point and fraction (one digit at
// least), then an optional exponent. Returns how many characters it took, or 0
// when what a stream would take is no number, as for "x", ".", "+.", "1e" and
// "1e+". A number too large for a double is read as infinite.
std::size_t read_number(std::string_view text, double& value)
{
    const std::size_t size = text.size();
    std::size_t at = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    const std::size_t integer = at;
    while (at < size && text[at] >= '0' && text[at] <= '9') {
        ++at;
    }
    std::size_t digits = at - integer;
    if (at < size && text[at] == '.') {
        const std::size_t fraction = ++at;
        while (at < size && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        digits += at - fraction;
    }
    if (digits == 0) {
        return 0;
    }
    if (at < size && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < size && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const std::size_t exponent = at;
        while (at < size && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        if (at == exponent) {
            return 0; // an exponent needs a digit
        }
    }

#if __cpp_lib_to_chars >= 201611L // floating-point from_chars, which libc++ 14 lacks
    // Several times faster than strtod. It takes no '+', and it refuses what
    // is too close to 0 for a double, which strtod reads as 0 or the nearest
    // subnormal, as a stream does.
    const char* const first = text.data() + (text.starts_with('+') ? 1 : 0);
    if (std::from_chars(first, text.data() + at, value).ec == std::errc{}) {
        return at;
    }
#endif
    value = std::strtod(std::string(text.substr(0, at)).c_str(), nullptr);
    return at;
}

} // namespace

int main()
{
    // Standard output is written in long runs and C stdio is never used.
    std::ios::sync_with_stdio(false);

    std::ifstream file("numbers.txt");
    if (!file.is_open()) {
        const std::error_code reason(errno, std::generic_category());
        std::cerr << "total_from_file: cannot open numbers.txt: " << reason.message() << '\n';
        return EXIT_FAILURE;
    }
    // A directory opens as a file does, and only its first read fails.
    errno = 0;
    file.peek();
    if (errno != 0) {
        const std::error_code reason(errno, std::generic_category());
        std::cerr << "total_from_file: cannot read numbers.txt: " << reason.message() << '\n';
        return EXIT_FAILURE;
    }

    // No real number is written with more characters than this; a longer word
    // is refused unread past it, so memory stays small whatever the file holds.
    constexpr std::size_t longest_word = 4096;
    double total = 0.0;
    std::string word;
    std::string_view problem; // why the listing stopped early, if it did
    std::string_view refused; // the text that stopped it
    while (problem.empty() && std::cout && file >> std::setw(longest_word + 1) >> word) {
        double value = 0.0;
        if (word.size() > longest_word && read_number(word, value) > 0) {
            problem = "a word longer than 4096 characters";
            refused = word;
            break;
        }
        for (std::string_view rest = word; !rest.empty();) {
            const std::size_t length = read_number(rest, value);
            if (length == 0 || std::isinf(value)) { // no number, or one too large for a double
                problem = "not a number";
                refused = rest;
                break;
            }
            std::array<char, 32> shown{}; // "%.6g" of a double takes at most 13
            char* const end = std::to_chars(shown.data(), shown.data() + shown.size(), value,
                                            std::chars_format::general, 6)
                                  .ptr;
            *end = ' ';
            std::cout.write(shown.data(), end + 1 - shown.data());
            total += value;
            rest.remove_prefix(length);
        }
    }
    if (file.bad()) { // a read failed part-way through the file
        const std::error_code reason(errno, std::generic_category());
        std::cout << std::endl;
        std::cerr << "total_from_file: cannot read numbers.txt: " << reason.message() << '\n';
        return EXIT_FAILURE;
    }
    if (!problem.empty()) {
        // The text is shown as it stands, except that bytes outside printable
        // ASCII are escaped: nothing from the file may drive the terminal.
        constexpr std::size_t longest_shown = 40;
        constexpr std::string_view hex_digits = "0123456789abcdef";
        std::cout << std::endl;
        std::cerr << "total_from_file: " << problem << " in numbers.txt: \"";
        for (const char c : refused.substr(0, longest_shown)) {
            const auto byte = static_cast<unsigned char>(c);
            if (std::isprint(byte) != 0) { // 0x20 to 0x7e: no locale is set
                std::cerr << c;
                continue;
            }
            std::cerr << "\\x" << hex_digits[byte / 16] << hex_digits[byte % 16];
        }
        std::cerr << (refused.size() > longest_shown ? "...\"\n" : "\"\n");
        return EXIT_FAILURE;
    }
    if (!std::isfinite(total)) {
        std::cout << std::endl;
        std::cerr << "total_from_file: the total is too large to represent\n";
        return EXIT_FAILURE;
    }

    std::cout << "\nTotal is " << total << std::endl;

    if (!std::cout) {
        std::cerr << "total_from_file: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
