#!/usr/bin/python3
"""Whether two builds store the same project bytes, apart from the clock.

A project records when its items were made, so two runs of one build never write the same file:
given FIRST and SECOND, projects of two runs of one build, and OTHER, the project of the other build
made the same way (trace_import_road.py --save, to files of one name in different folders), prints
the bytes where OTHER differs from FIRST at places where FIRST and SECOND agree. None means the
builds store the same bytes but the run's dates.

  usage: compare_projects.py FIRST SECOND OTHER
"""
import sys


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    first, second, other = (open(path, "rb").read() for path in sys.argv[1:])
    if len(first) != len(second):
        sys.exit(f"the two runs of one build wrote {len(first)} and {len(second)} bytes: nothing to compare against")
    if len(other) != len(first):
        print(f"the other build wrote {len(other)} bytes, against {len(first)}")
        return 1
    clock = sum(1 for a, b in zip(first, second) if a != b)
    differing = [at for at, (a, b, c) in enumerate(zip(first, second, other)) if a == b and c != a]
    print(f"{len(first)} bytes; {clock} differ between the two runs of one build (their dates); "
          f"{len(differing)} differ in the other build besides")
    for at in differing[:20]:
        print(f"  byte {at}: {first[at]:#04x} against {other[at]:#04x}")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
