#!/usr/bin/env bash
# The Debian package as a user gets it: built as `make package` builds it, checked with
# lintian, unpacked into a scratch root (dpkg -x), and the installed program started there
# on an X server of the test's own: it shows its box with its icon, and keeps its
# position in its settings when the session ends it (SIGTERM) and it starts again:
# beside the program where its folder takes a new file, else in the user's own folder.
# Usage: deb_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Waits until the command succeeds: a condition, for a minute at the most.
wait_until() {
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

cd "$source_dir"
cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null
cpack --preset linux -B "$work/packages" >/dev/null
deb="$work/packages/quorvast_1.2_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/packages")"
tools/check-deb "$deb"
dpkg-deb --field "$deb" Depends | grep -q 'libfltk1\.3' || fail "the libraries found give no dependency on FLTK"

# The scratch root lies where another user may reach it (the build may lie in a folder
# closed to others, as root's home is).
scratch=$(mktemp -d)
chmod 755 "$scratch"
root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/bin/quorvast usr/share/applications/quorvast.desktop usr/share/icons/hicolor/48x48/apps/quorvast.png \
  usr/share/icons/hicolor/scalable/apps/quorvast.svg usr/share/man/man1/quorvast.1.gz \
  usr/share/doc/quorvast/copyright usr/share/doc/quorvast/changelog.gz \
  usr/share/metainfo/org.example.quorvast.metainfo.xml; do
  [ -f "$root/$file" ] || fail "the package has no /$file"
done
# The translations: a catalogue for each language, and the desktop entry and the
# AppStream metadata in each language too.
while read -r lang; do
  [ -f "$root/usr/share/locale/$lang/LC_MESSAGES/quorvast.mo" ] || fail "the package has no catalogue for $lang"
  grep -q "^Comment\[$lang\]=" "$root/usr/share/applications/quorvast.desktop" || fail "the desktop entry has no $lang"
  grep -q "xml:lang=\"$lang\"" "$root/usr/share/metainfo/org.example.quorvast.metainfo.xml" ||
    fail "the AppStream metadata have no $lang"
done <po/LINGUAS
# The licence in the copyright file is LICENSE's text.
diff <(sed -n '/^License: Expat$/,$p' "$root/usr/share/doc/quorvast/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') \
  <(sed '1,/^Copyright (c)/d' LICENSE | sed '1{/^$/d}') || fail "the copyright file's licence is not LICENSE's"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
box=
cleanup() {
  [ -n "$box" ] && kill "$box" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait
  chmod -R u+w "$scratch" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
wait_until test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
wait_until xdpyinfo >/dev/null 2>&1 || fail "Xvfb takes no client on $DISPLAY: $(cat "$work/xvfb.log")"

# The program's folder in the scratch root takes a new file, so the settings lie beside it.
settings="$root/usr/bin/cmdline.ini"

# The program's windows share its class, and the hidden ones may be listed first: the box
# is the one shown.
box_shown() {
  for window in $(xdotool search --classname '^quorvast$' 2>/dev/null); do
    xwininfo -id "$window" | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}
box_at() {
  [ "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                                     END { print x "," y }')" = "$1" ]
}
# How the box runs: as this user, with a home of the test's own.
as_user=(env -u XDG_CONFIG_HOME HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime")
start_box() {
  "${as_user[@]}" "$root/usr/bin/quorvast" >>"$work/box.log" 2>&1 &
  box=$!
  wait_until box_shown || fail "the installed program shows no box: $(cat "$work/box.log")"
}
end_box() {
  kill -TERM "$box"
  local status=0
  wait "$box" || status=$?
  box=
  [ "$status" -eq 0 ] || fail "the box ended with status $status on SIGTERM: $(cat "$work/box.log")"
}

[ ! -e "$settings" ] || fail "a settings file before the first start"
start_box
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (48 x 48)' || fail "the box's window carries no 48 px icon"
xdotool windowmove "$window" 300 200
wait_until box_at 300,200 || fail "the box did not move"
end_box
[ -f "$settings" ] || fail "no $settings after the box ended"
setting_lines() { tr -d '\r' <"$settings"; }  # an INI file's lines end in CR LF
setting_lines | grep -qx 'top= 3000' && setting_lines | grep -qx 'left= 4500' ||
  fail "the settings do not hold the box's position (top= 3000, left= 4500 twips): $(cat "$settings")"

start_box
box_at 300,200 || fail "the box came back elsewhere than where it was"
end_box

# Where the user may not write, as in /usr/bin, the settings are the user's own: in
# $XDG_CONFIG_HOME/quorvast, which the first write makes. Root writes anywhere, so as
# root the box runs as the user nobody.
user_home="$scratch/user"
mkdir -p "$user_home/runtime"
chmod 700 "$user_home/runtime"
as_user=(env HOME="$user_home" XDG_CONFIG_HOME="$user_home/config" XDG_RUNTIME_DIR="$user_home/runtime")
rm -f "$settings"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$user_home"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "${as_user[@]}")
else
  chmod a-w "$root/usr/bin"
fi
settings="$user_home/config/quorvast/cmdline.ini"
start_box
xdotool windowmove "$window" 600 400
wait_until box_at 600,400 || fail "the box did not move"
end_box
chmod u+w "$root/usr/bin"
[ ! -e "$root/usr/bin/cmdline.ini" ] || fail "settings beside a program in a folder the user may not write"
[ -f "$settings" ] || fail "no $settings after the box ended: $(ls -la "$user_home")"
setting_lines | grep -qx 'top= 6000' && setting_lines | grep -qx 'left= 9000' ||
  fail "the user's settings do not hold the box's position (top= 6000, left= 9000 twips): $(cat "$settings")"
echo "deb_test: passed"
