/*
 * Replaces one base in the selected fragment, or one in each row under a consensus selection, and
 * keeps old and new bases for undo and redo. InitConEditTask records the selection and the old
 * bases, Retype works out the new ones through SetNewBases and writes them through ApplyBases, and
 * Undo and Redo call ApplyBases directly with either set. The recorded range is in contig columns,
 * while each row's edit is held in that row's own positions.
 */
#include "Main/ContigEditor/CConEditTask.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/ContigEditorProjectLink.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/Alerts.h"

#include <algorithm>

bool CConEditTask::InitConEditTask(CConcensusDoc* document)
{
    InitContigEditTask(kNameIndex, document);
    editor_ = document;
    CContigSelection* selection = document ? document->GetContigSelection() : nullptr;
    CPersistentAlignment* item = nullptr;
    if (!selection || !selection->GetBaseSelection(&item, &start_, &end_)) {
        // Alert 2160's text; the resource list does not carry it yet, so it is built here.
        StandardNoticeFromString(kAlertNoteAlert, "Select the bases to change first.");
        return false;
    }
    selectedItem_ = HXCounted<CPersistentAlignment>::Share(item);
    // Needs editor_ and selectedItem_ already set: the first supplies the selection, the second
    // decides which rows are recorded.
    SaveOldBases();
    return true;
}

bool CConEditTask::IsSameSelection() const
{
    CContigSelection* selection = editor_ ? editor_->GetContigSelection() : nullptr;
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0;
    std::int32_t end = 0;
    // The columns can be compared directly, since start_ and end_ were stored as GetBaseSelection
    // gave them.
    return selection && selection->GetBaseSelection(&item, &start, &end) && item == selectedItem_.Get() && start == start_
           && end == end_;
}

void CConEditTask::SaveOldBases()
{
    rows_.clear();
    CPersistentAlignment* contig = GetItem();
    CContigSelection* selection = editor_->GetContigSelection();
    auto save = [&](CPersistentAlignment* row) {
        RowEdit edit;
        edit.row = row;
        std::int32_t from = 0;
        std::int32_t to = 0;
        std::int32_t clippedLeft = 0;
        std::int32_t clippedRight = 0;
        // The selection's part in the row, in the row's own positions; a part outside the row's
        // bases (a selection past its end) edits nothing.
        if (selection->GetRangeInItem(edit.row, &from, &to, &clippedLeft, &clippedRight) && from >= 0
            && from < edit.row->GetData()->GetStoredLength(false)) {
            // Only the first selected base of a row is recorded, however long the selection: with
            // columns 50 to 53 selected and a row at offset 40, that is position 10 alone.
            edit.position = from;
            edit.oldBase = edit.newBase = edit.row->GetData()->GetBaseAt(from, false);
        }
        // A row the selection misses is recorded too; SetNewBases and ApplyBases pass over entries
        // whose position is negative.
        rows_.push_back(edit);
    };
    // Bases selected in one fragment change that row alone: walking every row on each key cost
    // a contig of 10^5 reads over 10 ms a keystroke. A consensus selection takes all the rows.
    CPersistentAlignment* selected = selectedItem_.Get();
    if (selected && selected != contig && selected->GetParent() == contig) {
        save(selected);
        return;
    }
    for (std::int32_t index = 1; index <= contig->CountChildren(); ++index)
        save(contig->GetChild(index));
}

// Works out newBase for each recorded row without writing anything, and returns false when no row
// may be edited. A true result can still mean no change, as when the code typed equals the old
// base.
bool CConEditTask::SetNewBases(std::uint8_t code)
{
    const bool consensusSelection = selectedItem_.Get() == GetItem();
    bool any = false;
    for (RowEdit& edit : rows_) {
        // Starting from the old base each time makes retyping independent of what was typed
        // before. Over an old 0x01, code 0x02 gives 0x82, and typing 0x01 next gives plain 0x01
        // again, without the edited flag.
        edit.newBase = edit.oldBase;
        if (edit.position < 0)
            continue;
        if (edit.row->GetData()->IsReferenceSequence()) {
            // A consensus edit passes over the reference sequence without asking, and its new base
            // stays equal to the old one. Selected by itself, the reference needs the user's
            // consent; a refusal ends the loop with nothing to apply.
            if (consensusSelection)
                continue;
            if (!ConfirmReferenceSequenceEdit(editor_))
                break;
        }
        if (code != edit.oldBase) {
            // The flag is added when the low four bits change or when the old base already carried
            // it. An old 0x81 typed over with 0x01 therefore stays 0x81, while an old 0x01 typed
            // over with 0x11 becomes 0x11, unflagged.
            const bool wasEdited = (edit.oldBase & 0xC0) == 0x80;
            const bool baseChanges = ((code ^ edit.oldBase) & 0x0F) != 0;
            edit.newBase = (wasEdited || baseChanges) ? std::uint8_t(code | 0x80) : code;
        }
        any = true;
    }
    return any;
}

