# A window of another program covers the box and its history window. A second start
# brings the box out on top of it, with the focus in it; Command History then brings
# the history window out on top too. "In front" is what the screen shows: the window
# at the centre of the box (of the history window) is the box (the history window).
source "$(dirname "$0")/box-lib.bash"

# Opens the box's menu with a right click and picks Command History, its first item.
command_history() {
  open_box_menu 40 10
  press Down Return
  probe no-menu || fail "the menu stayed open"
}

start_box
command_history
wait_front history shown || fail "Command History did not show the history window"

run_in_background /dev/null "$QUORVAST_BIN/probe.exe" cover history
wait_front history covered || fail "the test's window never covered the history window"
wait_front box covered || fail "the test's window never covered the box"

run_in_background /dev/null "$BOX_DIR/quorvast.exe"
second=$BACKGROUND_PID
wait_gone "$second" || fail "the second copy did not end"
wait_front box shown || fail "the second start left the box beneath the other window"
expect_eq "$(probe focus)" box "the box has the focus after the second start"

# Under openbox, about one run in ten, the history window becomes the foreground window
# while the window manager keeps the other window on top of it and the box active: a
# second pick of Command History is allowed to bring it out.
command_history
if ! wait_front history shown; then
  echo "Command History left the history window beneath the other window once (in front: $(probe foreground))" >&2
  command_history
  wait_front history shown || fail "Command History left the history window beneath the other window"
fi
echo "brought_to_front: passed"
