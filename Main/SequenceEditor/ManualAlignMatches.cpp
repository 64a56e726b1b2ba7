// The manual alignment's search, recount and row texts (see the header).
#include "Main/SequenceEditor/ManualAlignMatches.h"

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/CleanDataComparison.h"
#include "Main/Assembly/LargeGapComparison.h"
#include "Main/Assembly/OverlapScoring.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <exception>

namespace {

// Finds the items that overlap a candidate, previews one such match and finally joins the pair. A
// search compares base sequences and writes each item's best result into the slots of a match row;
// the preview and the join later read their orientation and offset from those slots. The preview
// works on copies and overwrites the row's estimates with counted values, whereas the join changes
// the items themselves. Rows and candidates are numbered from 1, but the list of region results is
// indexed from 0.
std::vector<std::uint8_t> ManualComplemented(const std::vector<std::uint8_t>& bases)
{
    std::vector<std::uint8_t> out(bases.rbegin(), bases.rend());
    // An empty vector's data pointer may be null, so the complementing call is made only when
    // there are codes.
    if (!out.empty())
        CAmbiguityMgr::Instance()->ComplementCodes(out.data(), std::int32_t(out.size()));
    return out;
}

// Works from the right in steps of three: 1234567 becomes 1234,567 and then 1,234,567. The sign is
// added last so that it never counts as a digit.
std::string ManualSeparated(std::int32_t n)
{
    // Widened before negating, because the smallest 32-bit value has no positive 32-bit
    // counterpart.
    std::string digits = std::to_string(n < 0 ? -std::int64_t(n) : std::int64_t(n));
    // The position is signed so that one or two digits give a negative start and skip the loop.
    for (std::ptrdiff_t at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), ",");
    return n < 0 ? "-" + digits : digits;
}

} // namespace

// With overlap 200, 3 mismatches and 2 gaps this is 195 * 10000 / 200 = 9750. The product is
// formed in 64 bits because an overlap above about 214,000 would overflow 32 bits; the division
// drops the remainder.
std::int32_t MatchIdentity(std::int32_t overlap, std::int32_t mismatches, std::int32_t gaps)
{
    if (overlap <= 0)
        return 10000;
    return std::int32_t((std::int64_t(overlap) - mismatches - gaps) * 10000 / overlap);
}

// Runs one of three comparisons and copies its result into a common form. The owner and the
// complemented flag reach only algorithms 0 and 2; any value other than these two takes the
// default branch.
ManualComparison CompareForManualAlignment(std::int16_t algorithm, const std::vector<std::uint8_t>& first, const void* owner,
                                           bool firstComplemented, const std::vector<std::uint8_t>& second)
{
    ManualComparison found;
    PairOverlap result;
    std::int32_t best = 0;
    const auto l1 = std::int32_t(first.size()), l2 = std::int32_t(second.size());
    switch (algorithm) {
    case 0:
        found.overlaps = CompareDirtyData(first.data(), l1, owner, firstComplemented, second.data(), l2, best, result);
        break;
    case 2:
        found.regions = std::make_shared<OverlapList>(16);
        found.overlaps = CompareLargeGap(first.data(), l1, owner, firstComplemented, second.data(), l2, best, result, *found.regions);
        break;
    default:
        found.overlaps = CompareCleanData(first.data(), l1, second.data(), l2, best, result);
        break;
    }
    // A fresh result is returned so that a region list allocated above is not passed on with a
    // failed comparison.
    if (!found.overlaps)
        return ManualComparison{};
    found.score = best;
    found.offset1 = result.offset1;
    found.offset2 = result.offset2;
    found.overlap = result.alignedLength;
    found.joinedLength = result.combinedLength;
    found.gaps = result.gaps;
    found.mismatches = result.mismatches;
    return found;
}

