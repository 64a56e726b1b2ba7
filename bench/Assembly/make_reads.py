#!/usr/bin/env python3
"""Sanger-like reads for the assembly benchmark, deterministic from a seed.

Writes GENOME.fasta (a random genome with a few repeated segments), READS.fasta, READS.fasta.qual
and truth.tsv (read, start, length, strand). Reads are 500-900 bases from both strands, with
errors rising towards the ends (about 1-3 % overall), a few Ns and a few chimeras.
"""
import argparse
import random

COMPLEMENT = str.maketrans("ACGTN", "TGCAN")


def write_fasta(path, records, width=70):
    with open(path, "w") as out:
        for name, text in records:
            out.write(f">{name}\n")
            for at in range(0, len(text), width):
                out.write(text[at:at + width] + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reads", type=int, required=True)
    parser.add_argument("--coverage", type=float, default=8.0)
    parser.add_argument("--seed", type=int, default=20261217)
    parser.add_argument("--genome", help="take the genome from this FASTA instead of making one")
    parser.add_argument("--slice", action="store_true",
                        help="with --genome: only its first reads * 700 / coverage bases, so that the coverage "
                             "stays the same whatever the read count")
    parser.add_argument("--out", required=True, help="output folder")
    args = parser.parse_args()
    rng = random.Random(args.seed)

    if args.genome:
        with open(args.genome) as handle:
            genome = "".join(line.strip().upper() for line in handle if not line.startswith(">"))
        if args.slice:
            wanted = int(args.reads * 700 / args.coverage)
            if wanted > len(genome):
                parser.error(f"--slice: {args.reads} reads at {args.coverage}-fold need {wanted} bases; "
                             f"{args.genome} holds {len(genome)}")
            genome = genome[:wanted]
    else:
        length = int(args.reads * 700 / args.coverage)
        genome = [rng.choice("ACGT") for _ in range(length)]
        # A few repeats: one 1,200-base segment copied three times with 1 % divergence.
        segment = genome[1000:2200]
        for copy in range(3):
            at = rng.randrange(3000, max(3001, length - 1300))
            mutated = [b if rng.random() > 0.01 else rng.choice("ACGT") for b in segment]
            genome[at:at + len(mutated)] = mutated
        genome = "".join(genome)

    reads, quals, truth = [], [], []
    for index in range(args.reads):
        size = rng.randint(500, 900)
        start = rng.randrange(0, max(1, len(genome) - size))
        bases = list(genome[start:start + size])
        qual = []
        for i in range(len(bases)):
            edge = min(i, len(bases) - 1 - i)
            rate = 0.045 if edge < 60 else 0.008
            if rng.random() < rate:
                roll = rng.random()
                if roll < 0.1:
                    bases[i] = "N"
                elif roll < 0.7:
                    bases[i] = rng.choice("ACGT")
                elif roll < 0.85:
                    bases[i] = ""
                else:
                    bases[i] += rng.choice("ACGT")
                # A dropped base has no quality; one quality per base keeps the list in step with the bases.
                qual.extend([8] * len(bases[i]))
            else:
                qual.extend([12 if edge < 60 else 35] * len(bases[i]))
        text = "".join(bases)
        if len(qual) != len(text):
            raise AssertionError(f"read {index}: {len(qual)} qualities for {len(text)} bases")
        strand = "+"
        if rng.random() < 0.5:
            text = text.translate(COMPLEMENT)[::-1]
            qual = qual[::-1]
            strand = "-"
        name = f"r{index:05d}"
        if rng.random() < 0.01:
            # A chimera: the second half comes from elsewhere.
            other = rng.randrange(0, len(genome) - 400)
            text = text[: len(text) // 2] + genome[other:other + len(text) - len(text) // 2]
            name += "_chimera"
        reads.append((name, text))
        quals.append((name, " ".join(str(q) for q in qual)))
        truth.append(f"{name}\t{start}\t{size}\t{strand}")

    write_fasta(f"{args.out}/genome.fasta", [("genome", genome)])
    write_fasta(f"{args.out}/reads.fasta", reads)
    with open(f"{args.out}/reads.fasta.qual", "w") as out:
        for name, text in quals:
            out.write(f">{name}\n{text}\n")
    with open(f"{args.out}/truth.tsv", "w") as out:
        out.write("\n".join(truth) + "\n")


if __name__ == "__main__":
    main()
