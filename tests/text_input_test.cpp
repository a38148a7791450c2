// The text and file readers: numbers.txt and whole lines.

#include "cases.hpp"

namespace suite_test {
namespace {

std::string not_a_number(const std::string& text)
{
    return "total_from_file: not a number in numbers.txt: \"" + text + "\"\n";
}

const std::string too_long = "total_from_file: a word longer than 4096 characters in numbers.txt: ";

// A row whose numbers.txt holds `content`.
run_case file_row(const std::string& name, const std::string& content, const std::string& out,
                  const std::string& err = "", int status = 0)
{
    return {name, "", out, err, status, "total_from_file", {{"numbers.txt", content}}};
}

// The numbers from..to, one a line, and their listing.
std::string listed(int from, int to, const std::string& separator)
{
    std::string text;
    for (int number = from; number <= to; ++number) {
        text += std::to_string(number) + separator;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    total_from_file, dialogue,
    testing::Values(
        file_row("ThreeOnOneLine", "95 56 34\n", "95 56 34 \nTotal is 185\n"),
        file_row("NoFinalLineEnd", "95 56 34", "95 56 34 \nTotal is 185\n"),
        file_row("LineEach", "95\n56\n34\n", "95 56 34 \nTotal is 185\n"),
        file_row("Empty", "", "\nTotal is 0\n"),
        file_row("OnlyWhiteSpace", " \t\n\r\n\v\f ", "\nTotal is 0\n"),
        file_row("Fractions", "2.5 0.25", "2.5 0.25 \nTotal is 2.75\n"),
        file_row("ListedRoundedAddedInFull", "3.14159265 0.00000265",
                 "3.14159 2.65e-06 \nTotal is 3.1416\n"),
        file_row("ScientificBothWays", "1234567 0.0000123 1e3",
                 "1.23457e+06 1.23e-05 1000 \nTotal is 1.23557e+06\n"),
        file_row("MillionIsScientific", "999999 1000000 -1000000 -2000000",
                 "999999 1e+06 -1e+06 -2e+06 \nTotal is -1e+06\n"),
        file_row("Signs", "+5 -2.5 -0", "5 -2.5 -0 \nTotal is 2.5\n"),
        file_row("NumbersNotSeparated", "1.5-2+3", "1.5 -2 3 \nTotal is 2.5\n"),
        file_row("LeadingPoint", ".5 5. -.5e-1 5.E2", "0.5 5 -0.05 500 \nTotal is 505.45\n"),
        file_row("WordsAcrossBlocks", repeated("123456 ", 10000),
                 repeated("123456 ", 10000) + "\nTotal is 1.23456e+09\n"),
        // Distinct numbers, so that a word cut at a buffer's end and put
        // together wrongly shows.
        file_row("DistinctWordsAcrossBlocks", listed(100000, 120000, "\n"),
                 listed(100000, 120000, " ") + "\nTotal is 2.20011e+09\n"),
        file_row("LongestWordTaken", std::string(4095, '0') + "1 2", "1 2 \nTotal is 3\n"),
        file_row("WordLongerThanTheLimit", "1 " + std::string(4096, '0') + "1 2", "1 \n",
                 too_long + "\"" + std::string(40, '0') + "...\"\n", 1),
        file_row("LongWordStartingWithANumber", "2 1" + std::string(4096, 'x'), "2 \n",
                 too_long + "\"1" + std::string(39, 'x') + "...\"\n", 1),
        file_row("LongLettersAreNotANumber", "1 " + std::string(5000, 'x'), "1 \n",
                 not_a_number(std::string(40, 'x') + "..."), 1),
        file_row("TextStopsTheList", "10 20 abc 30\n", "10 20 \n", not_a_number("abc"), 1),
        file_row("TextAfterDigits", "12abc", "12 \n", not_a_number("abc"), 1),
        file_row("ExponentWithoutDigits", "1 1e 5", "1 \n", not_a_number("1e"), 1),
        file_row("ExponentSignWithoutDigits", "1e+", "\n", not_a_number("1e+"), 1),
        file_row("TextAfterExponent", "1e5x", "100000 \n", not_a_number("x"), 1),
        file_row("SecondExponent", "1e5e3", "100000 \n", not_a_number("e3"), 1),
        // The characters just outside 0 to 9 end the digits, wherever they stand.
        file_row("SlashEndsTheDigits", "1/2", "1 \n", not_a_number("/2"), 1),
        file_row("ColonEndsTheDigits", "3:4", "3 \n", not_a_number(":4"), 1),
        file_row("SlashEndsTheFraction", "1.5/2", "1.5 \n", not_a_number("/2"), 1),
        file_row("ColonEndsTheFraction", "2.5:3", "2.5 \n", not_a_number(":3"), 1),
        file_row("SlashIsNoExponent", "1e/", "\n", not_a_number("1e/"), 1),
        file_row("ColonIsNoExponent", "1e:", "\n", not_a_number("1e:"), 1),
        file_row("ExponentDigits", "1e9 2E-9 1e+5", "1e+09 2e-09 100000 \nTotal is 1.0001e+09\n"),
        file_row("StarIsNoExponentSign", "1e*5", "\n", not_a_number("1e*5"), 1),
        file_row("PlusBeforeSeveralDigits", "+12 +0.5", "12 0.5 \nTotal is 12.5\n"),
        file_row("SignAndPoint", "+.", "\n", not_a_number("+."), 1),
        file_row("PointAlone", "2 .", "2 \n", not_a_number("."), 1),
        file_row("Infinity", "1 inf", "1 \n", not_a_number("inf"), 1),
        file_row("NotANumber", "nan", "\n", not_a_number("nan"), 1),
        file_row("HexIsNotRead", "0x10", "0 \n", not_a_number("x10"), 1),
        file_row("DoubleSign", "+-5", "\n", not_a_number("+-5"), 1),
        file_row("OutOfRange", "1 1e400 2", "1 \n", not_a_number("1e400"), 1),
        file_row("OutOfRangeAfterANumber", "5+1e400", "5 \n", not_a_number("+1e400"), 1),
        file_row("TooSmallIsZeroOrSubnormal", "1e-400 -1e-400 4.9e-324 2",
                 "0 -0 4.94066e-324 2 \nTotal is 2\n"),
        file_row("TotalTooLarge", "1e308 1e308 -1", "1e+308 1e+308 -1 \n",
                 "total_from_file: the total is too large to represent\n", 1),
        file_row("TotalTooSmall", "-1e308 -1e308", "-1e+308 -1e+308 \n",
                 "total_from_file: the total is too large to represent\n", 1),
        file_row("FortyCharactersShownWhole", "7 " + repeated("x", 40), "7 \n",
                 not_a_number(repeated("x", 40)), 1),
        file_row("LongTextShortened", "7 " + repeated("x", 41), "7 \n",
                 not_a_number(repeated("x", 40) + "..."), 1),
        file_row("ControlBytesEscaped", "1 ab\x1b[2J\x7f\xc3\xa9", "1 \n",
                 not_a_number("ab\\x1b[2J\\x7f\\xc3\\xa9"), 1),
        file_row("EveryHexDigitEscaped", "\x80\x91\xa2\xb3\xc4\xd5\xe6\xf7", "\n",
                 not_a_number("\\x80\\x91\\xa2\\xb3\\xc4\\xd5\\xe6\\xf7"), 1),
        file_row("NulBytesEscaped", std::string("\0\0", 2), "\n", not_a_number("\\x00\\x00"), 1),
        run_case{.name = "LinkToEndlessZeros",
                 .out = "\n",
                 .err = not_a_number(repeated("\\x00", 40) + "..."),
                 .status = 1,
                 .program = "total_from_file",
                 .files = {{"numbers.txt@", "/dev/zero"}}},
        run_case{.name = "Missing",
                 .err = "total_from_file: cannot open numbers.txt: No such file or directory\n",
                 .status = 1,
                 .program = "total_from_file"},
        run_case{.name = "Directory",
                 .err = "total_from_file: cannot read numbers.txt: Is a directory\n",
                 .status = 1,
                 .program = "total_from_file",
                 .files = {{"numbers.txt/", ""}}}),
    testing::PrintToStringParamName());

const std::string city_prompts = "Enter the first city: Enter the second city: ";
const std::string in_order = city_prompts + "The cities in alphabetical order are ";

INSTANTIATE_TEST_SUITE_P(
    city_order, dialogue,
    testing::ValuesIn(for_program(
        "city_order",
        {
            {"Swapped", "Chicago\nAtlanta\n", in_order + "Atlanta Chicago\n"},
            {"AlreadyInOrder", "Atlanta\nChicago\n", in_order + "Atlanta Chicago\n"},
            {"UpperCaseFirst", "atlanta\nBoston\n", in_order + "Boston atlanta\n"},
            {"BlankBeforeLetters", "Newark\nNew York\n", in_order + "New York Newark\n"},
            {"Equal", "Paris\nParis\n", in_order + "Paris Paris\n"},
            {"PrefixIsSmaller", "Parisville\nParis\n", in_order + "Paris Parisville\n"},
            {"EmptyFirstName", "\nRome\n", in_order + " Rome\n"},
            {"BothEmpty", "\n\n", in_order + " \n"},
            {"BlanksKept", "  Rome \nRome\n", in_order + "  Rome  Rome\n"},
            {"HighBytesAfterAscii", "\xc3\x89vora\nZurich\n", in_order + "Zurich \xc3\x89vora\n"},
            {"LastLineWithoutLineEnd", "Rome\nParis", in_order + "Paris Rome\n"},
            {"EndOfInputAtOnce", "", "Enter the first city: ",
             "city_order: expected the first city, got end of input\n", 1},
            {"EndAfterFirstLine", "Rome\n", city_prompts,
             "city_order: expected the second city, got end of input\n", 1},
        })),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(text_input, interactive,
                         testing::Values(run_case{
                             .name = "CityOrder",
                             .out = in_order + "Boston New York\n",
                             .program = "city_order",
                             .steps = {{"Enter the first city: ", "New York\n"},
                                       {city_prompts, "Boston\n"}}}),
                         testing::PrintToStringParamName());

} // namespace
} // namespace suite_test
