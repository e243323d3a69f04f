# The box of a German user (Windows' display language German: Wine takes it from the
# locale): its menu answers the German access keys, "i" for "&Info über diese
# Anwendung..." opening About in German, and the not-found message is German. Started
# in English (where the menu marks no access keys), About and the not-found message
# read as they always did, to the letter.
source "$(dirname "$0")/box-lib.bash"

# A German locale of the test's own: a system may have none made.
mkdir -p "$BOX_DIR/locales"
localedef -c -i de_DE -f UTF-8 "$BOX_DIR/locales/de_DE.UTF-8" >/dev/null 2>&1 || true
[ -d "$BOX_DIR/locales/de_DE.UTF-8/LC_MESSAGES" ] || { echo "localedef made no German locale (package locales)"; exit 77; }
english_wine=("${BOX_WINE[@]}")

# Starts the box, presses the keys $@ in its menu, which pick About, and sets ABOUT to
# the message it shows; runs a line of no program and sets NOT_FOUND to its message.
words_shown() {
  start_box
  open_box_menu 40 10
  press "$@"
  ABOUT=$(probe dialog) || fail "the keys $* in the menu opened no About"
  press Return
  probe no-dialog || fail "Enter did not close About"
  focus_box
  type_keys "no-such-program-q7"
  press Return
  NOT_FOUND=$(probe dialog) || fail "no not-found message"
  press Return
  probe no-dialog || fail "Enter did not close the message"
  probe close >/dev/null
  wait_gone "$BOX_PID" || fail "the box did not close"
}

BOX_WINE=(env LOCPATH="$BOX_DIR/locales" QUORVAST_WINE_LOCALE=de_DE.UTF-8 "${english_wine[@]}")
words_shown i
expect_eq "$ABOUT" "$(printf '%s\n' 'Quorvast 1.2' 'Quorvast' 'Version 1.2' 'Ein einzeiliges Ausführen-Feld für den Desktop.')" \
  "About in German"
expect_eq "$NOT_FOUND" "$(printf '%s\n' 'Quorvast 1.2' \
  'Dieser Befehl wurde nicht gefunden.  Denken Sie daran: Einem DOS-Systembefehl muss COMMAND /C vorangestellt werden.')" \
  "the not-found message in German"

BOX_WINE=("${english_wine[@]}")
words_shown Down Down Down Down Down Down Return
expect_eq "$ABOUT" "$(printf '%s\n' 'Quorvast 1.2' 'Quorvast' 'Version 1.2' 'A one-line run box for the desktop.')" \
  "About in English"
expect_eq "$NOT_FOUND" "$(printf '%s\n' 'Quorvast 1.2' \
  'This command was not found.  Remember if you wish to run a DOS system command, preclude it with COMMAND /C ')" \
  "the not-found message in English"
