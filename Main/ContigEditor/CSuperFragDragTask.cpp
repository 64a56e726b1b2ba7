/*
 * Moves the selected fragments of a contig as one block, following the mouse in the fragment rows
 * or dropping an outline in the overview. InitFragmentDrag and then PrepareRows must run before a
 * drag, since every later step works from rows_. A drag turns mouse columns into working offsets,
 * takes the smallest of them off all rows, and shifts each fragment by the difference from where
 * it stands. The rows drag refreshes little while the mouse moves and leaves the hole check and
 * the full recomputation to the release. Undo and Redo share one restore that reads different
 * members of the recorded state.
 */
#include "Main/ContigEditor/CSuperFragDragTask.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CBaseNumPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/COverviewPane.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <limits>

namespace {

constexpr char kBullet = '\xA5'; // in the editor's Mac OS Roman texts

// An empty row has an offset but covers no column, so it must not decide where column 0 lies.
bool HasBases(CPersistentAlignment& row)
{
    return row.GetData()->GetStoredLength(false) > 0;
}

} // namespace

std::string UncoveredColumnsText()
{
    // The resource is a Pascal string: the first byte holds the length and the text follows it, so
    // a length byte of 5 means the five characters from offset 1. Both the handle and the pointer
    // in it are tested, because a purged resource leaves a handle that points to nothing.
    if (StringHandle text = GetString(CSuperFragDragTask::kUncoveredStatusText); text && *text)
        return std::string(reinterpret_cast<const char*>(*text) + 1, std::size_t((*text)[0]));
    return "Some columns of the contig have no fragment.";
}

CSuperFragDragTask::~CSuperFragDragTask()
{
    // Moving and staying rows are cleared alike. The counted reference in each RowState keeps the
    // item alive even if it has left the contig since.
    for (RowState& state : rows_)
        state.item->SetDisplayFlag(kMovesWithDragFlag, false);
}

bool CSuperFragDragTask::InitFragmentDrag(CConcensusDoc* document)
{
    // The base task is set up before the rows are counted, because the count goes through GetItem.
    InitContigEditTask(kNameIndex, document);
    editor_ = document;
    // Only this line sets recordedRowCount_. Later steps compare it with the current count to
    // notice fragments added or removed, while rowCount_ is taken again by PrepareRows.
    rowCount_ = recordedRowCount_ = CurrentRowCount();
    CPersistentAlignment* contig = GetItem();
    // One unselected row is enough, for the others can then move against it. With none, the
    // normalization takes every shift out again: offsets 0 and 40 moved by 5 become 5 and 45, then
    // 0 and 40.
    for (std::int32_t index = 1; contig && index <= recordedRowCount_; ++index)
        if (!contig->GetChild(index)->HasDisplayFlag(CContigSelection::kRowSelectedFlag))
            return true;
    StandardNoticeFromString(kAlertNoteAlert, "Every fragment of the contig is selected: moving them all together leaves "
                                              "the alignment as it is.");
    return false;
}

// A task without a contig counts as having no rows.
std::int32_t CSuperFragDragTask::CurrentRowCount() const
{
    CPersistentAlignment* contig = GetItem();
    return contig ? contig->CountChildren() : 0;
}

bool CSuperFragDragTask::CanContinue(CConcensusDoc* document) const
{
    CPersistentAlignment* contig = GetItem();
    // The count is compared before the loop, which indexes the children up to the recorded number.
    if (!contig || document != editor_ || CurrentRowCount() != recordedRowCount_)
        return false;
    for (std::int32_t index = 1; index <= recordedRowCount_; ++index) {
        CPersistentAlignment* row = contig->GetChild(index);
        // PrepareRows made the two flags equal, so a difference means the selection changed since.
        // If rows 2 and 3 were dragged and only row 3 is selected now, row 2 carries one flag
        // without the other and the task cannot go on.
        if (row->HasDisplayFlag(kMovesWithDragFlag) != row->HasDisplayFlag(CContigSelection::kRowSelectedFlag))
            return false;
    }
    return true;
}

// Throws away the earlier record, so the present state becomes the one Undo returns to. A drag
// that continues the task must not call this again, or Undo would reach back only to the start of
// that drag.
void CSuperFragDragTask::PrepareRows()
{
    rows_.clear();
    CPersistentAlignment* contig = GetItem();
    if (!contig)
        return;
    rowCount_ = CurrentRowCount();
    rows_.reserve(std::size_t(rowCount_));
    for (std::int32_t index = 1; index <= rowCount_; ++index) {
        CPersistentAlignment* row = contig->GetChild(index);
        RowState state;
        state.item = HXCounted<CPersistentAlignment>::Share(row);
        state.moves = row->HasDisplayFlag(CContigSelection::kRowSelectedFlag);
        row->SetDisplayFlag(kMovesWithDragFlag, state.moves);
        // Both offsets start at the present one, so restoring a row that no drag has moved shifts
        // nothing. The places below are 1-based, like the indexes of GetChild.
        state.savedOffset = state.workingOffset = row->GetData()->GetOffset();
        state.homeRow = state.newRow = index;
        rows_.push_back(std::move(state));
    }
}

