// Bad input, class by class, for every program that reads: each run either
// fails by the rule (status 1, one diagnostic line that names the program, no
// result line) or, where the bytes happen to be valid for that program, gives
// its normal output. A program that reads a file gets the bad input as that
// file. The diagnostic is checked for its shape, not its words.

#include "tables.hpp"

namespace checker {

using enum check_level;

namespace {

const std::vector<std::pair<std::string, std::string>> bad_inputs{
    {"empty", ""},
    {"only_white_space", " \t\n\v\f\r\n"},
    {"letters", "abc\n"},
    {"above_int_range", "2147483648\n"},
    {"below_int_range", "-2147483649\n"},
    {"real_out_of_range", "1e400\n"},
    {"nul_bytes", std::string("\0\0\0\n", 4)},
    {"long_line_without_line_end", std::string(std::size_t{1} << 20, '7')},
    {"invalid_utf8", "\xff\xfe\xc3\x28\n"},
};

// What a run on one class of bad input ends with, when it is not the
// program's failure at its first read.
struct bad_outcome {
    check_level level = check_level::unset;
    std::string out{};
    int status = 1; // a failure unless an entry says 0
    std::optional<outcome> exercise{};
};

struct reader {
    std::string program{};
    // A failure at the first read: what the program has written by then. The
    // exercise leaves such input open, so these runs count from sound.
    std::string before_failure{};
    // The classes of bad input that this program does not refuse at its first
    // read, what it does with them instead, and from which level that counts.
    std::map<std::string, bad_outcome> other_outcomes{};
};

std::vector<reader> readers()
{
    const std::string no_birthday = birthday_is("0");
    // Outside the int range, but real numbers all the same.
    const std::string huge_area = area_is("1.4488e+19");
    const std::map<std::string, bad_outcome> real_scores{
        {"above_int_range", {.level = core, .out = graded('A'), .status = 0}},
        {"below_int_range", {.level = core, .out = graded('F'), .status = 0}}};
    // A Windows program reads "\r\n" as a line end, so its second city loses the "\r".
    const std::string white_cities =
        windows_programs ? cities_in_order("\v\f", " \t") : cities_in_order("\v\f\r", " \t");
    // Text that is not a number ends the exercise's listing, and the total follows.
    const bad_outcome no_number_total{
        .level = sound, .out = "\n", .exercise = outcome{.out = totalled("", "0")}};
    return {
        {.program = "circle_area",
         .before_failure = radius_prompt,
         .other_outcomes = {{"above_int_range", {.level = core, .out = huge_area, .status = 0}},
                            {"below_int_range", {.level = core, .out = huge_area, .status = 0}}}},
        // A whole number ends before the "e": 1, which no test divides.
        {.program = "divisible_by_2_and_3",
         .before_failure = integer_prompt,
         .other_outcomes = {{"real_out_of_range",
                             {.level = core, .out = integer_prompt, .status = 0}}}},
        {.program = "hi_five_even",
         .before_failure = integer_prompt,
         .other_outcomes = {{"real_out_of_range",
                             {.level = core, .out = integer_prompt, .status = 0}}}},
        {.program = "gcd_of_two",
         .before_failure = first_integer_prompt,
         .other_outcomes = {{"real_out_of_range", {.level = sound, .out = gcd_prompts}}}},
        {.program = "grade_printer", .before_failure = score_prompt, .other_outcomes = real_scores},
        {.program = "grade_lookup", .before_failure = score_prompt, .other_outcomes = real_scores},
        {.program = "zodiac_year",
         .before_failure = year_prompt,
         .other_outcomes = {{"real_out_of_range",
                             {.level = core, .out = zodiac_animal("rooster"), .status = 0}}}},
        // Any character but white space is an entry.
        {.program = "hex_digit_value",
         .before_failure = hex_prompt,
         .other_outcomes =
             {{"letters", {.level = core, .out = hex_value("A", "10"), .status = 0}},
              {"above_int_range", {.level = core, .out = hex_value("2", "2"), .status = 0}},
              {"below_int_range", {.level = core, .out = hex_invalid("-"), .status = 0}},
              {"real_out_of_range", {.level = core, .out = hex_value("1", "1"), .status = 0}},
              {"nul_bytes", {.level = core, .out = hex_invalid(std::string(1, '\0')), .status = 0}},
              {"long_line_without_line_end",
               {.level = core, .out = hex_value("7", "7"), .status = 0}},
              {"invalid_utf8", {.level = core, .out = hex_invalid("\xff"), .status = 0}}}},
        {.program = "sentinel_sum",
         .before_failure = sum_prompt,
         .other_outcomes = {{"real_out_of_range",
                             {.level = sound, .out = repeated(sum_prompt, 2)}}}},
        {.program = "matrix_sum", .before_failure = matrix_prompt},
        {.program = "lottery_coverage", .before_failure = ""},
        // Every character but white space is an answer.
        {.program = "guess_birthday",
         .before_failure = birthday_up_to_set(1),
         .other_outcomes = {{"letters", {.level = sound, .out = birthday_up_to_set(4)}},
                            {"above_int_range", {.level = core, .out = no_birthday, .status = 0}},
                            {"below_int_range", {.level = core, .out = no_birthday, .status = 0}},
                            {"real_out_of_range", {.level = core, .out = no_birthday, .status = 0}},
                            {"nul_bytes", {.level = sound, .out = birthday_up_to_set(4)}},
                            {"long_line_without_line_end",
                             {.level = core, .out = no_birthday, .status = 0}},
                            {"invalid_utf8", {.level = sound, .out = birthday_up_to_set(5)}}}},
        {.program = "total_from_file",
         .before_failure = "\n",
         .other_outcomes =
             {{"empty", {.level = core, .out = totalled("", "0"), .status = 0}},
              {"only_white_space", {.level = core, .out = totalled("", "0"), .status = 0}},
              {"letters", no_number_total},
              {"above_int_range",
               {.level = core, .out = totalled("2.14748e+09 ", "2.14748e+09"), .status = 0}},
              {"below_int_range",
               {.level = core, .out = totalled("-2.14748e+09 ", "-2.14748e+09"), .status = 0}},
              {"nul_bytes", no_number_total},
              {"invalid_utf8", no_number_total}}},
        // The exercise reads an empty name at the end of input.
        {.program = "city_order",
         .before_failure = city_prompts,
         .other_outcomes = {{"empty",
                             {.level = sound,
                              .out = first_city_prompt,
                              .exercise = outcome{.out = cities_in_order("", "")}}},
                            {"only_white_space",
                             {.level = core, .out = white_cities, .status = 0}}}},
    };
}

} // namespace

std::vector<run_case> bad_input_cases()
{
    std::vector<run_case> rows;
    for (const auto& program : readers()) {
        const std::string file = input_file_of(program.program);
        for (const auto& [kind, input] : bad_inputs) {
            const auto other = program.other_outcomes.find(kind);
            const bad_outcome expected =
                other == program.other_outcomes.end()
                    ? bad_outcome{.level = sound, .out = program.before_failure}
                    : other->second;
            run_case row{.name = "bad_input_" + kind,
                         .level = expected.level,
                         .input = input,
                         .out = expected.out,
                         .err = std::nullopt,
                         .status = expected.status,
                         .program = program.program,
                         .exercise = expected.exercise};
            if (expected.status == 0) {
                row.err = "";
            }
            if (!file.empty()) {
                row.files = {{file, input}};
                row.input.clear();
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace checker
