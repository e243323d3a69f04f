# One copy only, under a race: twenty copies started at the same instant, five rounds
# over. Each round ends with exactly one box; the nineteen others end by themselves,
# cleanly, and touch the settings file neither by reading it into a box nor by writing
# it. A close of the one box then writes its position and keeps the rest.
source "$(dirname "$0")/box-lib.bash"

copies=20
gate=$(mktemp)
trap 'finish; rm -f "$gate"' EXIT

# The blocked lock requests on the gate, from /proc/locks ("... -> FLOCK ... dev:inode ...").
waiting_at_gate() {
  local inode
  inode=$(stat -c %i "$gate")
  grep -c -- "-> FLOCK .*:$inode " /proc/locks || true
}

for round in $(seq 5); do
  # "top=1500" would be written back as "top= 1500": any write would show.
  printf '[Cmdline]\r\ntop=1500\r\nleft=3000\r\nfcolor=255\r\n' >"$(settings_file)"
  untouched="$(md5sum <"$(settings_file)") $(stat -c '%i %y' "$(settings_file)")"

  # Every copy waits for a shared lock on the gate while this script holds it alone;
  # letting go starts them all at once.
  exec 8>"$gate"
  flock -x 8
  pids=()
  for _ in $(seq "$copies"); do
    flock -s "$gate" "$repo/tools/wine-run" "$BOX_DIR/quorvast.exe" </dev/null >/dev/null 2>&1 8>&- &
    pids+=($!)
  done
  BOX_PIDS+=("${pids[@]}")
  for _ in $(seq 600); do [ "$(waiting_at_gate)" -eq "$copies" ] && break; sleep 0.1; done
  expect_eq "$(waiting_at_gate)" "$copies" "round $round: copies waiting at the gate"
  exec 8>&-

  BOX_RECT=$(probe wait-box) || fail "round $round: no box showed"
  running=()
  for _ in $(seq 600); do
    running=()
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && running+=("$pid"); done
    [ "${#running[@]}" -le 1 ] && break
    sleep 0.1
  done
  expect_eq "${#running[@]}" 1 "round $round: copies still running"
  for pid in "${pids[@]}"; do
    [ "$pid" == "${running[0]}" ] && continue
    status=0
    wait "$pid" || status=$?
    expect_eq "$status" 0 "round $round: the exit status of a copy that found another running"
  done
  expect_eq "$(probe count-boxes)" 1 "round $round: boxes shown"
  expect_eq "$(md5sum <"$(settings_file)") $(stat -c '%i %y' "$(settings_file)")" "$untouched" \
    "round $round: the settings file while the box runs"

  probe close || fail "round $round: no box to close"
  wait_gone "${running[0]}" || fail "round $round: the box did not end on a close"
  expect_eq "$(probe count-boxes)" 0 "round $round: boxes after the close"
  expect_eq "$(cat "$(settings_file)")" "$(printf '[Cmdline]\r\ntop= 1500\r\nleft= 3000\r\nfcolor=255\r')" \
    "round $round: the close wrote the position and kept the colour"
done
echo "single_copy_race: passed"
