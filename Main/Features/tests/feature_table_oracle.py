#!/usr/bin/python3
# The feature tables of GenBank and EMBL files as Biopython reads them, one line per fact, for the
# feature table reader's oracle test. Arguments: pairs of a path and "genbank" or "embl". Output:
# per file "FILE\tpath", then per entry "RECORD\tlength", per feature "F\tkey\toperator\tparts"
# (parts "start..end:strand[:remote]", 0-based, end exclusive; "!" as the operator when Biopython
# could not place the location) and "Q\tname\tvalue" per qualifier value (line breaks inside a
# value read as blanks; tabs and backslashes escaped).
import gzip
import sys
import warnings

from Bio import SeqIO

warnings.simplefilter("ignore")


def part_text(part):
    strand = "-" if part.strand == -1 else "+"
    remote = (":" + part.ref) if part.ref else ""
    return "%d..%d:%s%s" % (int(part.start), int(part.end), strand, remote)


def dump(path, form):
    print("FILE\t%s" % path)
    handle = gzip.open(path, "rt") if path.endswith(".gz") else open(path)
    for record in SeqIO.parse(handle, form):
        print("RECORD\t%d" % len(record.seq))
        for feature in record.features:
            if feature.location is None:
                print("F\t%s\t!\t" % feature.type)
            else:
                parts = feature.location.parts
                operator = getattr(feature.location, "operator", "") if len(parts) > 1 else ""
                print("F\t%s\t%s\t%s" % (feature.type, operator, " ".join(part_text(p) for p in parts)))
            for name, values in feature.qualifiers.items():
                for value in values:
                    value = value.replace("\n", " ").replace("\\", "\\\\").replace("\t", "\\t")
                    print("Q\t%s\t%s" % (name, value))


for index in range(1, len(sys.argv) - 1, 2):
    dump(sys.argv[index], sys.argv[index + 1])