bool FindManualMatches(const ManualSearch& search, CAlignmentList& matches, std::vector<std::shared_ptr<OverlapList>>& results)
{
    matches.RemoveAll();
    results.clear();
    // A missing list or an out-of-range candidate counts as a completed search with no matches, so
    // the answer is true and both outputs are left empty.
    if (!search.candidates || search.candidate < 1 || search.candidate > search.candidates->GetCount())
        return true;
    CPersistentAlignment& candidate = *search.candidates->GetAt(search.candidate);
    const std::vector<std::uint8_t> forward = candidate.GetData()->GetKeptBases();
    // The candidate is complemented once here, since the same two sequences serve every item in
    // the loop.
    const std::vector<std::uint8_t> reverse = ManualComplemented(forward);
    const bool candidateComplemented = candidate.GetData()->IsComplemented();
    // Clean Data tries all four orientations; the others keep the candidate forward.
    const bool fourWays = search.algorithm != 0 && search.algorithm != 2;
    try {
        for (std::int32_t index = 1; index <= search.candidates->GetCount(); ++index) {
            if (index == search.candidate)
                continue;
            if (search.cancelled && search.cancelled())
                return false;
            CPersistentAlignment& item = *search.candidates->GetAt(index);
            const std::vector<std::uint8_t> itemForward = item.GetData()->GetKeptBases();
            const std::vector<std::uint8_t> itemReverse = ManualComplemented(itemForward);
            // As they are; the item complemented; both; only the candidate. The first of equal
            // scores wins.
            struct Orientation {
                bool candidateReversed, itemReversed;
            };
            // The order matters twice: the first two entries keep the candidate forward, so a
            // count of 2 selects exactly those, and earlier entries win ties.
            const Orientation all[] = {{false, false}, {false, true}, {true, true}, {true, false}};
            const int count = fourWays ? 4 : 2;
            ManualComparison best;
            Orientation chosen{false, false};
            for (int o = 0; o < count; ++o) {
                const Orientation& at = all[o];
                // The flag must describe the bases actually passed. A candidate already stored
                // complemented and reversed again here is back to uncomplemented, hence the
                // inequality of the two flags.
                ManualComparison found = search.compare(search.algorithm, at.candidateReversed ? reverse : forward, &candidate,
                                                        candidateComplemented != at.candidateReversed,
                                                        at.itemReversed ? itemReverse : itemForward);
                if (found.overlaps && found.score > 0 && (!best.overlaps || found.score > best.score)) {
                    best = std::move(found);
                    chosen = at;
                }
            }
            if (!best.overlaps)
                continue;
            matches.Append(&item);
            const std::int32_t row = matches.GetCount();
            // With offset1 30 and offset2 0 this is -30: the match starts 30 before the candidate,
            // so kStartsBefore gets 30 and kStartsAfter 0. At most one of the two is nonzero.
            const std::int32_t matchStart = best.offset2 - best.offset1; // relative to the candidate
            matches.SetItemValue(row, MatchValue::kStartsBefore, std::max(-matchStart, 0));
            matches.SetItemValue(row, MatchValue::kStartsAfter, std::max(matchStart, 0));
            matches.SetItemValue(row, MatchValue::kMatchComplemented, chosen.itemReversed ? 1 : 0);
            matches.SetItemValue(row, MatchValue::kOverlap, best.overlap);
            matches.SetItemValue(row, MatchValue::kJoinedLength, best.joinedLength);
            matches.SetItemValue(row, MatchValue::kGaps, best.gaps);
            matches.SetItemValue(row, MatchValue::kMismatches, best.mismatches);
            matches.SetItemValue(row, MatchValue::kCandidateComplemented, chosen.candidateReversed ? 1 : 0);
            matches.SetItemValue(row, MatchValue::kEstimate, 1);
            // Sorting moves rows but not the results, so each row carries the zero-based position
            // of its own entry.
            matches.SetItemValue(row, MatchValue::kResultIndex, row - 1);
            matches.SetItemValue(row, MatchValue::kIdentity, MatchIdentity(best.overlap, best.mismatches, best.gaps));
            // A null entry is stored for the other algorithms too, which keeps the results in step
            // with the stored indexes.
            results.push_back(search.algorithm == 2 ? best.regions : nullptr);
        }
    } catch (const std::exception&) {
        // A failing comparison ends the search as a cancel does.
        matches.SortByItemValue(MatchValue::kIdentity, -1);
        return false;
    }
    matches.SortByItemValue(MatchValue::kIdentity, -1);
    return true;
}

