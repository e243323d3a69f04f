# The real program as a screen reader sees it from a process of its own: the names of
# the box, the completion list and the history list, and what the box tells of the
# completion list (shown, hidden, the selected entry, read by its name as the event
# comes) while the caret stays in the box.
source "$(dirname "$0")/box-lib.bash"

mkdir -p "$BOX_DIR/files"
: >"$BOX_DIR/files/alpha1.txt"
: >"$BOX_DIR/files/alpha2.txt"
FILES="Z:$(printf '%s' "$BOX_DIR/files" | tr / '\\')"

start_box
wait_probe box focus
expect_eq "$(probe name box | head -1)" "Run" "the box's name"
expect_eq "$(probe name box | tail -1)" 42 "the box's role: editable text"
# The completion list's own object before any line has run.
type_keys "$FILES\\alph"
wait_probe "$(printf 'alpha1.txt\nalpha2.txt')" matches
expect_eq "$(probe name matches | head -1)" "Matches" "the completion list's name"
expect_eq "$(probe name matches | tail -1)" 33 "the completion list's role: a list"
press Escape
wait_probe "" matches
press ctrl+a
type_keys "$RECORDER one"
press Return
wait_file "$RECORDER_OUT_UNIX" || fail "the recorder never ran"
focus_box
expect_eq "$(probe name history | head -1)" "CmdLIne History..." "the history list's name"

type_keys "$FILES\\alph"
wait_probe "$(printf 'alpha1.txt\nalpha2.txt')" matches
press Escape
wait_probe "" matches

# A screen reader's hook, out of context in its own process; it ends with the test.
events="$BOX_DIR/events.txt"
run_in_background "$events" "$QUORVAST_BIN/probe.exe" watch-list
for _ in $(seq 600); do grep -q ready "$events" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$events" || fail "the hook never listened"

# Waits until the events told since the hook listened are $1, one a line. A window's show
# and hide are told by the system too (as Windows does, and Wine from version 10), as
# well as by the box: one told twice in a row counts once.
wait_events() {
  local i seen
  for i in $(seq 100); do
    seen=$(tr -d '\r' <"$events" | sed 1d | uniq)
    [ "$seen" == "$1" ] && return 0
    sleep 0.1
  done
  fail "told: expected [$1], got [$seen]"
}

type_keys "a"
wait_probe "$(printf 'alpha1.txt\nalpha2.txt')" matches
wait_events "show"
told="show"
for step in "Down:> alpha1.txt|alpha2.txt:selection 1|focus 1 alpha1.txt" \
  "Down:alpha1.txt|> alpha2.txt:selection 2|focus 2 alpha2.txt" \
  "Up:> alpha1.txt|alpha2.txt:selection 1|focus 1 alpha1.txt" \
  "Up:alpha1.txt|alpha2.txt:focus box"; do
  IFS=: read -r key shown events_now <<<"$step"
  press "$key"
  wait_probe "$(tr '|' '\n' <<<"$shown")" matches
  told="$told"$'\n'"$(tr '|' '\n' <<<"$events_now")"
  wait_events "$told"
  expect_eq "$(probe focus)" box "the caret stays in the box at $key"
done
press Escape
wait_probe "" matches
told="$told"$'\n'"hide"
wait_events "$told"

# Hidden while an entry is the one told of: the focus is told to be in the box again.
type_keys "1"
wait_probe "alpha1.txt" matches
told="$told"$'\n'"show"
wait_events "$told"
press Down
wait_probe "> alpha1.txt" matches
told="$told"$'\n'"selection 1"$'\n'"focus 1 alpha1.txt"
wait_events "$told"
press Escape
wait_probe "" matches
wait_events "$told"$'\n'"hide"$'\n'"focus box"
expect_eq "$(probe focus)" box "the caret in the box"
echo "screen_reader: passed"
