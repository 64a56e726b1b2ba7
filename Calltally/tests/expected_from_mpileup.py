#!/usr/bin/env python3
"""Derives the consensus file and "Inserts.txt" that Calltally must write for a SAM file, from
`samtools mpileup` output rather than from the SAM records themselves.

    expected_from_mpileup.py SAM REFERENCE_FASTA REFERENCE_LENGTH METHOD CONSENSUS_OUT INSERTS_OUT

Calltally tallies every mapped record (secondary, supplementary, duplicate and failing ones too)
with every base, whatever its quality, so mpileup runs without any of its filters. Records whose
SEQ is "*" store no bases and are left out before mpileup sees them. mpileup shows an insertion
after the base that precedes it, at that base's 1-based position P, which is the 0-based position
of the base that follows it: Calltally's key for the insertion.
"""
import subprocess
import sys
import tempfile
from collections import defaultdict

CODE = {**{c: 15 for c in map(chr, range(256))}, "-": 0, ":": 0}
for letter, code in zip("ACMGRSVTWYHKDB", (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14)):
    CODE[letter] = CODE[letter.lower()] = code
NO_BASE = 16


class Column:
    """The base codes seen at one place, kept whole so that both methods can be derived."""

    def __init__(self):
        self.codes = []

    def plurality(self):
        counts = [sum((code >> bit) & 1 for code in self.codes) for bit in range(4)]
        gaps = sum(1 for code in self.codes if code == 0)
        best = max(counts)
        if best == 0 or gaps > best:
            return NO_BASE
        return sum(1 << bit for bit in range(4) if counts[bit] == best)

    def inclusivity(self):
        union = 0
        for code in self.codes:
            union |= code
        return union or NO_BASE


def pileup_records(sam_path, reference_path):
    with open(sam_path) as source, tempfile.NamedTemporaryFile("w", suffix=".sam") as kept:
        for line in source:
            fields = line.split("\t")
            if line.startswith("@") or fields[9] != "*":
                kept.write(line)
        kept.flush()
        output = subprocess.run(
            ["samtools", "mpileup", "--ff", "UNMAP", "-B", "-Q", "0", "-q", "0", "-d", "0",
             "-f", reference_path, kept.name],
            check=True, capture_output=True, text=True).stdout
    for line in output.splitlines():
        _, position, reference_base, _, bases, _ = line.split("\t")
        yield int(position), reference_base, bases


def tally(sam_path, reference_path, reference_length):
    columns = defaultdict(Column)
    insertions = defaultdict(list)
    for position, reference_base, bases in pileup_records(sam_path, reference_path):
        index = 0
        while index < len(bases):
            char = bases[index]
            if char == "^":          # read start and its mapping quality
                index += 2
                continue
            if char == "$":          # read end
                index += 1
                continue
            if char in "+-":
                digits = index + 1
                while bases[digits].isdigit():
                    digits += 1
                length = int(bases[index + 1:digits])
                if char == "+":
                    insertions[position].append(bases[digits:digits + length])
                index = digits + length
                continue
            if char in ".,":
                code = CODE[reference_base]
            elif char in "*#<>":     # deletion, or a skipped reference stretch
                code = 0
            else:
                code = CODE[char]
            columns[position - 1].codes.append(code)
            index += 1
    return ({p: c for p, c in columns.items() if p < reference_length},
            {p: i for p, i in insertions.items() if p <= reference_length})


def consensus_file(columns, reference_length, method):
    codes = [getattr(columns[p], method)() if p in columns else NO_BASE
             for p in range(reference_length)]
    covered = [p for p, code in enumerate(codes) if code != NO_BASE]
    if not covered:
        return bytes(8)
    first, one_past = covered[0], covered[-1] + 1
    return (first.to_bytes(4, "little") + one_past.to_bytes(4, "little") + bytes(codes[first:]))


def inserts_file(insertions, method):
    text = f"22 serialization::archive 9 {len(insertions)}".encode()
    if insertions:
        text += b" 0 0"
    for position in sorted(insertions):
        inserted = insertions[position]
        offsets = [Column() for _ in range(max(map(len, inserted)))]
        for bases in inserted:
            for offset, char in enumerate(bases):
                offsets[offset].codes.append(CODE[char])
        codes = bytes(getattr(column, method)() for column in offsets)
        text += f" {position} {len(inserted)} {len(codes)} ".encode() + codes
    return text + b"\n"


def main():
    sam, reference, length, method, consensus_out, inserts_out = sys.argv[1:]
    length = int(length)
    method = {"byplurality": "plurality", "byinclusivity": "inclusivity"}[method]
    columns, insertions = tally(sam, reference, length)
    with open(consensus_out, "wb") as handle:
        handle.write(consensus_file(columns, length, method))
    with open(inserts_out, "wb") as handle:
        handle.write(inserts_file(insertions, method))


if __name__ == "__main__":
    main()
