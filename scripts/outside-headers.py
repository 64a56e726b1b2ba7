#!/usr/bin/env python3
"""Lists the outside headers (the standard library's, Qt's, Boost's, the system's) that a set of
source files reaches, through their own includes and those of the project's headers they include,
in the order they are first met. scripts/compile-alone.sh precompiles them once a target, so that
checking each file on its own costs its own code and the project's headers, not Qt's and Boost's
again and again.

    scripts/outside-headers.py <source root> <file>...

Only includes that every compile of the file reads are listed: an include inside a conditional
block other than the header's guard is left out, since the precompiled header would otherwise
read what the file itself may skip. A header that resolves inside the source root (by its path
from the root or from the including file's folder) is the project's, and is followed, never
listed: the check must still see a file that forgets to include one of the project's headers.
Headers whose macros would change what a file that never asked for them means are left out (see
left_out and the Qt rule in outside_headers).
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CONDITIONAL_OPEN = re.compile(r'^\s*#\s*(if|ifdef|ifndef)\b')
CONDITIONAL_CLOSE = re.compile(r'^\s*#\s*endif\b')
GUARD_OPEN = re.compile(r'^\s*#\s*ifndef\s+(\w+)')
DEFINE = re.compile(r'^\s*#\s*define\s+(\w+)')
DIRECTIVE = re.compile(r'^\s*#')


def unconditional_includes(path):
    """The (kind, name) of each include the file reads whatever the macros are."""
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            lines = source.read().splitlines()
    except OSError:
        return []
    # A header guard is the first directive (#ifndef X) followed by #define X: its block is the
    # whole file, not a condition.
    guard_line = None
    directives = [i for i, line in enumerate(lines) if DIRECTIVE.match(line)]
    if len(directives) >= 2:
        first, second = lines[directives[0]], lines[directives[1]]
        opened, defined = GUARD_OPEN.match(first), DEFINE.match(second)
        if opened and defined and opened.group(1) == defined.group(1):
            guard_line = directives[0]
    found = []
    depth = 0
    for number, line in enumerate(lines):
        if CONDITIONAL_OPEN.match(line):
            if number != guard_line:
                depth += 1
            continue
        if CONDITIONAL_CLOSE.match(line):
            depth = max(0, depth - 1)
            continue
        match = INCLUDE.match(line)
        if match and depth == 0:
            found.append((match.group(1), match.group(2)))
    return found


def project_header(root, including_file, kind, name):
    """The project's file an include names, or None when it is an outside header."""
    candidates = [os.path.join(root, name)]
    if kind == '"':
        candidates.insert(0, os.path.join(os.path.dirname(including_file), name))
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.normpath(candidate)
    return None


def reached_headers(root, path, includes_of, reached_files=None):
    """The outside headers one file reaches, in the order they are first met. The project's files
    it reads (itself and the headers followed) are added to reached_files when one is given."""
    listed, seen = [], set()
    pending, visited = [path], set()
    while pending:
        current = pending.pop(0)
        if current in visited:
            continue
        visited.add(current)
        if reached_files is not None:
            reached_files.add(current)
        if current not in includes_of:
            includes_of[current] = unconditional_includes(current)
        for kind, name in includes_of[current]:
            inside = project_header(root, current, kind, name)
            if inside:
                pending.append(inside)
            elif kind == "<" and name not in seen:
                # A quoted include that resolves nowhere in the tree is a generated file (moc's,
                # the resources'): it is the build's, not an outside library's.
                seen.add(name)
                listed.append(name)
    return listed


def is_qt(name):
    return re.match(r"(Qt\w*/)?Q[A-Z]|Qt\w*$", name) is not None


def left_out(name):
    # X11's headers define None, Status, Bool and the like as macros, and Boost's .ipp files are
    # implementation parts without guards that a file includes exactly once: neither can be read
    # ahead of a file that did not ask for it. The benchmark library's header defines a static
    # object whose initializer calls into the library, which every file reading it ahead would then
    # have to link.
    return name.startswith(("X11/", "xcb/")) or name.endswith(".ipp") or name.startswith("benchmark/")


# The macros Qt's headers define that a file that never includes Qt may use as ordinary names.
QT_KEYWORDS = re.compile(r"\b(emit|signals|slots|foreach|forever)\b")


def uses_qt_keywords(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            return QT_KEYWORDS.search(source.read()) is not None
    except OSError:
        return False


def outside_headers(root, files):
    includes_of = {}
    listed, seen = [], set()
    # The project's files that the sources not reading Qt reach.
    without_qt = set()
    for path in (os.path.abspath(f) for f in files):
        reached_files = set()
        reached = reached_headers(root, path, includes_of, reached_files)
        if not any(is_qt(name) for name in reached):
            without_qt |= reached_files
        for name in reached:
            if name not in seen:
                seen.add(name)
                listed.append(name)
    # Qt's headers define emit, slots and signals (and foreach, forever) as macros, which would
    # change what a file that never includes Qt means where it uses them as names: Qt's headers
    # are read ahead of every file only when no file without Qt, nor a project header it reads,
    # spells one of them (in code or in a comment alike, to be safe). Most targets that mix files
    # with and without Qt spell none, and their Qt files then no longer parse Qt each.
    qt_ahead = not any(uses_qt_keywords(path) for path in without_qt)
    return [name for name in listed
            if not left_out(name) and (qt_ahead or not is_qt(name))]


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1])
    for name in outside_headers(root, argv[2:]):
        print(f"<{name}>")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
