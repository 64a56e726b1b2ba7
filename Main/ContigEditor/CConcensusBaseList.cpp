/*
 * Keeps the contig's consensus row in step with its columns and turns clicks, keys and deletions
 * on it into work on the selection and the rows above. Refreshes recompute the consensus before
 * they redraw, and the redraws pass the same columns on to the base map. DeleteBases picks the
 * inherited deletion or the one that keeps a reference's bases; the latter cuts the selection into
 * runs with PresenceAt and handles each by selecting it first, because the inherited deletion and
 * typing act on selection_. Columns count from 0, children from 1, and ranges include both ends.
 */
#include "Main/ContigEditor/CConcensusBaseList.h"

#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/CInsertDeleteTasks.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Platform/Events.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

void CConcensusBaseList::InitConcensusBaseList(CConcensusDoc* document, CContigSelection* selection, CPersistentAlignment* contig,
                                               CBaseList* fragmentRows)
{
    InitBaseDisplayPane(document, selection, contig);
    fragmentRows_ = fragmentRows;
    // The mask clears this single bit and leaves the other pane flags as the inherited set-up left
    // them, so it has to follow that call.
    paneFlags_ = std::uint8_t(paneFlags_ & ~kRowsShiftedByOffset);
}

void CConcensusBaseList::RefreshConsensusRange(std::int32_t first, std::int32_t last)
{
    // An empty range, with last below first, does nothing: no recomputation, no stamp, no redraw.
    if (!item_ || last < first)
        return;
    // The model takes a start and a count, so columns 4 to 9 are passed as 4 and 6. It runs before
    // the redraw, or the old bases would be drawn.
    item_->GetData()->RecomputeConsensus(first, last - first + 1);
    item_->Touch(document_);
    RedrawCellRange(cellBounds_.top, first, cellBounds_.top, last);
}

// Unlike RefreshConsensusRange this does not touch the contig, so refreshing a cell does not by
// itself mark a change by the document.
void CConcensusBaseList::RefreshCell(std::int32_t column)
{
    if (!item_)
        return;
    item_->GetData()->RecomputeConsensus(column, 1);
    RedrawCell(LongPoint{cellBounds_.top, column});
}

void CConcensusBaseList::RedrawCell(const LongPoint& cell)
{
    CBaseDisplayPane::RedrawCell(cell);
    if (baseMap_) {
        LongRect bounds{};
        baseMap_->GetCellBounds(&bounds);
        // The map has row bounds of its own, so only the column is carried over from the consensus
        // cell.
        baseMap_->RedrawCell(LongPoint{bounds.top, cell.h});
    }
}

void CConcensusBaseList::RedrawCellRange(std::int32_t row1, std::int32_t column1, std::int32_t row2, std::int32_t column2)
{
    CBaseDisplayPane::RedrawCellRange(row1, column1, row2, column2);
    if (baseMap_) {
        LongRect bounds{};
        baseMap_->GetCellBounds(&bounds);
        baseMap_->RedrawCellRange(bounds.top, column1, bounds.top, column2);
    }
}

// With rows 5 to 14 visible, Page Down gives 14, Page Up gives 5 - 9 = -4, and the arrows give 4
// and 6. The caller must clamp the result. For other keys newTop is left unwritten.
bool CConcensusBaseList::RowsTopAfterKey(char character, std::uint8_t keyCode, std::int32_t top, std::int32_t bottom,
                                         std::int32_t* newTop)
{
    constexpr std::uint8_t kPageUpKey = 0x74, kPageDownKey = 0x79;
    constexpr unsigned char kUpArrow = 0x1E, kDownArrow = 0x1F;
    const auto key = static_cast<unsigned char>(character);
    if (keyCode == kPageDownKey)
        *newTop = bottom;
    else if (keyCode == kPageUpKey)
        *newTop = top - (bottom - top);
    else if (key == kUpArrow)
        *newTop = top - 1;
    else if (key == kDownArrow)
        *newTop = top + 1;
    else
        return false;
    return true;
}