// Works in both directions: -5, 0 and 20 become 0, 5 and 25, and 3 and 10 become 0 and 7.
// Distances between rows stay the same.
void CSuperFragDragTask::NormalizeWorkingOffsets()
{
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    for (const RowState& state : rows_)
        if (HasBases(*state.item))
            smallest = std::min(smallest, state.workingOffset);
    // The maximum is left over when no row has bases; there is then no leftmost row to bring to 0,
    // and the offsets stay as they are.
    if (smallest == 0 || smallest == std::numeric_limits<std::int32_t>::max())
        return;
    // Empty rows are shifted too, so they keep their distance from the others although they had no
    // say in the smallest offset.
    for (RowState& state : rows_)
        state.workingOffset -= smallest;
}

bool CSuperFragDragTask::ApplyWorkingOffsets()
{
    bool moved = false;
    for (RowState& state : rows_) {
        CPersistentAlignment& row = *state.item;
        // Measured from the fragment's own offset at this moment, not from the last working
        // offset, so rows already in place are skipped and the result tells whether anything
        // really moved.
        const std::int32_t delta = state.workingOffset - row.GetData()->GetOffset();
        if (delta == 0)
            continue;
        row.ShiftOffset(delta);
        moved = true;
    }
    return moved;
}

void CSuperFragDragTask::DragRowsToColumn(std::int32_t column)
{
    // The change counts from the last column reached, not from the press: going from 10 to 12 and
    // back to 11 gives +2 and then -1. The new column is stored before the early return, so the
    // next step starts from it.
    const std::int32_t change = column - lastColumn_;
    lastColumn_ = column;
    if (change == 0 || rows_.empty())
        return;
    // Starting from the present offsets carries along what earlier normalizations did. With a
    // moving row at 0 and a still one at 10, a step of -3 gives -3 and 10, normalized to 0 and 13;
    // a following step of +1 gives 1 and 13, normalized to 0 and 12.
    for (RowState& state : rows_)
        state.workingOffset = state.item->GetData()->GetOffset() + (state.moves ? change : 0);
    NormalizeWorkingOffsets();
    if (!ApplyWorkingOffsets())
        return;
    // Stays set until the next drag begins, even if the mouse returns to its first column, so the
    // release still does the full recomputation.
    rowsMoved_ = true;
    CPersistentAlignment* contig = GetItem();
    const bool refitted = NormalizeContig();
    if (!editor_ || !editor_->GetBaseList())
        return;
    // After a refit the editor gets its whole refresh, and the partial consensus update further
    // down is left out.
    if (refitted)
        editor_->RefreshAfterRefit();
    CBaseList& pane = *editor_->GetBaseList();
    pane.InvalidateFrame();
    // A moved reference renumbers the columns.
    if (CBaseNumPane* ruler = editor_->GetBaseNumberPane())
        ruler->InvalidateFrame();
    if (!refitted && editor_->GetConsensusRow()) {
        // While the mouse moves only the visible columns follow; the release recomputes the rest.
        LongPoint first;
        pane.GetCellPosition(&first);
        // The window can reach past the contig's end. With columns 180 to 260 in view and a stored
        // length of 240, the range refreshed is 180 to 239.
        const std::int32_t last = std::min(pane.LastVisibleColumn(), contig->GetData()->GetStoredLength(false) - 1);
        editor_->GetConsensusRow()->RefreshConsensusRange(std::max(first.h, 0), last);
    }
}

bool CSuperFragDragTask::TrackRowsDrag(CBaseDisplayPane& rows, std::int32_t column)
{
    // The starting column must be set before tracking, or the first callback would measure its
    // change from wherever an earlier drag ended.
    BeginRowsDrag(column);
    rows.TrackAlongRow(0, column, [&](std::int32_t reached) { DragRowsToColumn(reached); });
    FinishRowsDrag();
    return rowsMoved_;
}

