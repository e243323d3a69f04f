# Shared steps of the end-to-end tests: the real quorvast.exe, started from a folder
# of its own (where it keeps cmdline.ini), seen and driven on the X display.
# Needs DISPLAY and WINEPREFIX (tools/test-session) and QUORVAST_BIN (the build).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
: "${QUORVAST_BIN:?}" "${DISPLAY:?}" "${WINEPREFIX:?}"

BOX_DIR=$(mktemp -d)
cp "$QUORVAST_BIN/quorvast.exe" "$BOX_DIR/"
export RECORDER_OUT_UNIX="$BOX_DIR/record.txt"
RECORDER_OUT="Z:$(printf '%s' "$BOX_DIR/record.txt" | tr / '\\')"
RECORDER="Z:$(printf '%s' "$QUORVAST_BIN/recorder.exe" | tr / '\\')"
export RECORDER_OUT
BOX_PIDS=()
# How the Windows programs run: tools/wine-run in the session's prefix. A test may
# replace it, to run them as another user with a prefix of that user's own.
BOX_WINE=("$repo/tools/wine-run")
wine_run() { "${BOX_WINE[@]}" "$@"; }

finish() {
  local pid i
  for pid in "${BOX_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wine_run "$QUORVAST_BIN/probe.exe" close >/dev/null 2>&1 || true
  # A box that closes writes its settings, and a program it launched may still write its
  # record, into the folder as it goes: wait for them, and try again while they are at it.
  for pid in "${BOX_PIDS[@]}"; do wait_gone "$pid" || true; done
  for i in $(seq 50); do rm -rf "$BOX_DIR" 2>/dev/null && return 0; sleep 0.2; done
  rm -rf "$BOX_DIR"
}
trap finish EXIT

# Says what failed, what is in front and where a screenshot of the display went.
fail() {
  local shot
  shot="$QUORVAST_BIN/e2e-shots/failed-$(basename "$0" .sh).png"
  echo "FAIL: $*" >&2
  echo "in front: $(probe foreground 2>/dev/null || true)" >&2
  mkdir -p "$(dirname "$shot")" && import -window root "$shot" 2>/dev/null && echo "the display: $shot" >&2
  exit 1
}
expect_eq() { [ "$1" == "$2" ] || fail "$3: expected [$2], got [$1]"; }

# Windows programs end their printed lines with CR LF.
probe() { wine_run "$QUORVAST_BIN/probe.exe" "$@" | tr -d '\r'; }

# Starts a Windows program in the background, its output to file $1, and keeps its
# process in BOX_PIDS for the end of the test; sets BACKGROUND_PID. Not through
# wine_run: `wine_run ... &` forks a shell, and ending that shell would leave the
# program running on into the next tests.
run_in_background() {
  local out=$1
  shift
  "${BOX_WINE[@]}" "$@" </dev/null >"$out" 2>/dev/null &
  BACKGROUND_PID=$!
  BOX_PIDS+=("$BACKGROUND_PID")
}

# Starts the box from BOX_DIR; sets BOX_PID and BOX_RECT ("left top width height").
start_box() {
  run_in_background /dev/null "$BOX_DIR/quorvast.exe"
  BOX_PID=$BACKGROUND_PID
  BOX_RECT=$(probe wait-box) || fail "no box showed"
}

