#!/usr/bin/env python3
"""Prints what Biopython reads from a sequence file, in the dump form the format tests compare:

    read_with_biopython.py FORMAT FILE

For each record: "item<TAB>name", "bases<TAB>letters", "qualities<TAB>values" and, for GenBank,
one "feature<TAB>key<TAB>location<TAB>name=value;..." line per feature. Letters are put in the
form Readweaver stores them: upper case, U as T, gaps "." and "-" as "-", any letter outside the
IUPAC nucleotide codes as N. Solexa scores below 0 are given as 0, since Readweaver keeps no
negative qualities. FORMAT is a Bio.SeqIO format name; "qual" reads FASTA+QUAL (FILE.qual beside
FILE).
"""
import sys

from Bio import SeqIO
from Bio.SeqIO.QualityIO import PairedFastaQualIterator

IUPAC = set("ACGTMRWSYKVHDBN")


def stored_letters(seq):
    letters = []
    for c in str(seq).upper():
        if c == "U":
            c = "T"
        if c in ".-":
            c = "-"
        elif c not in IUPAC:
            c = "N"
        letters.append(c)
    return "".join(letters)


def qualities(record):
    annotations = record.letter_annotations
    if "phred_quality" in annotations:
        return annotations["phred_quality"]
    if "solexa_quality" in annotations:
        return [max(0, q) for q in annotations["solexa_quality"]]
    return []


def main():
    form, path = sys.argv[1], sys.argv[2]
    if form == "qual":
        records = PairedFastaQualIterator(open(path), open(path.rsplit(".", 1)[0] + ".qual"))
    else:
        records = SeqIO.parse(path, form)
    for record in records:
        name = record.name if form in ("genbank", "embl") else record.id
        print(f"item\t{name}")
        print(f"bases\t{stored_letters(record.seq)}")
        print("qualities\t" + " ".join(str(q) for q in qualities(record)))
        if form == "genbank":
            for feature in record.features:
                values = ";".join(f"{key}={value}" for key, items in feature.qualifiers.items() for value in items)
                print(f"feature\t{feature.type}\t{int(feature.location.start) + 1}..{int(feature.location.end)}\t{values}")


main()
