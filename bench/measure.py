"""Measuring one program at a time: starting it and timing its window from the X side,
its memory and idle cost from /proc, and the Windows-side figures through the probe.

Runs inside a display and a Wine prefix of its own (tools/test-session)."""

import json
import os
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class Program:
    key: str  # the name in the results
    label: str  # the name in the table
    command: tuple  # how it is started, with wine-run for Windows programs
    x_class: str  # its window's WM_CLASS, which x_watch waits for
    win_class: str | None = None  # its window's Windows class; None for a Linux program


@dataclass
class Started:
    pid: int  # the process that shows the window
    pgid: int  # the process group started for it
    times: dict  # x_watch's figures: viewable_ms, first_paint_ms, painted_ms


class BenchError(RuntimeError):
    pass


class Tools:
    """The programs the benchmark drives, and where they are."""

    def __init__(self, repo: Path, win32_build: Path, x_watch: Path):
        self.repo = repo
        self.win32_build = win32_build
        self.x_watch = x_watch
        self.wine_run = repo / "tools" / "wine-run"
        self.probe_exe = win32_build / "bench_probe.exe"

    @staticmethod
    def windows_path(path: Path) -> str:
        """A Unix path as Wine's programs see it: the root of the Unix tree is Z:."""
        return "Z:" + str(path).replace("/", "\\")

    def wine(self, exe: Path, *args: str) -> tuple:
        return (str(self.wine_run), str(exe), *args)

    def probe(self, *args: str, timeout: float = 90) -> dict:
        """Runs the Windows-side probe; its line of JSON ({} when it prints none), or BenchError."""
        # Into files, not pipes: a program the probe starts inherits its output, and
        # would hold a pipe open for as long as it runs.
        with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
            code = subprocess.run(self.wine(self.probe_exe, *args), stdout=out, stderr=err,
                                  stdin=subprocess.DEVNULL, timeout=timeout).returncode
            out.seek(0)
            err.seek(0)
            lines = [line for line in out.read().splitlines() if line.strip().startswith("{")]
            if code != 0:
                raise BenchError(f"bench_probe {' '.join(args)} failed ({code}): {err.read().strip()}")
        return json.loads(lines[-1]) if lines else {}


def start_and_watch(tools: Tools, program: Program, env: dict | None = None, timeout: float = 60) -> Started:
    """Starts the program through x_watch; returns once its window has painted."""
    command = (str(tools.x_watch), "--class", program.x_class, "--timeout", str(timeout), "--", *program.command)
    done = subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL, env=env,
                          timeout=timeout + 30)
    result = json.loads(done.stdout.strip().splitlines()[-1]) if done.stdout.strip() else {}
    if done.returncode != 0 or "pid" not in result:
        if "pgid" in result:
            end_group(result["pgid"])
        raise BenchError(f"{program.label} did not show: {done.stderr.strip()}")
    return Started(pid=result["pid"], pgid=result["pgid"], times=result)


def is_running(pid: int) -> bool:
    """True while the process exists and is not a zombie waiting to be reaped."""
    try:
        state = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return False
    return state != "Z"


def wait_gone(pid: int, patience: float) -> bool:
    deadline = time.monotonic() + patience
    while is_running(pid):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def end_group(pgid: int) -> None:
    """Ends the process group that was started for a program: politely, then not."""
    for sig, patience in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
        try:
            os.killpg(pgid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + patience
        while time.monotonic() < deadline:
            try:
                os.killpg(pgid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.02)


def close(tools: Tools, program: Program, started: Started) -> None:
    """Closes a Windows program as the system would (it saves its settings); ends the rest."""
    if program.win_class is not None:
        try:
            tools.probe("close", program.win_class)
        except (BenchError, subprocess.TimeoutExpired):
            pass
        wait_gone(started.pid, 10)
    end_group(started.pgid)
    wait_gone(started.pid, 10)


def proc_memory(pid: int) -> dict:
    """In bytes, from smaps_rollup: the proportional and unique set sizes, the resident
    set (every page the process has touched, shared or not) and the private dirty
    pages (what it wrote itself: heap, stack, relocations), which other processes
    sharing its libraries do not change."""
    fields = {}
    for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2] == "kB":
            fields[parts[0].rstrip(":")] = int(parts[1]) * 1024
    return {"pss": fields["Pss"], "uss": fields["Private_Clean"] + fields["Private_Dirty"], "rss": fields["Rss"],
            "private_dirty": fields["Private_Dirty"]}


