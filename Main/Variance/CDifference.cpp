#include "Main/Variance/CDifference.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/TextUtilities.h"

#include <algorithm>
#include <chrono>

namespace {

using VarianceBaseCodes::kCodeBits;
constexpr std::uint8_t kGapCode = 16;
constexpr std::int32_t kWindow = 16384;
constexpr std::int32_t kStepsPerCheck = 5000;
// Runs of at least this many reference gaps are skipped when the options ask for it.
constexpr std::int32_t kLongGapRun = 10;

bool SameCode(std::uint8_t a, std::uint8_t b)
{
    return (a & kCodeBits) == (b & kCodeBits);
}

bool IsGap(std::uint8_t code)
{
    return (code & kCodeBits) == kGapCode;
}

std::int32_t LengthOf(CPersistentAlignment& item)
{
    return item.GetData()->GetLength(false);
}

std::int32_t IndexOfPosition(CPersistentAlignment& item, const CPosition& position, bool nearest)
{
    return item.GetData()->IndexOfPosition(position, nearest);
}

// The item's base at a position of its numbering; 0 when no column of the item has it.
std::uint8_t BaseAtPosition(CPersistentAlignment& item, const CPosition& position)
{
    const std::int32_t index = IndexOfPosition(item, position, false);
    if (index < 0 || index >= LengthOf(item))
        return 0;
    return item.GetData()->GetBaseAt(index, false);
}

CPersistentAlignment* ContigOf(CPersistentAlignment& item)
{
    if (item.IsContig())
        return &item;
    CPersistentAlignment* parent = item.GetParent();
    return parent && parent->IsContig() ? parent : nullptr;
}

} // namespace

RangeList CoveredRanges(CPersistentAlignment& item)
{
    if (!item.IsContig())
        return item.GetRangeList();
    // A contig covers what its reads cover. Its reference sequence spans the whole reference, so
    // counting it would make every position of a partly read contig covered, its consensus there
    // a difference, and its coverage complete.
    CPersistentAlignmentData* reference = item.GetData()->GetNumberingReference();
    RangeList covered;
    for (std::int32_t i = 1; i <= item.CountChildren(); ++i)
        if (CPersistentAlignment* child = item.GetChild(i); child && child->GetData() != reference)
            covered = MergeRangeLists(covered, child->GetRangeList());
    return covered;
}

bool RangeListContains(const RangeList& list, const CPosition& position)
{
    // The stretches are ascending and apart: the first whose end is not before the position is
    // the only one that can hold it.
    const auto found = std::lower_bound(list.ranges.begin(), list.ranges.end(), position,
                                        [](const PositionRange& range, const CPosition& p) { return range.to < p; });
    return found != list.ranges.end() && !(position < found->from);
}

ComparisonOptions ComparisonOptions::FromPreferences(const TranslationComparisonOptions& rangeSettings)
{
    ComparisonOptions options;
    options.includeAmbiguousMatches = ThePreferenceTable().GetVarianceAllAmbiguities();
    options.hideLargeGaps = ThePreferenceTable().GetVarianceHideLargeGaps();
    options.gatherDisplayInfo = true;
    options.populateAllCells = ThePreferenceTable().GetVariancePopulateAllCells();
    options.rangeSettings = rangeSettings;
    return options;
}

// ---- CDifference ----

CDifference::CDifference(const CPosition& position, std::uint8_t referenceBase, std::uint8_t sequenceBase, CPersistentAlignment* sequence,
                         CPersistentAlignment* reference)
    : fPosition(position), fReferenceBase(referenceBase), fSequenceBase(sequenceBase), fSequence(HXCounted<CPersistentAlignment>::Share(sequence)),
      fReference(HXCounted<CPersistentAlignment>::Share(reference))
{
}

std::string CDifference::Describe(bool editSequence) const
{
    if (SameCode(fReferenceBase, fSequenceBase))
        return "No difference";
    if (IsGap(fReferenceBase))
        return editSequence ? "Delete base" : "Insert base";
    if (IsGap(fSequenceBase))
        return editSequence ? "Insert base" : "Delete base";
    return "Change base";
}

