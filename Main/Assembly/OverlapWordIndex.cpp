// The word index of a pair's first sequence and the search of a second sequence's words along it
// for the densest diagonal: where a band alignment of the pair is centred.
#include "Main/Assembly/OverlapScoring.h"

#include "Main/Assembly/AssemblyCancel.h"
#include "Main/Assembly/VectorBuilds.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

namespace {
constexpr std::int32_t kTrieNodes = 5463;
constexpr std::int32_t kWord = 6;
constexpr std::size_t kWordCodes = 4096; // 4^6
// The finder's code for a position where no word of six plain bases ends; its entry in the table of
// latest starts, after the words' own, is always -1.
constexpr std::uint16_t kNoWord = std::uint16_t(kWordCodes);
// The finder's mark of a base that is not exactly one of A, C, G, T.
constexpr std::uint16_t kNotPlain = 4;
} // namespace

WordIndex::WordIndex() = default;

void WordIndex::Release()
{
    fNodes.clear();
    fNodes.shrink_to_fit();
    fPrevious.clear();
    fPrevious.shrink_to_fit();
    fLatestOfWord.clear();
    fLatestOfWord.shrink_to_fit();
    fWordStarts.clear();
    fWordStarts.shrink_to_fit();
    fOccurrences.clear();
    fOccurrences.shrink_to_fit();
    fCodeAt.clear();
    fCodeAt.shrink_to_fit();
    fBuilt = false;
    fOwner = nullptr;
    fLength = 0;
}

bool WordIndex::IsIndexOf(const void* owner, bool complemented, std::int32_t length) const
{
    return fBuilt && fOwner == owner && fComplemented == complemented && fLength == length;
}

std::int32_t WordIndex::Build(const std::uint8_t* s1, std::int32_t length, const void* owner, bool complemented)
{
    fBuilt = false;
    // The block is reused between builds; only its contents are cleared.
    fNodes.assign(kTrieNodes, Node{{0, 0, 0, 0}, -1});
    fPrevious.assign(std::size_t(std::max(length, 0)), -1);
    fLatestOfWord.assign(kWordCodes + 1, -1); // the last for kNoWord
    fCodeAt.assign(std::size_t(std::max(length, 0)), kNoWord);
    fNextNode = 1;
    fLength = length;
    fOwner = owner;
    fComplemented = complemented;

    std::int32_t previousLeaf = -1; // leaf of the word that started at p - 1, if indexed
    std::int32_t p = 0;
    while (p < length - kWord) {
        if (p % 1000 == 0) {
            if (AssemblyCancelRequested()) {
                Release();
                return kComparisonCancelled;
            }
            SpinAssemblyCursor();
        }
        std::int32_t node = 0;
        std::int32_t broken = -1;
        std::uint32_t code = 0;
        for (std::int32_t i = 0; i < kWord; ++i) {
            const std::int32_t base = SingleBaseIndex(s1[p + i]);
            if (base < 0) {
                broken = i;
                break;
            }
            std::uint16_t& child = fNodes[std::size_t(node)].child[base];
            if (child == 0)
                child = std::uint16_t(fNextNode++);
            node = child;
            code = code << 2 | std::uint32_t(base);
        }
        if (broken >= 0) {
            p += broken + 1;
            previousLeaf = -1;
            continue;
        }
        Node& leaf = fNodes[std::size_t(node)];
        if (previousLeaf >= 0) {
            const std::int32_t last = SingleBaseIndex(s1[p + kWord - 1]);
            std::uint16_t& link = fNodes[std::size_t(previousLeaf)].child[last];
            if (link == 0)
                link = std::uint16_t(node);
        }
        if (leaf.latest >= 0)
            fPrevious[std::size_t(p)] = leaf.latest;
        leaf.latest = p;
        fLatestOfWord[code] = p;
        fCodeAt[std::size_t(p)] = std::uint16_t(code);
        previousLeaf = node;
        ++p;
    }
    // Each word's occurrences side by side, latest first as the chain gives them: the diagonal
    // search reads them in one run of memory, where following the chain waited on every step's
    // load before the next (most of the time of comparing a long contig with its partners).
    fWordStarts.assign(std::size_t(kWordCodes) + 2, 0);
    for (std::int32_t start = 0; start < length; ++start)
        if (fCodeAt[std::size_t(start)] != kNoWord)
            ++fWordStarts[std::size_t(fCodeAt[std::size_t(start)]) + 1];
    for (std::size_t word = 1; word <= kWordCodes + 1; ++word)
        fWordStarts[word] += fWordStarts[word - 1];
    fOccurrences.resize(std::size_t(fWordStarts[kWordCodes]));
    {
        // Filled from the last start back, so that each word's run begins with its latest.
        thread_local std::vector<std::int32_t> next;
        next.assign(fWordStarts.begin(), fWordStarts.end() - 1);
        for (std::int32_t start = length - 1; start >= 0; --start)
            if (const std::uint16_t word = fCodeAt[std::size_t(start)]; word != kNoWord)
                fOccurrences[std::size_t(next[word]++)] = start;
    }
    fBuilt = true;
    return 0;
}