def cpu_time(pid: int) -> float:
    """Seconds on the CPU so far, to the nanosecond, summed over the threads still alive."""
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def activity(pid: int) -> dict:
    """CPU seconds (to the nanosecond, threads still alive) and context switches summed
    over the process's threads."""
    voluntary = involuntary = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            for line in (task / "status").read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    voluntary += int(line.split()[1])
                elif line.startswith("nonvoluntary_ctxt_switches:"):
                    involuntary += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return {"cpu_s": cpu_time(pid), "voluntary": voluntary, "involuntary": involuntary}


def wineserver_pid(prefix: str) -> int | None:
    """The Wine server of our prefix: the idle cost of a Windows program is partly its."""
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if not (entry / "comm").read_text().strip().startswith("wineserver"):
                continue
            environ = (entry / "environ").read_bytes().split(b"\0")
        except (FileNotFoundError, PermissionError, ProcessLookupError):
            continue
        if f"WINEPREFIX={prefix}".encode() in environ:
            return int(entry.name)
    return None


def idle_cost(pid: int, seconds: float, server_pid: int | None) -> dict:
    """What the process (and the Wine server) did over `seconds` of nothing happening:
    CPU time and involuntary switches per 30 s, wake-ups (voluntary switches) per second."""
    before = activity(pid)
    server_before = activity(server_pid) if server_pid else None
    time.sleep(seconds)
    after = activity(pid)
    result = {
        "cpu_ms": (after["cpu_s"] - before["cpu_s"]) * 1e3 * 30 / seconds,
        "wakeups_per_s": (after["voluntary"] - before["voluntary"]) / seconds,
        "involuntary": (after["involuntary"] - before["involuntary"]) * 30 / seconds,
    }
    if server_before is not None:
        server_after = activity(server_pid)
        result["server_wakeups_per_s"] = (server_after["voluntary"] - server_before["voluntary"]) / seconds
    return result


class DesktopHolder:
    """Keeps Wine's desktop process (explorer.exe /desktop) up for as long as it is held.
    Wine starts it with the first window of a session and ends it when the last program
    with a window has gone, so without a holder some starts paid for starting the desktop
    and others did not: the one right after the probe's found it still up, the one after
    a close did not (about 150 against 300 ms). A real desktop's shell is always there."""

    def __init__(self, tools: Tools):
        self.process = subprocess.Popen(tools.wine(tools.probe_exe, "desktop"), stdout=subprocess.PIPE,
                                        stdin=subprocess.DEVNULL, text=True, start_new_session=True)
        if not self.process.stdout.readline().strip().startswith("{"):
            self.close()
            raise BenchError("the desktop holder did not start")

    def close(self) -> None:
        end_group(self.process.pid)
        self.process.wait()
        self.process.stdout.close()


