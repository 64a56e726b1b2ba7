// The dirty-data comparison of a pair: its densest diagonal, from the first sequence's word index or
// from counts of shared words, and the band alignment around it, accepted when it passes the match
// test and scores above the best so far.
#include "Main/Assembly/OverlapScoring.h"

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <vector>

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
