#!/bin/sh
# layout.sh SOURCE_DIR: each part of the source tree includes only what the
# layout of BUILDING.md lets it: the programs the header library and the
# standard library; the header library the standard library and the system's
# headers; the cases their own headers; the runner its own; the checker its
# own, the cases' and the runner's; the tests any of those. No part but the
# programs and the tests includes the header library. Each include that
# reaches elsewhere is named, and the run fails.
set -eu
cd "$1"

# quoted PART FOLDER...: every #include "..." of PART's sources names a
# header of one of the FOLDERs (or programs.inc, which the build writes for
# cases/).
quoted() {
  part=$1
  shift
  for file in "$part"/*.cpp "$part"/*.hpp "$part"/*.c; do
    [ -f "$file" ] || continue
    sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file" | while read -r name; do
      found=no
      for folder in "$@"; do
        if [ -f "$folder/$name" ] || { [ "$folder" = cases ] && [ "$name" = programs.inc ]; }; then
          found=yes
        fi
      done
      [ "$found" = yes ] || echo "$file includes \"$name\", a header of none of: ${*:-(no part)}"
    done
  done
}

# angled PART PATTERN: every #include <...> of PART's sources matches PATTERN
# (an extended regular expression).
angled() {
  for file in "$1"/*.cpp "$1"/*.hpp; do
    [ -f "$file" ] || continue
    sed -n 's/^#include <\([^>]*\)>.*/\1/p' "$file" | grep -Ev "^($2)\$" |
      sed "s|^|$file includes <|; s|\$|>, which this part may not include|" || true
  done
}

# no_header_library PART: PART's sources do not include <suite/...>.
no_header_library() {
  for file in "$1"/*.cpp "$1"/*.hpp; do
    [ -f "$file" ] || continue
    if grep -q '^#include <suite/' "$file"; then
      echo "$file includes the programs' header library"
    fi
  done
}

standard='[a-z_]+'
problems=$(
  for folder in fixed_output calculators input_loops text_input; do
    quoted "$folder"
    angled "$folder" "suite/[a-z_]+\\.hpp|$standard"
  done
  quoted include/suite include/suite
  angled include/suite "suite/[a-z_]+\\.hpp|$standard|sys/[a-z_]+\\.h"
  quoted cases cases
  quoted runner runner
  quoted checker checker cases runner
  quoted tests tests/support checker cases runner
  quoted tests/support tests/support checker cases runner
  for folder in cases runner checker tests/support; do
    no_header_library "$folder"
  done
)
if [ -n "$problems" ]; then
  echo "$problems" >&2
  exit 1
fi
