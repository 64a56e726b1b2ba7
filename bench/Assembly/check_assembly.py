#!/usr/bin/python3
"""Assembles Sanger-like reads cut from a real sequence and measures the result against the truth.

Reads come from make_reads.py (true offset and strand of each kept in truth.tsv), the assembly from
AssembleReads. The contigs are compared with the genome by MUMmer's dnadiff: consensus identity of
the 1-to-1 alignments, the share of the genome the contigs cover, and misjoins, counted here from
dnadiff's many-to-many alignments (a contig whose neighbouring aligned blocks change strand or
jump along the genome by more than --jump bases), because dnadiff's own relocation count misses a
misjoined block that repeats part of the genome another contig already covers. Read placement:
each contig's position on the genome is the median of what its reads' true offsets imply; a read
is placed right when it lies within --slack bases of that and in the contig's orientation.
Chimeric reads are left out of the placement figures (half of each lies elsewhere by design).

Prints the figures; with thresholds given, exits 1 naming each one missed. Needs dnadiff
(Debian's mummer) and Biopython for GenBank input.

usage: check_assembly.py --driver ASSEMBLE_READS --genome FILE|random [--entry LOCUS] [--length N]
                         [--repeat LENGTH] --reads N [--seed S] [--consensus METHOD] --work DIR [thresholds]
--repeat LENGTH copies a stretch of LENGTH bases from the genome's first sixth over its last third,
with 1 % of the bases changed: two copies that only their differences and their flanks tell apart.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def read_genome(path, entry):
    """The first FASTA record of PATH, or the GenBank entry named ENTRY, upper-cased."""
    if entry:
        from Bio import SeqIO
        for record in SeqIO.parse(path, "genbank"):
            if record.name == entry:
                return str(record.seq).upper()
        raise SystemExit(f"check_assembly: no entry {entry} in {path}")
    chunks, seen = [], False
    with open(path) as handle:
        for line in handle:
            if line.startswith(">"):
                if seen:
                    break
                seen = True
                continue
            chunks.append(line.strip().upper())
    return "".join(chunks)


def read_fasta(path):
    records, name, chunks = {}, None, []
    with open(path) as handle:
        for line in handle:
            line = line.strip()
            if line.startswith(">"):
                if name is not None:
                    records[name] = "".join(chunks)
                name, chunks = line[1:].split()[0], []
            elif line:
                chunks.append(line)
    if name is not None:
        records[name] = "".join(chunks)
    return records


def run(command, **options):
    try:
        result = subprocess.run(command, capture_output=True, text=True, **options)
    except FileNotFoundError:
        hint = " (it comes with Debian's mummer)" if command[0] == "dnadiff" else ""
        raise SystemExit(f"check_assembly: {command[0]} was not found{hint}")
    if result.returncode != 0:
        raise SystemExit(f"check_assembly: {command[0]} failed ({result.returncode}):\n{result.stderr[-2000:]}")
    return result.stdout


def dnadiff_figures(work, genome_path, contigs_path):
    """(identity %, genome covered %, dnadiff's own breakpoint counts) from dnadiff's report."""
    run(["dnadiff", "-p", "dnadiff", genome_path, contigs_path], cwd=work)
    return read_dnadiff_report(os.path.join(work, "dnadiff.report"))[:3]


def read_dnadiff_report(path):
    """(identity %, genome covered %, breakpoint counts, consensus errors) from a dnadiff report: the
    errors are its SNPs and indels on the genome's side, both counted in the 1-to-1 alignments only
    (the figure an assembly's accuracy is usually quoted by)."""
    section, identity, covered, features, errors = None, None, None, {}, 0
    with open(path) as report:
        for line in report:
            fields = line.split()
            if not fields:
                continue
            if fields[0].startswith("["):
                section = fields[0]
                continue
            if section == "[Bases]" and fields[0] == "AlignedBases":
                covered = float(fields[1].split("(")[1].rstrip("%)"))
            elif section == "[Alignments]" and fields[0] == "1-to-1":
                section = "1-to-1"
            elif section == "1-to-1" and fields[0] == "AvgIdentity":
                identity = float(fields[1])
                section = None
            elif section == "[Feature" and fields[0] in ("Relocations", "Translocations", "Inversions"):
                features[fields[0]] = int(fields[2])
            elif section == "[SNPs]" and fields[0] in ("TotalSNPs", "TotalIndels"):
                errors += int(fields[1])
    return identity or 0.0, covered or 0.0, features, errors


def count_misjoins(work, jump):
    """Breakpoints inside contigs from dnadiff's many-to-many alignments: consecutive blocks of one
    contig (blocks lying inside an earlier block of that contig left out) that change strand or
    whose genome distance differs from their contig distance by more than JUMP."""
    blocks = {}
    with open(os.path.join(work, "dnadiff.mcoords")) as coords:
        for line in coords:
            fields = line.split("\t")
            if len(fields) < 13:
                continue
            s1, e1, s2, e2 = (int(v) for v in fields[:4])
            forward = s2 <= e2
            blocks.setdefault(fields[12].strip(), []).append((min(s2, e2), max(s2, e2), s1, e1, forward))
    misjoins = []
    for contig, found in blocks.items():
        found.sort()
        kept = []
        for block in found:
            if kept and block[1] <= kept[-1][1]:
                continue
            kept.append(block)
        for before, after in zip(kept, kept[1:]):
            query_gap = after[0] - before[1]
            if before[4] != after[4]:
                misjoins.append(f"{contig}: strand changes at {before[1]}")
                continue
            genome_gap = after[2] - before[3] if before[4] else before[2] - after[3]
            if abs(genome_gap - query_gap) > jump:
                misjoins.append(f"{contig}: jumps {genome_gap - query_gap} bases along the genome at {before[1]}")
    return misjoins


def placement(work, out, slack):
    """(reads placed right, reads judged, reads left as singletons, contigs)."""
    truth = {}
    with open(os.path.join(work, "truth.tsv")) as handle:
        for line in handle:
            name, start, size, strand = line.split()
            truth[name] = (int(start), int(size), strand)
    by_contig = {}
    singletons = 0
    with open(os.path.join(out, "layout.tsv")) as handle:
        for line in handle:
            name, contig, _padded, strand, ungapped = line.rstrip("\n").split("\t")
            if name.endswith("_chimera"):
                continue
            if contig == "*":
                singletons += 1
                continue
            by_contig.setdefault(contig, []).append((name, strand, int(ungapped)))
    right = judged = 0
    for contig, reads in by_contig.items():
        # A read turned round in the contig that came from the genome's forward strand (or the
        # reverse) says the contig runs against the genome.
        flipped = [(strand == "-") != (truth[name][2] == "-") for name, strand, _ in reads]
        reverse = sum(flipped) * 2 > len(flipped)
        implied = []
        for name, _strand, at in reads:
            start, size, _ = truth[name]
            implied.append(start + size - 1 + at if reverse else start - at)
        origin = statistics.median(implied)
        for (name, _strand, _at), turned, where in zip(reads, flipped, implied):
            judged += 1
            if turned == reverse and abs(where - origin) <= slack:
                right += 1
    return right, judged, singletons, len(by_contig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--driver", required=True, help="the AssembleReads program")
    parser.add_argument("--genome", required=True,
                        help="FASTA file, or GenBank file with --entry, or \"random\": a random genome with repeat"
                             " copies, as make_reads.py makes it")
    parser.add_argument("--entry", help="the GenBank entry (LOCUS name) to take")
    parser.add_argument("--length", type=int, help="take only the genome's first N bases")
    parser.add_argument("--repeat", type=int, help="put a 1 %% diverged copy of this many bases into the genome")
    parser.add_argument("--reads", type=int, required=True)
    parser.add_argument("--seed", type=int, default=20261217)
    parser.add_argument("--work", required=True, help="folder for reads, contigs and dnadiff's files")
    parser.add_argument("--label", default="assembly", help="how the printed lines begin")
    parser.add_argument("--slack", type=int, default=30, help="bases a read may lie off its true place")
    parser.add_argument("--jump", type=int, default=500, help="genome jump inside a contig that is a misjoin")
    parser.add_argument("--min-identity", type=float, help="consensus identity, percent")
    parser.add_argument("--min-covered", type=float, help="genome covered by contigs, percent")
    parser.add_argument("--max-misjoins", type=int)
    parser.add_argument("--max-contigs", type=int)
    parser.add_argument("--min-placed", type=float, help="reads placed right among those judged, percent")
    parser.add_argument("--consensus", help="the driver's consensus method (its default otherwise)")
    args = parser.parse_args()

    os.makedirs(args.work, exist_ok=True)
    source = []
    if args.genome != "random":
        genome = read_genome(args.genome, args.entry)
        if args.length:
            genome = genome[: args.length]
        if len(genome) < 1000:
            raise SystemExit(f"check_assembly: the genome has only {len(genome)} bases")
        if args.repeat:
            rng = random.Random(args.seed)
            source_at, copy_at = len(genome) // 6, len(genome) * 2 // 3
            if copy_at + args.repeat > len(genome) or source_at + args.repeat > copy_at:
                raise SystemExit(f"check_assembly: no room for a repeat of {args.repeat} bases")
            copy = [b if rng.random() >= 0.01 else rng.choice("ACGT".replace(b, "")) for b in
                    genome[source_at:source_at + args.repeat]]
            genome = genome[:copy_at] + "".join(copy) + genome[copy_at + args.repeat:]
        source = ["--genome", os.path.join(args.work, "source.fasta")]
        with open(source[1], "w") as out:
            out.write(">source\n" + genome + "\n")
    run([sys.executable, os.path.join(HERE, "make_reads.py"), "--reads", str(args.reads), "--seed", str(args.seed),
         *source, "--out", args.work])
    out = os.path.join(args.work, "assembly")
    method = ["--consensus", args.consensus] if args.consensus else []
    timing = run([args.driver, *method, os.path.join(args.work, "reads.fasta"), os.path.join(args.work, "reads.fasta.qual"),
                  out])
    genome_path = os.path.join(args.work, "genome.fasta")
    genome = read_genome(genome_path, None)
    contigs_path = os.path.join(out, "contigs.fasta")
    contigs = read_fasta(contigs_path)

    if contigs:
        identity, covered, features = dnadiff_figures(args.work, genome_path, contigs_path)
        misjoins = count_misjoins(args.work, args.jump)
    else:
        identity, covered, features, misjoins = 0.0, 0.0, {}, []
    right, judged, singletons, _ = placement(args.work, out, args.slack)
    placed = 100.0 * right / judged if judged else 0.0

    label = args.label
    print(f"{label}: {args.reads} reads from {len(genome)} bases; {timing.splitlines()[0] if timing else ''}")
    print(f"{label}: {len(contigs)} contigs, {sum(map(len, contigs.values()))} bases, "
          f"{covered:.2f}% of the genome covered")
    print(f"{label}: consensus identity {identity:.2f}% (dnadiff 1-to-1)")
    print(f"{label}: {len(misjoins)} misjoins (dnadiff on the contigs' side: "
          f"{', '.join(f'{k} {v}' for k, v in features.items()) or 'no alignments'})")
    for misjoin in misjoins:
        print(f"{label}:   {misjoin}")
    print(f"{label}: {right} of {judged} reads placed within {args.slack} bases of their true offset in the "
          f"right orientation ({placed:.1f}%), {singletons} left unjoined")

    failures = []
    if args.min_identity is not None and identity < args.min_identity:
        failures.append(f"consensus identity {identity:.2f}% is below {args.min_identity}%")
    if args.min_covered is not None and covered < args.min_covered:
        failures.append(f"the contigs cover {covered:.2f}% of the genome, below {args.min_covered}%")
    if args.max_misjoins is not None and len(misjoins) > args.max_misjoins:
        failures.append(f"{len(misjoins)} misjoins, more than {args.max_misjoins}")
    if args.max_contigs is not None and len(contigs) > args.max_contigs:
        failures.append(f"{len(contigs)} contigs, more than {args.max_contigs}")
    if args.min_placed is not None and placed < args.min_placed:
        failures.append(f"{placed:.1f}% of the reads placed right, below {args.min_placed}%")
    for failure in failures:
        print(f"{label}: FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
