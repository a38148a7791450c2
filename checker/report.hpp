// The report a reader sees: what the level asks, in plain words; how many
// cases of each program passed; then the failures gathered by their cause,
// each cause shown once in full.

#pragma once

#include "judge.hpp"
#include "tables.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace checker {

// The name a reader sees: the program, then the row's name or its kind.
std::string display_name(const case_row& row);

// Writes the report of `cases`, each judged by the verdict of the same index,
// at `level`.
void write_report(std::ostream& out, const std::vector<case_row>& cases,
                  const std::vector<verdict>& verdicts, check_level level);

} // namespace checker
