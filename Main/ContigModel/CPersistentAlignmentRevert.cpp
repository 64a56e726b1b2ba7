// Re-calling bases from the trace peaks, reverting a fragment to its experimental data, keeping
// the current bases as experimental data, extending trimmed ends, and restoring a range of the
// original calls into an edited fragment.
//
// Bases and original calls meet through their trace positions: a base stands where its peak is,
// so the item's bases between two calls' peaks are the ones those calls replace. Along the stored
// bases the peaks ascend for a forward item and descend for a reversed one; the code below reads
// them as display-order keys (the peak, negated when reversed), which ascend either way.
//
// Printing the chromatogram (PrintTrace) needs the trace documents and lives with the item's
// windows (CPersistentAlignmentWindows.cpp).
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <limits>

std::int32_t CPersistentAlignment::RecallFromTrace(std::int32_t thresholdPercent, std::int32_t first, std::int32_t last,
                                                   bool countOnly, const CAmbiguityMgr& complements)
{
    if (IsContig() || GetKind() == 1 || fData->IsFreezer() || !fData->CanRevert())
        return 0;
    COriginalData& original = *fData->GetOriginalData();
    CDBOriginalData& record = *original.GetDBRecord();
    const std::int32_t samples = record.GetTraceByteCount() / 8;
    std::vector<std::uint16_t> channels[4];
    for (int channel = 0; channel < 4; ++channel) {
        channels[channel].assign(static_cast<std::size_t>(std::max(samples, 0)), 0);
        if (samples > 0)
            (void)record.ReadTrace(channel, 0, samples, channels[channel].data());
    }
    const std::vector<std::uint16_t> called = original.ReadCalledPositions();
    const bool reversed = fData->IsComplemented();
    const std::int32_t length = fData->GetStoredLength(false);
    std::int32_t changes = 0;
    for (std::int32_t p = std::max(first, 0); p < length && p <= last; ++p) {
        const std::int32_t call = fData->FindOriginalBaseIndex(p, false);
        if (call < 0 || call >= std::int32_t(called.size()))
            continue;
        const std::int32_t at = called[std::size_t(call)];
        if (at >= samples)
            continue;
        std::uint8_t base = fData->GetBaseAt(p, false);
        if (reversed)
            base = complements.ComplementOf(base);
        std::int64_t values[4];
        for (int channel = 0; channel < 4; ++channel)
            values[channel] = channels[channel][std::size_t(at)];
        const std::int64_t tallest = *std::max_element(values, values + 4);
        const std::int64_t limit = tallest * thresholdPercent;
        std::uint8_t code = 0;
        for (int channel = 0; channel < 4; ++channel)
            if (100 * values[channel] >= limit)
                code |= std::uint8_t(1 << channel);
        const bool changes1 = code != 0 && code != (base & 0x3F)
                              && (!GetRevertAmbiguityOnly() || !CAmbiguityMgr::IsDefiniteBase(code))
                              && (!(base & 0x80) || GetRevertMarkedBases()) && ((base & 0x3F) != 15 || GetRevertNBases());
        if (!changes1)
            continue;
        ++changes;
        if (!countOnly) {
            const std::uint8_t written = reversed ? complements.ComplementOf(code) : code;
            WriteBaseCode(p, std::uint8_t(written | 0x80));
        }
    }
    if (changes > 0 && !countOnly) {
        Touch(nullptr);
        if (CPersistentAlignment* parent = GetParent(); parent && parent->IsContig())
            (void)parent->GetChildExtent();
    }
    return changes;
}

std::int32_t CPersistentAlignment::CountRecallChanges(std::int32_t thresholdPercent, std::int32_t first, std::int32_t last,
                                                      const CAmbiguityMgr& complements)
{
    return RecallFromTrace(thresholdPercent, first, last, true, complements);
}

std::uint8_t CPersistentAlignment::GetConfidenceAt(std::int32_t index, bool untrimmed) const
{
    // The readers check no bounds of their own.
    const std::int32_t stored = fData->ToUntrimmed(index, untrimmed);
    if (!fData->HasConfidences() || index < 0 || stored < 0 || stored >= GetRecord()->GetConfidenceCount()
        || index >= fData->GetStoredLength(untrimmed))
        return 0;
    std::uint8_t value = 0;
    fData->ReadConfidences(index, 1, &value, untrimmed);
    return value;
}

