/*
 * Finds the best overlap of two base sequences in which one begins inside the other.
 * CompareCleanData runs SearchSeeds twice with the sequences swapped; each run looks for places in
 * the target that fit a few of the other sequence's first bases, and ExtendFromSeed walks on from
 * there. One running best score passes from the caller through both runs, so a later walk counts
 * only if it beats everything before it. The sequences are only read, and a cancel leaves by
 * exception.
 */
#include "Main/Assembly/CleanDataComparison.h"

#include "Main/Assembly/AssemblyCancel.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>

namespace {
bool Compatible(std::uint8_t a, std::uint8_t b)
{
    return (a & b & 0x0F) != 0;
}

// A walk over two sequences; positions past either end read as nothing.
struct Walker {
    // Borrowed pointers. ExtendFromSeed passes s1 already advanced to the seed and length1
    // shortened to match, so index 0 is the anchor column in both sequences.
    const std::uint8_t* s1;
    std::int32_t length1;
    const std::uint8_t* s2;
    std::int32_t length2;

    bool CurrentCompatible(std::int32_t i1, std::int32_t i2) const
    {
        return i1 < length1 && i2 < length2 && Compatible(s1[i1], s2[i2]);
    }
    bool PreviousCompatible(std::int32_t i1, std::int32_t i2) const { return CurrentCompatible(i1 - 1, i2 - 1); }
    bool BothCompatible(std::int32_t i1, std::int32_t i2) const
    {
        return PreviousCompatible(i1, i2) && CurrentCompatible(i1, i2);
    }
    // True for a gap in S1 (S2 advanced by k), false for a gap in S2, by the first exact difference.
    bool ExactSaysGapInS1(std::int32_t i1, std::int32_t i2, std::int32_t k) const
    {
        // Whole bytes are compared here, so two compatible ambiguity codes can still differ. At
        // each offset the gap in S1 is tested first, then the gap in S2, and the first to meet a
        // difference loses. Running out under either one settles for the gap in S1.
        for (std::int32_t offset = 0;; ++offset) {
            if (i1 + offset >= length1 || i2 + k + offset >= length2)
                return true;
            if (s1[i1 + offset] != s2[i2 + k + offset])
                return false;
            if (i2 + offset >= length2 || i1 + k + offset >= length1)
                return true;
            if (s2[i2 + offset] != s1[i1 + k + offset])
                return true;
        }
    }
};
} // namespace

// Slides the probe under blocks of four bases, at shifts 3 down to 0, so one block tests four
// starts. With start 0, block a = 4 at shift 3 compares s[4..7] with probe[3..6] and returns 1.
// Starts are tried in rising order, so the first hit is the leftmost. A hit vouches for four bases
// only, and the probe must hold at least seven.
std::int32_t FindSeedCandidate(std::int32_t start, const std::uint8_t* s, std::int32_t length, const std::uint8_t* probe)
{
    if (start < 0)
        start = 0;
    // The last block has to fit whole. Because of the stride it may begin up to three bases before
    // length - 4, and the starts after it are not tried here.
    const std::int32_t end = std::min(start + length - 1, length - 4);
    for (std::int32_t a = start; a <= end; a += 4)
        for (std::int32_t i = 3; i >= 0; --i) {
            // Keeps the first block from returning a start the caller has already passed, which
            // would make SearchSeeds repeat seeds.
            if (a - i < start)
                continue;
            bool all = true;
            for (std::int32_t b = 0; b < 4 && all; ++b)
                all = Compatible(s[a + b], probe[i + b]);
            if (all)
                return a - i;
        }
    return -1;
}

std::int32_t FindFourBasePattern(const std::uint8_t* s, std::int32_t length, std::int32_t from, std::int32_t to,
                                 const std::uint8_t* pattern)
{
    for (std::int32_t position = std::max(from, 0); position <= to && position + 3 < length; ++position) {
        bool all = true;
        for (std::int32_t b = 0; b < 4 && all; ++b)
            all = Compatible(s[position + b], pattern[b]);
        if (all)
            return position;
    }
    return -1;
}

