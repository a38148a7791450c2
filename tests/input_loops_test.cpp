// The input loops: a run of entries, a fixed table, a sentinel.

#include "cases.hpp"
#include "guess_birthday_dialogue.hpp"

#include <numeric>

namespace suite_test {
namespace {

const std::string sum_prompt = "Enter an integer (the input ends if it is 0): ";
const std::string sum_bad = "sentinel_sum: " + whole_number_expected + "\n";
const std::string sum_overflow =
    "sentinel_sum: the sum leaves the range -2147483648 to 2147483647\n";

INSTANTIATE_TEST_SUITE_P(
    sentinel_sum, dialogue,
    testing::ValuesIn(for_program(
        "sentinel_sum",
        {
            {"OneLine", "2 3 4 0\n", repeated(sum_prompt, 4) + "The sum is 9\n"},
            {"LineEach", "2\n3\n4\n0\n", repeated(sum_prompt, 4) + "The sum is 9\n"},
            {"ImmediateZero", "0\n", sum_prompt + "The sum is 0\n"},
            {"Negative", "5\n-8\n0\n", repeated(sum_prompt, 3) + "The sum is -3\n"},
            {"AfterZeroNotRead", "2 0 junk\n", repeated(sum_prompt, 2) + "The sum is 2\n"},
            {"LargestSum", "2147483646 1 0\n", repeated(sum_prompt, 3) + "The sum is 2147483647\n"},
            {"SmallestSum", "-2147483647 -1 0\n",
             repeated(sum_prompt, 3) + "The sum is -2147483648\n"},
            {"OverflowAbove", "2147483647 1 0\n", repeated(sum_prompt, 2), sum_overflow, 1},
            {"OverflowBelow", "-2147483648 -1 0\n", repeated(sum_prompt, 2), sum_overflow, 1},
            {"EntryOutOfRange", "1 2147483648 0\n", repeated(sum_prompt, 2), sum_bad, 1},
            {"Letters", "5 x 0\n", repeated(sum_prompt, 2), sum_bad, 1},
            {"EndBeforeZero", "5 6\n", repeated(sum_prompt, 3), sum_bad, 1},
        })),
    testing::PrintToStringParamName());

const std::string matrix_prompt = "Enter 3 rows and 4 columns: \n";
const std::string matrix_bad =
    "matrix_sum: expected 12 whole numbers from -2147483648 to 2147483647\n";
const std::string matrix_overflow =
    "matrix_sum: the sum lies outside the range -2147483648 to 2147483647\n";

INSTANTIATE_TEST_SUITE_P(matrix_sum, dialogue,
                         testing::ValuesIn(for_program(
                             "matrix_sum",
                             {
                                 {"OneLine", "1 2 3 4 5 6 7 8 9 10 11 12\n",
                                  matrix_prompt + "\nSum of all elements is 78\n"},
                                 {"OnePerLine", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n",
                                  matrix_prompt + "\nSum of all elements is 78\n"},
                                 {"RowsOfFour", "1 2 3 4\n5 6 7 8\n9 10 11 12\n",
                                  matrix_prompt + "\nSum of all elements is 78\n"},
                                 {"Zeros", "0 0 0 0 0 0 0 0 0 0 0 0\n",
                                  matrix_prompt + "\nSum of all elements is 0\n"},
                                 {"Negatives", "-1 -2 -3 -4 1 2 3 4 -10 0 0 0\n",
                                  matrix_prompt + "\nSum of all elements is -10\n"},
                                 {"PartialSumsBeyondRange",
                                  "2147483647 2147483647 -2147483648 -2147483648 1 0 0 0 0 0 0 0\n",
                                  matrix_prompt + "\nSum of all elements is -1\n"},
                                 {"LargestSum", "2147483647 0 0 0 0 0 0 0 0 0 0 0\n",
                                  matrix_prompt + "\nSum of all elements is 2147483647\n"},
                                 {"SmallestSum", "-2147483648 0 0 0 0 0 0 0 0 0 0 0\n",
                                  matrix_prompt + "\nSum of all elements is -2147483648\n"},
                                 {"SumAboveRange", "2147483647 1 0 0 0 0 0 0 0 0 0 0\n",
                                  matrix_prompt, matrix_overflow, 1},
                                 {"SumBelowRange", "-2147483648 -1 0 0 0 0 0 0 0 0 0 0\n",
                                  matrix_prompt, matrix_overflow, 1},
                                 {"TooFewEntries", "1 2 3\n", matrix_prompt, matrix_bad, 1},
                                 {"Letters", "1 2 three\n", matrix_prompt, matrix_bad, 1},
                                 {"EntryOutOfRange", "99999999999 1 2 3 4 5 6 7 8 9 10 11\n",
                                  matrix_prompt, matrix_bad, 1},
                             })),
                         testing::PrintToStringParamName());

std::string numbers(int from, int to, int step = 1)
{
    std::string text;
    for (int number = from; step > 0 ? number <= to : number >= to; number += step) {
        text += std::to_string(number) + (number % 10 == 0 ? "\n" : " ");
    }
    return text;
}

const std::string covered = "The tickets cover all numbers\n";
const std::string not_covered = "The tickets don't cover all numbers\n";
const std::string lottery_bad =
    "lottery_coverage: " + whole_number_expected + " (0 ends the tickets)\n";

INSTANTIATE_TEST_SUITE_P(
    lottery_coverage, dialogue,
    testing::ValuesIn(for_program(
        "lottery_coverage",
        {
            {"AllInOrder", numbers(1, 99) + "0\n", covered},
            {"AllBackwardsWithRepeats", numbers(99, 1, -1) + numbers(1, 50) + "0\n", covered},
            {"NinetyNineMissing", numbers(1, 98) + "0\n", not_covered},
            {"OneMissing", numbers(2, 99) + "0\n", not_covered},
            {"ImmediateZero", "0\n", not_covered},
            {"AfterZeroNotRead", numbers(1, 99) + "0 junk\n", covered},
            {"OutOfRangeIgnored", "100 " + numbers(1, 98) + "-5 0\n", not_covered,
             "lottery_coverage: ignored 100: not between 1 and 99\n"
             "lottery_coverage: ignored -5: not between 1 and 99\n"},
            {"OutOfRangeDoesNotCover", numbers(1, 98) + "199 0\n", not_covered,
             "lottery_coverage: ignored 199: not between 1 and 99\n"},
            {"LargestIntIgnored", "2147483647 " + numbers(1, 99) + "0\n", covered,
             "lottery_coverage: ignored 2147483647: not between 1 and 99\n"},
            {"NumbersNotSeparated", numbers(1, 98) + "99+1-3 0\n", covered,
             "lottery_coverage: ignored -3: not between 1 and 99\n"},
            {"PlusSign", "+5 0\n", not_covered},
            {"PlusSignedZeroEnds", "+0\n", not_covered},
            {"PlusSignedNine", "+9 0\n", not_covered},
            {"PlusSignedLastNumber", numbers(1, 11) + numbers(13, 99) + "+12 0\n", covered},
            {"VerticalTabSeparates", "1\v0", not_covered},
            {"HashIsNotASign", "#5 0\n", "", lottery_bad, 1},
            {"LettersOnAnEarlierLine", "x\n0\n", "", lottery_bad, 1},
            {"LettersAfterDigits", "1 2x 0\n", "", lottery_bad, 1},
            {"EntryBeyondInt", "1 2147483648 0\n", "", lottery_bad, 1},
            {"Letters", "1 2 x 0\n", "", lottery_bad, 1},
            {"EndBeforeZero", numbers(1, 99), "", lottery_bad, 1},
        })),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    guess_birthday, dialogue,
    testing::ValuesIn(for_program(
        "guess_birthday",
        {
            {"TwentyOne", "y\nn\ny\nn\ny\n", birthday_sets_shown + "Your birthday is 21\n"},
            {"Thirty", "n y y y y\n", birthday_sets_shown + "Your birthday is 30\n"},
            {"UpperCaseYes", "Y Y Y Y Y\n", birthday_sets_shown + "Your birthday is 31\n"},
            {"AllNo", "n n n n n\n", birthday_sets_shown + "Your birthday is 0\n"},
            {"FirstOnly", "y n n n n\n", birthday_sets_shown + "Your birthday is 1\n"},
            {"WordIsThreeAnswers", "yes\nn\ny\n", birthday_sets_shown + "Your birthday is 17\n"},
            {"OtherCharactersMeanNo", "x 1 Y N y\n", birthday_sets_shown + "Your birthday is 20\n"},
            {"NeighboursOfYMeanNo", "X Z x z n\n", birthday_sets_shown + "Your birthday is 0\n"},
            {"EndAfterTwoAnswers", "y\ny\n", birthday_up_to_set(3),
             "guess_birthday: expected an answer for set 3, got end of input\n", 1},
            {"EndOfInput", "", birthday_up_to_set(1),
             "guess_birthday: expected an answer for set 1, got end of input\n", 1},
        })),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    input_loops, interactive,
    testing::Values(run_case{.name = "SentinelSum",
                             .out = repeated(sum_prompt, 3) + "The sum is 5\n",
                             .program = "sentinel_sum",
                             .steps = {{sum_prompt, "2\n"},
                                       {repeated(sum_prompt, 2), "3\n"},
                                       {repeated(sum_prompt, 3), "0\n"}}},
                    run_case{.name = "MatrixSum",
                             .out = matrix_prompt + "\nSum of all elements is 78\n",
                             .program = "matrix_sum",
                             .steps = {{matrix_prompt, "1 2 3 4\n5 6 7 8\n9 10 11 12\n"}}},
                    run_case{.name = "GuessBirthday",
                             .out = birthday_sets_shown + "Your birthday is 21\n",
                             .program = "guess_birthday",
                             .steps = {{birthday_up_to_set(1), "y\n"},
                                       {birthday_up_to_set(2), "n\n"},
                                       {birthday_up_to_set(3), "y\n"},
                                       {birthday_up_to_set(4), "n\n"},
                                       {birthday_up_to_set(5), "y\n"}}},
                    // No prompt here: the answer must come as soon as the 0 is read, with
                    // standard input still open and nothing typed after it.
                    run_case{.name = "LotteryAnswersAtTheZero",
                             .out = not_covered,
                             .program = "lottery_coverage",
                             .steps = {{"", "5 7 0 "}, {not_covered, ""}}}),
    testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