class ScreenReaderBus:
    """A session bus of its own with the accessibility bus on it, set as a screen reader
    sets it at its start (org.a11y.Status IsEnabled and ScreenReaderEnabled), as the
    screen-reader tests set it up: a box started with `env` loads its screen-reader
    module and registers with the accessibility bus."""

    LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

    def __init__(self, env: dict, patience: float = 10):
        self.processes = []
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                                  stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True, env=env,
                                  start_new_session=True)
        self.processes.append(daemon)
        address = daemon.stdout.readline().strip()
        if not address:
            self.close()
            raise BenchError("the session bus did not start")
        self.env = dict(env, DBUS_SESSION_BUS_ADDRESS=address, GSETTINGS_BACKEND="memory")
        self.processes.append(subprocess.Popen([self.LAUNCHER, "--launch-immediately"], env=self.env,
                                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL, start_new_session=True))
        # The launcher takes its name on the bus a moment after it starts.
        end = time.monotonic() + patience
        for name in ("IsEnabled", "ScreenReaderEnabled"):
            while subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                  "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", f"string:{name}",
                                  "variant:boolean:true"], env=self.env, capture_output=True,
                                 timeout=patience).returncode != 0:
                if time.monotonic() > end:
                    self.close()
                    raise BenchError("the accessibility bus did not start")
                time.sleep(0.1)

    def close(self) -> None:
        for process in reversed(self.processes):
            end_group(process.pid)
            process.wait()
        if self.processes:
            self.processes[0].stdout.close()
        self.processes = []


class FocusHolder:
    """A window of its own that takes the keyboard focus while the others idle, as
    another program would: the idle cost of a box is that of an unfocused one."""

    CLASS = "quorvast_focus"

    def __init__(self, tools: Tools, env: dict):
        # Away from the boxes, so that it never covers them.
        program = Program("focus", "focus holder", ("xmessage", "-name", self.CLASS, "-geometry", "+1900+800",
                                                    "Holds the focus while the box idles"), self.CLASS)
        self.tools = tools
        self.program = program
        self.started = start_and_watch(tools, program, env=env)

    def take(self) -> bool:
        """Activates the holder; true when it has the X input focus afterwards."""
        window = str(self.started.times["window"])
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
        return self.has_focus()

    def has_focus(self) -> bool:
        focused = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True, timeout=10).stdout
        return focused.strip() == str(self.started.times["window"])

    def close(self) -> None:
        end_group(self.started.pgid)


def history_scale(tools: Tools, harness: Path, subject: str, entries: int) -> dict:
    """One run of the in-process history harness, sampling its memory at its checkpoints."""
    process = subprocess.Popen(tools.wine(harness, subject, str(entries)), stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True)
    samples = {}
    result = None
    try:
        for line in process.stdout:
            if not line.strip().startswith("{"):
                continue
            record = json.loads(line)
            if "checkpoint" in record:
                # wine-run execs into the Windows process: the pid is the harness's own.
                samples[record["checkpoint"]] = proc_memory(process.pid)
                process.stdin.write("\n")
                process.stdin.flush()
            else:
                result = record
    finally:
        process.stdin.close()
        process.wait(timeout=120)
    if process.returncode != 0 or result is None or set(samples) != {"before", "after"}:
        raise BenchError(f"history harness {subject} {entries} failed ({process.returncode})")
    for key in ("pss", "uss"):
        result[f"{key}_per_entry"] = (samples["after"][key] - samples["before"][key]) / entries
    return result


def completion_latency_linux(harness: Path, scratch: Path, rounds: int, env: dict) -> dict:
    """The Linux program's completion harness, in the bench's display: as completion_latency."""
    done = subprocess.run([str(harness), str(scratch), str(rounds)], capture_output=True, text=True, timeout=600,
                          env=env)
    lines = [line for line in done.stdout.splitlines() if line.strip().startswith("{")]
    if done.returncode != 0 or not lines:
        raise BenchError(f"Linux completion harness failed ({done.returncode}): {done.stderr.strip()[-200:]}")
    return json.loads(lines[-1])


def completion_latency(tools: Tools, harness: Path, scratch: Path, rounds: int) -> dict:
    """The in-process completion harness: key press to list shown, in milliseconds."""
    windows_scratch = "Z:" + str(scratch).replace("/", "\\")
    done = subprocess.run(tools.wine(harness, windows_scratch, str(rounds)), capture_output=True, text=True,
                          timeout=600)
    lines = [line for line in done.stdout.splitlines() if line.strip().startswith("{")]
    if done.returncode != 0 or not lines:
        raise BenchError(f"completion harness failed ({done.returncode}): {done.stderr.strip()[-200:]}")
    return json.loads(lines[-1])