# Waits up to a minute for process $1 to end; true when it did.
wait_gone() {
  local i
  for i in $(seq 600); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# Waits up to a minute for file $1 to exist.
wait_file() {
  local i
  for i in $(seq 600); do [ -e "$1" ] && return 0; sleep 0.1; done
  return 1
}

# Clicks at (x, y) relative to the box's top-left with button $3 (1 left, 2 middle, 3 right).
click_box() {
  local left top
  read -r left top _ _ <<<"$BOX_RECT"
  # With --sync xdotool waits for the pointer to move, for many seconds when it is there already.
  if [ "$(xdotool getmouselocation | cut -d' ' -f1,2)" != "x:$((left + $1)) y:$((top + $2))" ]; then
    xdotool mousemove --sync $((left + $1)) $((top + $2))
  fi
  wait_window_under_pointer
  xdotool click "$3"
}

# Right-clicks the box at (x, y) from its top-left and waits for its menu; sets MENU_RECT
# ("left top width height"). The pointer leaves first: a synchronised move to where it
# already is waits for ever. A click that opens no menu in ten seconds is made once
# more, and said on stderr and in $QUORVAST_BIN/e2e-shots/clicks-made-again.log: now
# and then, in whole runs of the tests, a right click opened none while the box was in
# front with the focus (once just after its menu had been closed with Escape).
open_box_menu() {
  xdotool mousemove 0 0
  click_box "$1" "$2" 3
  MENU_RECT=$(probe menu 10) && return 0
  local notice
  notice="$(basename "$0" .sh): a right click opened no menu in ten seconds (in front: $(probe foreground || true)); once more"
  echo "$notice" >&2
  mkdir -p "$QUORVAST_BIN/e2e-shots" && echo "$notice" >>"$QUORVAST_BIN/e2e-shots/clicks-made-again.log"
  xdotool mousemove 0 0
  click_box "$1" "$2" 3
  MENU_RECT=$(probe menu) || fail "no menu opened"
}

# Waits up to ten seconds for the X server to have a window under the pointer. Wine
# may call the box shown before the window manager has mapped its window: a click in
# that moment reaches the desktop, where a right click opens the window manager's own
# menu and the box never sees it.
wait_window_under_pointer() {
  local root i
  root=$(printf '%d' "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')")
  for i in $(seq 100); do
    [ "$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')" != "$root" ] && return 0
    sleep 0.1
  done
  fail "no window under the pointer: $(xdotool getmouselocation)"
}

# Makes sure the box has the keyboard: a launched program may have taken it, and a click
# in the moment that it takes the front may be lost (a console program's window does so
# as it starts): the box is clicked again every two seconds until it has kept the focus
# for two looks in a row.
focus_box() {
  local i held=0
  for i in $(seq 150); do
    if [ $((i % 10)) -eq 1 ] && [ "$held" -eq 0 ]; then click_box 20 10 1; fi
    if [ "$(probe focus)" == box ]; then
      held=$((held + 1))
      [ "$held" -ge 2 ] && return 0
    else
      held=0
    fi
    sleep 0.2
  done
  fail "the box never kept the keyboard focus; in front: $(probe foreground)"
}

# Waits until the window $1 is (not) at its own centre, as $2 ("shown" or "covered") says.
wait_front() {
  local i
  for i in $(seq 100); do [ "$(probe in-front "$1")" == "$2" ] && return 0; sleep 0.1; done
  return 1
}

# Waits until `probe $2...` prints $1; fails with $2's last answer otherwise.
wait_probe() {
  local expected=$1 answer i
  shift
  for i in $(seq 100); do
    answer=$(probe "$@")
    [ "$answer" == "$expected" ] && return 0
    sleep 0.1
  done
  fail "probe $*: expected [$expected], got [$answer]"
}

# Types text with real key presses.
type_keys() { xdotool type --delay 20 -- "$1"; }
press() { xdotool key --delay 30 "$@"; }

settings_file() { printf '%s' "$BOX_DIR/cmdline.ini"; }

# Saves a screenshot of the display around the box, with a margin of $2 pixels, as
# $QUORVAST_BIN/screenshots/$1.png.
screenshot_box() {
  local left top width height margin=${2:-10}
  read -r left top width height <<<"$BOX_RECT"
  mkdir -p "$QUORVAST_BIN/screenshots"
  import -window root -crop "$((width + 2 * margin))x$((height + 2 * margin))+$((left - margin))+$((top - margin))" \
    +repage "$QUORVAST_BIN/screenshots/$1.png"
}