// Lays both children over each other by their offsets and classifies each shared column once. With
// fewer than two children, or no shared column, only the length is filled in.
JoinCounts CountJoinedPair(CPersistentAlignment& contig)
{
    JoinCounts counts;
    counts.length = contig.GetData()->GetLength(false);
    if (contig.CountChildren() < 2)
        return counts;
    CPersistentAlignment& a = *contig.GetChild(1);
    CPersistentAlignment& b = *contig.GetChild(2);
    const std::int32_t aStart = a.GetData()->GetOffset(), bStart = b.GetData()->GetOffset();
    const std::int32_t aEnd = aStart + a.GetData()->GetStoredLength(false), bEnd = bStart + b.GetData()->GetStoredLength(false);
    // The range excludes its end: children covering 0 to 100 and 60 to 140 share columns 60 to 99,
    // an overlap of 40.
    const std::int32_t from = std::max(aStart, bStart), to = std::min(aEnd, bEnd);
    if (to <= from)
        return counts;
    counts.overlap = to - from;
    for (std::int32_t column = from; column < to; ++column) {
        const std::uint8_t x = a.GetData()->GetBaseAt(column - aStart, false) & 0x1F;
        const std::uint8_t y = b.GetData()->GetBaseAt(column - bStart, false) & 0x1F;
        // Gaps are tested first, so a column with a gap in either or both children counts as one
        // gap and nothing else.
        if (x == 16 || y == 16)
            ++counts.gaps;
        else if ((x == y && x == 15) || (x != y && (x & y) != 0))
            ++counts.ambiguous;
        else if (x != y)
            ++counts.mismatches;
    }
    return counts;
}

std::string IdentityPercentText(std::int32_t identity)
{
    // A single digit needs a leading zero: 9805 gives 98 and 5, shown as 98.05.
    const std::string hundredths = std::to_string(identity % 100);
    return std::to_string(identity / 100) + "." + (hundredths.size() < 2 ? "0" : "") + hundredths;
}

MatchRowTexts MatchRowTextsFor(const CAlignmentList& matches, std::int32_t index)
{
    const auto value = [&](std::int16_t slot) { return matches.GetItemValue(index, slot); };
    const std::string mark = value(MatchValue::kEstimate) ? std::string(1, char(197)) : std::string();
    const std::int32_t overlap = value(MatchValue::kOverlap);
    // Computed from the current slots instead of kIdentity, which a preview does not rewrite.
    // Overlap 200 with 5 differences gives 9750 and then 97, rounded down; a zero overlap shows
    // 100 and avoids the division.
    const std::int32_t percent =
        overlap == 0 ? 100 : std::int32_t((std::int64_t(overlap) - value(MatchValue::kGaps) - value(MatchValue::kMismatches)) * 10000 / overlap / 100);
    return {mark + std::to_string(percent), mark + ManualSeparated(overlap), mark + ManualSeparated(value(MatchValue::kMismatches)),
            mark + ManualSeparated(value(MatchValue::kGaps)), mark + ManualSeparated(value(MatchValue::kJoinedLength))};
}

namespace {

// Runs with the project's assembly algorithm set to 0 (joins place pairs by their offsets), and
// puts the algorithm back however it ends.
class DirtyDataWhileJoining {
public:
    // The old algorithm is saved in the initializer, before the body replaces it.
    DirtyDataWhileJoining() : saved_(GetProjectAssemblyAlgorithm()) { SetProjectAssemblyAlgorithm(0); }
    ~DirtyDataWhileJoining() { SetProjectAssemblyAlgorithm(saved_); }
    // Not copyable, since a copy's destructor would restore the setting a second time.
    DirtyDataWhileJoining(const DirtyDataWhileJoining&) = delete;
    DirtyDataWhileJoining& operator=(const DirtyDataWhileJoining&) = delete;

private:
    std::int16_t saved_;
};

bool HasManualSegments(const OverlapList* regions)
{
    return regions && regions->Count() >= 2;
}

} // namespace

// Both items must already be in the orientation the row asks for. With two or more segments the
// call may alter them, which is why the preview passes copies.
std::int32_t ManualJoinOffset(CPersistentAlignment& candidate, CPersistentAlignment& match, const CAlignmentList& matches,
                              std::int32_t row, const OverlapList* regions)
{
    // The difference restores the signed offset the search split in two: 30 and 0 give 30, 0 and
    // 12 give -12.
    const std::int32_t offset = matches.GetItemValue(row, MatchValue::kStartsBefore) - matches.GetItemValue(row, MatchValue::kStartsAfter);
    if (!HasManualSegments(regions))
        return offset;
    return AdjustJoinForRegions(candidate, match, regions, offset);
}

