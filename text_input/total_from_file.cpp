// total_from_file: lists the real numbers in numbers.txt, in the working
// directory, and shows their total.

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <string_view>
#include <suite/read_real.hpp>

namespace {

constexpr std::size_t longest_shown = 40;

// `text` as a diagnostic quotes it, then a NUL: at most 40 characters, and
// every byte outside printable ASCII escaped (\x1b), so nothing from the file
// may drive the terminal.
std::array<char, 4 * longest_shown + 8> in_quotes(std::string_view text)
{
    constexpr std::string_view hex_digits = "0123456789abcdef";
    std::array<char, 4 * longest_shown + 8> shown{};
    std::size_t at = 0;
    shown[at++] = '"';
    for (const char c : text.substr(0, longest_shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isprint(byte) != 0) { // 0x20 to 0x7e: no locale is set
            shown[at++] = c;
        } else {
            for (const char escaped : {'\\', 'x', hex_digits[byte / 16], hex_digits[byte % 16]}) {
                shown[at++] = escaped;
            }
        }
    }
    for (const char c : std::string_view(text.size() > longest_shown ? "...\"" : "\"")) {
        shown[at++] = c;
    }
    return shown;
}

} // namespace

int main()
{
    // libc++'s file stream takes memory for its buffers all the same: if
    // there is none, the program fails by the rule rather than by a signal.
    std::set_new_handler([] {
        std::cerr << "total_from_file: out of memory\n";
        std::exit(EXIT_FAILURE);
    });
    // The file's buffer and every diagnostic are fixed arrays: reading and
    // reporting need no memory of their own.
    std::array<char, 8192> buffer{};
    std::ifstream file;
    file.rdbuf()->pubsetbuf(buffer.data(), buffer.size());
    // Read as bytes: no system may take one of them (0x1a on Windows) for the
    // end of the file.
    file.open("numbers.txt", std::ios::binary);
    std::array<char, 256> line{};
    if (!file.is_open()) {
        static_cast<void>(std::snprintf(line.data(), line.size(),
                                        "total_from_file: cannot open numbers.txt: %s\n",
                                        std::strerror(errno)));
        std::cerr << line.data();
        return EXIT_FAILURE;
    }

    double total = 0.0;
    std::size_t listed = 0;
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
        ++listed;
    }
    if (!std::cout) {
        std::cerr << "total_from_file: cannot write to standard output\n";
        return EXIT_FAILURE;
    }

    // Why the listing ends without a total, if it does.
    if (status == suite::read_status::read_error) {
        static_cast<void>(std::snprintf(line.data(), line.size(),
                                        "total_from_file: cannot read numbers.txt: %s\n",
                                        std::strerror(errno)));
    } else if (status == suite::read_status::too_long) {
        static_cast<void>(std::snprintf(
            line.data(), line.size(),
            "total_from_file: a number longer than 4096 characters in numbers.txt: %s\n",
            in_quotes({number.text.data(), number.length}).data()));
    } else if (status == suite::read_status::no_number) {
        // The text taken, and the rest of its word as far as it is shown.
        for (int c = file.peek();
             number.length <= longest_shown && c != EOF && std::isspace(c) == 0; c = file.peek()) {
            number.text[number.length++] = static_cast<char>(file.get());
        }
        static_cast<void>(std::snprintf(line.data(), line.size(),
                                        "total_from_file: not a number in numbers.txt: %s\n",
                                        in_quotes({number.text.data(), number.length}).data()));
    } else if (!std::isfinite(total)) {
        static_cast<void>(std::snprintf(line.data(), line.size(),
                                        "total_from_file: the total is too large to represent\n"));
    }
    if (line[0] != '\0') {
        // A file that cannot be read at all leaves standard output empty.
        if (listed > 0 || status != suite::read_status::read_error) {
            std::cout << std::endl;
        }
        std::cerr << line.data();
        return EXIT_FAILURE;
    }

    std::cout << "\nTotal is " << total << std::endl;

    if (!std::cout) {
        std::cerr << "total_from_file: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