void CConcensusBaseList::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    const bool command = event && (event->modifiers & cmdKey);
    std::int32_t top = 0;
    LongPoint position{};
    if (fragmentRows_)
        fragmentRows_->GetCellPosition(&position);
    // With Command held the key skips the scrolling and goes to the inherited handler, as does
    // every key while there are no fragment rows.
    if (!command && fragmentRows_ && RowsTopAfterKey(character, keyCode, position.v, fragmentRows_->LastVisibleRow(), &top)) {
        LongRect rows{};
        fragmentRows_->GetCellBounds(&rows);
        // The inner max keeps the upper limit from falling below the lower one when there are no
        // rows, which std::clamp does not allow. The column is passed unchanged.
        fragmentRows_->ScrollToCell(LongPoint{std::clamp(top, rows.top, std::max(rows.top, rows.bottom)), position.h}, true);
        return;
    }
    CBaseDisplayPane::HandleKeyDown(character, keyCode, event);
}

// A point outside the cells gives the nearest cell, so a drag past either end still reaches the
// first or last column.
void CConcensusBaseList::PointToCell(const LongPoint& framePoint, LongPoint* cell)
{
    CBaseDisplayPane::PointToCell(framePoint, cell);
    cell->v = std::clamp(cell->v, cellBounds_.top, std::max(cellBounds_.top, cellBounds_.bottom));
    cell->h = std::clamp(cell->h, cellBounds_.left, std::max(cellBounds_.left, cellBounds_.right));
}

void CConcensusBaseList::DoClickCell(std::int32_t row, std::int32_t column, Point where, EventModifiers modifiers, UInt32 when)
{
    // Like the fragment rows, the consensus row takes the keys on a click, so Delete and Tab
    // act on the consensus columns just selected.
    (void)BecomeTarget(true);
    (void)where;
    (void)when;
    if (!ClickTakenAt(row, column))
        return;
    std::int32_t first = 0, last = -1;
    const bool selected = selection_->GetRangeIn(item_, &first, &last);
    if ((modifiers & controlKey) && selected && column >= first && column <= last)
        return; // the contextual menu acts on the selection as it is
    // Shift extends from the far end. With 10 to 20 selected, a click at 5 anchors at 20, while a
    // click at 15 or 30 anchors at 10.
    std::int32_t anchor = column;
    if ((modifiers & shiftKey) && selected)
        anchor = column < first ? last : first;
    selection_->SelectConsensusRange(anchor, column);
    // The lambda holds anchor by reference, so it must not be kept beyond this call.
    TrackAlongRow(row, column, [&](std::int32_t reached) { selection_->SelectConsensusRange(anchor, reached); });
}

namespace {

// The low four bits of 16 are zero, so IsGapByte takes the typed code for a gap.
constexpr std::uint8_t kTypedGapCode = 16;
// Gaps of a read in a run at least this long are the read's absence, not its bases.
constexpr std::int32_t kLongGapRun = 10;

// Only the low four bits count, so an edited gap (0x80) is still a gap and an edited base such as
// 0x81 is not.
bool IsGapByte(std::uint8_t base)
{
    return (base & 0x0F) == 0;
}

} // namespace

std::vector<bool> CConcensusBaseList::PresenceAt(CPersistentAlignment& contig, std::int32_t column)
{
    std::vector<bool> present;
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index) {
        CPersistentAlignmentData& data = *contig.GetChild(index)->GetData();
        // Positions are relative to the child's offset: with offset 100, column 130 is position
        // 30.
        const std::int32_t position = column - data.GetOffset(), length = data.GetStoredLength(false);
        bool has = position >= 0 && position < length;
        if (has && IsGapByte(data.GetBaseAt(position, false))) {
            // The run is measured outward from the column in both directions. A run of 9 gaps
            // still counts as present; one of 10 does not.
            std::int32_t from = position, to = position;
            while (from > 0 && IsGapByte(data.GetBaseAt(from - 1, false)))
                --from;
            while (to + 1 < length && IsGapByte(data.GetBaseAt(to + 1, false)))
                ++to;
            has = to - from + 1 < kLongGapRun;
        }
        present.push_back(has);
    }
    return present;
}

