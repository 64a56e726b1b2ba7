// What the manual alignment window knows about the items that overlap its candidate: the search
// that compares the candidate with every other item of its list in the orientations the project's
// algorithm allows (four under Clean Data, the two with the candidate forward otherwise), keeping
// each item's best orientation (the first of equal scores) with eleven values, sorted by identity;
// the recount of a previewed join column by column; and the texts of a match row.
#pragma once

#include "Main/ContigModel/CAlignmentList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class OverlapList;

// The values kept per match, as slots of the matches list.
namespace MatchValue {
constexpr std::int16_t kStartsBefore = 1;      // how far the match starts before the candidate
constexpr std::int16_t kStartsAfter = 2;       // how far it starts after the candidate's start
constexpr std::int16_t kMatchComplemented = 3; // the match is used reverse-complemented
constexpr std::int16_t kOverlap = 4;
constexpr std::int16_t kJoinedLength = 5;
constexpr std::int16_t kGaps = 6;
constexpr std::int16_t kMismatches = 7;
constexpr std::int16_t kCandidateComplemented = 8;
constexpr std::int16_t kEstimate = 9;          // 1 until a preview recounted the values
constexpr std::int16_t kResultIndex = 10;
constexpr std::int16_t kIdentity = 11;         // hundredths of a percent
constexpr std::int16_t kCount = 11;
} // namespace MatchValue

// (overlap − mismatches − gaps) × 10000 / overlap; 10000 for an empty overlap.
std::int32_t MatchIdentity(std::int32_t overlap, std::int32_t mismatches, std::int32_t gaps);

// One comparison as the search sees it.
struct ManualComparison {
    bool overlaps = false;
    std::int32_t score = 0;
    std::int32_t offset1 = 0, offset2 = 0;
    std::int32_t overlap = 0, joinedLength = 0, gaps = 0, mismatches = 0;
    std::shared_ptr<OverlapList> regions; // Large Gap only
};
// Compares two base sequences with the algorithm (0 Dirty Data, 1 Clean Data, 2 Large Gap).
// `owner` keys the first sequence's word index.
using ManualComparer = std::function<ManualComparison(std::int16_t algorithm, const std::vector<std::uint8_t>& first,
                                                      const void* owner, bool firstComplemented,
                                                      const std::vector<std::uint8_t>& second)>;
ManualComparison CompareForManualAlignment(std::int16_t algorithm, const std::vector<std::uint8_t>& first, const void* owner,
                                           bool firstComplemented, const std::vector<std::uint8_t>& second);

struct ManualSearch {
    CAlignmentList* candidates = nullptr;
    std::int32_t candidate = 0; // from 1
    std::int16_t algorithm = 1;
    // Asked before each item; true ends the search as cancelled.
    std::function<bool()> cancelled;
    ManualComparer compare = CompareForManualAlignment;
};

// Empties `matches` (made with MatchValue::kCount slots) and `results`, then fills them; false when
// cancelled (what was found stays) or a comparison failed.
bool FindManualMatches(const ManualSearch& search, CAlignmentList& matches, std::vector<std::shared_ptr<OverlapList>>& results);

// Counts over the overlap of a contig's two children, from the later start to the earlier end.
struct JoinCounts {
    std::int32_t overlap = 0, length = 0, gaps = 0, mismatches = 0, ambiguous = 0;
    // The mismatches as the match shows them: mismatches + 2 × ambiguous / 7.
    std::int32_t ShownMismatches() const { return mismatches + (2 * ambiguous) / 7; }
};
JoinCounts CountJoinedPair(CPersistentAlignment& contig);

// Row texts: the identity as a whole percentage, then overlap, mismatches, gaps and joined length
// with thousands separators, each prefixed by "≈" (Mac OS Roman 197) while the values are estimates.
struct MatchRowTexts {
    std::string identity, overlap, mismatches, gaps, length;
};
MatchRowTexts MatchRowTextsFor(const CAlignmentList& matches, std::int32_t index);
// "98.76" for 9876.
std::string IdentityPercentText(std::int32_t identity);

// The previewed join of the candidate and one match: copies of both (reverse-complemented as the
// match's values say) in a contig of their own in the candidate's database, the match's copy
// first, placed by the join offset; the match's values recounted on it (no longer estimates).
struct ManualPreview {
    HXCounted<CPersistentAlignment> contig, candidateCopy, matchCopy;
    JoinCounts counts;
    // Where the candidate copy starts in the contig, and the match copy.
    std::int32_t candidateStart = 0, matchStart = 0;
};
// Where the candidate starts relative to the match: values 1 minus 2, or, with Large Gap regions
// of two or more segments, after the gaps they call for are put into both items.
std::int32_t ManualJoinOffset(CPersistentAlignment& candidate, CPersistentAlignment& match, const CAlignmentList& matches,
                              std::int32_t row, const OverlapList* regions);
ManualPreview BuildManualPreview(CPersistentAlignment& candidate, CAlignmentList& matches, std::int32_t row,
                                 const OverlapList* regions);
// Joins the candidate and the match themselves (reverse-complemented as the values say) into a new
// contig under the candidate's parent, named `name`; the caller receives a reference. CException
// when the join fails, the items then as the join left them.
HXCounted<CPersistentAlignment> JoinManualPair(CPersistentAlignment& candidate, CAlignmentList& matches, std::int32_t row,
                                               const OverlapList* regions, const std::string& name);
