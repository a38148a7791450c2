// The input loops: a run of entries, a fixed table, a sentinel.

#include "tables.hpp"

namespace checker {

using enum check_level;

namespace {

// The rows of sentinel_sum expect this one line for three failures: letters, a number beyond int
// such as 2147483648, and input that ends before the 0. A change here moves all three.
const std::string sum_bad = "sentinel_sum: " + whole_number_expected + "\n";
// Kept apart from sum_bad: here each entry is a valid int and only the total is not, as with
// 2147483647 and then 1. The same line serves both ends of the range.
const std::string sum_overflow =
    "sentinel_sum: the sum leaves the range -2147483648 to 2147483647\n";

// Spelled out here rather than built on whole_number_expected, so a change to that shared text
// does not reach it. It serves too few entries, letters and an element beyond int alike.
const std::string matrix_bad =
    "matrix_sum: expected a whole number from -2147483648 to 2147483647 for each element\n";
// This is about the total of all the elements. A partial sum that leaves the range and comes back
// is no error, as the row partial_sums_beyond_range shows.
const std::string matrix_overflow =
    "matrix_sum: the sum lies outside the range -2147483648 to 2147483647\n";

// Ticket numbers, one line of them.
std::string tickets(int from, int to)
{
    // The rows append the next entry directly, as in tickets(1, 99) + "0\n", so they rely on a
    // separator after the last number too: without it 99 and 0 would run together as 990. They
    // also call it with `from` above `to`, as in tickets(99, 1), for the numbers in falling order.
    return numbers(from, to, " ");
}

// The line expected on standard error for one ticket outside 1 to 99. The rows join one such line
// per ignored ticket, in the order of the input: "100 ... -5 0" gives the line for 100, then the
// line for -5. The number is a string, so it appears exactly as the row gives it.
std::string ignored(const std::string& number)
{
    return "lottery_coverage: ignored " + number + ": not between 1 and 99\n";
}

// Unlike an ignored ticket, this ends the run with status 1. The border is the range of int:
// 2147483647 is ignored and reading goes on, while 2147483648 is refused with this line. Input
// that ends without a 0 gets it as well.
const std::string lottery_bad =
    "lottery_coverage: " + whole_number_expected + " (0 ends the tickets)\n";

// `set` counts from 1 and is the first set left without an answer: after two answers it is 3, and
// with empty input it is 1. It must agree with the number given to birthday_up_to_set in the same
// row.
std::string no_answer(int set)
{
    return "guess_birthday: expected an answer for set " + std::to_string(set) +
           ", got end of input\n";
}

} // namespace

// The number given to sum_after counts the prompts, the one answered by the 0 included: "2 3 4 0"
// takes four prompts and sums to 9, and a lone 0 takes one. A failing row expects the prompts up
// to the entry that failed and no total. In overflow_above the second entry breaks the sum, so
// there are two prompts, not three: the overflow must be noticed at the addition, before the next
// prompt. In end_before_zero the third prompt is the one that meets the end of the input.
std::vector<run_case> sentinel_cases()
{
    // The rows name no program; the name is handed to for_program beside them. Designated
    // initializers must follow the order in which the fields are declared, so a new row keeps
    // name, level, input, out, err, status.
    return for_program(
        "sentinel_sum",
        {
            {.name = "one_line", .level = core, .input = "2 3 4 0\n", .out = sum_after(4, "9")},
            {.name = "line_each", .level = core, .input = "2\n3\n4\n0\n", .out = sum_after(4, "9")},
            {.name = "immediate_zero", .level = core, .input = "0\n", .out = sum_after(1, "0")},
            {.name = "negative", .level = core, .input = "5\n-8\n0\n", .out = sum_after(3, "-3")},
            {.name = "after_zero_not_read",
             .level = core,
             .input = "2 0 junk\n",
             .out = sum_after(2, "2")},
            {.name = "largest_sum",
             .level = core,
             .input = "2147483646 1 0\n",
             .out = sum_after(3, "2147483647")},
            {.name = "smallest_sum",
             .level = core,
             .input = "-2147483647 -1 0\n",
             .out = sum_after(3, "-2147483648")},
            {.name = "overflow_above",
             .level = sound,
             .input = "2147483647 1 0\n",
             .out = repeated(sum_prompt, 2),
             .err = sum_overflow,
             .status = 1},
            {.name = "overflow_below",
             .level = sound,
             .input = "-2147483648 -1 0\n",
             .out = repeated(sum_prompt, 2),
             .err = sum_overflow,
             .status = 1},
            {.name = "entry_out_of_range",
             .level = sound,
             .input = "1 2147483648 0\n",
             .out = repeated(sum_prompt, 2),
             .err = sum_bad,
             .status = 1},
            {.name = "letters",
             .level = sound,
             .input = "5 x 0\n",
             .out = repeated(sum_prompt, 2),
             .err = sum_bad,
             .status = 1},
            {.name = "end_before_zero",
             .level = sound,
             .input = "5 6\n",
             .out = repeated(sum_prompt, 3),
             .err = sum_bad,
             .status = 1},
        });
}

// There is one prompt for all twelve elements, so a failing row expects that prompt alone,
// wherever the fault lies. Blanks and line ends separate elements equally: the first three rows
// give 1 to 12 in different layouts, and each must total 78.
std::vector<run_case> matrix_cases()
{
    // In partial_sums_beyond_range the first two elements reach 4294967294, the next two bring the
    // sum to -2, and the 1 makes it -1. A program that refuses at the first partial sum beyond int
    // therefore fails this row, which stands at exact while the other rows with a total are core.
    // In sentinel_sum, by contrast, the sum is checked at each entry.
    return for_program(
        "matrix_sum",
        {
            {.name = "one_line",
             .level = core,
             .input = "1 2 3 4 5 6 7 8 9 10 11 12\n",
             .out = matrix_total("78")},
            {.name = "one_per_line",
             .level = core,
             .input = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n",
             .out = matrix_total("78")},
            {.name = "rows_of_four",
             .level = core,
             .input = "1 2 3 4\n5 6 7 8\n9 10 11 12\n",
             .out = matrix_total("78")},
            {.name = "zeros",
             .level = core,
             .input = "0 0 0 0 0 0 0 0 0 0 0 0\n",
             .out = matrix_total("0")},
            {.name = "negatives",
             .level = core,
             .input = "-1 -2 -3 -4 1 2 3 4 -10 0 0 0\n",
             .out = matrix_total("-10")},
            {.name = "partial_sums_beyond_range",
             .level = exact,
             .input = "2147483647 2147483647 -2147483648 -2147483648 1 0 0 0 0 0 0 0\n",
             .out = matrix_total("-1")},
            {.name = "largest_sum",
             .level = core,
             .input = "2147483647 0 0 0 0 0 0 0 0 0 0 0\n",
             .out = matrix_total("2147483647")},
            {.name = "smallest_sum",
             .level = core,
             .input = "-2147483648 0 0 0 0 0 0 0 0 0 0 0\n",
             .out = matrix_total("-2147483648")},
            {.name = "sum_above_range",
             .level = sound,
             .input = "2147483647 1 0 0 0 0 0 0 0 0 0 0\n",
             .out = matrix_prompt,
             .err = matrix_overflow,
             .status = 1},
            {.name = "sum_below_range",
             .level = sound,
             .input = "-2147483648 -1 0 0 0 0 0 0 0 0 0 0\n",
             .out = matrix_prompt,
             .err = matrix_overflow,
             .status = 1},
            {.name = "too_few_entries",
             .level = sound,
             .input = "1 2 3\n",
             .out = matrix_prompt,
             .err = matrix_bad,
             .status = 1},
            {.name = "letters",
             .level = sound,
             .input = "1 2 three\n",
             .out = matrix_prompt,
             .err = matrix_bad,
             .status = 1},
            {.name = "entry_out_of_range",
             .level = sound,
             .input = "99999999999 1 2 3 4 5 6 7 8 9 10 11\n",
             .out = matrix_prompt,
             .err = matrix_bad,
             .status = 1},
        });
}

// The exercise lets a ticket outside 1 to 99 be ignored or reported: below
// exact, a run that ends with status 0 may write any words on standard error.
std::vector<run_case> lottery_cases()
{
    // No prompt is written, so the refused rows expect nothing on standard output. Repeats do no
    // harm, but all of 1 to 99 must come before the 0: end_before_zero holds every number and
    // still fails for want of it. A sign starts a new entry even without a blank: "99+1-3 0" reads
    // as 99, 1, -3 and 0, where 99 completes the cover, 1 is a repeat and -3 is ignored. In
    // plus_signed_last_number only "+12" supplies the 12, so a program that drops signed numbers
    // reports a gap.
    return for_program(
        "lottery_coverage",
        {
            {.name = "all_in_order",
             .level = core,
             .input = tickets(1, 99) + "0\n",
             .out = covered},
            {.name = "all_backwards_with_repeats",
             .level = core,
             .input = tickets(99, 1) + "\n" + numbers(1, 50, "\n") + "0\n",
             .out = covered},
            {.name = "ninety_nine_missing",
             .level = core,
             .input = tickets(1, 98) + "0\n",
             .out = not_covered},
            {.name = "one_missing",
             .level = core,
             .input = tickets(2, 99) + "0\n",
             .out = not_covered},
            {.name = "immediate_zero", .level = core, .input = "0\n", .out = not_covered},
            {.name = "after_zero_not_read",
             .level = core,
             .input = tickets(1, 99) + "0 junk\n",
             .out = covered},
            {.name = "out_of_range_ignored",
             .level = core,
             .input = "100 " + tickets(1, 98) + "-5 0\n",
             .out = not_covered,
             .err = ignored("100") + ignored("-5")},
            {.name = "out_of_range_does_not_cover",
             .level = core,
             .input = tickets(1, 98) + "199 0\n",
             .out = not_covered,
             .err = ignored("199")},
            {.name = "largest_int_ignored",
             .level = core,
             .input = "2147483647 " + tickets(1, 99) + "0\n",
             .out = covered,
             .err = ignored("2147483647")},
            {.name = "numbers_not_separated",
             .level = core,
             .input = tickets(1, 98) + "99+1-3 0\n",
             .out = covered,
             .err = ignored("-3")},
            {.name = "plus_sign", .level = core, .input = "+5 0\n", .out = not_covered},
            {.name = "plus_signed_zero_ends", .level = core, .input = "+0\n", .out = not_covered},
            {.name = "plus_signed_nine", .level = core, .input = "+9 0\n", .out = not_covered},
            {.name = "plus_signed_last_number",
             .level = core,
             .input = tickets(1, 11) + tickets(13, 99) + "+12 0\n",
             .out = covered},
            {.name = "vertical_tab_separates", .level = core, .input = "1\v0", .out = not_covered},
            {.name = "hash_is_not_a_sign",
             .level = sound,
             .input = "#5 0\n",
             .err = lottery_bad,
             .status = 1},
            {.name = "letters_on_an_earlier_line",
             .level = sound,
             .input = "x\n0\n",
             .err = lottery_bad,
             .status = 1},
            {.name = "letters_after_digits",
             .level = sound,
             .input = "1 2x 0\n",
             .err = lottery_bad,
             .status = 1},
            {.name = "entry_beyond_int",
             .level = sound,
             .input = "1 2147483648 0\n",
             .err = lottery_bad,
             .status = 1},
            {.name = "letters",
             .level = sound,
             .input = "1 2 x 0\n",
             .err = lottery_bad,
             .status = 1},
            {.name = "end_before_zero",
             .level = sound,
             .input = tickets(1, 99),
             .err = lottery_bad,
             .status = 1},
        });
}

// The five answers stand for 1, 2, 4, 8 and 16, and the day is the sum of those answered yes: y n
// y n y gives 1 + 4 + 16 = 21. Each character that is not blank is one answer, so "yes" uses up
// three: y, e, s, n, y gives 1 + 16 = 17. Only y and Y mean yes; X, Z, x and z sit next to them in
// ASCII and catch a comparison that is off by one.
std::vector<run_case> birthday_cases()
{
    // When the input ends early, the output stops with the question of the unanswered set, and no
    // birthday follows.
    return for_program(
        "guess_birthday",
        {
            {.name = "twenty_one",
             .level = core,
             .input = "y\nn\ny\nn\ny\n",
             .out = birthday_is("21")},
            {.name = "thirty", .level = core, .input = "n y y y y\n", .out = birthday_is("30")},
            {.name = "upper_case_yes",
             .level = core,
             .input = "Y Y Y Y Y\n",
             .out = birthday_is("31")},
            {.name = "all_no", .level = core, .input = "n n n n n\n", .out = birthday_is("0")},
            {.name = "first_only", .level = core, .input = "y n n n n\n", .out = birthday_is("1")},
            {.name = "word_is_three_answers",
             .level = core,
             .input = "yes\nn\ny\n",
             .out = birthday_is("17")},
            {.name = "other_characters_mean_no",
             .level = core,
             .input = "x 1 Y N y\n",
             .out = birthday_is("20")},
            {.name = "neighbours_of_y_mean_no",
             .level = core,
             .input = "X Z x z n\n",
             .out = birthday_is("0")},
            {.name = "end_after_two_answers",
             .level = sound,
             .input = "y\ny\n",
             .out = birthday_up_to_set(3),
             .err = no_answer(3),
             .status = 1},
            {.name = "end_of_input",
             .level = sound,
             .out = birthday_up_to_set(1),
             .err = no_answer(1),
             .status = 1},
        });
}

// Each step pairs the output to await with the text to type after it. The awaited text is all the
// output so far, not just the new part, hence two prompts in the second step of sentinel_sum and
// three in the third. A program that reads before its prompt has left its buffer never shows the
// awaited text; execute then stops typing and records that step as unseen.
std::vector<run_case> input_loop_dialogues()
{
    // The tickets "5 7 0 " end in a blank and not a line end: the blank completes the 0, while a
    // program that reads whole lines would still be waiting.
    return interactive_rows({run_case{.level = core,
                                      .out = sum_after(3, "5"),
                                      .program = "sentinel_sum",
                                      .steps = {{sum_prompt, "2\n"},
                                                {repeated(sum_prompt, 2), "3\n"},
                                                {repeated(sum_prompt, 3), "0\n"}}},
                             run_case{.level = core,
                                      .out = matrix_total("78"),
                                      .program = "matrix_sum",
                                      .steps = {{matrix_prompt, "1 2 3 4\n5 6 7 8\n9 10 11 12\n"}}},
                             run_case{.level = core,
                                      .out = birthday_is("21"),
                                      .program = "guess_birthday",
                                      .steps = {{birthday_up_to_set(1), "y\n"},
                                                {birthday_up_to_set(2), "n\n"},
                                                {birthday_up_to_set(3), "y\n"},
                                                {birthday_up_to_set(4), "n\n"},
                                                {birthday_up_to_set(5), "y\n"}}},
                             // No prompt here: the answer must come as soon as the 0 is read, with
                             // standard input still open and nothing typed after it.
                             run_case{.name = "answers_at_the_zero",
                                      .level = core,
                                      .out = not_covered,
                                      .program = "lottery_coverage",
                                      .steps = {{"", "5 7 0 "}, {not_covered, ""}}}});
}

} // namespace checker
