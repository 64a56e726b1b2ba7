/*
 * Copies one fragment's bases over the other rows of the contig within a selected range, and can
 * take that back. InitBaseMatchTask fixes the model row and the range and saves what the other
 * rows hold there; it has to succeed before MatchOtherRows runs, because WriteRows uses the model
 * without testing it. Matching and restoring share WriteRows and differ only in the base wanted at
 * each place. The model's range is kept in its own positions and the saved rows in contig columns,
 * with the row offsets converting between them.
 */
#include "Main/ContigEditor/CConBaseMatchTask.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/Alerts.h"

#include <algorithm>

bool CConBaseMatchTask::InitBaseMatchTask(CConcensusDoc* document)
{
    InitContigEditTask(kNameIndex, document);
    editor_ = document;
    CContigSelection* selection = document ? document->GetContigSelection() : nullptr;
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (!selection || !selection->GetBaseSelection(&item, &start, &end)) {
        StandardNoticeFromString(kAlertNoteAlert, "Select the bases to change first.");
        return false;
    }
    std::int32_t from = 0, to = -1;
    // The contig itself cannot be the model, so a consensus selection ends here, as does a
    // selection that covers none of the item's bases.
    if (!item || item == GetItem() || !selection->GetRangeInItem(item, &from, &to, nullptr, nullptr) || to < from)
        return false;
    model_ = HXCounted<CPersistentAlignment>::Share(item);
    start_ = from;
    end_ = to;
    SaveOtherRows();
    return true;
}

bool CConBaseMatchTask::IsSameSelection() const
{
    CContigSelection* selection = editor_ ? editor_->GetContigSelection() : nullptr;
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (!selection || !selection->GetBaseSelection(&item, &start, &end) || item != model_.Get())
        return false;
    // The selection is given in contig columns but the task keeps row positions, so its range is
    // converted before the two are compared.
    std::int32_t first = 0, last = 0;
    SelectedColumns(&first, &last);
    return start == first && end == last;
}

void CConBaseMatchTask::SelectedColumns(std::int32_t* first, std::int32_t* last) const
{
    const std::int32_t offset = model_ ? model_->GetData()->GetOffset() : 0;
    *first = start_ + offset;
    *last = end_ + offset;
}

void CConBaseMatchTask::SaveOtherRows()
{
    rows_.clear();
    CPersistentAlignment* contig = GetItem();
    std::int32_t first = 0, last = 0;
    SelectedColumns(&first, &last);
    // Children are numbered from 1, and the model row is left out because it is the source.
    for (std::int32_t index = 1; index <= contig->CountChildren(); ++index) {
        CPersistentAlignment* row = contig->GetChild(index);
        if (!row || row == model_.Get() || row->GetData()->IsReferenceSequence())
            continue;
        // The row's base span: the columns its kept bases occupy.
        const std::int32_t offset = row->GetData()->GetOffset();
        // For selected columns 100 to 109 and a row at offset 105 with 50 bases, the overlap is
        // columns 105 to 109, saved from the row's positions 0 to 4. Rows without overlap get no
        // entry, so WriteRows never visits them.
        const std::int32_t from = std::max(first, offset);
        const std::int32_t to = std::min(last, offset + row->GetData()->GetStoredLength(false) - 1);
        if (from > to)
            continue;
        RowSave save;
        save.row = row;
        save.firstColumn = from;
        save.saved.resize(std::size_t(to - from + 1));
        for (std::int32_t column = from; column <= to; ++column)
            save.saved[std::size_t(column - from)] = row->GetData()->GetBaseAt(column - offset, false);
        rows_.push_back(std::move(save));
    }
}

