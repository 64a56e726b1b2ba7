// Overlap scoring of two base sequences: a word index of the first sequence (every 6-base word of
// plain A, C, G, T), a diagonal finder that counts shared words per relative offset and picks the
// densest window of seven offsets, and a banded alignment around that offset that reports the best
// overlap's offset, length, score (10000 for identity), gaps and mismatches.
//
// Diagonal d places S2[0] against S1[d]; it runs from -(L2 - 1) to L1 - 1. Base codes are read by
// their low four bits only, so a gap (16) and the mark bits read as the empty set.
//
// Costs: 0 for equal codes (N against N excepted), 16384 (2 units) for codes that share a base and
// for N against N, 57344 (7 units) for codes that share none; a gap step costs 13 units plus one,
// the one counting gap steps in the low 13 bits. The accumulated cost of sequences that could pass
// 32 bits (about 37,000 mismatches, well within a contig-against-contig overlap of tens of
// kilobases) is kept in 64 bits; shorter ones, which cannot, use 32 bits for speed.
#pragma once

#include "Main/Assembly/AssemblyCancel.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace OverlapCost {
constexpr std::int64_t kAmbiguous = 0x4000;
constexpr std::int64_t kMismatch = 0xE000;
constexpr std::int64_t kGapStep = 0x1A001;
constexpr std::int64_t kGapUnits = 0x1A000;
std::int64_t Cost(std::uint8_t s2Code, std::uint8_t s1Code);
} // namespace OverlapCost

struct BandAlignment {
    std::int32_t offset = 0;   // the diagonal the path began on: where S2 begins in S1
    std::int32_t overlap = 0;
    std::int32_t score = 0;    // 0: no diagonal qualified
    std::int32_t gaps = 0;
    std::int32_t mismatches = 0;
};

// One first sequence's 6-base words, in a fixed trie of 5,463 nodes with leaf links between
// consecutive words, and the previous occurrence of each word start.
class WordIndex {
public:
    WordIndex();
    // Replaces the index; 0, or kComparisonCancelled when the user cancels.
    std::int32_t Build(const std::uint8_t* s1, std::int32_t length, const void* owner, bool complemented);
    bool IsIndexOf(const void* owner, bool complemented, std::int32_t length) const;
    void Release();
    bool IsBuilt() const { return fBuilt; }
    std::int32_t Length() const { return fLength; }

    // The densest diagonal of S2 against the indexed sequence, or -1 with density 0. Fills
    // `histogram` (L1 + L2 - 1 counters, index d + L2 - 1) as it goes. -108 without an index,
    // kComparisonCancelled on a cancel. `floor` as DensestDiagonal takes it: a caller that takes
    // no diagonal under a density may be answered -1 with density 0 for one under it.
    std::int32_t FindDiagonal(const std::uint8_t* s2, std::int32_t length2, std::int32_t& diagonal,
                              std::int32_t& density, std::vector<std::int32_t>& histogram, std::int32_t floor = 0) const;

    // Calls visit(position, word start, S1 start) for every word of S2 (six plain bases ending at
    // position) and every indexed occurrence of it in S1, latest occurrence first, S2 positions in
    // order; every pair of equal words is visited once. 0, kComparisonCancelled on a cancel (checked
    // every 1000 positions), -108 without an index.
    template <typename Visit> std::int32_t ForEachSharedWord(const std::uint8_t* s2, std::int32_t length2, Visit&& visit) const;

private:
    struct Node {
        std::uint16_t child[4];
        std::int32_t latest;
    };
    std::vector<Node> fNodes;
    std::vector<std::int32_t> fPrevious;
    // The latest start of each indexed word by its 12-bit code (two bits a base, first base
    // highest), -1 for words not in the sequence: what the word's leaf holds, so that S2's words go
    // straight to their occurrences instead of re-walking the trie from the root whenever a word
    // does not follow the previous one in S1, in one look-up of a small table rather than two. One
    // entry more, always -1, stands for "no word ends here".
    std::vector<std::int32_t> fLatestOfWord;
    // The occurrences of every word, latest first, word after word: those of the word with code c
    // from fWordStarts[c] to fWordStarts[c + 1] (empty for kNoWord) in fOccurrences.
    std::vector<std::int32_t> fWordStarts;
    std::vector<std::int32_t> fOccurrences;
    // The code of the word indexed at each start, kNoWord where none is; kept for the next build.
    std::vector<std::uint16_t> fCodeAt;
    std::int32_t fNextNode = 1;
    std::int32_t fLength = 0;
    const void* fOwner = nullptr;
    bool fComplemented = false;
    bool fBuilt = false;
};

// FindDiagonal's second step alone, for a caller that counted the shared words itself
// (PassWordIndex): the densest diagonal of `histogram` (L1 + L2 - 1 counters, index d + L2 - 1, as
// FindDiagonal fills it), or -1 with density 0. A caller that takes no diagonal under a density
// gives it as `floor` (1 to 1000; others are not applied): a densest diagonal under the floor may
// then be reported as -1 with density 0.
void DensestDiagonal(const std::vector<std::int32_t>& histogram, std::int32_t length1, std::int32_t length2,
                     std::int32_t& diagonal, std::int32_t& density, std::int32_t floor = 0);

