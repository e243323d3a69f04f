# At 144 dpi the box keeps its size in twips: 3810 x 345 twips are 381 x 35 pixels,
# its design position 7785, 5475 twips is 779, 548 (778.5 and 547.5 rounded).
# It runs in a prefix of its own, copied from the session's, set to 144 dpi.
[ "${QUORVAST_WITH_DPI:-}" == 144 ] || exec sh "$(dirname "$0")/../win32/with_prefix.sh" dpi=144 bash "$0"
source "$(dirname "$0")/box-lib.bash"

printf '[Cmdline]\r\ntop= 5475\r\nleft= 7785\r\n' >"$(settings_file)"
start_box
expect_eq "$BOX_RECT" "779 548 381 35" "the box at 144 dpi"
# And as the X display shows it to the user, whatever Wine tells the programs.
box_window=$(xdotool search --onlyvisible --class quorvast.exe | head -n 1)
x_rect=$(xdotool getwindowgeometry --shell "$box_window" |
  awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }')
expect_eq "$x_rect" "779 548 381 35" "the box on the X display at 144 dpi"
probe close
wait_gone "$BOX_PID" || fail "the box did not close"
expect_eq "$(cat "$(settings_file)")" "$(printf '[Cmdline]\r\ntop= 5480\r\nleft= 7790\r')" \
  "the position is saved in twips at the box's DPI"
echo "high_dpi: passed"