// Works from the saved bases in both directions: restoring wants them back as they were, flags
// included, and matching uses them to decide which places differ. If anything throws, the bases
// already written are put back and the exception goes on to the caller.
void CConBaseMatchTask::WriteRows(bool match)
{
    CPersistentAlignment* contig = GetItem();
    const std::int32_t modelOffset = model_->GetData()->GetOffset();
    struct Written {
        CPersistentAlignment* row;
        std::int32_t position;
        std::uint8_t before;
    };
    std::vector<Written> written;
    std::int32_t firstColumn = 0, lastColumn = -1;
    try {
        for (const RowSave& save : rows_) {
            const std::int32_t offset = save.row->GetData()->GetOffset();
            bool touched = false;
            for (std::size_t k = 0; k < save.saved.size(); ++k) {
                const std::int32_t column = save.firstColumn + std::int32_t(k);
                const std::int32_t position = column - offset;
                const std::uint8_t current = save.row->GetData()->GetBaseAt(position, false);
                std::uint8_t wanted = save.saved[k];
                if (match) {
                    // The comparison takes the low six bits only, so a row holding 0x81 against a
                    // model of 0x01 counts as equal and keeps its flag. Where they differ, a saved
                    // 0x01 and a model of 0x02 give 0x82.
                    const std::uint8_t model = model_->GetData()->GetBaseAt(column - modelOffset, false);
                    // Only where the bases differ does the row take the model's, marked as edited.
                    if ((model & 0x3F) == (save.saved[k] & 0x3F))
                        continue;
                    wanted = std::uint8_t((model & 0x3F) | 0x80);
                }
                // A place that already holds the wanted base is not written, so it neither touches
                // the row nor widens the range to recompute.
                if (current == wanted)
                    continue;
                // Noted before the write, so that the undoing in the catch block also covers a
                // write that failed.
                written.push_back({save.row, position, current});
                if (!save.row->GetData()->SetBaseAt(position, wanted))
                    throw CException(-50);
                touched = true;
                // The range starts empty, as 0 to -1; the first change sets both ends and later
                // ones widen it.
                firstColumn = lastColumn < firstColumn ? column : std::min(firstColumn, column);
                lastColumn = std::max(lastColumn, column);
            }
            if (touched)
                save.row->Touch(editor_);
        }
        // Still inside the try block, so a failure while the consensus is worked out also puts the
        // bases back. RefreshConsensusRange takes the last column, RecomputeConsensus a count:
        // columns 105 to 109 are passed as 105 and 5.
        if (lastColumn >= firstColumn) {
            if (editor_ && editor_->GetConsensusRow())
                editor_->GetConsensusRow()->RefreshConsensusRange(firstColumn, lastColumn);
            else
                contig->GetData()->RecomputeConsensus(firstColumn, lastColumn - firstColumn + 1);
        }
    } catch (...) {
        // Everything written so far goes back: the contig is left as it was.
        for (auto it = written.rbegin(); it != written.rend(); ++it)
            (void)it->row->GetData()->SetBaseAt(it->position, it->before);
        if (lastColumn >= firstColumn)
            contig->GetData()->RecomputeConsensus(firstColumn, lastColumn - firstColumn + 1);
        throw;
    }
    if (editor_ && editor_->GetBaseList() && lastColumn >= firstColumn)
        editor_->GetBaseList()->RedrawCellRange(1, firstColumn, contig->CountChildren(), lastColumn);
}

void CConBaseMatchTask::MatchOtherRows()
{
    CursorAnimator::Spin();
    WriteRows(true);
    CursorAnimator::ShowArrow();
}

void CConBaseMatchTask::RestoreOtherRows()
{
    WriteRows(false);
    CursorAnimator::ShowArrow();
}

void CConBaseMatchTask::Undo()
{
    // The orientation comes first because the saved columns and positions only fit the contig as
    // it was turned when they were recorded. If it cannot be restored, nothing is changed.
    if (!RestoreOrientation() || !model_)
        return;
    if (editor_)
        editor_->SelectBaseRange(model_.Get(), start_, end_);
    RestoreOtherRows();
    CContigEditTask::Undo();
}

void CConBaseMatchTask::Redo()
{
    if (!RestoreOrientation() || !model_)
        return;
    if (editor_)
        editor_->SelectBaseRange(model_.Get(), start_, end_);
    // The model's bases are read again here, not kept from the first run; the saved rows still
    // decide which places differ.
    MatchOtherRows();
    CContigEditTask::Undo();
}
