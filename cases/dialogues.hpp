// What the programs say, written once for every table: each program's prompts
// and diagnostics, and each output that more than one table expects. An output
// that only one table checks stays in that table.

#pragma once

#include <cstddef>
#include <string>

namespace checker {

// `text` written `times` times over.
inline std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// What every program says when a whole number was expected and not found.
inline const std::string whole_number_expected =
    "expected a whole number from -2147483648 to 2147483647";

// What every program says when its standard output cannot be written.
inline const std::string cannot_write = "cannot write to standard output\n";

// What a program says when its memory runs out.
inline const std::string out_of_memory = "out of memory\n";

// circle_area
inline const std::string radius_prompt = "Enter a radius: ";
inline std::string area_is(const std::string& area)
{
    return radius_prompt + "The area is " + area + "\n";
}

inline const std::string area_of_radius_five = area_is("78.5397");

// divisible_by_2_and_3 and hi_five_even
inline const std::string integer_prompt = "Enter an integer: ";

inline std::string divisible_by_both(const std::string& number)
{
    return integer_prompt + number + " is divisible by 2 and 3.\n" + number +
           " is divisible by 2 or 3.\n";
}

inline std::string divisible_by_one(const std::string& number)
{
    return integer_prompt + number + " is divisible by 2 or 3.\n" + number +
           " divisible by 2 or 3, but not both.\n";
}

inline const std::string hi_five_and_even = integer_prompt + "HiFive\nHiEven\n";
inline const std::string hi_five_only = integer_prompt + "HiFive\n";

// gcd_of_two
inline const std::string first_integer_prompt = "Enter first integer: ";
inline const std::string gcd_prompts = first_integer_prompt + "Enter second integer: ";

inline std::string gcd_answer(const std::string& first, const std::string& second,
                              const std::string& divisor)
{
    return gcd_prompts + "The greatest common divisor for " + first + " and " + second + " is " +
           divisor + "\n";
}

inline const std::string gcd_of_24_and_16 = gcd_answer("24", "16", "8");

// grade_printer and grade_lookup
inline const std::string score_prompt = "Enter a score: ";

inline std::string graded(char letter)
{
    return score_prompt + "The grade is " + letter + "\n";
}

// zodiac_year
inline const std::string year_prompt = "Enter a year: ";
inline std::string zodiac_animal(const std::string& animal)
{
    return year_prompt + animal + "\n";
}

// hex_digit_value
inline const std::string hex_prompt = "Enter a hex digit: ";

inline std::string hex_value(const std::string& digit, const std::string& value)
{
    return hex_prompt + "The decimal value for hex digit " + digit + " is " + value + "\n";
}

inline std::string hex_invalid(const std::string& character)
{
    return hex_prompt + character + " is an invalid input\n";
}

// sentinel_sum
inline const std::string sum_prompt = "Enter an integer (the input ends if it is 0): ";

// The whole dialogue of a sum found after `prompts` entries, the 0 included.
inline std::string sum_after(int prompts, const std::string& sum)
{
    return repeated(sum_prompt, prompts) + "The sum is " + sum + "\n";
}

// matrix_sum
inline const std::string matrix_prompt = "Enter 3 rows and 4 columns: \n";

inline std::string matrix_total(const std::string& sum)
{
    return matrix_prompt + "\nSum of all elements is " + sum + "\n";
}

// lottery_coverage
inline const std::string covered = "The tickets cover all numbers\n";
inline const std::string not_covered = "The tickets don't cover all numbers\n";

// guess_birthday
inline const std::string birthday_prompt = "Enter N/n for No and Y/y for Yes: ";

// The whole dialogue of guess_birthday up to the final line, as the user sees it.
inline const std::string birthday_sets_shown = "Is your birthday in Set1?\n"
                                               "  1   3   5   7 \n"
                                               "  9  11  13  15 \n"
                                               " 17  19  21  23 \n"
                                               " 25  27  29  31 \n"
                                               "\n" +
                                               birthday_prompt +
                                               "Is your birthday in Set2?\n"
                                               "  2   3   6   7 \n"
                                               " 10  11  14  15 \n"
                                               " 18  19  22  23 \n"
                                               " 26  27  30  31 \n"
                                               "\n" +
                                               birthday_prompt +
                                               "Is your birthday in Set3?\n"
                                               "  4   5   6   7 \n"
                                               " 12  13  14  15 \n"
                                               " 20  21  22  23 \n"
                                               " 28  29  30  31 \n"
                                               "\n" +
                                               birthday_prompt +
                                               "Is your birthday in Set4?\n"
                                               "  8   9  10  11 \n"
                                               " 12  13  14  15 \n"
                                               " 24  25  26  27 \n"
                                               " 28  29  30  31 \n"
                                               "\n" +
                                               birthday_prompt +
                                               "Is your birthday in Set5?\n"
                                               " 16  17  18  19 \n"
                                               " 20  21  22  23 \n"
                                               " 24  25  26  27 \n"
                                               " 28  29  30  31 \n"
                                               "\n" +
                                               birthday_prompt;

// The dialogue up to and including the prompt for set `set`.
inline std::string birthday_up_to_set(int set)
{
    std::size_t end = 0;
    for (int i = 0; i < set; ++i) {
        end = birthday_sets_shown.find(birthday_prompt, end) + birthday_prompt.size();
    }
    return birthday_sets_shown.substr(0, end);
}

inline std::string birthday_is(const std::string& day)
{
    return birthday_sets_shown + "Your birthday is " + day + "\n";
}

// total_from_file: the numbers as listed (each followed by a blank), then the total.
inline std::string totalled(const std::string& listed, const std::string& total)
{
    return listed + "\nTotal is " + total + "\n";
}

inline const std::string total_of_95_56_34 = totalled("95 56 34 ", "185");

// city_order
inline const std::string first_city_prompt = "Enter the first city: ";
inline const std::string city_prompts = first_city_prompt + "Enter the second city: ";

inline std::string cities_in_order(const std::string& first, const std::string& second)
{
    return city_prompts + "The cities in alphabetical order are " + first + " " + second + "\n";
}

inline const std::string atlanta_before_chicago = cities_in_order("Atlanta", "Chicago");

} // namespace checker
