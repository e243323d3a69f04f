"""The benchmark's tables (plain text and Markdown), one per edition with its goals,
and the chart (PNG, drawn by ImageMagick).

Results are {metric key: {program key: [one value per run, None where a run failed]}}.
Every figure is shown as the median with the minimum and maximum over the runs, and
with its ratios to the figures of the same run of the edition's two references: its
floor (for a few measures a floor of their own) and a second one, each ratio as the
median of the runs' ratios with the interval that holds the true median at 95 %
confidence (order statistics of the runs, which assume nothing of how the figures
spread). A goal on a median is met when that whole interval is within it, not met
when the whole interval is beyond it, and undecided when the interval holds the limit:
the runs cannot tell, and more of them narrow the interval. A busy machine widens the
interval rather than moving the median across the limit, so a goal does not turn from
met to not met and back; one close to its limit stays undecided.

Run alone on a results.json, it prints the goals' verdicts of those figures:
`python3 bench/report.py build/bench/results.json`."""

import json
import math
import sys
import statistics
import subprocess
from dataclasses import dataclass
from pathlib import Path

MIB = 1024 * 1024
KIB = 1024


@dataclass(frozen=True)
class Metric:
    key: str
    label: str
    unit: str
    scale: float = 1.0  # the value shown is value / scale
    digits: int = 1
    floor: str | None = None  # the program whose figure a ratio is taken to; None: the edition's floor


METRICS = [
    Metric("painted", "Start to visible: painted (X)", "ms"),
    Metric("viewable", "Start to visible: mapped (X)", "ms"),
    Metric("start_cpu", "Start to first paint: CPU time of the process", "ms"),
    Metric("start_faults", "Start to first paint: page faults of the process", "", 1, 0),
    Metric("win32_visible", "Start to visible (Windows side)", "ms"),
    Metric("input_idle", "Start to waiting for input (Windows side)", "ms"),
    Metric("pss", "Memory once shown: PSS", "MiB", MIB, 2),
    Metric("uss", "Memory once shown: USS", "MiB", MIB, 2),
    Metric("rss", "Memory once shown: RSS", "MiB", MIB, 2),
    Metric("private_dirty", "Memory once shown: private dirty", "MiB", MIB, 2),
    Metric("private_bytes", "Memory once shown: private bytes (Windows)", "MiB", MIB, 2),
    Metric("idle_cpu", "Idle and unfocused: CPU time", "ms per 30 s", 1, 2),
    Metric("idle_wakeups", "Idle and unfocused: wake-ups", "/s", 1, 2),
    Metric("idle_involuntary", "Idle and unfocused: involuntary switches", "per 30 s", 1, 0),
    Metric("idle_server_wakeups", "Idle and unfocused: Wine server wake-ups (whole prefix)", "/s", 1, 2),
    Metric("launch_record", "Enter to launch: recorder running", "ms", floor="floor_shell"),
    Metric("launch_cleared", "Enter to launch: box cleared", "ms", floor="floor_shell"),
]
for entries in (1_000, 10_000, 100_000):
    METRICS += [
        Metric(f"append_{entries}", f"History {entries:,}: time per append", "µs", 1, 2, "floor_list"),
        Metric(f"pss_entry_{entries}", f"History {entries:,}: PSS per entry", "B", 1, 0, "floor_list"),
        Metric(f"private_entry_{entries}", f"History {entries:,}: private bytes per entry", "B", 1, 0, "floor_list"),
    ]
METRICS += [
    Metric("shown_append_100000", "History 100,000: append with the window shown", "µs", 1, 0, "floor_list"),
    Metric("show_100000", "History 100,000: show the window", "ms", floor="floor_list"),
    Metric("recall_100000", "History 100,000: recall the last entry", "ms", floor="floor_list"),
    # Every key of every round is one figure: the minimum and maximum are over the keys.
    # The separator that opens a folder never read before: the one key that waits on the disk.
    Metric("completion_unread", "Key to completion list: opening a folder of 10,000 files never read", "ms",
           floor="none"),
    # The same key until that folder is read to its end (Windows: it comes in parts).
    Metric("completion_unread_whole", "Key to a folder of 10,000 files never read, read to its end", "ms",
           floor="none"),
    Metric("completion_folder", "Key to completion list: folder of 10,000 files", "ms", floor="none"),
    Metric("completion_programs", "Key to completion list: PATH of 3,000 programs", "ms", floor="none"),
    Metric("completion_applications", "Key to completion list: 2,000 desktop entries (Linux), 1,000 shortcuts (Windows)",
           "ms", floor="none"),
    Metric("exe_size", "Program file size", "KiB", KIB, 0),
]


