#!/bin/sh
# Runs a Windows program as a German user's: Wine takes the display language from the
# locale, here a German one made for the run (a system may have none).
# Usage: tests/win32/in_german.sh PROGRAM [ARGS...]; exits 77 without a German locale.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
locales=$(mktemp -d)
trap 'rm -rf "$locales"' EXIT
localedef -c -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >/dev/null 2>&1 || true
if [ ! -d "$locales/de_DE.UTF-8/LC_MESSAGES" ]; then
  echo "in_german.sh: localedef made no German locale (is the package locales there?)" >&2
  exit 77
fi
LOCPATH="$locales" QUORVAST_WINE_LOCALE=de_DE.UTF-8 "$repo/tools/wine-run" "$@"