void CDifference::Refresh()
{
    CPersistentAlignment& sequence = *fSequence;
    const std::int32_t index = IndexOfPosition(sequence, fPosition, false);
    if (index < 0 || index >= LengthOf(sequence)) {
        fSequenceBase = fReferenceBase;
        return;
    }
    fSequenceBase = sequence.GetData()->GetBaseAt(index, false);
    if (fReference && fReference->IsContig())
        fReferenceBase = BaseAtPosition(*fReference, fPosition);
}

// ---- CDifferenceCollection: construction ----

void CDifferenceCollection::Begin(const ComparisonOptions& options)
{
    fPositions = std::set<CPosition, PositionOrder>(PositionOrder{fOrdering});
    fOptions = options;
    fFilterActive = options.IsFiltered();
    fSteps = 0;
}

void CDifferenceCollection::ApplyFeatureFilter()
{
    if (!fFilterActive)
        return;
    fComparisonRanges = RangeList::Intersect(fComparisonRanges, fOptions.rangeSettings.GetFilterRanges());
}

CDifferenceCollection::CDifferenceCollection(CPersistentAlignment* reference, const CAlignmentList& items, const ComparisonOptions& options)
    : fReference(HXCounted<CPersistentAlignment>::Share(reference)), fSequences(items)
{
    if (reference)
        if (CPersistentAlignment* contig = ContigOf(*reference))
            fOrdering = contig->GetData()->IsEffectivelyReversed();
    Begin(options);
    if (reference)
        fComparisonRanges = CoveredRanges(*reference);
    ApplyFeatureFilter();
    for (std::int32_t i = 1; i <= fSequences.GetCount(); ++i) {
        ++fCurrentItem;
        ReportProgress();
        if (reference)
            CompareSequence(*reference, *fSequences.GetAt(i), &fComparisonRanges);
    }
    FinishComparison();
}

CDifferenceCollection::CDifferenceCollection(const CAlignmentList& items, const ComparisonOptions& options) : fSequences(items)
{
    if (items.GetCount() > 0)
        fReference = HXCounted<CPersistentAlignment>::Share(items.GetAt(1)->GetReferenceItem());
    if (fReference)
        fOrdering = fReference->GetData()->IsEffectivelyReversed();
    Begin(options);
    for (std::int32_t i = 1; i <= fSequences.GetCount(); ++i)
        if (CPersistentAlignment* own = fSequences.GetAt(i)->GetReferenceItem())
            fComparisonRanges = MergeRangeLists(fComparisonRanges, CoveredRanges(*own));
    ApplyFeatureFilter();
    for (std::int32_t i = 1; i <= fSequences.GetCount(); ++i) {
        ++fCurrentItem;
        ReportProgress();
        CPersistentAlignment& item = *fSequences.GetAt(i);
        CPersistentAlignment* own = item.GetReferenceItem();
        if (!item.IsContig() || item.CountChildren() < 1 || !own)
            continue;
        const RangeList ranges = RangeList::Intersect(CoveredRanges(item), fComparisonRanges);
        CompareSequence(*own, item, &ranges);
    }
    FinishComparison();
}

CDifferenceCollection::~CDifferenceCollection() = default;

CDifferenceCollection::ItemEntry& CDifferenceCollection::EntryFor(CPersistentAlignment& item)
{
    return fItemTable[&item];
}

void CDifferenceCollection::CountStep(bool report)
{
    if (fSteps++ >= kStepsPerCheck) {
        ThrowIfUserCancelled();
        fSteps = 0;
        if (report)
            ReportProgress();
    }
}

