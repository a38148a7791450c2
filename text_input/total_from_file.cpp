// total_from_file: lists the real numbers in numbers.txt, in the working
// directory, and shows their total.

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Reads the real number at the start of `text` as a stream would: an optional
// sign, digits with an optional point and fraction, an optional exponent; the
// rest of `text` is left unread. Returns how many characters it took, or 0 when
// `text` does not start with a number or the number is too large for a double.
std::size_t read_number(std::string_view text, double& value)
{
    // from_chars takes a '-' but no '+', and would also take "inf" and "nan":
    // after at most one sign, a digit or a point must follow.
    const std::size_t skipped = text.starts_with('+') ? 1 : 0;
    const std::size_t first_digit = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    if (first_digit >= text.size() ||
        !(text[first_digit] == '.' || (text[first_digit] >= '0' && text[first_digit] <= '9'))) {
        return 0;
    }
    const char* const end_of_text = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data() + skipped, end_of_text, value);
    if (error == std::errc::result_out_of_range) {
        // A number too close to 0 to be told from it is read as a stream
        // reads it, as 0 or the nearest subnormal; only a number too large is
        // out of range.
        value = std::strtod(std::string(text.data() + skipped, end).c_str(), nullptr);
        return std::isinf(value) ? 0 : static_cast<std::size_t>(end - text.data());
    }
    return error == std::errc{} ? static_cast<std::size_t>(end - text.data()) : 0;
}

} // namespace

int main()
{
    // Standard output is written in large runs and C stdio is never used.
    std::ios::sync_with_stdio(false);

    std::ifstream file("numbers.txt", std::ios::binary);
    if (!file.is_open()) {
        const std::error_code reason(errno, std::generic_category());
        std::cerr << "total_from_file: cannot open numbers.txt: " << reason.message() << '\n';
        return EXIT_FAILURE;
    }

    constexpr std::string_view white_space = " \t\n\v\f\r";
    double total = 0.0;
    std::array<char, 32> shown{}; // "%.6g" of a double takes at most 13 characters

    // The file is read in blocks, so memory stays the same however long it is;
    // a word cut by the end of a block is kept for the next one. The block is
    // left uninitialised, which std::vector cannot do: only the bytes read
    // into it are ever looked at.
    std::size_t capacity = std::size_t{1} << 16;
    auto block = std::make_unique_for_overwrite<char[]>(capacity); // NOLINT(*-avoid-c-arrays)
    std::size_t kept = 0;
    for (bool at_end = false; !at_end;) {
        if (kept == capacity) { // one word fills the whole block
            auto larger =
                std::make_unique_for_overwrite<char[]>(capacity * 2); // NOLINT(*-c-arrays)
            std::copy_n(block.get(), kept, larger.get());
            block = std::move(larger);
            capacity *= 2;
        }
        file.read(block.get() + kept, static_cast<std::streamsize>(capacity - kept));
        const std::size_t filled = kept + static_cast<std::size_t>(file.gcount());
        at_end = !file;
        if (file.bad()) {
            std::cout << std::endl;
            std::cerr << "total_from_file: cannot read numbers.txt\n";
            return EXIT_FAILURE;
        }

        const std::string_view text(block.get(), filled);
        std::size_t position = text.find_first_not_of(white_space);
        while (position != std::string_view::npos) {
            const std::size_t word_end =
                std::min(text.find_first_of(white_space, position), filled);
            if (word_end == filled && !at_end) {
                break; // the word may go on in the next block
            }
            std::string_view word = text.substr(position, word_end - position);
            while (!word.empty()) {
                double value = 0.0;
                const std::size_t taken = read_number(word, value);
                if (taken == 0) {
                    constexpr std::size_t longest_shown = 40;
                    std::cout << std::endl;
                    std::cerr << "total_from_file: not a number in numbers.txt: \""
                              << word.substr(0, longest_shown)
                              << (word.size() > longest_shown ? "...\"\n" : "\"\n");
                    return EXIT_FAILURE;
                }
                word.remove_prefix(taken);
                // A whole number of up to six digits is its own six-digit form,
                // and writing it as an integer is several times faster.
                constexpr double plain_limit = 1e6;
                const bool small = value > -plain_limit && value < plain_limit;
                const std::int32_t whole = small ? static_cast<std::int32_t>(value) : 0;
                const bool plain = small && static_cast<double>(whole) == value &&
                                   (whole != 0 || !std::signbit(value)); // -0 stays "-0"
                const auto written =
                    plain ? std::to_chars(shown.data(), shown.data() + shown.size(), whole)
                          : std::to_chars(shown.data(), shown.data() + shown.size(), value,
                                          std::chars_format::general, 6);
                *written.ptr = ' ';
                std::cout.write(shown.data(), written.ptr + 1 - shown.data());
                total += value;
            }
            position = text.find_first_not_of(white_space, word_end);
        }
        const std::size_t unread = position == std::string_view::npos ? filled : position;
        std::copy(block.get() + unread, block.get() + filled, block.get());
        kept = filled - unread;
    }

    std::cout << "\nTotal is " << total << std::endl;

    if (!std::cout) {
        std::cerr << "total_from_file: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
