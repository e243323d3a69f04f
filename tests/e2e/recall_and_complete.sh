# Recall and the completion list on the real program with real key presses: Up
# recalls the line run, the list under the box shows a folder's entries, Down and
# Tab take one, Escape closes the list, and Enter runs the selected match.
source "$(dirname "$0")/box-lib.bash"

# Waits up to ten seconds for `probe $1` to print $2.
wait_probe() {
  local i
  for i in $(seq 100); do [ "$(probe "$1")" == "$2" ] && return 0; sleep 0.1; done
  fail "probe $1: expected [$2], got [$(probe "$1")]"
}

mkdir -p "$BOX_DIR/files/alpha"
: >"$BOX_DIR/files/alps.txt"
FILES="Z:$(printf '%s' "$BOX_DIR/files" | tr / '\\')"

start_box
wait_probe focus box
type_keys "$RECORDER one"
press Return
wait_file "$RECORDER_OUT_UNIX" || fail "the recorder never ran"
rm -f "$RECORDER_OUT_UNIX"
focus_box
press Up
wait_probe text "$RECORDER one"
expect_eq "$(probe matches)" "" "recalling opens no list"
press Down
wait_probe text ""

type_keys "$FILES\\al"
wait_probe matches "$(printf 'alpha\\\nalps.txt')"
press Down
wait_probe matches "$(printf '> alpha\\\nalps.txt')"
press Tab
wait_probe text "$FILES\\alpha\\"
expect_eq "$(probe focus)" box "Tab keeps the focus in the box"
type_keys "x"
press Escape
wait_probe text "$FILES\\alpha\\x"

# The list is closed: Up walks the lines that begin with the text, and with the text
# gone, every line run.
press Up
wait_probe text "$FILES\\alpha\\x"
press ctrl+a BackSpace
wait_probe text ""
press Up
wait_probe text "$RECORDER one"
press BackSpace BackSpace BackSpace BackSpace
wait_probe matches "$RECORDER one"
press Down Return
wait_file "$RECORDER_OUT_UNIX" || fail "the selected match never ran"
grep -q 'recorder.exe" one$' "$RECORDER_OUT_UNIX" || grep -q 'recorder.exe one$' "$RECORDER_OUT_UNIX" ||
  fail "recorder got: $(cat "$RECORDER_OUT_UNIX")"
expect_eq "$(probe history | tail -1)" "$RECORDER one" "the match is recorded"
echo "recall_and_complete: passed"
