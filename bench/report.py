#!/usr/bin/python3
"""Runs the benchmarks named in targets.json and prints one table of figure,
median and target. A figure with "desktop": "wayland" is measured under the
Wayland test desktop, whose environment (the export lines of
tools/wayland-desktop.sh env) is in the file --wayland-env names.

    report.py BENCH_DIR [--repetitions N] [--wayland-env FILE]
"""
import json
import operator
import os
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
COMPARE = {"<": operator.lt, "<=": operator.le, ">": operator.gt, ">=": operator.ge, "==": operator.eq}


def wayland_environment(path):
    """The process environment changed as the export and unset lines of path say."""
    environment = dict(os.environ)
    for line in open(path):
        words = shlex.split(line)
        if words[:1] == ["export"] and "=" in words[1]:
            name, value = words[1].split("=", 1)
            environment[name] = value
        elif words[:1] == ["unset"]:
            for name in words[1:]:
                environment.pop(name, None)
    return environment


def run(binary, names, repetitions, environment):
    """The median of every benchmark of one program, by run name."""
    pattern = "^(" + "|".join(name.split("/")[0] for name in names) + ")(/|$)"
    command = [binary, "--benchmark_format=json", "--benchmark_filter=" + pattern,
               "--benchmark_repetitions=%d" % repetitions, "--benchmark_report_aggregates_only=true"]
    done = subprocess.run(command, capture_output=True, text=True, env=environment)
    if done.returncode != 0:
        return None, done.stderr.strip().splitlines()[-1:] or ["exit %d" % done.returncode]
    medians = {}
    for entry in json.loads(done.stdout)["benchmarks"]:
        if entry.get("aggregate_name", "median") == "median" and entry.get("run_type") != "iteration":
            medians[entry["run_name"]] = entry
        elif entry.get("run_type") == "iteration" and entry["run_name"] not in medians:
            medians[entry["run_name"]] = entry
    return medians, None


def run_program(binary, arguments, environment):
    """The output of a measuring program that prints its own table."""
    done = subprocess.run([binary] + arguments, capture_output=True, text=True, env=environment)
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
    environments = {"x11": dict(os.environ)}
    if "--wayland-env" in sys.argv:
        environments["wayland"] = wayland_environment(sys.argv[sys.argv.index("--wayland-env") + 1])
    desktop = lambda spec: spec.get("desktop", "x11")
    results = {}
    outputs = {}
    for spec in specs:
        if desktop(spec) not in environments:
            continue
        if "program" in spec:
            key = (spec["program"], tuple(spec["arguments"]), desktop(spec))
            if key not in outputs:
                outputs[key] = run_program(os.path.join(bench_dir, "bench_" + spec["program"]), spec["arguments"],
                                           environments[desktop(spec)])
    for binary, where in dict.fromkeys((spec["binary"], desktop(spec)) for spec in specs
                                       if "binary" in spec and desktop(spec) in environments):
        names = {name for spec in specs if spec.get("binary") == binary and desktop(spec) == where
                 for name in ([spec["benchmark"]] if "benchmark" in spec else spec["ratio"])}
        results[(binary, where)] = run(os.path.join(bench_dir, "bench_" + binary), names, repetitions,
                                       environments[where])

    rows, missed, unmeasured = [], 0, 0
    for spec in specs:
        if desktop(spec) not in environments:
            text = medians = None
            error = ["no %s desktop given" % desktop(spec)]
        elif "program" in spec:
            text, error = outputs[(spec["program"], tuple(spec["arguments"]), desktop(spec))]
        else:
            medians, error = results[(spec["binary"], desktop(spec))]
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