// Time spent in each phase of the comparisons, summed while enabled (the benchmark driver reads
// it); off by default, so the comparisons do not read the clock. PhaseTimes() holds the calling
// thread's time and that of the comparing threads that have ended.
struct AssemblyPhaseTimes {
    bool enabled = false;
    double index = 0;
    double diagonals = 0;
    double band = 0;
    double join = 0;
    double realign = 0;
};
AssemblyPhaseTimes& PhaseTimes();

// Adds the time from construction to destruction to one phase total when timing is on.
class PhaseTimer {
public:
    explicit PhaseTimer(double AssemblyPhaseTimes::*phase);
    ~PhaseTimer();
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    double AssemblyPhaseTimes::*fPhase;
    std::chrono::steady_clock::time_point fStart;
};

// The process-wide index the comparisons share.
WordIndex& TheWordIndex();
void ReleaseWordIndex();

// The index of a base that is exactly one of A, C, G, T, else -1.
inline std::int32_t SingleBaseIndex(std::uint8_t code)
{
    switch (code & 0x0F) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}

// Calls visit(start, code) for every run of six plain bases in bases[0, end), in order; the code
// has two bits a base (A 0, C 1, G 2, T 3), the first base highest.
template <typename Visit> void ForEachPlainWord(const std::uint8_t* bases, std::int32_t end, Visit&& visit)
{
    constexpr std::int32_t kWordLength = 6;
    constexpr std::uint32_t kCodeMask = (1u << (2 * kWordLength)) - 1;
    std::uint32_t code = 0;
    std::int32_t run = 0;
    for (std::int32_t position = 0; position < end; ++position) {
        const std::int32_t base = SingleBaseIndex(bases[position]);
        if (base < 0) {
            run = 0;
            continue;
        }
        code = (code << 2 | std::uint32_t(base)) & kCodeMask;
        if (++run >= kWordLength)
            visit(position - (kWordLength - 1), code);
    }
}

template <typename Visit>
std::int32_t WordIndex::ForEachSharedWord(const std::uint8_t* s2, std::int32_t length2, Visit&& visit) const
{
    if (!fBuilt)
        return -108;
    constexpr std::int32_t kWordLength = 6;
    constexpr std::uint32_t kCodeMask = (1u << (2 * kWordLength)) - 1;
    std::uint32_t code = 0;
    std::int32_t run = 0; // plain bases ending at position
    for (std::int32_t position = 0; position < length2; ++position) {
        if (position % 1000 == 0 && AssemblyCancelRequested())
            return kComparisonCancelled;
        const std::int32_t base = SingleBaseIndex(s2[position]);
        if (base < 0) {
            run = 0;
            continue;
        }
        code = (code << 2 | std::uint32_t(base)) & kCodeMask;
        if (++run < kWordLength)
            continue;
        const std::int32_t latest = fLatestOfWord[code];
        if (latest < 0)
            continue;
        const std::int32_t wordStart = position - (kWordLength - 1);
        for (std::int32_t start = latest; start >= 0; start = fPrevious[std::size_t(start)])
            visit(position, wordStart, start);
    }
    return 0;
}

BandAlignment AlignOverlapInBand(std::int32_t centre, std::int32_t halfWidth, const std::uint8_t* s1, std::int32_t length1,
                                 const std::uint8_t* s2, std::int32_t length2, std::int32_t minimumOverlap);

// The same, for a caller that rejects the overlap unless it reaches `minMatchPercentage`: the band
// stops early, answering no overlap (all zero), once no diagonal that could be chosen can reach it.
// Whatever it answers, the accept-or-reject outcome is that of the full band. A band of under
// 8,192 rows (however long S2 is) is first aligned on costs alone, which decides the outcome, and
// again in full only when it passes;
// `likelyToPass` skips that first run for a pair that will most likely pass anyway (a matter of
// speed only: the answer is the same). `wordHistogram`, when given, is the diagonal finder's
// histogram of the same pair (WordIndex::FindDiagonal), which spares counting its shared words again.
BandAlignment AlignOverlapInBandForMatch(std::int32_t centre, std::int32_t halfWidth, const std::uint8_t* s1,
                                         std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                         std::int32_t minimumOverlap, std::int32_t minMatchPercentage,
                                         bool likelyToPass = false,
                                         const std::vector<std::int32_t>* wordHistogram = nullptr,
                                         std::int32_t notPlain2 = -1);

