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

usage: misjoin_causes.py LAYOUT.tsv TRUTH.tsv GENOME.fasta READS.fasta [--all] [--cross FILE]
Prints one line a break (all with --all, else the chimera and other ones) and the counts.
--cross FILE also checks every break against the reads themselves, independently of the engine: the
pairs of reads across it (one from each side, within the contig's neighbourhood of the break) that
the layout overlaps by 20 bases or more are aligned end to end (Biopython's pairwise aligner, end
gaps free), and a break is "backed" when one such pair overlaps there by 20 bases or more at 85 %
identity or better, at an offset within 30 bases of the layout's, i.e. the join stands on an overlap
the comparison's rules accept. FILE receives the pairs as "LEFT RIGHT" lines (for PairCensus --pairs)
and the last lines give the backed breaks by kind and by the backing overlap's length.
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


def overlap_aligner():
    from Bio import Align
    aligner = Align.PairwiseAligner()
    aligner.mode = "global"
    aligner.match_score, aligner.mismatch_score = 1, -2
    aligner.open_gap_score, aligner.extend_gap_score = -3, -1
    # The overlap of an end of one read with an end of the other: the unaligned ends cost nothing.
    aligner.end_gap_score = 0
    return aligner


def aligned_overlap(aligner, left, right, layout_start, slack=20):
    """The best end-to-end overlap of left with right near where the layout starts right in left
    (within slack bases): (start of right in left, aligned columns, identity)."""
    from_left = max(0, layout_start - slack)
    # Neither part can overlap the other beyond these bounds, which keeps the alignment small when
    # one side is a long contig.
    left_part = left[from_left:max(0, layout_start + len(right) + slack)]
    right_part = right[:max(0, len(left) - layout_start + slack)]
    if not left_part or not right_part:
        return layout_start, 0, 0.0
    alignment = aligner.align(left_part, right_part)[0]
    (left_spans, right_spans) = alignment.aligned
    if len(left_spans) == 0:
        return layout_start, 0, 0.0
    left_begin, left_end = left_spans[0][0], left_spans[-1][1]
    right_begin, right_end = right_spans[0][0], right_spans[-1][1]
    # Mismatches as the comparison counts them: an N against anything costs 2 units of a mismatch's 7.
    mismatches = 0.0
    for (a0, a1), (b0, b1) in zip(left_spans, right_spans):
        for x, y in zip(left_part[a0:a1], right_part[b0:b1]):
            if x == "N" or y == "N":
                mismatches += 2 / 7
            elif x != y:
                mismatches += 1
    paired = sum(a1 - a0 for a0, a1 in left_spans)
    gaps = (left_end - left_begin - paired) + (right_end - right_begin - paired)
    # Columns from the first aligned pair to the last; identity as the match test takes it.
    columns = paired + gaps
    return from_left + left_begin - right_begin, columns, (paired - int(mismatches)) / columns if columns else 0.0


def implied_starts(offset, placement):
    """The contig start a read placed at offset implies, for a contig running with the genome and against it."""
    start, length, _ = placement
    return start - offset, start + length + offset


def same_chain(a, b):
    return min(abs(a[0] - b[0]), abs(a[1] - b[1])) <= JUMP


def cross_pairs(members, at, reads, truth, consensus_offsets):
    """The pairs across the break before members[at]: one of the last reads before it that lie where
    the read before the break lies, with one of the first from it on that lie where members[at] lies,
    which the layout overlaps by 15 bases or more in the ungapped consensus (padding moves a read's
    end by a few bases). Chimeras are left out, as in the chain."""
    left_chain = None
    for offset, _, name in reversed(members[:at]):
        if "chimera" not in name:
            left_chain = implied_starts(offset, truth[name])
            break
    right_chain = implied_starts(members[at][0], truth[members[at][2]])
    lefts = [n for o, _, n in members[max(0, at - 20):at]
             if "chimera" not in n and same_chain(implied_starts(o, truth[n]), left_chain)]
    rights = [n for o, _, n in members[at:at + 20]
              if "chimera" not in n and same_chain(implied_starts(o, truth[n]), right_chain)]
    pairs = []
    for left in lefts:
        for right in rights:
            left_offset, right_offset = consensus_offsets[left], consensus_offsets[right]
            start = max(left_offset, right_offset)
            end = min(left_offset + len(reads[left]), right_offset + len(reads[right]))
            if end - start >= 15 and right_offset >= left_offset:
                pairs.append((left, right, right_offset - left_offset))
    return pairs


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    layout_path, truth_path, genome_path, reads_path = sys.argv[1:5]
    show_all = "--all" in sys.argv[5:]
    cross_path = sys.argv[sys.argv.index("--cross") + 1] if "--cross" in sys.argv[5:-1] else None
    aligner = overlap_aligner() if cross_path else None
    cross_out = open(cross_path, "w") if cross_path else None
    backed = collections.Counter()
    backing_lengths = collections.Counter()
    genome = "".join(read_fasta(genome_path).values()).upper()
    reads = {name: text.upper() for name, text in read_fasta(reads_path).items()}
    truth = {}
    with open(truth_path) as handle:
        for line in handle:
            name, start, length, strand = line.split()
            truth[name] = (int(start), int(length), strand)
    oriented, consensus_offsets = {}, {}
    contigs = collections.defaultdict(list)
    with open(layout_path) as handle:
        for line in handle:
            name, contig, offset, strand, consensus_offset = line.rstrip("\n").split("\t")[:5]
            consensus_offsets[name] = int(consensus_offset)
            if contig != "*":
                contigs[contig].append((int(offset), strand, name))
                oriented[name] = reads[name] if strand == "+" else reverse_complement(reads[name])
    kinds = collections.Counter()
    for contig, members in sorted(contigs.items()):
        members.sort()
        previous = None
        for at, (offset, strand, name) in enumerate(members):
            if "chimera" in name:
                continue
            start, length, _ = truth[name]
            forward, backward = implied_starts(offset, truth[name])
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
                    if aligner:
                        best = None
                        for left, right, layout_start in cross_pairs(members, at, reads, truth, consensus_offsets):
                            cross_out.write(f"{left} {right}\n")
                            found_start, columns, identity = aligned_overlap(aligner, oriented[left], oriented[right], layout_start)
                            if columns >= 20 and identity >= 0.85 and abs(found_start - layout_start) <= 20:
                                best = max(best or 0, columns)
                        if best:
                            backed[kind] += 1
                            backing_lengths["20-49" if best < 50 else "50-199" if best < 200 else "200 and more"] += 1
                        else:
                            backed[kind + " not backed"] += 1
                        detail += f", backed by an overlap of {best} columns" if best else ", not backed"
                    if show_all or kind != "repeat":
                        print(f"{contig} at {offset}: {p_name} (genome {p_start}) -> {name} (genome {start}), "
                              f"jump {jump}, shared words {share:.2f}: {kind}{detail}"
                              + (f" ({', '.join(across[:2])})" if across else ""))
            previous = (name, offset, strand, forward, backward)
    if aligner:
        cross_out.close()
        print("backed:", ", ".join(f"{kind} {count}" for kind, count in sorted(backed.items())) or "none")
        print("longest backing overlap:", ", ".join(f"{span} {count}" for span, count in sorted(backing_lengths.items())))
    print("breaks:", ", ".join(f"{kind} {count}" for kind, count in sorted(kinds.items())) or "none")
    return 0


if __name__ == "__main__":
    sys.exit(main())
