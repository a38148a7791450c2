// What guess_birthday shows before its last line, which more than one test
// table needs.

#pragma once

#include <string>

namespace suite_test {

// The whole dialogue of guess_birthday up to the final line, as the user sees it.
inline const std::string birthday_sets_shown = "Is your birthday in Set1?\n"
                                               "  1   3   5   7 \n"
                                               "  9  11  13  15 \n"
                                               " 17  19  21  23 \n"
                                               " 25  27  29  31 \n"
                                               "\n"
                                               "Enter N/n for No and Y/y for Yes: "
                                               "Is your birthday in Set2?\n"
                                               "  2   3   6   7 \n"
                                               " 10  11  14  15 \n"
                                               " 18  19  22  23 \n"
                                               " 26  27  30  31 \n"
                                               "\n"
                                               "Enter N/n for No and Y/y for Yes: "
                                               "Is your birthday in Set3?\n"
                                               "  4   5   6   7 \n"
                                               " 12  13  14  15 \n"
                                               " 20  21  22  23 \n"
                                               " 28  29  30  31 \n"
                                               "\n"
                                               "Enter N/n for No and Y/y for Yes: "
                                               "Is your birthday in Set4?\n"
                                               "  8   9  10  11 \n"
                                               " 12  13  14  15 \n"
                                               " 24  25  26  27 \n"
                                               " 28  29  30  31 \n"
                                               "\n"
                                               "Enter N/n for No and Y/y for Yes: "
                                               "Is your birthday in Set5?\n"
                                               " 16  17  18  19 \n"
                                               " 20  21  22  23 \n"
                                               " 24  25  26  27 \n"
                                               " 28  29  30  31 \n"
                                               "\n"
                                               "Enter N/n for No and Y/y for Yes: ";

// The dialogue up to and including the prompt for set `set`.
inline std::string birthday_up_to_set(int set)
{
    // The wording must match the prompt in birthday_sets_shown exactly, its trailing space
    // included, because the search below finds each set's end by this text alone.
    const std::string prompt = "Enter N/n for No and Y/y for Yes: ";
    // Offset just past the last prompt found; it stays 0 when set is 0 or less, and the result is
    // then empty.
    std::size_t end = 0;
    // The text holds five prompts, so set must not exceed 5: a sixth search would return npos, and
    // adding the prompt's 34 characters would wrap round to 33, giving a short, wrong prefix and
    // no error.
    for (int i = 0; i < set; ++i) {
        // Starting at end skips the prompts already passed; starting at 0 would find the first one
        // every time. Adding the size keeps the prompt itself in the result. For set 2, the first
        // pass finds 95 and moves end to 129, the second finds 224 and moves it to 258.
        end = birthday_sets_shown.find(prompt, end) + prompt.size();
    }
    // For set 5, end is 645, the length of the whole text, so all of it is returned.
    return birthday_sets_shown.substr(0, end);
}

} // namespace suite_test