void CPersistentAlignment::AdoptEditsAsOriginal()
{
    // The view shows the original data, which changes underneath it here.
    const auto heldView = HXCounted<CPersistentAlignmentData>::Share(fData->GetOriginalDataViewData());
    ClearEditFlags();
    std::vector<std::uint8_t> bases = fData->GetKeptBases();
    const auto count = std::int32_t(bases.size());
    std::vector<std::uint8_t> confidences(bases.size(), 0);
    const std::int32_t firstKept = fData->GetTrimOffset();
    if (fData->HasConfidences() && count > 0) {
        const std::int32_t available = std::clamp(GetRecord()->GetConfidenceCount() - firstKept, 0, count);
        if (available > 0)
            fData->ReadConfidences(0, available, confidences.data(), false);
    }
    COriginalData* original = fData->GetOriginalData();
    if (!original) {
        original = fData->GetOrCreateOriginalData();
        CDBOriginalData& made = *original->GetDBRecord();
        made.SetDataKind(DataKind::kBases);
        made.SetCreationDate(GetRecord()->GetCreationDate());
        made.SetModificationDate(GetRecord()->GetModificationDate());
    }
    // Original data is kept in the orientation the read was made in.
    if (fData->IsComplemented()) {
        std::reverse(bases.begin(), bases.end());
        CAmbiguityMgr::Instance()->ComplementCodes(bases.data(), count);
        std::reverse(confidences.begin(), confidences.end());
    }
    original->WriteBases(bases.empty() ? nullptr : bases.data(), count);
    if (original->GetDBRecord()->HasConfidences())
        original->GetDBRecord()->SetConfidences(confidences.empty() ? nullptr : confidences.data(), count);
    fData->SetOriginalDataViewData(nullptr);
    (void)GetOriginalDataView();
    Touch(nullptr);
}

bool CPersistentAlignment::RevertToExperimentalData()
{
    COriginalData* original = fData->GetOriginalData();
    if (!original)
        return false;
    CDBOriginalData& record = *original->GetDBRecord();
    // Everything is read first: a revert either happens whole or not at all.
    std::vector<std::uint8_t> bases;
    std::vector<std::uint16_t> positions;
    std::vector<std::uint8_t> confidences;
    std::vector<std::uint8_t> secondary;
    try {
        bases = original->ReadBases();
        if (original->HasTrace()) {
            positions = original->ReadCalledPositions();
            if (positions.size() != bases.size())
                return false;
        }
        if (record.HasConfidences()) {
            confidences.resize(static_cast<std::size_t>(record.GetConfidenceCount()));
            record.ReadConfidences(0, std::int32_t(confidences.size()), confidences.data());
        }
        if (record.HasSecondValues()) {
            secondary.resize(static_cast<std::size_t>(record.GetSecondValueCount()));
            record.ReadSecondValues(0, std::int32_t(secondary.size()), secondary.data());
        }
    } catch (const std::exception&) {
        return false;
    }

    CDBAlignment& item = *GetRecord();
    fData->GetSecondaryFeatureList()->RemoveAll();
    item.SetComplemented(0);
    const std::int32_t count = std::int32_t(bases.size());
    item.SetBases(count, bases.empty() ? nullptr : bases.data());
    item.SetTrimStart(0);
    item.SetTrimmedLength(count);
    if (original->HasTrace() || item.GetTracePositionCount() != count)
        item.SetTracePositions(positions.empty() ? nullptr : positions.data(), std::int32_t(positions.size()));
    item.SetNumberingReversed(false);
    item.SetReferenceOrigin(0);
    fData->SetNumberingOrigin(0, 0);
    item.SetNumberingOriginSet(false);
    fData->SetReferenceSequence(false);
    item.SetConfidences(confidences.empty() ? nullptr : confidences.data(), std::int32_t(confidences.size()));
    item.SetSecondValues(secondary.empty() ? nullptr : secondary.data(), std::int32_t(secondary.size()));
    // The edits' features go; data read with features of its own brings them back.
    fData->ClearFeatures();
    if (original->GetDataKind() == DataKind::kMacVector)
        fData->AddFeatures(*original->GetFeatureList());
    item.SetCreationDate(record.GetCreationDate());
    item.SetModificationDate(record.GetModificationDate());
    fCacheStale = true;
    fData->RebuildGapRuns();
    ComputeIconID();
    fData->SetModified(2);
    return true;
}

