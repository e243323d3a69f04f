"""The benchmark's table (plain text and Markdown) and chart (PNG, drawn by ImageMagick).

Results are {metric key: {program key: [one value per run, None where a run failed]}}.
Every figure is shown as the median with the minimum and maximum over the runs, and
with the median of its ratios to the floor's figure of the same run."""

import statistics
import subprocess
from dataclasses import dataclass
from pathlib import Path

MIB = 1024 * 1024


@dataclass(frozen=True)
class Metric:
    key: str
    label: str
    unit: str
    scale: float = 1.0  # the value shown is value / scale
    digits: int = 1
    floor: str = "floor"  # the program whose figure of the same run a ratio is taken to


METRICS = [
    Metric("painted", "Start to visible: painted (X)", "ms"),
    Metric("viewable", "Start to visible: mapped (X)", "ms"),
    Metric("start_cpu", "Start to visible: CPU time of the process", "ms"),
    Metric("win32_visible", "Start to visible (Windows side)", "ms"),
    Metric("input_idle", "Start to waiting for input (Windows side)", "ms"),
    Metric("pss", "Memory once shown: PSS", "MiB", MIB, 2),
    Metric("uss", "Memory once shown: USS", "MiB", MIB, 2),
    Metric("private_bytes", "Memory once shown: private bytes (Windows)", "MiB", MIB, 2),
    Metric("idle_cpu", "Idle: CPU time", "ms per 30 s", 1, 0),
    Metric("idle_wakeups", "Idle: wake-ups", "/s", 1, 2),
    Metric("idle_involuntary", "Idle: involuntary switches", "per 30 s", 1, 0),
    Metric("idle_server_wakeups", "Idle: Wine server wake-ups (whole prefix)", "/s", 1, 2),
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
    Metric("completion_folder", "Key to completion list: folder of 10,000 files", "ms", floor="none"),
    Metric("completion_programs", "Key to completion list: PATH of 3,000 programs", "ms", floor="none"),
    Metric("exe_size", "Program file size", "KiB", 1024, 0),
]


def _ratios(values: list, floor_values: list) -> list:
    """Run by run; none where either figure is missing or below zero (noise round nothing)."""
    return [v / f for v, f in zip(values, floor_values) if v is not None and f is not None and v >= 0 and f > 0]


def rows(results: dict, labels: dict) -> list:
    """One row per metric and program: [measure, program, median, min, max, ratio]."""
    table = []
    for metric in METRICS:
        by_program = results.get(metric.key, {})
        floor_values = by_program.get(metric.floor, [])
        for program, values in by_program.items():
            present = [v for v in values if v is not None]
            if not present:
                continue
            unit = f" ({metric.unit})" if metric.unit else ""

            def shown(value, metric=metric):
                return f"{value / metric.scale:,.{metric.digits}f}"

            ratios = _ratios(values, floor_values) if program != metric.floor else []
            ratio = f"{statistics.median(ratios):.2f}" if ratios else "—"
            table.append([metric.label + unit, labels[program], shown(statistics.median(present)),
                          shown(min(present)), shown(max(present)), ratio])
    return table


HEADER = ["Measure", "Program", "Median", "Min", "Max", "× floor"]


def plain_table(table: list) -> str:
    widths = [max(len(str(row[i])) for row in [HEADER] + table) for i in range(len(HEADER))]
    lines = []
    for n, row in enumerate([HEADER] + table):
        cells = [str(c).ljust(w) if i < 2 else str(c).rjust(w) for i, (c, w) in enumerate(zip(row, widths))]
        lines.append("  ".join(cells))
        if n == 0:
            lines.append("  ".join("-" * w for w in widths))
    return "\n".join(lines)


def markdown_table(table: list) -> str:
    lines = ["| " + " | ".join(HEADER) + " |", "| --- | --- | ---: | ---: | ---: | ---: |"]
    lines += ["| " + " | ".join(row) + " |" for row in table]
    return "\n".join(lines)


# ---- The chart ------------------------------------------------------------------

