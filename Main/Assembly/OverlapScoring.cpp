#include "Main/Assembly/OverlapScoring.h"

#include "Main/Assembly/AssemblyCancel.h"
#include "Main/Assembly/CParameterMgr.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <climits>
#include <limits>
#include <mutex>
#include <type_traits>
#include <chrono>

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

// The diagonal search and the band of short sequences, the common case, also get a build for
// wider vector units, chosen when the program starts on a processor that has them; both builds
// give the same results. g++ makes the two builds of a function from one attribute. clang 19 would
// leave the inline functions that only such clones call unemitted, and the link fails; there the
// body is written once, always inlined into a build for each unit, and a plain function of the
// old name chooses between them.
#if defined(__clang__) && defined(__x86_64__)
#define RW_VECTOR_BODY [[gnu::always_inline]] inline
#define RW_VECTOR_BUILDS(result, name, parameters, arguments)                                                     \
    [[gnu::target("avx2")]] result name##Wide parameters { return name##Body arguments; }                      \
    result name##Narrow parameters { return name##Body arguments; }                                            \
    result name parameters                                                                                     \
    {                                                                                                          \
        static const bool wide = __builtin_cpu_supports("avx2");                                               \
        return wide ? name##Wide arguments : name##Narrow arguments;                                           \
    }
