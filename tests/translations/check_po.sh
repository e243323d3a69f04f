#!/usr/bin/env bash
# The translations as msgfmt and the translators' tools see them: the template is that
# of the sources (tools/update-po), and every language's .po is well formed (msgfmt
# --check: its header and the C format strings), has every message of the template,
# with none left untranslated or fuzzy, and none that the template no longer has.
# Usage: check_po.sh SOURCE_DIR
set -euo pipefail
cd "$1"
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
diff -u po/quorvast.pot <(tools/update-po --print 2>/dev/null) >&2 ||
  fail "po/quorvast.pot is not the sources' template: run tools/update-po"
while read -r lang; do
  [ -n "$lang" ] || continue
  po=po/$lang.po
  [ -f "$po" ] || { fail "no $po for $lang of po/LINGUAS"; continue; }
  msgfmt --check -o /dev/null "$po" || fail "$po: msgfmt --check"
  msgcmp "$po" po/quorvast.pot || fail "$po lacks messages of the template"
  for kind in --untranslated --only-fuzzy --only-obsolete; do
    left=$(msgattrib "$kind" --no-wrap "$po" | grep -c '^msgid "..*"' || true)
    [ "$left" -eq 0 ] || fail "$po: $left messages $kind"
  done
done <po/LINGUAS
exit $status