bool ExtendFromSeed(const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                    std::int32_t maxLoop, std::int32_t seed, SeedWalk& walk)
{
    // Cleared so that no counts carry over from an earlier seed. After a false return it may hold
    // partial counts, and its score is still 0.
    walk = SeedWalk{};
    if (seed < 0)
        return false;
    auto finish = [&] {
        walk.score = 2 * walk.length - 4 * (walk.s1Gaps + walk.s2Gaps + walk.mismatches);
        return true;
    };
    // With no pair to compare, the walk still finishes, as one mismatched column scoring 2 - 4 =
    // -2.
    if (length2 <= 0 || seed >= length1) {
        walk.length = 1;
        walk.mismatches = 1;
        return finish();
    }
    const Walker w{s1 + seed, length1 - seed, s2, length2};
    if (std::min(w.length1, w.length2) == 1) {
        walk.length = 1;
        walk.mismatches = w.CurrentCompatible(0, 0) ? 0 : 1;
        return finish();
    }
    // (i1, i2) is the next pair to pass. A window is the pair at an index and the pair after it;
    // a disagreement at the pair (b1, b2) is resolved by the first hypothesis whose windows agree:
    // k mismatches (windows at b1 + k, b2 + k), k bases of S1 against gaps (b1 + k, b2) or k bases
    // of S2 against gaps (b1, b2 + k).
    std::int32_t i1 = 0;
    std::int32_t i2 = 0;
    // Example: ACGTACGT against ACGACGT matches three pairs, then T meets A. At k = 1 the windows
    // agree with one base of S1 skipped, so s2Gaps becomes 1; four more matches give length 8 and
    // score 16 - 4 = 12.
    for (;;) {
        while (w.CurrentCompatible(i1, i2)) {
            ++walk.length;
            ++i1;
            ++i2;
        }
        if (i1 >= w.length1 || i2 >= w.length2)
            return finish(); // ran out while matching
        const std::int32_t b1 = i1;
        const std::int32_t b2 = i2;
        bool resolved = false;
        for (std::int32_t k = 1; !resolved; ++k) {
            if (k > maxLoop)
                return false;
            // Both sequences must be nearly used up to leave here. If only one is, the search goes
            // on, with pairs past its end reading as incompatible, until k passes maxLoop.
            if (b1 + k + 1 >= w.length1 && b2 + k + 1 >= w.length2) {
                // Ran out inside the resolution: the disagreeing pair counts as a mismatch.
                walk.length += 1;
                walk.mismatches += 1;
                return finish();
            }
            // Windows whose later pair starts at (x, y): both pairs compatible, or the first only.
            auto both = [&](std::int32_t x, std::int32_t y) { return w.CurrentCompatible(x, y) && w.CurrentCompatible(x + 1, y + 1); };
            auto first = [&](std::int32_t x, std::int32_t y) { return w.CurrentCompatible(x, y); };
            const bool mismatchBoth = both(b1 + k, b2 + k);
            const bool gapS2Both = both(b1 + k, b2);
            const bool gapS1Both = both(b1, b2 + k);
            enum { kNone, kMismatchRun, kGapS2, kGapS1 } choice = kNone;
            // Within the first ten bases of S2 only a two-pair window is accepted, and ties go in
            // a fixed order: mismatches, gap in S2, gap in S1.
            if (b2 < 10) {
                choice = mismatchBoth ? kMismatchRun : gapS2Both ? kGapS2 : gapS1Both ? kGapS1 : kNone;
            } else if (mismatchBoth) {
                choice = kMismatchRun;
            } else if (gapS2Both && gapS1Both) {
                choice = w.ExactSaysGapInS1(b1, b2, k) ? kGapS1 : kGapS2;
            } else if (gapS2Both) {
                choice = kGapS2;
            } else if (gapS1Both) {
                choice = kGapS1;
            } else {
                // No hypothesis has two agreeing pairs, so one is enough at this k, before a
                // longer run is tried. If both gaps fit, the gap in S1 wins without the exact
                // comparison.
                const bool mismatchFirst = first(b1 + k, b2 + k);
                const bool gapS2First = first(b1 + k, b2);
                const bool gapS1First = first(b1, b2 + k);
                choice = mismatchFirst ? kMismatchRun
                         : gapS2First && gapS1First ? kGapS1
                         : gapS2First ? kGapS2
                         : gapS1First ? kGapS1
                                      : kNone;
            }
            switch (choice) {
            case kMismatchRun:
                walk.mismatches += k;
                i1 = b1 + k;
                i2 = b2 + k;
                break;
            case kGapS2:
                walk.s2Gaps += k;
                i1 = b1 + k;
                break;
            case kGapS1:
                walk.s1Gaps += k;
                i2 = b2 + k;
                break;
            case kNone:
                // Moves on to the next k, since continue acts on the loop and not on the switch.
                continue;
            }
            // Each choice adds k columns and lands on a compatible pair, so the matching loop
            // above advances again and the walk cannot stall.
            walk.length += k;
            resolved = true;
        }
    }
}

