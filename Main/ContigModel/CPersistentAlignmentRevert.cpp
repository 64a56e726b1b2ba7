// Re-calling bases from the trace peaks, reverting a fragment to its experimental data, keeping
// the current bases as experimental data, and extending trimmed ends.
//
// Not here yet: extending into the experimental data of an edited fragment (restoring a range of
// original calls) and printing the chromatogram, which need the trace documents.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>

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

void CPersistentAlignment::ExtendReadSide(bool readBeginning, std::int32_t count)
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

void CPersistentAlignment::ExtendStart(std::int32_t count)
{
    ExtendReadSide(!fData->IsComplemented(), count);
}

void CPersistentAlignment::ExtendEnd(std::int32_t count)
{
    ExtendReadSide(fData->IsComplemented(), count);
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