@dataclass(frozen=True)
class Goal:
    """A bound on one program's figure: its ratio to another program's figure of the same
    run (`against`), or with no `against`, its value itself in the metric's units."""
    metric: str
    program: str
    limit: float
    against: str | None = None
    strict: bool = False  # below the limit, not at it
    every_run: bool = False  # each run's figure, not the median
    text: str = ""

    def figures(self, results: dict) -> list:
        """The figures the goal is judged on: the values in the metric's units, or the
        run-by-run ratios."""
        values = results.get(self.metric, {}).get(self.program, [])
        if self.against is not None:
            return _ratios(values, results.get(self.metric, {}).get(self.against, []))
        metric = next(m for m in METRICS if m.key == self.metric)
        return [v / metric.scale for v in values if v is not None]

    def holds(self, figure: float) -> bool:
        return figure < self.limit if self.strict else figure <= self.limit

    def verdict(self, results: dict) -> str:
        """MET, NOT_MET, UNDECIDED (a median whose interval holds the limit) or NO_FIGURE."""
        figures = self.figures(results)
        if not figures:
            return NO_FIGURE
        if self.every_run:
            return MET if self.holds(max(figures)) else NOT_MET
        low, high = median_interval(figures)
        if self.holds(high):
            return MET
        return NOT_MET if not self.holds(low) else UNDECIDED


@dataclass(frozen=True)
class Edition:
    title: str
    programs: tuple  # program keys, in the table's order
    floor: str  # the first reference of the ratios
    second: str  # the second reference
    headers: tuple  # the two ratio columns' headers
    goals: tuple


def _completion_goals(program: str) -> tuple:
    """From a key press to the list painted: the median and every key under a frame."""
    # The key that opens a folder never read is a key like the others: it has the goal
    # on every key, and its own row so that it is not hidden among the fast ones.
    return tuple(
        Goal(metric, program, 16, strict=True, every_run=every_key, text=text)
        for metric in ("completion_folder", "completion_programs")
        for every_key, text in ((False, "median < 16 ms"), (True, "every key < 16 ms"))
    ) + (Goal("completion_unread", program, 16, strict=True, every_run=True, text="every key < 16 ms"),
         Goal("completion_applications", program, 16, strict=True, every_run=True, text="every key < 16 ms"))


WINDOWS = Edition(
    "Windows program, under Wine",
    ("quorvast", "floor", "floor_manifest", "floor_shell", "winerun", "floor_list"),
    "floor", "floor_manifest", ("× floor", "× manifest floor"),
    (
        Goal("exe_size", "quorvast", 200, strict=True, text="< 200 KiB"),
        Goal("pss", "quorvast", 1.10, "floor_manifest", text="≤ 1.10× manifest floor"),
        Goal("painted", "quorvast", 1.10, "floor_manifest", text="≤ 1.10× manifest floor"),
        Goal("start_cpu", "quorvast", 1.10, "floor_manifest", text="≤ 1.10× manifest floor"),
        *_completion_goals("quorvast"),
    ),
)

LINUX = Edition(
    "Linux program, native",
    ("quorvast_linux", "quorvast_linux_reader", "fltk_floor", "fltk_unfocused", "gmrun", "rofi", "dmenu"),
    "fltk_floor", "dmenu", ("× floor", "× dmenu"),
    (
        Goal("painted", "quorvast_linux", 1.0, "dmenu", strict=True, text="< 1× dmenu"),
        Goal("painted", "quorvast_linux", 1.25, "fltk_floor", text="≤ 1.25× floor"),
        Goal("pss", "quorvast_linux", 1.0, "dmenu", strict=True, text="< 1× dmenu"),
        Goal("pss", "quorvast_linux", 1.25, "fltk_floor", text="≤ 1.25× floor"),
        Goal("idle_cpu", "quorvast_linux", 0, every_run=True, text="none in any run"),
        *_completion_goals("quorvast_linux"),
    ),
)

EDITIONS = (WINDOWS, LINUX)


def _ratios(values: list, floor_values: list) -> list:
    """Run by run; none where either figure is missing or below zero (noise round nothing)."""
    return [v / f for v, f in zip(values, floor_values) if v is not None and f is not None and v >= 0 and f > 0]


MET, NOT_MET, UNDECIDED, NO_FIGURE = "met", "not met", "undecided", "no figure"
CONFIDENCE = 0.95


def median_interval(values: list, confidence: float = CONFIDENCE) -> tuple:
    """(low, high): the k-th smallest and the k-th largest value, with k the largest count
    for which fewer than k of the runs lie below the true median (or above it) with a
    chance of at most (1 - confidence) / 2, a binomial tail, whatever the spread. Too few
    runs for that (fewer than 6 at 95 %): the minimum and the maximum."""
    ordered = sorted(values)
    n = len(ordered)
    tail = (1 - confidence) / 2
    k = 1
    while k < (n + 1) // 2 and sum(math.comb(n, i) for i in range(k + 1)) / 2**n <= tail:
        k += 1
    return ordered[k - 1], ordered[n - k]


