# The box under Orca itself: what Orca's debug log says it speaks as the user types,
# moves through the completion list, deletes and opens the menu.
# Usage (through orca-session, on a display): orca_test.py PROGRAM MODULE
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from a11y_session import Atspi, Session, children, fail, find_application, keys, type_text, wait_until  # noqa: E402


def open_log(log):
    try:
        with open(log, encoding="utf-8", errors="replace") as lines:
            return lines.read()
    except FileNotFoundError:
        return ""


def spoken(log):
    return [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '([^']*)'", open_log(log))]


QUIET_SECONDS = 2


def nudge():
    """Orca writes its log in blocks: a Shift, which the box ignores, makes it write more."""
    subprocess.run(["xdotool", "key", "shift"], check=True)
    time.sleep(0.3)


def heard(log, start, phrases, what):
    """Waits for Orca to have said each of `phrases`. Its log is written in blocks; a
    Shift makes it write more, but only once Orca has taken the events of the last
    action: a key before them would be their cause for it, and it would say less."""
    begun = time.monotonic()
    while time.monotonic() < begun + 60:
        said = [s.strip() for s in spoken(log)[start:]]
        if all(phrase in said for phrase in phrases):
            return
        if time.monotonic() < begun + QUIET_SECONDS:
            time.sleep(0.1)
        else:
            nudge()
    fail(f"not within 60 s: Orca saying {phrases} {what}")


def main():
    program, module = sys.argv[1], sys.argv[2]
    session = Session(program, module, launcher=False)
    log = os.environ["ORCA_LOG"]  # Orca runs already (orca-session)
    try:
        # Orca listens for windows once it has started; its log comes in blocks.
        end = time.monotonic() + 60
        while "registering listener for: window:activate" not in open_log(log):
            if time.monotonic() > end:
                fail("Orca did not start within 60 s")
            time.sleep(1)
        session.start_box()
        heard(log, 0, ["Run entry."], "when the box shows")
        start = len(spoken(log))
        type_text("xc")
        heard(log, start, ["x", "c"], "at each typed character")
        for key, said in (("Down", ["Matches.", "List with 2 items.", "xcalc.", "1 of 2."]), ("Down", ["xclock."]),
                          ("Up", ["xcalc."]), ("Up", ["Run entry."]), ("BackSpace", ["c"])):
            start = len(spoken(log))
            keys(key)
            heard(log, start, said, f"at {key}")
        # In the menu the keys reach the menu alone, Orca's nudge too: its log comes once
        # the menu has closed. Each key waits for the menu to have taken the one before
        # (as the bus tells it), then for Orca.
        start = len(spoken(log))
        application = wait_until(find_application, "the box on the accessibility bus")

        def menu():
            return next((c for c in children(application) if c.get_role() == Atspi.Role.POPUP_MENU), None)
        keys("shift+F10")
        shown = wait_until(menu, "the menu open")
        time.sleep(QUIET_SECONDS)
        keys("Down")
        wait_until(lambda: Atspi.Selection.get_n_selected_children(shown) == 1, "an item highlighted")
        time.sleep(QUIET_SECONDS)
        keys("Escape")
        entry = next(c for c in children(application) if c.get_role() == Atspi.Role.FRAME).get_child_at_index(0)
        wait_until(lambda: not menu() and entry.get_state_set().contains(Atspi.StateType.FOCUSED), "the box again")
        time.sleep(QUIET_SECONDS)
        heard(log, start, ["popup menu.", "Command History.", "Run entry."], "as the menu opens, at Down, at Escape")
        print("Orca reads the box, echoes the typing, reads the completion list and the menu")
    except SystemExit:
        print("Orca said:", *spoken(log), sep="\n  ", file=sys.stderr)
        raise
    finally:
        session.close()


main()
