#!/usr/bin/env python3
"""Makes the inputs of Calltally's real-tool tests in one folder, deterministically.

reference.fasta   the sample reference with a near-copy of 700 of its bases appended, so that
                  reads from that stretch align twice and `bwa mem -a` writes secondary records
reads.fastq       two simulated samples with their own substitutions and indels, mixed, so that
                  some positions are contested (ties, ambiguity codes, gaps against bases)
bwa_mem.sam       `bwa mem` alignment, sorted by `samtools sort`, as SAM
bwa_mem_all.sam   the same with `bwa mem -a` (all alignments, secondary ones without SEQ)
"""
import random
import subprocess
import sys
from pathlib import Path


def read_fasta(path):
    lines = Path(path).read_text().split("\n")
    return "".join(line.strip() for line in lines[1:] if line and not line.startswith(">"))


def write_fasta(path, name, sequence):
    with open(path, "w") as handle:
        handle.write(f">{name}\n")
        for start in range(0, len(sequence), 70):
            handle.write(sequence[start:start + 70] + "\n")


def run(arguments, **options):
    subprocess.run(arguments, check=True, **options)


def main():
    source_root, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    rng = random.Random(36)
    sample = read_fasta(source_root / "samples" / "reference.fasta")
    copy = [base if rng.random() > 0.01 else rng.choice("ACGT") for base in sample[1000:1700]]
    write_fasta(out / "reference.fasta", "reference", sample + "".join(copy))

    simulate = source_root / "samples" / "simulate_reads.py"
    with open(out / "reads.fastq", "w") as reads:
        for seed in (11, 12):
            part = out / f"sample{seed}.fastq"
            run([sys.executable, str(simulate), "--reference", str(out / "reference.fasta"),
                 "--reads", "260", "--seed", str(seed), "--substitution-rate", "0.01",
                 "--indel-rate", "0.01", "--error-rate", "0.01", "--out", str(part)])
            reads.write(part.read_text())

    run(["bwa", "index", str(out / "reference.fasta")], stderr=subprocess.DEVNULL)
    for name, extra in (("bwa_mem", []), ("bwa_mem_all", ["-a"])):
        unsorted = out / f"{name}.unsorted.sam"
        with open(unsorted, "w") as handle:
            run(["bwa", "mem", *extra, str(out / "reference.fasta"), str(out / "reads.fastq")],
                stdout=handle, stderr=subprocess.DEVNULL)
        run(["samtools", "sort", "-O", "SAM", "-o", str(out / f"{name}.sam"), str(unsorted)],
            stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
