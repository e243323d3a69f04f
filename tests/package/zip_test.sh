#!/usr/bin/env bash
# The Windows zip as a user gets it: one folder named for the version, holding the
# program as built, the Windows user's own README (data/windows/README.txt) and the
# licence, as text files that Notepad reads on every Windows: CR LF, ASCII only.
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
cmp <(as_crlf "$source_dir/data/windows/README.txt") "$folder/README.txt" ||
  fail "README.txt is not data/windows/README.txt with CR LF line ends"

# What Notepad shows as written, without a byte order mark and in any code page:
# printable ASCII and tabs, each line ended by CR LF, the last one too.
notepad_text() {
  local file=$folder/$1 count
  [ -s "$file" ] || fail "$1 is empty"
  count=$(LC_ALL=C tr -d '\t\r\n -~' <"$file" | wc -c)
  [ "$count" -eq 0 ] || fail "$1 holds $count bytes that are not printable ASCII; the first line with one:" \
    "$(LC_ALL=C grep -n -m 1 $'[^\t\r -~]' "$file")"
  count=$(LC_ALL=C grep -c -v $'\r$' "$file") || true
  [ "$count" -eq 0 ] || fail "$1 has $count lines without CR LF, the first: $(LC_ALL=C grep -n -m 1 -v $'\r$' "$file")"
  [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$1 does not end with CR LF"
  count=$(LC_ALL=C tr -cd '\r' <"$file" | wc -c)
  [ "$count" -eq "$(LC_ALL=C tr -cd '\n' <"$file" | wc -c)" ] || fail "$1 has a CR that ends no line"
}
notepad_text README.txt
notepad_text LICENSE.txt

# The page names the project's address as the packages do.
homepage=$(sed -n 's/^Homepage: //p' "$source_dir/debian/control")
[ -n "$homepage" ] || fail "debian/control names no Homepage"
grep -qxF "$homepage"$'\r' "$folder/README.txt" || fail "README.txt does not give the project's address $homepage on a line of its own"