namespace {
// The second step of WordIndex::FindDiagonal, on the histogram of shared words: the densest window
// of seven diagonals; with a floor above 0, the densest only if its density reaches the floor.
RW_VECTOR_BODY std::int32_t DensestDiagonalInBody(const std::int32_t* histogram, std::int32_t length1,
                                                  std::int32_t length2, std::int32_t& diagonal, std::int32_t& density,
                                                  std::int32_t floor)
{
    if (std::int64_t(length1) + length2 <= 10)
        return 0;

    double best = 0;
    std::int32_t bestDiagonal = -1;
    // The best density as the fraction hits / overlap. Below 2^24 bases two different fractions
    // differ by more than a rounding step of their densities, so comparing the fractions exactly
    // (in 64-bit products) chooses what comparing the rounded densities chooses, without a
    // division per window; longer sequences compare the densities themselves.
    const bool exact = std::int64_t(length1) + length2 < (std::int64_t(1) << 24);
    std::int64_t bestHits = 0;
    std::int64_t bestOverlap = 1;
    bool taken = false; // a window was; the first centre that wins may be -1
    // A floor starts the best just under it: a window beats (F * 2^23 - 1) / (1000 * 2^23) exactly
    // when 1000 hits >= F * overlap, an overlap being under 2^23 here, which is when its density
    // reaches F. The densest window reaches the floor if any does, and every window before it is
    // less dense, so the same window wins; but most blocks of an unrelated pair, whose hits stay far
    // under the floor, are passed over after their sum instead of window by window.
    if (exact && floor > 0 && floor <= 1000) {
        constexpr std::int64_t kScale = std::int64_t(1) << 23;
        bestHits = std::int64_t(floor) * kScale - 1;
        bestOverlap = 1000 * kScale;
    }
    // The windows' indices stay inside the histogram: the first window covers counters 0 to 6,
    // the last ends 4 counters before its end (the window scan runs only when L1 + L2 > 10).
    const std::int32_t* counters = histogram + (length2 - 1);
    const std::int32_t first = 4 - length2;
    const std::int32_t last = length1 - 7;
    // The overlap of a window by its centre: growing with the centre up to -4, where S2 begins
    // first, falling after.
    const auto overlapBefore = [&](std::int32_t centre) __attribute__((always_inline)) {
        const std::int64_t overlap = std::min<std::int64_t>(std::int64_t(length2) + centre, length1);
        return overlap == 0 ? std::int64_t(1) : overlap;
    };
    const auto overlapAfter = [&](std::int32_t centre) __attribute__((always_inline)) {
        const std::int64_t overlap = std::min<std::int64_t>(std::int64_t(length1) - centre, length2);
        return overlap == 0 ? std::int64_t(1) : overlap;
    };
    // The windows go in blocks of 16 centres. With exact fractions a block is passed over when the
    // hits of all the counters its windows cover, over its smallest overlap, do not beat the best:
    // no window of it has more hits or a smaller overlap, so none would win. Unrelated pairs have few
    // hits, and most blocks go after one sum. The centres up to -4 and those after are scanned
    // apart, each with its own overlap formula, so that the overlap is monotone in each block and
    // its ends hold the smallest: the start of a block before, its end after.
    constexpr std::int32_t kBlock = 16;
    // Inlined, so that the scan is built for the processor's vector unit as its caller is.
    const auto scan = [&](std::int32_t from, std::int32_t to, const auto& overlapAt,
                          bool rising) __attribute__((always_inline)) {
        for (std::int32_t centre = from; centre <= to;) {
            const std::int32_t blockEnd = std::min(to, centre + kBlock - 1);
            if (exact) {
                std::int64_t spanHits = 0;
                if (blockEnd - centre + 1 == kBlock) {
                    // A whole block's span has a fixed length, which the compiler unrolls into vector
                    // adds, in 32 bits: below 2^24 bases a counter holds less than 2^24 hits, so 22
                    // of them fit.
                    const std::int32_t* span = counters + (centre - 3);
                    std::int32_t blockHits = 0;
                    for (std::int32_t k = 0; k < kBlock + 6; ++k)
                        blockHits += span[k];
                    spanHits = blockHits;
                } else {
                    for (std::int32_t d = centre - 3; d <= blockEnd + 3; ++d)
                        spanHits += counters[d];
                }
                const std::int64_t leastOverlap = rising ? overlapAt(centre) : overlapAt(blockEnd);
                if (spanHits * bestOverlap <= bestHits * leastOverlap) {
                    centre = blockEnd + 1;
                    continue;
                }
            }
            std::int64_t sum = 0;
            for (std::int32_t d = centre - 3; d <= centre + 3; ++d)
                sum += counters[d];
            for (const std::int32_t blockStart = centre; centre <= blockEnd; ++centre) {
                if (centre > blockStart)
                    sum += counters[centre + 3] - counters[centre - 4];
                const std::int64_t overlap = overlapAt(centre);
                const std::int64_t hits = overlap < 15 ? counters[centre - 3] : sum;
                if (hits == 0)
                    continue; // a density of 0 never beats the best
                if (exact) {
                    if (hits * bestOverlap > bestHits * overlap) {
                        bestHits = hits;
                        bestOverlap = overlap;
                        bestDiagonal = centre;
                        taken = true;
                    }
                    continue;
                }
                const double value = 1000.0 * double(hits) / double(overlap);
                if (value > best) {
                    best = value;
                    bestDiagonal = centre;
                }
            }
        }
    };
    scan(first, std::min(last, -4), overlapBefore, true);
    scan(std::max(first, -3), last, overlapAfter, false);
    if (exact)
        best = taken ? 1000.0 * double(bestHits) / double(bestOverlap) : 0;
    diagonal = bestDiagonal;
    density = std::int32_t(best);
    return 0;
}
RW_VECTOR_BUILDS(std::int32_t, DensestDiagonalIn,
                 (const std::int32_t* histogram, std::int32_t length1, std::int32_t length2, std::int32_t& diagonal,
                  std::int32_t& density, std::int32_t floor),
                 (histogram, length1, length2, diagonal, density, floor))
} // namespace