void CDifferenceCollection::CompareSequence(CPersistentAlignment& reference, CPersistentAlignment& item, const RangeList* ranges)
{
    const std::int32_t lengthR = LengthOf(reference);
    const std::int32_t lengthS = LengthOf(item);
    if (lengthR == 0 || lengthS == 0)
        return;
    CPersistentAlignmentData& dataR = *reference.GetData();
    CPersistentAlignmentData& dataS = *item.GetData();
    // A contig compared as a whole sits at column 0 of itself.
    const std::int32_t offsetR = reference.IsContig() ? 0 : dataR.GetOffset();
    const std::int32_t offsetS = item.IsContig() ? 0 : dataS.GetOffset();
    const std::int32_t first = std::max(offsetR, offsetS);
    const std::int32_t end = std::min(offsetR + lengthR, offsetS + lengthS);

    ItemEntry& entry = EntryFor(item);
    entry.ranges = CoveredRanges(item);

    std::vector<std::uint8_t> windowR(kWindow);
    std::vector<std::uint8_t> windowS(kWindow);
    std::int32_t windowStart = first;
    std::int32_t windowCount = 0;
    std::int32_t lastGapRunEnd = -1;
    const bool ambiguityCounts = fOptions.includeAmbiguousMatches;
    for (std::int32_t column = first; column < end;) {
        if (column >= windowStart + windowCount) {
            windowStart = column;
            windowCount = std::min(end - column, kWindow);
            if (!dataR.ReadBases(windowR.data(), column - offsetR, windowCount, false)
                || !dataS.ReadBases(windowS.data(), column - offsetS, windowCount, false))
                return; // the model's lengths and stored bases disagree: compare no further
        }
        const std::int32_t referenceIndex = column - offsetR;
        const std::uint8_t baseR = windowR[std::size_t(column - windowStart)];
        const std::uint8_t baseS = windowS[std::size_t(column - windowStart)];
        if (fOptions.hideLargeGaps && IsGap(baseR) && referenceIndex > lastGapRunEnd) {
            std::int32_t runFirst = referenceIndex;
            std::int32_t runLast = referenceIndex;
            while (runFirst > 0 && IsGap(dataR.GetBaseAt(runFirst - 1, false)))
                --runFirst;
            while (runLast + 1 < lengthR && IsGap(dataR.GetBaseAt(runLast + 1, false)))
                ++runLast;
            lastGapRunEnd = runLast;
            if (runLast - runFirst >= kLongGapRun - 1) {
                column = runLast + offsetR + 1;
                continue;
            }
        }
        const bool candidate = (ambiguityCounts && !IsGap(baseR) && CAmbiguityMgr::IsAmbiguous(baseR & kCodeBits)) || !SameCode(baseR, baseS);
        if (candidate) {
            const CPosition position = dataR.GetPosition(referenceIndex);
            if (!ranges || RangeListContains(*ranges, position))
                AddDifference(position, baseR, baseS, reference, item);
        }
        CountStep(true);
        ++column;
    }
}

void CDifferenceCollection::AddDifference(const CPosition& position, std::uint8_t referenceBase, std::uint8_t sequenceBase,
                                          CPersistentAlignment& reference, CPersistentAlignment& item)
{
    PositionEntry& positionEntry = fPositionTable[position];
    positionEntry.referenceBase = referenceBase;
    fPositions.insert(position);
    if (SameCode(referenceBase, sequenceBase))
        return;
    ++fTotalDifferences;
    ItemEntry& entry = EntryFor(item);
    entry.differences.push_back(std::make_unique<CDifference>(position, referenceBase, sequenceBase, &item, &reference));
    ++entry.differenceCount;
    ++positionEntry.differingCount;
}

void CDifferenceCollection::FinishComparison()
{
    const std::int64_t cells = std::int64_t(fSequences.GetCount()) * std::int64_t(fPositions.size());
    if (!fOptions.gatherDisplayInfo || cells > kMaximumDisplayCells) {
        SetWaitNoticeText("Comparison finished...displaying table....");
        return;
    }
    SetWaitNoticeText("Comparison finished...collecting display information.");
    fDisplayGathered = true;
    for (std::int32_t i = 1; i <= fSequences.GetCount(); ++i) {
        CPersistentAlignment& item = *fSequences.GetAt(i);
        const std::int32_t length = LengthOf(item);
        if (length <= 0)
            continue;
        CPersistentAlignmentData& data = *item.GetData();
        const CPosition firstBase = data.GetPosition(0);
        const CPosition lastBase = data.GetPosition(length - 1);
        auto& records = fDisplayTable[&item];
        for (auto at = fPositions.lower_bound(firstBase); at != fPositions.end() && !fPositions.key_comp()(lastBase, *at); ++at) {
            CountStep(false);
            if (std::optional<CComparisonDisplayInfo> display = ComputeDisplayInfo(item, *at))
                records.push_back(std::make_unique<PositionCompareInfo>(PositionCompareInfo{*at, *display}));
        }
    }
}