#elif defined(__GNUC__)
#define RW_VECTOR_BODY [[gnu::target_clones("avx2", "default")]]
#define RW_VECTOR_BUILDS(result, name, parameters, arguments) \
    result name parameters { return name##Body arguments; }
#else
#define RW_VECTOR_BODY inline
#define RW_VECTOR_BUILDS(result, name, parameters, arguments) \
    result name parameters { return name##Body arguments; }
#endif

std::int64_t OverlapCost::Cost(std::uint8_t s2Code, std::uint8_t s1Code)
{
    const std::uint8_t a = s2Code & 0x0F;
    const std::uint8_t b = s1Code & 0x0F;
    if (a == b && a != 15)
        return 0;
    if ((a & b) != 0)
        return kAmbiguous;
    return kMismatch;
}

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

namespace {
AssemblyPhaseTimes& TotalPhaseTimes()
{
    static AssemblyPhaseTimes times;
    return times;
}

// One thread's phase times since it last added them to the total. Every comparison adds to it,
// several a pair, and a lock shared by the comparing threads for each of those took about two
// percent of the run; the total takes them when the thread ends or reads it.
struct ThreadPhaseTimes {
    AssemblyPhaseTimes sums;
    void AddToTotal()
    {
        static std::mutex adding;
        std::lock_guard<std::mutex> lock(adding);
        AssemblyPhaseTimes& total = TotalPhaseTimes();
        for (double AssemblyPhaseTimes::*phase : {&AssemblyPhaseTimes::index, &AssemblyPhaseTimes::diagonals,
                                                  &AssemblyPhaseTimes::band, &AssemblyPhaseTimes::join,
                                                  &AssemblyPhaseTimes::realign}) {
            total.*phase += sums.*phase;
            sums.*phase = 0;
        }
    }
    ~ThreadPhaseTimes() { AddToTotal(); }
};

ThreadPhaseTimes& ThisThreadPhaseTimes()
{
    thread_local ThreadPhaseTimes times;
    return times;
}
} // namespace

AssemblyPhaseTimes& PhaseTimes()
{
    ThisThreadPhaseTimes().AddToTotal();
    return TotalPhaseTimes();
}

PhaseTimer::PhaseTimer(double AssemblyPhaseTimes::*phase) : fPhase(TotalPhaseTimes().enabled ? phase : nullptr)
{
    if (fPhase)
        fStart = std::chrono::steady_clock::now();
}

PhaseTimer::~PhaseTimer()
{
    if (!fPhase)
        return;
    // Worker threads add their time too (the phases then sum thread time, not wall time).
    ThisThreadPhaseTimes().sums.*fPhase += std::chrono::duration<double>(std::chrono::steady_clock::now() - fStart).count();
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

namespace {
// The mismatches a cost holds beside its gaps, as the band's result and the match test count
// them: the cost without the gap units, in whole mismatches.
inline std::int64_t MismatchesOf(std::int64_t cost, std::int64_t gaps)
{
    return std::int64_t(std::uint64_t(cost - gaps * OverlapCost::kGapUnits) / std::uint64_t(OverlapCost::kMismatch));
}

// The most an overlap of n positions may cost and still reach the minimum match percentage P:
// 100 (n - m) >= P (n + g) allows at most ((100 - P) n - P g) / 100 mismatches m and
// (100 - P) n / P gaps g, and the cost is below 57344 (m + 1) + 0x1A000 g (the mismatch count is
// the cost without the gap units, divided by 57344 and truncated). Inactive for P <= 0.
struct PassBound {
    explicit PassBound(std::int32_t percentage)
        : active(percentage > 0), p(double(percentage)), percentage(percentage)
    {
    }
    double Cost(std::int32_t n) const
    {
        const double mismatch = double(OverlapCost::kMismatch);
        const double perGap = std::max(0.0, double(OverlapCost::kGapUnits) - mismatch * p / 100.0);
        return mismatch + mismatch * (100.0 - p) * n / 100.0 + perGap * (100.0 - p) * n / p;
    }
    // Whether a diagonal of overlap n ending at this cost and gap count passes, counted as the
    // band's result and the match test count them. Mismatches and gaps only grow along a path and
    // a longer overlap only helps, so false for a cell, taken with the longest overlap a path from
    // it can still end on, is false for every path through it.
    bool MayPass(std::int64_t cost, std::int64_t gaps, std::int64_t n) const
    {
        return 100 * (n - MismatchesOf(cost, gaps)) >= percentage * (n + gaps);
    }
    // The overlap to take for a cell of diagonal d whose own overlap is `own`, when `longest` is the
    // longest any diagonal still open reaches. A path from the cell ends on another diagonal only
    // by a gap step for each diagonal it moves, and each such step adds one to the gaps and at most
    // one to the overlap: in the test, P against 100 - P. From 50 % on that never helps, so the
    // cell's own overlap bounds every path through it; below 50 % only the longest does.
    std::int64_t OverlapThrough(std::int64_t own, std::int64_t longest) const
    {
        return percentage >= 50 ? own : longest;
    }
    bool active;
    double p;
    std::int64_t percentage;
};

// A band's answer for its chosen diagonal: where the path began (offset), the overlap, the gaps
// and the cost of the path, and its score.
inline BandAlignment ChosenAlignment(std::int32_t offset, std::int32_t overlap, std::int32_t gaps, std::int64_t cost,
                                     double score)
{
    BandAlignment result;
    result.offset = offset;
    result.overlap = overlap;
    result.gaps = gaps;
    result.mismatches = std::int32_t(MismatchesOf(cost, gaps));
    result.score = std::int32_t(score);
    return result;
}

// The overlap of diagonal d: S2 from its start (d <= 0) or S1 to its end, at most the shorter.
struct DiagonalOverlaps {
    DiagonalOverlaps(std::int32_t length1, std::int32_t length2)
        : length1(length1), length2(length2), shorter(std::min(length1, length2))
    {
    }
    std::int32_t operator()(std::int32_t d) const { return std::min(d <= 0 ? length2 + d : length1 - d, shorter); }
    std::int32_t length1, length2, shorter;
};

// Calls end(d) for the diagonals that end on row j, whose diagonals run first..last: a diagonal
// ends where S2 or S1 runs out, so on S2's last row every diagonal still inside S1, on any other
// row the one diagonal whose S1 ends there. True as soon as end(d) is.
template <typename End>
[[gnu::always_inline]] inline bool EndingDiagonals(std::int32_t j, std::int32_t first, std::int32_t last,
                                                   std::int32_t length1, std::int32_t length2, End end)
{
    if (j == length2 - 1) {
        for (std::int32_t d = first; d <= last; ++d)
            if (end(d))
                return true;
    } else if (const std::int32_t d = length1 - 1 - j; d >= first && d <= last) {
        return end(d);
    }
    return false;
}

// The band's answer among its finished diagonals: the one whose overlap is long enough with the
// best score, the first of equal scores in the order diagonalAt(k) gives them (kNoDiagonal for a
// place to pass over). Both bands choose so, whichever way they ran.
constexpr std::int32_t kNoDiagonal = std::numeric_limits<std::int32_t>::min();
struct ScoredDiagonal {
    std::int32_t diagonal = 0;
    double score = 0;
    bool found = false;
};
template <typename DiagonalAt, typename OverlapOf, typename CostOf>
[[gnu::always_inline]] inline ScoredDiagonal BestScoredDiagonal(std::int32_t count, DiagonalAt diagonalAt, OverlapOf overlapOf,
                                                                CostOf costOf, std::int32_t minimumOverlap)
{
    ScoredDiagonal best;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t d = diagonalAt(k);
        if (d == kNoDiagonal)
            continue;
        const std::int32_t overlap = overlapOf(d);
        if (overlap < minimumOverlap)
            continue;
        const double score = 10000.0 - 100.0 * double(costOf(d) >> 13) / double(overlap);
        if (score > best.score) {
            best = {d, score, true};
        }
    }
    return best;
}

// The band, kept as three rotating rows of costs and gap words, structure of arrays so that the
// inner loop compiles to vector code. A gap word holds the S1-gap count (S2 bases set against a
// gap in S1) in its low half and the S2-gap count in its high half. Rows are indexed by
// diagonal - g + 1: one always-empty cell pads each side, and cells outside a row's valid
// diagonals read as empty (cost 0, no gaps), as predecessors outside the band count.
template <typename CostT, typename GapsT, bool kGaps> struct BandRows {
    static constexpr int kHalf = int(sizeof(GapsT)) * 4; // bits of one gap count
    // 16-bit cells count units from bit 6 rather than bit 13 (WideCost).
    static constexpr int kCostShift = sizeof(CostT) == 2 ? 7 : 0;
    static constexpr GapsT kS1Gap = 1;
    static constexpr GapsT kS2Gap = GapsT(1) << kHalf;

    std::vector<CostT> cost[3];
    std::vector<GapsT> gaps[3];
    std::int32_t first[3] = {1, 1, 1};
    std::int32_t last[3] = {0, 0, 0};
    // The cost of each S1 base against one S2 code, filled for the codes S2 uses. They depend on
    // S1 alone, and a pass compares one first sequence with many second ones in a row, so they are
    // kept while S1 stays the same (filling them took a tenth of the band's time). `filledFor`
    // holds the S1 they were filled for: equal contents, not an equal address, keep them.
    std::vector<CostT> codeCosts[16];
    // The stretch of S1 each code's costs are filled for: a band that stops early reads only part
    // of S1, and the turned band's S1, the pair's second sequence, changes with every pair.
    std::int32_t codeFilledFrom[16] = {};
    std::int32_t codeFilledTo[16] = {};
    std::vector<std::uint8_t> filledFor;

    void Prepare(std::size_t width, const std::uint8_t* s1, std::int32_t length1)
    {
        for (int r = 0; r < 3; ++r) {
            cost[r].assign(width + 2, 0);
            if constexpr (kGaps)
                gaps[r].assign(width + 2, 0);
            first[r] = 1;
            last[r] = 0;
        }
        const std::size_t length = std::size_t(length1);
        if (filledFor.size() != length || !std::equal(filledFor.begin(), filledFor.end(), s1)) {
            filledFor.assign(s1, s1 + length);
            std::fill(std::begin(codeFilledFrom), std::end(codeFilledFrom), 0);
            std::fill(std::begin(codeFilledTo), std::end(codeFilledTo), 0);
        }
    }

    // The costs against `code` of S1's bases, filled at least for from..upTo - 1.
    [[gnu::always_inline]] const CostT* CostsAgainst(std::uint8_t code, const std::uint8_t* s1, std::int32_t length1,
                                                     std::int32_t from, std::int32_t upTo)
    {
        std::vector<CostT>& costs = codeCosts[code];
        std::int32_t& filledFrom = codeFilledFrom[code];
        std::int32_t& filledTo = codeFilledTo[code];
        if (from < filledFrom || upTo > filledTo) {
            if (costs.size() < std::size_t(length1))
                costs.resize(std::size_t(length1));
            // In stretches, so that a band reading S1 a few bases further each row fills them
            // on vectors rather than one at a time.
            constexpr std::int32_t kStretch = 256;
            const auto fill = [&](std::int32_t begin, std::int32_t end) {
                // OverlapCost::Cost against one code, worked out rather than looked up in a table, so
                // that the loop runs on vectors.
                const std::uint8_t a = code & 0x0F;
                const bool equalIsFree = a != 15;
                CostT* out = costs.data();
                for (std::int32_t i = begin; i < end; ++i) {
                    const std::uint8_t b = s1[i] & 0x0F;
                    out[i] = a == b && equalIsFree ? CostT(0)
                             : (a & b) != 0        ? CostT(OverlapCost::kAmbiguous >> kCostShift)
                                                   : CostT(OverlapCost::kMismatch >> kCostShift);
                }
            };
            const std::int32_t to = std::min(length1, std::max(upTo, from + kStretch));
            if (filledFrom >= filledTo || to < filledFrom || from > filledTo) {
                // Nothing filled yet, or nothing that touches the stretch asked for.
                fill(from, to);
                filledFrom = from;
                filledTo = to;
            } else {
                if (from < filledFrom)
                    fill(from, filledFrom);
                if (to > filledTo)
                    fill(filledTo, to);
                filledFrom = std::min(filledFrom, from);
                filledTo = std::max(filledTo, to);
            }
        }
        return costs.data();
    }

    // Starts row r over diagonals newFirst..newLast. Nothing needs emptying: a row's lowest
    // diagonal max(g, -j) and highest min(h, L1 - 1 - j) never rise from one row to the next, so
    // the cells below a row's range were never written since Prepare (they read as empty, as
    // predecessors outside the valid cells must), and the cells above it, left from the row three
    // before, are never read: the next row reads this one no higher than its own highest, and the
    // row after it reads one diagonal above its cells other than its highest, so no higher either.
    void Reset(int r, std::int32_t newFirst, std::int32_t newLast)
    {
        first[r] = newFirst;
        last[r] = newLast;
    }
};

// A run of cells of one row. Every cell starts from its diagonal predecessor; a gap
// predecessor replaces the choice when its cost plus the gap units is below the choice's cost, so
// ties go to the gap step, and the (j - 1, d - 1) step, examined last, wins a three-way tie.
template <bool kSkipS2, bool kSkipS1, typename CostT, typename GapsT> struct CellRun {
    // Pointers are set at the run's first cell; baseCosts are the run's table costs.
    [[gnu::always_inline]] static inline void Compute(std::int32_t count, const CostT* __restrict back1Cost, const GapsT* __restrict back1Gaps,
                        const CostT* __restrict back2Cost, const GapsT* __restrict back2Gaps,
                        const CostT* __restrict baseCosts, CostT* __restrict outCost, GapsT* __restrict outGaps)
    {
        constexpr CostT kUnits = CostT(OverlapCost::kGapUnits);
        constexpr GapsT kS1Gap = BandRows<CostT, GapsT, true>::kS1Gap;
        constexpr GapsT kS2Gap = BandRows<CostT, GapsT, true>::kS2Gap;
        // Selections by mask rather than by branch, so that the loop vectorises. The gap step is
        // taken when step < chosen, exactly when step + 1 <= chosen: the cost taken is then the
        // smaller of step + 1 and the choice (equal when step + 1 == chosen), one min instruction.
        using Mask = std::make_unsigned_t<CostT>;
        static_assert(sizeof(Mask) == sizeof(GapsT));
        for (std::int32_t k = 0; k < count; ++k) {
            CostT chosen = back1Cost[k];
            GapsT gaps = back1Gaps[k];
            if constexpr (kSkipS2) {
                const CostT step = back2Cost[k + 1] + kUnits;
                const Mask take = Mask(0) - Mask(step < chosen);
                chosen = std::min(CostT(step + 1), chosen);
                gaps = GapsT((GapsT(back2Gaps[k + 1] + kS1Gap) & take) | (gaps & ~take));
            }
            if constexpr (kSkipS1) {
                const CostT step = back1Cost[k - 1] + kUnits;
                const Mask take = Mask(0) - Mask(step < chosen);
                chosen = std::min(CostT(step + 1), chosen);
                gaps = GapsT((GapsT(back1Gaps[k - 1] + kS2Gap) & take) | (gaps & ~take));
            }
            outCost[k] = chosen + baseCosts[k];
            outGaps[k] = gaps;
        }
    }
};

template <typename CostT, typename GapsT>
[[gnu::always_inline]] inline BandAlignment AlignInBand(std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1,
                          const std::uint8_t* s2, std::int32_t length2, std::int32_t minimumOverlap,
                          const PassBound& bound)
{
    using Rows = BandRows<CostT, GapsT, true>;
    thread_local Rows rows; // reused between the comparisons of one thread
    const std::int32_t width = h - g + 1;
    const std::int32_t firstRow = std::max(0, -h);
    const std::int32_t lastRow = std::min(length2 - 1, length1 - 1 - g);
    rows.Prepare(std::size_t(width), s1, length1);
    thread_local std::vector<CostT> resultCost;
    thread_local std::vector<GapsT> resultGaps;
    thread_local std::vector<char> finished;
    bool mayPass = false; // a finished diagonal could still pass the match percentage
    resultCost.assign(std::size_t(width), 0);
    resultGaps.assign(std::size_t(width), 0);
    finished.assign(std::size_t(width), 0);

    // Both gap counts of a gap word, as the result reports them.
    const auto GapCount = [](GapsT gapWord) {
        return std::int64_t(std::uint16_t(gapWord)) + std::int64_t(std::uint16_t(gapWord >> Rows::kHalf));
    };
    // Cells are found by diagonal + base.
    const std::int32_t base = 1 - g;
    const DiagonalOverlaps overlapOf(length1, length2);
    // Row j is kept in r, the row before in r1, the one before that in r2; they rotate each row.
    int r = 0;
    int r1 = 2;
    int r2 = 1;
    for (std::int32_t j = firstRow; j <= lastRow; ++j, std::swap(r1, r2), std::swap(r, r1)) {
        const std::int32_t rowIndex = j - firstRow;
        const std::int32_t first = std::max(g, -j);
        const std::int32_t last = std::min(h, length1 - 1 - j);
        rows.Reset(r, first, last);
        const CostT* back1Cost = rows.cost[r1].data();
        const GapsT* back1Gaps = rows.gaps[r1].data();
        const CostT* back2Cost = rows.cost[r2].data();
        const GapsT* back2Gaps = rows.gaps[r2].data();
        CostT* outCost = rows.cost[r].data();
        GapsT* outGaps = rows.gaps[r].data();
        // The costs of this row's S2 base against S1[j + d].
        const CostT* s1Costs = rows.CostsAgainst(std::uint8_t(s2[j] & 0x0F), s1, length1, j + first, j + last + 1) + j;
        // Runs the cells of diagonals from..to with the predecessors the template names.
        auto run = [&](auto kind, std::int32_t from, std::int32_t to) {
            const std::int32_t i = from + base;
            decltype(kind)::Compute(to - from + 1, back1Cost + i, back1Gaps + i, back2Cost + i, back2Gaps + i,
                                    s1Costs + from, outCost + i, outGaps + i);
        };
        // Which predecessors a cell looks at depends on the row and on its place in the row.
        if (rowIndex == 0) {
            // No predecessors: the diagonal step reads the empty row before the first.
            run(CellRun<false, false, CostT, GapsT>{}, first, last);
        } else if (rowIndex == 1) {
            run(CellRun<false, false, CostT, GapsT>{}, first, first);
            if (last > first)
                run(CellRun<false, true, CostT, GapsT>{}, first + 1, last);
        } else if (first == last) {
            run(CellRun<false, false, CostT, GapsT>{}, first, first);
        } else {
            run(CellRun<true, false, CostT, GapsT>{}, first, first);
            if (last - 1 > first)
                run(CellRun<true, true, CostT, GapsT>{}, first + 1, last - 1);
            run(CellRun<false, true, CostT, GapsT>{}, last, last);
        }
        EndingDiagonals(j, first, last, length1, length2, [&](std::int32_t d) {
            resultCost[std::size_t(d - g)] = outCost[d + base];
            resultGaps[std::size_t(d - g)] = outGaps[d + base];
            finished[std::size_t(d - g)] = 1;
            const std::int32_t n = overlapOf(d);
            if (n >= minimumOverlap && bound.MayPass(outCost[d + base], GapCount(outGaps[d + base]), n))
                mayPass = true;
            return false;
        });
        // Past the rows where a path may still begin at no cost, every diagonal not finished yet
        // ends at least as dear as the cheapest cell of this row or the one before (a gap step in
        // S1 jumps a row). When that already rules out the match percentage for the longest of
        // them, or every one of those cells already has too many mismatches and gaps for the overlap
        // a path through it can still end on (PassBound::OverlapThrough), and no finished diagonal could pass, the overlap that would be chosen fails the test whatever
        // the rest of the band holds: stop and report none.
        if (bound.active && !mayPass && rowIndex >= 2 && j > -g && (rowIndex & 7) == 0 && j < lastRow) {
            const std::int32_t nextLast = std::min(h, length1 - 2 - j);
            const std::int32_t nearest = std::clamp(0, first, std::max(first, nextLast));
            const std::int32_t longest = overlapOf(nearest);
            CostT cheapest = std::numeric_limits<CostT>::max();
            for (const int row : {r, r1})
                for (std::int32_t d = rows.first[row]; d <= rows.last[row]; ++d)
                    cheapest = std::min(cheapest, rows.cost[row][std::size_t(d + base)]);
            if (double(cheapest) >= bound.Cost(longest) + 1.0)
                return {};
            bool mayStillPass = false;
            for (const int row : {r, r1}) {
                const CostT* costs = rows.cost[row].data() + base;
                const GapsT* gapWords = rows.gaps[row].data() + base;
                for (std::int32_t d = rows.first[row]; !mayStillPass && d <= rows.last[row]; ++d) {
                    mayStillPass = bound.MayPass(costs[d], GapCount(gapWords[d]), bound.OverlapThrough(overlapOf(d), longest));
                }
            }
            if (!mayStillPass)
                return {};
        }
    }

    const ScoredDiagonal chosen = BestScoredDiagonal(
        width, [&](std::int32_t k) { return finished[std::size_t(k)] ? g + k : kNoDiagonal; }, overlapOf,
        [&](std::int32_t d) { return std::int64_t(resultCost[std::size_t(d - g)]); }, minimumOverlap);
    if (!chosen.found)
        return {};
    const std::int32_t bestDiagonal = chosen.diagonal;
    const GapsT gapWord = resultGaps[std::size_t(bestDiagonal - g)];
    // The counters are 16 bits wide, as the cells have always held them.
    const std::uint16_t s1Gaps = std::uint16_t(gapWord);
    const std::uint16_t s2Gaps = std::uint16_t(gapWord >> Rows::kHalf);
    return ChosenAlignment(bestDiagonal + s1Gaps - s2Gaps, overlapOf(bestDiagonal), s1Gaps + s2Gaps,
                           std::int64_t(resultCost[std::size_t(bestDiagonal - g)]), chosen.score);
}
RW_VECTOR_BODY BandAlignment AlignInBand32Body(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                               std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                               std::int32_t minimumOverlap, const PassBound& bound)
{
    return AlignInBand<std::int32_t, std::uint32_t>(g, h, s1, length1, s2, length2, minimumOverlap, bound);
}
RW_VECTOR_BUILDS(BandAlignment, AlignInBand32,
                 (std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2,
                  std::int32_t length2, std::int32_t minimumOverlap, const PassBound& bound),
                 (g, h, s1, length1, s2, length2, minimumOverlap, bound))

// A cell's cost in the band's 32-bit form (units above bit 13, gap steps below). The first rows
// of a band also run on unsigned 16-bit cells: units above bit 6, gap steps below. The cheapest
// path to a cell adds at most seven units a row (its diagonal's mismatches), and each gap step
// among them is 13 units, so for 117 rows the units stay under 832 and the steps under 64: the
// two forms order every cost alike, and no sum of the cells overflows.
inline std::int32_t WideCost(std::int32_t cost) { return cost; }
inline std::int32_t WideCost(std::uint16_t cost)
{
    return ((std::int32_t(cost) >> 6) << 13) | (std::int32_t(cost) & 63);
}

// AlignInBand's early stop on rows of costs alone, whose low 13 bits count the gap steps: whether
// no path through row j (r) or the one before (r1) can still end on a diagonal not finished yet
// with an overlap that passes, by the cheapest cell against the longest such overlap, then cell by
// cell against the overlap a path through it can end on (PassBound::OverlapThrough).
template <typename OverlapOf, typename CellT>
[[gnu::always_inline]] inline bool CostRowsRuleOutRest(std::int32_t j, std::int32_t first, std::int32_t h,
                                                       std::int32_t length1, int r, int r1, const PassBound& bound,
                                                       CellT* const* line, const std::int32_t* lineFirst,
                                                       const std::int32_t* lineLast, const OverlapOf& overlapOf)
{
    const std::int32_t nextLast = std::min(h, length1 - 2 - j);
    const std::int32_t nearest = std::clamp(0, first, std::max(first, nextLast));
    const std::int32_t longest = overlapOf(nearest);
    // The band's first rows, on 16-bit cells, weigh the same tests on vectors: WideCost keeps the
    // order of the cells, so the cheapest is the least cell widened, and each cell's test is
    // MayPass's in 32-bit lanes, its mismatches and gaps read from the cell as WordsRuleOutRest
    // reads them, which holds while 100 times the longest overlap (that of diagonal 0) plus the
    // gaps fits 31 bits and the percentage is at most 100.
    if constexpr (std::is_same_v<CellT, std::uint16_t>) {
        const std::int64_t p = bound.percentage;
        if (p > 0 && p <= 100 && 100 * (std::int64_t(overlapOf(0)) + 64) < std::int64_t(INT32_MAX)) {
            std::uint16_t least = std::numeric_limits<std::uint16_t>::max();
            bool anyCell = false;
            for (const int row : {r, r1}) {
                const std::uint16_t* costs = line[row];
                anyCell = anyCell || lineFirst[row] <= lineLast[row];
                for (std::int32_t d = lineFirst[row]; d <= lineLast[row]; ++d)
                    least = std::min(least, costs[d]);
            }
            const std::int32_t cheapest = anyCell ? WideCost(least) : std::numeric_limits<std::int32_t>::max();
            if (double(cheapest) >= bound.Cost(longest) + 1.0)
                return true;
            const std::int32_t percentage = std::int32_t(p);
            constexpr std::int32_t kStretch = 32;
            for (const int row : {r, r1}) {
                const std::uint16_t* costs = line[row];
                for (std::int32_t from = lineFirst[row]; from <= lineLast[row]; from += kStretch) {
                    const std::int32_t to = std::min(lineLast[row], from + kStretch - 1);
                    std::int32_t passes = 0;
                    for (std::int32_t d = from; d <= to; ++d) {
                        const std::uint16_t cost = costs[d];
                        const std::uint16_t gaps = cost & 63u;
                        const std::uint16_t mismatches = std::uint16_t(std::uint16_t((cost >> 6) - 13u * gaps) / 7u);
                        const std::int32_t n = std::int32_t(bound.OverlapThrough(overlapOf(d), longest));
                        passes |= std::int32_t(100 * (n - std::int32_t(mismatches)) >= percentage * (n + std::int32_t(gaps)));
                    }
                    if (passes != 0)
                        return false;
                }
            }
            return true;
        }
    }
    std::int32_t cheapest = std::numeric_limits<std::int32_t>::max();
    for (const int row : {r, r1})
        for (std::int32_t d = lineFirst[row]; d <= lineLast[row]; ++d)
            cheapest = std::min(cheapest, WideCost(line[row][d]));
    if (double(cheapest) >= bound.Cost(longest) + 1.0)
        return true;
    for (const int row : {r, r1})
        for (std::int32_t d = lineFirst[row]; d <= lineLast[row]; ++d) {
            const std::int32_t cost = WideCost(line[row][d]);
            if (bound.MayPass(cost, cost & 0x1FFF, bound.OverlapThrough(overlapOf(d), longest)))
                return false;
        }
    return true;
}

// AlignInBand in 32 bits under 8,192 rows, where a cost's low 13 bits count its gap steps: the
// cells hold costs alone, and each keeps which predecessor it took in a byte, so that the chosen
// diagonal's path is followed back once to split its gaps between S1 and S2 (the offset), instead
// of every cell carrying both gap counts. The costs, choices, early stop and result are
// AlignInBand's: a predecessor is chosen by the same comparisons of the same costs.
constexpr std::uint8_t kGapInS1 = 1; // from back2[d + 1]: an S2 base against a gap in S1
constexpr std::uint8_t kGapInS2 = 2; // from back1[d - 1]: an S1 base against a gap in S2

// The gaps in S1 and in S2 of the chosen diagonal's path, followed back from its last cell to where
// it began by the step each cell took (stepAt(j, d)): a cell whose predecessor lies outside its
// row's range (or before the first row) began it, as such a predecessor reads as empty.
struct PathGaps {
    std::int32_t s1Gaps = 0;
    std::int32_t s2Gaps = 0;
};
template <typename StepAt>
[[gnu::always_inline]] inline PathGaps FollowPathBack(std::int32_t diagonal, std::int32_t g, std::int32_t h,
                                                      std::int32_t firstRow, std::int32_t length1, std::int32_t length2,
                                                      const StepAt& stepAt)
{
    PathGaps path;
    std::int32_t j = std::min(length2 - 1, length1 - 1 - diagonal);
    std::int32_t d = diagonal;
    while (true) {
        const std::uint8_t step = stepAt(j, d);
        if (step == kGapInS1) {
            ++path.s1Gaps;
            j -= 2;
            ++d;
        } else if (step == kGapInS2) {
            ++path.s2Gaps;
            --j;
            --d;
        } else {
            --j;
        }
        if (j < firstRow || d < std::max(g, -j) || d > std::min(h, length1 - 1 - j))
            break;
    }
    return path;
}

template <bool kGapInS1Step, bool kGapInS2Step>
[[gnu::always_inline]] inline void TracedCells(std::int32_t from, std::int32_t to, const std::int32_t* __restrict back1,
                                               const std::int32_t* __restrict back2,
                                               const std::int32_t* __restrict tableCosts, std::int32_t* __restrict out,
                                               std::uint8_t* __restrict steps)
{
    constexpr std::int32_t kStep = std::int32_t(OverlapCost::kGapStep);
    for (std::int32_t d = from; d <= to; ++d) {
        // A gap step replaces the choice when its cost plus the gap units is below it, that is
        // when its cost plus the whole step is no more; the gap in S2, weighed last, wins a
        // three-way tie.
        std::int32_t chosen = back1[d];
        std::uint8_t step = 0;
        if constexpr (kGapInS1Step) {
            const std::int32_t gap = back2[d + 1] + kStep;
            step = gap <= chosen ? kGapInS1 : step;
            chosen = std::min(chosen, gap);
        }
        if constexpr (kGapInS2Step) {
            const std::int32_t gap = back1[d - 1] + kStep;
            step = gap <= chosen ? kGapInS2 : step;
            chosen = std::min(chosen, gap);
        }
        out[d] = chosen + tableCosts[d];
        steps[d] = step;
    }
}

[[gnu::always_inline]] inline BandAlignment TracedBand32(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                        std::int32_t length1, const std::uint8_t* s2,
                                                        std::int32_t length2, std::int32_t minimumOverlap,
                                                        const PassBound& bound)
{
    using CostT = std::int32_t;
    using Rows = BandRows<CostT, std::uint32_t, false>;
    thread_local Rows rows;
    const std::int32_t width = h - g + 1;
    const std::int32_t firstRow = std::max(0, -h);
    const std::int32_t lastRow = std::min(length2 - 1, length1 - 1 - g);
    rows.Prepare(std::size_t(width), s1, length1);
    CostT* line[3] = {rows.cost[0].data() + 1 - g, rows.cost[1].data() + 1 - g, rows.cost[2].data() + 1 - g};
    std::int32_t lineFirst[3] = {1, 1, 1};
    std::int32_t lineLast[3] = {0, 0, 0};
    // One byte a cell of every row, by row and diagonal; only the cells of each row's own range
    // are written and read.
    const std::size_t rowBytes = std::size_t(width);
    thread_local std::vector<std::uint8_t> stepBytes;
    if (stepBytes.size() < rowBytes * std::size_t(std::max(lastRow - firstRow + 1, 0)))
        stepBytes.resize(rowBytes * std::size_t(lastRow - firstRow + 1));
    const auto stepsOfRow = [&](std::int32_t j) { return stepBytes.data() + rowBytes * std::size_t(j - firstRow) - g; };
    thread_local std::vector<CostT> resultCost;
    thread_local std::vector<char> finished;
    resultCost.assign(std::size_t(width), 0);
    finished.assign(std::size_t(width), 0);
    CostT* results = resultCost.data() - g;
    char* done = finished.data() - g;
    const DiagonalOverlaps overlapOf(length1, length2);
    bool mayPass = false; // a finished diagonal could still pass the match percentage
    const auto finish = [&](std::int32_t d, CostT cost) {
        results[d] = cost;
        done[d] = 1;
        const std::int32_t n = overlapOf(d);
        if (n >= minimumOverlap && bound.MayPass(cost, cost & 0x1FFF, n))
            mayPass = true;
    };
    int r = 0;
    int r1 = 2;
    int r2 = 1;
    for (std::int32_t j = firstRow; j <= lastRow; ++j, std::swap(r1, r2), std::swap(r, r1)) {
        const std::int32_t rowIndex = j - firstRow;
        const std::int32_t first = std::max(g, -j);
        const std::int32_t last = std::min(h, length1 - 1 - j);
        lineFirst[r] = first;
        lineLast[r] = last;
        CostT* out = line[r];
        const CostT* back1 = line[r1];
        const CostT* back2 = line[r2];
        std::uint8_t* steps = stepsOfRow(j);
        const CostT* tableCosts = rows.CostsAgainst(std::uint8_t(s2[j] & 0x0F), s1, length1, j + first, j + last + 1) + j;
        // The predecessors AlignInBand's cells look at, row by row and by place in the row.
        if (rowIndex == 0) {
            TracedCells<false, false>(first, last, back1, back2, tableCosts, out, steps);
        } else if (rowIndex == 1) {
            TracedCells<false, false>(first, first, back1, back2, tableCosts, out, steps);
            if (last > first)
                TracedCells<false, true>(first + 1, last, back1, back2, tableCosts, out, steps);
        } else if (first == last) {
            TracedCells<false, false>(first, first, back1, back2, tableCosts, out, steps);
        } else {
            TracedCells<true, false>(first, first, back1, back2, tableCosts, out, steps);
            if (last - 1 > first)
                TracedCells<true, true>(first + 1, last - 1, back1, back2, tableCosts, out, steps);
            TracedCells<false, true>(last, last, back1, back2, tableCosts, out, steps);
        }
        EndingDiagonals(j, first, last, length1, length2, [&](std::int32_t d) {
            finish(d, out[d]);
            return false;
        });
        // AlignInBand's early stop, on the same rows.
        if (bound.active && !mayPass && rowIndex >= 2 && j > -g && (rowIndex & 7) == 0 && j < lastRow &&
            CostRowsRuleOutRest(j, first, h, length1, r, r1, bound, line, lineFirst, lineLast, overlapOf))
            return {};
    }

    const ScoredDiagonal chosen = BestScoredDiagonal(
        h - g + 1, [&](std::int32_t k) { return done[g + k] ? g + k : kNoDiagonal; }, overlapOf,
        [&](std::int32_t d) { return std::int64_t(results[d]); }, minimumOverlap);
    if (!chosen.found)
        return {};
    const std::int32_t bestDiagonal = chosen.diagonal;
    const PathGaps path = FollowPathBack(bestDiagonal, g, h, firstRow, length1, length2,
                                         [&](std::int32_t j, std::int32_t d) { return stepsOfRow(j)[d]; });
    return ChosenAlignment(bestDiagonal + path.s1Gaps - path.s2Gaps, overlapOf(bestDiagonal), path.s1Gaps + path.s2Gaps,
                           std::int64_t(results[bestDiagonal]), chosen.score);
}
RW_VECTOR_BODY BandAlignment AlignTracedBand32Body(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                   std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                                   std::int32_t minimumOverlap, const PassBound& bound)
{
    return TracedBand32(g, h, s1, length1, s2, length2, minimumOverlap, bound);
}
RW_VECTOR_BUILDS(BandAlignment, AlignTracedBand32,
                 (std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2,
                  std::int32_t length2, std::int32_t minimumOverlap, const PassBound& bound),
                 (g, h, s1, length1, s2, length2, minimumOverlap, bound))

// What the band's two sequences share, for an early stop that also counts the errors the rows not
// yet aligned must hold. A path that aligns R more bases of the row sequence with e mismatches and
// gap steps leaves at least R - q + 1 - q e of their q-base words untouched, each equal to the
// word of the other sequence it lies against, on a diagonal of the band: so rows whose words seldom
// meet an equal word in the band cannot be aligned with few errors. A base that is not plain (an
// ambiguous code, a gap) in either sequence may keep a word from counting without a mismatch, and
// counts as one error less.
constexpr std::int32_t kBoundWord = 6;
struct BandWords {
    // At least the number of words of the row sequence that a path through the band can lie on
    // against an equal word.
    std::int32_t shared = 0;
    // Bases not plain in the two sequences together.
    std::int32_t notPlain = 0;
};

RW_VECTOR_BODY std::int32_t NotPlainBasesBody(const std::uint8_t* s, std::int32_t length)
{
    // Byte operations without a branch, so that the loop runs on vectors, counted in bytes over
    // stretches short enough for a byte to hold their count (a vector of bytes holds four times
    // the counts one of 32-bit sums does).
    constexpr std::int32_t kStretch = 255;
    std::int32_t count = 0;
    for (std::int32_t start = 0; start < length; start += kStretch) {
        const std::int32_t end = std::min(length, start + kStretch);
        std::uint8_t stretchCount = 0;
        for (std::int32_t k = start; k < end; ++k) {
            const std::uint8_t c = std::uint8_t(s[k] & 0x0F);
            const std::uint8_t plain = std::uint8_t(std::uint8_t(c != 0) & std::uint8_t((c & std::uint8_t(c - 1)) == 0));
            stretchCount = std::uint8_t(stretchCount + 1 - plain);
        }
        count += stretchCount;
    }
    return count;
}
RW_VECTOR_BUILDS(std::int32_t, NotPlainBases, (const std::uint8_t* s, std::int32_t length), (s, length))

// NotPlainBases of a pair's first sequence, which a pass compares with many second ones in a row:
// kept while its contents stay the same (comparing them costs a tenth of counting).
std::int32_t NotPlainBasesOfFirst(const std::uint8_t* s, std::int32_t length)
{
    thread_local std::vector<std::uint8_t> countedFor;
    thread_local std::int32_t count = 0;
    if (countedFor.size() != std::size_t(length) || !std::equal(countedFor.begin(), countedFor.end(), s)) {
        countedFor.assign(s, s + length);
        count = NotPlainBases(s, length);
    }
    return count;
}

// The pairs of equal words of S2 and S1 on the diagonals g..h, counted without an index: the
// band's callers other than the pair comparison, which has counted them already.
std::int32_t SharedWordsInBand(std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1,
                               const std::uint8_t* s2, std::int32_t length2)
{
    constexpr std::uint32_t kMask = (1u << (2 * kBoundWord)) - 1;
    thread_local std::vector<std::int32_t> latest;
    thread_local std::vector<std::int32_t> previous;
    latest.assign(std::size_t(kMask) + 1, -1);
    previous.assign(std::size_t(std::max(length1, 0)), -1);
    static_assert(kBoundWord == 6, "the band's words are the finder's");
    ForEachPlainWord(s1, length1, [&](std::int32_t start, std::uint32_t code) {
        previous[std::size_t(start)] = latest[code];
        latest[code] = start;
    });
    std::int32_t shared = 0;
    ForEachPlainWord(s2, length2, [&](std::int32_t start, std::uint32_t code) {
        for (std::int32_t p = latest[code]; p >= 0; p = previous[std::size_t(p)])
            shared += std::int32_t(p - start >= g && p - start <= h);
    });
    return shared;
}

// Whether no path through row j or j - 1 of the band on costs (rows r and r1) can end on a
// diagonal still open with an overlap that meets the match test, by the errors the rest of its
// rows must hold (BandWords). 100 m + P g <= (100 - P) n is the test; the cell gives m and g so
// far, and the rest adds at least e errors, each weighing at least min(P, 100).
template <typename CellT>
[[gnu::always_inline]] inline bool WordsRuleOutRest(std::int32_t j, int r, int r1, std::int32_t g, std::int32_t h,
                                                    std::int32_t length1, std::int32_t length2,
                                                    std::int32_t minimumOverlap, const PassBound& bound,
                                                    const BandWords& words, CellT* const* line,
                                                    const std::int32_t* lineFirst, const std::int32_t* lineLast)
{
    const std::int32_t p = std::int32_t(bound.percentage);
    // The most any diagonal still open allows beyond the errors its rows after j must add.
    const std::int32_t most =
        MostAllowedAfterRow(j, g, h, length1, length2, minimumOverlap, p, words.shared, words.notPlain);
    // Whether the least 100 m + P g of the two rows' cells (m the whole mismatches, as the test
    // counts them: the cost without its gap units, in units, divided by seven) passes `most`. A
    // path from the row before has one row more to align, and so no fewer errors to come: the rows
    // after j bound both. The cells go in stretches whose least is found on vectors, and the first
    // stretch that holds a cell within `most` answers: most rows an overlap that fails is weighed
    // on have such a cell.
    constexpr std::int32_t kStretch = 32;
    // The band's first rows, on 16-bit cells (units from bit 6, gap steps below), weigh their cells
    // in 16 bits, twice the cells a vector and without widening each: units stay under 1,024 and
    // gap steps under 64 there, so 100 m + P g stays under 2^15 for P up to 100, the same weights.
    if constexpr (std::is_same_v<CellT, std::uint16_t>) {
        if (p > 0 && p <= 100) {
            const std::uint16_t percentage = std::uint16_t(p);
            for (const int row : {r, r1}) {
                const std::uint16_t* costs = line[row];
                for (std::int32_t from = lineFirst[row]; from <= lineLast[row]; from += kStretch) {
                    const std::int32_t to = std::min(lineLast[row], from + kStretch - 1);
                    std::uint16_t least = std::numeric_limits<std::uint16_t>::max();
                    for (std::int32_t d = from; d <= to; ++d) {
                        const std::uint16_t cost = costs[d];
                        const std::uint16_t gaps = cost & 63u;
                        const std::uint16_t units = std::uint16_t((cost >> 6) - 13u * gaps);
                        least = std::min(least, std::uint16_t(100u * std::uint16_t(units / 7u) + percentage * gaps));
                    }
                    if (std::int32_t(least) <= most)
                        return false;
                }
            }
            return true;
        }
    }
    for (const int row : {r, r1}) {
        const CellT* costs = line[row];
        for (std::int32_t from = lineFirst[row]; from <= lineLast[row]; from += kStretch) {
            const std::int32_t to = std::min(lineLast[row], from + kStretch - 1);
            std::int32_t least = std::numeric_limits<std::int32_t>::max() / 2;
            for (std::int32_t d = from; d <= to; ++d) {
                const std::uint32_t cost = std::uint32_t(WideCost(costs[d]));
                const std::uint32_t gaps = cost & 0x1FFFu;
                const std::uint32_t units = (cost - gaps * std::uint32_t(OverlapCost::kGapUnits)) >> 13;
                least = std::min(least, std::int32_t(100 * (units / 7) + std::uint32_t(p) * gaps));
            }
            if (least <= most)
                return false;
        }
    }
    return true;
}

// The cells of one row between its lowest and highest, from all three predecessors, one at a time.
[[gnu::always_inline]] inline void InnerCostsOneByOne(std::int32_t from, std::int32_t to, const std::int32_t* __restrict back1,
                                                      const std::int32_t* __restrict back2,
                                                      const std::int32_t* __restrict tableCosts, std::int32_t* __restrict out)
{
    constexpr std::int32_t kStep = std::int32_t(OverlapCost::kGapStep);
    for (std::int32_t d = from; d <= to; ++d)
        out[d] = std::min(std::min(back1[d], back2[d + 1] + kStep), back1[d - 1] + kStep) + tableCosts[d];
}

#if defined(__x86_64__)
// The same cells on vectors of eight (AVX2) or four (SSE2) costs. The cells a last whole vector
// would leave over are the row's last vector done again: a cell reads only the rows before, so one
// worked out twice comes out the same. The compiler's own vector loop did the leftover cells one by
// one, as many as fifteen of a row of two hundred. Rows shorter than a vector go one by one.

// Eight cells from d on.
[[gnu::target("avx2"), gnu::always_inline]] inline void Avx2Cells(std::int32_t d, __m256i step, const std::int32_t* back1,
                                                                 const std::int32_t* back2,
                                                                 const std::int32_t* tableCosts, std::int32_t* out)
{
    const __m256i diagonal = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(back1 + d));
    const __m256i gapInS1 = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(back2 + d + 1)), step);
    const __m256i gapInS2 = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(back1 + d - 1)), step);
    const __m256i chosen = _mm256_min_epi32(_mm256_min_epi32(diagonal, gapInS1), gapInS2);
    const __m256i table = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tableCosts + d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + d), _mm256_add_epi32(chosen, table));
}