void CPersistentAlignment::KeepBasesAsExperimentalData(std::uint32_t dataKind)
{
    if (fData->HasOriginalData())
        return;
    fData->SaveOriginalData(dataKind, *CAmbiguityMgr::Instance());
    BroadcastChange(ChangeCode::kContents, nullptr);
}

void CPersistentAlignment::UntrimReadSide(bool readBeginning, std::int32_t count)
{
    CDBAlignment& record = *GetRecord();
    if (readBeginning) {
        const std::int32_t n = std::min(count, record.GetTrimStart());
        if (n <= 0)
            return;
        record.SetTrimStart(record.GetTrimStart() - n);
        record.SetTrimmedLength(record.GetTrimmedLength() + n);
    } else {
        const std::int32_t grown = std::min(record.GetTrimmedLength() + std::max(count, 0), record.GetBaseCount() - record.GetTrimStart());
        if (grown == record.GetTrimmedLength())
            return;
        record.SetTrimmedLength(grown);
    }
    fCacheStale = true;
    Touch(nullptr);
}

void CPersistentAlignment::ExtendReadSide(bool readBeginning, std::int32_t count)
{
    // Without revertible experimental data the trimmed-away bases are all there is to show.
    if (!fData->CanRevert() || count <= 0 || !fData->HasTracePositions()) {
        UntrimReadSide(readBeginning, count);
        return;
    }
    CDBAlignment& record = *GetRecord();
    const std::int32_t kept = record.GetTrimmedLength();
    if (kept <= 0)
        return;
    const std::vector<std::uint16_t> called = fData->GetOriginalData()->ReadCalledPositions();
    if (called.empty())
        return;
    const bool reversed = fData->IsComplemented();
    const auto calledCount = std::int32_t(called.size());
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (readBeginning) {
        // The base that starts the read's kept part: displayed first when forward, last when reversed.
        // Only calls whose peaks lie before it: the call at its own peak is that base, which may
        // carry the user's edit, and taking it again would also give one base fewer than asked.
        const std::uint16_t at = fData->GetTracePositionAt(reversed ? kept - 1 : 0, false);
        const auto before = std::lower_bound(called.begin(), called.end(), at);
        if (before == called.begin())
            return;
        last = std::int32_t(before - called.begin()) - 1;
        first = std::max(0, last - count + 1);
    } else {
        const std::uint16_t at = fData->GetTracePositionAt(reversed ? 0 : kept - 1, false);
        const auto next = std::upper_bound(called.begin(), called.end(), at);
        if (next == called.end())
            return;
        first = std::int32_t(next - called.begin());
        last = std::int32_t(std::min<std::int64_t>(std::int64_t(first) + count - 1, calledCount - 1));
    }
    (void)RestoreExperimentalRange(first, last);
    Touch(nullptr);
}

void CPersistentAlignment::ExtendStart(std::int32_t count)
{
    ExtendReadSide(!fData->IsComplemented(), count);
}

void CPersistentAlignment::ExtendEnd(std::int32_t count)
{
    ExtendReadSide(fData->IsComplemented(), count);
}

