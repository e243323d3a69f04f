#!/bin/sh
# Runs a command with Windows' system DPI set to DPI: in a copy of the Wine prefix
# WINEPREFIX, with a Wine server of its own, both gone afterwards. The command finds
# the DPI in QUORVAST_WITH_DPI.
# Usage: tests/win32/with_dpi.sh DPI COMMAND [ARGS...]
set -eu
: "${WINEPREFIX:?}"
dpi=$1
shift
repo=$(cd "$(dirname "$0")/../.." && pwd)
copy=$(mktemp -d)
trap 'WINEPREFIX="$copy/prefix" wineserver -k 2>/dev/null || true; rm -rf "$copy"' EXIT
cp -a "$WINEPREFIX" "$copy/prefix"
export WINEPREFIX="$copy/prefix"
"$repo/tools/wine-run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# The server reads the DPI when it starts; it stays up for the command, warm.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p >/dev/null 2>&1
"$repo/tools/wine-run" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
export QUORVAST_WITH_DPI="$dpi"
"$@"
