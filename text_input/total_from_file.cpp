// total_from_file: lists the real numbers in numbers.txt, in the working
// directory, and shows their total.

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string_view>
#include <suite/readers.hpp>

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
    // libc++'s file stream takes memory for its buffers all the same.
    suite::fail_when_memory_runs_out();

    // Reading a file while writing to the same file would read the listing
    // back, growing the file until the disk is full or reading a pipe for
    // ever: refuse, as cat does. Where the system cannot tell (Windows), the
    // run goes on.
    if (suite::is_standard_output("numbers.txt")) {
        suite::fail("numbers.txt is also standard output");
    }

    // The file's buffer and every diagnostic are fixed arrays: reading and
    // reporting need no memory of their own.
    std::array<char, 8192> buffer{};
    std::ifstream file;
    file.rdbuf()->pubsetbuf(buffer.data(), buffer.size());
    // Read as bytes: no system may take one of them (0x1a on Windows) for the
    // end of the file.
    file.open("numbers.txt", std::ios::binary);
    if (!file.is_open()) {
        suite::fail(suite::message{"cannot open numbers.txt: "} << std::strerror(errno));
    }

    double total = 0.0;
    std::size_t listed = 0;
    suite::real_read number;
    suite::read_status status = suite::read_real(file, number);
    while (status == suite::read_status::entry) {
        // to_chars rather than <<, for the 0.4-of-mawk figure in bench/README.md.
        std::array<char, 32> shown{}; // "%.6g" of a double takes at most 13
        char* const end = std::to_chars(shown.data(), shown.data() + shown.size(), number.value,
                                        std::chars_format::general, 6)
                              .ptr;
        *end = ' ';
        std::cout.write(shown.data(), end + 1 - shown.data());
        suite::check_output();
        total += number.value;
        ++listed;
        status = suite::read_real(file, number);
    }

    // Why the listing ends without a total, if it does.
    suite::message failure;
    if (status == suite::read_status::read_error) {
        failure << "cannot read numbers.txt: " << std::strerror(errno);
    } else if (status == suite::read_status::too_long) {
        failure << "a number longer than " << suite::longest_real << " characters in numbers.txt: "
                << in_quotes({number.text.data(), number.length}).data();
    } else if (status != suite::read_status::end) {
        // The text taken, and the rest of its word as far as it is shown.
        for (int c = file.peek();
             number.length <= longest_shown && c != EOF && std::isspace(c) == 0; c = file.peek()) {
            number.text[number.length++] = static_cast<char>(file.get());
        }
        failure << "not a number in numbers.txt: "
                << in_quotes({number.text.data(), number.length}).data();
    } else if (!std::isfinite(total)) {
        failure << "the total is too large to represent";
    }
    if (!failure.text().empty()) {
        // A file that cannot be read at all leaves standard output empty.
        if (listed > 0 || status != suite::read_status::read_error) {
            std::cout << std::endl;
        }
        suite::fail(failure);
    }

    // The listing goes out first, so that the total's line is written in one
    // piece: a run stopped part-way never leaves a number that looks whole.
    std::cout << std::flush << "\nTotal is " << total << std::endl;

    return suite::end_of_run();
}
