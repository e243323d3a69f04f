#!/bin/sh
# Runs a command in a copy of the Wine prefix WINEPREFIX with some of Windows'
# settings changed, with a Wine server of its own; both are gone afterwards, so
# nothing needs restoring.
#   dpi=DPI          the system DPI (Wine's default is 96); the command finds it in
#                    QUORVAST_WITH_DPI
#   version=VERSION  the Windows version that Wine reports (winecfg's names: win7,
#                    win81, win10); the command finds it in QUORVAST_WITH_VERSION
# Usage: tests/win32/with_prefix.sh SETTING... COMMAND [ARGS...]
set -eu
: "${WINEPREFIX:?}"
repo=$(cd "$(dirname "$0")/../.." && pwd)
copy=$(mktemp -d)
trap 'WINEPREFIX="$copy/prefix" wineserver -k 2>/dev/null || true; rm -rf "$copy"' EXIT
cp -a "$WINEPREFIX" "$copy/prefix"
export WINEPREFIX="$copy/prefix"
# A busy machine can make a start of Wine fail once: try again, then say what failed
# (set -e would end the script without a word).
wine_run() {
  "$repo/tools/wine-run" "$@" </dev/null >/dev/null 2>&1 ||
    "$repo/tools/wine-run" "$@" </dev/null >/dev/null 2>&1 ||
    { echo "with_prefix.sh: $* failed twice in the copied prefix" >&2 && return 1; }
}
for setting in "$@"; do
  case "$setting" in
    dpi=*)
      export QUORVAST_WITH_DPI="${setting#dpi=}"
      wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$QUORVAST_WITH_DPI" /f
      ;;
    version=*)
      export QUORVAST_WITH_VERSION="${setting#version=}"
      wine_run winecfg /v "$QUORVAST_WITH_VERSION"
      ;;
    *) break ;;
  esac
  shift
done
# The server reads the settings when it starts; it stays up for the command, warm.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p >/dev/null 2>&1
wine_run cmd /c exit 0 || true
"$@"
