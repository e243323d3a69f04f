# A session bus with the accessibility bus on it, as a desktop has when a screen reader
# runs, and the box started in it from a folder of its own: shared by the screen-reader
# tests. Run with the system's /usr/bin/python3 (its gi), inside dbus-run-session and on
# an X display.
import os
import shutil
import signal
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402


def fail(message):
    raise SystemExit(f"FAIL: {message}")


def pump(seconds=0.0):
    """Runs GLib's loop for `seconds` (what has arrived, at least)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_until(condition, what, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    fail(f"not within {seconds} s: {what}")


def set_screen_reader(on):
    """Sets org.a11y.Status as a screen reader does at its start (and end)."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for name in ("IsEnabled", "ScreenReaderEnabled"):
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", on))),
                      None, Gio.DBusCallFlags.NONE, 5000, None)


class Session:
    def __init__(self, program, module, launcher=True):
        self.work = tempfile.mkdtemp(prefix="quorvast-a11y-")
        self.processes = []
        # The box from a folder of its own, with the module beside it, and programs
        # to complete on PATH.
        self.folder = os.path.join(self.work, "box")
        os.makedirs(self.folder)
        shutil.copy(program, self.folder)
        if module:
            shutil.copy(module, self.folder)
        self.program = os.path.join(self.folder, os.path.basename(program))
        self.path = os.path.join(self.work, "bin")
        os.makedirs(self.path)
        for name in ("xcalc", "xclock"):
            target = os.path.join(self.path, name)
            with open(target, "w") as script:
                script.write("#!/bin/sh\n")
            os.chmod(target, 0o755)
        self.environment = dict(os.environ, HOME=self.work, PATH=self.path + ":/usr/bin:/bin",
                                XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                                XDG_STATE_HOME=os.path.join(self.work, "state"))
        self.environment.pop("NO_AT_BRIDGE", None)
        if launcher:
            self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        wait_until(lambda: bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                         "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                         Gio.DBusCallFlags.NONE, 5000, None).unpack()[0],
                   "the accessibility bus's launcher on the session bus")

    def start(self, command, **options):
        process = subprocess.Popen(command, env=options.pop("env", self.environment), start_new_session=True,
                                   stdin=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def start_box(self):
        return self.start([self.program], stdout=subprocess.DEVNULL)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "150", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "150", text], check=True)


def find_application(toolkit="FLTK"):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is None:
            continue
        try:
            if application.get_toolkit_name() == toolkit:
                return application
        except GLib.Error:
            continue
    return None


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def has_state(accessible, state):
    return accessible.get_state_set().contains(state)
