// fill_prompts FILE: the learner's program FILE (of tests/learner_programs/ or bench/learner/)
// on standard output, each @PROMPT_<n>@ in it filled in by the n-th prompt of
// its program, as the tests run it. The course stage's class is made of these.

#include "prompts.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fill_prompts FILE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "fill_prompts: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::string file = std::filesystem::path(argv[1]).filename().string();
    const std::string program = suite_test::program_of_fixture(file);
    std::cout << suite_test::with_prompts(text,
                                          suite_test::prompts_of(checker::all_cases(), program));
    return std::cout.flush() ? 0 : 1;
}
