#!/usr/bin/python3
"""Cut positions of the built-in enzymes in one sequence, computed by Biopython's Bio.Restriction.

Usage: expected_from_biopython.py BuiltInEnzymes.inc SEQUENCE [linear] [circular]

SEQUENCE is a FASTA file, or a GenBank file (optionally gzip-compressed) whose first record is
used, or the record named after a "#" (cor6_6.gb.gz#AJ237582.1). Only the table's rows that Biopython knows under the same name, with the same recognition
site and the same two cuts, are compared. Our site carries the gap to a cut outside the
recognition sequence as n letters, which Biopython's does not: our cuts count from the first of
them, Biopython's from its first recognition letter, and it counts the bottom cut from the site's
3' end (ours is the leading n count plus the site length plus its fst3). Prints, for each form asked for, one line
per such row: the form ("linear" or "circular"), the row index and the sorted cut positions as we
count them (the bases left of the cut; Biopython reports the
1-based base after the cut). On a linear sequence Biopython reports no cut before the first base
or after the last; on a circular one every cut lies in 0 to length - 1. The first line is
"sequence<TAB>" and the sequence's letters, for the caller to scan the same bases.
"""
import gzip
import re
import sys
import warnings

from Bio import SeqIO
from Bio.Restriction import AllEnzymes
from Bio.Seq import Seq

ROW = re.compile(r'\{"([^"]+)", "([^"]+)", (-?\d+), (-?\d+), (-?\d+), (-?\d+), (-?\d+), (-?\d+), (\w+)\}')


def read_sequence(path):
    path, _, name = path.partition("#")
    opener = gzip.open if path.endswith(".gz") else open
    kind = "fasta" if ".fa" in path else "genbank"
    with opener(path, "rt") as stream:
        records = SeqIO.parse(stream, kind)
        record = next(r for r in records if r.id == name) if name else next(records)
        return str(record.seq).upper()


def main():
    warnings.simplefilter("ignore")  # Biopython's notes on the GenBank files' feature locations
    rows = [ROW.match(line).groups() for line in open(sys.argv[1]) if line.startswith("{")]
    sequence = Seq(read_sequence(sys.argv[2]))
    forms = sys.argv[3:]
    print("sequence\t" + str(sequence))
    known = {str(enzyme): enzyme for enzyme in AllEnzymes}
    for index, row in enumerate(rows):
        enzyme = known.get(row[0])
        if enzyme is None or enzyme.cut_twice():
            continue
        site, top, bottom = row[1].upper(), int(row[6]), int(row[7])
        core = site.strip("N")
        lead = len(site) - len(site.lstrip("N"))
        fst5, fst3 = enzyme.fst5, enzyme.fst3
        if enzyme.site != core or fst5 is None or fst3 is None:
            continue
        if not (0 <= top <= len(site) and 0 <= bottom <= len(site)):
            continue
        if lead + fst5 != top or lead + len(core) + fst3 != bottom:
            continue
        for form in forms:
            cuts = sorted(set(p - 1 for p in enzyme.search(sequence, linear=form == "linear")))
            print(" ".join([form, str(index)] + [str(p) for p in cuts]))


if __name__ == "__main__":
    main()
