// The matching of a candidate against its segment's references (see the header).
#include "Main/Trimming/ReferenceMatching.h"

#include "Main/Assembly/CleanDataComparison.h"
#include "Main/Assembly/LargeGapComparison.h"
#include "Main/Assembly/OverlapScoring.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <algorithm>

namespace {

// Works on its own by-value copy, so the caller's bases keep their direction. Complementing goes
// code by code and the reversal follows; both steps together give the other strand read from its
// start.
std::vector<std::uint8_t> ReverseComplement(std::vector<std::uint8_t> codes)
{
    CAmbiguityMgr::Instance()->ComplementCodes(codes.data(), std::int32_t(codes.size()));
    std::reverse(codes.begin(), codes.end());
    return codes;
}

struct Orientation {
    bool referenceReversed;
    bool candidateReversed;
};

// Releases the word index of the candidate when the search ends, however it ends.
struct WordIndexRelease {
    ~WordIndexRelease() { ReleaseWordIndex(); }
};

} // namespace

std::vector<ReferenceMatch> FindReferenceMatches(CPersistentAlignment& candidate, const CAlignmentList& references,
                                                 std::int16_t algorithm, const std::function<bool()>& cancel)
{
    // Every number other than 0 and 2 is taken as Clean Data, not only 1.
    const bool clean = algorithm != 0 && algorithm != 2;
    const bool largeGap = algorithm == 2;
    const std::vector<Orientation> orientations =
        clean ? std::vector<Orientation>{{false, false}, {true, false}, {true, true}, {false, true}}
              : std::vector<Orientation>{{false, false}, {true, false}};
    // Both strands of the candidate are made once here and serve every reference; those of a
    // reference are made inside the loop.
    const std::vector<std::uint8_t> candidateCodes = candidate.GetData()->GetKeptBases();
    const std::vector<std::uint8_t> candidateReverse = ReverseComplement(candidateCodes);
    const WordIndexRelease release;
    // The list is copied (sharing the items), so the search does not depend on the caller's list.
    const std::vector<HXCounted<CPersistentAlignment>> copy(references.begin(), references.end());
    std::vector<ReferenceMatch> matches;
    for (const HXCounted<CPersistentAlignment>& reference : copy) {
        // Leaving the loop instead of returning lets a cancelled search still sort the matches it
        // has.
        if (cancel && cancel())
            break;
        const std::vector<std::uint8_t> referenceCodes = reference->GetData()->GetKeptBases();
        const std::vector<std::uint8_t> referenceReverse = ReverseComplement(referenceCodes);
        bool found = false;
        PairOverlap chosen;
        Orientation chosenOrientation{};
        std::shared_ptr<OverlapList> chosenRegions;
        for (const Orientation& orientation : orientations) {
            const std::vector<std::uint8_t>& s1 = orientation.candidateReversed ? candidateReverse : candidateCodes;
            const std::vector<std::uint8_t>& s2 = orientation.referenceReversed ? referenceReverse : referenceCodes;
            // Each orientation starts again from a best of 0 and an empty result, so the
            // orientations are compared only by the score test below.
            std::int32_t best = 0;
            PairOverlap result;
            // A fresh region list is needed per orientation, because the winner's list is moved
            // out and must not be filled again by the next comparison.
            std::shared_ptr<OverlapList> regions = largeGap ? std::make_shared<OverlapList>(16) : nullptr;
            bool overlaps = false;
            if (clean)
                overlaps = CompareCleanData(s1.data(), std::int32_t(s1.size()), s2.data(), std::int32_t(s2.size()), best, result);
            else if (largeGap)
                overlaps = CompareLargeGap(s1.data(), std::int32_t(s1.size()), &candidate, orientation.candidateReversed,
                                           s2.data(), std::int32_t(s2.size()), best, result, *regions);
            else
                overlaps = CompareDirtyData(s1.data(), std::int32_t(s1.size()), &candidate, orientation.candidateReversed,
                                            s2.data(), std::int32_t(s2.size()), best, result);
            // A score of 0 or less never counts as a match. The comparison is strict, so with
            // scores 120, 120 and 90 the first orientation stays chosen.
            if (overlaps && result.score > 0 && (!found || result.score > chosen.score)) {
                found = true;
                chosen = result;
                chosenOrientation = orientation;
                chosenRegions = std::move(regions);
            }
        }
        if (!found)
            continue;
        ReferenceMatch match;
        match.reference = reference;
        match.gapRecord = std::move(chosenRegions);
        std::array<std::int32_t, 12>& slot = match.slots;
        slot[1] = chosen.offset1;
        slot[2] = chosen.offset2;
        slot[3] = chosenOrientation.referenceReversed ? 1 : 0;
        slot[4] = chosen.alignedLength;
        slot[5] = chosen.combinedLength;
        slot[6] = chosen.gaps;
        slot[7] = chosen.mismatches;
        slot[8] = chosenOrientation.candidateReversed ? 1 : 0;
        slot[9] = 1;
        // Numbered in the order of finding, before the sort. The third match found keeps 2 here
        // even when it ends up first in the list, so this slot is not an index into the returned
        // vector.
        slot[10] = std::int32_t(matches.size());
        // An overlap of 200 with 3 mismatches and 1 gap gives 196 * 10000 / 200 = 9800, that is 98
        // percent. The product is formed in 64 bits because 10000 times an overlap above 214748
        // would not fit in 32. An overlap of 0 takes the fixed value and avoids the division.
        slot[11] = slot[4] == 0 ? 10000
                                : std::int32_t((std::int64_t(slot[4]) - slot[7] - slot[6]) * 10000 / slot[4]);
        matches.push_back(std::move(match));
    }
    // Stability keeps matches of equal identity in the order of the reference list.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const ReferenceMatch& a, const ReferenceMatch& b) { return a.slots[11] > b.slots[11]; });
    return matches;
}