void CSuperFragDragTask::FinishRowsDrag()
{
    // Nothing moved, nothing to recompute: stamped, the contig would read as edited (and the
    // project as changed) after a click that only selected its read.
    if (!rowsMoved_)
        return;
    // The hole check waits for the release, because its alert would otherwise come up in the
    // middle of the drag.
    UpdateHoleState();
    Finish(false);
}

void CSuperFragDragTask::Finish(bool redrawEverything)
{
    CPersistentAlignment* contig = GetItem();
    if (!contig)
        return;
    (void)NormalizeContig();
    // The whole length and consensus, whatever the refit did: a drag leaves no stale column.
    (void)contig->GetChildExtent();
    // Marks the contig as changed, which is why the callers return early when there was nothing to
    // do.
    contig->Touch(editor_);
    if (editor_) {
        editor_->RefreshAfterRefit();
        // The rows drag passes false because each of its steps has already invalidated the frame.
        // Overview drops and restores pass true, since they can also change the order of the rows.
        if (redrawEverything && editor_->GetBaseList())
            editor_->GetBaseList()->InvalidateFrame();
    }
}

// The member pointer chooses the order: homeRow for the one first recorded, newRow for the one
// after the last drop. Places are filled from 1 upwards, so rows already placed stay put and the
// wanted one comes from further down. To get A B C from C A B, A moves to place 1, giving A C B,
// then B moves to place 2.
void CSuperFragDragTask::ReorderRows(std::int32_t RowState::*place)
{
    CPersistentAlignment* contig = GetItem();
    for (std::int32_t index = 1; index <= std::int32_t(rows_.size()); ++index) {
        const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const RowState& state) { return state.*place == index; });
        if (found == rows_.end())
            continue;
        // A row no longer in the contig has no positive index and is passed over.
        const std::int32_t current = contig->IndexOfChild(*found->item);
        if (current > 0 && current != index)
            contig->MoveChild(current, index);
    }
}

bool CSuperFragDragTask::MoveRowsInOverview(std::int32_t columnChange, std::int32_t rowChange)
{
    grabbed_ = {};
    CPersistentAlignment* contig = GetItem();
    if (!contig || rows_.empty() || (columnChange == 0 && rowChange == 0))
        return false;
    const std::int32_t count = std::int32_t(rows_.size());
    // Places are worked out only while the contig has as many rows as were recorded. The sideways
    // move below does not depend on that.
    if (rowChange != 0 && CurrentRowCount() == recordedRowCount_) {
        // Where each row stands now, and the rows in that order.
        std::vector<RowState*> byIndex(std::size_t(count) + 1, nullptr);
        // The places are read afresh, so a second drop builds on the first, while homeRow keeps
        // the original order for Undo. Entry 0 of byIndex stays unused because places count from
        // 1.
        for (RowState& state : rows_) {
            state.newRow = contig->IndexOfChild(*state.item);
            if (state.newRow >= 1 && state.newRow <= count)
                byIndex[std::size_t(state.newRow)] = &state;
        }
        // Each moving row goes rowChange places and the rows it passes move back by one. Moving
        // rows stop at the edge in their own order: the k-th moving row from that edge stops at
        // place k, so that dragging several rows past the top (or bottom) never turns them round.
        auto shift = [&](std::int32_t from, std::int32_t to, std::int32_t by) {
            for (RowState& state : rows_)
                if (state.newRow >= from && state.newRow <= to)
                    state.newRow += by;
        };
        std::int32_t moved = 0;
        if (rowChange < 0) {
            // Going up, the topmost moving row goes first, so the shifts it causes end above the
            // next moving row and leave that row's place unchanged until its turn.
            for (std::int32_t index = 1; index <= count; ++index) {
                RowState* state = byIndex[std::size_t(index)];
                if (!state || !state->moves)
                    continue;
                ++moved;
                const std::int32_t from = state->newRow;
                // For rows A B C D E with C and D moving by -3, C gets max(1, 0) = 1 and A and B
                // slide to 2 and 3; D gets max(2, 1) = 2 and they slide to 3 and 4. The result is
                // C D A B E. A row already at its edge has goal equal to from, and the shifted
                // range is empty.
                const std::int32_t goal = std::max(moved, from + rowChange);
                shift(goal, from - 1, +1);
                state->newRow = goal;
            }
        } else {
            // Going down is the mirror image, with the lowest moving row first.
            for (std::int32_t index = count; index >= 1; --index) {
                RowState* state = byIndex[std::size_t(index)];
                if (!state || !state->moves)
                    continue;
                ++moved;
                const std::int32_t from = state->newRow;
                // For A B C D E with B and C moving by +3, C gets min(5, 6) = 5 and B gets min(4,
                // 5) = 4, which leaves A D E B C.
                const std::int32_t goal = std::min(count - moved + 1, from + rowChange);
                shift(from + 1, goal, -1);
                state->newRow = goal;
            }
        }
        ReorderRows(&RowState::newRow);
    }
    if (columnChange != 0) {
        // A moving row without bases does not take the column change here; the normalization alone
        // can alter its offset.
        for (RowState& state : rows_)
            state.workingOffset = state.item->GetData()->GetOffset() + (state.moves && HasBases(*state.item) ? columnChange : 0);
        NormalizeWorkingOffsets();
        (void)ApplyWorkingOffsets();
    }
    UpdateHoleState();
    Finish(true);
    return true;
}

