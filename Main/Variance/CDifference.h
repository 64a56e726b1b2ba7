// The comparison engine behind the variance tables: the differences between compared items and a
// reference, base by base over the contig columns they share, and the collection that finds them,
// indexes them (by position, by item) and keeps them current while a table is open.
//
// Positions are in the reference's numbering (CPosition). When the reference runs reverse-
// complemented in its contig every ordered structure compares positions the other way round, so
// that iterating follows the contig's columns. Base codes are compared on their low six bits; the
// flag bits (edit marks, flagged columns) never make a difference.
//
// Not supported: feature display styles in the gathered display information (every record carries
// the default style), and the translated comparison, which shares DifferenceCollectionBase.
#pragma once

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/Positions/CPosition.h"
#include "Main/Variance/FeatureRange.h"
#include "Main/Variance/RangeLists/RangeList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The bits of a base code that name the base (A 1, C 2, G 4, T 8, gap 16, N 32), and the flag an
// edited base carries; the other flag bit (0x40) is not part of the base.
namespace VarianceBaseCodes {
inline constexpr std::uint8_t kCodeBits = 0x3F;
inline constexpr std::uint8_t kEdited = 0x80;
} // namespace VarianceBaseCodes

// Orders positions as CPosition::operator< does, or the other way round for a reference that runs
// reverse-complemented in its contig.
struct PositionOrder {
    bool reversed = false;
    bool operator()(const CPosition& a, const CPosition& b) const { return reversed ? b < a : a < b; }
};

// The positions an item covers: its bases' extent, or for a contig the union over its children
// other than its reference sequence. Every coverage question of the tables, reports and the mtDNA
// validation (crossed cells, coverage texts, complete or incomplete) is answered from it.
RangeList CoveredRanges(CPersistentAlignment& item);

// Whether a position lies in one of the list's stretches (both ends included).
bool RangeListContains(const RangeList& list, const CPosition& position);

// What a bases comparison counts and gathers, and the range it is restricted to.
struct ComparisonOptions {
    bool includeAmbiguousMatches = false; // (0) an ambiguous reference base lists its column
    bool hideLargeGaps = false;           // (1) runs of 10 or more reference gaps are not compared
    bool gatherDisplayInfo = false;       // (2) base, confidence and style per item and position
    bool populateAllCells = false;        // (3) kept for the tables; the collection does not read it
    // The range settings: the chosen feature range with its flanking bases and whether it
    // restricts the comparison. Filtered settings whose range is empty restrict nothing, and the
    // comparison then says it is unfiltered.
    TranslationComparisonOptions rangeSettings;
    std::int32_t optionWord = 0;

    // The user's comparison preferences (VarianceAllAmbiguities, VarianceHideLargeGaps,
    // VariancePopulateAllCells) read now, display information always gathered, and a copy of the
    // given range settings; documents build the options of every refresh with it.
    static ComparisonOptions FromPreferences(const TranslationComparisonOptions& rangeSettings = {});
    // Whether the comparison is restricted: filtered settings with a range.
    bool IsFiltered() const { return rangeSettings.filtered && !rangeSettings.range.ranges.IsEmpty(); }
    // The "Comparison Range:" text of the tables and reports.
    std::string FilterDescription() const { return IsFiltered() ? rangeSettings.FilterDescription() : "Unfiltered"; }
};

// The display style a difference record carries: colour index, two type-style flag bytes and the
// style's name (its own type, apart from the features' CDisplayStyle it is gathered from).
struct ComparisonDisplayStyle {
    std::int32_t colorIndex = 0;
    std::uint8_t flags[2] = {0, 0};
    std::string name;
};

// The base, its confidence and the feature style of one item at one difference position.
struct CComparisonDisplayInfo {
    std::uint8_t confidence = 0; // 255: the item has no confidence values
    ComparisonDisplayStyle style;
    std::uint8_t base = 0;
    void SetBase(std::uint8_t code) { base = code; }
    void SetConfidence(std::uint8_t value) { confidence = value; }
};