[[gnu::target("avx2")]] void InnerCostsAvx2(std::int32_t from, std::int32_t to, const std::int32_t* back1,
                                            const std::int32_t* back2, const std::int32_t* tableCosts, std::int32_t* out)
{
    constexpr std::int32_t kLanes = 8;
    if (to - from + 1 < kLanes) {
        InnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
        return;
    }
    const __m256i step = _mm256_set1_epi32(std::int32_t(OverlapCost::kGapStep));
    std::int32_t d = from;
    for (; d + 2 * kLanes - 1 <= to; d += 2 * kLanes) {
        Avx2Cells(d, step, back1, back2, tableCosts, out);
        Avx2Cells(d + kLanes, step, back1, back2, tableCosts, out);
    }
    if (d + kLanes - 1 <= to) {
        Avx2Cells(d, step, back1, back2, tableCosts, out);
        d += kLanes;
    }
    if (d <= to)
        Avx2Cells(to - kLanes + 1, step, back1, back2, tableCosts, out);
}

// SSE2 has no 32-bit minimum: it is chosen by a comparison's mask.
inline __m128i MinOfCosts(__m128i a, __m128i b)
{
    const __m128i bIsLess = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(bIsLess, b), _mm_andnot_si128(bIsLess, a));
}

void InnerCostsSse2(std::int32_t from, std::int32_t to, const std::int32_t* back1, const std::int32_t* back2,
                    const std::int32_t* tableCosts, std::int32_t* out)
{
    constexpr std::int32_t kLanes = 4;
    if (to - from + 1 < kLanes) {
        InnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
        return;
    }
    const __m128i step = _mm_set1_epi32(std::int32_t(OverlapCost::kGapStep));
    const auto cells = [=](std::int32_t d) {
        const __m128i diagonal = _mm_loadu_si128(reinterpret_cast<const __m128i*>(back1 + d));
        const __m128i gapInS1 = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(back2 + d + 1)), step);
        const __m128i gapInS2 = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(back1 + d - 1)), step);
        const __m128i chosen = MinOfCosts(MinOfCosts(diagonal, gapInS1), gapInS2);
        const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tableCosts + d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + d), _mm_add_epi32(chosen, table));
    };
    std::int32_t d = from;
    for (; d + kLanes - 1 <= to; d += kLanes)
        cells(d);
    if (d <= to)
        cells(to - kLanes + 1);
}
#endif

