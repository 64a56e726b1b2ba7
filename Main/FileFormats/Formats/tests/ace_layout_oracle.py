#!/usr/bin/python3
"""Lays out a real assembler's ACE file with Biopython's ACE reader, as the import should.

Usage: ace_layout_oracle.py FILE.ace[.gz] FOLDER
Writes the unpacked file to FOLDER/<name>.ace and prints, for every contig the import keeps, a line
"CONTIG <name> <length>" and then one line "READ <name> <offset> <letters> <C|U>" a member, in the
order of the file's AF lines, C for a read the file lies complemented: the kept part of the
read (QA quality range within the alignment range, both counted along the read as the file shows
it, which for a complemented read is already the contig's direction), at its column counted from
the leftmost member's first kept base, after
the columns in which no kept base is a letter have been taken out of the contig. Pads print as '*',
letters in upper case, the masked X as N. Reads with no kept base, and contigs left with fewer than
two members, are left out, as the import leaves them out of contigs. The contig's length counts
the columns that are left.
"""
import gzip
import os
import sys

from Bio.Sequencing import Ace


def main():
    source, folder = sys.argv[1], sys.argv[2]
    name = os.path.basename(source)
    if name.endswith(".gz"):
        name = name[:-3]
    opener = gzip.open if source.endswith(".gz") else open
    with opener(source, "rb") as handle:
        data = handle.read()
    target = os.path.join(folder, name)
    with open(target, "wb") as out:
        out.write(data)

    with open(target) as handle:
        for contig in Ace.parse(handle):
            members = []
            for af, read in zip(contig.af, contig.reads):
                assert af.name == read.rd.name
                qa = read.qa
                start = max(qa.qual_clipping_start, qa.align_clipping_start)
                end = min(qa.qual_clipping_end, qa.align_clipping_end)
                if end < start:
                    continue
                letters = read.rd.sequence[start - 1:end].upper().replace("X", "N")
                members.append([af.name, af.padded_start + start - 2, letters, af.coru])
            if len(members) < 2:
                continue
            first = min(column for _, column, _, _ in members)
            last = max(column + len(letters) - 1 for _, column, letters, _ in members)
            covered = [False] * (last - first + 1)
            for _, column, letters, _ in members:
                for index, letter in enumerate(letters):
                    if letter != "*":
                        covered[column - first + index] = True
            # Columns before `first` hold no member; the contig starts at the first member.
            removed_before = [0] * (len(covered) + 1)
            for index, kept in enumerate(covered):
                removed_before[index + 1] = removed_before[index] + (0 if kept else 1)
            print("CONTIG", contig.name, sum(covered))
            for read_name, column, letters, strand in members:
                kept = "".join(letter for index, letter in enumerate(letters) if covered[column - first + index])
                offset = column - first - removed_before[column - first]
                print("READ", read_name, offset, kept, strand)


if __name__ == "__main__":
    main()