ManualPreview BuildManualPreview(CPersistentAlignment& candidate, CAlignmentList& matches, std::int32_t row,
                                 const OverlapList* regions)
{
    ManualPreview preview;
    CPersistentAlignment& match = *matches.GetAt(row);
    const CAmbiguityMgr& complements = *CAmbiguityMgr::Instance();
    preview.candidateCopy = HXCounted<CPersistentAlignment>::Adopt(candidate.DuplicateAsFragment());
    preview.matchCopy = HXCounted<CPersistentAlignment>::Adopt(match.DuplicateAsFragment());
    const bool matchReversed = matches.GetItemValue(row, MatchValue::kMatchComplemented) != 0;
    const bool candidateReversed = matches.GetItemValue(row, MatchValue::kCandidateComplemented) != 0;
    // Orientation is applied before the offset is computed, because the offset and the regions
    // refer to the bases as compared.
    if (matchReversed)
        preview.matchCopy->ReverseComplementData(complements);
    if (candidateReversed)
        preview.candidateCopy->ReverseComplementData(complements);

    std::int32_t offset = 0;
    {
        // The inner block ends the temporary setting as soon as the offset is known, so the contig
        // is built under the project's own algorithm.
        DirtyDataWhileJoining joining;
        offset = ManualJoinOffset(*preview.candidateCopy, *preview.matchCopy, matches, row, regions);
    }
    // Not above 0: the match copy that far after the candidate copy; above: the other way round.
    preview.candidateStart = std::max(offset, 0);
    // One start is always 0: offset 30 puts the candidate at 30 and the match at 0, offset -12 the
    // candidate at 0 and the match at 12.
    preview.matchStart = std::max(-offset, 0);
    preview.contig = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(candidate.GetData()->GetDatabase(), 2, false));
    preview.matchCopy->GetData()->SetOffset(preview.matchStart);
    preview.candidateCopy->GetData()->SetOffset(preview.candidateStart);
    preview.contig->AddChild(preview.matchCopy.Get(), 1, false);
    preview.contig->AddChild(preview.candidateCopy.Get(), 2, false);
    (void)preview.contig->GetChildExtent();
    // When both copies were reversed, the whole contig is turned round so that they read forward
    // again. That moves the children, so both starts are read back from them.
    if (matchReversed && candidateReversed) {
        preview.contig->ReverseComplement(complements);
        preview.candidateStart = preview.candidateCopy->GetData()->GetOffset();
        preview.matchStart = preview.matchCopy->GetData()->GetOffset();
    }

    preview.counts = CountJoinedPair(*preview.contig);
    matches.SetItemValue(row, MatchValue::kOverlap, preview.counts.overlap);
    matches.SetItemValue(row, MatchValue::kJoinedLength, preview.counts.length);
    matches.SetItemValue(row, MatchValue::kGaps, preview.counts.gaps);
    // Ambiguous columns count in part: 4 mismatches and 10 ambiguous columns show as 4 + 20 / 7 =
    // 6.
    matches.SetItemValue(row, MatchValue::kMismatches, preview.counts.ShownMismatches());
    matches.SetItemValue(row, MatchValue::kEstimate, 0);
    return preview;
}

// Follows the preview's order of orientation, offset and placement, but on the real items. The
// row's flags are relative to the orientation the items had when searched, so the row must not be
// reused once they have been turned.
HXCounted<CPersistentAlignment> JoinManualPair(CPersistentAlignment& candidate, CAlignmentList& matches, std::int32_t row,
                                               const OverlapList* regions, const std::string& name)
{
    CPersistentAlignment& match = *matches.GetAt(row);
    const CAmbiguityMgr& complements = *CAmbiguityMgr::Instance();
    if (matches.GetItemValue(row, MatchValue::kMatchComplemented))
        match.ReverseComplement(complements);
    if (matches.GetItemValue(row, MatchValue::kCandidateComplemented))
        candidate.ReverseComplement(complements);
    // Unlike in the preview, the setting stays in force through JoinContigs and is restored on
    // return or when an exception leaves the function.
    DirtyDataWhileJoining joining;
    const std::int32_t offset = ManualJoinOffset(candidate, match, matches, row, regions);
    // The parent holds the new contig, so a candidate without one cannot be joined. By this point
    // the items may already have been complemented.
    CPersistentAlignment* parent = candidate.GetParent();
    if (!parent)
        throw CException(-108);
    auto joined = HXCounted<CPersistentAlignment>::Adopt(
        parent->JoinContigs(candidate, std::max(offset, 0), match, std::max(-offset, 0)));
    // An empty name leaves the contig's name as the join set it, and a null result is returned as
    // it is.
    if (joined && !name.empty())
        joined->Rename(name, true);
    return joined;
}
