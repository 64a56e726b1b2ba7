#!/usr/bin/python3
"""Every join of an assembly against the sequences joined and the genome: which joins put together
places of the genome that do not meet (misjoins), and whether each stands on an overlap the
comparison's rules accept.

Reads AssembleReads --joins FILE and make_reads.py's truth.tsv. For each join, the overlap the join
lays out (the second item starting d columns into the first) is aligned end to end between the two
items' padded bases as they were compared (gap columns are letters like the bases, as the comparison
reads them), within 20 columns of d; the join is backed when that overlap is 20 columns or more at
85 % identity or better. It is true when the reads either item holds at the middle of the overlap
place it at the same place of the genome (within 300 bases, same strand); a chimeric read places
nothing (half of it lies elsewhere), and a join whose overlap only chimeras cover on one side is put
down to the chimera. Misjoins are printed with their overlap, and counted by whether they are backed
and by the backing overlap's length:
  short   20-49 columns: in these genomes a run inside an interspersed repeat or a simple sequence,
          whose few or no mismatches score above any overlap of reads with errors in it;
  medium  50-199 columns; long: 200 and more (a repeat copy longer than the reads' unique part).
The alignment above ends its overlap where it likes (its end gaps are free) and scores an N as
the comparison does, but not a gap step or an overlap's mismatching ends; a join it does not back
is checked again with the comparison's own rule: the banded alignment of the two rows around the
layout's offset, each diagonal scored over its whole overlap, accepted at 85 % as the comparison
counts (gap steps in the total, an N or other shared code 2/7 of a mismatch, the percentage cut to
an integer), at an offset within 20 columns of the layout's.
A misjoin that is not backed is joined on an overlap the rules would not accept there: a fault to
look into (a wrong offset, an overlap scored above what the comparison gives).
  usage: check_joins.py JOINS.tsv TRUTH.tsv [--list N]   (--list: print the first N misjoins)
"""
import collections
import sys

from misjoin_causes import aligned_overlap, overlap_aligner

JUMP = 300


CODES = {"A": 1, "C": 2, "G": 4, "T": 8, "R": 5, "Y": 10, "S": 6, "W": 9, "K": 12, "M": 3, "B": 14, "D": 13,
         "H": 11, "V": 7, "N": 15, "-": 0}
GAP_STEP = 0x1A001


def column_cost(x, y):
    if x == y:
        return 0x4000 if x == 15 else 0
    return 0x4000 if x & y else 0xE000


def comparison_accepts(first, second, centre, half_width=100, minimum=20, percent=85):
    """The comparison's test of an overlap of the rows FIRST and SECOND ('-' a gap, compared as the
    empty code): the banded alignment of SECOND against FIRST within HALF_WIDTH diagonals of
    CENTRE (where SECOND's first column lies in FIRST), leading and trailing overhangs free, each
    diagonal's cost taken where one row runs out; the best-scoring diagonal of at least MINIMUM
    columns is accepted when 100 (overlap - mismatches) / (overlap + gap steps), cut to an integer,
    reaches PERCENT. Returns (accepted, offset of SECOND in FIRST where the path began)."""
    s1 = [CODES.get(c, 15) for c in first]
    s2 = [CODES.get(c, 15) for c in second]
    l1, l2 = len(s1), len(s2)
    low, high = max(centre - half_width, 1 - l2), min(l1 - 1, centre + half_width)
    first_row, last_row = max(0, -high), min(l2 - 1, l1 - 1 - low)
    if low > high or first_row > last_row:
        return False, centre
    zero = (0, 0, 0)
    before, previous, ends = {}, {}, {}
    for j in range(first_row, last_row + 1):
        row_index = j - first_row
        cells = [d for d in range(low, high + 1) if 0 <= j + d < l1]
        current = {}
        for place, d in enumerate(cells):
            lowest, highest = place == 0, place == len(cells) - 1
            best = previous.get(d, zero) if row_index > 0 else zero
            gap_in_first = row_index >= 2 and not highest and len(cells) > 1
            gap_in_second = row_index >= 1 and not lowest and len(cells) > 1
            if gap_in_first:
                cost, one, two = before.get(d + 1, zero)
                if cost + 0x1A000 < best[0]:
                    best = (cost + GAP_STEP, one + 1, two)
            if gap_in_second:
                cost, one, two = previous.get(d - 1, zero)
                if cost + 0x1A000 < best[0]:
                    best = (cost + GAP_STEP, one, two + 1)
            cell = (best[0] + column_cost(s2[j], s1[j + d]), best[1], best[2])
            current[d] = cell
            if j == l2 - 1 or j + d == l1 - 1:
                ends[d] = cell
        before, previous = previous, current
    best_score, chosen = 0.0, None
    for d in sorted(ends):
        overlap = min(l2 + d if d <= 0 else l1 - d, l1, l2)
        if overlap < minimum:
            continue
        cost, one, two = ends[d]
        score = 10000 - 100 * (cost >> 13) / overlap
        if score > best_score:
            best_score, chosen = score, (d, overlap, cost, one, two)
    if chosen is None:
        return False, centre
    d, overlap, cost, one, two = chosen
    gaps = one + two
    mismatches = (cost - gaps * 0x1A000) // 0xE000
    total = overlap + gaps
    return total > 0 and 100 * (total - (gaps + mismatches)) // total >= percent, d + one - two


