// total_from_file: lists the real numbers in numbers.txt, in the working
// directory, and shows their total.

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <suite/read_real.hpp>

namespace {

constexpr std::size_t longest_shown = 40;

// `text` as a diagnostic quotes it: at most 40 characters, and every byte
// outside printable ASCII escaped (\x1b), so nothing from the file may drive
// the terminal.
std::string in_quotes(std::string_view text)
{
    constexpr std::string_view hex_digits = "0123456789abcdef";
    std::string shown = "\"";
    for (const char c : text.substr(0, longest_shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isprint(byte) != 0) { // 0x20 to 0x7e: no locale is set
            shown += c;
        } else {
            shown += "\\x";
            shown += hex_digits[byte / 16];
            shown += hex_digits[byte % 16];
        }
    }
    return shown + (text.size() > longest_shown ? "...\"" : "\"");
}

} // namespace

int main()
try {
    // Read as bytes: no system may take one of them (0x1a on Windows) for the
    // end of the file.
    std::ifstream file("numbers.txt", std::ios::binary);
    if (!file.is_open()) {
        std::cerr << "total_from_file: cannot open numbers.txt: " +
                         std::string(std::strerror(errno)) + "\n";
        return EXIT_FAILURE;
    }

    double total = 0.0;
    suite::real_read number;
    suite::read_status status = suite::read_status::end;
    while (std::cout && (status = suite::read_real(file, number)) == suite::read_status::number) {
        // to_chars rather than <<, for the 0.4-of-mawk figure in bench/README.md.
        std::array<char, 32> shown{}; // "%.6g" of a double takes at most 13
        char* const end = std::to_chars(shown.data(), shown.data() + shown.size(), number.value,
                                        std::chars_format::general, 6)
                              .ptr;
        *end = ' ';
        std::cout.write(shown.data(), end + 1 - shown.data());
        total += number.value;
    }
    if (!std::cout) {
        std::cerr << "total_from_file: cannot write to standard output\n";
        return EXIT_FAILURE;
    }

    std::string problem; // why the listing ends without a total, if it does
    if (status == suite::read_status::read_error) {
        problem = "cannot read numbers.txt: " + std::string(std::strerror(errno));
    } else if (status == suite::read_status::too_long) {
        problem = "a number longer than 4096 characters in numbers.txt: " +
                  in_quotes({number.text.data(), number.length});
    } else if (status == suite::read_status::no_number) {
        // The text taken, and the rest of its word as far as it is shown.
        std::string word(number.text.data(), number.length);
        for (int c = file.peek(); word.size() <= longest_shown && c != EOF && std::isspace(c) == 0;
             c = file.peek()) {
            word += static_cast<char>(file.get());
        }
        problem = "not a number in numbers.txt: " + in_quotes(word);
    } else if (!std::isfinite(total)) {
        problem = "the total is too large to represent";
    }
    if (!problem.empty()) {
        std::cout << std::endl;
        std::cerr << "total_from_file: " + problem + "\n";
        return EXIT_FAILURE;
    }

    std::cout << "\nTotal is " << total << std::endl;

    if (!std::cout) {
        std::cerr << "total_from_file: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
} catch (const std::bad_alloc&) {
    std::cerr << "total_from_file: out of memory\n";
    return EXIT_FAILURE;
}
