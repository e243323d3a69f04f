"""The benchmarks: how fast and how small the box is, against the floor and its peers.

Runs inside a display and a Wine prefix of its own (bench/run-bench starts both through
tools/test-session). Every program is started the same way, one at a time, after a
warm-up; each figure of Quorvast and of the peers is paired with the floor's figure of
the same run. Writes results.json, results.md and chart.png to the output folder and
prints the table.

Usage: run.py OUT_DIR WIN32_BUILD X_WATCH [--runs N] [--idle-runs N] [--idle-seconds S]
              [--history-runs N] [--completion-rounds N]"""

import argparse
import datetime
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import measure
import report
from measure import BenchError, Program, Tools

HISTORY_SIZES = (1_000, 10_000, 100_000)
NATIVE = " (native Linux)"


def windows_programs(tools: Tools, box_dir: Path) -> dict:
    return {
        "quorvast": Program("quorvast", "Quorvast", tools.wine(box_dir / "quorvast.exe"), "quorvast.exe",
                            "QuorvastCmdLine"),
        "floor": Program("floor", "Floor (one edit)", tools.wine(box_dir / "floor_box.exe"), "floor_box.exe",
                         "QuorvastFloorBox"),
        # The floor with what the shell needs (COM) loaded: where start-up time goes.
        "floor_shell": Program("floor_shell", "Floor (shell called directly)", tools.wine(box_dir / "floor_shell.exe"),
                               "floor_shell.exe", "QuorvastFloorShell"),
    }


def peer_programs(tools: Tools) -> dict:
    """The run boxes to compare with; those that cannot be found are left out."""
    peers = {
        "gmrun": Program("gmrun", "gmrun" + NATIVE, ("gmrun",), "gmrun"),
        "rofi": Program("rofi", "rofi -show run" + NATIVE, ("rofi", "-show", "run"), "rofi"),
        "dmenu": Program("dmenu", "dmenu_run" + NATIVE, ("dmenu_run",), "dmenu"),
        # Wine's own Run dialog, alone: the shell's RunFileDlg, by its ordinal.
        "winerun": Program("winerun", "Wine's Run dialog", tools.wine(Path("rundll32"), "shell32.dll,#61"),
                           "rundll32.exe", "#32770"),
    }
    return {key: p for key, p in peers.items() if shutil.which(p.command[0])}


