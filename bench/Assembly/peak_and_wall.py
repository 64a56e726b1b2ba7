#!/usr/bin/env python3
"""The peak resident memory of Readweaver's own road of an assembly beside its wall time, for one
program or two taken in turns (A B A B ...), so that a change of memory is judged on the same
processors and the same load as the time it costs, and with the contigs compared byte for byte.

Each round runs readweaver_road.py (the program unseen, the reads opened, assembled and exported
over the scripting socket) and prints one line: the program's label, the import's and the
assembly's wall seconds, the highest resident memory of each (read every tenth of a second), the
kernel's high-water mark of the whole run, the contigs, and whether contigs.fasta is byte for byte
the first round's. With --trace-dir each round also writes its resident memory over time
(ROUND.rss: "seconds MB") for a plot of where the memory climbs.

  usage: taskset -c 9-12 peak_and_wall.py --client build-dev/tools/rwscript --rounds 2
             --program base=/path/to/old/Readweaver --program new=build-dev/applications/Readweaver/Readweaver
             READS.fasta WORK_DIR

MALLOC_ARENA_MAX in the environment overrides the program's own arena cap; leave it unset to
measure the program as a user runs it.

28,000 reads of a 2.4 Mb bacterial region (make_reads.py --reads 28000 --slice), four processors
(taskset -c 9-12), machine at load 20 to 30, two rounds in turns, 196 contigs byte-identical in
every round:
  before the arena cap and the page hand-backs  peak 984 and 970 MB, import+assembly 99.6 and 106.2 s
  after                                          peak 757 and 792 MB, import+assembly 103.2 and 103.5 s
The traces (--trace-dir) show where it went: before, the resident memory only climbed, from 520 MB
after the import through the passes to 870 MB, and to 976 MB with the ReAligner's profiles on top
of the comparing threads' kept scratch, and 919 MB stayed resident after the assembly; after, each
pass starts from what the project holds (450 to 550 MB), the peak is the last passes' word lists
(every item's words, eight bytes a word, and the pass's sorted listing of them, about 160 MB each,
with the sort's second buffer for a while), the ReAligner climbs from 415 to 555 MB, and 382 MB
stay. The import itself ends at 240 MB (about 220 MB of the project's objects for 20 MB of bases
and qualities); the 660 to 710 MB seconds later are the first pass's word lists of every read.
On fourteen processors (taskset -c 1-14), one round each in turns: before 1,642 MB and 88.1 s,
after 1,159 MB and 68.2 s, after with MALLOC_ARENA_MAX=64 (the hand-backs without the cap)
1,592 MB and 74.8 s: the two arenas cost no time there, and most of the saving is theirs. Each
comparing thread still keeps about 40 MB of scratch sized for the longest contig it compared (the
band's per-base cost rows) until the passes end.
"""
import argparse
import filecmp
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run_road(program, client, reads, out, trace):
    command = [sys.executable, os.path.join(HERE, "readweaver_road.py"), "--program", program, "--client", client,
               reads, out]
    if trace:
        command += ["--rss-trace", trace]
    text = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    figures = {}
    for line in text.splitlines():
        fields = line.split()
        if fields and fields[0] in ("import", "assemble") and len(fields) >= 6:
            figures[fields[0]] = (float(fields[1]), float(fields[4]))
        elif line.startswith("peak RSS"):
            figures["peak"] = float(fields[2])
        elif (found := re.match(r"reads (\d+) contigs (\d+)", line)):
            figures["contigs"] = int(found.group(2))
    return figures, text


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", action="append", required=True, metavar="LABEL=PATH",
                        help="a Readweaver program under a label; two or more are taken in turns")
    parser.add_argument("--client", required=True, help="the rwscript program")
    parser.add_argument("--rounds", type=int, default=2, help="runs of each program (2)")
    parser.add_argument("--trace-dir", help="write each round's resident memory over time here")
    parser.add_argument("reads")
    parser.add_argument("work")
    args = parser.parse_args()
    programs = []
    for given in args.program:
        label, _, path = given.partition("=")
        if not path:
            label, path = os.path.basename(given), given
        programs.append((label, os.path.abspath(path)))
    client, reads = os.path.abspath(args.client), os.path.abspath(args.reads)
    os.makedirs(args.work, exist_ok=True)
    if args.trace_dir:
        os.makedirs(args.trace_dir, exist_ok=True)

    print(f"{'program':<10} {'round':>5} {'import_s':>9} {'asm_s':>7} {'total_s':>8} {'imp_MB':>7} {'asm_MB':>7} "
          f"{'peak_MB':>8} {'contigs':>7}  same")
    first = None
    for round_number in range(1, args.rounds + 1):
        for label, path in programs:
            name = f"{label}-{round_number}"
            out = os.path.join(args.work, name)
            trace = os.path.join(args.trace_dir, name + ".rss") if args.trace_dir else None
            figures, text = run_road(path, client, reads, out, trace)
            if "import" not in figures or "assemble" not in figures:
                sys.exit(f"{name}: the road printed no phases:\n{text}")
            contigs = os.path.join(out, "contigs.fasta")
            first = first or contigs
            same = "yes" if filecmp.cmp(first, contigs, shallow=False) else "NO"
            (import_s, import_mb), (asm_s, asm_mb) = figures["import"], figures["assemble"]
            print(f"{label:<10} {round_number:>5} {import_s:>9.1f} {asm_s:>7.1f} {import_s + asm_s:>8.1f} "
                  f"{import_mb:>7.0f} {asm_mb:>7.0f} {figures.get('peak', 0):>8.0f} {figures.get('contigs', 0):>7}  {same}",
                  flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
