#!/usr/bin/env python3
"""Checks that the product code (every library and program, not the tests, fuzz targets or
benchmarks) still compiles with Debian's g++, the compiler users build with: each compile command
of a build folder runs again as `g++ -fsyntax-only`, without the clang-only options.

Usage: gcc_check.py <build folder> [jobs]
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Options of the clang build that g++ lacks or that only instrument: dropped (with their argument
# where they take one).
DROPPED = re.compile(r"^(-fsanitize|-fno-sanitize|-fpch-|-Wno-enum-constexpr-conversion$|-D__SANITIZE_ADDRESS__)")
DROPPED_WITH_ARGUMENT = {"-o", "-Xclang"}
NOT_PRODUCT = re.compile(r"(^|/)(tests|fuzz|bench)(/|$)|Tests_\d+\.cpp$|Paths\.cpp$|cmake_pch\.hxx\.cxx$")


def gcc_command(entry):
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    result = ["g++"]
    skip = False
    for argument in arguments[1:]:
        if skip:
            skip = False
        elif argument in DROPPED_WITH_ARGUMENT:
            skip = True
        elif not DROPPED.match(argument) and argument != "-c":
            result.append(argument)
    return result + ["-fsyntax-only"]


def main():
    build = os.path.abspath(sys.argv[1])
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    with open(os.path.join(build, "compile_commands.json")) as stream:
        entries = [entry for entry in json.load(stream)
                   if entry["file"].endswith(".cpp")
                   and not NOT_PRODUCT.search(os.path.relpath(entry["file"], build))
                   and not NOT_PRODUCT.search(os.path.relpath(entry["file"], source))]

    def check(entry):
        run = subprocess.run(gcc_command(entry), cwd=entry["directory"], capture_output=True, text=True)
        return entry["file"], run.returncode, run.stderr

    failed = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, status, errors in pool.map(check, entries):
            if status != 0:
                failed += 1
                sys.stderr.write(errors)
                print(f"gcc_check: {name} does not compile with g++")
    print(f"gcc_check: {len(entries) - failed} of {len(entries)} product files compile with g++")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
