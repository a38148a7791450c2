// The prompts of the learners' programs of tests/learner_programs/ (its
// README): each file writes @PROMPT_<n>@ where its program's n-th prompt
// goes, filled in from the tables before it runs. Shared by the tests
// (learner_fixture) and fill_prompts, which the course stage runs.

#pragma once

#include "tables.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace suite_test {

// The program a file is for: the longest program name that the file name
// starts with, then "_" or "." (bench/learner/ holds NAME.py); empty for none.
inline std::string program_of_fixture(const std::string& file)
{
    std::string found;
    for (const auto& program : checker::suite_programs()) {
        const bool named =
            file.starts_with(program.name + "_") || file.starts_with(program.name + ".");
        if (named && program.name.size() > found.size()) {
            found = program.name;
        }
    }
    return found;
}

// The prompts that `program` writes, as its interactive row in `rows` awaits
// them, each once, in order: of the output each step adds, the last line that
// is not empty.
inline std::vector<std::string> prompts_of(const std::vector<checker::case_row>& rows,
                                           const std::string& program)
{
    std::vector<std::string> prompts;
    for (const auto& row : rows) {
        if (row.program != program || row.kind != checker::run_kind::interactive ||
            !row.name.empty()) {
            continue;
        }
        std::size_t shown = 0;
        for (const auto& step : row.steps) {
            std::string added = step.first.substr(shown);
            shown = step.first.size();
            while (added.ends_with('\n')) {
                added.pop_back();
            }
            const std::string prompt = added.substr(added.rfind('\n') + 1);
            if (!prompt.empty() &&
                std::find(prompts.begin(), prompts.end(), prompt) == prompts.end()) {
                prompts.push_back(prompt);
            }
        }
    }
    return prompts;
}

// `text` with each @PROMPT_<n>@ replaced by the n-th of `prompts`.
inline std::string with_prompts(std::string text, const std::vector<std::string>& prompts)
{
    for (std::size_t n = 0; n < prompts.size(); ++n) {
        const std::string placeholder = "@PROMPT_" + std::to_string(n + 1) + "@";
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + prompts[n].size())) {
            text.replace(at, placeholder.size(), prompts[n]);
        }
    }
    return text;
}

} // namespace suite_test
