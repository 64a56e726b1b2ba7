#!/usr/bin/python3
"""Cut positions of the built-in enzymes in one sequence, computed by EMBOSS restrict.

Usage: expected_from_restrict.py BuiltInEnzymes.inc SEQUENCE.fasta [circular]

Writes the table's rows as an EMBOSS enzyme data file (the enzymes renamed E0, E1, ... by row so
that restrict reports them under our rows rather than under its isoschizomer names), runs
restrict on the linear sequence and prints one line per row: the row index and the sorted
distinct top-strand cut positions ("5prime" of restrict's table, the number of bases left of the
cut), nothing after the index when the enzyme does not cut.

Our cuts count the bases left of the cut from the site's 5' end, 0 to n; EMBOSS counts the same
but has no cut 0 (before the site is -1), so a cut of 0 is written as -1.

With "circular" restrict runs with -plasmid, which lets sites wrap over the end into the start,
and every position is taken modulo the sequence's length (restrict writes a cut at the origin as
the length).
"""
import os
import re
import subprocess
import sys
import tempfile

ROW = re.compile(r'\{"([^"]+)", "([^"]+)", (-?\d+), (-?\d+), (-?\d+), (-?\d+), (-?\d+), (-?\d+), (\w+)\}')


def emboss_cut(cut):
    """EMBOSS numbers cuts without a zero: after base c is c, and before the first base is -1."""
    return cut if cut > 0 else -1


def main():
    rows = [ROW.match(line).groups() for line in open(sys.argv[1]) if line.startswith("{")]
    with tempfile.TemporaryDirectory() as folder:
        datafile = os.path.join(folder, "enzymes.enz")
        with open(datafile, "w") as out:
            out.write("# built-in table\n")
            for index, row in enumerate(rows):
                site, top, bottom = row[1].upper(), int(row[6]), int(row[7])
                blunt = 1 if top == bottom else 0
                out.write(f"E{index}\t{site}\t{len(site)}\t2\t{blunt}\t{emboss_cut(top)}\t{emboss_cut(bottom)}\t0\t0\n")
        circular = len(sys.argv) > 3 and sys.argv[3] == "circular"
        report = subprocess.run(
            ["restrict", "-sequence", sys.argv[2], "-datafile", datafile, "-enzymes", "all",
             "-sitelen", "2", "-nocommercial", "-nolimit", "-outfile", "stdout", "-auto"]
            + (["-plasmid"] if circular else []),
            check=True, capture_output=True, text=True).stdout
    length = sum(len(line.strip()) for line in open(sys.argv[2]) if not line.startswith(">"))
    cuts = {index: set() for index in range(len(rows))}
    for line in report.splitlines():
        fields = line.split()
        if len(fields) >= 7 and fields[3].startswith("E") and fields[3][1:].isdigit():
            position = int(fields[5])
            cuts[int(fields[3][1:])].add(position % length if circular else position)
    for index in range(len(rows)):
        print(" ".join([str(index)] + [str(p) for p in sorted(cuts[index])]))


if __name__ == "__main__":
    main()
