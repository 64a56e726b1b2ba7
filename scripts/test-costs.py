#!/usr/bin/env python3
"""The seconds each ctest test of a CI run took, kept in scripts/test-costs.txt, so that a fresh
build's ctest starts the longest tests first.

ctest orders a parallel run by each test's cost, which it learns from the runs made in the same
build folder (Testing/Temporary/CTestCostData.txt). A fresh clone has none, and ctest then starts
the tests in the order they were added: the longest process roads came last and ran on alone at
the end of the run while the other core waited.

    scripts/test-costs.py update <ctest output>...
        Writes scripts/test-costs.txt from the output of one or more runs of scripts/test.sh (or
        of ctest), each test's seconds being the mean of its first tries. Tests the runs do not
        name keep the seconds the file gave them.
    scripts/test-costs.py seed <build folder>
        Writes the build folder's cost data from scripts/test-costs.txt, unless ctest has learned
        its own there already. A test the file does not name (a new one) gets the cost of the
        longest test of its kind, so it is not left to the end either: a window-driving test
        (label gui) that of the longest window-driving test, another that of the median test.

The file holds one test a line, "<name> <seconds>".
"""
import json
import os
import re
import statistics
import subprocess
import sys

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "test-costs.txt")
RESULT = re.compile(r"^\s*\d+/\d+\s+Test\s+#\d+: (\S+) \.+\s*(?:\*{3})?\w+.*?([\d.]+) sec")


def read_table():
    costs = {}
    if os.path.exists(TABLE):
        with open(TABLE) as stream:
            for line in stream:
                parts = line.split()
                if len(parts) == 2:
                    costs[parts[0]] = float(parts[1])
    return costs


def update(logs):
    costs = read_table()
    seen = {}
    for log in logs:
        first = {}
        with open(log, errors="replace") as stream:
            for line in stream:
                match = RESULT.match(line)
                # The numbered line is a test's first try; a retry's line has no number.
                if match and match.group(1) not in first:
                    first[match.group(1)] = float(match.group(2))
        for name, seconds in first.items():
            seen.setdefault(name, []).append(seconds)
    for name, times in seen.items():
        costs[name] = statistics.mean(times)
    with open(TABLE, "w") as stream:
        for name in sorted(costs):
            stream.write(f"{name} {costs[name]:.1f}\n")
    return 0


def seed(build):
    data = os.path.join(build, "Testing", "Temporary", "CTestCostData.txt")
    if os.path.exists(data):
        return 0
    shown = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                           capture_output=True, text=True).stdout
    tests = []
    for test in json.loads(shown).get("tests", []):
        labels = []
        for prop in test.get("properties", []):
            if prop.get("name") == "LABELS":
                labels = prop.get("value", [])
        tests.append((test["name"], "gui" in labels))
    costs = read_table()
    known = {gui: [costs[name] for name, kind in tests if kind == gui and name in costs]
             for gui in (True, False)}
    fallback = {True: max(known[True], default=200.0),
                False: statistics.median(known[False]) if known[False] else 1.0}
    os.makedirs(os.path.dirname(data), exist_ok=True)
    with open(data, "w") as stream:
        for name, gui in tests:
            # One earlier run a test: ctest averages the runs it makes itself into that.
            stream.write(f"{name} 1 {costs.get(name, fallback[gui]):.1f}\n")
        stream.write("---\n")
    return 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "update":
        return update(argv[2:])
    if len(argv) == 3 and argv[1] == "seed":
        return seed(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