// The cells of one row between its lowest and highest, from all three predecessors: on the widest
// vectors the processor has.
[[gnu::always_inline]] inline void InnerCosts(std::int32_t from, std::int32_t to, const std::int32_t* __restrict back1,
                                              const std::int32_t* __restrict back2, const std::int32_t* __restrict tableCosts,
                                              std::int32_t* __restrict out)
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        InnerCostsAvx2(from, to, back1, back2, tableCosts, out);
    else
        InnerCostsSse2(from, to, back1, back2, tableCosts, out);
#else
    InnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
#endif
}

// The same cells on unsigned 16-bit costs (WideCost), sixteen to an AVX2 vector. The band's first rows
// run on them only where the processor has AVX2, and as the band does everywhere else.
constexpr std::int32_t kNarrowRows = 117;
constexpr std::int32_t kNarrowStep = 13 * 64 + 1; // the gap step: 13 units and one step

[[gnu::always_inline]] inline void NarrowInnerCostsOneByOne(std::int32_t from, std::int32_t to,
                                                            const std::uint16_t* __restrict back1,
                                                            const std::uint16_t* __restrict back2,
                                                            const std::uint16_t* __restrict tableCosts,
                                                            std::uint16_t* __restrict out)
{
    for (std::int32_t d = from; d <= to; ++d)
        out[d] = std::uint16_t(std::min(std::min<std::int32_t>(back1[d], back2[d + 1] + kNarrowStep), back1[d - 1] + kNarrowStep) +
                              tableCosts[d]);
}