std::string CSuperFragDragTask::FeedbackText(std::int32_t columnChange) const
{
    const RowState* single = nullptr;
    std::int32_t moving = 0;
    for (const RowState& state : rows_)
        if (state.moves) {
            ++moving;
            // Holds the last moving row found. FeedbackLine uses the name and offset only when
            // exactly one row moves, and then it is that row.
            single = &state;
        }
    return FeedbackLine(moving, single ? single->item->GetName() : std::string(),
                        single ? single->item->GetData()->GetOffset() : 0, columnChange, GetItem());
}

std::string CSuperFragDragTask::FeedbackLine(std::int32_t moving, const std::string& name, std::int32_t firstColumn,
                                             std::int32_t columnChange, CPersistentAlignment* contig)
{
    std::string text = {kBullet, ' '};
    text += "Moving ";
    text += moving == 1 ? name : std::to_string(moving) + " fragments";
    if (columnChange != 0) {
        text += columnChange < 0 ? " left " : " right ";
        // Widened to 64 bits before the sign is turned, because the smallest 32-bit value has no
        // positive counterpart in 32 bits.
        text += std::to_string(columnChange < 0 ? -std::int64_t(columnChange) : std::int64_t(columnChange));
        text += " bases";
        if (moving == 1) {
            // A row dragged past the left edge ends at column 0 while the others are pushed right,
            // so one at column 4 moved left by 10 is announced at column 0.
            const std::int32_t column = std::max(0, firstColumn + columnChange);
            // Without a contig the length is 0, so the column is never below it and the contig is
            // not used for the number. Columns count from 0 and the text from 1: past the end,
            // column 250 reads as 251.
            const std::int32_t length = contig ? contig->GetData()->GetStoredLength(false) : 0;
            text += " to position ";
            // Past the contig's end there is no numbered column yet: the count of columns goes on.
            text += column < length ? contig->GetPositionString(column, false) : std::to_string(std::int64_t(column) + 1);
        }
    }
    text += ' ';
    text += kBullet;
    return text;
}

bool CSuperFragDragTask::TrackOverviewDrag(COverviewPane* overview, Point start, const Rect& limits, EventModifiers modifiers)
{
    if (!overview)
        return false;
    // Set only while the outline is being tracked; DrawDragFeedback does nothing without it.
    feedbackTarget_ = overview;
    dragStart_ = start;
    RgnHandle outline = NewRgn();
    overview->BuildDragOutline(outline, grabbed_.Get());
    grabbed_ = {};
    Point mouse = start;
    overview->Prepare();
    const std::int32_t offset =
        DragRegionOutline(&mouse, outline, limits, (modifiers & shiftKey) ? kDragFirstAxis : kDragFree,
                          [this](std::int32_t packed) { DrawDragFeedback(std::int16_t(packed & 0xFFFF)); });
    DisposeRgn(outline);
    // The band goes back to blank with the drag.
    overview->Prepare();
    Rect band = overview->GetDrawingFrame();
    band.bottom = SInt16(band.top + COverviewPane::kFeedbackBandHeight);
    EraseRect(&band);
    feedbackTarget_ = nullptr;
    if (offset == 0)
        return false;
    // The result packs two signed 16-bit distances, vertical in the high half and horizontal in
    // the low half: 0xFFFE0005 means two pixels up and five to the right. The casts to 16 bits
    // bring back the signs.
    const Point end{SInt16(start.v + std::int16_t(std::uint32_t(offset) >> 16)), SInt16(start.h + std::int16_t(offset & 0xFFFF))};
    std::int32_t rowChange = 0, columnChange = 0;
    overview->ConvertDrag(start, end, &rowChange, &columnChange);
    return MoveRowsInOverview(columnChange, rowChange);
}

