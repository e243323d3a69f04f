#!/usr/bin/env bash
# The Windows zip as a user gets it: one folder named for the version, holding the
# program as built, and the README and the licence as Windows text files (CR LF).
# Usage: zip_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -euo pipefail
source_dir=$(realpath "$1")
build=$(realpath "$2")
work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work/unpacked"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
zip="$work/quorvast-1.2-win32.zip"
[ -f "$zip" ] || fail "no $(basename "$zip") among: $(ls "$work")"
cd "$work/unpacked"
cmake -E tar xf "$zip"
listing=$(find . -type f | sort)
[ "$listing" = $'./quorvast-1.2-win32/LICENSE.txt\n./quorvast-1.2-win32/README.txt\n./quorvast-1.2-win32/quorvast.exe' ] ||
  fail "the zip holds: $listing"
folder=quorvast-1.2-win32
cmp "$build/quorvast.exe" "$folder/quorvast.exe" || fail "the zip's program is not the one built"
as_crlf() { sed 's/$/\r/' "$1"; }
cmp <(as_crlf "$source_dir/LICENSE") "$folder/LICENSE.txt" || fail "LICENSE.txt is not LICENSE with CR LF line ends"
cmp <(as_crlf "$source_dir/README.md") "$folder/README.txt" || fail "README.txt is not README.md with CR LF line ends"