#if defined(__x86_64__)
[[gnu::target("avx2"), gnu::always_inline]] inline void NarrowAvx2Cells(std::int32_t d, __m256i step, const std::uint16_t* back1,
                                                                       const std::uint16_t* back2,
                                                                       const std::uint16_t* tableCosts, std::uint16_t* out)
{
    const __m256i diagonal = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(back1 + d));
    const __m256i gapInS1 = _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(back2 + d + 1)), step);
    const __m256i gapInS2 = _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(back1 + d - 1)), step);
    const __m256i chosen = _mm256_min_epu16(_mm256_min_epu16(diagonal, gapInS1), gapInS2);
    const __m256i table = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tableCosts + d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + d), _mm256_add_epi16(chosen, table));
}

[[gnu::target("avx2"), gnu::always_inline]] inline void NarrowInnerCostsAvx2(std::int32_t from, std::int32_t to,
                                                                            const std::uint16_t* back1,
                                                                            const std::uint16_t* back2,
                                                                            const std::uint16_t* tableCosts,
                                                                            std::uint16_t* out)
{
    constexpr std::int32_t kLanes = 16;
    if (to - from + 1 < kLanes) {
        NarrowInnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
        return;
    }
    const __m256i step = _mm256_set1_epi16(std::uint16_t(kNarrowStep));
    std::int32_t d = from;
    for (; d + kLanes - 1 <= to; d += kLanes)
        NarrowAvx2Cells(d, step, back1, back2, tableCosts, out);
    if (d <= to)
        NarrowAvx2Cells(to - kLanes + 1, step, back1, back2, tableCosts, out);
}

[[gnu::target("avx2")]] void NarrowInnerCostsOfRow(std::int32_t from, std::int32_t to, const std::uint16_t* back1,
                                                   const std::uint16_t* back2, const std::uint16_t* tableCosts,
                                                   std::uint16_t* out)
{
    NarrowInnerCostsAvx2(from, to, back1, back2, tableCosts, out);
}
#endif