void CSuperFragDragTask::DrawDragFeedback(std::int32_t horizontalOffset)
{
    COverviewPane* overview = feedbackTarget_;
    if (!overview)
        return;
    std::int32_t rowChange = 0, columnChange = 0;
    // The vertical position stays at the start, so only the column change matters here; the row
    // change is not shown in the line.
    overview->ConvertDrag(dragStart_, Point{dragStart_.v, SInt16(dragStart_.h + horizontalOffset)}, &rowChange, &columnChange);
    std::string name;
    std::int32_t firstColumn = 0;
    const std::int32_t moving = overview->GetDragInfo(&name, &firstColumn);
    std::string line = FeedbackLine(moving, name, firstColumn, columnChange, overview->GetContig());
    // Keeps the length well within the 16-bit counts passed to TextWidth and DrawText.
    if (line.size() > 255)
        line.resize(255);
    lastFeedback_ = line;
    overview->Prepare();
    Rect band = overview->GetDrawingFrame();
    band.bottom = SInt16(band.top + COverviewPane::kFeedbackBandHeight);
    // The pen mode belongs to the port, so it is read before the band is drawn and put back
    // afterwards for whatever draws there next.
    const SInt16 savedMode = [] {
        GrafPtr port = nullptr;
        GetPort(&port);
        return port ? port->pnMode : SInt16(patCopy);
    }();
    PenMode(patCopy);
    // The whole band is erased first, or the end of a longer earlier line would remain beside a
    // shorter one.
    EraseRect(&band);
    TextSize(9);
    const SInt16 width = TextWidth(line.data(), 0, SInt16(line.size()));
    // Centred, but starting at least 3 pixels inside the band. In a band from 0 to 200, a width of
    // 100 starts at 50, while a width of 240 would start at -20 and is put at 3, running off the
    // right side instead.
    const SInt16 left = std::max<SInt16>(SInt16(band.left + 3), SInt16((band.left + band.right) / 2 - width / 2));
    MoveTo(left, SInt16(band.bottom - 2));
    DrawText(line.data(), 0, SInt16(line.size()));
    PenMode(savedMode);
}

void CSuperFragDragTask::UpdateHoleState()
{
    CPersistentAlignment* contig = GetItem();
    if (!contig)
        return;
    CPersistentAlignment::ContigLayout layout;
    (void)contig->CheckContigLayout(layout);
    if (layout.holes) {
        // Nothing here resets warned_, so the alert appears at most once per task, even when Undo
        // and Redo close and reopen the hole.
        if (!warned_) {
            warned_ = true;
            StandardNoticeFromString(kAlertCautionAlert, "The fragments no longer overlap everywhere: some columns of the "
                                                         "contig have no fragment in them.");
        }
        if (editor_)
            editor_->SetStandingStatus(UncoveredColumnsText());
        // The icon is computed again only when the flag really changes, here and in the branch
        // without holes.
        if (!contig->HasDisplayFlag(kUncoveredColumnFlag)) {
            contig->SetDisplayFlag(kUncoveredColumnFlag, true);
            (void)contig->ComputeIconID();
        }
        return;
    }
    if (contig->HasDisplayFlag(kUncoveredColumnFlag)) {
        contig->SetDisplayFlag(kUncoveredColumnFlag, false);
        (void)contig->ComputeIconID();
    }
    if (editor_)
        editor_->SetStandingStatus({});
}

// The two member pointers say which recorded offset and which recorded place to go back to.
void CSuperFragDragTask::RestoreRows(std::int32_t RowState::*offset, std::int32_t RowState::*place)
{
    CPersistentAlignment* contig = GetItem();
    if (!contig)
        return;
    for (RowState& state : rows_) {
        // A row that left the contig since is not moved inside another.
        if (contig->IndexOfChild(*state.item) <= 0)
            continue;
        // Offsets are restored as absolute values, so it does not matter how many drags lie
        // between, and a row already there is not shifted.
        const std::int32_t delta = state.*offset - state.item->GetData()->GetOffset();
        if (delta != 0)
            state.item->ShiftOffset(delta);
    }
    // With rows added or removed, the recorded places no longer describe the contig's order, so
    // only the offsets are restored.
    if (CurrentRowCount() == recordedRowCount_)
        ReorderRows(place);
    UpdateHoleState();
    Finish(true);
}

// Returns to what PrepareRows recorded, so one call takes back every drag made since then.
void CSuperFragDragTask::Undo()
{
    RestoreRows(&RowState::savedOffset, &RowState::homeRow);
    CContigEditTask::Undo();
}

void CSuperFragDragTask::Redo()
{
    // What the drags left: the rows drag keeps the working offsets at the rows' places, the
    // overview drop its new row order.
    RestoreRows(&RowState::workingOffset, &RowState::newRow);
    CContigEditTask::Undo();
}
