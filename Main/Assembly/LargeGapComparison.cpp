/*
 * Splits the overlap of two sequences into regions on separate diagonals, scores them as one pair,
 * and later opens gaps so that the regions line up in a join. CompareLargeGap takes the histogram
 * and best diagonal from the pair finder, lets FindOverlapRegions fill the caller's OverlapList,
 * and writes each band's offset and score back into that list when there are several regions.
 * AdjustJoinForRegions reads those offsets and lengths, so it needs the list of an accepted
 * comparison. S1 positions belong to item A and S2 positions to item B.
 */
#include "Main/Assembly/LargeGapComparison.h"

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <cmath>
#include <limits>

const char* const kGapInsertedAttribute = "AssemblyGapInserted";

// ---- the region list ----

void OverlapList::Init(std::int32_t step)
{
    fRegions.clear();
    fStep = step > 0 ? step : 16;
    // Only the counted capacity restarts here. The vector may still hold its memory, and the
    // reserve in the next Push then has nothing to do.
    fCapacity = 0;
}

void OverlapList::Push(const OverlapRegion& region)
{
    // The count is compared with the list's own capacity, not the vector's: with a step of 16, the
    // 17th push raises it from 16 to 32.
    if (Count() == fCapacity) {
        fRegions.reserve(std::size_t(fCapacity) + std::size_t(fStep));
        fCapacity += fStep;
    }
    fRegions.push_back(region);
}

std::int32_t OverlapList::Get(std::int32_t index, OverlapRegion& out) const
{
    if (index < 0 || index >= Count())
        return kBadIndex;
    out = fRegions[std::size_t(index)];
    return 0;
}

std::int32_t OverlapList::SetAlignment(std::int32_t index, std::int32_t offset)
{
    if (index < 0 || index >= Count())
        return kBadIndex;
    fRegions[std::size_t(index)].offset = offset;
    return 0;
}

std::int32_t OverlapList::SetScore(std::int32_t index, std::int32_t score, std::int32_t mismatchesBefore,
                                   std::int32_t gapsBefore)
{
    if (index < 0 || index >= Count())
        return kBadIndex;
    OverlapRegion& region = fRegions[std::size_t(index)];
    region.score = score;
    region.mismatchesBefore = mismatchesBefore;
    region.gapsBefore = gapsBefore;
    return 0;
}

std::int32_t OverlapList::SetDiagonals(std::int32_t index, std::int32_t startDiagonal, std::int32_t endDiagonal)
{
    if (index < 0 || index >= Count())
        return kBadIndex;
    fRegions[std::size_t(index)].startDiagonal = startDiagonal;
    fRegions[std::size_t(index)].endDiagonal = endDiagonal;
    return 0;
}

void OverlapList::Sort()
{
    // Regions with the same S1 start keep the order in which they were pushed.
    std::stable_sort(fRegions.begin(), fRegions.end(),
                     [](const OverlapRegion& x, const OverlapRegion& y) { return x.s1Start < y.s1Start; });
}

void OverlapList::Free()
{
    fRegions.clear();
    fRegions.shrink_to_fit();
    fCapacity = 0;
}

// ---- finding regions ----

