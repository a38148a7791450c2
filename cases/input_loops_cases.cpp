// The input loops: a run of entries, a fixed table, a sentinel.

#include "tables.hpp"

#include <algorithm>

namespace checker {

using enum check_level;

namespace {

// Builds the test rows of four programs that read entry after entry until a 0, a full table or a
// fifth answer. Each group lists inputs beside the dialogue and diagnostic they must bring, and
// for_program then stamps the program's name on the whole group; the interactive rows carry that
// name from the start. input_loops_cases joins the groups in a fixed order, and all_cases later
// demands a level and a distinct name of each row. input_loops_readers stands apart: it describes
// how far each program has got, in output and in bytes read, when its input ends, fails or is
// refused.
const std::string sum_overflow = "the sum leaves the range -2147483648 to 2147483647";

// This is initialised at start-up from whole_number_expected. That inline variable is defined
// earlier in the same translation unit, by way of the include, so it already holds its text here.
const std::string matrix_bad = whole_number_expected + " for each element";
// matrix_sum is refused on the total of its twelve elements, while sentinel_sum is refused at the
// entry that carries its running sum out of range.
const std::string matrix_overflow = "the sum lies outside the range -2147483648 to 2147483647";

// Ticket numbers, one line of them.
std::string tickets(int from, int to)
{
    // The separator follows the last number too, so calls can be strung together and a 0 put right
    // behind: tickets(1, 2) + "0\n" is "1 2 0\n". When from is above to, the numbers count down.
    return numbers(from, to, " ");
}

// The tickets 1 to 99, `per_line` a line, each line ending right after its
// last ticket, then the 0 on a line of its own.
std::string tickets_in_lines(int per_line)
{
    std::string lines;
    // per_line must be at least 1, or first would never pass 99. With 7, the lines start at 1, 8,
    // 15 and so on up to 99, so the fifteenth line holds the 99 alone.
    for (int first = 1; first <= 99; first += per_line) {
        // The cap keeps the last line inside the tickets: for first = 99 and 7 a line, 105 becomes
        // 99.
        const std::string line = numbers(first, std::min(first + per_line - 1, 99), " ");
        // numbers leaves a blank after the last ticket, which is cut here so that the line end
        // touches the digit. The line holds at least one ticket, so size() - 1 cannot wrap round.
        lines += line.substr(0, line.size() - 1) + "\n";
    }
    return lines + "0\n";
}

// An answer, beside one warning line for each ticket of `ignored` (numbers
// outside 1 to 99).
case_row ignoring(std::string name, std::string input, std::string out,
                  const std::vector<std::string>& ignored)
{
    // answered leaves err at its default, and the loop below dereferences it, so that default must
    // hold a string.
    case_row row = answered(check_level::core, std::move(name), std::move(input), std::move(out));
    // The warnings follow the order of ignored, so it has to list the numbers in their order of
    // entry. The program's name is not added here; written_err puts it before each line.
    for (const auto& number : ignored) {
        *row.err += "ignored " + number + ": not between 1 and 99\n";
    }
    return row;
}

// One text serves letters, an entry beyond int and the end of input alike.
const std::string lottery_bad = whole_number_expected + " (0 ends the tickets)";

// set counts from 1, like the set numbers in the dialogue, and names the question left unanswered:
// after two answers it is 3.
std::string no_answer(int set)
{
    return "expected an answer for set " + std::to_string(set) + ", got end of input";
}

// The first argument of sum_after counts prompts, not summands: "2 3 4 0" is four entries, the 0
// among them. A refused row lists the prompts up to the entry that failed. In "2147483647 1 0" the
// 1 takes the sum past the range at the second entry, so there are two prompts and the 0 is never
// asked for; in "5 6" both entries are good and the third prompt meets the end of input.
std::vector<case_row> sentinel_cases()
{
    // Both bounds of int are valid sums, and one step beyond either is refused. Two rows are
    // called largest_sum; the suffix that in_decimal_comma_locale appends keeps their test names
    // apart.
    return for_program(
        "sentinel_sum",
        {
            answered(core, "one_line", "2 3 4 0\n", sum_after(4, "9")),
            answered(core, "line_each", "2\n3\n4\n0\n", sum_after(4, "9")),
            answered(core, "immediate_zero", "0\n", sum_after(1, "0")),
            answered(core, "negative", "5\n-8\n0\n", sum_after(3, "-3")),
            answered(core, "after_zero_not_read", "2 0 junk\n", sum_after(2, "2")),
            answered(core, "largest_sum", "2147483646 1 0\n", sum_after(3, "2147483647")),
            in_decimal_comma_locale(
                answered(core, "largest_sum", "2147483646 1 0\n", sum_after(3, "2147483647"))),
            answered(core, "smallest_sum", "-2147483647 -1 0\n", sum_after(3, "-2147483648")),
            // A leading 0 makes no octal number; "0x" is the 0 that ends the entries.
            answered(core, "leading_zero_is_decimal", "010 0\n", sum_after(2, "10")),
            answered(core, "hex_prefix_is_zero", "0x1A 5 0\n", sum_after(1, "0")),
            answered(core, "tabs_and_blank_lines", "2\t3\n\n4\n\n0\n", sum_after(4, "9")),
            refused(sound, "overflow_above", "2147483647 1 0\n", repeated(sum_prompt, 2),
                    sum_overflow),
            refused(sound, "overflow_below", "-2147483648 -1 0\n", repeated(sum_prompt, 2),
                    sum_overflow),
            refused(sound, "entry_out_of_range", "1 2147483648 0\n", repeated(sum_prompt, 2),
                    whole_number_expected),
            refused(sound, "letters", "5 x 0\n", repeated(sum_prompt, 2), whole_number_expected),
            refused(sound, "end_before_zero", "5 6\n", repeated(sum_prompt, 3),
                    whole_number_expected),
        });
}

// The single prompt comes before all twelve numbers, so every refusal shows matrix_prompt alone,
// wherever the reading stops. How the numbers are split over lines makes no difference: one line,
// four to a row and one per line all give 78.
std::vector<case_row> matrix_cases()
{
    // In partial_sums_beyond_range the running sum climbs to 4294967294 after two elements, falls
    // to -2 after four and ends at -1 with the fifth, so the program must carry it through values
    // an int cannot hold. That row is set at exact, above the other answers of the group. In
    // sum_above_range it is the final total, 2147483648, that lies outside.
    return for_program(
        "matrix_sum",
        {
            answered(core, "one_line", "1 2 3 4 5 6 7 8 9 10 11 12\n", matrix_total("78")),
            answered(core, "one_per_line", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n",
                     matrix_total("78")),
            answered(core, "rows_of_four", "1 2 3 4\n5 6 7 8\n9 10 11 12\n", matrix_total("78")),
            answered(core, "zeros", "0 0 0 0 0 0 0 0 0 0 0 0\n", matrix_total("0")),
            answered(core, "negatives", "-1 -2 -3 -4 1 2 3 4 -10 0 0 0\n", matrix_total("-10")),
            answered(exact, "partial_sums_beyond_range",
                     "2147483647 2147483647 -2147483648 -2147483648 1 0 0 0 0 0 0 0\n",
                     matrix_total("-1")),
            answered(core, "largest_sum", "2147483647 0 0 0 0 0 0 0 0 0 0 0\n",
                     matrix_total("2147483647")),
            in_decimal_comma_locale(answered(core, "largest_sum",
                                             "2147483647 0 0 0 0 0 0 0 0 0 0 0\n",
                                             matrix_total("2147483647"))),
            answered(core, "smallest_sum", "-2147483648 0 0 0 0 0 0 0 0 0 0 0\n",
                     matrix_total("-2147483648")),
            answered(core, "leading_zero_is_decimal", "010 0 0 0 0 0 0 0 0 0 0 0\n",
                     matrix_total("10")),
            answered(core, "tabs_and_blank_lines", "1\t2\t3\t4\n\n5 6 7 8\n\n\n\t9 10\t11 12\n",
                     matrix_total("78")),
            refused(sound, "sum_above_range", "2147483647 1 0 0 0 0 0 0 0 0 0 0\n", matrix_prompt,
                    matrix_overflow),
            refused(sound, "sum_below_range", "-2147483648 -1 0 0 0 0 0 0 0 0 0 0\n", matrix_prompt,
                    matrix_overflow),
            refused(sound, "too_few_entries", "1 2 3\n", matrix_prompt, matrix_bad),
            refused(sound, "letters", "1 2 three\n", matrix_prompt, matrix_bad),
            refused(sound, "entry_out_of_range", "99999999999 1 2 3 4 5 6 7 8 9 10 11\n",
                    matrix_prompt, matrix_bad),
        });
}

// The exercise lets a ticket outside 1 to 99 be ignored or reported: below
// exact, a run that ends with status 0 may write any words on standard error.
std::vector<case_row> lottery_cases()
{
    // lottery_coverage prints no prompt, so each refusal expects empty standard output. Several
    // rows leave out just one number: tickets(1, 97) + tickets(99, 99) lacks 98. In
    // leading_zero_is_decimal the 010 supplies the missing 10; read as octal it would be 8 and the
    // answer would change. In numbers_not_separated, 99+1-3 is three entries, 99, 1 and -3, since
    // a sign starts a new number, and only the -3 brings a warning. end_before_zero is refused
    // although all 99 numbers are there, because the closing 0 is required.
    return for_program(
        "lottery_coverage",
        {
            answered(core, "all_in_order", tickets(1, 99) + "0\n", covered),
            answered(core, "all_backwards_with_repeats",
                     tickets(99, 1) + "\n" + numbers(1, 50, "\n") + "0\n", covered),
            answered(core, "ninety_nine_missing", tickets(1, 98) + "0\n", not_covered),
            answered(core, "one_missing", tickets(2, 99) + "0\n", not_covered),
            // Entries spread over lines: the line end right after an entry
            // ends no reading.
            answered(core, "one_per_line", tickets_in_lines(1), covered),
            answered(core, "a_few_per_line", tickets_in_lines(7), covered),
            answered(core, "the_last_on_a_later_line", tickets(1, 98) + "\n99\n0\n", covered),
            answered(core, "immediate_zero", "0\n", not_covered),
            answered(core, "after_zero_not_read", tickets(1, 99) + "0 junk\n", covered),
            ignoring("out_of_range_ignored", "100 " + tickets(1, 98) + "-5 0\n", not_covered,
                     {"100", "-5"}),
            ignoring("out_of_range_does_not_cover", tickets(1, 98) + "199 0\n", not_covered,
                     {"199"}),
            ignoring("largest_int_ignored", "2147483647 " + tickets(1, 99) + "0\n", covered,
                     {"2147483647"}),
            ignoring("numbers_not_separated", tickets(1, 98) + "99+1-3 0\n", covered, {"-3"}),
            // A ticket below 1 flags nothing: not the last ticket, nor the one before.
            ignoring("minus_one_covers_nothing", tickets(1, 98) + "-1 0\n", not_covered, {"-1"}),
            ignoring("minus_one_covers_nothing_before_the_last",
                     tickets(1, 97) + tickets(99, 99) + "-1 0\n", not_covered, {"-1"}),
            ignoring("minus_ninety_nine_covers_nothing", tickets(2, 99) + "-99 0\n", not_covered,
                     {"-99"}),
            answered(core, "leading_zero_is_decimal", tickets(1, 9) + tickets(11, 99) + "010 0\n",
                     covered),
            answered(core, "tabs_and_blank_lines",
                     tickets(1, 49) + tickets(51, 99) + "\n\n\t50\t\n\n0\n", covered),
            answered(core, "plus_sign", "+5 0\n", not_covered),
            answered(core, "plus_signed_zero_ends", "+0\n", not_covered),
            answered(core, "plus_signed_nine", "+9 0\n", not_covered),
            answered(core, "plus_signed_last_number", tickets(1, 11) + tickets(13, 99) + "+12 0\n",
                     covered),
            answered(core, "vertical_tab_separates", "1\v0", not_covered),
            refused(sound, "hash_is_not_a_sign", "#5 0\n", "", lottery_bad),
            refused(sound, "letters_on_an_earlier_line", "x\n0\n", "", lottery_bad),
            refused(sound, "letters_after_digits", "1 2x 0\n", "", lottery_bad),
            refused(sound, "entry_beyond_int", "1 2147483648 0\n", "", lottery_bad),
            refused(sound, "letters", "1 2 x 0\n", "", lottery_bad),
            refused(sound, "end_before_zero", tickets(1, 99), "", lottery_bad),
        });
}

// A y or Y adds the first number of its set, 1, 2, 4, 8 or 16; any other character that is not
// white space answers no. "y n y n y" gives 1 + 4 + 16 = 21. Answers are single characters, so
// "yes" already fills three sets: y, e, s, n, y gives 1 + 16 = 17.
std::vector<case_row> birthday_cases()
{
    // When input ends early, the expected output stops right after the prompt that got no answer.
    // After two answers that is the prompt of set 3, and the diagnostic names the same set, so the
    // two set numbers in a refused row have to agree.
    return for_program(
        "guess_birthday",
        {
            answered(core, "twenty_one", "y\nn\ny\nn\ny\n", birthday_is("21")),
            answered(core, "thirty", "n y y y y\n", birthday_is("30")),
            answered(core, "upper_case_yes", "Y Y Y Y Y\n", birthday_is("31")),
            answered(core, "all_no", "n n n n n\n", birthday_is("0")),
            answered(core, "first_only", "y n n n n\n", birthday_is("1")),
            answered(core, "word_is_three_answers", "yes\nn\ny\n", birthday_is("17")),
            answered(core, "other_characters_mean_no", "x 1 Y N y\n", birthday_is("20")),
            answered(core, "neighbours_of_y_mean_no", "X Z x z n\n", birthday_is("0")),
            answered(core, "blank_lines_between_answers", "y\n\n\nn\n\ty\n n\n\n y\n",
                     birthday_is("21")),
            refused(sound, "end_after_two_answers", "y\ny\n", birthday_up_to_set(3), no_answer(3)),
            refused(sound, "end_of_input", "", birthday_up_to_set(1), no_answer(1)),
        });
}

// Each step pairs the whole output expected so far with the text typed next. The output is
// cumulative: the second step of sentinel_sum lists two prompts, the earlier one included. An
// empty second part types nothing.
std::vector<case_row> input_loop_dialogues()
{
    // The exercise is met by a program that reads its entries line by line,
    // and so answers once the line that holds the 0 has ended: at core the
    // answer may wait for that line end; from sound it comes at the 0.
    case_row answers_at_the_line_end =
        prompted("lottery_coverage", {{"", "5 7 0 \n"}, {not_covered, ""}}, not_covered);
    // prompted leaves name empty, so without names of their own both lottery rows would get the
    // bare program name from test_name, and all_cases would throw.
    answers_at_the_line_end.name = "answers_at_the_line_end";
    // The blank after the 0 ends the number, so a reader needs no line end to know that this is
    // not the start of a longer entry.
    case_row answers_at_the_zero =
        prompted("lottery_coverage", {{"", "5 7 0 "}, {not_covered, ""}}, not_covered);
    answers_at_the_zero.name = "answers_at_the_zero";
    // Together with from_its_level this keeps the row out of core, as runs_at then asks for a
    // level of at least sound.
    answers_at_the_zero.level = sound;
    answers_at_the_zero.from_its_level = true;
    return {
        prompted("sentinel_sum",
                 {{sum_prompt, "2\n"},
                  {repeated(sum_prompt, 2), "3\n"},
                  {repeated(sum_prompt, 3), "0\n"}},
                 sum_after(3, "5")),
        prompted("matrix_sum", {{matrix_prompt, "1 2 3 4\n5 6 7 8\n9 10 11 12\n"}},
                 matrix_total("78")),
        prompted("guess_birthday",
                 {{birthday_up_to_set(1), "y\n"},
                  {birthday_up_to_set(2), "n\n"},
                  {birthday_up_to_set(3), "y\n"},
                  {birthday_up_to_set(4), "n\n"},
                  {birthday_up_to_set(5), "y\n"}},
                 birthday_is("21")),
        // No prompt here: the answer must come as soon as the 0 is read, with
        // standard input still open and nothing typed after it.
        answers_at_the_line_end,
        answers_at_the_zero,
    };
}

} // namespace

// Offsets in leaves_unread count bytes from the start of the file: from_an_offset begins at 6,
// reads "2 3 0" and stops at 11. Reading must stop directly behind the last entry: matrix_sum at
// 26, after nine one-digit numbers with their blanks (18), "10 " and "11 " (24) and "12". A
// refused character stays unread, so "1 2x 0" stops at 3, before the x, while an overflowing entry
// counts as read: "2147483647 1" is 12 bytes.
std::vector<reader_entry> input_loops_readers()
{
    // A character other than y or Y means no, so bad input with five or more such characters still
    // completes the questions, with 0 as the day and status 0.
    const std::string no_birthday = birthday_is("0");
    // before_read_error depends on whether an entry is known to be complete. After "2 3" the 3
    // could still grow, so sentinel_sum has shown two prompts and not three; after "y n " both
    // answers count, as each is one character, and the third prompt is out.
    return {
        // Without C stdio's synchronisation, on a stream buffer of its own,
        // which reads ahead: what it gives back counts from where the file
        // was open, not from its start.
        {.program = "sentinel_sum",
         .before_failure = sum_prompt,
         .other_outcomes = {{"real_out_of_range",
                             {.level = sound, .out = repeated(sum_prompt, 2)}}},
         .partial_entry = "2 3",
         .before_read_error = repeated(sum_prompt, 2),
         .leaves_unread =
             {{.name = "after_the_zero", .input = "2 3 0\n24 16\n", .left_at = 5},
              {.name = "from_an_offset", .input = "9 9 0\n2 3 0\n7", .start = 6, .left_at = 11},
              {.name = "no_entry", .input = "5 x 0\n", .left_at = 2, .status = 1},
              {.name = "overflow", .input = "2147483647 1 0\n", .left_at = 12, .status = 1}}},
        {.program = "matrix_sum",
         .before_failure = matrix_prompt,
         .partial_entry = "1 2 3 4 5 6 7 8 9 10 11 12",
         .before_read_error = matrix_prompt,
         .leaves_unread = {{.name = "twelfth_number",
                            .input = "1 2 3 4 5 6 7 8 9 10 11 12\n13\n",
                            .left_at = 26}}},
        {.program = "lottery_coverage",
         .before_failure = "",
         .partial_entry = "5 7",
         .before_read_error = "",
         .leaves_unread = {{.name = "after_the_zero", .input = "5 7 0 junk\n", .left_at = 5},
                           {.name = "no_entry", .input = "1 2x 0\n", .left_at = 3, .status = 1}}},
        // Every character but white space is an answer.
        {.program = "guess_birthday",
         .before_failure = birthday_up_to_set(1),
         .other_outcomes = {{"letters", {.level = sound, .out = birthday_up_to_set(4)}},
                            {"above_int_range", taken_as_valid(core, no_birthday)},
                            {"below_int_range", taken_as_valid(core, no_birthday)},
                            {"real_out_of_range", taken_as_valid(core, no_birthday)},
                            {"nul_bytes", {.level = sound, .out = birthday_up_to_set(4)}},
                            {"long_line_without_line_end", taken_as_valid(core, no_birthday)},
                            {"invalid_utf8", {.level = sound, .out = birthday_up_to_set(5)}}},
         .partial_entry = "y n ",
         .before_read_error = birthday_up_to_set(3),
         .leaves_unread = {{.name = "fifth_answer", .input = "y n y n yes\n", .left_at = 9}}},
    };
}

// Nothing is checked here: a row without a level, or two rows of one name, make all_cases throw
// once it has joined this table to the others.
std::vector<case_row> input_loops_cases()
{
    std::vector<case_row> rows;
    append(rows, sentinel_cases());
    append(rows, matrix_cases());
    append(rows, lottery_cases());
    append(rows, birthday_cases());
    append(rows, input_loop_dialogues());
    return rows;
}

} // namespace checker
