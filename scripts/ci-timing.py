#!/usr/bin/env python3
"""Where a scripts/test.sh run spent its time: the share of each step, the slowest build steps and
folders (from the build folder's .ninja_log) and the slowest tests (from the run's ctest output).

    scripts/ci-timing.py <log of the run> [<build folder>]

Measure the way CI runs, on a fresh clone with an empty compiler cache, pinned to two cores:

    git clone . /tmp/ci-clone && cd /tmp/ci-clone
    CCACHE_DIR=$(mktemp -d) taskset -c 0,1 bash .ci/run > /tmp/ci-run.log 2>&1
    scripts/ci-timing.py /tmp/ci-run.log build-test

Steps that ran in parallel add up to more than the wall time: the build figures are the
compiler's and linker's own times, the sum over both cores.
"""
import collections
import os
import re
import sys


def steps(log_text):
    return [(m.group(1), int(m.group(2)))
            for m in re.finditer(r"^test\.sh: (.+) took (\d+) s$", log_text, re.M)]


def ninja_entries(build_dir):
    path = os.path.join(build_dir, ".ninja_log")
    if not os.path.exists(path):
        return []
    entries = {}
    edges = set()
    with open(path) as log:
        for line in log:
            if line.startswith("#"):
                continue
            start, end, _, output, command = line.rstrip("\n").split("\t")
            # A step with several outputs (moc's) is logged once an output: count it once.
            if (start, end, command) in edges:
                continue
            edges.add((start, end, command))
            # A step run again (a rebuild) counts once, with its last time.
            entries[output] = (int(end) - int(start)) / 1000.0
    return sorted(entries.items(), key=lambda item: -item[1])


def target_of(output):
    match = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    return match.group(1) if match else output


def tests(log_text):
    found = re.findall(r"Test\s+#\d+: (\S+) \.+.*?([\d.]+) sec", log_text)
    return sorted(((name, float(seconds)) for name, seconds in found), key=lambda item: -item[1])


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    with open(sys.argv[1], errors="replace") as log:
        text = log.read()
    total = sum(seconds for _, seconds in steps(text))
    print("Steps")
    for name, seconds in steps(text):
        share = 100.0 * seconds / total if total else 0
        print(f"  {name:<16} {seconds:6d} s  {seconds / 60:5.1f} min  {share:5.1f} %")
    print(f"  {'all':<16} {total:6d} s  {total / 60:5.1f} min")

    if len(sys.argv) > 2:
        entries = ninja_entries(sys.argv[2])
        if entries:
            build = sum(seconds for _, seconds in entries)
            links = sum(seconds for output, seconds in entries if not output.endswith(".o"))
            print(f"\nBuild steps: {len(entries)}, {build:.0f} s of compiler and linker time "
                  f"({links:.0f} s not compiling)")
            print("Slowest steps")
            for output, seconds in entries[:20]:
                print(f"  {seconds:7.1f} s  {output}")
            per_target = collections.Counter()
            counts = collections.Counter()
            for output, seconds in entries:
                per_target[target_of(output)] += seconds
                counts[target_of(output)] += 1
            print("Slowest targets")
            for target, seconds in per_target.most_common(20):
                print(f"  {seconds:7.1f} s  {counts[target]:4d} steps  {target}")

    slow = tests(text)
    if slow:
        print(f"\nTests: {len(slow)}, {sum(s for _, s in slow):.0f} s in all; the slowest")
        for name, seconds in slow[:15]:
            print(f"  {seconds:7.1f} s  {name}")


if __name__ == "__main__":
    main()
