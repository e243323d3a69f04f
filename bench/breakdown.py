"""Where the cost goes: a program's memory by mapping (from /proc/PID/smaps), its file
by section (size -A) and by library and object file (the linker's map), and for a
dynamically linked program the libraries it needs."""

import re
import statistics
import subprocess
from collections import Counter
from pathlib import Path

KIB = 1024

# Sections that the linker makes itself for dynamic linking: in the map they are
# charged to the first input file, which did not make them.
LINKER_SECTIONS = re.compile(r"^\.(interp|note.*|hash|gnu\.hash|dynsym|dynstr|gnu\.version.*|rela?\..*|plt.*|got.*|"
                             r"dynamic|eh_frame_hdr|reloc)$")
LINKER = "the linker's own (dynamic tables, relocations)"


def mapping_name(path: str) -> str:
    """A mapping by what it maps: a file's name, [heap], [stack], or anonymous memory."""
    path = path.removesuffix(" (deleted)")
    if not path:
        return "anonymous"
    return path if path.startswith("[") else Path(path).name


def smaps_by_mapping(pid: int) -> dict:
    """PSS in bytes of each mapped file (by its name), of the heap, of the stack and of
    the anonymous rest, summed over all the mappings of each."""
    totals = Counter()
    name = None
    for line in Path(f"/proc/{pid}/smaps").read_text().splitlines():
        parts = line.split(maxsplit=5)
        if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
            name = mapping_name(parts[5] if len(parts) > 5 else "")
        elif parts and parts[0] == "Pss:" and name is not None:
            totals[name] += int(parts[1]) * KIB
    return dict(totals)


def median_by_mapping(samples: list) -> dict:
    """Each mapping's median over the runs; a run without it counts as 0."""
    names = {name for sample in samples for name in sample}
    return {name: statistics.median(sample.get(name, 0) for sample in samples) for name in names}


def mapping_table(medians: dict, programs: list, labels: dict, needed: list | None = None,
                  floor_kib: float = 24) -> tuple:
    """Rows [mapping, PSS in KiB per program...] for the mappings of at least `floor_kib`
    in one of the programs, the first program's largest first, then one row for the
    rest and one of the totals. With the libraries the first program names itself
    (`needed`), a column says of each shared library whether it is one of those or
    pulled in by them. Returns (header, rows)."""
    present = [p for p in programs if medians.get(p)]
    names = {name for p in present for name in medians[p]}
    shown = sorted((n for n in names if max(medians[p].get(n, 0) for p in present) >= floor_kib * KIB),
                   key=lambda n: [-medians[p].get(n, 0) for p in present])

    def loaded(name: str) -> list:
        if needed is None:
            return []
        if ".so" not in name:
            return [""]
        return ["needed by the program" if any(name.startswith(n) for n in needed) else "pulled in"]

    def kib(values) -> list:
        return [f"{v / KIB:,.0f}" for v in values]

    rows = [[name, *loaded(name), *kib(medians[p].get(name, 0) for p in present)] for name in shown]
    blank = [""] if needed is not None else []
    rest = [sum(v for n, v in medians[p].items() if n not in shown) for p in present]
    rows.append([f"the other mappings (under {floor_kib:g} KiB each)", *blank, *kib(rest)])
    if needed is not None:
        rows.append(["all shared libraries", "", *kib(sum(v for n, v in medians[p].items() if ".so" in n)
                                                      for p in present)])
    rows.append(["total", *blank, *kib(sum(medians[p].values()) for p in present)])
    header = ["Mapping (PSS, KiB)", *(["Loaded"] if needed is not None else []), *[labels[p] for p in present]]
    return header, rows


def sections(program: Path) -> dict:
    """The program file's sections and their sizes in bytes (size -A)."""
    out = subprocess.run(["size", "-A", str(program)], capture_output=True, text=True, check=True).stdout
    found = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0].startswith(".") and parts[1].isdigit():
            found[parts[0]] = int(parts[1])
    return found