namespace {
// WordIndex::FindDiagonal on an index's tables: its block sums and word codes run on wider vectors
// where the processor has them.
RW_VECTOR_BODY std::int32_t FindDiagonalInBody(const std::int32_t* wordStarts, const std::int32_t* occurrences,
                                               std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                               std::int32_t& diagonal, std::int32_t& density,
                                               std::vector<std::int32_t>& histogram, std::int32_t floor)
{
    const std::int64_t count = std::int64_t(length1) + length2 - 1;
    const std::size_t counterCount = std::size_t(std::max<std::int64_t>(count, 0));
    histogram.assign(counterCount, 0);
    {
        std::int32_t* hits = histogram.data();
        // A word's S1 occurrence p and S2 start s count on diagonal p - s, at p - s + L2 - 1; with
        // the S2 position q = s + 5 that is p + (L2 + 4 - q).
        const std::int32_t shift = length2 + 4;
        // Each S2 position's word code, or kNoWord where the six bases ending there are not all plain
        // (and before the sixth base), worked out for the whole of S2 first in loops without a
        // carried state, which the compiler turns into vector code; the walk below then costs a
        // look-up and two stores a position.
        thread_local std::vector<std::uint16_t> baseOfPosition;
        thread_local std::vector<std::uint16_t> wordOfPosition;
        const std::size_t positions = std::size_t(std::max(length2, 0));
        baseOfPosition.resize(positions + kWord);
        wordOfPosition.resize(positions);
        {
            // kWord - 1 leading entries stand for the bases before S2: not plain, so no word ends
            // before S2's sixth base.
            std::uint16_t* bases = baseOfPosition.data() + (kWord - 1);
            for (std::int32_t k = 1 - kWord; k < 0; ++k)
                bases[k] = kNotPlain;
            // A base is plain when its code is exactly one of A (1), C (2), G (4), T (8); its index
            // is then c / 2 - c / 8.
            for (std::int32_t position = 0; position < length2; ++position) {
                const std::uint32_t c = s2[position] & 0x0Fu;
                const bool plain = c != 0 && (c & (c - 1)) == 0;
                bases[position] = plain ? std::uint16_t((c >> 1) - (c >> 3)) : kNotPlain;
            }
            std::uint16_t* words = wordOfPosition.data();
            for (std::int32_t position = 0; position < length2; ++position) {
                const std::uint32_t b0 = bases[position - 5];
                const std::uint32_t b1 = bases[position - 4];
                const std::uint32_t b2 = bases[position - 3];
                const std::uint32_t b3 = bases[position - 2];
                const std::uint32_t b4 = bases[position - 1];
                const std::uint32_t b5 = bases[position];
                const std::uint32_t word = (b0 & 3) << 10 | (b1 & 3) << 8 | (b2 & 3) << 6 | (b3 & 3) << 4 |
                                           (b4 & 3) << 2 | (b5 & 3);
                const bool broken = ((b0 | b1 | b2 | b3 | b4 | b5) & kNotPlain) != 0;
                words[position] = broken ? std::uint16_t(kNoWord) : std::uint16_t(word);
            }
        }
        const std::uint16_t* words = wordOfPosition.data();
        // Two steps a stretch: first every S2 word is looked up and those found in S1 are listed
        // (position, word), without a branch, so that the look-ups of many positions
        // overlap; then the listed ones are counted. Most words of an unrelated pair miss, and a
        // branch on each look-up, unpredictable, cost more than the walk itself.
        constexpr std::int32_t kStretch = 1000;
        thread_local std::vector<std::int32_t> foundWords;
        foundWords.resize(2 * kStretch + 2);
        std::int32_t* found = foundWords.data();
        // The user may cancel every 1000 positions, as the word walk has always checked.
        for (std::int32_t stretch = 0; stretch < length2; stretch += kStretch) {
            if (AssemblyCancelRequested())
                return kComparisonCancelled;
            const std::int32_t stretchEnd = std::min(length2, stretch + kStretch);
            std::int32_t listed = 0;
            for (std::int32_t position = stretch; position < stretchEnd; ++position) {
                // kNoWord and the words not in S1 have no occurrences.
                const std::int32_t word = words[position];
                found[2 * listed] = position;
                found[2 * listed + 1] = word;
                listed += std::int32_t(wordStarts[word + 1] > wordStarts[word]);
            }
            for (std::int32_t k = 0; k < listed; ++k) {
                std::int32_t* const counters = hits + (shift - found[2 * k]);
                const std::int32_t word = found[2 * k + 1];
                const std::int32_t end = wordStarts[word + 1];
                for (std::int32_t at = wordStarts[word]; at < end; ++at)
                    ++counters[occurrences[at]];
            }
        }
    }
    return DensestDiagonalInBody(histogram.data(), length1, length2, diagonal, density, floor);
}
RW_VECTOR_BUILDS(std::int32_t, FindDiagonalIn,
                 (const std::int32_t* wordStarts, const std::int32_t* occurrences, std::int32_t length1,
                  const std::uint8_t* s2, std::int32_t length2, std::int32_t& diagonal, std::int32_t& density,
                  std::vector<std::int32_t>& histogram, std::int32_t floor),
                 (wordStarts, occurrences, length1, s2, length2, diagonal, density, histogram, floor))
} // namespace

std::int32_t WordIndex::FindDiagonal(const std::uint8_t* s2, std::int32_t length2, std::int32_t& diagonal,
                                     std::int32_t& density, std::vector<std::int32_t>& histogram, std::int32_t floor) const
{
    diagonal = -1;
    density = 0;
    if (!fBuilt)
        return -108;
    return FindDiagonalIn(fWordStarts.data(), fOccurrences.data(), fLength, s2, length2, diagonal, density, histogram,
                          floor);
}

void DensestDiagonal(const std::vector<std::int32_t>& histogram, std::int32_t length1, std::int32_t length2,
                     std::int32_t& diagonal, std::int32_t& density, std::int32_t floor)
{
    diagonal = -1;
    density = 0;
    (void)DensestDiagonalIn(histogram.data(), length1, length2, diagonal, density, floor);
}

WordIndex& TheWordIndex()
{
    // Each comparing thread indexes its own first sequence.
    thread_local WordIndex index;
    return index;
}

void ReleaseWordIndex()
{
    TheWordIndex().Release();
}