// The cells of one band row on costs between its lowest diagonal `from` and highest `to`, each from
// all three predecessors (back1[d], back2[d + 1] and back1[d - 1], the gap steps adding kGapStep)
// plus its table cost, in one of the forms the band chooses between by the processor: one cell at a
// time, four (SSE2) or eight (AVX2) at a time. Each form gives the same cells, writes no other and
// reads only back1[from - 1..to], back2[from + 1..to + 1] and tableCosts[from..to]. False, and
// nothing written, for a form this processor lacks.
// The band's stop on its words, after row j of the band g..h: the most that any diagonal still open
// (its end row after j, its overlap at least the minimum) allows in 100 m + P g at match percentage
// P beyond the errors its rows after j must still hold, when the band's diagonals share `shared`
// words and the two sequences hold `notPlain` bases that are not plain: (100 - P) n less the errors'
// weight. INT32_MIN when no diagonal is open.
std::int32_t MostAllowedAfterRow(std::int32_t j, std::int32_t g, std::int32_t h, std::int32_t length1,
                                 std::int32_t length2, std::int32_t minimumOverlap, std::int32_t percentage,
                                 std::int32_t shared, std::int32_t notPlain);

enum class BandRowForm { kOneByOne, kSse2, kAvx2 };
bool BandRowInnerCells(BandRowForm form, std::int32_t from, std::int32_t to, const std::int32_t* back1,
                       const std::int32_t* back2, const std::int32_t* tableCosts, std::int32_t* out);
// The same cells as the band's first rows hold them, on unsigned 16 bits: units from bit 6, gap steps in
// the six bits below, the gap step 13 units and one step; one or sixteen (AVX2) at a time (no SSE2
// form: false for it). For costs of the first 117 rows of a band they are the 32-bit cells, units
// and steps alike.
bool BandRowNarrowInnerCells(BandRowForm form, std::int32_t from, std::int32_t to, const std::uint16_t* back1,
                             const std::uint16_t* back2, const std::uint16_t* tableCosts, std::uint16_t* out);

// 100 * (total - mismatches) / total, truncated, reaches the current project's minimum match.
bool MeetsMinMatchPercentage(std::int32_t mismatches, std::int32_t total);

// What a comparison of an ordered pair reports when it beats the best score so far.
struct PairOverlap {
    std::int32_t score = 0;
    std::int32_t offset1 = 0;
    std::int32_t offset2 = 0;
    std::int32_t alignedLength = 0;
    std::int32_t combinedLength = 0;
    std::int32_t gaps = 0;
    std::int32_t mismatches = 0;
};

// Dirty Data on one orientation: S1 is indexed under (owner, complemented) unless the index is
// already its own. True when the score beats `bestScore`, which it then replaces. Raises
// CException with the index's or finder's code.
bool CompareDirtyData(const std::uint8_t* s1, std::int32_t length1, const void* owner, bool complemented,
                      const std::uint8_t* s2, std::int32_t length2, std::int32_t& bestScore, PairOverlap& result);

// The same on the pair's shared words counted beforehand (`histogram` as FindDiagonal fills it,
// PassWordIndex::CountBlock): no index of S1 is built.
// `notPlain2`, when not negative, is CountNotPlainBases of S2, counted once for the pass.
bool CompareDirtyDataOnCounts(const std::vector<std::int32_t>& histogram, const std::uint8_t* s1, std::int32_t length1,
                              const std::uint8_t* s2, std::int32_t length2, std::int32_t& bestScore, PairOverlap& result,
                              std::int32_t notPlain2 = -1);
// The bases of a sequence that are not exactly one of A, C, G, T (by the low four bits of a code).
std::int32_t CountNotPlainBases(const std::uint8_t* s, std::int32_t length);

// The first steps of a comparison: S1 indexed (unless the index is its own already), S2's densest
// diagonal found. False when a sequence is shorter than the minimum overlap; CException with the
// index's or finder's code. The histogram stays valid until the next comparison.
struct PairDiagonal {
    std::int32_t diagonal = -1;
    std::int32_t density = 0;
    const std::vector<std::int32_t>* histogram = nullptr;
    std::int32_t notPlain2 = -1; // CountNotPlainBases of S2 when known
};
// `floor` as FindDiagonal takes it.
bool FindPairDiagonal(const std::uint8_t* s1, std::int32_t length1, const void* owner, bool complemented,
                      const std::uint8_t* s2, std::int32_t length2, PairDiagonal& found, std::int32_t floor = 0);
// The word hits per 1000 overlapping positions a pair's densest window needs before it is
// aligned. The density is a rate and the minimum overlap a length, so a minimum overlap above
// the default of 20 no longer raises the rate a true overlap must show: reads with 1-3 % errors
// lose a sixth to a half of their 6-base words, and at a minimum overlap of 500 one in ten true
// overlaps that pass the match test fell below a rate of 500 and were never aligned. The length
// is held by the band, which takes no diagonal shorter than the minimum overlap; a minimum under
// 20 still lowers the rate, as it always has.
constexpr std::int32_t kDensityFloor = 20;
std::int32_t DensityThreshold(std::int32_t minimumOverlap);

// The rest of Dirty Data: the density test, the band around the diagonal, the match percentage and
// the score against `bestScore`; `aligned` (optional) receives the band of an accepted overlap.
bool AcceptDirtyOverlap(const PairDiagonal& found, const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2,
                        std::int32_t length2, std::int32_t& bestScore, PairOverlap& result, BandAlignment* aligned);
