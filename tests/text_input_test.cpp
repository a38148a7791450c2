// The text and file readers: numbers.txt and whole lines.

#include "cases.hpp"

namespace suite_test {
namespace {

struct file_case {
    std::string name;
    std::string content; // of numbers.txt
    std::string out;
    std::string err;
    int status = 0;
};

void PrintTo(const file_case& row, std::ostream* os)
{
    *os << row.name;
}

class number_file : public testing::TestWithParam<file_case> {};

TEST_P(number_file, is_listed_and_totalled)
{
    const auto& row = GetParam();
    const run_result got =
        run_program("total_from_file", {.files = {{"numbers.txt", row.content}}});
    expect_result(got, row.out, row.err, row.status);
}

std::string not_a_number(const std::string& text)
{
    return "total_from_file: not a number in numbers.txt: \"" + text + "\"\n";
}

INSTANTIATE_TEST_SUITE_P(
    total_from_file, number_file,
    testing::Values(
        file_case{"ThreeOnOneLine", "95 56 34\n", "95 56 34 \nTotal is 185\n"},
        file_case{"NoFinalLineEnd", "95 56 34", "95 56 34 \nTotal is 185\n"},
        file_case{"LineEach", "95\n56\n34\n", "95 56 34 \nTotal is 185\n"},
        file_case{"Empty", "", "\nTotal is 0\n"},
        file_case{"OnlyWhiteSpace", " \t\n\r\n\v\f ", "\nTotal is 0\n"},
        file_case{"Fractions", "2.5 0.25", "2.5 0.25 \nTotal is 2.75\n"},
        file_case{"ListedRoundedAddedInFull", "3.14159265 0.00000265",
                  "3.14159 2.65e-06 \nTotal is 3.1416\n"},
        file_case{"ScientificBothWays", "1234567 0.0000123 1e3",
                  "1.23457e+06 1.23e-05 1000 \nTotal is 1.23557e+06\n"},
        file_case{"Signs", "+5 -2.5 -0", "5 -2.5 -0 \nTotal is 2.5\n"},
        file_case{"NumbersNotSeparated", "1.5-2+3", "1.5 -2 3 \nTotal is 2.5\n"},
        file_case{"LeadingPoint", ".5 5.", "0.5 5 \nTotal is 5.5\n"},
        file_case{"WordsAcrossBlocks", repeated("123456 ", 10000),
                  repeated("123456 ", 10000) + "\nTotal is 1.23456e+09\n"},
        file_case{"WordLongerThanABlock", repeated("0", 100000) + "1 2", "1 2 \nTotal is 3\n"},
        file_case{"TextStopsTheList", "10 20 abc 30\n", "10 20 \n", not_a_number("abc"), 1},
        file_case{"TextAfterDigits", "12abc", "12 \n", not_a_number("abc"), 1},
        file_case{"Infinity", "1 inf", "1 \n", not_a_number("inf"), 1},
        file_case{"NotANumber", "nan", "\n", not_a_number("nan"), 1},
        file_case{"HexIsNotRead", "0x10", "0 \n", not_a_number("x10"), 1},
        file_case{"DoubleSign", "+-5", "\n", not_a_number("+-5"), 1},
        file_case{"OutOfRange", "1 1e400 2", "1 \n", not_a_number("1e400"), 1},
        file_case{"TooSmallIsZeroOrSubnormal", "1e-400 -1e-400 4.9e-324 2",
                  "0 -0 4.94066e-324 2 \nTotal is 2\n"},
        file_case{
            "LongTextShortened", "7 " + repeated("x", 100), "7 \n",
            "total_from_file: not a number in numbers.txt: \"" + repeated("x", 40) + "...\"\n", 1}),
    case_name{});

TEST(total_from_file_missing, names_the_file_and_the_reason)
{
    expect_result(run_program("total_from_file"), "",
                  "total_from_file: cannot open numbers.txt: No such file or directory\n", 1);
}

TEST(total_from_file_unreadable, is_not_taken_for_an_empty_file)
{
    expect_result(run_program("total_from_file", {.files = {{"numbers.txt/", ""}}}), "\n",
                  "total_from_file: cannot read numbers.txt\n", 1);
}

const std::string city_prompts = "Enter the first city: Enter the second city: ";
const std::string in_order = city_prompts + "The cities in alphabetical order are ";

class city_lines : public testing::TestWithParam<dialogue_case> {};

TEST_P(city_lines, come_out_in_order)
{
    const auto& row = GetParam();
    expect_result(run_program("city_order", {.input = row.input}), row);
}

INSTANTIATE_TEST_SUITE_P(
    city_order, city_lines,
    testing::Values(
        dialogue_case{"Swapped", "Chicago\nAtlanta\n", in_order + "Atlanta Chicago\n"},
        dialogue_case{"AlreadyInOrder", "Atlanta\nChicago\n", in_order + "Atlanta Chicago\n"},
        dialogue_case{"UpperCaseFirst", "atlanta\nBoston\n", in_order + "Boston atlanta\n"},
        dialogue_case{"BlankBeforeLetters", "Newark\nNew York\n", in_order + "New York Newark\n"},
        dialogue_case{"Equal", "Paris\nParis\n", in_order + "Paris Paris\n"},
        dialogue_case{"PrefixIsSmaller", "Parisville\nParis\n", in_order + "Paris Parisville\n"},
        dialogue_case{"EmptyFirstName", "\nRome\n", in_order + " Rome\n"},
        dialogue_case{"BothEmpty", "\n\n", in_order + " \n"},
        dialogue_case{"BlanksKept", "  Rome \nRome\n", in_order + "  Rome  Rome\n"},
        dialogue_case{"HighBytesAfterAscii", "\xc3\x89vora\nZurich\n",
                      in_order + "Zurich \xc3\x89vora\n"},
        dialogue_case{"LastLineWithoutLineEnd", "Rome\nParis", in_order + "Paris Rome\n"},
        dialogue_case{"EndOfInputAtOnce", "", "Enter the first city: ",
                      "city_order: expected the first city, got end of input\n", 1},
        dialogue_case{"EndAfterFirstLine", "Rome\n", city_prompts,
                      "city_order: expected the second city, got end of input\n", 1}),
    case_name{});

TEST(city_order_prompt, is_shown_before_each_read)
{
    expect_prompts_flushed({"CityOrder",
                            "city_order",
                            {{"Enter the first city: ", "New York\n"}, {city_prompts, "Boston\n"}},
                            in_order + "Boston New York\n"});
}

} // namespace
} // namespace suite_test
