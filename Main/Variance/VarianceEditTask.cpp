/*
 * Changes one base of one sequence and takes the change back. The constructor fixes the sequence,
 * position, reference base and orientation; Do, Undo and Redo work from these, look the base index
 * up afresh and finish by comparing the cell again. The delete task reuses this with a gap as the
 * new base, or removes the base outright.
 */
#include "Main/Variance/VarianceEditTask.h"

#include "Main/ContigModel/CAmbiguityMgr.h"

namespace {

using VarianceBaseCodes::kEdited;
constexpr std::uint8_t kEditGapCode = 16;

} // namespace

// A cell outside the table leaves fSequence null, and Do, Undo and Redo then return at once.
CVarianceEditTask::CVarianceEditTask(VarianceAdapterBase& adapter, SelectCell selectCell, std::int32_t cell, std::uint8_t newBase)
    : CTask(0), fAdapter(adapter), fSelectCell(std::move(selectCell)), fCell(cell), fNewBase(newBase)
{
    const std::int32_t row = Row();
    const std::int32_t column = Column();
    const bool rowInside = row >= 0 && row < adapter.GetPositionCount();
    // Only the bases table edits its cells; the translated table has no reference base to keep.
    const auto* bases = dynamic_cast<const CVarianceAdapter*>(&adapter);
    fReferenceBase = rowInside && bases ? bases->GetCollection().GetReferenceBase(adapter.GetPosition(row)) : 0;
    if (column >= 0 && column < adapter.GetSequenceCount())
        fSequence = HXCounted<CPersistentAlignment>::Share(adapter.GetSequence(column));
    if (rowInside)
        fPosition = adapter.GetPosition(row);
    fWasForward = !fSequence || !fSequence->GetData()->IsComplemented();
}

// Needs a sequence. An index past the end becomes -1, so callers need test only for a negative
// value.
std::int32_t CVarianceEditTask::BaseIndex() const
{
    const std::int32_t index = fSequence->GetData()->IndexOfPosition(fPosition, false);
    return index < fSequence->GetData()->GetLength(false) ? index : -1;
}

// Turns the sequence back if it was reversed since the task was made, because fInsertedAt was
// counted in the earlier orientation.
void CVarianceEditTask::RestoreOrientation()
{
    if (fWasForward != !fSequence->GetData()->IsComplemented())
        fSequence->ReverseComplementData(*CAmbiguityMgr::Instance());
}

void CVarianceEditTask::Select()
{
    if (fSelectCell)
        fSelectCell(fCell);
}

// Only a read inside a contig has a consensus to update: base 20 of a read with offset 100
// recomputes column 120 alone.
void CVarianceEditTask::RecomputeConsensusAt(std::int32_t baseIndex)
{
    if (fSequence->IsContig())
        return;
    CPersistentAlignment* parent = fSequence->GetParent();
    if (parent && parent->IsContig())
        parent->RecomputeConsensusRange(baseIndex + fSequence->GetData()->GetOffset(), 1);
}

void CVarianceEditTask::Do()
{
    if (!fSequence)
        return;
    const std::int32_t index = BaseIndex();
    if (index < 0) {
        const std::uint8_t code = std::uint8_t(fNewBase | kEdited);
        // A negative place is raised to 0, so the base goes in at the start.
        const std::int32_t place = std::max(0, fSequence->GetData()->IndexOfPosition(fPosition, true));
        // Noted only on success (0), so Undo never removes a base that was not added.
        if (fSequence->InsertBases(-1, &code, place, 1, false, nullptr, false) == 0) {
            fInserted = true;
            fInsertedAt = place;
        }
    } else {
        fSequence->SetBase(index, fNewBase);
        RecomputeConsensusAt(index);
    }
    fAdapter.RecompareCell(Row(), Column());
}

void CVarianceEditTask::Undo()
{
    if (!fSequence)
        return;
    // Must come before any index is used.
    RestoreOrientation();
    Select();
    if (fInserted) {
        bool featuresChanged = false;
        fSequence->RemoveBasesAt(fInsertedAt, 1, featuresChanged, false);
        fInserted = false;
    } else {
        const std::int32_t index = BaseIndex();
        if (index >= 0) {
            fSequence->ToggleBaseChange(index);
            RecomputeConsensusAt(index);
        }
    }
    fAdapter.RecompareCell(Row(), Column());
    MarkUndone();
}

void CVarianceEditTask::Redo()
{
    if (!fSequence)
        return;
    RestoreOrientation();
    Select();
    // The call is virtual, so a delete task repeats its own Do.
    Do();
    MarkUndone();
}

// ---- deleting ----

CVarianceDeleteTask::CVarianceDeleteTask(VarianceAdapterBase& adapter, SelectCell selectCell, std::int32_t cell)
    : CVarianceEditTask(adapter, std::move(selectCell), cell, kEditGapCode)
{
}

// Undo asks this again to choose its path, so the answer must be the same as it was in Do.
bool CVarianceDeleteTask::ReplacesWithGap() const
{
    if (!fSequence || !fSequence->IsContig())
        return true;
    return fSequence->GetReferenceItem() != nullptr && (fReferenceBase & 0x10) == 0;
}

void CVarianceDeleteTask::Do()
{
    if (!fSequence)
        return;
    if (ReplacesWithGap()) {
        // Where the sequence has no base at the position, this inserts a gap; the path below does
        // nothing there.
        CVarianceEditTask::Do();
        return;
    }
    const std::int32_t index = BaseIndex();
    if (index < 0)
        return;
    // Both ends are the same index, so one base goes.
    fSequence->DeleteBases(index, index);
    fAdapter.RecompareCell(Row(), Column());
}

void CVarianceDeleteTask::Undo()
{
    if (!fSequence)
        return;
    if (ReplacesWithGap()) {
        CVarianceEditTask::Undo();
        return;
    }
    RestoreOrientation();
    Select();
    fSequence->UndoDeleteBases();
    fAdapter.RecompareCell(Row(), Column());
    MarkUndone();
}
