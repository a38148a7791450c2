#!/usr/bin/env bash
# Adding a program, as BUILDING.md's "Adding a program" lists it, in a scratch
# clone of this commit: a program double_it in calculators/ that prompts and
# reads a whole number. With only its source and its CMake line, the README's
# test command must fail, its failing tests exactly the two that name what a
# new program lacks, and its output must name each missing file; once the
# other files of the list are there, it must pass. Each run of the test
# command is given 20 minutes at most (SUITE_NEW_PROGRAM_TIMEOUT seconds).
set -euo pipefail
cd "$(dirname "$0")/.."

limit=${SUITE_NEW_PROGRAM_TIMEOUT:-1200}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git clone -q . "$scratch/clone"
cd "$scratch/clone"

fail() {
  echo "new program: $*" >&2
  exit 1
}

# Inserts the lines of standard input before or after (WHERE) the first line
# of FILE that matches the extended regular expression TARGET, counting only
# the lines after the first that matches START where START is given; fails
# when no line matches.
insert() {
  local where=$1 target=$2 file=$3 start=${4:-}
  LINES=$(cat) awk -v where="$where" -v target="$target" -v start="$start" '
    !done && (start == "" || seen) && $0 ~ target {
      if (where == "before") print ENVIRON["LINES"]
      print
      if (where == "after") print ENVIRON["LINES"]
      done = 1
      next
    }
    start != "" && $0 ~ start { seen = 1 }
    { print }
    END { if (!done) exit 3 }' "$file" >"$file.new" || fail "$file: no line matches $target"
  mv "$file.new" "$file"
}

# Steps 1 and 3 of the list: the source and its CMake line.
cat >calculators/double_it.cpp <<'EOF'
// double_it: asks for a whole number and writes it twice over.

#include <iostream>
#include <suite/readers.hpp>

int main()
{
    suite::prompt("Enter a number to double: ");
    const long long number = suite::whole_entry();
    std::cout << "Twice that is " << 2 * number << std::endl;
    return suite::end_of_run();
}
EOF
echo 'add_console_program(double_it double_it.cpp)' >>calculators/CMakeLists.txt

echo "new program: its source and its CMake line alone"
if timeout "$limit" cmake --workflow --preset test >"$scratch/first.log" 2>&1; then
  fail "the test command passes with only the source and the CMake line"
fi
failed=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (Failed)$/\1/p' "$scratch/first.log" | sort | tr '\n' ' ')
expected="every_built_program.has_its_rows_its_readme_row_and_its_seeds manual_pages.exist_for_every_built_program "
if [ "$failed" != "$expected" ]; then
  tail -n 60 "$scratch/first.log"
  fail "the failing tests are '$failed', not '$expected'"
fi
for piece in \
  "double_it: no manual page calculators/double_it.1.scd" \
  "double_it: no rows: a function of them in cases/calculators_cases.cpp" \
  "double_it: no row in the table of programs in README.md" \
  "double_it: reads, but has no reader entry in calculators_readers() in cases/calculators_cases.cpp" \
  "double_it: reads, but has no fuzzing seed fuzz/seeds/double_it/valid" \
  "double_it: prompts, but has no interactive row (prompted(...)) in cases/calculators_cases.cpp"; do
  grep -qF -- "$piece" "$scratch/first.log" || fail "the test command does not say \"$piece\""
  echo "named: $piece"
done

# Step 2: the manual page.
cat >calculators/double_it.1.scd <<'EOF'
double_it(1)
# NAME
double_it - write a whole number twice over
# SYNOPSIS
*double_it*
# DESCRIPTION
*double_it* writes the prompt "Enter a number to double: " and reads a whole
number, then writes twice that number on a line of its own.

It takes no arguments and reads one entry. Piped input is not echoed, so
the answer follows the prompt.

; include console_input
; include exit_status
# EXAMPLES
```
$ printf '21\\n' | double_it
Enter a number to double: Twice that is 42
```
; include diagnostics
expected a whole number from -2147483648 to 2147483647
; $ printf 'x\\n' | double_it
	The entry is not a whole number (letters, a number outside the 32-bit
	range, or the end of input).
; include input_failure
; include output_failure
; include see_also
EOF

# Step 4: its rows, its interactive row and its reader entry.
table=cases/calculators_cases.cpp
insert before '^std::vector<case_row> calculator_dialogues[(][)]' "$table" <<'EOF'
const std::string double_prompt = "Enter a number to double: ";

std::vector<case_row> double_it_cases()
{
    return for_program(
        "double_it",
        {
            answered(core, "twenty_one", "21\n", double_prompt + "Twice that is 42\n"),
            answered(core, "largest_int", "2147483647\n", double_prompt + "Twice that is 4294967294\n"),
            refused(sound, "letters", "x\n", double_prompt, whole_number_expected),
            prompted("double_it", {{double_prompt, "4\n"}}, double_prompt + "Twice that is 8\n"),
        });
}

EOF
insert after '^    return [{]$' "$table" '^std::vector<reader_entry> calculators_readers[(][)]' <<'EOF'
        {.program = "double_it",
         .before_failure = double_prompt,
         .other_outcomes = {{"real_out_of_range", taken_as_valid(core, double_prompt + "Twice that is 2\n")}},
         .partial_entry = "12",
         .before_read_error = double_prompt,
         .leaves_unread = {{.name = "line_end_after_the_number", .input = "5\nmore\n", .left_at = 1}}},
EOF
insert before '^    append[(]rows, calculator_dialogues[(][)][)];$' "$table" <<'EOF'
    append(rows, double_it_cases());
EOF
clang-format -i "$table"

# Step 5: its row in the README's table of programs.
# shellcheck disable=SC2016 # the backticks are the README's own
insert after '^[|] `hex_digit_value` [|]' README.md <<'EOF'
| `double_it` | `calculators/` | Asks for a whole number and writes it twice over. |
EOF

# Step 6: its fuzzing seed.
mkdir -p fuzz/seeds/double_it
printf '21\n' >fuzz/seeds/double_it/valid

echo "new program: every file of the list"
if ! timeout "$limit" cmake --workflow --preset test >"$scratch/second.log" 2>&1; then
  tail -n 80 "$scratch/second.log"
  fail "the test command fails with every file of the list there"
fi
git status --porcelain | wc -l | xargs printf 'new program: the test command passes; %s files touched\n'