bool CConcensusBaseList::DeleteBases(std::int16_t mode, bool confirmed)
{
    CPersistentAlignment* reference = item_ && item_->IsContig() ? item_->GetReferenceItem() : nullptr;
    std::int32_t first = 0, last = -1, from = 0, to = -1;
    if (!reference || !selection_ || selection_->GetKind() != CContigSelection::kConsensus ||
        !selection_->GetRangeIn(item_, &first, &last) || last < first ||
        !selection_->GetRangeInItem(reference, &from, &to, nullptr, nullptr))
        return CBaseDisplayPane::DeleteBases(mode, confirmed);
    // Asked ahead of both kinds of deletion, so a refusal leaves the contig and the selection as
    // they were.
    if (CContigDeleteBasesTask::RefusedAsEmptyingAFragment(*selection_, *item_))
        return false;
    bool referenceBases = false;
    // The reference's part is cut to its stored bases at both ends before it is read. One base
    // that is no gap is enough to need the careful deletion.
    for (std::int32_t position = std::max(from, 0); position <= to && position < reference->GetData()->GetStoredLength(false);
         ++position)
        referenceBases = referenceBases || !IsGapByte(reference->GetData()->GetBaseAt(position, false));
    if (!referenceBases) {
        SuspendedTraceWindowUpdates held(document_);
        return CBaseDisplayPane::DeleteBases(mode, confirmed);
    }
    return DeleteKeepingReferenceBases(*reference, first, last);
}

bool CConcensusBaseList::DeleteKeepingReferenceBases(CPersistentAlignment& reference, std::int32_t first, std::int32_t last)
{
    CPersistentAlignment& contig = *item_;
    std::int32_t referenceRow = -1;
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
        if (contig.GetChild(index) == &reference)
            referenceRow = index - 1;
    if (referenceRow < 0)
        return CBaseDisplayPane::DeleteBases(CInsertDeleteParent::kDeleteClosingFromRight, true);
    // Runs of columns with one presence pattern, left to right.
    struct Run {
        std::int32_t first, last;
        bool reference, others;
    };
    std::vector<Run> runs;
    std::vector<bool> previous;
    for (std::int32_t column = first; column <= last; ++column) {
        std::vector<bool> present = PresenceAt(contig, column);
        // A new run starts where any row's presence changes. With other reads throughout and the
        // reference missing only at 13, columns 10 to 15 give runs 10 to 12, 13, and 14 to 15.
        if (!runs.empty() && present == previous) {
            runs.back().last = column;
            continue;
        }
        bool others = false;
        for (std::size_t row = 0; row < present.size(); ++row)
            others = others || (present[row] && std::int32_t(row) != referenceRow);
        runs.push_back(Run{column, column, bool(present[std::size_t(referenceRow)]), others});
        previous = std::move(present);
    }
    // Only the reference has bases from the first column to past the selection: nothing of it
    // can go from here.
    if (runs.size() == 1 && runs.front().reference && !runs.front().others) {
        StandardNoticeFromString(kAlertStopAlert, "The Reference Sequence cannot be changed from the Consensus.  To delete "
                                                  "these bases, you must do so from the Reference Sequence.");
        return false;
    }
    if (!StandardAlertFromString(kAlertCautionAlert, true, true, "The Undo command is not available for this deletion. Continue?"))
        return false;
    // Every run selects its columns: the traces catch up once, with the columns that remain.
    SuspendedTraceWindowUpdates held(document_);
    // From the right end back, so that a run taken out never moves the columns still to come.
    std::int32_t remaining = last - first + 1;
    // In that example 14 and 15 get gaps, 13 is taken out, then 10 to 12 get gaps. Remaining falls
    // from 6 to 5 and columns 10 to 14 end up selected. A run where only the reference has bases
    // matches neither branch and stays.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (!run->reference) {
            selection_->SelectConsensusRange(run->first, run->last);
            // Columns are subtracted only when the deletion reports success, so the final refresh
            // covers what is really left.
            if (CBaseDisplayPane::DeleteBases(CInsertDeleteParent::kDeleteClosingFromRight, true))
                remaining -= run->last - run->first + 1;
        } else if (run->others) {
            // Typing writes only at the first position of a row's selected part, so each column
            // needs a selection of its own.
            for (std::int32_t column = run->first; column <= run->last; ++column) {
                selection_->SelectConsensusRange(column, column);
                (void)TypeBase(kTypedGapCode, true);
            }
        }
    }
    // Each step above left a task of its own; undoing the last of them alone would leave the
    // contig half restored, so none is kept.
    SetUndoTask(nullptr);
    if (remaining > 0) {
        RefreshConsensusRange(first, first + remaining - 1);
        selection_->SelectConsensusRange(first, first + remaining - 1);
    } else {
        // With no columns left, the selection falls on the column before the gap, or on column 0
        // at the contig's start.
        selection_->SelectConsensusRange(std::max(first - 1, 0), std::max(first - 1, 0));
    }
    return true;
}