def places(text):
    result = []
    for item in text.split(","):
        name, column, strand = item.rsplit(":", 2)
        result.append((name, int(column), strand))
    return result


def genome_place(held, column, truth, reads_length):
    """Where the reads an item holds put its column in the genome: (position, runs with the genome),
    the median of the non-chimeric reads covering it; None when none does."""
    found = []
    covered_by_chimera = False
    for name, at, strand in held:
        if not at <= column < at + reads_length[name]:
            continue
        if "chimera" in name:
            covered_by_chimera = True
            continue
        start, length, genome_strand = truth[name]
        forward = strand == genome_strand
        found.append((start + (column - at) if forward else start + length - (column - at), forward))
    if not found:
        return "chimera" if covered_by_chimera else None
    forward = collections.Counter(f for _, f in found).most_common(1)[0][0]
    positions = sorted(p for p, f in found if f == forward)
    return positions[len(positions) // 2], forward


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    joins_path, truth_path = sys.argv[1:3]
    listed = int(sys.argv[sys.argv.index("--list") + 1]) if "--list" in sys.argv[3:-1] else 0
    truth = {}
    with open(truth_path) as handle:
        for line in handle:
            name, start, length, strand = line.split()
            truth[name] = (int(start), int(length), strand)
    reads_length = {name: length for name, (_, length, _) in truth.items()}
    aligner = overlap_aligner()
    counts = collections.Counter()
    printed = 0
    with open(joins_path) as handle:
        for line in handle:
            fields = line.rstrip("\n").split("\t")
            number = fields[0]
            a_name, a_reads, a_length, a_offset = fields[1], int(fields[2]), int(fields[3]), int(fields[4])
            b_name, b_reads, b_length, b_offset = fields[5], int(fields[6]), int(fields[7]), int(fields[8])
            a_row, b_row, a_places, b_places = fields[10], fields[11], places(fields[12]), places(fields[13])
            start = b_offset - a_offset  # where B begins in A
            if start >= 0:
                found, columns, identity = aligned_overlap(aligner, a_row, b_row, start)
            else:
                found, columns, identity = aligned_overlap(aligner, b_row, a_row, -start)
                found = -found
            backed = columns >= 20 and identity >= 0.85 and abs(found - start) <= 20
            if not backed:
                accepted, offset = comparison_accepts(a_row, b_row, start)
                backed = accepted and abs(offset - start) <= 20
            # The middle of the overlap in each item's own columns.
            overlap_begin, overlap_end = max(0, start), min(a_length, start + b_length)
            middle = (overlap_begin + overlap_end) // 2
            in_a = genome_place(a_places, middle, truth, reads_length)
            in_b = genome_place(b_places, middle - start, truth, reads_length)
            if in_a == "chimera" or in_b == "chimera":
                kind = "chimera"
            elif in_a is None or in_b is None:
                kind = "uncovered"
            else:
                (position_a, forward_a), (position_b, forward_b) = in_a, in_b
                kind = "true" if forward_a == forward_b and abs(position_a - position_b) <= JUMP else "misjoin"
            span = "short" if columns < 50 else "medium" if columns < 200 else "long"
            counts[(kind, "backed" if backed else "not backed", span if backed else "-")] += 1
            if kind == "misjoin" and printed < listed:
                printed += 1
                print(f"join {number}: {a_name} ({a_reads} reads, {a_length} columns) + {b_name} ({b_reads} reads, "
                      f"{b_length}) at {start}: overlap {columns} columns, identity {identity:.3f}"
                      f"{'' if backed else ', NOT BACKED'}; genome {in_a[0]}{'+' if in_a[1] else '-'} against "
                      f"{in_b[0]}{'+' if in_b[1] else '-'}")
    for (kind, backed, span), count in sorted(counts.items()):
        print(f"{kind:10s} {backed:11s} {span:7s} {count}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
