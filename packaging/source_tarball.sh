#!/usr/bin/env bash
# source_tarball.sh <source folder> <top folder name> <output .tar.gz>
# Packs exactly the files git tracks in <source folder> (as they are in the
# working tree) under <top folder name>/, the same bytes from every checkout:
# entries in byte order, owner and group 0, modes 0644 and 0755 (folders and
# executables), every time SOURCE_DATE_EPOCH (the last commit's time when
# unset), and gzip without a name or time.
set -euo pipefail
source=$1 top=$2 output=$3

toplevel=$(git -C "$source" rev-parse --show-toplevel 2>/dev/null) || toplevel=
if [ -z "$toplevel" ] || [ "$(cd "$toplevel" && pwd -P)" != "$(cd "$source" && pwd -P)" ]; then
  echo "source_tarball: $source is not a git checkout; the source tarball is made" \
    "from the files git tracks, so make it from a clone" >&2
  exit 1
fi
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}

# Every tracked file and the folders that hold them, NUL-separated, with "./"
# in front for the --transform below.
list=$(mktemp)
trap 'rm -f "$list" "$output.part"' EXIT
{
  printf '.\0'
  git -C "$source" ls-files -z | while IFS= read -r -d '' path; do
    printf './%s\0' "$path"
    while [ "${path%/*}" != "$path" ]; do
      path=${path%/*}
      printf './%s\0' "$path"
    done
  done
} | LC_ALL=C sort -z -u >"$list"
[ "$(tr -cd '\0' <"$list" | wc -c)" -gt 1 ] || {
  echo "source_tarball: git tracks no file in $source" >&2
  exit 1
}

LC_ALL=C tar -C "$source" --create --format=gnu --owner=0 --group=0 --numeric-owner \
  --mode='u=rwX,go=rX' --mtime="@$epoch" --transform="s,^\\.,$top," \
  --no-recursion --null --files-from="$list" |
  gzip -9 -n >"$output.part"
mv "$output.part" "$output"
echo "source_tarball: $output"
