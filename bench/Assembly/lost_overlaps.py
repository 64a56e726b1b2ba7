#!/usr/bin/env python3
"""Which accepted overlaps a shared-word filter of word length k would lose, counted independently of
the engine's own filter code.

Reads the pairs the engine accepts (WordFilterPairs --scores FILE: "READ1 READ2 SCORE OVERLAP
MISMATCHES GAPS STRAND"), the reads and make_reads.py's truth.tsv, sorts each accepted pair into true
(the two reads' genome stretches overlap and their strands agree with the accepted orientation),
chimera (either read is one) or other (repeat copies, chance), and finds the longest run of equal
plain bases the two reads share in the accepted orientation (an exact shared word of that length or
shorter; words holding N or other codes are not words). A second table counts as the engine's filter
looks: a word holding N under each plain spelling, and both strands. Prints, for each k, how many accepted pairs of
each kind share no k-base word, i.e. would be dropped by a filter that only compares pairs sharing a
k-word, and the true overlaps lost by their genome overlap length.
  usage: lost_overlaps.py SCORES READS.fasta TRUTH.tsv [K ...]   (default k: 6 8 10 12 14 16)
"""
import sys

COMPLEMENT = str.maketrans("ACGTN", "TGCAN")
PLAIN = set("ACGT")


def read_fasta(path):
    reads, name = {}, None
    with open(path) as handle:
        for line in handle:
            line = line.strip()
            if line.startswith(">"):
                name = line[1:].split()[0]
                reads[name] = []
            elif name:
                reads[name].append(line.upper())
    return {name: "".join(parts) for name, parts in reads.items()}


def words(text, k):
    return {text[at:at + k] for at in range(len(text) - k + 1) if PLAIN.issuperset(text[at:at + k])}


def filter_words(text, k):
    """The words as the engine's filter lists them: a word holding N under each plain spelling (N is no
    mismatch against a base); a word with more than two Ns or another code is left out here."""
    found = set()
    for at in range(len(text) - k + 1):
        word = text[at:at + k]
        if PLAIN.issuperset(word):
            found.add(word)
            continue
        if not PLAIN.union("N").issuperset(word) or word.count("N") > 2:
            continue
        spellings = [""]
        for letter in word:
            spellings = [head + base for head in spellings for base in ("ACGT" if letter == "N" else letter)]
        found.update(spellings)
    return found


def filter_shares(first, second, k):
    """Whether a filter that looks at both strands finds a k-word the two reads share."""
    mine = filter_words(first, k)
    return bool(mine & filter_words(second, k)) or bool(mine & filter_words(second.translate(COMPLEMENT)[::-1], k))


def longest_shared(first, second, cap=40):
    """The longest exact plain-base word both hold, up to cap (binary search: sharing is monotone in k)."""
    low, high = 0, cap  # low: known shared (0 trivially), high: upper bound to try
    if words(first, cap) & words(second, cap):
        return cap
    while high - low > 1:
        middle = (low + high) // 2
        if words(first, middle) & words(second, middle):
            low = middle
        else:
            high = middle
    return low


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    scores_path, reads_path, truth_path = sys.argv[1:4]
    ks = [int(k) for k in sys.argv[4:]] or [6, 8, 10, 12, 14, 16]
    reads = read_fasta(reads_path)
    truth = {}
    with open(truth_path) as handle:
        for line in handle:
            name, start, size, strand = line.split()
            truth[name] = (int(start), int(size), strand)
    pairs = {}
    with open(scores_path) as handle:
        for line in handle:
            first, second, _score, overlap, _mismatches, _gaps, strand = line.split()
            key = (first, second)
            # A pair accepted on both strands is kept with the orientation that overlaps more.
            if key not in pairs or int(overlap) > pairs[key][1]:
                pairs[key] = (strand, int(overlap))
    rows = []
    for (first, second), (strand, overlap) in pairs.items():
        (s1, l1, d1), (s2, l2, d2) = truth[first], truth[second]
        genome_overlap = min(s1 + l1, s2 + l2) - max(s1, s2)
        if "_chimera" in first or "_chimera" in second:
            kind = "chimera"
        elif genome_overlap > 0 and (d1 == d2) == (strand == "+"):
            kind = "true"
        else:
            kind = "other"
        other = reads[second] if strand == "+" else reads[second].translate(COMPLEMENT)[::-1]
        rows.append((kind, longest_shared(reads[first], other), genome_overlap, overlap,
                     {k: filter_shares(reads[first], reads[second], k) for k in ks}))
    kinds = ["true", "chimera", "other"]
    counts = {kind: sum(1 for row in rows if row[0] == kind) for kind in kinds}
    print("accepted pairs: " + ", ".join(f"{kind} {counts[kind]}" for kind in kinds))
    print(f"{'k':>3} " + " ".join(f"{'lost_' + kind:>13}" for kind in kinds) + "   true lost by genome overlap (bases)")
    for k in ks:
        lost = {kind: [row for row in rows if row[0] == kind and row[1] < k] for kind in kinds}
        spans = sorted(row[2] for row in lost["true"])
        bins = [(0, 50), (50, 100), (100, 200), (200, 400), (400, 10 ** 6)]
        histogram = " ".join(f"{a}-{b if b < 10 ** 6 else ''}:{sum(1 for s in spans if a <= s < b)}" for a, b in bins)
        print(f"{k:>3} " + " ".join(f"{len(lost[kind]):>13}" for kind in kinds) + f"   {histogram}")
    print("the same with N read as any base and both strands looked at (as the engine's filter does):")
    print(f"{'k':>3} " + " ".join(f"{'lost_' + kind:>13}" for kind in kinds) + f" {'lost_all':>9}")
    for k in ks:
        lost = {kind: sum(1 for row in rows if row[0] == kind and not row[4][k]) for kind in kinds}
        print(f"{k:>3} " + " ".join(f"{lost[kind]:>13}" for kind in kinds) + f" {sum(lost.values()):>9}")
    shortest = sorted((row[1], row[2], row[3]) for row in rows if row[0] == "true")[:10]
    print("true pairs with the shortest shared word (word, genome overlap, aligned overlap): " +
          ", ".join(f"({w}, {g}, {o})" for w, g, o in shortest))
    return 0


if __name__ == "__main__":
    sys.exit(main())
