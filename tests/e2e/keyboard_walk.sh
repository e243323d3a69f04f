# Every command of the menu and every dialog with the keyboard alone, on the real
# program with real key presses: the menu key and Shift+F10 open the menu, arrows and
# Enter pick, the History window recalls with Enter and closes with Escape, the colour
# dialog is answered and cancelled by keys, About closes with Enter, Move ends with
# Escape, Exit saves the position. The mouse is never used after the start.
source "$(dirname "$0")/box-lib.bash"

# Opens the menu with key $1 and picks its item $2 with the arrow keys ("Up" for the
# last item, from below).
pick() {
  press "$1"
  probe menu >/dev/null || fail "$1 opened no menu"
  if [ "$2" == last ]; then
    press Up Return
  else
    local keys=()
    for _ in $(seq "$2"); do keys+=(Down); done
    press "${keys[@]}" Return
  fi
  probe no-menu || fail "the menu stayed open"
}

# Waits up to a minute for the settings file to hold line $1.
wait_setting() {
  local i
  for i in $(seq 600); do grep -qx "$1"$'\r' "$(settings_file)" && return 0; sleep 0.1; done
  fail "the settings file never held $1: $(cat "$(settings_file)")"
}

printf '[Cmdline]\r\ntop= 5475\r\nleft= 7785\r\n' >"$(settings_file)"
start_box
focus_box
xdotool mousemove 0 0
type_keys "$RECORDER one"
press Return
wait_file "$RECORDER_OUT_UNIX" || fail "the recorder never ran"
focus_box
xdotool mousemove 0 0

# Command History: Down selects the line, Enter recalls it, Escape closes the window.
pick Menu 1
wait_probe shown history-shown
press Down Return
wait_probe "$RECORDER one" text
expect_eq "$(probe history-shown)" shown "the history stays open"
press Escape
for _ in $(seq 600); do probe history-shown >/dev/null || break; sleep 0.1; done
probe history-shown >/dev/null && fail "Escape left the history open"
wait_probe box focus

# Change Text Color...: Alt+R, Alt+G, Alt+B take the colour fields, Enter is OK.
pick shift+F10 3
probe dialog >/dev/null || fail "no colour dialog for the text"
press alt+r ctrl+a && type_keys 255
press alt+g ctrl+a && type_keys 0
press alt+b ctrl+a && type_keys 0
press Return
probe no-dialog || fail "Enter left the colour dialog open"
wait_setting "fcolor=255"
wait_probe box focus

# Change Background Color: Escape cancels, and nothing is written.
pick Menu 4
probe dialog >/dev/null || fail "no colour dialog for the background"
press Escape
probe no-dialog || fail "Escape left the colour dialog open"
wait_probe box focus
grep -q "^bcolor" "$(settings_file)" && fail "a cancel wrote the background"

# Use Windows' Default Colors.
pick Menu 5
wait_setting "fcolor="
wait_setting "bcolor="

# About this application...: Enter closes it.
pick shift+F10 6
probe dialog >/dev/null || fail "no About box"
press Return
probe no-dialog || fail "Enter did not close the About box"
wait_probe box focus

# Move : Escape ends the move where the box was.
pick Menu 2
press Escape
wait_probe box focus
expect_eq "$(probe wait-box)" "$BOX_RECT" "the box stays where it was"
press End && type_keys "x"
wait_probe "$RECORDER onex" text

# Exit, the last item: the box ends and saves its position.
pick Menu last
wait_gone "$BOX_PID" || fail "Exit did not end the box"
grep -q "^top=" "$(settings_file)" || fail "Exit saved no position: $(cat "$(settings_file)")"
echo "keyboard_walk: passed"