namespace {
constexpr std::int32_t kRun = 12;                 // hits in a row that make a candidate solid
constexpr std::uint16_t kSolid = (1u << kRun) - 1;
constexpr std::int32_t kCandidateSpacing = 8;
constexpr std::int32_t kDenseRun = 20;

// Significant windows of seven diagonals, each named by its highest diagonal: a window counts when
// its hits reach the expected count plus about 6.3 standard deviations.
std::vector<std::int32_t> CandidateDiagonals(const std::vector<std::int32_t>& histogram, std::int32_t length1,
                                             std::int32_t length2)
{
    std::vector<std::int32_t> candidates;
    // A diagonal is S1 position minus S2 position, from 1 - length2 to length1 - 1, and its
    // counter sits at d + length2 - 1. Lengths 100 and 50 give 149 counters, with diagonal -49 at
    // index 0.
    const std::int64_t count = std::int64_t(length1) + length2 - 1;
    if (count <= 0 || std::int64_t(histogram.size()) < count)
        return candidates;
    std::int64_t hits = 0;
    for (std::int64_t i = 0; i < count; ++i)
        hits += histogram[std::size_t(i)];
    // Seven times the mean count per diagonal. With 149 hits on 149 diagonals 7 are expected and
    // the threshold is about 23.7, so a window needs 24 hits.
    const double expected = 7.0 * double(hits) / double(count);
    const double threshold = expected + std::sqrt(0.999755859375 * expected) * 6.324555320336759;
    auto counter = [&](std::int64_t d) -> std::int64_t {
        const std::int64_t index = d + length2 - 1;
        return index >= 0 && index < count ? histogram[std::size_t(index)] : 0;
    };
    // The lowest centre whose window starts at index 0: for a length2 of 50 it is -46, covering
    // -49 to -43.
    const std::int64_t first = 4 - std::int64_t(length2);
    std::int64_t sum = 0;
    for (std::int64_t d = first - 3; d <= first + 3; ++d)
        sum += counter(d);
    for (std::int64_t centre = first; centre <= std::int64_t(length1) - 7; ++centre) {
        // The window slides by adding the diagonal that enters and dropping the one that leaves.
        // The first centre is left out because its sum was just built.
        if (centre > first)
            sum += counter(centre + 3) - counter(centre - 4);
        // The zero test matters when there are no hits: the threshold is then 0 too, and without
        // the test empty windows would become candidates.
        if (sum == 0 || double(sum) < threshold)
            continue;
        const std::int32_t highest = std::int32_t(centre + 3);
        // Candidates are taken from the lowest diagonal up, at least 8 apart. FindOverlapRegions
        // gives a candidate the hits within 3 diagonals of it, so a hit goes to one candidate at
        // most: 40 takes 37 to 43, and 48 takes 45 to 51.
        if (!candidates.empty() && candidates.back() > highest - kCandidateSpacing)
            continue;
        candidates.push_back(highest);
    }
    return candidates;
}

// The region being followed while S2 is scanned; a candidate of -1 means none is open yet. The
// ends are inclusive and move on with later hits, while the starts stay as they were when the
// region opened.
struct OpenRegion {
    std::int32_t candidate = -1;
    std::int32_t diagonal = 0;
    std::int32_t s1Start = 0;
    std::int32_t s2Start = 0;
    std::int32_t s1End = 0;
    std::int32_t s2End = 0;
};

OverlapRegion Closed(const OpenRegion& open, std::int32_t s1Length, std::int32_t s2Length, std::int32_t allowedGap)
{
    OverlapRegion region;
    region.s1Start = open.s1Start;
    region.s2Start = open.s2Start;
    region.s1Length = s1Length;
    region.s2Length = s2Length;
    region.offset = open.diagonal;
    region.allowedGap = allowedGap;
    return region;
}
} // namespace

