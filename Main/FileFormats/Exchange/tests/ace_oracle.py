#!/usr/bin/python3
"""Prints what Biopython's ACE parser reads from a file, one line per read, for the reader tests:
contig, read, U or C, padded start, quality clip start and end, alignment clip start and end, bases.
"""
import sys
from Bio.Sequencing import Ace

with open(sys.argv[1]) as handle:
    for contig in Ace.parse(handle):
        reads = {read.rd.name: read for read in contig.reads}
        for af in contig.af:
            read = reads[af.name]
            print('\t'.join(str(v) for v in (contig.name, af.name, af.coru, af.padded_start,
                                              read.qa.qual_clipping_start, read.qa.qual_clipping_end,
                                              read.qa.align_clipping_start, read.qa.align_clipping_end,
                                              read.rd.sequence)))
