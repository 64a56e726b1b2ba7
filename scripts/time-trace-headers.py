#!/usr/bin/env python3
"""Sums clang's -ftime-trace files over many compiles: where the front end's time goes, header by
header, so that the headers that cost most across many files can be found and cut.

    scripts/time-trace-headers.py [--top N] <trace.json>...

Make the traces by compiling a sample of files with their commands from compile_commands.json
plus -ftime-trace=<file.json> (CI's configuration: scripts/test.sh's build folder). Prints the
compiler's totals (front end, back end, template instantiation), then each header's time summed
over the files: inclusive (with what it includes, charged where the header is first read in a
file) and exclusive (its own text), with the number of files that read it; then the outside headers
parsed outside any precompiled header (a group whose header leaves them out, or a file with no
precompiled header), by their library.
"""
import argparse
import collections
import json
import os


def source_spans(events):
    """(start, end, header) of each header read, from the trace's begin/end pairs."""
    sources = [e for e in events if e.get("name") == "Source"]
    spans = []
    # clang writes each header's begin and end events next to each other, the nested ones first.
    for begin, end in zip(sources[0::2], sources[1::2]):
        if begin.get("ph") != "b" or end.get("ph") != "e":
            raise ValueError("unpaired Source events")
        spans.append((begin["ts"], end["ts"], os.path.normpath(begin["args"]["detail"])))
    spans.sort(key=lambda span: (span[0], -span[1]))
    return spans


def outside_library(header):
    parts = header.split("/")
    if "qt5" in parts:
        index = parts.index("qt5")
        return "qt5/" + parts[index + 1] if index + 1 < len(parts) else "qt5"
    return parts[3] if len(parts) > 3 else header


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--top", type=int, default=40)
    parser.add_argument("traces", nargs="+")
    options = parser.parse_args()

    totals = collections.Counter()
    inclusive = collections.Counter()
    exclusive = collections.Counter()
    files_reading = collections.Counter()
    outside = collections.Counter()
    for trace in options.traces:
        with open(trace) as stream:
            events = json.load(stream)["traceEvents"]
        for event in events:
            name = event.get("name", "")
            if event.get("ph") == "X" and name.startswith("Total "):
                totals[name[len("Total "):]] += event["dur"] / 1e6
        stack = []
        seen = set()
        for start, end, header in source_spans(events):
            while stack and stack[-1][1] <= start:
                stack.pop()
            seconds = (end - start) / 1e6
            inclusive[header] += seconds
            exclusive[header] += seconds
            if stack:
                exclusive[stack[-1][2]] -= seconds
            if header.startswith("/usr/") and not any(h.startswith("/usr/") for _, _, h in stack):
                outside[outside_library(header)] += seconds
            if header not in seen:
                seen.add(header)
                files_reading[header] += 1
            stack.append((start, end, header))

    count = len(options.traces)
    print(f"{count} compiles")
    for name in ("ExecuteCompiler", "Frontend", "Backend", "Source", "InstantiateFunction",
                 "InstantiateClass", "PerformPendingInstantiations", "CodeGenPasses", "OptModule"):
        print(f"  {totals[name]:9.1f} s  {totals[name] / count:6.2f} s a file  {name}")
    print("\nheaders by inclusive seconds over all files (files reading it, exclusive seconds):")
    for header, seconds in inclusive.most_common(options.top):
        print(f"  {seconds:8.1f} s  {files_reading[header]:5d}  {exclusive[header]:7.1f}  {header}")
    print("\nheaders by exclusive seconds:")
    for header, seconds in exclusive.most_common(options.top):
        print(f"  {seconds:8.1f} s  {files_reading[header]:5d}  {header}")
    print("\noutside headers parsed in the compiles themselves (not precompiled), by library:")
    for library, seconds in outside.most_common(options.top):
        print(f"  {seconds:8.1f} s  {library}")


if __name__ == "__main__":
    main()