std::pair<std::int32_t, std::int32_t> CPersistentAlignment::RestoreExperimentalRange(std::int32_t first, std::int32_t last)
{
    COriginalData* original = fData->GetOriginalData();
    if (!original)
        throw CException(-50);
    const std::vector<std::uint16_t> called = original->ReadCalledPositions();
    if (first < 0 || last < first || last >= std::int32_t(called.size()))
        throw CException(-50);
    const std::int32_t k = last - first + 1;
    const bool reversed = fData->IsComplemented();
    CDBAlignment& record = *GetRecord();
    const std::int32_t length = record.GetBaseCount();
    std::vector<std::uint16_t> traces(std::size_t(std::max(record.GetTracePositionCount(), 0)));
    if (!traces.empty())
        fData->ReadTracePositions(traces.data(), 0, std::int32_t(traces.size()), true);
    traces.resize(std::size_t(length), 0);
    const auto key = [&](std::uint16_t peak) { return reversed ? -std::int64_t(peak) : std::int64_t(peak); };
    const std::int64_t startKey = key(reversed ? called[std::size_t(last)] : called[std::size_t(first)]);
    const std::int64_t endKey = key(reversed ? called[std::size_t(first)] : called[std::size_t(last)]);
    // The last base at or before a key (-1 when none) and the first at or after it (-1 when none).
    const auto atOrBefore = [&](std::int64_t wanted) {
        std::int32_t index = 0;
        while (index < length && key(traces[std::size_t(index)]) <= wanted)
            ++index;
        return index - 1;
    };
    const auto atOrAfter = [&](std::int64_t wanted) {
        for (std::int32_t index = 0; index < length; ++index)
            if (key(traces[std::size_t(index)]) >= wanted)
                return index;
        return std::int32_t(-1);
    };

    // The bases the span covers: S the first at or after its start, E the last at or before its
    // end; either may be missing. The hidden bases between them and the kept part go as well
    // (below), also when the span covers no base: hidden bases of lower peaks must not stay
    // between the kept part and the restored calls.
    const std::int32_t o = fData->GetTrimOffset();
    const std::int32_t keptEnd = o + record.GetTrimmedLength();
    std::int32_t S = atOrBefore(startKey);
    const bool hasS = S >= 0;
    if (hasS && key(traces[std::size_t(S)]) < startKey)
        ++S;
    std::int32_t E = atOrAfter(endKey);
    const bool hasE = E >= 0;
    if (hasE && key(traces[std::size_t(E)]) > endKey)
        --E;

    // What goes, and where the calls go: the covered bases, and with them the hidden bases
    // between the covered ones and the kept part, so that the calls join the kept part in the
    // order of their peaks. Missing anchors stand for the sequence's ends.
    const std::int32_t low = hasS ? S : 0;
    const std::int32_t high = hasE ? E : length - 1;
    std::int32_t D = low;
    std::int32_t end = std::max(high + 1, low);
    std::int32_t P = low;
    if (high < o) {
        end = o;
    } else if (low >= keptEnd) {
        D = keptEnd;
        P = keptEnd;
    }
    D = std::clamp(D, 0, length);
    const std::int32_t d = std::clamp(end - D, 0, length - D);
    const bool insideKept = d > 0 && D >= o && D + d <= keptEnd;

    // The first kept base that survives keeps its column in the contig; with none left, the
    // restored calls take the place where the kept part began.
    std::int32_t anchor = -1;
    for (std::int32_t index = o; index < keptEnd; ++index)
        if (index < D || index >= D + d) {
            anchor = index;
            break;
        }
    const std::int32_t anchorColumn = anchor >= 0 ? anchor - o : 0;

    // Delete, then insert the calls (which widens the kept part to take them in).
    if (d > 0) {
        bool featuresChanged = false;
        RemoveBasesAt(D, d, featuresChanged, true);
    }
    std::int32_t anchorAfterDelete = anchor;
    if (anchor >= D + d)
        anchorAfterDelete -= d;
    const std::int32_t lengthAfterDelete = record.GetBaseCount();
    (void)InsertExperimentalBases(k, first, P);

    // Where the restored calls ended up: they carry the original peaks.
    std::vector<std::uint16_t> peaks(std::size_t(std::max(record.GetTracePositionCount(), 0)));
    if (!peaks.empty())
        fData->ReadTracePositions(peaks.data(), 0, std::int32_t(peaks.size()), true);
    std::int32_t restored = P;
    for (std::int32_t index = 0; index + k <= std::int32_t(peaks.size()); ++index)
        if (key(peaks[std::size_t(index)]) == startKey && key(peaks[std::size_t(index + k - 1)]) == endKey) {
            restored = index;
            break;
        }

    // Columns: the bases after an insertion keep their order, so the anchor is found again from
    // the end when the calls went in before it.
    const std::int32_t newOffset = fData->GetTrimOffset();
    std::int32_t newColumn = restored - newOffset;
    if (anchor >= 0)
        newColumn = (P <= anchorAfterDelete ? record.GetBaseCount() - (lengthAfterDelete - anchorAfterDelete) : anchorAfterDelete) - newOffset;
    CPersistentAlignment* parent = GetParent();
    const bool inContig = parent && parent->IsContig();
    if (inContig && newColumn != anchorColumn)
        ShiftOffset(anchorColumn - newColumn);

    // Calls that replace more bases inside the kept part than they bring leave gap columns
    // behind them, so that the columns that follow keep their places.
    std::int32_t g = 0;
    if (inContig && insideKept && d > k) {
        g = d - k;
        fData->InsertGapColumns(restored - newOffset + k, g);
    }
    fCacheStale = true;
    if (inContig)
        RefitContig(*parent, [parent] { parent->Windows().RefreshEditorAfterRefit(); });
    return {restored - fData->GetTrimOffset(), g + k};
}