namespace {
// Seeds of the probe (the other sequence's first eight bases) in `target`; the best walk's seed.
void SearchSeeds(const std::uint8_t* target, std::int32_t targetLength, const std::uint8_t* other, std::int32_t otherLength,
                 std::int32_t minimumOverlap, std::int32_t maxLoop, std::int32_t& bestScore,
                 std::int32_t& bestSeed, SeedWalk& bestWalk)
{
    const std::uint8_t* probe = other;
    std::int32_t q = 0;
    for (;;) {
        // Holds at q = 0, so a search polls for a cancel at least once.
        if (q % 1000 == 0) {
            if (AssemblyCancelRequested())
                throw CException(kComparisonCancelled);
            SpinAssemblyCursor();
        }
        std::int32_t p;
        if (q < targetLength - 7) {
            p = FindSeedCandidate(q, target, targetLength, probe);
            if (p < 0)
                p = FindFourBasePattern(target, targetLength, std::max(q, targetLength - 7), targetLength - 1, probe);
        } else {
            p = FindFourBasePattern(target, targetLength, q, q + 6, probe);
        }
        if (p < 0)
            return;
        SeedWalk walk;
        const bool walked = ExtendFromSeed(target, targetLength, other, otherLength, maxLoop, p, walk);
        // The comparison is strict, so among equal scores the earliest seed stays.
        if (walked && walk.score > bestScore && walk.length >= minimumOverlap &&
            MeetsMinMatchPercentage(walk.s1Gaps + walk.s2Gaps + walk.mismatches, walk.length)) {
            bestScore = walk.score;
            bestSeed = p;
            bestWalk = walk;
        }
        q = p + 1;
        // Later starts would leave fewer than minimumOverlap - 1 target bases: with 100 bases and
        // a minimum of 20, the search ends after a seed at 81 or beyond.
        if (p + 1 > targetLength - minimumOverlap + 1)
            return;
    }
}
} // namespace

bool CompareCleanData(const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                      std::int32_t& bestScore, PairOverlap& result)
{
    const std::int32_t minimumOverlap = GetProjectMinOverlap();
    const std::int32_t maxLoop = GetProjectMaxLoopSize();
    // Eight bases cover the probe, of which the seed search reads up to seven.
    if (length1 <= 0 || length2 <= 0 || length1 < minimumOverlap || length2 < minimumOverlap || length1 < 8 || length2 < 8)
        return false;
    std::int32_t best = bestScore;
    std::int32_t forwardSeed = -1;
    std::int32_t reverseSeed = -1;
    SeedWalk forwardWalk;
    SeedWalk reverseWalk;
    SearchSeeds(s1, length1, s2, length2, minimumOverlap, maxLoop, best, forwardSeed, forwardWalk);
    const std::int32_t afterForward = best;
    // The reverse search: S1's first bases anchored in S2, S1 walked as the second sequence.
    SearchSeeds(s2, length2, s1, length1, minimumOverlap, maxLoop, best, reverseSeed, reverseWalk);
    // A reverse walk must beat the forward one outright; a tie keeps the forward result. If
    // neither search improves on the caller's score, bestScore and result stay untouched.
    const bool reverseWon = reverseSeed >= 0 && best > afterForward;
    if (!reverseWon && forwardSeed < 0)
        return false;
    const SeedWalk& walk = reverseWon ? reverseWalk : forwardWalk;
    bestScore = best;
    result.score = best;
    result.offset1 = 0;
    // A reverse seed of 30 gives -30: S1's first base lies on S2[30].
    result.offset2 = reverseWon ? -reverseSeed : forwardSeed;
    result.alignedLength = walk.length;
    result.combinedLength = length1 + length2 - walk.length;
    // The gap counts are summed, so it does not matter that the reverse walk has S1 and S2
    // swapped.
    result.gaps = walk.s1Gaps + walk.s2Gaps;
    result.mismatches = walk.mismatches;
    return true;
}
