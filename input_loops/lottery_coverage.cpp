// lottery_coverage: reads the numbers on a set of lottery tickets, ended by 0,
// and tells whether together they cover every number from 1 to 99.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Takes the whole number at the start of `text`, as operator>> would take it
// from a stream: an optional sign, then decimal digits; what follows stays in
// `text`. Returns false when `text` does not start with a number or the number
// lies outside the range of an int.
bool take_whole_number(std::string_view& text, int& number)
{
    // from_chars takes a minus sign but no plus sign.
    const bool plus = text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9';
    const char* const first = text.data() + (plus ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), number);
    if (error != std::errc{}) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

} // namespace

int main()
{
    // No prompt is ever written, so neither C stdio nor standard output need
    // to be kept in step with the reads.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);

    constexpr int lowest = 1;
    constexpr int highest = 99;
    std::array<bool, highest - lowest + 1> covered{};

    // The tickets are read a line at a time and the numbers taken from each
    // line; a formatted read per number would cost several times as much. The
    // numbers after the 0 are never taken.
    constexpr std::string_view white_space = " \t\v\f\r";
    bool ended = false;
    bool failed = false;
    for (std::string line; !ended && !failed && std::getline(std::cin, line);) {
        std::string_view rest = line;
        for (;;) {
            rest.remove_prefix(std::min(rest.find_first_not_of(white_space), rest.size()));
            if (rest.empty()) {
                break;
            }
            int number = 0;
            if (!take_whole_number(rest, number)) {
                failed = true;
                break;
            }
            if (number == 0) {
                ended = true;
                break;
            }
            if (number < lowest || number > highest) {
                std::cerr << "lottery_coverage: ignored " << number << ": not between " << lowest
                          << " and " << highest << '\n';
                continue;
            }
            covered[static_cast<std::size_t>(number - lowest)] = true;
        }
    }
    if (!ended) { // text that is not a number, or the end of input before the 0
        std::cerr << "lottery_coverage: expected a whole number from -2147483648 to 2147483647 "
                     "(0 ends the tickets)\n";
        return EXIT_FAILURE;
    }

    const bool all_covered =
        std::all_of(covered.begin(), covered.end(), [](bool flag) { return flag; });

    std::cout << (all_covered ? "The tickets cover all numbers"
                              : "The tickets don't cover all numbers")
              << std::endl;

    if (!std::cout) {
        std::cerr << "lottery_coverage: cannot write to standard output\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