std::pair<std::int32_t, std::int32_t> CPersistentAlignment::RestoreTraceBases(std::int32_t first, std::int32_t last) noexcept
{
    try {
        if (IsContig() || first < 0 || last < first)
            return {0, 0};
        const auto [displayed, columns] = RestoreExperimentalRange(first, last);
        Touch(nullptr);
        return {fData->ToUntrimmed(displayed, false), columns};
    } catch (...) {
        // The plot's restore has nothing to show for a failure but an empty stretch.
        return {0, 0};
    }
}

bool CPersistentAlignment::CanExtend(std::int32_t before, std::int32_t after)
{
    CDBAlignment& record = *GetRecord();
    if (record.GetBaseCount() == 0 || !fData->HasOriginalData())
        return false;
    if (fData->CanRevert())
        return true;
    std::int32_t calledCount = 0;
    (void)fData->GetOriginalCalledCount(calledCount);
    if (record.GetBaseCount() != calledCount)
        return false;
    const std::vector<std::uint8_t> all = [&] {
        std::vector<std::uint8_t> bases(static_cast<std::size_t>(record.GetBaseCount()));
        record.ReadAllBases(std::int32_t(bases.size()), bases.data());
        return bases;
    }();
    auto edited = [&](std::int32_t from, std::int32_t to) {
        for (std::int32_t i = std::max(from, 0); i <= std::min<std::int32_t>(to, std::int32_t(all.size()) - 1); ++i)
            if ((all[std::size_t(i)] & 0xC0) == 0x80)
                return true;
        return false;
    };
    const std::int32_t left = record.GetTrimStart();
    const std::int32_t keptEnd = left + record.GetTrimmedLength();
    if (before > 0 && edited(left - before, left))
        return false;
    if (after > 0 && edited(keptEnd - 1, keptEnd + after))
        return false;
    return true;
}

bool CPersistentAlignment::CanRevertEndsWithin(std::int32_t fivePrimeAmount, std::int32_t threePrimeAmount)
{
    // The record's left trim is always at the read's beginning, so the amounts need no turning.
    return CanExtend(fivePrimeAmount, threePrimeAmount);
}

// The read's 5' end is shown first on a forward item and last on a turned one, so each amount
// goes to the end where that part of the read is shown.
void CPersistentAlignment::RevertFivePrimeEnd(std::int32_t amount)
{
    if (amount <= 0)
        return;
    if (fData->IsComplemented())
        ExtendEnd(amount);
    else
        ExtendStart(amount);
}

void CPersistentAlignment::RevertThreePrimeEnd(std::int32_t amount)
{
    if (amount <= 0)
        return;
    if (fData->IsComplemented())
        ExtendStart(amount);
    else
        ExtendEnd(amount);
}