def section_table(files: dict, labels: dict, floor_kib: float = 0.1) -> tuple:
    """Rows [section, KiB per program...], the first program's largest first, the small
    ones together, then what else the file holds (headers, the symbol tables of an
    unstripped program, alignment) and the file's size."""
    by_program = {key: sections(path) for key, path in files.items()}
    names = sorted({n for s in by_program.values() for n in s if s[n] >= floor_kib * KIB},
                   key=lambda n: [-s.get(n, 0) for s in by_program.values()])

    def kib(value: float) -> str:
        return f"{value / KIB:,.1f}"

    rows = [[n, *[kib(s[n]) if n in s else "—" for s in by_program.values()]] for n in names]
    rows.append([f"the other sections (under {floor_kib:g} KiB each)",
                 *[kib(sum(v for n, v in s.items() if n not in names)) for s in by_program.values()]])
    # Sections of zero-filled memory take no room in the file.
    in_file = {key: sum(v for n, v in s.items() if n not in (".bss", ".tbss")) for key, s in by_program.items()}
    rows.append(["the rest of the file (headers, symbol tables, alignment)",
                 *[kib(path.stat().st_size - in_file[key]) for key, path in files.items()]])
    rows.append(["program file", *[kib(path.stat().st_size) for path in files.values()]])
    return ["Section (KiB)", *[labels[k] for k in files]], rows


def _input_sections(map_text: str):
    """(output section, input file, size) for each input section the linker placed."""
    lines = map_text.splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith("Linker script and memory map")), None)
    if start is None:
        return
    output = None
    pending = None  # an input section whose name filled its line
    for line in lines[start + 1:]:
        if re.match(r"^(\.\S+|/DISCARD/)", line):
            output = line.split()[0]
            continue
        if output is None or output == "/DISCARD/" or output.startswith((".debug", ".comment", ".gnu_debug")):
            continue
        whole = re.match(r"^ (\S+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if whole:
            yield output, whole.group(3), int(whole.group(2), 16)
            continue
        if re.match(r"^ (\S+)$", line):
            pending = line.strip()
            continue
        rest = re.match(r"^\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if rest and pending:
            yield output, rest.group(2), int(rest.group(1), 16)
        pending = None


def _library_of(output: str, input_file: str) -> str:
    if input_file == "dll stuff" or LINKER_SECTIONS.match(output):
        return LINKER
    archive = re.sub(r"\(.*\)$", "", input_file)
    name = Path(archive).name
    if name.startswith("libquorvast_"):
        return f"own code ({name})"
    return name


def map_by_library(map_file: Path) -> tuple:
    """(bytes by library, bytes by object file) of what the linker put into the program."""
    libraries, objects = Counter(), Counter()
    for output, input_file, size in _input_sections(map_file.read_text()):
        libraries[_library_of(output, input_file)] += size
        if _library_of(output, input_file) != LINKER:
            objects[Path(input_file).name] += size
    return libraries, objects


def library_table(map_file: Path, top: int = 10, floor_kib: float = 1) -> tuple:
    """Rows [library or object, KiB, share]: the largest libraries of at least `floor_kib`,
    the rest together, then the largest object files of the largest library (where a
    static runtime's size comes from)."""
    libraries, objects = map_by_library(map_file)
    total = sum(libraries.values()) or 1

    def row(name: str, size: int) -> list:
        return [name, f"{size / KIB:,.1f}", f"{100 * size / total:.0f} %"]

    shown = [(name, size) for name, size in libraries.most_common(top) if size >= floor_kib * KIB]
    rows = [row(name, size) for name, size in shown]
    rest = total - sum(size for _, size in shown) if libraries else 0
    if rest:
        rows.append(row("the other libraries and start-up files", rest))
    largest = shown[0][0] if shown else None
    if largest and largest != LINKER and not largest.startswith("own code"):
        members = [(n, s) for n, s in objects.most_common() if n.startswith(largest + "(")][:top]
        rows += [row(f"  {name}", size) for name, size in members]
    return ["Library or object file (what the linker put in)", "KiB", "Share"], rows


def needed_libraries(program: Path) -> list:
    """The shared libraries the program names itself (DT_NEEDED), in its order."""
    out = subprocess.run(["objdump", "-p", str(program)], capture_output=True, text=True, check=True).stdout
    return [line.split()[1] for line in out.splitlines() if line.strip().startswith("NEEDED")]