std::int32_t FindOverlapRegions(const WordIndex& index, const std::uint8_t* s2, std::int32_t length2,
                                const std::vector<std::int32_t>& histogram, std::int32_t bestDiagonal,
                                std::int32_t minimumOverlap, OverlapList& regions)
{
    if (!index.IsBuilt())
        return -108;
    const std::int32_t length1 = index.Length();
    const std::vector<std::int32_t> diagonals = CandidateDiagonals(histogram, length1, length2);
    // One bit per reported S2 position, the newest lowest, so a solid history means that the last
    // 12 reported positions all hit this candidate. A position for which the callback does not run
    // shifts nothing and so does not break a run.
    std::vector<std::uint16_t> history(diagonals.size(), 0);
    std::vector<std::int32_t> hitS1(diagonals.size(), -1); // S1 start of a candidate's hit here
    std::int32_t ring[kRun] = {};
    std::int32_t ringAt = 0;
    OpenRegion current;
    std::int32_t pushed = 0;
    const std::int32_t b = minimumOverlap;

    // Handles one S2 position once all its occurrences were seen.
    auto settle = [&](std::int32_t position, bool noted) {
        if (!noted)
            return;
        // The ring holds the word starts of the last 12 noted positions. A solid candidate was hit
        // at each of them, so the slot after the newest one is where its run began: with ringAt 3,
        // slot 3 is the newest and slot 4 the oldest.
        const std::int32_t entry = ring[ringAt];
        const std::int32_t oldest = ring[(ringAt + 1) % kRun];
        for (std::size_t c = 0; c < diagonals.size(); ++c) {
            if (history[c] != kSolid)
                continue;
            const std::int32_t diagonal = diagonals[c];
            if (current.candidate == std::int32_t(c)) {
                if (hitS1[c] >= 0) {
                    current.s2End = position;
                    current.s1End = hitS1[c] + 5;
                }
                continue;
            }
            const std::int32_t s2Start = oldest;
            // Derived from the candidate's diagonal, not from the hit itself, which may lie up to
            // 3 diagonals away. The result can therefore fall slightly outside S1, and
            // CompareLargeGap clamps it before use.
            const std::int32_t s1Start = oldest + diagonal;
            if (current.candidate < 0) {
                current = {std::int32_t(c), diagonal, s1Start, s2Start, entry + diagonal, entry};
                continue;
            }
            // A new region replaces the open one only if it starts more than the minimum overlap
            // after it in both sequences, leaves more than that before both ends, and starts
            // beyond the last hits of the open one. Its 12 word starts must also span fewer than
            // 20 bases of S2. Otherwise the open region simply continues.
            const bool beyondStarts = s1Start > current.s1Start + b && s2Start > current.s2Start + b;
            const bool roomLeft = s1Start < length1 - b && s2Start < length2 - b;
            const bool beyondEnds = s1Start > current.s1End && s2Start > current.s2End;
            const bool dense = entry - oldest < kDenseRun;
            if (!(beyondStarts && roomLeft && beyondEnds && dense))
                continue;
            // A closed region reaches up to the start of the next one, not just to its last hit,
            // so the unmatched stretch between them counts as its tail: starts at 100 and 700 in
            // S1 give it a length of 600.
            regions.Push(Closed(current, s1Start - current.s1Start, s2Start - current.s2Start,
                                std::min(s1Start - current.s1End, s2Start - current.s2End) - 1));
            ++pushed;
            current = {std::int32_t(c), diagonal, s1Start, s2Start, entry + diagonal, entry};
        }
        ringAt = (ringAt + 1) % kRun;
    };

    std::int32_t atPosition = -1;
    bool noted = false;
    const std::int32_t code = index.ForEachSharedWord(s2, length2, [&](std::int32_t position, std::int32_t wordStart,
                                                                         std::int32_t start) {
        if (position != atPosition) {
            // A position can be judged only after its last occurrence, so it is settled when the
            // next one arrives. The first call, for -1, does nothing because nothing was noted.
            settle(atPosition, noted);
            atPosition = position;
            noted = false;
            for (std::size_t c = 0; c < diagonals.size(); ++c) {
                history[c] = std::uint16_t((history[c] << 1) & kSolid);
                hitS1[c] = -1;
            }
        }
        const std::int32_t diagonal = start - wordStart;
        for (std::size_t c = 0; c < diagonals.size(); ++c)
            if (std::abs(diagonal - diagonals[c]) <= 3) {
                history[c] |= 1;
                hitS1[c] = start;
                ring[ringAt] = wordStart;
                noted = true;
            }
    });
    if (code != 0)
        return code;
    // No later position arrives to settle the last one, so it is done here; a run completed on the
    // final word would be lost without it.
    settle(atPosition, noted);

    if (pushed > 0) {
        // The last region has no successor, so it ends at its own last hit, and its allowed gap is
        // measured to the nearer sequence end.
        regions.Push(Closed(current, current.s1End - current.s1Start + 1, current.s2End - current.s2Start + 1,
                            std::min(length2 - 1 - current.s2End, length1 - 1 - current.s1End) - 1));
        return 0;
    }
    // A lone solid region is not used either: the pair becomes one region along the best diagonal.
    // For lengths 100 and 50, diagonal 30 gives S1 start 30 with length 70 and all 50 of S2, and
    // diagonal -20 gives S2 start 20 with length 30 and all 100 of S1.
    OpenRegion whole;
    whole.diagonal = bestDiagonal;
    if (bestDiagonal > 0) {
        whole.s1Start = bestDiagonal;
        regions.Push(Closed(whole, length1 - bestDiagonal, length2, 0));
    } else {
        whole.s2Start = -bestDiagonal;
        regions.Push(Closed(whole, length1, length2 + bestDiagonal, 0));
    }
    return 0;
}

// ---- comparing ----