std::optional<CComparisonDisplayInfo> CDifferenceCollection::ComputeDisplayInfo(CPersistentAlignment& item, const CPosition& position)
{
    CComparisonDisplayInfo display;
    const std::int32_t index = IndexOfPosition(item, position, false);
    if (index < 0 || index >= LengthOf(item)) {
        if (position.gapIndex == 0)
            return std::nullopt;
        display.SetBase(kGapCode);
        display.SetConfidence(0);
        return display;
    }
    CPersistentAlignmentData& data = *item.GetData();
    display.SetBase(data.GetBaseAt(index, false));
    display.SetConfidence(data.HasConfidences() ? item.GetConfidenceAt(index, false) : 255);
    return display;
}

// ---- lookups ----

std::int32_t CDifferenceCollection::GetDifferingSequenceCount(const CPosition& position) const
{
    const auto found = fPositionTable.find(position);
    return found == fPositionTable.end() ? 0 : found->second.differingCount;
}

std::int32_t CDifferenceCollection::GetSequenceDifferenceCount(CPersistentAlignment* item) const
{
    const auto found = fItemTable.find(item);
    return found == fItemTable.end() ? 0 : found->second.differenceCount;
}

RangeList CDifferenceCollection::GetSequenceRanges(CPersistentAlignment* item) const
{
    const auto found = fItemTable.find(item);
    return found == fItemTable.end() ? RangeList() : found->second.ranges;
}

const RangeList* CDifferenceCollection::FindSequenceRanges(CPersistentAlignment* item) const
{
    const auto found = fItemTable.find(item);
    return found == fItemTable.end() ? nullptr : &found->second.ranges;
}

const std::vector<std::unique_ptr<CDifference>>& CDifferenceCollection::GetDifferences(CPersistentAlignment* item) const
{
    static const std::vector<std::unique_ptr<CDifference>> none;
    const auto found = fItemTable.find(item);
    return found == fItemTable.end() ? none : found->second.differences;
}

CDifference* CDifferenceCollection::FindDifference(const CPosition& position, CPersistentAlignment* item) const
{
    const auto& differences = GetDifferences(item);
    const PositionOrder order{fOrdering};
    const auto at = std::lower_bound(differences.begin(), differences.end(), position,
                                     [&](const std::unique_ptr<CDifference>& d, const CPosition& p) { return order(d->GetPosition(), p); });
    return at != differences.end() && (*at)->GetPosition() == position ? at->get() : nullptr;
}

bool CDifferenceCollection::HasDifference(const CPosition& position, CPersistentAlignment* item) const
{
    return FindDifference(position, item) != nullptr;
}

std::uint8_t CDifferenceCollection::GetReferenceBase(const CPosition& position) const
{
    const auto found = fPositionTable.find(position);
    return found == fPositionTable.end() ? 42 : found->second.referenceBase;
}

const std::vector<std::unique_ptr<PositionCompareInfo>>* CDifferenceCollection::FindDisplayRecords(CPersistentAlignment* item) const
{
    const auto found = fDisplayTable.find(item);
    return found == fDisplayTable.end() ? nullptr : &found->second;
}

const CComparisonDisplayInfo* CDifferenceCollection::GetDisplayInfo(const CPosition& position, CPersistentAlignment* item) const
{
    const auto found = fDisplayTable.find(item);
    if (found == fDisplayTable.end())
        return nullptr;
    const PositionOrder order{fOrdering};
    const auto& records = found->second;
    const auto at = std::lower_bound(records.begin(), records.end(), position,
                                     [&](const std::unique_ptr<PositionCompareInfo>& r, const CPosition& p) { return order(r->GetPosition(), p); });
    return at != records.end() && (*at)->GetPosition() == position ? &(*at)->display : nullptr;
}

// ---- keeping current after an edit ----