// One row of the band on costs alone, 32-bit (CostsInBand32) or 16-bit (NarrowRowsRuleOut): which
// predecessors a cell looks at depends on the row and on its place in the row; the row before the
// first reads as empty. `inner` works out the cells between the row's lowest and highest.
template <bool kTurned, typename CostT, typename InnerCells>
[[gnu::always_inline]] inline void CostRowCells(std::int32_t rowIndex, std::int32_t j, std::int32_t first, std::int32_t last,
                                                std::int32_t h, std::int32_t length1, std::int32_t length2,
                                                std::int32_t step, const CostT* back1, const CostT* back2,
                                                const CostT* tableCosts, CostT* out, InnerCells inner)
{
    const auto cell = [](std::int32_t cost) { return CostT(cost); };
    const bool lastRowOfTurned = kTurned && j == length2 - 1;
    if (rowIndex >= 2 && first < last && !lastRowOfTurned) {
        out[first] = cell(std::min<std::int32_t>(back1[first], back2[first + 1] + step) + tableCosts[first]);
        inner(first + 1, last - 1, back1, back2, tableCosts, out);
        out[last] = cell(std::min<std::int32_t>(back1[last], back1[last - 1] + step) + tableCosts[last]);
    } else if (rowIndex >= 2 && first < last) {
        // The turned band's last row: S1's last base, into which no path takes a gap in S1.
        for (std::int32_t d = first; d < last; ++d)
            out[d] = cell(std::min<std::int32_t>(back1[d], back2[d + 1] + step) + tableCosts[d]);
        out[last] = cell(back1[last] + tableCosts[last]);
    } else if (rowIndex == 1 && first < last && !lastRowOfTurned) {
        out[first] = cell(back1[first] + tableCosts[first]);
        for (std::int32_t d = first + 1; d <= last; ++d)
            out[d] = cell(std::min<std::int32_t>(back1[d], back1[d - 1] + step) + tableCosts[d]);
    } else {
        for (std::int32_t d = first; d <= last; ++d)
            out[d] = cell(back1[d] + tableCosts[d]);
    }
    // Turned, the cell where S2 ends (the row's last short of the band's edge) may also be
    // reached by a gap in S1 from two rows back, as every cell of S2's last row is unturned.
    if (kTurned && rowIndex >= 2 && last < h && last == length1 - 1 - j && length1 >= 2)
        out[last] = cell(std::min<std::int32_t>(out[last], back2[last + 1] + step + tableCosts[last]));
}

// The band on costs alone, 32 bits, under 8,192 rows (so that a cost's low 13 bits count its gap
// steps): the same cells, predecessors, results, early stop and choice as AlignInBand, written
// out for this case alone, since its rows are short and what a row costs besides its cells
// weighed as much as the cells. Reports every field but the offset, left at the chosen diagonal
// (with keepRows, below, the offset too).
//
// kTurned runs the same band with the sequences' parts swapped: rows along S1, diagonals negated
// (the caller passes S2 as `s1`, S1 as `s2` and the band as -h..-g). A band wholly below diagonal
// 0, where S2 begins before S1, opens a diagonal on each of its first rows at no cost, so its early
// stop may not begin before the last of them has opened, most of the way through its rows; turned,
// every diagonal opens on the first row. Each end cell holds the same cost either way, the
// cheapest path to it by the same steps: a path of the band never takes a gap in S1 (S2 advancing
// two rows) into a cell of S1's last base, which turned is a cell of the last row, so that the
// turned band leaves that step out there and takes the one its own rows leave out at the end of
// S2. The choice reads the diagonals in the unturned order, so ties go as they always have.
//
// With keepRows (unturned only) every row stays in memory rather than three rotating, and the chosen
// diagonal's path is followed back through them to give the offset, as the traced band does from
// its step bytes: a cell's step is worked out again from the costs of the predecessors it weighed,
// by the same comparisons in the same order, so the path, its gaps and the offset are the traced
// band's. An overlap that passes then needs no second run of the band.
template <bool kTurned>
[[gnu::always_inline]] inline BandAlignment CostsInBand32(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                         std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                                         std::int32_t minimumOverlap, const PassBound& bound,
                                                         const BandWords* words, bool keepRows = false)
{
    using CostT = std::int32_t;
    using Rows = BandRows<CostT, std::uint32_t, false>;
    constexpr CostT kStep = CostT(OverlapCost::kGapStep);
    thread_local Rows rows;
    const std::int32_t width = h - g + 1;
    const std::int32_t firstRow = std::max(0, -h);
    const std::int32_t lastRow = std::min(length2 - 1, length1 - 1 - g);
    rows.Prepare(std::size_t(width), s1, length1);
    // Each row indexed by diagonal.
    CostT* line[3] = {rows.cost[0].data() + 1 - g, rows.cost[1].data() + 1 - g, rows.cost[2].data() + 1 - g};
    std::int32_t lineFirst[3] = {1, 1, 1};
    std::int32_t lineLast[3] = {0, 0, 0};
    // The kept rows, one after another, each a cell wider on both sides than the band, as the
    // rotating rows are; the rotating rows, all empty, stand for the rows before the first.
    const bool keep = !kTurned && keepRows;
    const std::size_t stride = std::size_t(width) + 2;
    thread_local std::vector<CostT> keptCells;
    if (keep && keptCells.size() < stride * std::size_t(std::max(lastRow - firstRow + 1, 0)))
        keptCells.resize(stride * std::size_t(lastRow - firstRow + 1));
    const auto keptRow = [&](std::int32_t j) { return keptCells.data() + stride * std::size_t(j - firstRow) + 1 - g; };
    thread_local std::vector<CostT> resultCost;
    resultCost.assign(std::size_t(width), 0);
    CostT* results = resultCost.data() - g;
    const DiagonalOverlaps overlapOf(length1, length2);
    bool mayPass = false; // a finished diagonal could still pass the match percentage
    const auto finish = [&](std::int32_t d, CostT cost) {
        results[d] = cost;
        if (!mayPass && bound.active) {
            const std::int32_t n = overlapOf(d);
            mayPass = n >= minimumOverlap && bound.MayPass(cost, cost & 0x1FFF, n);
        }
    };
    int r = 0;
    int r1 = 2;
    int r2 = 1;
    for (std::int32_t j = firstRow; j <= lastRow; ++j, std::swap(r1, r2), std::swap(r, r1)) {
        const std::int32_t rowIndex = j - firstRow;
        const std::int32_t first = std::max(g, -j);
        const std::int32_t last = std::min(h, length1 - 1 - j);
        lineFirst[r] = first;
        lineLast[r] = last;
        if (keep) {
            // The cell below the row's lowest is read as empty by the rows after, as a rotating
            // row's, never written below its range, is.
            line[r] = keptRow(j);
            line[r][first - 1] = 0;
        }
        CostT* out = line[r];
        const CostT* back1 = line[r1];
        const CostT* back2 = line[r2];
        // The costs of this row's S2 base against S1[j + d], by d.
        const CostT* tableCosts = rows.CostsAgainst(std::uint8_t(s2[j] & 0x0F), s1, length1, j + first, j + last + 1) + j;
        CostRowCells<kTurned>(rowIndex, j, first, last, h, length1, length2, kStep, back1, back2, tableCosts, out,
                              InnerCosts);
        // A diagonal ends where S2 or S1 runs out.
        EndingDiagonals(j, first, last, length1, length2, [&](std::int32_t d) {
            finish(d, out[d]);
            return false;
        });
        // With the rows' words: every path still open goes through a cell of this row or the one
        // before (a gap in S1 jumps a row), carries that cell's mismatches and gaps, and must still
        // align the rows after it up to where its diagonal ends, with at least the errors their
        // words leave (BandWords). When no cell and no diagonal still open can meet the match
        // test that way, and no finished diagonal can, the chosen overlap fails it.
        if (words && bound.active && !mayPass && rowIndex >= 2 && j > -g && rowIndex >= 16 && (rowIndex & 7) == 0 && j < lastRow &&
            WordsRuleOutRest(j, r, r1, g, h, length1, length2, minimumOverlap, bound, *words, line, lineFirst,
                             lineLast))
            return {};
        // The early stop of AlignInBand, on the same rows (with the words, on the rows they are
        // weighed on: theirs seldom leaves this one anything to stop).
        if (bound.active && !mayPass && rowIndex >= (words ? 16 : 2) && j > -g && (rowIndex & 7) == 0 && j < lastRow &&
            CostRowsRuleOutRest(j, first, h, length1, r, r1, bound, line, lineFirst, lineLast, overlapOf))
            return {};
    }

    // Every diagonal of the band has finished by now: its last cell, where S1 or S2 runs out, lies
    // within the rows and within that row's diagonals.
    const ScoredDiagonal chosen = BestScoredDiagonal(
        width, [&](std::int32_t k) { return kTurned ? h - k : g + k; }, overlapOf,
        [&](std::int32_t d) { return std::int64_t(results[d]); }, minimumOverlap);
    if (!chosen.found)
        return {};
    const std::int32_t bestDiagonal = chosen.diagonal;
    const std::int64_t cost = std::int64_t(results[bestDiagonal]);
    std::int32_t offset = kTurned ? -bestDiagonal : bestDiagonal;
    std::int32_t gaps = std::int32_t(cost & 0x1FFF);
    if (keep) {
        // Back from the chosen diagonal's last cell, as TracedBand32 goes: each cell's step is
        // the one TracedCells took there, from the predecessors its place in the band gave it.
        const auto stepAt = [&](std::int32_t j, std::int32_t d) {
            const std::int32_t rowIndex = j - firstRow;
            const std::int32_t first = std::max(g, -j);
            const std::int32_t last = std::min(h, length1 - 1 - j);
            const bool gapInS1 = rowIndex >= 2 && first < last && d < last;
            const bool gapInS2 = rowIndex >= 1 && first < last && d > first;
            std::uint8_t step = 0;
            if (gapInS1 || gapInS2) {
                const CostT* back1 = keptRow(j - 1);
                CostT chosen = back1[d];
                if (gapInS1) {
                    const CostT gap = keptRow(j - 2)[d + 1] + kStep;
                    step = gap <= chosen ? kGapInS1 : step;
                    chosen = std::min(chosen, gap);
                }
                if (gapInS2) {
                    const CostT gap = back1[d - 1] + kStep;
                    step = gap <= chosen ? kGapInS2 : step;
                }
            }
            return step;
        };
        const PathGaps path = FollowPathBack(bestDiagonal, g, h, firstRow, length1, length2, stepAt);
        offset = bestDiagonal + path.s1Gaps - path.s2Gaps;
        gaps = path.s1Gaps + path.s2Gaps;
    }
    return ChosenAlignment(offset, overlapOf(bestDiagonal), gaps, cost, chosen.score);
}