class Bench:
    def __init__(self, args):
        self.args = args
        self.out = Path(args.out).resolve()
        build = Path(args.win32_build).resolve()
        self.tools = Tools(Path(__file__).resolve().parent.parent, build, Path(args.x_watch).resolve())
        self.work = Path(tempfile.mkdtemp(prefix="quorvast-bench-"))
        # The program writes cmdline.ini beside itself: it runs from a folder of its own.
        for exe in ("quorvast.exe", "floor_box.exe", "floor_shell.exe"):
            shutil.copy2(build / exe, self.work / exe)
        self.programs = windows_programs(self.tools, self.work)
        self.peers = peer_programs(self.tools)
        self.labels = {p.key: p.label for p in [*self.programs.values(), *self.peers.values()]}
        self.labels["floor_list"] = "Floor (bare list box)"
        # The peers keep caches in the home folder: one of the benchmark's own.
        home = self.work / "home"
        home.mkdir()
        self.env = dict(os.environ, HOME=str(home), XDG_CACHE_HOME=str(home / ".cache"),
                        XDG_CONFIG_HOME=str(home / ".config"))
        self.results = {}
        self.failures = []

    def note(self, text: str) -> None:
        print(f"bench: {text}", file=sys.stderr, flush=True)

    def record(self, metric: str, program: str, run: int, value) -> None:
        values = self.results.setdefault(metric, {}).setdefault(program, [])
        values.extend([None] * (run + 1 - len(values)))
        values[run] = value

    def attempt(self, what: str, step):
        """Runs one measurement; a failure is noted and leaves a gap, not an abort."""
        try:
            return step()
        except (BenchError, subprocess.TimeoutExpired, OSError, KeyError, ValueError) as error:
            self.failures.append(f"{what}: {error}")
            self.note(f"failed: {what}: {error}")
            return None

    # ---- Start to visible and memory ----------------------------------------------

    def start_once(self, program: Program, run: int | None) -> None:
        started = measure.start_and_watch(self.tools, program, env=self.env)
        try:
            if run is None:
                return
            # Less at the mercy of a busy machine than the time on the clock.
            self.record("start_cpu", program.key, run, measure.cpu_time(started.pid) * 1e3)
            for key in ("viewable", "painted"):
                self.record(key, program.key, run, started.times[f"{key}_ms"])
            memory = measure.proc_memory(started.pid)
            self.record("pss", program.key, run, memory["pss"])
            self.record("uss", program.key, run, memory["uss"])
            if program.win_class is not None:
                windows = self.tools.probe("memory", program.win_class)
                self.record("private_bytes", program.key, run, windows["private_bytes"])
        finally:
            measure.close(self.tools, program, started)

    def win32_start_once(self, program: Program, run: int | None) -> None:
        exe = self.tools.windows_path(Path(program.command[1]))
        times = self.tools.probe("start", exe, program.win_class)
        # Closing waits for the process to end, so that the next start finds none.
        self.tools.probe("close", program.win_class)
        if run is not None:
            self.record("win32_visible", program.key, run, times["visible_ms"])
            self.record("input_idle", program.key, run, times["input_idle_ms"])

    def starts(self) -> None:
        pair = [self.programs["quorvast"], self.programs["floor"]]
        others = [p for p in [*self.programs.values(), *self.peers.values()] if p not in pair]
        self.note("warming up")
        for program in pair + others:
            self.attempt(f"warm-up {program.key}", lambda p=program: self.start_once(p, None))
        for program in pair:
            self.attempt(f"warm-up win32 {program.key}", lambda p=program: self.win32_start_once(p, None))
        for run in range(self.args.runs):
            self.note(f"start and memory, run {run + 1} of {self.args.runs}")
            # Quorvast and the floor one after the other, taking turns at going first; the
            # others after them, in an order that turns each run.
            first = pair if run % 2 == 0 else pair[::-1]
            turn = run % len(others) if others else 0
            for program in first + others[turn:] + others[:turn]:
                self.attempt(f"start {program.key} run {run}", lambda p=program: self.start_once(p, run))
            for program in first:
                self.attempt(f"win32 start {program.key} run {run}", lambda p=program: self.win32_start_once(p, run))

    # ---- Idle cost --------------------------------------------------------------------

    def idle_once(self, program: Program, run: int, server: int | None) -> None:
        started = measure.start_and_watch(self.tools, program, env=self.env)
        try:
            time.sleep(2)  # the tail of the start-up is not idling
            cost = measure.idle_cost(started.pid, self.args.idle_seconds, server)
            self.record("idle_cpu", program.key, run, cost["cpu_ms"])
            self.record("idle_wakeups", program.key, run, cost["wakeups_per_s"])
            self.record("idle_involuntary", program.key, run, cost["involuntary"])
            if "server_wakeups_per_s" in cost:
                self.record("idle_server_wakeups", program.key, run, cost["server_wakeups_per_s"])
        finally:
            measure.close(self.tools, program, started)

    def idle(self) -> None:
        server = measure.wineserver_pid(os.environ.get("WINEPREFIX", ""))
        pair = [self.programs["quorvast"], self.programs["floor"]]
        for run in range(self.args.idle_runs):
            self.note(f"idle cost, run {run + 1} of {self.args.idle_runs} ({self.args.idle_seconds:g} s each)")
            for program in pair if run % 2 == 0 else reversed(pair):
                self.attempt(f"idle {program.key} run {run}", lambda p=program: self.idle_once(p, run, server))

    # ---- Enter to launch ----------------------------------------------------------------

    def launches(self) -> None:
        """Both boxes are up at once and take turns, so that drift falls on both alike."""
        boxes = {key: self.programs[key] for key in ("quorvast", "floor_shell")}
        recorder = self.tools.windows_path(self.tools.win32_build / "recorder.exe")
        record_files = {key: self.tools.windows_path(self.work / f"record-{key}.txt") for key in boxes}
        started = {}
        try:
            for key, box in boxes.items():
                env = dict(self.env, RECORDER_OUT=record_files[key])
                started[key] = self.attempt(f"launch box {key}",
                                            lambda b=box, e=env: measure.start_and_watch(self.tools, b, env=e))
            up = [key for key in boxes if started[key] is not None]

            def launch(key, words):
                return self.tools.probe("launch", boxes[key].win_class, f"{recorder} {words}", record_files[key])

            for key in up:
                self.attempt(f"warm-up launch {key}", lambda k=key: launch(k, "warm-up"))
            for run in range(self.args.runs):
                for key in up if run % 2 == 0 else reversed(up):
                    times = self.attempt(f"launch {key} run {run}", lambda k=key, r=run: launch(k, f"run {r}"))
                    if times:
                        self.record("launch_record", key, run, times["record_ms"])
                        self.record("launch_cleared", key, run, times["cleared_ms"])
                    time.sleep(0.2)  # the recorder ends before the next line
        finally:
            for key, box_started in started.items():
                if box_started is not None:
                    measure.close(self.tools, boxes[key], box_started)

    # ---- History at scale -----------------------------------------------------------------

    def history(self) -> None:
        harness = self.tools.win32_build / "history_scale.exe"
        self.note("history at scale: warming up")
        self.attempt("warm-up history", lambda: measure.history_scale(self.tools, harness, "quorvast", 1000))
        for run in range(self.args.history_runs):
            self.note(f"history at scale, run {run + 1} of {self.args.history_runs}")
            for entries in HISTORY_SIZES:
                subjects = ("floor", "quorvast") if run % 2 == 0 else ("quorvast", "floor")
                for subject in subjects:
                    key = "floor_list" if subject == "floor" else subject
                    result = self.attempt(f"history {subject} {entries} run {run}",
                                          lambda s=subject, n=entries: measure.history_scale(
                                              self.tools, harness, s, n))
                    if result is None:
                        continue
                    self.record(f"append_{entries}", key, run, result["append_us"])
                    self.record(f"pss_entry_{entries}", key, run, result["pss_per_entry"])
                    self.record(f"private_entry_{entries}", key, run, result["private_per_entry"])
                    if entries == HISTORY_SIZES[-1]:
                        self.record(f"shown_append_{entries}", key, run, result["shown_append_us"])
                        self.record(f"show_{entries}", key, run, result["show_ms"])
                        self.record(f"recall_{entries}", key, run, result["recall_ms"])

    # ---- Completion list --------------------------------------------------------------------

    def completion(self) -> None:
        """Key press to list shown, every key of every round a figure of its own."""
        harness = self.tools.win32_build / "completion_latency.exe"
        scratch = self.work / "completion"
        self.note("completion list: a folder of 10,000 files, a PATH of 3,000 programs")
        result = self.attempt("completion list", lambda: measure.completion_latency(
            self.tools, harness, scratch, self.args.completion_rounds))
        if result is None:
            return
        for metric, key in (("completion_folder", "folder_ms"), ("completion_programs", "programs_ms")):
            for index, value in enumerate(result[key]):
                self.record(metric, "quorvast", index, value)

    # ---- Sizes ------------------------------------------------------------------------------

    def sizes(self) -> None:
        self.record("exe_size", "quorvast", 0, (self.work / "quorvast.exe").stat().st_size)
        self.record("exe_size", "floor", 0, (self.work / "floor_box.exe").stat().st_size)
        self.record("exe_size", "floor_shell", 0, (self.work / "floor_shell.exe").stat().st_size)
        # The peers' own program files, without the shared libraries they load.
        for key, binary in (("gmrun", "gmrun"), ("rofi", "rofi"), ("dmenu", "dmenu")):
            if key in self.peers and shutil.which(binary):
                self.record("exe_size", key, 0, Path(shutil.which(binary)).resolve().stat().st_size)

    # ---- Output -----------------------------------------------------------------------------

    def machine(self) -> dict:
        model = "unknown CPU"
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
        wine = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
        return {"date": datetime.date.today().isoformat(), "nproc": os.cpu_count(), "cpu": model, "wine": wine}

    def write(self) -> str:
        machine = self.machine()
        table = report.rows(self.results, self.labels)
        settings = (f"{self.args.runs} runs (start, memory, launch), {self.args.idle_runs} idle runs of "
                    f"{self.args.idle_seconds:g} s, {self.args.history_runs} history runs, each after a warm-up")
        about = f"{machine['date']}, {machine['nproc']} × {machine['cpu']}, {machine['wine']}, Xvfb with openbox"
        self.out.mkdir(parents=True, exist_ok=True)
        (self.out / "results.json").write_text(json.dumps(
            {"machine": machine, "settings": vars(self.args), "results": self.results,
             "failures": self.failures}, indent=1))
        markdown = [f"Measured {about}; {settings}.", "", report.markdown_table(table)]
        if self.failures:
            markdown += ["", "Measurements that failed: " + "; ".join(self.failures)]
        (self.out / "results.md").write_text("\n".join(markdown) + "\n")
        report.chart(self.results, self.labels, self.out / "chart.png", about)
        return f"{about}\n{settings}\n\n{report.plain_table(table)}"

    def run(self) -> None:
        try:
            self.starts()
            self.idle()
            self.launches()
            self.history()
            self.completion()
            self.sizes()
            print(self.write())
            print(f"\nwritten: {self.out / 'results.md'}, {self.out / 'chart.png'}")
            for failure in self.failures:
                print(f"failed: {failure}")
        finally:
            shutil.rmtree(self.work, ignore_errors=True)


def main() -> int:
    # Ended from outside (the test session's clean-up): still remove the work folder.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("win32_build")
    parser.add_argument("x_watch")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--idle-runs", type=int, default=3)
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--history-runs", type=int, default=3)
    parser.add_argument("--completion-rounds", type=int, default=5)
    Bench(parser.parse_args()).run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
