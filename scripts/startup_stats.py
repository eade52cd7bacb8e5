#!/usr/bin/env python3
"""Paired start-up ratios from one interleaved run of the start-up probe.

Reads the probe's --json file. Each round runs every command once, one after
the other, so a round's figures share the machine's state of that moment:
the program's figure divided by the bare window's of the same round is one
paired ratio. Printed per program: the median of the rounds' ratios for map,
first paint and CPU, and the median of the paired peak RSS differences, each
with a distribution-free 95 % interval for the median (order statistics of
the binomial distribution: no assumption on the ratios' spread or shape).
"""

import argparse
import json
import math
import os
import statistics
import sys


def median_interval(values, confidence=0.95):
    """Median and the order-statistic interval [x(k), x(n+1-k)] for it.

    k is the largest rank with P(Binomial(n, 1/2) < k) <= (1 - confidence) / 2,
    so the interval covers the true median with at least `confidence`;
    the exact coverage is returned too. None for the ends when n is too small.
    """
    xs = sorted(values)
    n = len(xs)
    med = statistics.median(xs)
    tail = (1 - confidence) / 2
    below = 0.0  # P(B < k)
    k = 0
    for j in range(n + 1):
        p_j = math.comb(n, j) / 2**n
        if below + p_j > tail:
            break
        below += p_j
        k = j + 1
    if k < 1:
        return med, None, None, None
    coverage = 1 - 2 * below
    return med, xs[k - 1], xs[n - k], coverage


def machine():
    model = "?"
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return len(os.sched_getaffinity(0)), model


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("json_files", nargs="+", metavar="json_file",
                        help="one or more probe runs; their rounds are pooled")
    parser.add_argument("--baseline", default="qt", help="label of the reference command")
    parser.add_argument("--conditions", default="", help="text printed with the machine line")
    parser.add_argument("--cores", type=int, help="cores the run was allowed (default: this process's)")
    args = parser.parse_args()

    rows = []
    by_round = {}
    labels = []
    for index, name in enumerate(args.json_files):
        with open(name) as f:
            data = json.load(f)
        for r in data["rows"]:
            if r.get("warmup"):
                continue
            rows.append(r)
            by_round.setdefault((index, r["round"]), {})[r["label"]] = r
            if r["label"] not in labels:
                labels.append(r["label"])
    labels.sort(key=lambda label: label != args.baseline)
    if args.baseline not in labels:
        sys.exit(f"no rows labelled {args.baseline!r} in {' '.join(args.json_files)}")

    def usable(r):
        return r is not None and r.get("ok") and r.get("t_paint_ms") is not None and r.get("sample")

    cores, model = machine()
    if args.cores:
        cores = args.cores
    print(f"machine: {cores} core(s) usable, {model}; {args.conditions}".rstrip("; "))
    print("95 % intervals: distribution-free (order statistics) interval for the median;"
          " exact coverage shown")
    base_label = args.baseline
    header = f"{'program':<12} {'rounds':>6}  {'map':<24} {'first paint':<24} {'CPU':<24} {'peak RSS':<24}"
    print(header)
    result = {"cores": cores, "cpu_model": model, "conditions": args.conditions, "programs": {}}
    for label in labels:
        if label == base_label:
            continue
        pairs = [(rd[base_label], rd.get(label)) for rd in by_round.values()
                 if usable(rd.get(base_label)) and usable(rd.get(label))]
        n = len(pairs)
        if n == 0:
            print(f"{label:<12} no usable round")
            continue
        series = {
            "map": [p["t_map_ms"] / b["t_map_ms"] for b, p in pairs],
            "paint": [p["t_paint_ms"] / b["t_paint_ms"] for b, p in pairs],
            "cpu": [p["sample"]["cpu_ms"] / b["sample"]["cpu_ms"] for b, p in pairs],
            "rss": [(p["sample"]["hwm_kb"] - b["sample"]["hwm_kb"]) / 1024 for b, p in pairs],
        }
        cells = []
        entry = {"rounds": n}
        for key, values in series.items():
            med, lo, hi, cov = median_interval(values)
            entry[key] = {"median": med, "low": lo, "high": hi, "coverage": cov}
            if key == "rss":
                text = f"{med:+.2f} MiB"
                if lo is not None:
                    text += f" [{lo:+.2f}, {hi:+.2f}]"
            else:
                text = f"x{med:.3f}"
                if lo is not None:
                    text += f" [{lo:.3f}-{hi:.3f}]"
            cells.append(f"{text:<24}")
        cov = entry["paint"]["coverage"]
        print(f"{label:<12} {n:>6}  " + " ".join(cells) + (f"  (coverage {cov:.3f})" if cov else ""))
        result["programs"][label] = entry
    # Absolute medians, for orientation only: the ratios are the figures.
    print("absolute medians (ms, MiB):")
    for label in labels:
        ok = [r for r in rows if r["label"] == label and usable(r)]
        if not ok:
            continue
        print(f"  {label:<10} map {statistics.median(r['t_map_ms'] for r in ok):6.1f}"
              f"  paint {statistics.median(r['t_paint_ms'] for r in ok):6.1f}"
              f"  cpu {statistics.median(r['sample']['cpu_ms'] for r in ok):6.1f}"
              f"  hwm {statistics.median(r['sample']['hwm_kb'] for r in ok) / 1024:6.2f}"
              f"  ({len(ok)} ok of {sum(1 for r in rows if r['label'] == label)})")
    print("STARTUP-RATIOS " + json.dumps(result))


if __name__ == "__main__":
    main()
