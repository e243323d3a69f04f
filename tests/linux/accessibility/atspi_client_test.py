# The box as an AT-SPI client (a screen reader's side) finds it: its windows' roles,
# names and states, the text events of typing and deleting, the completion list's
# selection while the entry keeps the focus, the focus back on the entry, the popup
# menu's items as the keys move through them, the History window's list, the message
# box and the colour dialog.
# Usage (inside dbus-run-session, on a display): atspi_client_test.py PROGRAM MODULE
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from a11y_session import (Atspi, Session, children, fail, find_application, has_state, keys, pump,  # noqa: E402
                          set_screen_reader, type_text, wait_until)

events = []

MENU_ITEMS = ["Command History", "Move ", "Change Text Color...", "Change Background Color", "Use Default Colors",
              "About this application...", "Exit"]
NOT_FOUND = "This command was not found.  Remember if you wish to run a shell command, precede it with sh -c"


def on_event(event):
    try:
        source = event.source
        events.append((event.type, source.get_role(), source.get_name(), event.detail1, event.detail2,
                       event.any_data if isinstance(event.any_data, str) else None))
    except Exception as error:  # an object gone meanwhile
        events.append((event.type, None, str(error), 0, 0, None))


def events_of(kind, role=None):
    return [e for e in events if e[0].startswith(kind) and (role is None or e[1] == role)]