bool CompareLargeGap(const std::uint8_t* s1, std::int32_t length1, const void* owner, bool complemented,
                     const std::uint8_t* s2, std::int32_t length2, std::int32_t& bestScore, PairOverlap& result,
                     OverlapList& regions)
{
    PairDiagonal found;
    if (!FindPairDiagonal(s1, length1, owner, complemented, s2, length2, found))
        return false;
    const std::int32_t minimumOverlap = GetProjectMinOverlap();
    // The finder only appends, so the caller's list has to be empty on entry.
    if (const std::int32_t code = FindOverlapRegions(TheWordIndex(), s2, length2, *found.histogram, found.diagonal,
                                                     minimumOverlap, regions);
        code != 0)
        throw CException(code);

    if (regions.Count() <= 1) {
        BandAlignment band;
        if (!AcceptDirtyOverlap(found, s1, length1, s2, length2, bestScore, result, &band))
            return false;
        // The one region now covers the whole alignment.
        OverlapRegion whole;
        // A positive offset skips the start of S1 and a negative one the start of S2: -20 gives S1
        // start 0, S2 start 20 and an S2 length of length2 - 20.
        const std::int32_t d = band.offset;
        whole.offset = d;
        whole.s1Start = std::max(d, 0);
        whole.s2Start = std::max(-d, 0);
        whole.s1Length = length1 - std::max(d, 0);
        whole.s2Length = length2 + std::min(d, 0);
        regions.Init(16);
        regions.Push(whole);
        return true;
    }

    regions.Sort();
    std::int64_t totalOverlap = 0;
    std::int64_t weightedScore = 0;
    std::int32_t totalGaps = 0;
    std::int32_t totalMismatches = 0;
    BandAlignment last;
    for (std::int32_t r = 0; r < regions.Count(); ++r) {
        OverlapRegion region;
        (void)regions.Get(r, region);
        // Start and length are both limited so that the pointers and lengths given to the band
        // stay inside the two buffers. The region in the list keeps its unclamped values.
        const std::int32_t s1Length = std::clamp(region.s1Length, 0, length1 - std::clamp(region.s1Start, 0, length1));
        const std::int32_t s2Length = std::clamp(region.s2Length, 0, length2 - std::clamp(region.s2Start, 0, length2));
        BandAlignment band;
        {
            PhaseTimer timer(&AssemblyPhaseTimes::band);
            band = AlignOverlapInBand(0, 100, s1 + std::clamp(region.s1Start, 0, length1), s1Length,
                                      s2 + std::clamp(region.s2Start, 0, length2), s2Length, minimumOverlap);
        }
        // One failing region rejects the whole pair. The list is emptied so that no half-scored
        // regions are left for a join.
        if (band.score == 0 || !MeetsMinMatchPercentage(band.gaps + band.mismatches, band.gaps + band.overlap)) {
            regions.Free();
            return false;
        }
        (void)regions.SetAlignment(r, band.offset);
        (void)regions.SetScore(r, band.score, totalMismatches, totalGaps);
        (void)regions.SetDiagonals(r, region.s1Start - region.s2Start - band.offset,
                                   (region.s1Start + region.s1Length) - (region.s2Start + region.s2Length) - band.offset);
        // The totals grow only after SetScore has stored them, so a region records the gaps and
        // mismatches of the regions before it, and the first records 0.
        totalOverlap += band.overlap;
        weightedScore += std::int64_t(band.score) * band.overlap;
        totalGaps += band.gaps;
        totalMismatches += band.mismatches;
        last = band;
    }
    // The mean score weighted by overlap, rounded down: 80 over 300 bases and 60 over 100 give
    // 30000 / 400 = 75.
    const std::int32_t score = totalOverlap > 0 ? std::int32_t(weightedScore / totalOverlap) : 0;
    // An equal score does not replace the best one found so far.
    if (score < 1 || score <= bestScore) {
        regions.Free();
        return false;
    }
    bestScore = score;
    result.score = score;
    // The last region's band alone decides these two, and at most one of them is nonzero.
    result.offset1 = last.offset < 0 ? -last.offset : 0;
    result.offset2 = last.offset < 0 ? 0 : last.offset;
    result.alignedLength = totalGaps + std::int32_t(totalOverlap);
    result.combinedLength = length1 + length2 - std::int32_t(totalOverlap);
    result.gaps = totalGaps;
    result.mismatches = totalMismatches;
    return true;
}

// ---- joining ----

std::int32_t NudgeGapPosition(CPersistentAlignment& contig, std::int32_t position)
{
    // Stands for "no child edge near". It is larger than any distance, so it loses the comparisons
    // below and is not returned.
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
    std::int32_t fromStart = kNone;
    std::int32_t toEnd = kNone;
    for (std::int32_t i = 1; i <= contig.CountChildren(); ++i) {
        CPersistentAlignment* child = contig.GetChild(i);
        if (!child)
            continue;
        const std::int32_t start = child->GetData()->GetOffset();
        const std::int32_t end = start + child->GetData()->GetStoredLength(false);
        // A point on a child's edge, or outside the child, already splits nothing and needs no
        // shift.
        if (!(position > start && position < end))
            continue;
        if (position - start <= 5)
            fromStart = std::min(fromStart, position - start);
        if (end - position <= 5)
            toEnd = std::min(toEnd, end - position);
    }
    // The nearer edge wins and a tie goes to the end. For a child from 100 to 400, point 103 gives
    // -3 and point 398 gives 2; a distance of 5 gives 0.
    if (fromStart < toEnd && fromStart <= 4)
        return -fromStart;
    if (toEnd < 5)
        return toEnd;
    return 0;
}