std::int32_t CPersistentAlignment::InsertExperimentalBases(std::int32_t count, std::int32_t first, std::int32_t position)
{
    COriginalData* original = fData->GetOriginalData();
    if (count <= 0)
        return 0;
    if (!original)
        throw CException(-50);
    std::vector<std::uint8_t> bases = original->ReadBases();
    if (first < 0 || std::int64_t(first) + count > std::int64_t(bases.size()))
        throw CException(-50);
    const bool reversed = fData->IsComplemented();
    const auto slice = [&](auto values) {
        using Values = decltype(values);
        Values part(values.begin() + first, values.begin() + first + count);
        if (reversed)
            std::reverse(part.begin(), part.end());
        return part;
    };
    std::vector<std::uint8_t> codes = slice(bases);
    if (reversed)
        CAmbiguityMgr::Instance()->ComplementCodes(codes.data(), count);
    std::vector<std::uint16_t> positions;
    if (const std::vector<std::uint16_t> called = original->ReadCalledPositions(); std::int64_t(called.size()) >= std::int64_t(first) + count)
        positions = slice(called);
    CDBOriginalData& record = *original->GetDBRecord();
    const auto readValues = [&](bool secondary) {
        std::vector<std::uint8_t> values(std::size_t(std::max(secondary ? record.GetSecondValueCount() : record.GetConfidenceCount(), 0)));
        if (!values.empty()) {
            if (secondary)
                record.ReadSecondValues(0, std::int32_t(values.size()), values.data());
            else
                record.ReadConfidences(0, std::int32_t(values.size()), values.data());
        }
        values.resize(std::max(values.size(), std::size_t(first + count)), 0);
        return slice(values);
    };
    const std::vector<std::uint8_t> confidences = record.HasConfidences() ? readValues(false) : std::vector<std::uint8_t>();
    const std::vector<std::uint8_t> secondary = record.HasSecondValues() ? readValues(true) : std::vector<std::uint8_t>();

    std::int32_t removed = 0;
    const std::int32_t result = InsertBases(-1, codes.data(), position, count, true, &removed, false);
    if (result != 0)
        throw CException(result);
    // Hidden bases between the kept part and a later position made way for the new ones.
    if (position > fData->GetTrimOffset())
        position -= removed;
    if (!positions.empty() && fData->HasTracePositions()) {
        std::vector<std::uint16_t> all(std::size_t(GetRecord()->GetTracePositionCount()));
        fData->ReadTracePositions(all.data(), 0, std::int32_t(all.size()), true);
        for (std::int32_t i = 0; i < count && std::size_t(position + i) < all.size(); ++i)
            all[std::size_t(position + i)] = positions[std::size_t(i)];
        fData->SetTracePositions(all.data(), std::int32_t(all.size()), true);
    }
    if (!confidences.empty() && fData->HasConfidences())
        fData->WriteConfidences(confidences.data(), position, count, true);
    if (!secondary.empty() && fData->HasSecondaryConfidences())
        fData->WriteSecondaryConfidences(secondary.data(), position, count, true);
    return count;
}

void CPersistentAlignment::RefitContig(CPersistentAlignment& contig, const std::function<void()>& refreshEditor)
{
    if (!contig.IsContig() || contig.CountChildren() == 0)
        return;
    bool changed = false;
    std::int32_t firstOffset = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
        if (CPersistentAlignment* child = contig.GetChild(index))
            firstOffset = std::min(firstOffset, child->GetData()->GetOffset());
    if (firstOffset != 0 && firstOffset != std::numeric_limits<std::int32_t>::max()) {
        contig.ShiftChildren(-firstOffset);
        changed = true;
    }
    std::int32_t lastEnd = 0;
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
        if (CPersistentAlignment* child = contig.GetChild(index))
            lastEnd = std::max(lastEnd, child->GetData()->GetOffset() + child->GetData()->GetStoredLength(false));
    if (lastEnd != contig.GetData()->GetStoredLength(false)) {
        (void)contig.GetChildExtent();
        changed = true;
    }
    if (changed && refreshEditor)
        refreshEditor();
}
