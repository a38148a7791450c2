// The single-entry calculators: one prompt or two, one result.

#include "cases.hpp"

namespace suite_test {
namespace {

const std::string area_prompt = "Enter a radius: ";
const std::string area_bad = "circle_area: expected a real number for the radius\n";

INSTANTIATE_TEST_SUITE_P(
    circle_area, dialogue,
    testing::ValuesIn(for_program(
        "circle_area",
        {
            {"RadiusFive", "5\n", area_prompt + "The area is 78.5397\n"},
            {"RadiusTwenty", "20\n", area_prompt + "The area is 1256.64\n"},
            {"RadiusOne", "1\n", area_prompt + "The area is 3.14159\n"},
            {"RadiusTwoAndAHalf", "2.5\n", area_prompt + "The area is 19.6349\n"},
            {"RadiusZero", "0\n", area_prompt + "The area is 0\n"},
            {"NegativeRadius", "-2\n", area_prompt + "The area is 12.5664\n"},
            {"LargeAreaScientific", "1000\n", area_prompt + "The area is 3.14159e+06\n"},
            {"RoundedIntoScientific", "565\n", area_prompt + "The area is 1.00287e+06\n"},
            {"SmallAreaPlain", "0.01\n", area_prompt + "The area is 0.000314159\n"},
            {"TinyAreaScientific", "0.003\n", area_prompt + "The area is 2.82743e-05\n"},
            {"ExponentInput", "1e1 7\n", area_prompt + "The area is 314.159\n"},
            {"NoLineEndAfterRadius", "5", area_prompt + "The area is 78.5397\n"},
            {"Letters", "five\n", area_prompt, area_bad, 1},
            {"EndOfInput", "", area_prompt, area_bad, 1},
            {"RadiusOutOfRange", "1e400\n", area_prompt, area_bad, 1},
            {"AreaTooLarge", "1e154\n", area_prompt,
             "circle_area: the area of a circle of radius 1e+154 is too large to represent\n", 1},
        })),
    testing::PrintToStringParamName());

const std::string integer_prompt = "Enter an integer: ";
const std::string divisible_bad = "divisible_by_2_and_3: " + whole_number_expected + "\n";

INSTANTIATE_TEST_SUITE_P(
    divisible_by_2_and_3, dialogue,
    testing::ValuesIn(for_program(
        "divisible_by_2_and_3",
        {
            {"Six", "6\n",
             integer_prompt + "6 is divisible by 2 and 3.\n6 is divisible by 2 or 3.\n"},
            {"Four", "4\n",
             integer_prompt + "4 is divisible by 2 or 3.\n4 divisible by 2 or 3, but not both.\n"},
            {"Nine", "9\n",
             integer_prompt + "9 is divisible by 2 or 3.\n9 divisible by 2 or 3, but not both.\n"},
            {"SevenWritesNothing", "7\n", integer_prompt},
            {"Zero", "0\n",
             integer_prompt + "0 is divisible by 2 and 3.\n0 is divisible by 2 or 3.\n"},
            {"MinusSix", "-6\n",
             integer_prompt + "-6 is divisible by 2 and 3.\n-6 is divisible by 2 or 3.\n"},
            {"MinusThree", "-3\n",
             integer_prompt +
                 "-3 is divisible by 2 or 3.\n-3 divisible by 2 or 3, but not both.\n"},
            {"SmallestInt", "-2147483648\n",
             integer_prompt + "-2147483648 is divisible by 2 or 3.\n-2147483648 divisible by 2 "
                              "or 3, but not both.\n"},
            {"AboveIntRange", "2147483648\n", integer_prompt, divisible_bad, 1},
            {"BelowIntRange", "-2147483649\n", integer_prompt, divisible_bad, 1},
            {"Letters", "six\n", integer_prompt, divisible_bad, 1},
            {"EndOfInput", "", integer_prompt, divisible_bad, 1},
        })),
    testing::PrintToStringParamName());

const std::string hi_five_bad = "hi_five_even: " + whole_number_expected + "\n";

INSTANTIATE_TEST_SUITE_P(
    hi_five_even, dialogue,
    testing::ValuesIn(for_program("hi_five_even",
                                  {
                                      {"Ten", "10\n", integer_prompt + "HiFive\nHiEven\n"},
                                      {"Zero", "0\n", integer_prompt + "HiFive\nHiEven\n"},
                                      {"Fifteen", "15\n", integer_prompt + "HiFive\n"},
                                      {"Four", "4\n", integer_prompt + "HiEven\n"},
                                      {"SevenWritesNothing", "7\n", integer_prompt},
                                      {"MinusFive", "-5\n", integer_prompt + "HiFive\n"},
                                      {"MinusFour", "-4\n", integer_prompt + "HiEven\n"},
                                      {"MinusThree", "-3\n", integer_prompt},
                                      {"Letters", "x\n", integer_prompt, hi_five_bad, 1},
                                      {"EndOfInput", "", integer_prompt, hi_five_bad, 1},
                                  })),
    testing::PrintToStringParamName());

const std::string gcd_prompts = "Enter first integer: Enter second integer: ";

INSTANTIATE_TEST_SUITE_P(
    gcd_of_two, dialogue,
    testing::ValuesIn(for_program(
        "gcd_of_two",
        {
            {"HalfOfTheOther", "125\n250\n",
             gcd_prompts + "The greatest common divisor for 125 and 250 is 125\n"},
            {"TwentyFourSixteen", "24 16\n",
             gcd_prompts + "The greatest common divisor for 24 and 16 is 8\n"},
            {"OrderKeptInOutput", "16 24\n",
             gcd_prompts + "The greatest common divisor for 16 and 24 is 8\n"},
            {"TwentyFourThirtySix", "24\n36\n",
             gcd_prompts + "The greatest common divisor for 24 and 36 is 12\n"},
            {"Equal", "7 7\n", gcd_prompts + "The greatest common divisor for 7 and 7 is 7\n"},
            {"Multiple", "13 26\n",
             gcd_prompts + "The greatest common divisor for 13 and 26 is 13\n"},
            {"One", "1 99\n", gcd_prompts + "The greatest common divisor for 1 and 99 is 1\n"},
            {"SmallestCommonDivisor", "2 4\n",
             gcd_prompts + "The greatest common divisor for 2 and 4 is 2\n"},
            {"SecondIsOne", "99 1\n",
             gcd_prompts + "The greatest common divisor for 99 and 1 is 1\n"},
            {"Coprime", "2147483647 2\n",
             gcd_prompts + "The greatest common divisor for 2147483647 and 2 is 1\n"},
            {"ZeroRefused", "0 5\n", gcd_prompts,
             "gcd_of_two: both numbers must be positive, got 0 and 5\n", 1},
            {"SecondZeroRefused", "5 0\n", gcd_prompts,
             "gcd_of_two: both numbers must be positive, got 5 and 0\n", 1},
            {"SecondZeroAfterMultiple", "24 0\n", gcd_prompts,
             "gcd_of_two: both numbers must be positive, got 24 and 0\n", 1},
            {"NegativeRefused", "-4 8\n", gcd_prompts,
             "gcd_of_two: both numbers must be positive, got -4 and 8\n", 1},
            {"SecondMissing", "24\n", gcd_prompts,
             "gcd_of_two: " + whole_number_expected + " for the second integer\n", 1},
            {"FirstNotANumber", "x 5\n", "Enter first integer: ",
             "gcd_of_two: " + whole_number_expected + " for the first integer\n", 1},
        })),
    testing::PrintToStringParamName());

// The scan tries all 2^31 - 2 candidates: the loop must stop at the largest int
// rather than step past it. Stepping past it is signed overflow, which only the
// sanitizer build reports; elsewhere it may happen to give the right answer.
TEST(gcd_of_two_scan, ends_at_the_largest_int)
{
    const run_result got =
        run_program("gcd_of_two", {.input = "2147483647 2147483647\n", .time_limit = 240s});
    expect_result(got, {.out = gcd_prompts + "The greatest common divisor for 2147483647 and "
                                             "2147483647 is 2147483647\n"});
}

// grade_printer and grade_lookup split the work differently but must not differ
// by a byte, so both run the same table.
std::vector<run_case> grade_cases(const std::string& program)
{
    const std::string prompt = "Enter a score: ";
    const std::string bad = program + ": expected a real number for the score\n";
    return for_program(program, {
                                    {"Ninety", "90\n", prompt + "The grade is A\n"},
                                    {"JustBelowNinety", "89.99\n", prompt + "The grade is B\n"},
                                    {"Eighty", "80\n", prompt + "The grade is B\n"},
                                    {"EightyFive", "85\n", prompt + "The grade is B\n"},
                                    {"SeventyNineAndAHalf", "79.5\n", prompt + "The grade is C\n"},
                                    {"Seventy", "70\n", prompt + "The grade is C\n"},
                                    {"SixtyNineAndAHalf", "69.5\n", prompt + "The grade is D\n"},
                                    {"SixtyFive", "65\n", prompt + "The grade is D\n"},
                                    {"Sixty", "60\n", prompt + "The grade is D\n"},
                                    {"SeventyFive", "75\n", prompt + "The grade is C\n"},
                                    {"NinetyFive", "95\n", prompt + "The grade is A\n"},
                                    {"JustBelowSixty", "59.999\n", prompt + "The grade is F\n"},
                                    {"AboveHundred", "150\n", prompt + "The grade is A\n"},
                                    {"Negative", "-20\n", prompt + "The grade is F\n"},
                                    {"Letters", "A\n", prompt, bad, 1},
                                    {"EndOfInput", "", prompt, bad, 1},
                                });
}

INSTANTIATE_TEST_SUITE_P(grade_printer, dialogue, testing::ValuesIn(grade_cases("grade_printer")),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(grade_lookup, dialogue, testing::ValuesIn(grade_cases("grade_lookup")),
                         testing::PrintToStringParamName());

const std::string year_prompt = "Enter a year: ";

INSTANTIATE_TEST_SUITE_P(
    zodiac_year, dialogue,
    testing::ValuesIn(for_program("zodiac_year",
                                  {
                                      {"Sheep", "2015\n", year_prompt + "sheep\n"},
                                      {"Dragon", "2000\n", year_prompt + "dragon\n"},
                                      {"Rabbit", "1963\n", year_prompt + "rabbit\n"},
                                      {"Rat", "1900\n", year_prompt + "rat\n"},
                                      {"Monkey", "2016\n", year_prompt + "monkey\n"},
                                      {"Rooster", "2017\n", year_prompt + "rooster\n"},
                                      {"Dog", "2018\n", year_prompt + "dog\n"},
                                      {"Pig", "2019\n", year_prompt + "pig\n"},
                                      {"Rat2020", "2020\n", year_prompt + "rat\n"},
                                      {"Ox", "2021\n", year_prompt + "ox\n"},
                                      {"Tiger", "2022\n", year_prompt + "tiger\n"},
                                      {"Rabbit2023", "2023\n", year_prompt + "rabbit\n"},
                                      {"Dragon2024", "2024\n", year_prompt + "dragon\n"},
                                      {"Snake", "2025\n", year_prompt + "snake\n"},
                                      {"Horse", "2026\n", year_prompt + "horse\n"},
                                      {"YearZero", "0\n", year_prompt + "monkey\n"},
                                      {"Twelve", "12\n", year_prompt + "monkey\n"},
                                      {"MinusTwelve", "-12\n", year_prompt + "monkey\n"},
                                      {"MinusOneHasNoAnimal", "-1\n", year_prompt,
                                       "zodiac_year: no animal for the year -1\n", 1},
                                      {"SmallestIntHasNoAnimal", "-2147483648\n", year_prompt,
                                       "zodiac_year: no animal for the year -2147483648\n", 1},
                                      {"Letters", "year\n", year_prompt,
                                       "zodiac_year: " + whole_number_expected + "\n", 1},
                                  })),
    testing::PrintToStringParamName());

const std::string hex_prompt = "Enter a hex digit: ";
const std::string hex_valid = hex_prompt + "The decimal value for hex digit ";

INSTANTIATE_TEST_SUITE_P(
    hex_digit_value, dialogue,
    testing::ValuesIn(for_program(
        "hex_digit_value",
        {
            {"LowerB", "b\n", hex_valid + "B is 11\n"},
            {"LowerA", "a\n", hex_valid + "A is 10\n"},
            {"UpperF", "F\n", hex_valid + "F is 15\n"},
            {"Seven", "7\n", hex_valid + "7 is 7\n"},
            {"Zero", "0\n", hex_valid + "0 is 0\n"},
            {"NineIsNotALetter", "9\n", hex_valid + "9 is 9\n"},
            {"LowerG", "g\n", hex_prompt + "G is an invalid input\n"},
            {"LowerZ", "z\n", hex_prompt + "Z is an invalid input\n"},
            {"AtSignBeforeA", "@\n", hex_prompt + "@ is an invalid input\n"},
            {"BracketAfterZ", "[\n", hex_prompt + "[ is an invalid input\n"},
            {"BacktickBeforeLowerA", "`\n", hex_prompt + "` is an invalid input\n"},
            {"BraceAfterLowerZ", "{\n", hex_prompt + "{ is an invalid input\n"},
            {"SlashBeforeZero", "/\n", hex_prompt + "/ is an invalid input\n"},
            {"ColonAfterNine", ":\n", hex_prompt + ": is an invalid input\n"},
            {"Tilde", "~\n", hex_prompt + "~ is an invalid input\n"},
            {"Hash", "#\n", hex_prompt + "# is an invalid input\n"},
            {"OnlyFirstCharacterRead", "1F\n", hex_valid + "1 is 1\n"},
            {"WhiteSpaceSkipped", " \t\n  c\n", hex_valid + "C is 12\n"},
            {"ByteAbove127Unchanged", "\xe9\n", hex_prompt + "\xe9 is an invalid input\n"},
            {"EndOfInput", "", hex_prompt,
             "hex_digit_value: expected a hex digit, got end of input\n", 1},
            {"OnlyWhiteSpace", "  \n\n", hex_prompt,
             "hex_digit_value: expected a hex digit, got end of input\n", 1},
        })),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    calculators, interactive,
    testing::Values(run_case{.name = "CircleArea",
                             .out = area_prompt + "The area is 78.5397\n",
                             .program = "circle_area",
                             .steps = {{area_prompt, "5\n"}}},
                    run_case{.name = "DivisibleBy2And3",
                             .out = integer_prompt,
                             .program = "divisible_by_2_and_3",
                             .steps = {{integer_prompt, "7\n"}}},
                    run_case{.name = "HiFiveEven",
                             .out = integer_prompt + "HiFive\n",
                             .program = "hi_five_even",
                             .steps = {{integer_prompt, "15\n"}}},
                    run_case{.name = "GcdOfTwo",
                             .out = gcd_prompts +
                                    "The greatest common divisor for 24 and 16 is 8\n",
                             .program = "gcd_of_two",
                             .steps = {{"Enter first integer: ", "24\n"}, {gcd_prompts, "16\n"}}},
                    run_case{.name = "GradePrinter",
                             .out = "Enter a score: The grade is B\n",
                             .program = "grade_printer",
                             .steps = {{"Enter a score: ", "80\n"}}},
                    run_case{.name = "GradeLookup",
                             .out = "Enter a score: The grade is B\n",
                             .program = "grade_lookup",
                             .steps = {{"Enter a score: ", "80\n"}}},
                    run_case{.name = "ZodiacYear",
                             .out = year_prompt + "sheep\n",
                             .program = "zodiac_year",
                             .steps = {{year_prompt, "2015\n"}}},
                    run_case{.name = "HexDigitValue",
                             .out = hex_valid + "F is 15\n",
                             .program = "hex_digit_value",
                             .steps = {{hex_prompt, "f\n"}}}),
    testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
