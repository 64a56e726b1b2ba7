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


def check_join_log(args, good):
    """--joins lists every join (three reads, one contig: two) with the items as they were joined, and
    leaves the assembly as it is without it; check_joins.py finds each join true and backed by its
    overlap (the reads overlap by 200 bases, without errors)."""
    failures = []
    path = os.path.join(args.work, "joined.fasta")
    with open(path, "wb") as out:
        out.write(good)
    plain, logged = os.path.join(args.work, "joined-plain"), os.path.join(args.work, "joined-logged")
    log = os.path.join(args.work, "joins.tsv")
    subprocess.run([args.driver, path, plain], capture_output=True, check=True)
    run = subprocess.run([args.driver, "--joins", log, path, logged], capture_output=True, text=True)
    if run.returncode != 0:
        return [f"--joins: exit {run.returncode}, {run.stderr.strip()!r}"]
    for name in ("contigs.fasta", "layout.tsv"):
        with open(os.path.join(plain, name)) as a, open(os.path.join(logged, name)) as b:
            if a.read() != b.read():
                failures.append(f"--joins changed {name}")
    with open(log) as handle:
        joins = [line.rstrip("\n").split("\t") for line in handle]
    if len(joins) != 2 or any(len(fields) != 14 for fields in joins):
        return failures + [f"--joins: {len(joins)} lines of {[len(f) for f in joins]} fields, not 2 of 14"]
    held = [name.split(":")[0] for fields in joins[-1:] for column in (12, 13) for name in fields[column].split(",")]
    if sorted(held) != ["r1", "r2", "r3"]:
        failures.append(f"--joins: the last join holds {held}, not r1, r2 and r3")
    for fields in joins:
        a_columns, b_columns = int(fields[3]), int(fields[7])
        if len(fields[10]) != a_columns or len(fields[11]) != b_columns:
            failures.append(f"--joins, join {fields[0]}: rows of {len(fields[10])} and {len(fields[11])} columns, "
                            f"not {a_columns} and {b_columns}")
    truth = os.path.join(args.work, "truth.tsv")
    with open(truth, "w") as out:
        out.write("r1\t0\t600\t+\nr2\t400\t600\t+\nr3\t800\t600\t+\n")
    here = os.path.dirname(os.path.abspath(__file__))
    check = subprocess.run(["/usr/bin/python3", os.path.join(here, "check_joins.py"), log, truth],
                           capture_output=True, text=True)
    print(f"joins: {check.stdout.strip()!r}")
    if check.returncode != 0 or check.stdout.split() != ["true", "backed", "long", "2"]:
        failures.append(f"check_joins.py: exit {check.returncode}, {check.stdout.strip()!r}, {check.stderr.strip()!r}")
    return failures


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
    failures += check_join_log(args, good)
    for failure in failures:
        print("FAILED: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