def _ratio_cell(values: list, program: str, reference: str, by_program: dict) -> str:
    """The median ratio, and the interval of the median."""
    if program == reference or reference not in by_program:
        return "—"
    ratios = _ratios(values, by_program[reference])
    if not ratios:
        return "—"
    low, high = median_interval(ratios)
    return f"{statistics.median(ratios):.2f} ({low:.2f}–{high:.2f})"


def _goal_cell(edition: Edition, results: dict, metric: str, program: str) -> str:
    verdicts = []
    for goal in edition.goals:
        if goal.metric == metric and goal.program == program:
            verdicts.append(f"{goal.text}: {goal.verdict(results)}")
    return "; ".join(verdicts)


HEADER = ["Measure", "Program", "Median", "Min", "Max"]


def rows(results: dict, labels: dict, edition: Edition) -> tuple:
    """(header, rows): one row per metric and program of the edition."""
    header = HEADER + list(edition.headers) + ["Goal"]
    table = []
    for metric in METRICS:
        by_program = {p: v for p, v in results.get(metric.key, {}).items() if p in edition.programs}
        floor = metric.floor or edition.floor
        for program in sorted(by_program, key=edition.programs.index):
            values = by_program[program]
            present = [v for v in values if v is not None]
            if not present:
                continue
            unit = f" ({metric.unit})" if metric.unit else ""

            def shown(value, metric=metric):
                return f"{value / metric.scale:,.{metric.digits}f}"

            second = edition.second if metric.floor is None else None
            table.append([metric.label + unit, labels[program], shown(statistics.median(present)),
                          shown(min(present)), shown(max(present)),
                          _ratio_cell(values, program, floor, by_program),
                          _ratio_cell(values, program, second, by_program) if second else "—",
                          _goal_cell(edition, results, metric.key, program)])
    return header, table


def undecided_goals(results: dict, edition: Edition, metrics: frozenset) -> list:
    """The edition's goals on those metrics that the figures so far leave undecided."""
    return [goal for goal in edition.goals if goal.metric in metrics and goal.verdict(results) == UNDECIDED]


def goals_summary(results: dict, edition: Edition) -> str:
    verdicts = [goal.verdict(results) for goal in edition.goals]
    undecided = verdicts.count(UNDECIDED)
    rest = f" ({undecided} undecided)" if undecided else ""
    return f"Goals met: {verdicts.count(MET)} of {len(verdicts)}{rest}."


def goal_lines(results: dict) -> list:
    """One line a goal: its edition, measure, program, bound, figure and verdict."""
    lines = []
    for edition in EDITIONS:
        for goal in edition.goals:
            figures = goal.figures(results)
            if not figures:
                shown = "—"
            elif goal.every_run:
                shown = f"worst {max(figures):.2f}"
            else:
                low, high = median_interval(figures)
                shown = f"median {statistics.median(figures):.2f} ({low:.2f}–{high:.2f})"
            lines.append(f"{edition.title}: {goal.metric} of {goal.program} {goal.text}: {shown}: "
                         f"{goal.verdict(results)}")
    return lines


def _figure_columns(header: list, table: list) -> list:
    """Whether each column holds figures (right-aligned): every cell a number or a dash."""
    def is_figure(cell: str) -> bool:
        return cell == "—" or cell.replace(",", "").replace(".", "", 1).replace(" %", "").lstrip("-").isdigit()

    return [bool(table) and all(is_figure(str(row[i])) for row in table) for i in range(len(header))]


def plain_table(header: list, table: list) -> str:
    widths = [max(len(str(row[i])) for row in [header] + table) for i in range(len(header))]
    right = _figure_columns(header, table)
    lines = []
    for n, row in enumerate([header] + table):
        cells = [str(c).rjust(w) if r else str(c).ljust(w) for c, w, r in zip(row, widths, right)]
        lines.append("  ".join(cells).rstrip())
        if n == 0:
            lines.append("  ".join("-" * w for w in widths))
    return "\n".join(lines)


def markdown_table(header: list, table: list) -> str:
    aligns = ["---:" if r else "---" for r in _figure_columns(header, table)]
    lines = ["| " + " | ".join(header) + " |", "| " + " | ".join(aligns) + " |"]
    lines += ["| " + " | ".join(row) + " |" for row in table]
    return "\n".join(lines)


# ---- The chart ------------------------------------------------------------------

