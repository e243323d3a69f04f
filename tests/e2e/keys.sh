# The box's keys pressed on the X display: Ctrl+Backspace and Ctrl+A in the box;
# Alt+F2 from a window of another program, which brings the box forward with its
# text selected (under Wine the key arrives while a window of the prefix has the
# focus, as the test's has); Ctrl+Shift+Enter through the real ShellExecuteExW with
# "runas", which Wine runs at once, asking for no consent (its programs are
# administrators already). The settings file never gets the key.
source "$(dirname "$0")/box-lib.bash"

start_box
expect_eq "$(probe focus)" box "the box has the keyboard focus at start"
type_keys 'notepad C:\tools\x.txt'
press ctrl+BackSpace
wait_probe 'notepad C:\tools\x.' text
press ctrl+BackSpace ctrl+BackSpace
wait_probe 'notepad C:\tools\' text
press Home ctrl+a
type_keys abc
wait_probe abc text

run_in_background /dev/null "$QUORVAST_BIN/probe.exe" cover box
wait_front box covered || fail "the test's window never covered the box"
expect_eq "$(probe focus)" elsewhere "the test's window has the focus"
press alt+F2
wait_front box shown || fail "Alt+F2 left the box beneath the other window"
wait_probe box focus
expect_eq "$(probe selection)" "0 3 3" "the box's text is selected"

# Wine 8 leaves the X focus on the test's window when a program takes the foreground
# itself: keys typed now would go there. A click gives the box the X focus too.
focus_box
press ctrl+a
type_keys "$RECORDER elevated  run"
press ctrl+shift+Return
wait_file "$RECORDER_OUT_UNIX" || fail "the recorder never ran"
grep -q 'recorder.exe"\? elevated  run$' "$RECORDER_OUT_UNIX" || fail "recorder got: $(cat "$RECORDER_OUT_UNIX")"
wait_probe "" text
expect_eq "$(probe history)" "$RECORDER elevated  run" "the history holds the line as typed"

probe close >/dev/null
wait_gone "$BOX_PID" || fail "the box did not close"
grep -qi hotkey "$(settings_file)" && fail "the key was written: $(cat "$(settings_file)")"
echo "keys: passed"
