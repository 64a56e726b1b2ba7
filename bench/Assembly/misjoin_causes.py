#!/usr/bin/env python3
"""Why each misjoin of an assembly happened: every place in a contig where two neighbouring reads
(by their offsets in the contig) come from places of the genome that the layout cannot put side by
side, with what joined them.

Reads and truth from make_reads.py, the layout from AssembleReads (layout.tsv). Chimeric reads are
left out of the neighbour chain (half of each lies elsewhere by design); a break is then put down to
  chimera  a chimeric read lies across it in the contig: its overlaps on both sides are real;
  repeat   the two reads' stretches of the genome share many 24-base words (on either strand):
           copies of a repeat, which the reads cannot tell apart;
  other    neither: the end-to-end overlap of the two reads as the contig lays them is printed
           (length and mismatches of the best ungapped overlap of 15 to 200 bases), so that a join
           on a short true similarity can be told from an overlap scored too high or placed wrong.

usage: misjoin_causes.py LAYOUT.tsv TRUTH.tsv GENOME.fasta READS.fasta [--all]
Prints one line a break (all with --all, else the chimera and other ones) and the counts.
"""
import collections
import sys

from check_assembly import read_fasta

COMPLEMENT = str.maketrans("ACGTN", "TGCAN")
JUMP = 300  # bases the two reads' implied contig starts may differ by (gap columns, indels)


def reverse_complement(text):
    return text.translate(COMPLEMENT)[::-1]


def words(text, k=24):
    return {text[i:i + k] for i in range(len(text) - k + 1)}


def end_overlap(left, right):
    """The best ungapped overlap of left's end with right's start: (mismatch share, length, mismatches)."""
    best = None
    for length in range(15, min(200, len(left), len(right)) + 1):
        mismatches = sum(1 for a, b in zip(left[-length:], right[:length]) if a != b)
        entry = (mismatches / length, -length, mismatches)
        best = entry if best is None or entry < best else best
    return (best[0], -best[1], best[2]) if best else (1.0, 0, 0)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    layout_path, truth_path, genome_path, reads_path = sys.argv[1:5]
    show_all = "--all" in sys.argv[5:]
    genome = "".join(read_fasta(genome_path).values()).upper()
    reads = {name: text.upper() for name, text in read_fasta(reads_path).items()}
    truth = {}
    with open(truth_path) as handle:
        for line in handle:
            name, start, length, strand = line.split()
            truth[name] = (int(start), int(length), strand)
    contigs = collections.defaultdict(list)
    with open(layout_path) as handle:
        for line in handle:
            name, contig, offset, strand = line.rstrip("\n").split("\t")[:4]
            if contig != "*":
                contigs[contig].append((int(offset), strand, name))
    kinds = collections.Counter()
    for contig, members in sorted(contigs.items()):
        members.sort()
        previous = None
        for offset, strand, name in members:
            if "chimera" in name:
                continue
            start, length, _ = truth[name]
            # The contig start each read implies, for a contig running with the genome and against it.
            forward, backward = start - offset, start + length + offset
            if previous:
                p_name, p_offset, p_strand, p_forward, p_backward = previous
                jump = min(abs(forward - p_forward), abs(backward - p_backward))
                if jump > JUMP:
                    across = [m for o, _, m in members
                              if "chimera" in m and o <= offset and o + truth[m][1] >= p_offset]
                    p_start, p_length, _ = truth[p_name]
                    mine = genome[start:start + length]
                    shared = words(genome[p_start:p_start + p_length]) & (words(mine) | words(reverse_complement(mine)))
                    share = len(shared) / max(1, p_length - 23)
                    kind = "chimera" if across else "repeat" if share > 0.2 else "other"
                    kinds[kind] += 1
                    detail = ""
                    if kind == "other":
                        left = reads[p_name] if p_strand == "+" else reverse_complement(reads[p_name])
                        right = reads[name] if strand == "+" else reverse_complement(reads[name])
                        _, overlap, mismatches = end_overlap(left, right)
                        detail = f" end overlap {overlap} bases, {mismatches} mismatches"
                    if show_all or kind != "repeat":
                        print(f"{contig} at {offset}: {p_name} (genome {p_start}) -> {name} (genome {start}), "
                              f"jump {jump}, shared words {share:.2f}: {kind}{detail}"
                              + (f" ({', '.join(across[:2])})" if across else ""))
            previous = (name, offset, strand, forward, backward)
    print("breaks:", ", ".join(f"{kind} {count}" for kind, count in sorted(kinds.items())) or "none")
    return 0


if __name__ == "__main__":
    sys.exit(main())
