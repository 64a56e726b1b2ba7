#!/usr/bin/env python3
"""Simulates a sequenced sample for tests and the demo, deterministically from a seed.

From a reference FASTA it derives a sample genome carrying substitutions, insertions and
deletions (written with --truth, and listed with --variants), then draws reads from random
positions and strands of that genome with a small per-base error rate, and writes them as FASTQ.
It can also write a reference of its own (--make-reference LENGTH) so that large benchmark inputs
need not be stored.
"""
import argparse
import random
import sys

COMPLEMENT = str.maketrans("ACGTNacgtn", "TGCANtgcan")


def read_fasta(path):
    name, chunks = None, []
    with open(path) as handle:
        for line in handle:
            line = line.strip()
            if line.startswith(">"):
                if name is not None:
                    break
                name = line[1:].split()[0]
            elif line:
                chunks.append(line.upper())
    if name is None:
        sys.exit(f"simulate_reads: {path} holds no FASTA record")
    return name, "".join(chunks)


def write_fasta(path, name, sequence, width=70):
    with open(path, "w") as handle:
        handle.write(f">{name}\n")
        for start in range(0, len(sequence), width):
            handle.write(sequence[start:start + width] + "\n")


def mutate(reference, rng, substitution_rate, indel_rate):
    """Returns the sample genome and its variants as (reference position, ref, alt) rows."""
    sample, variants = [], []
    position = 0
    while position < len(reference):
        base = reference[position]
        roll = rng.random()
        if roll < substitution_rate:
            alt = rng.choice([b for b in "ACGT" if b != base])
            sample.append(alt)
            variants.append((position + 1, base, alt))
        elif roll < substitution_rate + indel_rate / 2:
            inserted = "".join(rng.choice("ACGT") for _ in range(rng.randint(1, 4)))
            sample.append(base + inserted)
            variants.append((position + 1, base, base + inserted))
        elif roll < substitution_rate + indel_rate and position + 5 < len(reference):
            length = rng.randint(1, 4)
            sample.append(base)
            variants.append((position + 1, reference[position:position + length + 1], base))
            position += length
        else:
            sample.append(base)
        position += 1
    return "".join(sample), variants


def simulate(genome, rng, read_count, read_length, error_rate):
    for index in range(read_count):
        start = rng.randint(0, max(0, len(genome) - read_length))
        read = list(genome[start:start + read_length])
        qualities = []
        for i, base in enumerate(read):
            if rng.random() < error_rate:
                read[i] = rng.choice([b for b in "ACGT" if b != base])
                qualities.append(chr(33 + rng.randint(5, 15)))
            else:
                qualities.append(chr(33 + rng.randint(30, 40)))
        sequence = "".join(read)
        if rng.random() < 0.5:
            sequence = sequence.translate(COMPLEMENT)[::-1]
            qualities.reverse()
        yield f"read{index + 1:07d}", sequence, "".join(qualities)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--reference", help="reference FASTA (first record is used)")
    parser.add_argument("--make-reference", type=int, metavar="LENGTH",
                        help="write a random reference of LENGTH bases to --reference first")
    parser.add_argument("--reads", type=int, default=1000)
    parser.add_argument("--length", type=int, default=150)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--substitution-rate", type=float, default=0.002)
    parser.add_argument("--indel-rate", type=float, default=0.0005)
    parser.add_argument("--error-rate", type=float, default=0.002)
    parser.add_argument("--out", required=True, help="FASTQ to write")
    parser.add_argument("--truth", help="FASTA of the sample genome to write")
    parser.add_argument("--variants", help="tab-separated list of the variants to write")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    if args.make_reference:
        if not args.reference:
            sys.exit("simulate_reads: --make-reference needs --reference")
        write_fasta(args.reference, "reference",
                    "".join(rng.choice("ACGT") for _ in range(args.make_reference)))
    if not args.reference:
        sys.exit("simulate_reads: --reference is required")

    name, reference = read_fasta(args.reference)
    genome, variants = mutate(reference, rng, args.substitution_rate, args.indel_rate)
    if args.truth:
        write_fasta(args.truth, f"{name}_sample", genome)
    if args.variants:
        with open(args.variants, "w") as handle:
            for position, ref, alt in variants:
                handle.write(f"{name}\t{position}\t{ref}\t{alt}\n")
    with open(args.out, "w") as handle:
        for read_name, sequence, qualities in simulate(genome, rng, args.reads, args.length,
                                                       args.error_rate):
            handle.write(f"@{read_name}\n{sequence}\n+\n{qualities}\n")


if __name__ == "__main__":
    main()
