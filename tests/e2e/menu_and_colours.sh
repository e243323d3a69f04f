# A real right click opens the box's menu at the mouse, and its picks run: About shows
# its lines, the colours are picked in the real colour dialog and written at once, Move
# drags the box with the mouse, Command History shows the history, Exit saves where the
# box went. Screenshots of the open menu and of the coloured box go to the build folder.
source "$(dirname "$0")/box-lib.bash"
shots="$QUORVAST_BIN/e2e-shots"
mkdir -p "$shots"

# Opens the menu with a right click on the box; sets MENU_RECT ("left top width height").
open_menu() { open_box_menu 40 10; }

# Picks the n-th item of the open menu (separators do not count) with the arrow keys.
pick_with_keys() {
  local keys=()
  for _ in $(seq "$1"); do keys+=(Down); done
  press "${keys[@]}" Return
  probe no-menu || fail "the menu stayed open"
}

# The colour of the pixel (x, y) of screenshot $1, as six hex digits RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | tail -c 6; }

# Crops screenshot $1 to "width height left top" into $2.
crop() { convert "$1" -crop "${3}x${4}+${5}+${6}" +repage "$2"; }

# Waits up to a minute for the settings file to hold line $1.
wait_setting() {
  local i
  for i in $(seq 600); do grep -qx "$1"$'\r' "$(settings_file)" && return 0; sleep 0.1; done
  fail "the settings file never held $1: $(cat "$(settings_file)")"
}

printf '[Cmdline]\r\ntop= 5475\r\nleft= 7785\r\n' >"$(settings_file)"
start_box
read -r left top width height <<<"$BOX_RECT"

# The menu opens where the mouse pressed; Escape closes it and the box has the keyboard.
open_menu
read -r menu_left menu_top menu_width menu_height <<<"$MENU_RECT"
expect_eq "$menu_left $menu_top" "$((left + 40)) $((top + 10))" "the menu opens at the mouse"
import -window root "$shots/menu-open-full.png"
crop "$shots/menu-open-full.png" "$shots/menu.png" $((menu_left + menu_width - left + 16)) \
  $((menu_top + menu_height - top + 16)) $((left - 8)) $((top - 8))
press Escape
probe no-menu || fail "Escape left the menu open"
expect_eq "$(probe focus)" box "the box has the keyboard after a dismissal"

# About this application...: the message box with its three lines, closed with Enter.
open_menu
pick_with_keys 6
expect_eq "$(probe dialog)" "$(printf 'Quorvast 1.2\nQuorvast\nVersion 1.2\nA one-line run box for the desktop.')" \
  "About shows its lines under the application title"
press Return
probe no-dialog || fail "Enter did not close the About box"

# Change Text Color... and Change Background Color, through the real colour dialog.
open_menu
pick_with_keys 3
probe set-colour 255 255 0 || fail "no colour dialog for the text"
wait_setting "fcolor=65535"
open_menu
pick_with_keys 4
probe set-colour 0 0 128 || fail "no colour dialog for the background"
wait_setting "bcolor=8388608"
focus_box
type_keys "notepad readme.txt"
for _ in $(seq 100); do
  import -window root "$shots/box-colours-full.png"
  [ "$(pixel "$shots/box-colours-full.png" $((left + width - 20)) $((top + 5)))" == 000080 ] && break
  sleep 0.1
done
expect_eq "$(pixel "$shots/box-colours-full.png" $((left + width - 20)) $((top + 5)))" 000080 "the box's background"
crop "$shots/box-colours-full.png" "$shots/box-colours.png" $((width + 16)) $((height + 16)) $((left - 8)) $((top - 8))
yellow=$(convert "$shots/box-colours.png" -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' \
  -format '%[fx:mean*w*h]' info:)
[ "${yellow%.*}" -gt 20 ] || fail "the text is not painted yellow ($yellow pixels)"

# Move: the box follows the mouse from where the menu was opened until a click.
open_menu
pick_with_keys 2
xdotool mousemove --sync $((left + 40 + 100)) $((top + 10 + 60))
xdotool click 1
for _ in $(seq 100); do
  [ "$(probe wait-box)" == "$((left + 100)) $((top + 60)) $width $height" ] && break
  sleep 0.1
done
expect_eq "$(probe wait-box)" "$((left + 100)) $((top + 60)) $width $height" "Move drags the box with the mouse"
BOX_RECT=$(probe wait-box)

# Command History, picked with a click on the first item: the (empty) history shows.
open_menu
read -r menu_left menu_top _ _ <<<"$MENU_RECT"
xdotool mousemove --sync $((menu_left + 20)) $((menu_top + 10)) click 1
probe no-menu
for _ in $(seq 100); do [ "$(probe history-shown)" == shown ] && break; sleep 0.1; done
expect_eq "$(probe history-shown)" shown "Command History shows the history window"
press alt+F4
for _ in $(seq 100); do probe history-shown >/dev/null || break; sleep 0.1; done

# Exit: the program ends and the moved position is saved beside the picked colours.
open_menu
pick_with_keys 7
wait_gone "$BOX_PID" || fail "Exit did not end the program"
expect_eq "$(cat "$(settings_file)")" \
  "$(printf '[Cmdline]\r\ntop= %d\r\nleft= %d\r\nfcolor=65535\r\nbcolor=8388608\r' $(((top + 60) * 15)) $(((left + 100) * 15)))" \
  "Exit saves the moved position"
echo "menu_and_colours: passed"
