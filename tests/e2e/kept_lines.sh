# The lines run, kept across real restarts of quorvast.exe in quorvast-history.txt beside its
# cmdline.ini: Up brings them back newest first; Ctrl+Enter runs a line through the
# real cmd.exe /k, and is kept as Enter's lines are; history=0 keeps no file.
source "$(dirname "$0")/box-lib.bash"

HISTORY="$BOX_DIR/quorvast-history.txt"

# Runs $1 with Enter (or the keys $2) and waits for the recorder's start.
run_recorded() {
  rm -f "$RECORDER_OUT_UNIX"
  type_keys "$1"
  press "${2:-Return}"
  wait_file "$RECORDER_OUT_UNIX" || fail "the recorder never ran for [$1]"
  wait_probe "" text
}

close_box() {
  probe close >/dev/null
  wait_gone "$BOX_PID" || fail "the box did not close"
}

start_box
wait_probe box focus
run_recorded "$RECORDER one"
focus_box
run_recorded "$RECORDER two"
close_box
expect_eq "$(tail -n +2 "$HISTORY" | cut -d' ' -f3- | tr -d '\r')" "$(printf '%s\n%s' "$RECORDER one" "$RECORDER two")" \
  "the kept lines, oldest first"

start_box
focus_box
rm -f "$RECORDER_OUT_UNIX"
press Up Up
wait_probe "$RECORDER one" text
press Return
wait_file "$RECORDER_OUT_UNIX" || fail "the recalled line never ran"
grep -q 'recorder.exe"\? one$' "$RECORDER_OUT_UNIX" || fail "recorder got: $(cat "$RECORDER_OUT_UNIX")"

# Ctrl+Enter: the line goes to cmd.exe /k, which runs it and stays.
focus_box
run_recorded "$RECORDER in console" ctrl+Return
grep -q 'recorder.exe"\? in console$' "$RECORDER_OUT_UNIX" || fail "recorder got: $(cat "$RECORDER_OUT_UNIX")"
# The console that stayed open is the test's to close.
wine_run taskkill /f /im cmd.exe </dev/null >/dev/null 2>&1 || true
close_box
expect_eq "$(tail -1 "$HISTORY" | cut -d' ' -f3- | tr -d '\r')" "$RECORDER in console" "Ctrl+Enter's line is kept"

printf '[Cmdline]\r\nhistory=0\r\n' >"$(settings_file)"
rm -f "$HISTORY"
start_box
focus_box
run_recorded "$RECORDER unkept"
close_box
[ -e "$HISTORY" ] && fail "history=0 left a file: $(cat "$HISTORY")"
echo "kept_lines: passed"
