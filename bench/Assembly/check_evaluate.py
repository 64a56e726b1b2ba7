#!/usr/bin/env python3
"""Scores contigs whose differences from the genome are known with evaluate.py, as the benchmark rows
score an assembly: each row of cases names the contigs cut from a random genome, the substitutions
and indels put into them, and the figures evaluate.py must print for them. The consensus errors must
come out both as bwa's edit distance and as dnadiff's SNPs plus indels, the figure assemblies are
compared by. Then check_joins.py judges joins whose overlaps the comparison's rule is known to
accept or refuse.
  usage: check_evaluate.py --work DIR
"""
import argparse
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def mutated(text, changes):
    """TEXT with CHANGES applied from the right: (position, "sub"|"ins"|"del"), so the positions are
    those of the genome's stretch."""
    letters = list(text)
    for position, kind in sorted(changes, reverse=True):
        if kind == "sub":
            letters[position] = {"A": "C", "C": "G", "G": "T", "T": "A"}[letters[position]]
        elif kind == "ins":
            letters.insert(position, "T" if letters[position] != "T" else "G")
        else:
            del letters[position]
    return "".join(letters)


# The ends of two reads an assembly of 28,000 chromosome reads joined on their last and first 22
# columns: two mismatches and an N, which the comparison scores 86 % and accepts.
JOINED_END = "AGGTTTATAACGATACTCGGCCGGGTAAAGTGCGCCCCACCGCAGCGGCGCTACCGCGGCCAGCTGGCCGTGCTTANCGC"
JOINED_START = "GCCAGCTGGCCGTCCTGAGCNAGGCAGGGTGACCAGTGCATCTGGAGGCGNCCGCCCGGCAAAAGTTCTGCTGATGGCCG"


def check_joins_cases(work):
    """check_joins.py on one join at a time, the two reads lying far apart in the genome (a misjoin):
    backed when the comparison's rule accepts the overlap the join lays out, not backed otherwise."""
    rng = random.Random(7)
    unrelated = "".join(rng.choice("ACGT") for _ in range(80))
    # name: (first row, second row, where the second starts in the first, the tally line wanted)
    cases = {
        "an overlap the rule accepts with an N and mismatches at its end": (JOINED_END, JOINED_START, 58, "misjoin backed short 1"),
        "an overlap of unrelated bases": (JOINED_END, unrelated, 58, "misjoin not backed - 1"),
    }
    failures = []
    for name, (first, second, start, wanted) in cases.items():
        joins, truth = os.path.join(work, "joins.tsv"), os.path.join(work, "truth.tsv")
        with open(joins, "w") as out:
            out.write("\t".join(["1", "r1", "1", str(len(first)), "0", "r2", "1", str(len(second)), str(start),
                                 "Contig[0001]", first, second, "r1:0:+", "r2:0:+"]) + "\n")
        with open(truth, "w") as out:
            out.write(f"r1\t1000\t{len(first)}\t+\nr2\t50000\t{len(second)}\t+\n")
        run = subprocess.run([sys.executable, os.path.join(HERE, "check_joins.py"), joins, truth], capture_output=True,
                             text=True)
        tally = [" ".join(line.split()) for line in run.stdout.splitlines() if not line.startswith("join ")]
        if run.returncode != 0 or tally != [wanted]:
            failures.append(f"check_joins, {name}: exit {run.returncode}, {tally or run.stderr.strip()[-300:]}, "
                            f"not [{wanted!r}]")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    rng = random.Random(72)
    genome = "".join(rng.choice("ACGT") for _ in range(30000))
    genome_path = os.path.join(args.work, "genome.fasta")
    with open(genome_path, "w") as out:
        out.write(">genome\n" + genome + "\n")

    # name: (contigs as (start, end, changes), expected bwa errors, expected dnadiff errors, contigs counted)
    cases = {
        "clean contigs": ([(0, 8000, []), (9000, 20000, [])], 0, 0, 2),
        "substitutions and indels": ([(0, 8000, [(1000, "sub"), (3000, "sub"), (5000, "ins")]),
                                      (9000, 20000, [(2000, "del"), (6000, "sub")])], 5, 5, 2),
        "a short contig is not counted": ([(0, 8000, [(4000, "sub")]), (21000, 21600, [(300, "sub")])], 1, 1, 1),
    }
    failures = []
    for name, (pieces, bwa_errors, dnadiff_errors, counted) in cases.items():
        contigs_path = os.path.join(args.work, "contigs.fasta")
        with open(contigs_path, "w") as out:
            for index, (start, end, changes) in enumerate(pieces):
                out.write(f">contig{index}\n{mutated(genome[start:end], changes)}\n")
        run = subprocess.run([sys.executable, os.path.join(HERE, "evaluate.py"), genome_path, contigs_path, "1000"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            failures.append(f"{name}: evaluate.py exit {run.returncode}: {run.stderr.strip()[-500:]}")
            continue
        fields = run.stdout.split()
        if len(fields) != 10:
            failures.append(f"{name}: {len(fields)} figures ({run.stdout.strip()!r}), not 10 with dnadiff's errors last")
            continue
        got = {"contigs": int(fields[0]), "bwa errors": int(fields[4]), "misjoins": int(fields[5]),
               "dnadiff misjoins": int(fields[8]), "dnadiff errors": int(fields[9])}
        wanted = {"contigs": counted, "bwa errors": bwa_errors, "misjoins": 0, "dnadiff misjoins": 0,
                  "dnadiff errors": dnadiff_errors}
        for figure, value in wanted.items():
            if got[figure] != value:
                failures.append(f"{name}: {figure} {got[figure]}, not {value}")
    failures += check_joins_cases(args.work)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