namespace {
void InsertGaps(CPersistentAlignment& item, std::int32_t position, std::int32_t count)
{
    // Zero and negative counts are ignored, so callers may pass a computed difference without
    // testing it.
    if (count > 0)
        item.GetData()->InsertGapColumns(position, count);
}
} // namespace

std::int32_t AdjustJoinForRegions(CPersistentAlignment& a, CPersistentAlignment& b, const OverlapList* list,
                                  std::int32_t recordOffset)
{
    // Cleared on both items before the early return, so a mark from a former join does not
    // survive.
    a.SetAttribute(kGapInsertedAttribute, "");
    b.SetAttribute(kGapInsertedAttribute, "");
    if (!list || list->Count() <= 1)
        return recordOffset;
    OverlapList sorted = *list;
    sorted.Sort();
    const std::vector<OverlapRegion>& regions = sorted.Regions();
    const std::int32_t lengthA = a.GetData()->GetStoredLength(false);
    const std::int32_t lengthB = b.GetData()->GetStoredLength(false);

    // Tails: both long enough to matter are placed one after the other, not over each other.
    const OverlapRegion& lastRegion = regions.back();
    const std::int32_t endA = lastRegion.s1Start + lastRegion.s1Length;
    const std::int32_t endB = lastRegion.s2Start + lastRegion.s2Length;
    const std::int32_t tailA = lengthA - endA;
    const std::int32_t tailB = lengthB - endB;
    // The longer item gets gaps after its last region, as many as the other's tail is long, so the
    // other's tail faces gaps and its own tail follows. With lengths 1000 and 600, region ends 900
    // and 550, A gets 50 gaps at 900. This goes first because it lies furthest right.
    if (tailA > 20 && tailB > 20) {
        CPersistentAlignment& longer = lengthB < lengthA ? a : b;
        InsertGaps(longer, lengthB < lengthA ? endA : endB, lengthB < lengthA ? tailB : tailA);
        longer.SetAttribute(kGapInsertedAttribute, "1");
    }

    // Between regions, from the last gap back, so that earlier positions stay where they were.
    for (std::int32_t r = std::int32_t(regions.size()) - 2; r >= 0; --r) {
        const OverlapRegion& region = regions[std::size_t(r)];
        const std::int32_t delta = r == std::int32_t(regions.size()) - 2 ? lastRegion.s1Length - lastRegion.s2Length
                                                                          : regions[std::size_t(r + 1)].offset;
        // How far the region's end has drifted from the diagonal it was aligned on. Lengths 600
        // and 100 with offset 0 give 500: S1 has 500 bases more before the next region, so B needs
        // 500 gaps.
        const std::int32_t u = region.s1Length - region.s2Length - region.offset;
        const std::int32_t needA = std::max(-delta, 0) + std::max(-u, 0);
        const std::int32_t needB = std::max(delta, 0) + std::max(u, 0);
        // Only the difference is inserted, so one item at most gets gaps here: a need of 30 in A
        // and 10 in B puts 20 into A. Equal needs cancel out.
        if (needA > needB) {
            const std::int32_t at = region.s1Start + region.s1Length;
            InsertGaps(a, at + NudgeGapPosition(a, at), needA - needB);
        } else if (needB > needA) {
            const std::int32_t at = region.s2Start + region.s2Length;
            InsertGaps(b, at + NudgeGapPosition(b, at), needB - needA);
        }
    }

    // Heads: both long enough to matter are placed one after the other.
    const OverlapRegion& firstRegion = regions.front();
    std::int32_t s1 = firstRegion.s1Start;
    std::int32_t s2 = firstRegion.s2Start;
    const std::int32_t o = firstRegion.offset;
    // Gaps go in front of the first region, and its start in that item moves by the same count so
    // that the offset returned below takes them in. With starts 40 and 60, offset 0 and A longer,
    // A gets 60 gaps at 40 and its region then starts at 100.
    if (s1 > 20 && s2 > 20) {
        if (lengthB < lengthA) {
            const std::int32_t count = s2 - std::min(o, 0);
            InsertGaps(a, s1 + std::max(o, 0), count);
            s1 += count;
        } else {
            const std::int32_t count = s1 + std::min(o, 0);
            InsertGaps(b, s2 - std::max(o, 0), count);
            s2 += count;
        }
    }
    // Where A starts relative to B once the first region lies on one diagonal: in the example
    // above 60 - 100 - 0 = -40, so A starts 40 before B.
    return (s2 - s1) - o;
}