// The first rows of CostsInBand32 (kNarrowRows at most) on 16-bit cells, which hold the same costs
// (WideCost) at twice the cells a vector, with the same checks of the words and the costs on the
// same rows: true when they show that the band's overlap fails the match test, which CostsInBand32
// would then stop on or answer with a failing overlap. False when they do not show it within those
// rows, or a diagonal that ends among them might pass: the band is then run as it always was.
#if defined(__x86_64__)
template <bool kTurned>
[[gnu::target("avx2")]] bool NarrowRowsRuleOut(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                     std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                                     std::int32_t minimumOverlap, const PassBound& bound,
                                                     const BandWords& words)
{
    using CostT = std::uint16_t;
    using Rows = BandRows<CostT, std::uint32_t, false>;
    thread_local Rows rows;
    const std::int32_t width = h - g + 1;
    const std::int32_t firstRow = std::max(0, -h);
    const std::int32_t lastRow = std::min(length2 - 1, length1 - 1 - g);
    const std::int32_t narrowLast = std::min(lastRow, firstRow + kNarrowRows - 1);
    rows.Prepare(std::size_t(width), s1, length1);
    CostT* line[3] = {rows.cost[0].data() + 1 - g, rows.cost[1].data() + 1 - g, rows.cost[2].data() + 1 - g};
    std::int32_t lineFirst[3] = {1, 1, 1};
    std::int32_t lineLast[3] = {0, 0, 0};
    const DiagonalOverlaps overlapOf(length1, length2);
    const auto mayPass = [&](std::int32_t d, CostT narrow) {
        const std::int32_t cost = WideCost(narrow);
        const std::int32_t n = overlapOf(d);
        return n >= minimumOverlap && bound.MayPass(cost, cost & 0x1FFF, n);
    };
    int r = 0;
    int r1 = 2;
    int r2 = 1;
    for (std::int32_t j = firstRow; j <= narrowLast; ++j, std::swap(r1, r2), std::swap(r, r1)) {
        const std::int32_t rowIndex = j - firstRow;
        const std::int32_t first = std::max(g, -j);
        const std::int32_t last = std::min(h, length1 - 1 - j);
        lineFirst[r] = first;
        lineLast[r] = last;
        CostT* out = line[r];
        const CostT* back1 = line[r1];
        const CostT* back2 = line[r2];
        const CostT* tableCosts = rows.CostsAgainst(std::uint8_t(s2[j] & 0x0F), s1, length1, j + first, j + last + 1) + j;
        CostRowCells<kTurned>(rowIndex, j, first, last, h, length1, length2, kNarrowStep, back1, back2, tableCosts, out,
                              NarrowInnerCostsOfRow);
        // A diagonal that ends here and might pass leaves the rest to the band itself, which stops
        // weighing the rows from then on.
        if (EndingDiagonals(j, first, last, length1, length2, [&](std::int32_t d) { return mayPass(d, out[d]); }))
            return false;
        if (rowIndex >= 16 && (rowIndex & 7) == 0 && j > -g && j < lastRow &&
            (WordsRuleOutRest(j, r, r1, g, h, length1, length2, minimumOverlap, bound, words, line, lineFirst, lineLast) ||
             CostRowsRuleOutRest(j, first, h, length1, r, r1, bound, line, lineFirst, lineLast, overlapOf)))
            return true;
    }
    return false;
}

#endif

// NarrowRowsRuleOut where the processor has AVX2; elsewhere false, and the band runs as it is.
bool NarrowRowsRuleOutOf(bool turned, std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1,
                         const std::uint8_t* s2, std::int32_t length2, std::int32_t minimumOverlap,
                         const PassBound& bound, const BandWords& words)
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (!wide)
        return false;
    return turned ? NarrowRowsRuleOut<true>(-h, -g, s2, length2, s1, length1, minimumOverlap, bound, words)
                  : NarrowRowsRuleOut<false>(g, h, s1, length1, s2, length2, minimumOverlap, bound, words);
#else
    (void)turned, (void)g, (void)h, (void)s1, (void)length1, (void)s2, (void)length2, (void)minimumOverlap, (void)bound,
        (void)words;
    return false;
#endif
}

RW_VECTOR_BODY BandAlignment AlignCostsInBand32Body(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                    std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                                    std::int32_t minimumOverlap, const PassBound& bound,
                                                    const BandWords* words, bool keepRows)
{
    return CostsInBand32<false>(g, h, s1, length1, s2, length2, minimumOverlap, bound, words, keepRows);
}
RW_VECTOR_BUILDS(BandAlignment, AlignCostsInBand32,
                 (std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2,
                  std::int32_t length2, std::int32_t minimumOverlap, const PassBound& bound, const BandWords* words,
                  bool keepRows),
                 (g, h, s1, length1, s2, length2, minimumOverlap, bound, words, keepRows))

// The same band turned (CostsInBand32): called with the unturned band and sequences.
RW_VECTOR_BODY BandAlignment AlignCostsInTurnedBand32Body(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                          std::int32_t length1, const std::uint8_t* s2,
                                                          std::int32_t length2, std::int32_t minimumOverlap,
                                                          const PassBound& bound, const BandWords* words)
{
    return CostsInBand32<true>(-h, -g, s2, length2, s1, length1, minimumOverlap, bound, words);
}
RW_VECTOR_BUILDS(BandAlignment, AlignCostsInTurnedBand32,
                 (std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2,
                  std::int32_t length2, std::int32_t minimumOverlap, const PassBound& bound, const BandWords* words),
                 (g, h, s1, length1, s2, length2, minimumOverlap, bound, words))

BandAlignment AlignInBand64(std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1,
                            const std::uint8_t* s2, std::int32_t length2, std::int32_t minimumOverlap,
                            const PassBound& bound) {
    return AlignInBand<std::int64_t, std::uint64_t>(g, h, s1, length1, s2, length2, minimumOverlap, bound);
}

// The match test, 100 (total - mismatches) / total truncated toward zero, at a given percentage.
bool PassesMatch(std::int64_t mismatches, std::int64_t total, std::int64_t percentage)
{
    return total != 0 && 100 * (total - mismatches) / total >= percentage;
}
} // namespace

BandAlignment AlignOverlapInBand(std::int32_t centre, std::int32_t halfWidth, const std::uint8_t* s1, std::int32_t length1,
                                 const std::uint8_t* s2, std::int32_t length2, std::int32_t minimumOverlap)
{
    return AlignOverlapInBandForMatch(centre, halfWidth, s1, length1, s2, length2, minimumOverlap, 0);
}

BandAlignment AlignOverlapInBandForMatch(std::int32_t centre, std::int32_t halfWidth, const std::uint8_t* s1,
                                         std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                         std::int32_t minimumOverlap, std::int32_t minMatchPercentage,
                                         bool likelyToPass, const std::vector<std::int32_t>* wordHistogram,
                                         std::int32_t notPlain2)
{
    const PassBound bound(minMatchPercentage);
    minimumOverlap = std::max(minimumOverlap, 1);
    if (length1 <= 0 || length2 <= 0)
        return {};
    const std::int32_t g = std::max(centre - halfWidth, 1 - length2);
    const std::int32_t h = std::min(length1 - 1, centre + halfWidth);
    if (g > h)
        return {};
    // Each row adds at most one mismatch and one gap step to a path, and a gap count grows by at
    // most one per row: bands of few enough rows fit 32-bit costs and 16-bit counts, which halves
    // the memory the inner loop walks; longer ones take 64 bits. The band's rows bound a path, not
    // S2's length: a band near an end of a contig of tens of kilobases has a few hundred rows, and
    // bounded by the contig's length it took the slowest band of all, without the stop on its
    // words (one band in two hundred of the last stage at 7,000 reads, a twentieth of its band time).
    constexpr std::int64_t kRowCostBound = OverlapCost::kMismatch + OverlapCost::kGapStep;
    const std::int64_t rows = std::int64_t(std::min(length2 - 1, length1 - 1 - g)) - std::max(0, -h) + 1;
    if (rows * kRowCostBound < std::int64_t(INT32_MAX) && rows < 0xFFFF) {
        // Most pairs compared are unrelated, and their overlap fails the match test. The costs alone
        // decide which diagonal is chosen and whether it passes (its gap count is in the cost's low
        // bits); only the offset needs the path. So the band first runs on costs alone, about a
        // third of the work a cell, keeping its rows where they fit so that an overlap that passes
        // is followed back through them; a turned band that passes runs again unturned.
        const std::int64_t cells = std::int64_t(h - g + 1) * std::min(length2, length1 - g);
        // The band on costs keeps all its rows, and so gives the offset itself, up to 16 MB of them.
        const bool keepRows = rows < 0x2000 && std::int64_t(h - g + 3) * (rows + 1) <= (std::int64_t(1) << 22);
        if (bound.active && rows < 0x2000 && !likelyToPass) {
            // A band wholly below diagonal 0 is run turned, where its early stop can act from the
            // first rows on, when its rows along S1 (-h..-g on S2 against S1) fit the same bounds.
            const std::int64_t turnedRows = std::int64_t(std::min(length1 - 1, length2 - 1 + h)) - std::max(0, g) + 1;
            const bool turn = h < 0 && turnedRows < 0x2000 && turnedRows * kRowCostBound < std::int64_t(INT32_MAX);
            BandWords words;
            if (wordHistogram && wordHistogram->size() == std::size_t(length1) + std::size_t(length2) - 1) {
                const std::int32_t* sharedWords = wordHistogram->data();
                // The finder's histogram counts every pair of equal words but those of S1's last
                // word, which a path can lie against once.
                std::int64_t shared = 1;
                for (std::int32_t d = g; d <= h; ++d)
                    shared += sharedWords[d + length2 - 1];
                words.shared = std::int32_t(std::min<std::int64_t>(shared, INT32_MAX / 4));
            } else {
                words.shared = SharedWordsInBand(g, h, s1, length1, s2, length2);
            }
            words.notPlain = NotPlainBasesOfFirst(s1, length1) + (notPlain2 >= 0 ? notPlain2 : NotPlainBases(s2, length2));
            // Most bands of unrelated pairs are ruled out within their first rows, which run on
            // cells of half the size.
            if (NarrowRowsRuleOutOf(turn, g, h, s1, length1, s2, length2, minimumOverlap, bound, words))
                return {};
            const BandAlignment costs =
                turn ? AlignCostsInTurnedBand32(g, h, s1, length1, s2, length2, minimumOverlap, bound, &words)
                     : AlignCostsInBand32(g, h, s1, length1, s2, length2, minimumOverlap, bound, &words, keepRows);
            if (!PassesMatch(costs.gaps + costs.mismatches, costs.gaps + costs.overlap, minMatchPercentage))
                return {};
            // Unturned, the band that passed has followed its path back already. Its early stop on
            // the words acted only on overlaps that fail, so it has given what the traced band gives.
            if (!turn && keepRows)
                return costs;
        }
        // The band on costs with its rows kept gives what the traced band gives at a third of the
        // work a cell; the traced band keeps a byte a cell of the whole band; the gap words are the
        // fallback for bands too long for that or for a cost's gap bits.
        // Here the overlap has passed on costs, or is likely to pass: the early stop, which acts
        // only on an overlap that fails, is left out (its checks cost a tenth of such a band), and
        // one that fails after all is answered in full, failing the match test as the caller
        // applies it.
        if (keepRows)
            return AlignCostsInBand32(g, h, s1, length1, s2, length2, minimumOverlap, PassBound(0), nullptr, true);
        if (rows < 0x2000 && cells <= (std::int64_t(1) << 24))
            return AlignTracedBand32(g, h, s1, length1, s2, length2, minimumOverlap, bound);
        return AlignInBand32(g, h, s1, length1, s2, length2, minimumOverlap, bound);
    }
    return AlignInBand64(g, h, s1, length1, s2, length2, minimumOverlap, bound);
}

