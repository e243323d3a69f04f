"""The benchmarks: how fast and how small each edition of the box is, against its floors
and its peers on its own platform: the Windows program under Wine, the Linux program
natively, on the same display.

Runs inside a display and a Wine prefix of its own (bench/run-bench starts both through
tools/test-session). Every program is started the same way, one at a time, after a
warm-up; in each run the box starts between its two references, which change sides
from run to run, and each figure is paired with the references' figures of the same
run; while a goal on the starts is undecided, the starts run on (more_starts). Writes
results.json, results.md and chart.png to the output folder and prints the tables and
where the cost goes.

Usage: run.py OUT_DIR WIN32_BUILD LINUX_BUILD X_WATCH [--runs N] [--most-runs N] [--idle-runs N]
              [--idle-seconds S] [--history-runs N] [--completion-rounds N] [--only-completion]
              [--only-starts]"""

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

import breakdown
import measure
import report
from measure import BenchError, FocusHolder, Program, Tools

HISTORY_SIZES = (1_000, 10_000, 100_000)
# Both editions start with the box at its design position (7785, 5475 twips).
DESIGN_SETTINGS = "[Cmdline]\ntop=5475\nleft=7785\n"
WINDOWS_FILES = {"quorvast": "quorvast.exe", "floor": "floor_box.exe", "floor_manifest": "floor_manifest.exe",
                 "floor_shell": "floor_shell.exe"}
LINUX_FILES = {"quorvast_linux": "quorvast", "fltk_floor": "floor_fltk_box", "fltk_unfocused": "floor_fltk_unfocused"}
# The Linux box's screen-reader module, beside it: loaded only when a screen reader runs.
ACCESSIBILITY_MODULE = "quorvast-accessibility.so"
# The peers' own program files (for dmenu_run, the dmenu that shows the window).
PEER_FILES = {"gmrun": "gmrun", "rofi": "rofi", "dmenu": "dmenu"}


def windows_programs(tools: Tools, box_dir: Path) -> dict:
    def box(key, label, win_class):
        exe = WINDOWS_FILES[key]
        return Program(key, label, tools.wine(box_dir / exe), exe, win_class)

    return {
        "quorvast": box("quorvast", "Quorvast", "QuorvastCmdLine"),
        "floor": box("floor", "Floor (one edit)", "QuorvastFloorBox"),
        "floor_manifest": box("floor_manifest", "Floor with the program's manifest", "QuorvastFloorManifest"),
        # The floor with what the shell needs (COM) loaded: the floor of Enter to launch.
        "floor_shell": box("floor_shell", "Floor (shell called directly)", "QuorvastFloorShell"),
        # Wine's own Run dialog, alone: the shell's RunFileDlg, by its ordinal.
        "winerun": Program("winerun", "Wine's Run dialog", tools.wine(Path("rundll32"), "shell32.dll,#61"),
                           "rundll32.exe", "#32770"),
    }


def linux_programs(box_dir: Path) -> dict:
    programs = {
        "quorvast_linux": Program("quorvast_linux", "Quorvast", (str(box_dir / "quorvast"),), "quorvast"),
        "fltk_floor": Program("fltk_floor", "Floor (one FLTK input)", (str(box_dir / "floor_fltk_box"),),
                              "quorvast_floor"),
        # Without the focus it draws no text cursor and opens no font: what the first
        # font costs.
        "fltk_unfocused": Program("fltk_unfocused", "Floor never focused (no font)",
                                  (str(box_dir / "floor_fltk_unfocused"),), "quorvast_floor"),
        "gmrun": Program("gmrun", "gmrun", ("gmrun",), "gmrun"),
        "rofi": Program("rofi", "rofi -show run", ("rofi", "-show", "run"), "rofi"),
        "dmenu": Program("dmenu", "dmenu_run", ("dmenu_run",), "dmenu"),
    }
    # The peers that cannot be found are left out.
    return {key: p for key, p in programs.items() if key in LINUX_FILES or shutil.which(p.command[0])}


def turned(programs: list, run: int) -> list:
    """The programs in an order that turns with each run, so that drift falls on all alike."""
    turn = run % len(programs) if programs else 0
    return programs[turn:] + programs[:turn]


def between(programs: dict, box: str, references: tuple, run: int) -> list:
    """The box between its two references, which change sides from run to run: each ratio
    of a goal is of two starts next to each other, and a drift of the machine over a run
    falls on the reference before the box as often as after it."""
    first, second = references if run % 2 == 0 else reversed(references)
    return [programs[key] for key in (first, box, second) if key in programs]