struct PositionCompareInfo {
    CPosition position;
    CComparisonDisplayInfo display;
    const CPosition& GetPosition() const { return position; }
};

// One column at which a compared item's base differs from its reference's.
class CDifference {
public:
    CDifference(const CPosition& position, std::uint8_t referenceBase, std::uint8_t sequenceBase, CPersistentAlignment* sequence,
                CPersistentAlignment* reference);
    virtual ~CDifference() = default;

    const CPosition& GetPosition() const { return fPosition; }
    std::uint8_t GetReferenceBase() const { return fReferenceBase; }
    std::uint8_t GetSequenceBase() const { return fSequenceBase; }
    CPersistentAlignment* GetSequence() const { return fSequence.Get(); }
    CPersistentAlignment* GetReference() const { return fReference.Get(); }

    // The edit a report asks for: "No difference", "Insert base", "Delete base" or "Change base".
    // editSequence: the sequence is to be edited to match the reference (clear: the reference is).
    std::string Describe(bool editSequence) const;
    // Rereads both bases at the position; a sequence that no longer covers it takes the
    // reference's base (so the difference reads as none).
    void Refresh();

private:
    CPosition fPosition;
    std::uint8_t fReferenceBase;
    std::uint8_t fSequenceBase;
    HXCounted<CPersistentAlignment> fSequence;
    HXCounted<CPersistentAlignment> fReference;
};

// What the variance tables and reports read of a comparison.
class DifferenceCollectionBase {
public:
    virtual CPersistentAlignment* GetReference() const = 0;
    virtual const RangeList& GetComparisonRanges() const = 0;
    virtual const CAlignmentList& GetSequences() const = 0;
    virtual const bool* GetPositionOrdering() const = 0;
    virtual const RangeList& GetBaseRanges() const = 0;
    virtual std::int32_t GetPositionCount() const = 0;
    virtual std::int32_t GetSequenceCount() const = 0;
    virtual std::int32_t GetDifferenceCount() const = 0;
    virtual std::int32_t GetDifferingSequenceCount(const CPosition& position) const = 0;
    virtual std::int32_t GetSequenceDifferenceCount(CPersistentAlignment* item) const = 0;
    virtual RangeList GetSequenceRanges(CPersistentAlignment* item) const = 0;
    virtual CPosition GetDisplayPosition(const CPosition& position) const = 0;
    virtual bool HasDifference(const CPosition& position, CPersistentAlignment* item) const = 0;
    virtual void UpdatePosition(const CPosition& position, CPersistentAlignment* item) = 0;
    // The positions at which anything differs, in the collection's own order.
    virtual void AppendPositions(std::vector<CPosition>& positions) const = 0;
    // An item's compared ranges without a copy; null for an item that was not compared.
    virtual const RangeList* FindSequenceRanges(CPersistentAlignment* item) const = 0;

protected:
    ~DifferenceCollectionBase() = default;
};

class CDifferenceCollection final : public DifferenceCollectionBase {
public:
    // Compares every item with the reference (a contig's consensus or a reference sequence).
    // Throws UserAbortedException when the user cancels.
    CDifferenceCollection(CPersistentAlignment* reference, const CAlignmentList& items, const ComparisonOptions& options);
    // Compares each listed contig with its own reference sequence; other items are not compared.
    CDifferenceCollection(const CAlignmentList& items, const ComparisonOptions& options);
    ~CDifferenceCollection();
    CDifferenceCollection(const CDifferenceCollection&) = delete;
    CDifferenceCollection& operator=(const CDifferenceCollection&) = delete;

