#!/usr/bin/env python3
"""Groups the targets of a compile-alone build folder by the compile flags their files are checked
with, so that each group precompiles its outside headers once (cmake/RwTargets.cmake,
rw_precompile_outside_headers) instead of each target on its own.

    scripts/alone-pch-groups.py <build folder>

Reads <build folder>/build.ninja, configured with RW_ALONE_PCH=ON and no groups yet, and writes
<build folder>/alone-pch-groups.cmake. A precompiled header may only be read by a compile with the
flags it was made with: the same definitions, options and include folders (a folder one target
searches and another does not would let a file find an outside header it cannot find on its own).
The folder moc writes a target's generated sources to is left out of the comparison: it holds only
moc's output, never an outside header. A target whose files are checked with more than one set
of flags (a file with options of its own) is grouped by the set most of its files have; the files
with options of their own read no precompiled header (RwTargets.cmake).
"""
import collections
import re
import sys

EDGE = re.compile(r"^build ([^:]+\.o): (C|CXX)_COMPILER__(\S+)_[A-Za-z]+ ")
VARIABLE = re.compile(r"^  (DEFINES|FLAGS|INCLUDES) = (.*)$")
AUTOGEN = re.compile(r"-I\S*_autogen/include\S*")


def object_flags(ninja):
    """(target, key) for each object edge of the build file."""
    found = []
    current = None
    with open(ninja, errors="replace") as stream:
        for line in stream:
            edge = EDGE.match(line)
            if edge:
                current = {"target": edge.group(3), "language": edge.group(2)}
                found.append(current)
                continue
            if current is None:
                continue
            variable = VARIABLE.match(line)
            if variable:
                value = variable.group(2)
                if variable.group(1) == "INCLUDES":
                    value = " ".join(AUTOGEN.sub("", value).split())
                current[variable.group(1)] = value
            elif not line.startswith("  "):
                current = None
    return [(o["target"], (o["language"], o.get("DEFINES", ""), o.get("FLAGS", ""), o.get("INCLUDES", "")))
            for o in found]


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = argv[1]
    keys_of = collections.defaultdict(collections.Counter)
    for target, key in object_flags(f"{build}/build.ninja"):
        if key[0] == "CXX":
            keys_of[target][key] += 1
    groups = collections.defaultdict(list)
    for target in sorted(keys_of):
        groups[keys_of[target].most_common(1)[0][0]].append(target)
    with open(f"{build}/alone-pch-groups.cmake", "w") as out:
        out.write("# Written by scripts/alone-pch-groups.py: targets whose files are checked with the same flags.\n")
        names = []
        for number, key in enumerate(sorted(groups, key=lambda k: groups[k][0])):
            name = f"RW_ALONE_PCH_GROUP_{number}"
            names.append(name)
            out.write(f"set({name} {' '.join(groups[key])})\n")
        out.write(f"set(RW_ALONE_PCH_GROUP_NAMES {' '.join(names)})\n")
    print(f"alone-pch-groups: {len(keys_of)} targets, {len(groups)} sets of flags")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
