#!/usr/bin/env python3
"""Names the tests of a ctest run that passed only on a later try, from the run's output.

    scripts/retried-tests.py <ctest output>

ctest with --repeat until-pass prints a test's first failure on a numbered line ("12/259 Test #40:
Name ....***Failed") and each later try on an unnumbered one ("    Test #40: Name ....   Passed").
Every failed try's output is kept by --output-on-failure, so the GoogleTest cases that failed on
that try are named too ("[  FAILED  ] Suite.Case" lines between the failure and the next test).
Prints one line, "test.sh: passed only on a retry: ..." or "test.sh: no test needed a retry",
and exits 0 either way: the failures themselves are ctest's to count.
"""
import re
import sys

RESULT = re.compile(r"^(?:\s*\d+/\d+)?\s*Test\s+#(\d+): (\S+) \.+\s*(\*{3})?(\w+)")
FAILED_CASE = re.compile(r"^\[  FAILED  \] ([\w/.]+)(?:, where|\s*\(|$)")


def main():
    with open(sys.argv[1], errors="replace") as stream:
        lines = stream.read().splitlines()
    failed_first = {}   # test name -> GoogleTest cases that failed before it passed
    passed_later = set()
    current = None
    for line in lines:
        match = RESULT.match(line)
        if match:
            name, passed = match.group(2), match.group(4) == "Passed"
            if passed and name in failed_first:
                passed_later.add(name)
            elif not passed:
                failed_first.setdefault(name, [])
                current = name
                continue
            current = None
            continue
        case = FAILED_CASE.match(line)
        if case and current and case.group(1) not in failed_first[current]:
            failed_first[current].append(case.group(1))
    retried = [name for name in failed_first if name in passed_later]
    if not retried:
        print("test.sh: no test needed a retry")
        return 0
    described = []
    for name in retried:
        cases = failed_first[name]
        described.append(f"{name} ({', '.join(cases)})" if cases else name)
    print(f"test.sh: passed only on a retry ({len(retried)}): " + "; ".join(described))
    return 0


if __name__ == "__main__":
    sys.exit(main())
