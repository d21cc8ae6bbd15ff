#!/usr/bin/env python3
"""Medians of timeline.exe's steps, with Wine's DLL loads laid beside them.

    timeline.py TIMELINE_CSV WINE_TRACE OUT_DIR

TIMELINE_CSV is timeline.exe's output; WINE_TRACE the standard error of the
Wine session it ran in, with WINEDEBUG=+timestamp,+pid,+loaddll, whose lines
begin "TICKS.MS:PID:TID:trace:loaddll:". Writes OUT_DIR/timeline-steps.csv
(one line per program and step: median ms from CreateProcess, spread, count)
and OUT_DIR/timeline.md (two tables: the steps every program has, side by side,
and setup.exe's own steps in order with the time each took), and prints the
second file. Round 0 (the warm-up) is left out, and so
in the tables is a step that not every run of its program reached (a
message that came a second time in some runs only).
"""
import collections
import csv
import os
import re
import statistics
import sys

# The DLL loads worth a row: the program itself, then what Wine loads on the
# way to the first window. Every program here loads these.
DLLS = ["user32.dll", "imm32.dll", "comctl32.dll", "winex11.drv",
        "uxtheme.dll", "ole32.dll"]
SEEN = ["first window exists", "first window visible", "dialog exists",
        "dialog visible", "dialog painted"]
TRACE_LINE = re.compile(
    r'(\d+)\.(\d+):([0-9a-f]+):[0-9a-f]+:trace:loaddll:\w+ Loaded L"(.*?)"')


def read_steps(path):
    """{(label, step): [ms, ...]}, the labels in order, the start ticks by
    process id and the number of runs by label."""
    steps = collections.defaultdict(list)
    labels = []
    starts = {}
    runs = collections.Counter()
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            label = row["label"]
            if label not in labels:
                labels.append(label)
            if row["round"] == "0":
                continue
            if row["source"] == "start":
                starts[row["step"].lower().rjust(4, "0")] = (label,
                                                             int(row["ms"]))
                runs[label] += 1
            else:
                steps[(label, row["step"])].append(float(row["ms"]))
    return steps, labels, starts, runs


def read_loads(path, starts, steps):
    """Adds "loaded NAME" steps from Wine's trace, in ms from the start."""
    if not os.path.exists(path):
        return
    seen = set()
    with open(path, errors="replace") as f:
        for line in f:
            m = TRACE_LINE.match(line)
            if not m or m.group(3).rjust(4, "0") not in starts:
                continue
            label, start_ticks = starts[m.group(3).rjust(4, "0")]
            ms = int(m.group(1)) * 1000 + int(m.group(2)) - start_ticks
            name = m.group(4).split("\\")[-1].lower()
            if name.endswith(".exe"):
                name = "program"
            elif name not in DLLS:
                continue
            if (m.group(3), name) not in seen:
                seen.add((m.group(3), name))
                steps[(label, "loaded " + name)].append(ms)


def median(values):
    return statistics.median(values) if values else None


def main():
    timeline, trace, out = sys.argv[1:4]
    steps, labels, starts, runs = read_steps(timeline)
    read_loads(trace, starts, steps)
    with open(os.path.join(out, "timeline-steps.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["label", "step", "median_ms", "min_ms", "max_ms", "runs"])
        for (label, step), values in sorted(
                steps.items(), key=lambda kv: (labels.index(kv[0][0]),
                                               median(kv[1]))):
            w.writerow([label, step, "%.1f" % median(values),
                        "%.1f" % min(values), "%.1f" % max(values),
                        len(values)])

    def everywhere(label, step):
        return len(steps.get((label, step), [])) == runs[label]

    def cell(label, step):
        if not everywhere(label, step):
            return ""
        return "%.0f" % median(steps[(label, step)])

    lines = ["Steps every program has, median ms from CreateProcess:", "",
             "| step | " + " | ".join(labels) + " |",
             "|---|" + "---:|" * len(labels)]
    common = ["loaded program"] + ["loaded " + d for d in DLLS] + SEEN
    common.sort(key=lambda s: median(steps.get((labels[0], s), [1e9])) or 1e9)
    for step in common:
        lines.append("| %s | %s |" % (step, " | ".join(
            cell(label, step) for label in labels)))
    ours = labels[0]
    lines += ["", "%s step by step, median ms from CreateProcess and since "
              "the step before:" % ours, "",
              "| step | at | took |", "|---|---:|---:|"]
    own = sorted(((median(v), step) for (label, step), v in steps.items()
                  if label == ours and everywhere(label, step)),
                 key=lambda t: t[0])
    before = 0.0
    for at, step in own:
        lines.append("| %s | %.1f | %.1f |" % (step, at, at - before))
        before = at
    text = "\n".join(lines) + "\n"
    with open(os.path.join(out, "timeline.md"), "w") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
