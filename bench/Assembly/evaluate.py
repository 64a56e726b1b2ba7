#!/usr/bin/env python3
"""Scores an assembly against the genome it came from: contig count, N50, total length, and, from
`bwa mem` alignments of the contigs to the genome, consensus errors (edit distance of the aligned
parts) and misjoins (contigs whose alignment is split between distant places); then, from MUMmer's
dnadiff (as check_assembly.py measures), the 1-to-1 identity in percent, the breakpoints inside
contigs and the consensus errors dnadiff reports (its SNPs plus its indels, in the 1-to-1
alignments). The two error counts differ by design: bwa's edit distance takes every primary
alignment whole, ends and stretches of a joined repeat included, dnadiff's only what lies inside
its 1-to-1 alignments.

usage: evaluate.py GENOME.fasta CONTIGS.fasta [MIN_CONTIG_LENGTH]
Prints one line: contigs N50 total_bases aligned_bases errors misjoins identity dnadiff_identity
dnadiff_misjoins dnadiff_errors
"""
import os
import re
import subprocess
import sys
import tempfile

from check_assembly import count_misjoins, read_dnadiff_report, run


def read_fasta(path):
    records, name, chunks = [], None, []
    with open(path) as handle:
        for line in handle:
            line = line.strip()
            if line.startswith(">"):
                if name is not None:
                    records.append((name, "".join(chunks)))
                name, chunks = line[1:].split()[0], []
            elif line:
                chunks.append(line)
    if name is not None:
        records.append((name, "".join(chunks)))
    return records


def main():
    genome_path, contigs_path = sys.argv[1], sys.argv[2]
    minimum = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    contigs = [(n, s) for n, s in read_fasta(contigs_path) if len(s) >= minimum]
    lengths = sorted((len(s) for _, s in contigs), reverse=True)
    total = sum(lengths)
    n50, running = 0, 0
    for length in lengths:
        running += length
        if running * 2 >= total:
            n50 = length
            break
    with tempfile.TemporaryDirectory() as work:
        reference = os.path.join(work, "genome.fasta")
        with open(reference, "w") as out, open(genome_path) as source:
            out.write(source.read())
        query = os.path.join(work, "contigs.fasta")
        with open(query, "w") as out:
            for name, text in contigs:
                out.write(f">{name}\n{text}\n")
        subprocess.run(["bwa", "index", reference], check=True, capture_output=True)
        sam = subprocess.run(["bwa", "mem", "-t", "2", reference, query], check=True, capture_output=True, text=True).stdout
        if contigs:
            run(["dnadiff", "-p", "dnadiff", reference, query], cwd=work)
            dnadiff_identity, _, _, dnadiff_errors = read_dnadiff_report(os.path.join(work, "dnadiff.report"))
            dnadiff_misjoins = len(count_misjoins(work, 500))
        else:
            dnadiff_identity, dnadiff_misjoins, dnadiff_errors = 0.0, 0, 0
    errors = aligned = 0
    misjoined = set()
    for line in sam.splitlines():
        if line.startswith("@"):
            continue
        fields = line.split("\t")
        flag = int(fields[1])
        if flag & 4:
            continue
        if flag & 0x800 or "SA:Z:" in line:
            misjoined.add(fields[0])
        if flag & 0x900:
            continue
        cigar = fields[5]
        matched = sum(int(n) for n, op in re.findall(r"(\d+)([MID])", cigar) if op in "MI")
        nm = next((int(f[5:]) for f in fields[11:] if f.startswith("NM:i:")), 0)
        aligned += matched
        errors += nm
    identity = 1 - errors / aligned if aligned else 0
    print(f"{len(contigs)} {n50} {total} {aligned} {errors} {len(misjoined)} {identity:.5f} {dnadiff_identity:.2f} "
          f"{dnadiff_misjoins} {dnadiff_errors}")


if __name__ == "__main__":
    main()
