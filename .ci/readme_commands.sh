#!/usr/bin/env bash
# Prints the command lines of the README's section "## SECTION" as written:
# the lines of its ```sh blocks, blank lines left out. Another section's
# blocks, and text outside a block, are never read.
#   .ci/readme_commands.sh SECTION [README]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 SECTION [README]" >&2; exit 2; }
awk -v heading="## $1" '
  /^## / { inside = ($0 == heading); block = 0; next }
  inside && !block && /^```sh$/ { block = 1; next }
  block && /^```$/ { block = 0; next }
  block && NF { print }
' "${2:-README.md}"