FONT = "DejaVu-Sans"  # fonts-dejavu-core, by its ImageMagick name
# Quorvast, the floors and Wine's own dialog; every other peer (the Linux ones) in orange.
COLOURS = {"quorvast": "#2f6db5", "quorvast_linux": "#2f6db5", "floor": "#8a8a8a", "floor_manifest": "#a0a0a0",
           "quorvast_linux_reader": "#6f9ad5", "fltk_floor": "#8a8a8a", "fltk_unfocused": "#b0b0b0",
           "winerun": "#4f9a57"}
PEER_COLOUR = "#d9822b"


def _mvg_text(x, y, text, size=13, colour="#202020", anchor="start"):
    escaped = text.replace("\\", "\\\\").replace("'", "\\'")
    # Each drawing in a context of its own: MVG settings otherwise carry over.
    return (f"push graphic-context\nfill '{colour}' stroke none font '{FONT}' font-size {size} "
            f"text-anchor {anchor}\ntext {x:.1f},{y:.1f} '{escaped}'\npop graphic-context")


def _mvg_shape(paint, shape):
    return f"push graphic-context\n{paint}\n{shape}\npop graphic-context"


def _panel(out, top, title, unit, series, labels, floor, scale, width):
    """Horizontal bars of medians with min–max whiskers; returns the panel's height."""
    left, right, bar, gap = 260, 190, 16, 8
    out.append(_mvg_text(20, top + 18, title, 15))
    longest = max(max(v for v in values if v is not None) for values in series.values()) / scale
    floor_values = series.get(floor, [])
    span = width - left - right
    y = top + 34
    for program, values in series.items():
        present = [v / scale for v in values if v is not None]
        median, low, high = statistics.median(present), min(present), max(present)
        x_of = lambda value: left + span * value / longest  # noqa: E731 - a tiny local mapping
        out.append(_mvg_shape(f"fill '{COLOURS.get(program, PEER_COLOUR)}' stroke none",
                              f"rectangle {left},{y} {x_of(median):.1f},{y + bar}"))
        mid = y + bar / 2
        whisker = "fill none stroke '#202020' stroke-width 1"
        out.append(_mvg_shape(whisker, f"line {x_of(low):.1f},{mid} {x_of(high):.1f},{mid}"))
        for end in (low, high):
            out.append(_mvg_shape(whisker, f"line {x_of(end):.1f},{y + 3} {x_of(end):.1f},{y + bar - 3}"))
        out.append(_mvg_text(left - 8, y + bar - 3, labels[program], 12, anchor="end"))
        ratios = _ratios(values, floor_values) if program != floor else []
        against = f"  ({statistics.median(ratios):.2f} × floor)" if ratios else ""
        out.append(_mvg_text(x_of(high) + 6, y + bar - 3, f"{median:,.1f} {unit}{against}", 12))
        y += bar + gap
    return y - top + 10


CHART_PANELS = [("painted", "start to visible (painted, from the X side)", "ms", 1),
                ("start_cpu", "CPU time of the process to its first paint", "ms", 1),
                ("pss", "memory once shown (PSS)", "MiB", MIB)]


def chart(results: dict, labels: dict, path: Path, subtitle: str) -> None:
    """Start to visible, its CPU time and memory: each edition against its floor and peers."""
    width = 900
    out = []
    y = 10
    out.append(_mvg_text(20, y + 20, "Quorvast against its floors and peers, each edition on its own platform", 18))
    out.append(_mvg_text(20, y + 40, subtitle, 12, "#505050"))
    y += 56
    for edition in EDITIONS:
        for key, title, unit, scale in CHART_PANELS:
            series = {p: results[key][p] for p in edition.programs
                      if any(v is not None for v in results.get(key, {}).get(p, []))}
            if series:
                y += _panel(out, y, f"{edition.title}: {title}", unit, series, labels, edition.floor, scale, width)
    out.append(_mvg_text(20, y + 8, "Bars: median; whiskers: minimum to maximum over the runs.", 11, "#505050"))
    height = int(y + 22)
    mvg = path.with_suffix(".mvg")
    mvg.write_text("\n".join([f"viewbox 0 0 {width} {height}", f"fill white rectangle 0,0 {width},{height}"] + out))
    # A few flat colours: a palette keeps the file small enough to keep in the repository.
    subprocess.run(["convert", "-size", f"{width}x{height}", f"mvg:{mvg}", "+dither", "-colors", "64", "-strip",
                    f"PNG8:{path}"], check=True)
    mvg.unlink()


if __name__ == "__main__":
    saved = json.loads(Path(sys.argv[1]).read_text())["results"]
    print("\n".join(goal_lines(saved)))
    for edition in EDITIONS:
        print(f"{edition.title}: {goals_summary(saved, edition)}")
