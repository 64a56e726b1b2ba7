#!/usr/bin/python3
"""Prints what Biopython's NEXUS reader reads from a file: one line per row, name and letters."""
import sys
from Bio import AlignIO

for record in AlignIO.read(sys.argv[1], 'nexus'):
    print('%s\t%s' % (record.id, record.seq))
