#!/usr/bin/env python3
"""Turns the raw CSV files of scripts/bench into summary.csv, the data files
of the chart and the table printed at the end. Usage: summarize.py OUTDIR

Nothing here fails on a number: the targets are shown beside the figures,
marked met or not, and the exit code is 0 whenever the files could be read.
"""
import csv
import os
import statistics
import sys


def quartiles(values):
    values = sorted(values)
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def stats(values):
    values = sorted(values)
    if not values:
        return None
    q1, q3 = quartiles(values)
    return {"n": len(values), "median": statistics.median(values),
            "min": values[0], "max": values[-1], "q1": q1, "q3": q3}


def read_csv(path):
    if not os.path.exists(path):
        return []
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def main():
    out = sys.argv[1]
    # scripts/bench with BENCH_PARTS=setupcheck writes setupcheck.csv alone;
    # the rows of files it did not write are left out.
    ran_first = os.path.exists(os.path.join(out, "firstpage.csv"))
    ran_repaint = os.path.exists(os.path.join(out, "checks.csv"))
    first = read_csv(os.path.join(out, "firstpage.csv"))
    repaint = read_csv(os.path.join(out, "repaint.csv"))
    checks = read_csv(os.path.join(out, "checks.csv"))
    sizes = {r["program"]: r for r in read_csv(os.path.join(out, "sizes.csv"))}
    check_runs = read_csv(os.path.join(out, "setupcheck.csv"))
    load = [line.strip().split(",", 1)[1]
            for line in open(os.path.join(out, "load.csv"))] \
        if os.path.exists(os.path.join(out, "load.csv")) else []

    programs = ["ours", "peer", "floor", "bare"]
    page = {}
    memory = {}
    failed = {}
    for p in programs:
        rows = [r for r in first if r["label"] == p and r["round"] != "0"]
        good = [r for r in rows if float(r["first_dialog_ms"]) >= 0]
        failed[p] = len(rows) - len(good)
        page[p] = stats([float(r["first_dialog_ms"]) for r in good])
        memory[p] = stats([int(r["peak_working_set_bytes"]) for r in good])

    screens = []
    for r in repaint:
        if r["screen"] not in screens:
            screens.append(r["screen"])
    paint = {}
    for s in screens:
        for kind, target in [("paint", "backdrop"), ("paint", "page"),
                             ("paint", "roundtrip"),
                             ("reads", "background"),
                             ("together", "background"),
                             ("section", "background")]:
            values = [float(r["ms"]) for r in repaint
                      if r["screen"] == s and r["kind"] == kind
                      and r["target"] == target]
            paint[(s, kind, target)] = stats(values)
    check = {(r["screen"], r["name"]): int(r["value"]) for r in checks}

    summary = []

    def add(metric, value, unit, target="", met=""):
        summary.append({"metric": metric, "value": value, "unit": unit,
                        "target": target, "met": met})

    def ratio(a, b):
        return a / b if a is not None and b else None

    def fmt(x, digits=2):
        return "n/a" if x is None else f"{x:.{digits}f}"

    def yes(ok):
        return "" if ok is None else ("met" if ok else "NOT met")

    for p in programs:
        s = page[p]
        if s:
            add(f"first_page_ms_{p}", fmt(s["median"], 1), "ms",
                "", f"min {s['min']:.1f} q1 {s['q1']:.1f} q3 {s['q3']:.1f} "
                f"max {s['max']:.1f} n {s['n']} failed {failed[p]}")
    if ran_first:
        def page_ratio(a, b):
            return ratio(page[a] and page[a]["median"],
                         page[b] and page[b]["median"])

        op = page_ratio("ours", "peer")
        of = page_ratio("ours", "floor")
        add("first_page_ratio_ours_peer", fmt(op), "x", "<= 0.95",
            yes(None if op is None else op <= 0.95))
        add("first_page_ratio_ours_floor", fmt(of), "x", "<= 1.25",
            yes(None if of is None else of <= 1.25))
        # bare is setup.exe's order of start-up with nothing of its own: beside
        # ours it shows what ours adds, beside the floor what the order costs.
        add("first_page_ratio_ours_bare", fmt(page_ratio("ours", "bare")), "x")
        add("first_page_ratio_bare_peer", fmt(page_ratio("bare", "peer")), "x")
        add("first_page_ratio_bare_floor", fmt(page_ratio("bare", "floor")), "x")
    for p in programs:
        s = memory[p]
        if s:
            add(f"peak_working_set_kb_{p}", fmt(s["median"] / 1024, 0), "KB",
                "", f"min {s['min'] / 1024:.0f} max {s['max'] / 1024:.0f}")
    mf = ratio(memory["ours"] and memory["ours"]["median"],
               memory["floor"] and memory["floor"]["median"])
    if ran_first:
        add("peak_working_set_ratio_ours_floor", fmt(mf), "x", "<= 1.10",
            yes(None if mf is None else mf <= 1.1))
    for name, row in sizes.items():
        bytes_ = int(row["stripped_bytes"])
        if name == "ours_x86_64":
            add(f"exe_bytes_{name}", bytes_, "bytes", "<= 57344",
                yes(bytes_ <= 57344))
        else:
            add(f"exe_bytes_{name}", bytes_, "bytes")
    for s in screens:
        for kind, target in [("paint", "backdrop"), ("paint", "page"),
                             ("paint", "roundtrip"),
                             ("reads", "background"),
                             ("together", "background"),
                             ("section", "background")]:
            st = paint[(s, kind, target)]
            if not st:
                continue
            name = {"paint": f"repaint_ms_{target}",
                    "reads": "reads_26_ints_ms",
                    "together": "reads_26_ints_together_ms",
                    "section": "read_section_ms"}[kind]
            target_text, met = "", ""
            if kind == "paint" and target == "backdrop" and \
                    s.startswith("3840"):
                target_text = "<= 16.7"
                met = yes(st["median"] <= 16.7)
            spread = (f"q1 {st['q1']:.2f} q3 {st['q3']:.2f} "
                      f"min {st['min']:.2f} max {st['max']:.2f} n {st['n']}")
            add(f"{name}_{s}", fmt(st["median"], 2), "ms", target_text,
                f"{met}; {spread}" if met else spread)
    flat = None
    for s in screens:
        wrong = [check.get((s, f"{w}_{t}_wrong"))
                 for w in ("before", "after") for t in ("backdrop_cells",
                                                        "page_strips")]
        counted = [check.get((s, f"{w}_{t}_checked"))
                   for w in ("before", "after") for t in ("backdrop_cells",
                                                          "page_strips")]
        if None in wrong or None in counted:
            continue
        ok = all(w == 0 for w in wrong) and all(c > 0 for c in counted)
        flat = ok if flat is None else (flat and ok)
        grew = (check.get((s, "after_working_set_bytes"), 0)
                - check.get((s, "before_working_set_bytes"), 0)) / 1024
        gdi = (check.get((s, "before_gdi_objects")),
               check.get((s, "after_gdi_objects")))
        add(f"paint_still_right_{s}", "yes" if ok else "no", "",
            "", f"after {check.get((s, 'backdrop_repaints'))} backdrop and "
            f"{check.get((s, 'page_repaints'))} page repaints; "
            f"working set {grew:+.0f} KB; GetGuiResources {gdi[0]}->{gdi[1]}")
    if ran_repaint:
        add("gdi_flat",
            "yes" if flat else ("no" if flat is not None else "n/a"),
            "", "flat", yes(flat))
    # setupcheck: the first folder is the one of a few keys, whose median is
    # what any run costs (Wine starting and ending the process, loading its
    # DLLs, the banner font); it is taken off the other medians, and the
    # last folder's net time is compared with the second's.
    labels = []
    for r in check_runs:
        if r["label"] not in labels:
            labels.append(r["label"])
    net = {}
    base = None
    for i, label in enumerate(labels):
        rows = [r for r in check_runs
                if r["label"] == label and r["round"] != "0"]
        good = [float(r["ms"]) for r in rows if float(r["ms"]) >= 0]
        st = stats(good)
        if not st:
            continue
        said = rows[-1]["summary"]
        spread = (f"q1 {st['q1']:.1f} q3 {st['q3']:.1f} min {st['min']:.1f} "
                  f"max {st['max']:.1f} n {st['n']} "
                  f"failed {len(rows) - len(good)}; \"{said}\"")
        if i == 0:
            base = st["median"]
            add(f"setupcheck_ms_{label}", fmt(base, 1), "ms", "", spread)
        elif base is not None:
            net[label] = st["median"] - base
            add(f"setupcheck_net_ms_{label}", fmt(net[label], 1), "ms", "",
                f"median {st['median']:.1f} less {labels[0]}; {spread}")
    if len(net) >= 2:
        small, large = labels[1], labels[-1]
        r = ratio(net.get(large), net.get(small))
        add(f"setupcheck_ratio_{large}_{small}", fmt(r), "x", "<= 20",
            yes(None if r is None else r <= 20))
    if load:
        add("load_average", " / ".join(load), "", "", "start / end")

    with open(os.path.join(out, "summary.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=["metric", "value", "unit", "target",
                                          "met"])
        w.writeheader()
        w.writerows(summary)

    # Data for the chart: one line per program, one per screen.
    with open(os.path.join(out, "firstpage.dat"), "w") as f:
        f.write("# index program median min max q1 q3\n")
        for i, p in enumerate(programs):
            s = page[p]
            if s:
                f.write(f"{i} {p} {s['median']:.3f} {s['min']:.3f} "
                        f"{s['max']:.3f} {s['q1']:.3f} {s['q3']:.3f}\n")
    with open(os.path.join(out, "repaint.dat"), "w") as f:
        f.write("# index screen backdrop q1 q3 page q1 q3\n")
        for i, s in enumerate(screens):
            cols = []
            for t in ("backdrop", "page"):
                st = paint[(s, "paint", t)]
                cols += [st["median"], st["q1"], st["q3"]] if st else [0, 0, 0]
            f.write(f"{i} {s} " + " ".join(f"{c:.3f}" for c in cols) + "\n")

    width = max(len(r["metric"]) for r in summary)
    print()
    print(f"{'metric':<{width}}  {'value':>12} {'unit':<5} {'target':<9} "
          "met / spread")
    for r in summary:
        print(f"{r['metric']:<{width}}  {str(r['value']):>12} "
              f"{r['unit']:<5} {r['target']:<9} {r['met']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
