#!/bin/sh
# Runs the WOW64 cases of the Windows tests in a 64-bit Wine prefix, where the box is
# a 32-bit program on 64-bit Windows, with a 64-bit program placed only in the 64-bit
# System32. The prefix is made once and kept for later runs; it has a Wine server of
# its own on the session's display.
# Usage: tests/win32/system_folders_in_64_bit_windows.sh TESTS RECORDER64 PREFIX
set -eu
: "${DISPLAY:?}"
repo=$(cd "$(dirname "$0")/../.." && pwd)
tests=$1
recorder=$2
prefix=$(realpath -m "$3")
if ! command -v wine64 >/dev/null 2>&1 && [ ! -x /usr/lib/wine/wine64 ]; then
  echo "no 64-bit Wine here: tools/install-deps test installs wine64" >&2
  exit 77
fi
export WINEARCH=win64
"$repo/tools/wine-prefix" "$prefix"
export WINEPREFIX="$prefix"
cp "$recorder" "$prefix/drive_c/windows/system32/quorvast-recorder64.exe"
rm -f "$prefix/drive_c/windows/syswow64/quorvast-recorder64.exe"
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -k 2>/dev/null || true
wineserver -p
"$repo/tools/wine-run" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
QUORVAST_EXPECT_WOW64=1 "$repo/tools/wine-run" "$tests" --gtest_filter='InWow64*:*/InWow64*:SysnativePath.*'