def interleaved(programs: dict, box: str, references: tuple, run: int) -> list:
    """between(), then the others."""
    others = [p for key, p in programs.items() if key not in (box, *references)]
    return between(programs, box, references, run) + turned(others, run)


# Every start waits this long first, so that each finds the machine alike whatever ran
# just before: on a busy host the box, always started right after a reference had
# closed, took 1.16–1.19× the manifest floor's CPU time to its first paint without the
# pause and 1.00–1.08× with it, in runs one right after the other (1.02× on a quiet host).
SETTLE_SECONDS = 0.5

# What start_once records: the goals on these are the ones more starts can decide.
START_METRICS = frozenset({"painted", "viewable", "start_cpu", "start_faults", "pss", "uss", "rss", "private_dirty",
                           "private_bytes"})


# The completion harnesses' series, by the metric each is recorded as.
COMPLETION_SERIES = (("completion_unread", "unread_ms"), ("completion_unread_whole", "unread_whole_ms"),
                     ("completion_folder", "folder_ms"), ("completion_programs", "programs_ms"))


class Bench:
    def __init__(self, args):
        self.args = args
        self.out = Path(args.out).resolve()
        build = Path(args.win32_build).resolve()
        self.linux_build = Path(args.linux_build).resolve()
        self.tools = Tools(Path(__file__).resolve().parent.parent, build, Path(args.x_watch).resolve())
        self.work = Path(tempfile.mkdtemp(prefix="quorvast-bench-"))
        # Each program writes cmdline.ini beside itself: each edition runs from a folder
        # of its own.
        self.folders = {"windows": self.work / "windows", "linux": self.work / "linux"}
        for edition, (source, files) in {"windows": (build, WINDOWS_FILES),
                                         "linux": (self.linux_build, LINUX_FILES)}.items():
            self.folders[edition].mkdir()
            for name in files.values():
                copy = self.folders[edition] / name
                shutil.copy2(source / name, copy)
                # The pages of a file just written count as dirty in every mapping of
                # it until they are written back.
                descriptor = os.open(copy, os.O_RDONLY)
                os.fsync(descriptor)
                os.close(descriptor)
            (self.folders[edition] / "cmdline.ini").write_text(DESIGN_SETTINGS)
        if (self.linux_build / ACCESSIBILITY_MODULE).exists():
            shutil.copy2(self.linux_build / ACCESSIBILITY_MODULE, self.folders["linux"] / ACCESSIBILITY_MODULE)
        self.windows = windows_programs(self.tools, self.folders["windows"])
        self.linux = linux_programs(self.folders["linux"])
        self.labels = {p.key: p.label for p in [*self.windows.values(), *self.linux.values()]}
        self.labels["floor_list"] = "Floor (bare list box)"
        self.labels["quorvast_linux_reader"] = "Quorvast with a screen reader"
        # The peers keep caches in the home folder: one of the benchmark's own. The
        # Linux box's lock and socket go to a runtime folder of its own, away from any
        # other copy of the box that runs for this user.
        home = self.work / "home"
        home.mkdir()
        runtime = self.work / "runtime"
        runtime.mkdir(mode=0o700)
        self.env = dict(os.environ, HOME=str(home), XDG_CACHE_HOME=str(home / ".cache"),
                        XDG_CONFIG_HOME=str(home / ".config"), XDG_RUNTIME_DIR=str(runtime))
        self.results = {}
        self.mappings = {}  # {program: [PSS by mapping, one per run]}
        self.windows_seen = {}  # {program: the window's size as the X server has it}
        self.failures = []
        self.screen_reader = None  # the bus on which the box starts with a screen reader, during the starts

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
        time.sleep(SETTLE_SECONDS)
        started = measure.start_and_watch(self.tools, program, env=self.env)
        try:
            if run is None:
                return
            # What the box's own process did until its first drawing: less at the mercy of
            # a busy machine than the time on the clock.
            if started.times.get("first_paint_cpu_ms", -1) >= 0:
                self.record("start_cpu", program.key, run, started.times["first_paint_cpu_ms"])
                self.record("start_faults", program.key, run, started.times["first_paint_faults"])
            for key in ("viewable", "painted"):
                self.record(key, program.key, run, started.times[f"{key}_ms"])
            memory = measure.proc_memory(started.pid)
            for key in ("pss", "uss", "rss", "private_dirty"):
                self.record(key, program.key, run, memory[key])
            self.mappings.setdefault(program.key, []).append(breakdown.smaps_by_mapping(started.pid))
            self.windows_seen[program.key] = f"{started.times['width']}x{started.times['height']}"
            if program.win_class is not None:
                windows = self.tools.probe("memory", program.win_class)
                self.record("private_bytes", program.key, run, windows["private_bytes"])
        finally:
            measure.close(self.tools, program, started)

    def win32_start_once(self, program: Program, run: int | None) -> None:
        exe = self.tools.windows_path(Path(program.command[1]))
        time.sleep(SETTLE_SECONDS)
        times = self.tools.probe("start", exe, program.win_class)
        # Closing waits for the process to end, so that the next start finds none.
        self.tools.probe("close", program.win_class)
        if run is not None:
            self.record("win32_visible", program.key, run, times["visible_ms"])
            self.record("input_idle", program.key, run, times["input_idle_ms"])

    def lineups(self) -> dict:
        """{edition: (the programs started, the box, its two references)}."""
        windows = {key: p for key, p in self.windows.items() if key != "floor_shell"}
        linux = dict(self.linux)
        if self.screen_reader is not None:
            # The same box on a bus where a screen reader runs: it loads its module.
            bus = self.screen_reader.env["DBUS_SESSION_BUS_ADDRESS"]
            box = self.linux["quorvast_linux"]
            linux["quorvast_linux_reader"] = Program(
                "quorvast_linux_reader", "Quorvast with a screen reader",
                ("env", f"DBUS_SESSION_BUS_ADDRESS={bus}", "GSETTINGS_BACKEND=memory", *box.command), box.x_class)
        return {report.WINDOWS: (windows, "quorvast", ("floor_manifest", "floor")),
                report.LINUX: (linux, "quorvast_linux", ("fltk_floor", "dmenu"))}

    def starts(self) -> None:
        if (self.folders["linux"] / ACCESSIBILITY_MODULE).exists():
            self.screen_reader = self.attempt("the accessibility bus", lambda: measure.ScreenReaderBus(self.env))
        try:
            self.starts_with_lineups(self.lineups())
        finally:
            if self.screen_reader is not None:
                self.screen_reader.close()
                self.screen_reader = None

    def starts_with_lineups(self, lineups: dict) -> None:
        probed = {key: self.windows[key] for key in ("quorvast", "floor", "floor_manifest")}
        self.note("warming up")
        for programs, _, _ in lineups.values():
            for program in programs.values():
                self.attempt(f"warm-up {program.key}", lambda p=program: self.start_once(p, None))
        for program in probed.values():
            self.attempt(f"warm-up win32 {program.key}", lambda p=program: self.win32_start_once(p, None))
        for run in range(self.args.runs):
            self.note(f"start and memory, run {run + 1} of {self.args.runs}")
            for programs, box, references in lineups.values():
                for program in interleaved(programs, box, references, run):
                    self.attempt(f"start {program.key} run {run}", lambda p=program: self.start_once(p, run))
            for program in interleaved(probed, "quorvast", ("floor_manifest", "floor"), run):
                self.attempt(f"win32 start {program.key} run {run}", lambda p=program: self.win32_start_once(p, run))
        self.more_starts(lineups)

    def more_starts(self, lineups: dict) -> None:
        """While a goal on a start's figures is undecided, its box and the two references
        start again, two runs at a time (one with each reference before the box), up to
        --most-runs: on a noisy machine the interval of a median narrows with the runs
        until it falls to one side of the limit. A goal whose figure is the limit stays
        undecided, at the cost of the extra runs."""
        run = self.args.runs
        while run < self.args.most_runs:
            undecided = {edition: goals for edition in lineups
                         if (goals := report.undecided_goals(self.results, edition, START_METRICS))}
            if not undecided:
                return
            named = "; ".join(f"{goal.metric} of {goal.program} {goal.text}" for goals in undecided.values()
                              for goal in goals)
            self.note(f"undecided: {named}: runs {run + 1} and {run + 2} of at most {self.args.most_runs}")
            for this_run in (run, run + 1):
                for edition in undecided:
                    programs, box, references = lineups[edition]
                    for program in between(programs, box, references, this_run):
                        self.attempt(f"start {program.key} run {this_run}",
                                     lambda p=program, r=this_run: self.start_once(p, r))
            run += 2

    # ---- Idle cost --------------------------------------------------------------------

    def idle_once(self, program: Program, run: int, server: int | None, focus: FocusHolder | None) -> None:
        started = measure.start_and_watch(self.tools, program, env=self.env)
        try:
            time.sleep(2)  # the tail of the start-up is not idling
            if focus is not None and not focus.take():
                raise BenchError(f"{program.label} kept the focus")
            time.sleep(0.5)  # nor is the box's answer to losing the focus
            cost = measure.idle_cost(started.pid, self.args.idle_seconds,
                                     server if program.win_class is not None else None)
            if focus is not None and not focus.has_focus():
                raise BenchError(f"{program.label} took the focus back while idle")
            self.record("idle_cpu", program.key, run, cost["cpu_ms"])
            self.record("idle_wakeups", program.key, run, cost["wakeups_per_s"])
            self.record("idle_involuntary", program.key, run, cost["involuntary"])
            if "server_wakeups_per_s" in cost:
                self.record("idle_server_wakeups", program.key, run, cost["server_wakeups_per_s"])
        finally:
            measure.close(self.tools, program, started)

    def idle(self) -> None:
        """Each box idles with the keyboard focus in another window, as it mostly does."""
        server = measure.wineserver_pid(os.environ.get("WINEPREFIX", ""))
        focus = self.attempt("focus holder", lambda: FocusHolder(self.tools, self.env))
        windows = [self.windows[key] for key in ("quorvast", "floor", "floor_manifest")]
        linux = [p for p in self.linux.values() if p.key != "fltk_unfocused"]
        try:
            for run in range(self.args.idle_runs):
                self.note(f"idle cost, run {run + 1} of {self.args.idle_runs} ({self.args.idle_seconds:g} s each)")
                for program in turned(windows, run) + turned(linux, run):
                    self.attempt(f"idle {program.key} run {run}",
                                 lambda p=program: self.idle_once(p, run, server, focus))
        finally:
            if focus is not None:
                focus.close()

    # ---- Enter to launch ----------------------------------------------------------------

    def launches(self) -> None:
        """Both boxes are up at once and take turns, so that drift falls on both alike."""
        boxes = {key: self.windows[key] for key in ("quorvast", "floor_shell")}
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

    # ---- Sizes ------------------------------------------------------------------------------

    def program_files(self) -> dict:
        """{program: its program file}: the boxes' copies, the peers' own files without
        the shared libraries they load."""
        files = {key: self.folders["windows"] / name for key, name in WINDOWS_FILES.items()}
        files.update({key: self.folders["linux"] / name for key, name in LINUX_FILES.items()})
        for key, binary in PEER_FILES.items():
            if key in self.linux and shutil.which(binary):
                files[key] = Path(shutil.which(binary)).resolve()
        return files

    # ---- Completion list --------------------------------------------------------------------

    def completion(self) -> None:
        """Key press to the list shown, in the Windows program's own box; each key a figure."""
        harness = self.tools.win32_build / "completion_latency.exe"
        self.note("completion list: a folder of 10,000 files, a PATH of 3,000 programs, 1,000 shortcuts")
        result = self.attempt("completion list", lambda: measure.completion_latency(
            self.tools, harness, self.work / "completion", self.args.completion_rounds))
        if result is None:
            return
        for metric, key in COMPLETION_SERIES + (("completion_applications", "applications_ms"),):
            for index, value in enumerate(result.get(key, [])):  # a series one harness gives alone
                self.record(metric, "quorvast", index, value)

    def completion_linux(self) -> None:
        """As completion(), in the Linux program's own box."""
        harness = self.linux_build / "completion_latency_fltk"
        result = self.attempt("Linux completion list", lambda: measure.completion_latency_linux(
            harness, self.work / "completion_linux", self.args.completion_rounds, self.env))
        if result is None:
            return
        for metric, key in COMPLETION_SERIES + (("completion_applications", "applications_ms"),):
            for index, value in enumerate(result.get(key, [])):  # a series one harness gives alone
                self.record(metric, "quorvast_linux", index, value)

    def sizes(self) -> None:
        for key, path in self.program_files().items():
            self.record("exe_size", key, 0, path.stat().st_size)

    # ---- Output -----------------------------------------------------------------------------

    def machine(self) -> dict:
        model = "unknown CPU"
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
        system = "Linux"
        for line in Path("/etc/os-release").read_text().splitlines():
            if line.startswith("PRETTY_NAME="):
                system = line.split("=", 1)[1].strip('"')
        wine = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
        return {"date": datetime.date.today().isoformat(), "nproc": os.cpu_count(), "cpu": model, "system": system,
                "wine": wine}

    def where_the_cost_goes(self) -> list:
        """[(title, header, rows)]: memory by mapping, the file by section and by library."""
        medians = {key: breakdown.median_by_mapping(samples) for key, samples in self.mappings.items()}
        files = self.program_files()
        linux_box = files["quorvast_linux"]
        sections = []

        def add(title, step):
            table = self.attempt(title, step)
            if table is not None:
                sections.append((title, *table))

        add("Windows program: memory once shown by mapping (median PSS over the runs)",
            lambda: breakdown.mapping_table(medians, ["quorvast", "floor_manifest", "floor"], self.labels))
        add("Windows program: the program file by section",
            lambda: breakdown.section_table({k: files[k] for k in ("quorvast", "floor_manifest")}, self.labels))
        add("Windows program: the program file by library (the linker's map)",
            lambda: breakdown.library_table(self.tools.win32_build / "quorvast.map"))
        add("Linux program: memory once shown by mapping and shared library (median PSS over the runs)",
            lambda: breakdown.mapping_table(medians, ["quorvast_linux", "fltk_floor", "fltk_unfocused", "dmenu"],
                                            self.labels,
                                            breakdown.needed_libraries(linux_box)))
        add("Linux program: the program file by section",
            lambda: breakdown.section_table({k: files[k] for k in ("quorvast_linux", "fltk_floor")}, self.labels))
        add("Linux program: the program file by library (the linker's map)",
            lambda: breakdown.library_table(self.linux_build / "quorvast.map"))
        return sections

    def runs_of(self, metric: str, program: str) -> int:
        return sum(value is not None for value in self.results.get(metric, {}).get(program, []))

    def write(self) -> str:
        machine = self.machine()
        start_runs = ", ".join(f"{edition.title.split()[0]} {self.runs_of(metric='painted', program=box)}"
                               for edition, (_, box, _) in self.lineups().items())
        settings = (f"{self.args.runs} runs (start, memory, launch), the starts run on while a goal on them was "
                    f"undecided, to at most {self.args.most_runs} ({start_runs}), {self.args.idle_runs} idle runs of "
                    f"{self.args.idle_seconds:g} s, {self.args.history_runs} history runs, each after a warm-up")
        about = (f"{machine['date']}, {machine['nproc']} × {machine['cpu']}, {machine['system']}, {machine['wine']}, "
                 f"Xvfb with openbox")
        editions = [(edition, *report.rows(self.results, self.labels, edition)) for edition in report.EDITIONS]
        costs = self.where_the_cost_goes()
        self.out.mkdir(parents=True, exist_ok=True)
        (self.out / "results.json").write_text(json.dumps(
            {"machine": machine, "settings": vars(self.args), "results": self.results, "mappings": self.mappings,
             "windows": self.windows_seen, "failures": self.failures}, indent=1))
        markdown = [f"Measured {about}; {settings}."]
        plain = [about, settings]
        for edition, header, table in editions:
            summary = report.goals_summary(self.results, edition)
            markdown += ["", f"#### {edition.title}", "", report.markdown_table(header, table), "", summary]
            plain += ["", edition.title, "", report.plain_table(header, table), summary]
        markdown += ["", "#### Where the cost goes"]
        plain += ["", "Where the cost goes"]
        for title, header, rows in costs:
            markdown += ["", f"{title}:", "", report.markdown_table(header, rows)]
            plain += ["", title, report.plain_table(header, rows)]
        if self.failures:
            markdown += ["", "Measurements that failed: " + "; ".join(self.failures)]
        (self.out / "results.md").write_text("\n".join(markdown) + "\n")
        report.chart(self.results, self.labels, self.out / "chart.png", about)
        return "\n".join(plain)

    def run(self) -> None:
        desktop = measure.DesktopHolder(self.tools)
        try:
            if not self.args.only_completion:
                self.starts()
            if not (self.args.only_completion or self.args.only_starts):
                self.idle()
                self.launches()
                self.history()
            if not self.args.only_starts:
                self.completion()
                self.completion_linux()
            self.sizes()
            print(self.write())
            print(f"\nwritten: {self.out / 'results.md'}, {self.out / 'chart.png'}")
            for failure in self.failures:
                print(f"failed: {failure}")
        finally:
            desktop.close()
            shutil.rmtree(self.work, ignore_errors=True)


def main() -> int:
    # Ended from outside (the test session's clean-up): still remove the work folder.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("win32_build")
    parser.add_argument("linux_build")
    parser.add_argument("x_watch")
    # Even numbers: the references take each side of the box equally often.
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--most-runs", type=int, default=50,
                        help="starts run on while a goal on them is undecided, up to this many runs")
    parser.add_argument("--idle-runs", type=int, default=3)
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--history-runs", type=int, default=3)
    parser.add_argument("--completion-rounds", type=int, default=5)
    parser.add_argument("--only-completion", action="store_true", help="measure the completion list alone")
    parser.add_argument("--only-starts", action="store_true", help="measure the starts and memory alone")
    Bench(parser.parse_args()).run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
