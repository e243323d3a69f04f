# A folder that the program cannot write to, with a settings file in it or none, and a
# read-only settings file in a folder that it may write to. The box picks colours in
# the real colour dialog, runs lines and keeps them in its history, and each way of
# closing still ends the program, its folder left as it was. In a folder that takes no
# new file, as an installed program's, the settings are the user's own, in
# %APPDATA%\Quorvast, made on the first write as a copy of the settings file beside the
# program (which is read until then); beside a read-only settings file they are read
# from it, and every write fails without a word, while the lines run go to the user's
# folder when every user may write to the program's.
# Root writes read-only files all the same, so as root the programs run as the user
# nobody, with a Wine prefix of that user's own.
source "$(dirname "$0")/box-lib.bash"

skip() {
  echo "SKIP: $*"
  exit 77
}

home=$(mktemp -d)
chmod 755 "$home" "$BOX_DIR"
as_user=()
# Runs a command as that user, in its own Wine prefix, leaving nothing outside $home but
# the Wine server's folder under /tmp (Debian's Wine 10 crashes when TMPDIR is set).
as_user_in_prefix() { "${as_user[@]}" env HOME="$home" WINEPREFIX="$home/prefix" "$@"; }
# Ends that user's Wine server and removes its folder, which is named for the prefix's
# device and inode.
end_wine_server() {
  as_user_in_prefix wineserver -k 2>/dev/null || true
  as_user_in_prefix wineserver -w 2>/dev/null || true
  [ -d "$home/prefix" ] || return 0
  local name dir
  name=$(printf 'server-%x-%x' "0x$(stat -c %D "$home/prefix")" "$(stat -c %i "$home/prefix")")
  find /tmp -maxdepth 2 -type d -name "$name" -user nobody -print | while read -r dir; do
    rm -rf "$dir"
    rmdir "${dir%/*}" 2>/dev/null || true
  done
}
cleanup() {
  chmod -R u+w "$BOX_DIR" 2>/dev/null || true
  finish
  if [ ${#as_user[@]} -gt 0 ]; then end_wine_server; fi
  rm -rf "$home"
}
trap cleanup EXIT

if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || skip "running as root, and setpriv is missing to run the program as another user"
  id nobody >/dev/null 2>&1 || skip "running as root, and there is no user nobody to run the program as"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  "${as_user[@]}" true 2>/dev/null || skip "running as root without the right to become nobody"
  "${as_user[@]}" xdotool getdisplaygeometry >/dev/null 2>&1 || skip "the X display $DISPLAY refuses the user nobody"
  # What nobody runs is copied where nobody can read it: the build or the checkout may
  # lie in a folder closed to others.
  mkdir "$home/bin" "$home/tools" "$home/records"
  cp "$QUORVAST_BIN/probe.exe" "$QUORVAST_BIN/recorder.exe" "$home/bin/"
  cp "$repo/tools/wine-run" "$repo/tools/wine-prefix" "$home/tools/"
  chown -R nobody: "$home"
  as_user_in_prefix "$home/tools/wine-prefix" "$home/prefix" || fail "no Wine prefix for nobody in $home/prefix"
  BOX_WINE=(as_user_in_prefix "$home/tools/wine-run")
  # As tools/test-session does: the server kept up, Wine's own services started first.
  as_user_in_prefix wineserver -p
  wine_run cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
  QUORVAST_BIN="$home/bin"
else
  mkdir "$home/records"
fi
export RECORDER_OUT_UNIX="$home/records/record.txt"
RECORDER_OUT="Z:$(printf '%s' "$RECORDER_OUT_UNIX" | tr / '\\')"
RECORDER="Z:$(printf '%s' "$QUORVAST_BIN/recorder.exe" | tr / '\\')"
read -r system_text system_back <<<"$(probe system-colours)"
# The user's own settings file, where the program keeps it when its folder takes no file.
appdata=$(wine_run cmd /c echo %APPDATA% </dev/null | tr -d '\r')
user_settings="$(wine_run winepath -u "$appdata" </dev/null | tr -d '\r')/Quorvast/cmdline.ini"
[[ "$user_settings" == /* ]] || fail "no folder for the user's settings: [$appdata]"

# Opens the box's menu with a right click and picks its n-th item (separators do not
# count) with the arrow keys.
pick_from_menu() {
  local keys=()
  open_box_menu 40 10
  for _ in $(seq "$1"); do keys+=(Down); done
  press "${keys[@]}" Return
  probe no-menu || fail "the menu stayed open"
}

# Waits, for 60 looks half a second apart, for the box to show text colour $1 on background $2.
wait_colours() {
  for _ in $(seq 60); do [ "$(probe colours)" == "$1 $2" ] && return 0; sleep 0.5; done
  fail "$3: the box shows $(probe colours), not $1 $2"
}

# The folder's files with their bytes, their inodes and their times; but the lines
# run, which are kept beside a settings file that cannot be written as long as the
# folder takes them (and are looked at on their own).
folder_state() {
  local file
  for file in "$BOX_DIR"/* "$BOX_DIR"/.[!.]*; do
    [ "${file##*/}" == quorvast-history.txt ] && continue
    if [ -e "$file" ]; then echo "${file##*/} $(md5sum <"$file") $(stat -c '%i %y' "$file")"; fi
  done
}

close_by_exit_word() {
  focus_box
  type_keys exit
  press Return
}
close_by_exit_command() { pick_from_menu 7; }
close_by_close_request() { probe close; }
close_by_session_end() { probe end-session; }

# way of closing; what cannot be written: the folder with the settings file in it, the
# folder without one, or only the file; where the box shows (left top, in pixels); its
# text colour; whose settings it has: the user's own, or those beside the program
while read -r -u 3 way read_only left top text users; do
  chmod 755 "$BOX_DIR"
  rm -f "$(settings_file)" "$BOX_DIR/quorvast-history.txt"
  rm -rf "$(dirname "$user_settings")"
  [ "$read_only" != empty_folder ] && printf '[Cmdline]\r\ntop=1500\r\nleft=3000\r\nfcolor=255\r\n' >"$(settings_file)"
  [ "$text" == system ] && text=$system_text
  # The files are this script's, so as root the user nobody cannot write them either.
  chmod a-w "$BOX_DIR"/*
  if [ "$read_only" == file ]; then chmod 777 "$BOX_DIR"; else chmod 555 "$BOX_DIR"; fi
  before=$(folder_state)
  rm -f "$RECORDER_OUT_UNIX"

  start_box
  read -r box_left box_top _ _ <<<"$BOX_RECT"
  expect_eq "$box_left $box_top" "$left $top" "$way: the box shows where the settings say"
  wait_colours "$text" "$system_back" "$way: at start"

  pick_from_menu 4
  probe set-colour 0 0 128 || fail "$way: no colour dialog for the background"
  probe no-dialog || fail "$way: the colour dialog stayed open"
  wait_colours "$text" 8388608 "$way: after a background colour was picked"
  pick_from_menu 5
  wait_colours "$system_text" "$system_back" "$way: after the default colours"
  probe no-dialog || fail "$way: a failed write showed a message"

  focus_box
  type_keys "$RECORDER read-only $way"
  press Return
  wait_file "$RECORDER_OUT_UNIX" || fail "$way: the line did not run"
  # The launch may have taken the front: each way of closing starts from the box.
  focus_box
  expect_eq "$(probe history)" "$RECORDER read-only $way" "$way: the history holds the line"
  expect_eq "$(folder_state)" "$before" "$way: the folder while the box runs"

  "close_by_$way" || fail "$way: the box could not be asked to close"
  wait_gone "$BOX_PID" || fail "$way: the program did not end"
  expect_eq "$(folder_state)" "$before" "$way: the folder after the close"
  # A folder that every user may write to (the read-only file's) keeps the settings
  # beside the program but the lines in the user's own folder, where no other account
  # reads them. Wine tells a volume's access lists only for its drives' roots: on a
  # mount of its own (a tmpfs /tmp, as Debian 13's and a chroot's) it answers nothing,
  # and the box keeps the lines beside the program, as on a FAT stick.
  kept="$BOX_DIR/quorvast-history.txt"
  if [ "$users" == users ] || { [ "$read_only" == file ] && [ "$(stat -c %d "$BOX_DIR")" == "$(stat -c %d /)" ]; }; then
    kept="$(dirname "$user_settings")/quorvast-history.txt"
  fi
  expect_eq "$(tail -1 "$kept" 2>/dev/null | cut -d' ' -f3-)" "$RECORDER read-only $way" "$way: the line kept in $kept"
  [ "$kept" == "$BOX_DIR/quorvast-history.txt" ] || [ ! -e "$BOX_DIR/quorvast-history.txt" ] || fail "$way: lines kept in the program's folder"
  if [ "$users" == users ]; then
    [ ! -e "$BOX_DIR/quorvast-history.txt" ] || fail "$way: lines kept in the program's folder"
    [ -f "$user_settings" ] || fail "$way: no settings of the user's own"
    expect_eq "$(tr -d '\r' <"$user_settings" | grep -c -E '^(fcolor=|bcolor=|top= [0-9]+|left= [0-9]+)$')" 4 \
      "$way: the user's settings hold the colours and the position"
  else
    [ ! -e "$user_settings" ] || fail "$way: settings of the user's own beside a settings file of the program's"
  fi
done 3<<'TABLE'
exit_word      folder        200  100  255    users
exit_command   empty_folder 1153  501  system users
close_request  file          200  100  255    beside
session_end    folder        200  100  255    users
TABLE
echo "read_only_folder: passed"