FONT = "DejaVu-Sans"  # fonts-dejavu-core, by its ImageMagick name
# Quorvast, the floors and Wine's own dialog; every other peer (the Linux ones) in orange.
COLOURS = {"quorvast": "#2f6db5", "floor": "#8a8a8a", "floor_shell": "#b0b0b0", "winerun": "#4f9a57"}
PEER_COLOUR = "#d9822b"


def _mvg_text(x, y, text, size=13, colour="#202020", anchor="start"):
    escaped = text.replace("\\", "\\\\").replace("'", "\\'")
    # Each drawing in a context of its own: MVG settings otherwise carry over.
    return (f"push graphic-context\nfill '{colour}' stroke none font '{FONT}' font-size {size} "
            f"text-anchor {anchor}\ntext {x:.1f},{y:.1f} '{escaped}'\npop graphic-context")


def _mvg_shape(paint, shape):
    return f"push graphic-context\n{paint}\n{shape}\npop graphic-context"


def _panel(out, top, title, unit, series, labels, colours, scale, width):
    """Horizontal bars of medians with min–max whiskers; returns the panel's height."""
    left, right, bar, gap = 260, 190, 16, 8
    out.append(_mvg_text(20, top + 18, title, 15))
    longest = max(max(v for v in values if v is not None) for values in series.values()) / scale
    floor_values = series.get("floor", [])
    span = width - left - right
    y = top + 34
    for program, values in series.items():
        present = [v / scale for v in values if v is not None]
        median, low, high = statistics.median(present), min(present), max(present)
        x_of = lambda value: left + span * value / longest  # noqa: E731 - a tiny local mapping
        out.append(_mvg_shape(f"fill '{colours[program]}' stroke none",
                              f"rectangle {left},{y} {x_of(median):.1f},{y + bar}"))
        mid = y + bar / 2
        whisker = "fill none stroke '#202020' stroke-width 1"
        out.append(_mvg_shape(whisker, f"line {x_of(low):.1f},{mid} {x_of(high):.1f},{mid}"))
        for end in (low, high):
            out.append(_mvg_shape(whisker, f"line {x_of(end):.1f},{y + 3} {x_of(end):.1f},{y + bar - 3}"))
        out.append(_mvg_text(left - 8, y + bar - 3, labels[program], 12, anchor="end"))
        ratios = _ratios(values, floor_values) if program != "floor" else []
        against = f"  ({statistics.median(ratios):.2f} × floor)" if ratios else ""
        out.append(_mvg_text(x_of(high) + 6, y + bar - 3, f"{median:,.1f} {unit}{against}", 12))
        y += bar + gap
    return y - top + 10


def chart(results: dict, labels: dict, path: Path, subtitle: str) -> None:
    """Start to visible and memory, Quorvast against the floor and the peers."""
    colours = {p: COLOURS.get(p, PEER_COLOUR) for p in labels}
    width = 900
    out = []
    y = 10
    out.append(_mvg_text(20, y + 20, "Quorvast against the floor and its peers", 18))
    out.append(_mvg_text(20, y + 40, subtitle, 12, "#505050"))
    y += 56
    panels = [("painted", "Start to visible (painted, from the X side)", "ms", 1),
              ("start_cpu", "Start to visible: CPU time of the process", "ms", 1),
              ("pss", "Memory once shown: proportional set size", "MiB", MIB),
              ("uss", "Memory once shown: unique set size", "MiB", MIB)]
    for key, title, unit, scale in panels:
        series = {p: v for p, v in results.get(key, {}).items() if any(x is not None for x in v)}
        if series:
            y += _panel(out, y, title, unit, series, labels, colours, scale, width)
    out.append(_mvg_text(20, y + 8, "Bars: median; whiskers: minimum to maximum over the runs.", 11, "#505050"))
    height = int(y + 22)
    mvg = path.with_suffix(".mvg")
    mvg.write_text("\n".join([f"viewbox 0 0 {width} {height}", f"fill white rectangle 0,0 {width},{height}"] + out))
    # A few flat colours: a palette keeps the file small enough to keep in the repository.
    subprocess.run(["convert", "-size", f"{width}x{height}", f"mvg:{mvg}", "+dither", "-colors", "64", "-strip",
                    f"PNG8:{path}"], check=True)
    mvg.unlink()