OverlapStatistics ComputeOverlapStatistics(const std::vector<std::uint8_t>& first, std::int32_t firstOffset,
                                           const std::vector<std::uint8_t>& second, std::int32_t secondOffset)
{
    OverlapStatistics statistics;
    // With the earlier row at column 0, this picks the column where the later row begins: offsets
    // 0 and 30, or 30 and 0, both give 30.
    std::int32_t start = firstOffset;
    if (start == 0)
        start = secondOffset;
    std::int32_t end = firstOffset + std::int32_t(first.size());
    end = std::min(end, secondOffset + std::int32_t(second.size()));
    statistics.overlap = end - start;
    // Rows that do not meet return here with gaps and mismatches 0, and the overlap may be
    // negative, so callers should test for 0 or less.
    if (statistics.overlap <= 0)
        return statistics;
    std::int32_t ambiguous = 0;
    // The mask drops the two top bits, which carry flags and would make equal bases compare as
    // different. An index outside the row reads as 0.
    auto codeAt = [](const std::vector<std::uint8_t>& row, std::int32_t index) -> std::uint8_t {
        return index >= 0 && index < std::int32_t(row.size()) ? row[std::size_t(index)] & 0x3F : 0;
    };
    for (std::int32_t column = start; column < end; ++column) {
        const std::uint8_t a = codeAt(first, column - firstOffset);
        const std::uint8_t b = codeAt(second, column - secondOffset);
        // Gaps are tested first, so a column with a gap in both rows counts once and never as a
        // mismatch.
        if (a == 16 || b == 16)
            ++statistics.gaps;
        else if ((a == b && a == 15) || (a != b && (a & b & 0x0F) != 0))
            ++ambiguous;
        else if (a != b)
            ++statistics.mismatches;
    }
    // Multiplied before the integer division, and once for the whole overlap: 7 ambiguous columns
    // add 2, 4 add 1, and 3 add 0.
    statistics.mismatches += 2 * ambiguous / 7;
    return statistics;
}
