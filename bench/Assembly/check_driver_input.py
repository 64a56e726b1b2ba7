#!/usr/bin/env python3
"""Runs AssembleReads on input it must refuse and on input it must take, as a user would.

Each refused case must end with a non-zero exit and a message on standard error that says what is
wrong; the accepted cases must assemble every read. usage: check_driver_input.py --driver PATH --work DIR
"""
import argparse
import os
import random
import subprocess
import sys


def genome_reads():
    """Three overlapping reads of a random stretch, as FASTA lines."""
    rng = random.Random(39)
    genome = "".join(rng.choice("ACGT") for _ in range(1400))
    return [("r1", genome[0:600]), ("r2", genome[400:1000]), ("r3", genome[800:1400])]


def fasta(reads, end="\n"):
    return "".join(f">{name} note{end}{bases[:300]}{end}{bases[300:]}{end}" for name, bases in reads)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--driver", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    reads = genome_reads()
    good = fasta(reads).encode()

    # (name, file bytes, words the message must hold)
    refused = [
        ("FASTQ", b"@r1\nACGTACGTAC\n+\nIIIIIIIIII\n", ["FASTQ"]),
        ("no header line", b"ACGTACGTACGTACGT\nACGTACGT\n", ["before the first header line", "'>'"]),
        ("empty file", b"", ["no FASTA header"]),
        ("binary", b"\x1f\x8b\x08\x00" + bytes(range(256)), ["not a text file"]),
        ("letter outside the ambiguity set", good.replace(b"\n" + reads[1][1][:10].encode(), b"\nJ" + reads[1][1][1:10].encode(), 1),
         ["'J'", "r2", "line 5", "not a base letter"]),
        ("digits in a read", fasta([("r1", reads[0][1][:100] + "12" + reads[0][1][100:])]).encode(), ["'1'", "r1"]),
        ("duplicate names", fasta([reads[0], reads[1], ("r1", reads[2][1]), ("r2", reads[2][1])]).encode(),
         ["more than once", "r1, r2"]),
        ("header without a name", b">\nACGTACGTACGT\n", ["without a read name", "line 1"]),
    ]
    failures = []
    for number, (name, content, words) in enumerate(refused):
        path = os.path.join(args.work, f"refused{number}.fasta")
        with open(path, "wb") as out:
            out.write(content)
        run = subprocess.run([args.driver, path, os.path.join(args.work, f"out{number}")], capture_output=True, text=True)
        message = run.stderr.strip()
        if run.returncode == 0:
            failures.append(f"{name}: exit 0 ({run.stdout.strip()!r})")
        missing = [word for word in words if word not in message]
        if missing:
            failures.append(f"{name}: message {message!r} lacks {missing}")
        print(f"refused, {name}: exit {run.returncode}: {message}")

    # Every way of ending lines is read alike (the suite's readers take LF, CR LF and CR), lower case too.
    accepted = [("LF", good), ("CR LF", fasta(reads, "\r\n").encode()), ("CR alone", fasta(reads, "\r").encode()),
                ("lower case", good.lower())]
    for number, (name, content) in enumerate(accepted):
        path = os.path.join(args.work, f"accepted{number}.fasta")
        with open(path, "wb") as out:
            out.write(content)
        out_dir = os.path.join(args.work, f"accepted{number}")
        run = subprocess.run([args.driver, path, out_dir], capture_output=True, text=True)
        first = run.stdout.splitlines()[0] if run.stdout else ""
        print(f"accepted, {name}: exit {run.returncode}: {first}")
        if run.returncode != 0 or not first.startswith("reads 3 contigs 1 singletons 0"):
            failures.append(f"{name} line ends: exit {run.returncode}, {first!r}, {run.stderr.strip()!r}")
    for failure in failures:
        print("FAILED: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
