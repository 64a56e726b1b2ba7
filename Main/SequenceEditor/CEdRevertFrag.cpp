/*
 * Saves the item's stored state, runs the revert and can put the state back. Init must run first:
 * it names the step, calls Keep and only then Do, because the revert overwrites what Keep reads.
 * Undo writes saved_ back through PutBack, and Redo runs the revert again without a second Keep;
 * PutBack leaves saved_ whole, so the pair can be repeated. A failed revert marks the step as not
 * undoable, after which Undo and Redo do nothing.
 */
#include "Main/SequenceEditor/CEdRevertFrag.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeatureList.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Platform/UI/Dialogs.h"

namespace {
std::int32_t gRevertCount = 0;
} // namespace

CEdRevertFrag::CEdRevertFrag(CEditorPane& pane) : CEdCmd(pane) {}

CEdRevertFrag::~CEdRevertFrag() = default;

bool CEdRevertFrag::Init()
{
    // Counted before the revert is tried, so a failed step uses up a number as well.
    serial_ = ++gRevertCount;
    Prepare(kRevertName);
    Keep();
    Do();
    if (failed_)
        notUndoable_ = true;
    return !failed_;
}

// Reads the whole stored sequence with its trimmed ends, not just the kept part. The copy is built
// in a local state and moved into saved_ at the end, with kept_ set last, so an exception on the
// way cannot leave a half-filled state for Undo to write back.
void CEdRevertFrag::Keep()
{
    CPersistentAlignment& item = Item();
    CPersistentAlignmentData& data = *item.GetData();
    CDBAlignment& record = *item.GetRecord();
    ItemState state;
    const std::int32_t count = record.GetBaseCount();
    state.bases.assign(std::size_t(std::max(count, 0)), 0);
    if (count > 0)
        record.ReadAllBases(count, state.bases.data());
    state.trimStart = record.GetTrimStart();
    state.trimmedLength = record.GetTrimmedLength();
    if (record.HasTracePositions() && record.GetTracePositionCount() > 0) {
        state.tracePositions.assign(std::size_t(record.GetTracePositionCount()), 0);
        record.ReadTracePositions(state.tracePositions.data(), 0, record.GetTracePositionCount());
    }
    if (record.HasConfidences() && record.GetConfidenceCount() > 0) {
        state.confidences.assign(std::size_t(record.GetConfidenceCount()), 0);
        record.ReadConfidences(0, record.GetConfidenceCount(), state.confidences.data());
    }
    if (record.HasSecondValues() && record.GetSecondValueCount() > 0) {
        state.secondValues.assign(std::size_t(record.GetSecondValueCount()), 0);
        record.ReadSecondValues(0, record.GetSecondValueCount(), state.secondValues.data());
    }
    state.complemented = record.GetComplemented();
    state.numberingReversed = record.GetNumberingReversed();
    state.numberingOriginSet = record.GetNumberingOriginSet();
    state.numberingOrigin = record.GetNumberingOrigin();
    state.referenceOrigin = record.GetReferenceOrigin();
    state.reference = data.IsReferenceSequence();
    state.created = record.GetCreationDate();
    state.modified = record.GetModificationDate();
    // Copies outside the item: the revert removes the item's own features.
    if (CFeatureList* features = data.GetFeatureList(); features && features->Size() > 0) {
        state.features = HXCounted<CFeatureList>::Adopt(new CFeatureList(nullptr, features->GetDatabase()));
        state.features->CopyFeaturesFrom(*features);
    }
    if (CFeatureList* features = data.GetSecondaryFeatureList(); features && features->Size() > 0) {
        state.secondFeatures = HXCounted<CFeatureList>::Adopt(new CFeatureList(nullptr, features->GetDatabase()));
        state.secondFeatures->CopyFeaturesFrom(*features);
    }
    saved_ = std::move(state);
    kept_ = true;
}

void CEdRevertFrag::PutBack()
{
    CPersistentAlignment& item = Item();
    CPersistentAlignmentData& data = *item.GetData();
    CDBAlignment& record = *item.GetRecord();
    const std::int32_t count = std::int32_t(saved_.bases.size());
    // The bases go back before the trim, which is a start and a length within them. The setters
    // below are called for empty vectors too, with null and a count of 0, so that values the item
    // lacked at the time of Keep are not passed over.
    record.SetBases(count, saved_.bases.empty() ? nullptr : saved_.bases.data());
    record.SetTrimStart(saved_.trimStart);
    record.SetTrimmedLength(saved_.trimmedLength);
    record.SetTracePositions(saved_.tracePositions.empty() ? nullptr : saved_.tracePositions.data(),
                             std::int32_t(saved_.tracePositions.size()));
    record.SetConfidences(saved_.confidences.empty() ? nullptr : saved_.confidences.data(), std::int32_t(saved_.confidences.size()));
    record.SetSecondValues(saved_.secondValues.empty() ? nullptr : saved_.secondValues.data(),
                           std::int32_t(saved_.secondValues.size()));
    record.SetComplemented(saved_.complemented);
    record.SetNumberingReversed(saved_.numberingReversed);
    record.SetNumberingOrigin(saved_.numberingOrigin);
    // Written after the origin, so the saved flag is the one that stands.
    record.SetNumberingOriginSet(saved_.numberingOriginSet);
    record.SetReferenceOrigin(saved_.referenceOrigin);
    data.SetReferenceSequence(saved_.reference);
    record.SetCreationDate(saved_.created);
    record.SetModificationDate(saved_.modified);
    // Cleared first, so that the saved features do not join those the item has now.
    data.ClearFeatures();
    if (saved_.features)
        data.AddFeatures(*saved_.features);
    if (CFeatureList* second = data.GetSecondaryFeatureList()) {
        second->RemoveAll();
        if (saved_.secondFeatures)
            second->CopyFeaturesFrom(*saved_.secondFeatures);
    }
    // Comes after the bases and the trim are back, so that it works from the restored state.
    data.RebuildGapRuns();
    // The shown bases written back as they read, so that the item's base cache is read again.
    if (const std::vector<std::uint8_t> shown = data.GetKeptBases(); !shown.empty())
        (void)item.WriteBases(shown.data(), 0, std::int32_t(shown.size()), false);
    (void)item.ComputeIconID();
    data.SetModified(2);
}

void CEdRevertFrag::Redraw()
{
    Redisplay();
    Touch();
}

void CEdRevertFrag::Do()
{
    failed_ = false;
    if (!Item().GetData()->HasOriginalData() || !Item().RevertToExperimentalData()) {
        // Nothing changed: the revert reads everything before it writes.
        (void)StopAlert(kNoOriginalDataAlert, nullptr);
        failed_ = true;
        notUndoable_ = true;
        return;
    }
    undone_ = false;
    Redraw();
}

void CEdRevertFrag::Undo()
{
    if (notUndoable_ || !kept_)
        return;
    PutBack();
    Redraw();
    // The base class's own Undo comes last, once the item and the display are back.
    CTask::Undo();
}

void CEdRevertFrag::Redo()
{
    if (notUndoable_)
        return;
    Do();
}
