#!/usr/bin/python3
"""Runs the benchmarks named in targets.json and prints one table of figure,
median and target.

    report.py BENCH_DIR [--repetitions N]
"""
import json
import operator
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
COMPARE = {"<": operator.lt, "<=": operator.le, ">": operator.gt, ">=": operator.ge, "==": operator.eq}


def run(binary, names, repetitions):
    """The median of every benchmark of one program, by run name."""
    pattern = "^(" + "|".join(name.split("/")[0] for name in names) + ")(/|$)"
    command = [binary, "--benchmark_format=json", "--benchmark_filter=" + pattern,
               "--benchmark_repetitions=%d" % repetitions, "--benchmark_report_aggregates_only=true"]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        return None, done.stderr.strip().splitlines()[-1:] or ["exit %d" % done.returncode]
    medians = {}
    for entry in json.loads(done.stdout)["benchmarks"]:
        if entry.get("aggregate_name", "median") == "median" and entry.get("run_type") != "iteration":
            medians[entry["run_name"]] = entry
        elif entry.get("run_type") == "iteration" and entry["run_name"] not in medians:
            medians[entry["run_name"]] = entry
    return medians, None


def run_program(binary, arguments):
    """The output of a measuring program that prints its own table."""
    done = subprocess.run([binary] + arguments, capture_output=True, text=True)
    if done.returncode != 0:
        return None, (done.stderr.strip().splitlines() or ["exit %d" % done.returncode])[-1:]
    return done.stdout, None


def value(entry, spec):
    field = spec["value"]
    number = entry[field]
    if field in ("real_time", "cpu_time"):
        number = number * TO_NS[entry["time_unit"]] / TO_NS[spec["unit"]]
    return number * spec.get("scale", 1.0)


def main():
    bench_dir = sys.argv[1]
    repetitions = int(sys.argv[sys.argv.index("--repetitions") + 1]) if "--repetitions" in sys.argv else 5
    specs = json.load(open(os.path.join(HERE, "targets.json")))
    results = {}
    outputs = {}
    for spec in specs:
        if "program" in spec:
            key = (spec["program"], tuple(spec["arguments"]))
            if key not in outputs:
                outputs[key] = run_program(os.path.join(bench_dir, "bench_" + spec["program"]), spec["arguments"])
    for binary in dict.fromkeys(spec["binary"] for spec in specs if "binary" in spec):
        names = {name for spec in specs if spec.get("binary") == binary
                 for name in ([spec["benchmark"]] if "benchmark" in spec else spec["ratio"])}
        results[binary] = run(os.path.join(bench_dir, "bench_" + binary), names, repetitions)

    rows, missed, unmeasured = [], 0, 0
    for spec in specs:
        if "program" in spec:
            text, error = outputs[(spec["program"], tuple(spec["arguments"]))]
        else:
            medians, error = results[spec["binary"]]
        try:
            if error:
                raise KeyError(error[0])
            if "program" in spec:
                found = re.search(spec["pattern"], text, re.MULTILINE)
                if not found:
                    raise KeyError("no such line")
                number = float(found.group(1))
            elif "ratio" in spec:
                a, b = (medians[name]["real_time"] for name in spec["ratio"])
                number = a / b
            else:
                number = value(medians[spec["benchmark"]], spec)
            shown = ("%.3g" % number) + (" " + spec["unit"] if spec["unit"] else "")
        except KeyError as missing:
            number, shown = None, "not measured (%s)" % missing
            unmeasured += 1
        target = spec.get("target", "")
        verdict = ""
        if target:
            op, limit = target.split()
            met = number is not None and COMPARE[op](number, float(limit))
            verdict = "met" if met else "MISSED"
            missed += not met
            target = target + (" " + spec["unit"] if spec["unit"] else "")
        rows.append((spec["figure"], shown, target, verdict))

    widths = [max(len(row[i]) for row in rows + [("figure", "median", "target", "")]) for i in range(4)]
    line = lambda cells: "  ".join(cell.ljust(width) for cell, width in zip(cells, widths)).rstrip()
    print(line(("figure", "median", "target", "")))
    print(line(tuple("-" * width for width in widths)))
    for row in rows:
        print(line(row))
    print("\n%d of %d targets missed" % (missed, sum(1 for spec in specs if "target" in spec)))
    if unmeasured:
        print("%d of %d figures not measured" % (unmeasured, len(specs)))
        sys.exit(1)


if __name__ == "__main__":
    main()