bool BandRowInnerCells(BandRowForm form, std::int32_t from, std::int32_t to, const std::int32_t* back1,
                       const std::int32_t* back2, const std::int32_t* tableCosts, std::int32_t* out)
{
    switch (form) {
    case BandRowForm::kOneByOne:
        InnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
        return true;
#if defined(__x86_64__)
    case BandRowForm::kSse2:
        InnerCostsSse2(from, to, back1, back2, tableCosts, out);
        return true;
    case BandRowForm::kAvx2:
        if (!__builtin_cpu_supports("avx2"))
            return false;
        InnerCostsAvx2(from, to, back1, back2, tableCosts, out);
        return true;
#else
    case BandRowForm::kSse2:
    case BandRowForm::kAvx2:
        return false;
#endif
    }
    return false;
}

std::int32_t MostAllowedAfterRow(std::int32_t j, std::int32_t g, std::int32_t h, std::int32_t length1,
                                 std::int32_t length2, std::int32_t minimumOverlap, std::int32_t percentage,
                                 std::int32_t shared, std::int32_t notPlain)
{
    constexpr std::int64_t q = 6;
    const std::int64_t p = percentage;
    const std::int64_t weight = std::min<std::int64_t>(p, 100);
    const std::int64_t l1 = length1;
    const std::int64_t l2 = length2;
    const std::int64_t shorter = std::min(l1, l2);
    // The end row past which a diagonal's rows have no untouched word to lose.
    const std::int64_t untouchedFrom = std::int64_t(j) + q - 1 + shared;
    const auto errorsAt = [&](std::int64_t end) {
        const std::int64_t untouched = std::max<std::int64_t>(end - untouchedFrom, 0);
        return std::max<std::int64_t>((untouched + q - 1) / q - notPlain, 0);
    };
    std::int64_t most = std::numeric_limits<std::int32_t>::min();
    // A diagonal that has finished (its end row not after j) is weighed by its own result; one
    // shorter than the minimum overlap is never chosen.
    const auto weigh = [&](std::int64_t d) {
        if (d < g || d > h)
            return;
        const std::int64_t end = std::min(l2 - 1, l1 - 1 - d);
        const std::int64_t n = std::min(d <= 0 ? l2 + d : l1 - d, shorter);
        if (end <= j || n < minimumOverlap)
            return;
        most = std::max(most, (100 - p) * n - weight * errorsAt(end));
    };
    // Up to L1 - L2, S2 ends first: one end row for all, the overlap growing with d.
    weigh(std::min(std::int64_t(h), l1 - l2));
    // Above it and up to 0, S1 ends first and the whole of S1 overlaps: the highest diagonal still
    // open has the fewest rows left, so the fewest errors to come.
    if (const std::int64_t d = std::min({std::int64_t(h), std::int64_t(0), l1 - 2 - j}); d > l1 - l2)
        weigh(d);
    // Above both, the overlap is the end row plus one. Along the end rows that are open, the
    // allowance rises by 100 - P a row while the errors to come stay, and falls by the error's
    // weight where they grow, every q rows from untouchedFrom on: each stretch is best at its top,
    // and those tops lie on a line that bends once, where the non-plain bases stop paying for them.
    const std::int64_t lowest = std::max({std::int64_t(g), std::int64_t(1), l1 - l2 + 1});
    if (lowest <= h) {
        const std::int64_t topEnd = l1 - 1 - lowest;
        const std::int64_t bottomEnd = std::max({l1 - 1 - h, std::int64_t(j) + 1, std::int64_t(minimumOverlap) - 1});
        if (bottomEnd <= topEnd) {
            weigh(lowest);
            if (topEnd >= untouchedFrom) {
                const std::int64_t below = bottomEnd - untouchedFrom;
                const std::int64_t kLow = below <= 0 ? 0 : (below + q - 1) / q;
                const std::int64_t kHigh = (topEnd - untouchedFrom) / q;
                if (kLow <= kHigh)
                    for (const std::int64_t k : {kLow, kHigh, std::clamp<std::int64_t>(notPlain, kLow, kHigh)})
                        weigh(l1 - 1 - (untouchedFrom + k * q));
            }
        }
    }
    return std::int32_t(most);
}

bool BandRowNarrowInnerCells(BandRowForm form, std::int32_t from, std::int32_t to, const std::uint16_t* back1,
                             const std::uint16_t* back2, const std::uint16_t* tableCosts, std::uint16_t* out)
{
    switch (form) {
    case BandRowForm::kOneByOne:
        NarrowInnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
        return true;
    case BandRowForm::kSse2:
        return false;
#if defined(__x86_64__)
    case BandRowForm::kAvx2:
        if (!__builtin_cpu_supports("avx2"))
            return false;
        NarrowInnerCostsOfRow(from, to, back1, back2, tableCosts, out);
        return true;
#else
    case BandRowForm::kAvx2:
        return false;
#endif
    }
    return false;
}

bool MeetsMinMatchPercentage(std::int32_t mismatches, std::int32_t total)
{
    return PassesMatch(mismatches, total, GetProjectMinMatchPercentage());
}

bool FindPairDiagonal(const std::uint8_t* s1, std::int32_t length1, const void* owner, bool complemented,
                      const std::uint8_t* s2, std::int32_t length2, PairDiagonal& found, std::int32_t floor)
{
    const std::int32_t minimumOverlap = GetProjectMinOverlap();
    if (length1 < minimumOverlap || length2 < minimumOverlap)
        return false;
    WordIndex& index = TheWordIndex();
    if (!index.IsIndexOf(owner, complemented, length1)) {
        PhaseTimer timer(&AssemblyPhaseTimes::index);
        const std::int32_t code = index.Build(s1, length1, owner, complemented);
        if (code != 0)
            throw CException(code);
    }
    thread_local std::vector<std::int32_t> histogram; // reused between the comparisons of one thread
    std::int32_t code = 0;
    {
        PhaseTimer timer(&AssemblyPhaseTimes::diagonals);
        code = index.FindDiagonal(s2, length2, found.diagonal, found.density, histogram, floor);
    }
    if (code != 0)
        throw CException(code);
    found.histogram = &histogram;
    return true;
}

std::int32_t DensityThreshold(std::int32_t minimumOverlap)
{
    return std::min(minimumOverlap, kDensityFloor);
}

bool AcceptDirtyOverlap(const PairDiagonal& found, const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2,
                        std::int32_t length2, std::int32_t& bestScore, PairOverlap& result, BandAlignment* aligned)
{
    const std::int32_t minimumOverlap = GetProjectMinOverlap();
    if (found.density < DensityThreshold(minimumOverlap))
        return false;
    BandAlignment band;
    {
        PhaseTimer timer(&AssemblyPhaseTimes::band);
        // Nearly every pair whose densest window holds 400 word hits per 1000 positions or more
        // overlaps and passes (the pairs of 1,000 reads of an 8-fold genome: 13,325 of 14,016),
        // and nearly every one below fails, so the first only is aligned in full at once.
        constexpr std::int32_t kLikelyOverlapDensity = 400;
        band = AlignOverlapInBandForMatch(found.diagonal, 100, s1, length1, s2, length2, minimumOverlap,
                                          GetProjectMinMatchPercentage(), found.density >= kLikelyOverlapDensity,
                                          found.histogram, found.notPlain2);
    }
    if (!MeetsMinMatchPercentage(band.gaps + band.mismatches, band.gaps + band.overlap))
        return false;
    if (band.score < 1 || band.score <= bestScore)
        return false;
    bestScore = band.score;
    result.score = band.score;
    result.offset1 = band.offset < 0 ? -band.offset : 0;
    result.offset2 = band.offset < 0 ? 0 : band.offset;
    result.alignedLength = band.overlap + band.gaps;
    result.combinedLength = length1 + length2 - band.overlap;
    result.gaps = band.gaps;
    result.mismatches = band.mismatches;
    if (aligned)
        *aligned = band;
    return true;
}

bool CompareDirtyData(const std::uint8_t* s1, std::int32_t length1, const void* owner, bool complemented,
                      const std::uint8_t* s2, std::int32_t length2, std::int32_t& bestScore, PairOverlap& result)
{
    // A pair under the density threshold is not aligned, whichever its densest window: the scan
    // starts at the threshold and passes over most blocks of an unrelated pair after one sum,
    // as it does on counts (without it, a tenth of a staged pair's time went to that scan).
    PairDiagonal found;
    return FindPairDiagonal(s1, length1, owner, complemented, s2, length2, found,
                            DensityThreshold(GetProjectMinOverlap())) &&
           AcceptDirtyOverlap(found, s1, length1, s2, length2, bestScore, result, nullptr);
}

std::int32_t CountNotPlainBases(const std::uint8_t* s, std::int32_t length)
{
    return NotPlainBases(s, std::max(length, 0));
}

bool CompareDirtyDataOnCounts(const std::vector<std::int32_t>& histogram, const std::uint8_t* s1, std::int32_t length1,
                              const std::uint8_t* s2, std::int32_t length2, std::int32_t& bestScore, PairOverlap& result,
                              std::int32_t notPlain2)
{
    const std::int32_t minimumOverlap = GetProjectMinOverlap();
    if (length1 < minimumOverlap || length2 < minimumOverlap)
        return false;
    PairDiagonal found;
    {
        PhaseTimer timer(&AssemblyPhaseTimes::diagonals);
        // A pair under the density threshold is not aligned, whichever its densest window.
        DensestDiagonal(histogram, length1, length2, found.diagonal, found.density, DensityThreshold(minimumOverlap));
    }
    found.histogram = &histogram;
    found.notPlain2 = notPlain2;
    return AcceptDirtyOverlap(found, s1, length1, s2, length2, bestScore, result, nullptr);
}
