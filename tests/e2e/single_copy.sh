# Only one copy runs: two started at the same instant end with one box, a third
# started later brings that box to the front and ends, and no other copy touches
# the settings file.
source "$(dirname "$0")/box-lib.bash"

printf '[Cmdline]\r\ntop= 5475\r\nleft= 7785\r\n' >"$(settings_file)"
before=$(md5sum <"$(settings_file)")

"$repo/tools/wine-run" "$BOX_DIR/quorvast.exe" </dev/null >/dev/null 2>&1 &
first=$!
"$repo/tools/wine-run" "$BOX_DIR/quorvast.exe" </dev/null >/dev/null 2>&1 &
second=$!
BOX_PIDS+=("$first" "$second")
BOX_RECT=$(probe wait-box) || fail "no box showed"
# One of the two ends by itself; the other keeps the box.
for _ in $(seq 600); do
  kill -0 "$first" 2>/dev/null && kill -0 "$second" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$first" 2>/dev/null && kill -0 "$second" 2>/dev/null && fail "both copies keep running"
expect_eq "$(probe count-boxes)" 1 "boxes after two starts at once"

# Something else takes the front; a third start brings the box back with the focus.
"$repo/tools/wine-run" notepad </dev/null >/dev/null 2>&1 &
notepad=$!
BOX_PIDS+=("$notepad")
for _ in $(seq 300); do [ "$(probe focus)" != box ] && break; sleep 0.1; done
[ "$(probe focus)" != box ] || fail "notepad never took the front"
"$repo/tools/wine-run" "$BOX_DIR/quorvast.exe" </dev/null >/dev/null 2>&1 &
third=$!
wait_gone "$third" || fail "the third copy did not end"
expect_eq "$(probe count-boxes)" 1 "boxes after a third start"
for _ in $(seq 100); do [ "$(probe focus)" == box ] && break; sleep 0.1; done
expect_eq "$(probe focus)" box "the running box is in front with the focus"
expect_eq "$(md5sum <"$(settings_file)")" "$before" "the other copies leave the settings file alone"
echo "single_copy: passed"