// Writes the old or the new bases and brings the consensus up to date. With refresh false the
// consensus is recomputed in the contig's data only, and no rows are redrawn.
void CConEditTask::ApplyBases(bool useOld, bool refresh)
{
    CPersistentAlignment* contig = GetItem();
    std::vector<const RowEdit*> written;
    std::int32_t firstColumn = 0;
    std::int32_t lastColumn = -1;
    try {
        for (const RowEdit& edit : rows_) {
            if (edit.position < 0)
                continue;
            const std::uint8_t base = useOld ? edit.oldBase : edit.newBase;
            // Rows that already hold the wanted base are left alone, so a call that changes
            // nothing touches no row and recomputes no consensus.
            if (edit.row->GetData()->GetBaseAt(edit.position, false) == base)
                continue;
            // Entered before the write so that a failed write is covered by the catch block. The
            // pointers stay valid because rows_ does not change during the call.
            written.push_back(&edit);
            if (!edit.row->GetData()->SetBaseAt(edit.position, base))
                throw CException(-50);
            edit.row->Touch(editor_);
            const std::int32_t column = edit.row->GetData()->GetOffset() + edit.position;
            // A last column below the first means nothing has changed yet, so the first change
            // sets both ends.
            if (lastColumn < firstColumn) {
                firstColumn = lastColumn = column;
            } else {
                firstColumn = std::min(firstColumn, column);
                lastColumn = std::max(lastColumn, column);
            }
        }
        if (lastColumn >= firstColumn) {
            if (refresh && editor_ && editor_->GetConsensusRow())
                editor_->GetConsensusRow()->RefreshConsensusRange(firstColumn, lastColumn);
            else
                contig->GetData()->RecomputeConsensus(firstColumn, lastColumn - firstColumn + 1);
        }
    } catch (...) {
        // Put back what was written, so the contig is as it was before this call.
        for (const RowEdit* edit : written)
            (void)edit->row->GetData()->SetBaseAt(edit->position, useOld ? edit->newBase : edit->oldBase);
        if (lastColumn >= firstColumn)
            contig->GetData()->RecomputeConsensus(firstColumn, lastColumn - firstColumn + 1);
        throw;
    }
    if (refresh && editor_ && editor_->GetBaseList() && lastColumn >= firstColumn) {
        CBaseList* rows = editor_->GetBaseList();
        rows->RedrawCellRange(1, firstColumn, contig->CountChildren(), lastColumn);
    }
}

// May be called again with another code: the old bases stay as first recorded, so one undo goes
// back past all the retyping.
void CConEditTask::Retype(std::uint8_t code, bool refresh)
{
    if (SetNewBases(code))
        ApplyBases(false, refresh);
}

void CConEditTask::SelectRecordedRange()
{
    CPersistentAlignment* item = selectedItem_.Get();
    if (!editor_ || !item)
        return;
    // The range was recorded in contig columns; the editor selects in the item's own positions.
    const std::int32_t offset = item == GetItem() ? 0 : item->GetData()->GetOffset();
    // Columns 120 to 125 in a fragment at offset 100 become its positions 20 to 25; the contig's
    // own columns need no shift.
    editor_->SelectBaseRange(item, start_ - offset, end_ - offset);
}

void CConEditTask::Undo()
{
    // Positions were recorded for one orientation of the contig, so it is restored before anything
    // is selected or written; if that fails, the bases stay as they are.
    if (!RestoreOrientation())
        return;
    SelectRecordedRange();
    ApplyBases(true, true);
    CContigEditTask::Undo();
}

void CConEditTask::Redo()
{
    if (!RestoreOrientation())
        return;
    SelectRecordedRange();
    // Writes the new bases kept from the last SetNewBases, so the question about editing a
    // reference sequence is not asked again.
    ApplyBases(false, true);
    CContigEditTask::Undo();
}