    CPersistentAlignment* GetReference() const override { return fReference.Get(); }
    const RangeList& GetComparisonRanges() const override { return fComparisonRanges; }
    const CAlignmentList& GetSequences() const override { return fSequences; }
    const bool* GetPositionOrdering() const override { return &fOrdering; }
    const RangeList& GetBaseRanges() const override { return fComparisonRanges; }
    std::int32_t GetPositionCount() const override { return std::int32_t(fPositions.size()); }
    std::int32_t GetSequenceCount() const override { return fSequences.GetCount(); }
    std::int32_t GetDifferenceCount() const override { return fTotalDifferences; }
    std::int32_t GetDifferingSequenceCount(const CPosition& position) const override;
    std::int32_t GetSequenceDifferenceCount(CPersistentAlignment* item) const override;
    RangeList GetSequenceRanges(CPersistentAlignment* item) const override;
    // The same list without a copy; null for an item that was not compared.
    const RangeList* FindSequenceRanges(CPersistentAlignment* item) const override;
    void AppendPositions(std::vector<CPosition>& positions) const override { positions.assign(fPositions.begin(), fPositions.end()); }
    CPosition GetDisplayPosition(const CPosition& position) const override { return position; }
    bool HasDifference(const CPosition& position, CPersistentAlignment* item) const override;
    void UpdatePosition(const CPosition& position, CPersistentAlignment* item) override;

    CDifference* FindDifference(const CPosition& position, CPersistentAlignment* item) const;
    // The reference base recorded at the position; 42 for a position no comparison recorded.
    std::uint8_t GetReferenceBase(const CPosition& position) const;
    const CComparisonDisplayInfo* GetDisplayInfo(const CPosition& position, CPersistentAlignment* item) const;
    // An item's display records in table order, for walking them alongside the rows; null for an
    // item without any.
    const std::vector<std::unique_ptr<PositionCompareInfo>>* FindDisplayRecords(CPersistentAlignment* item) const;

    // The difference positions in table order (the contig's column order).
    const std::set<CPosition, PositionOrder>& GetPositions() const { return fPositions; }
    // An item's differences in table order; empty for an item that was not compared.
    const std::vector<std::unique_ptr<CDifference>>& GetDifferences(CPersistentAlignment* item) const;
    bool WasDisplayInfoGathered() const { return fDisplayGathered; }
    const ComparisonOptions& GetOptions() const { return fOptions; }
    // The progress text shown while comparing.
    std::string ProgressText() const;

    // Display information is gathered only up to this many item-position pairs.
    static constexpr std::int64_t kMaximumDisplayCells = 999999;

private:
    struct PositionEntry {
        std::int32_t differingCount = 0;
        std::uint8_t referenceBase = 0;
    };
    struct ItemEntry {
        std::vector<std::unique_ptr<CDifference>> differences;
        std::int32_t differenceCount = 0;
        RangeList ranges;
    };

    void Begin(const ComparisonOptions& options);
    void ApplyFeatureFilter();
    void CompareSequence(CPersistentAlignment& reference, CPersistentAlignment& item, const RangeList* ranges);
    void AddDifference(const CPosition& position, std::uint8_t referenceBase, std::uint8_t sequenceBase,
                       CPersistentAlignment& reference, CPersistentAlignment& item);
    void FinishComparison();
    std::optional<CComparisonDisplayInfo> ComputeDisplayInfo(CPersistentAlignment& item, const CPosition& position);
    void UpdateSequenceAt(const CPosition& position, CPersistentAlignment& item, bool refreshReference);
    void CountStep(bool report);
    void ReportProgress() const;
    ItemEntry& EntryFor(CPersistentAlignment& item);

    HXCounted<CPersistentAlignment> fReference;
    CAlignmentList fSequences;
    bool fOrdering = false;
    std::set<CPosition, PositionOrder> fPositions;
    ComparisonOptions fOptions;
    bool fFilterActive = false;
    RangeList fComparisonRanges;
    std::map<CPosition, PositionEntry> fPositionTable;
    std::map<CPersistentAlignment*, ItemEntry> fItemTable;
    std::int32_t fTotalDifferences = 0;
    std::int32_t fCurrentItem = 0;
    std::map<CPersistentAlignment*, std::vector<std::unique_ptr<PositionCompareInfo>>> fDisplayTable;
    bool fDisplayGathered = false;
    std::int32_t fSteps = 0;
};