void CDifferenceCollection::UpdatePosition(const CPosition& position, CPersistentAlignment* item)
{
    if (!item)
        return;
    if (!item->IsContig() || position.gapIndex <= 0) {
        UpdateSequenceAt(position, *item, true);
        return;
    }
    // An insertion column of a contig: every listed position inside the same base's insertions.
    std::vector<CPosition> affected;
    for (const CPosition& listed : fPositions)
        if (listed.GetWrappedBase() == position.GetWrappedBase())
            affected.push_back(listed);
    for (const CPosition& listed : affected)
        UpdateSequenceAt(listed, *item, false);
}

void CDifferenceCollection::UpdateSequenceAt(const CPosition& position, CPersistentAlignment& item, bool refreshReference)
{
    const PositionOrder order{fOrdering};
    ItemEntry* entry = nullptr;
    if (const auto found = fItemTable.find(&item); found != fItemTable.end())
        entry = &found->second;
    std::size_t slot = 0;
    bool found = false;
    if (entry) {
        auto& differences = entry->differences;
        const auto at = std::lower_bound(differences.begin(), differences.end(), position,
                                         [&](const std::unique_ptr<CDifference>& d, const CPosition& p) { return order(d->GetPosition(), p); });
        slot = std::size_t(at - differences.begin());
        found = at != differences.end() && (*at)->GetPosition() == position;
    }
    if (found) {
        CDifference& difference = *entry->differences[slot];
        difference.Refresh();
        if (SameCode(difference.GetReferenceBase(), difference.GetSequenceBase())) {
            entry->differences.erase(entry->differences.begin() + std::ptrdiff_t(slot));
            --entry->differenceCount;
            --fPositionTable[position].differingCount;
            --fTotalDifferences;
        }
    } else if (position.gapIndex <= 0 || IndexOfPosition(item, position, false) >= 0) {
        const std::int32_t index = IndexOfPosition(item, position, false);
        if (index >= 0 && index < LengthOf(item)) {
            const std::uint8_t base = item.GetData()->GetBaseAt(index, false);
            const std::uint8_t referenceBase = fPositionTable.count(position) ? fPositionTable[position].referenceBase : 0;
            if (!SameCode(base, referenceBase)) {
                PositionEntry& positionEntry = fPositionTable[position];
                ItemEntry& target = entry ? *entry : EntryFor(item);
                target.differences.insert(target.differences.begin() + std::ptrdiff_t(slot),
                                          std::make_unique<CDifference>(position, referenceBase, base, &item, fReference.Get()));
                ++target.differenceCount;
                ++positionEntry.differingCount;
                ++fTotalDifferences;
                fPositions.insert(position);
            }
        }
    }
    if (refreshReference && fReference && fReference->IsContig()) {
        const std::uint8_t now = BaseAtPosition(*fReference, position);
        PositionEntry& positionEntry = fPositionTable[position];
        if (now != positionEntry.referenceBase) {
            positionEntry.referenceBase = now;
            for (std::int32_t i = 1; i <= fSequences.GetCount(); ++i)
                UpdateSequenceAt(position, *fSequences.GetAt(i), false);
        }
    }
    if (const auto records = fDisplayTable.find(&item); records != fDisplayTable.end())
        for (auto& record : records->second)
            if (record->position == position)
                if (std::optional<CComparisonDisplayInfo> display = ComputeDisplayInfo(item, position))
                    record->display = *display;
}

// ---- progress ----

std::string CDifferenceCollection::ProgressText() const
{
    return "Comparing sequence " + std::to_string(fCurrentItem) + " of " + std::to_string(fSequences.GetCount()) + ".  Found "
           + std::to_string(fTotalDifferences) + " total differences at " + std::to_string(fPositions.size()) + " positions.";
}

void CDifferenceCollection::ReportProgress() const
{
    // Drawing the notice lays its text out anew, a millisecond or more: drawn for every read of a
    // contig of thousands it would be most of the comparison's time. The count changes on the
    // notice ten times a second at most, which a person reads as well.
    static std::chrono::steady_clock::time_point lastShown{};
    const auto now = std::chrono::steady_clock::now();
    if (lastShown != std::chrono::steady_clock::time_point{} && now - lastShown < std::chrono::milliseconds(100))
        return;
    lastShown = now;
    SetWaitNoticeText(ProgressText());
}