def main():
    program, module = sys.argv[1], sys.argv[2]
    session = Session(program, module)
    try:
        set_screen_reader(True)
        listener = Atspi.EventListener.new(on_event)
        for kind in ("object:state-changed:focused", "object:text-changed", "object:selection-changed",
                     "window:activate"):
            listener.register(kind)
        box = session.start_box()
        application = wait_until(find_application, "the box on the accessibility bus")
        frame = wait_until(lambda: next((c for c in children(application) if c.get_role() == Atspi.Role.FRAME), None),
                           "the box's frame")
        entry = wait_until(lambda: frame.get_child_at_index(0), "the entry in the frame")
        if entry.get_role() != Atspi.Role.ENTRY or entry.get_name() != "Run":
            fail(f"the box's entry is a {entry.get_role_name()} named {entry.get_name()!r}, not an entry named 'Run'")
        for state in (Atspi.StateType.EDITABLE, Atspi.StateType.SINGLE_LINE, Atspi.StateType.SHOWING):
            if not has_state(entry, state):
                fail(f"the entry lacks the state {state.value_nick}")
        wait_until(lambda: has_state(entry, Atspi.StateType.FOCUSED), "the entry focused")
        wait_until(lambda: events_of("object:state-changed:focused", Atspi.Role.ENTRY), "a focus event on the entry")
        wait_until(lambda: events_of("window:activate", Atspi.Role.FRAME), "the frame's window:activate")

        # Typing: each character an insertion; the text and the caret as typed.
        type_text("xc")
        wait_until(lambda: len(events_of("object:text-changed:insert", Atspi.Role.ENTRY)) >= 2, "two insertions")
        inserted = [e[5] for e in events_of("object:text-changed:insert", Atspi.Role.ENTRY)]
        if inserted != ["x", "c"]:
            fail(f"the insertions say {inserted}, not ['x', 'c']")
        def text():
            return Atspi.Text.get_text(entry, 0, -1)
        if text() != "xc" or Atspi.Text.get_caret_offset(entry) != 2:
            fail(f"the entry reads {text()!r} with the caret at {Atspi.Text.get_caret_offset(entry)}")

        # The completion list: a window with a list named as on Windows, two entries.
        popup = wait_until(lambda: next((c for c in children(application) if c.get_role() == Atspi.Role.WINDOW), None),
                           "the completion list's window")
        matches = popup.get_child_at_index(0)
        if matches.get_role() != Atspi.Role.LIST or matches.get_name() != "Matches":
            fail(f"the list is a {matches.get_role_name()} named {matches.get_name()!r}")
        wait_until(lambda: matches.get_child_count() == 2, "two matches")
        names = [c.get_name() for c in children(matches)]
        if names != ["xcalc", "xclock"]:
            fail(f"the matches are {names}")
        positions = [c.get_description() for c in children(matches)]
        if positions != ["1 of 2", "2 of 2"]:
            fail(f"the matches say {positions}, not their places")

        # Down and Up: the selection moves, announced on the list, while the entry keeps
        # the keyboard focus; back to none, the focus is the entry's again.
        del events[:]
        keys("Down")
        def selected():
            if Atspi.Selection.get_n_selected_children(matches) != 1:
                return None
            return Atspi.Selection.get_selected_child(matches, 0).get_name()
        wait_until(lambda: selected() == "xcalc", "xcalc selected")
        wait_until(lambda: events_of("object:selection-changed", Atspi.Role.LIST), "the list's selection event")
        wait_until(lambda: [e for e in events_of("object:state-changed:focused", Atspi.Role.LIST_ITEM)
                            if e[2] == "xcalc" and e[3] == 1], "xcalc announced as the point of focus")
        if not has_state(entry, Atspi.StateType.FOCUSED):
            fail("the entry lost the focus to the list")
        keys("Down")
        wait_until(lambda: [e for e in events_of("object:state-changed:focused", Atspi.Role.LIST_ITEM)
                            if e[2] == "xclock" and e[3] == 1], "xclock announced")
        del events[:]
        keys("Up", "Up")
        wait_until(lambda: [e for e in events_of("object:state-changed:focused", Atspi.Role.ENTRY) if e[3] == 1],
                   "the focus back on the entry when no match is selected")

        # Deleting: a removal; closing the list with a selection gives the focus back.
        keys("Down")
        wait_until(selected, "a match selected again")
        del events[:]
        keys("Escape")
        wait_until(lambda: [e for e in events_of("object:state-changed:focused", Atspi.Role.ENTRY) if e[3] == 1],
                   "the focus back on the entry when the list closes")
        keys("BackSpace")
        wait_until(lambda: events_of("object:text-changed:delete", Atspi.Role.ENTRY), "a deletion")
        removed = events_of("object:text-changed:delete", Atspi.Role.ENTRY)[-1]
        if (removed[3], removed[4], removed[5]) != (1, 1, "c"):
            fail(f"the deletion says {removed[3:]}, not the 'c' at 1")
        if text() != "x":
            fail(f"the entry reads {text()!r} after BackSpace")
        # The popup menu from the keys: its items in the Linux words, the highlighted one
        # selected and announced as Down and Up move.
        keys("BackSpace")
        type_text("xcalc")
        keys("Escape", "Return")
        wait_until(lambda: text() == "", "the line run")
        del events[:]
        keys("shift+F10")
        menu = wait_until(lambda: next((c for c in children(application) if c.get_role() == Atspi.Role.POPUP_MENU),
                                       None), "the popup menu")
        items = children(menu)
        if [i.get_role() for i in items] != [Atspi.Role.MENU_ITEM] * len(items):
            fail(f"the menu holds {[i.get_role_name() for i in items]}, not menu items")
        if [i.get_name() for i in items] != MENU_ITEMS:
            fail(f"the menu's items are {[i.get_name() for i in items]}")
        if Atspi.Selection.get_n_selected_children(menu) != 0:
            fail("the menu opens with an item highlighted")

        def announced(name, role=Atspi.Role.MENU_ITEM):
            return [e for e in events_of("object:state-changed:focused", role) if e[2] == name and e[3] == 1]
        keys("Down")
        wait_until(lambda: announced("Command History"), "the first item announced")
        keys("Down")
        wait_until(lambda: announced("Move "), "the second item announced")
        if not has_state(items[1], Atspi.StateType.SELECTED) or has_state(items[0], Atspi.StateType.SELECTED):
            fail("the second item is not the one selected")
        keys("Up")
        wait_until(lambda: len(announced("Command History")) == 2, "the first item announced again")
        if Atspi.Selection.get_selected_child(menu, 0).get_name() != "Command History":
            fail("the menu's selection is not its highlighted item")

        # The History window, from the menu: a frame and a list named by its caption, the
        # line run in it; its list takes the focus, and Down announces the line.
        keys("Return")
        wait_until(lambda: not [c for c in children(application) if c.get_role() == Atspi.Role.POPUP_MENU],
                   "the menu gone once closed")
        history = wait_until(lambda: next((c for c in children(application) if c.get_role() == Atspi.Role.FRAME and
                                           c.get_name() == "CmdLIne History..."), None), "the History window")
        lines = history.get_child_at_index(0)
        if lines.get_role() != Atspi.Role.LIST or lines.get_name() != "CmdLIne History...":
            fail(f"the History window holds a {lines.get_role_name()} named {lines.get_name()!r}")
        wait_until(lambda: [c.get_name() for c in children(lines)] == ["xcalc"], "the line in the History list")
        wait_until(lambda: has_state(lines, Atspi.StateType.FOCUSED), "the History list focused")
        keys("Down")
        wait_until(lambda: [e for e in events_of("object:state-changed:focused", Atspi.Role.LIST_ITEM)
                            if e[2] == "xcalc" and e[3] == 1], "the History line announced")
        keys("Escape")
        wait_until(lambda: [e for e in events_of("object:state-changed:focused", Atspi.Role.ENTRY) if e[3] == 1],
                   "the focus back on the entry when the History window closes")

        # The message box: an alert titled as the box, its message its description and a
        # label, its OK button focused; dismissed, the focus is the entry's again.
        type_text("no-such-program-here")
        del events[:]
        keys("Return")
        alert = wait_until(lambda: next((c for c in children(application) if c.get_role() == Atspi.Role.ALERT), None),
                           "the message box")
        if not alert.get_name().startswith("Quorvast "):
            fail(f"the message box is named {alert.get_name()!r}")
        if alert.get_description() != NOT_FOUND:
            fail(f"the message box says {alert.get_description()!r}")
        parts = [(c.get_role(), c.get_name()) for c in children(alert)]
        if parts != [(Atspi.Role.LABEL, NOT_FOUND), (Atspi.Role.PUSH_BUTTON, "OK")]:
            fail(f"the message box holds {parts}")
        ok = alert.get_child_at_index(1)
        wait_until(lambda: has_state(ok, Atspi.StateType.FOCUSED), "the OK button focused")
        wait_until(lambda: announced("OK", Atspi.Role.PUSH_BUTTON), "the OK button announced")
        if not has_state(ok, Atspi.StateType.IS_DEFAULT):
            fail("the OK button is not the default one")
        del events[:]
        keys("Return")
        wait_until(lambda: not [c for c in children(application) if c.get_role() == Atspi.Role.ALERT],
                   "the message box gone once dismissed")
        wait_until(lambda: announced("Run", Atspi.Role.ENTRY), "the focus back on the entry after the message")

        # The colour dialog, from the menu: a dialog with its title and its buttons.
        keys("shift+F10", "Down", "Down", "Down", "Return")
        chooser = wait_until(lambda: next((c for c in children(application) if c.get_role() == Atspi.Role.DIALOG),
                                          None), "the colour dialog")
        if chooser.get_name() != "Color":
            fail(f"the colour dialog is named {chooser.get_name()!r}")
        parts = [(c.get_role(), c.get_name()) for c in children(chooser)]
        buttons = [name for role, name in parts if role == Atspi.Role.PUSH_BUTTON]
        if buttons != ["OK", "Cancel"]:
            fail(f"the colour dialog's buttons are {buttons}")
        if [role for role, name in parts].count(Atspi.Role.SPIN_BUTTON) != 3:
            fail(f"the colour dialog holds {parts}, not its three fields")
        del events[:]
        keys("Escape")
        wait_until(lambda: not [c for c in children(application) if c.get_role() == Atspi.Role.DIALOG],
                   "the colour dialog gone once cancelled")
        wait_until(lambda: announced("Run", Atspi.Role.ENTRY), "the focus back on the entry after the colour dialog")
        if box.poll() is not None:
            fail(f"the box ended ({box.returncode})")
        pump(0.1)
        print("the box, its completion list and the History window read as a screen reader reads them")
    except SystemExit:
        print("events seen:", *events, sep="\n  ", file=sys.stderr)
        raise
    finally:
        session.close()


main()
