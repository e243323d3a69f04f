# A line typed with real key presses runs, is recorded and leaves the box empty;
# EXIT then ends the program and saves the position, leaving the colours alone.
source "$(dirname "$0")/box-lib.bash"

printf '[Cmdline]\r\nfcolor=255\r\ntop= 5475\r\nleft= 7785\r\n' >"$(settings_file)"
start_box
expect_eq "$BOX_RECT" "519 365 254 23" "the box opens where the file says"
expect_eq "$(probe focus)" box "the box has the keyboard focus at start"
type_keys "$RECORDER hello  world"
screenshot_box box
press Return
wait_file "$RECORDER_OUT_UNIX" || fail "the recorder never ran"
grep -q 'recorder.exe" hello  world$' "$RECORDER_OUT_UNIX" || grep -q 'recorder.exe hello  world$' "$RECORDER_OUT_UNIX" ||
  fail "recorder got: $(cat "$RECORDER_OUT_UNIX")"
expect_eq "$(probe text)" "" "the box is cleared"
expect_eq "$(probe history)" "$RECORDER hello  world" "the history holds the line as typed"

focus_box
type_keys "  ExIt "
press Return
wait_gone "$BOX_PID" || fail "EXIT did not end the program"
expect_eq "$(cat "$(settings_file)")" "$(printf '[Cmdline]\r\nfcolor=255\r\ntop= 5475\r\nleft= 7785\r')" \
  "the position is saved, the colour kept"
echo "type_and_run: passed"
