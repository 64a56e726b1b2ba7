/*
 * Moves a selected block of bases along its fragment as an undoable edit. InitBaseDragTask records
 * the block's place, its codes and whatever confidences and trace positions go with them. Drag
 * steps, FinishDrag, Undo and Redo then all go through MoveBlockTo, which takes the block out,
 * puts it in elsewhere and refreshes selection, consensus and rows. Two kinds of numbers run side
 * by side: start_ and end_ are contig columns that travel with the block, while homePosition_ and
 * currentPosition_ are positions within the fragment. InitBaseDragTask must have answered true
 * first, since the moves rely on fragment_.
 */
#include "Main/ContigEditor/CBaseDragTask.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/Events.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kEditedFlag = 0x80;
constexpr std::int16_t kReferenceQuestionList = 4101;
constexpr std::int16_t kReferenceMoveQuestion = 5;
// Columns of consensus refreshed beyond the block's old and new place.
constexpr std::int32_t kConsensusMargin = 9;

// The mask drops the two top bits, so a gap is recognised with or without kEditedFlag: 0x10 and
// 0x90 both count.
bool IsGap(std::uint8_t code)
{
    return (code & 0x3F) == 0x10;
}

} // namespace

// With bases 120 to 122 selected in a fragment at offset 100 and the mouse at column 121,
// grabOffset_ becomes 1, homePosition_ 20 and the saved count 3.
bool CBaseDragTask::InitBaseDragTask(CConcensusDoc* document, std::int32_t mouseColumn)
{
    InitContigEditTask(kNameIndex, document);
    editor_ = document;
    CContigSelection* selection = document ? document->GetContigSelection() : nullptr;
    CPersistentAlignment* item = nullptr;
    if (!selection || !selection->GetBaseSelection(&item, &start_, &end_)) {
        StandardNoticeFromString(kAlertNoteAlert, "Select the bases to change first.");
        return false;
    }
    if (!item || selection->GetKind() != CContigSelection::kFragmentBases)
        return false;
    fragment_ = HXCounted<CPersistentAlignment>::Share(item);
    CPersistentAlignmentData& data = *item->GetData();
    grabOffset_ = mouseColumn - start_;
    homePosition_ = currentPosition_ = start_ - data.GetOffset();
    const std::int32_t count = end_ - start_ + 1;
    savedBases_.assign(std::size_t(count), 0);
    (void)data.ReadBases(savedBases_.data(), homePosition_, count, false);
    // A saved array stays empty when the fragment has no data of its kind; MoveBlockTo compares
    // sizes before it writes one back.
    if (data.HasConfidences()) {
        savedConfidences_.assign(std::size_t(count), 0);
        data.ReadConfidences(homePosition_, count, savedConfidences_.data(), false);
    }
    if (data.HasSecondaryConfidences()) {
        savedSecondConfidences_.assign(std::size_t(count), 0);
        data.ReadSecondaryConfidences(homePosition_, count, savedSecondConfidences_.data(), false);
    }
    if (data.HasTracePositions()) {
        savedTracePositions_.assign(std::size_t(count), 0);
        data.ReadTracePositions(savedTracePositions_.data(), homePosition_, count, false);
    }
    return true;
}

// start_ and end_ follow the block and MoveBlockTo selects it anew, so the comparison still holds
// after a drag, until the user selects something else.
bool CBaseDragTask::IsSameSelection() const
{
    CContigSelection* selection = editor_ ? editor_->GetContigSelection() : nullptr;
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    return selection && selection->GetBaseSelection(&item, &start, &end) && item == fragment_.Get() && start == start_
           && end == end_;
}

bool CBaseDragTask::OrientationMatches() const
{
    return GetItem() && GetItem()->GetRecord()->GetComplemented() == GetStrandStamp();
}

std::int32_t CBaseDragTask::BlockPosition() const
{
    return start_ - fragment_->GetData()->GetOffset();
}

// The position is where the block's first base ends up, counted in the fragment with the block
// already in its new place. In ABCDEFGH, moving CD from 2 to 4 leaves ABEFGH after the removal and
// gives ABEFCDGH after the insertion. The last possible position there is 8 - 2 = 6.
void CBaseDragTask::MoveBlockTo(std::int32_t position)
{
    CPersistentAlignment& fragment = *fragment_;
    CPersistentAlignmentData& data = *fragment.GetData();
    const std::int32_t count = end_ - start_ + 1;
    const std::int32_t length = data.GetStoredLength(false);
    position = std::max(position, 0);
    if (position + count > length)
        position = length - count;
    const std::int32_t offset = data.GetOffset();
    const std::int32_t column = offset + position;
    if (column == start_)
        return;
    const bool home = position == homePosition_;
    // The codes start from the saved ones at each move, not from those now in the fragment, so the
    // edited flag never reaches savedBases_ and the home position gets the original codes.
    std::vector<std::uint8_t> codes = savedBases_;
    if (!home)
        for (std::uint8_t& code : codes)
            if (!IsGap(code))
                code |= kEditedFlag;
    const std::int32_t from = start_ - offset;
    // Read before the removal: the codes now in place may carry the edited flag, so savedBases_
    // could not stand in for them if the insertion fails.
    std::vector<std::uint8_t> current(std::size_t(count), 0);
    (void)data.ReadBases(current.data(), from, count, false);
    bool featuresChanged = false;
    fragment.RemoveBasesAt(from, count, featuresChanged, false);
    if (fragment.InsertBases(-1, codes.data(), position, count, false, nullptr, false) != 0) {
        // Put the block back where it was, so a failed move changes nothing.
        (void)fragment.InsertBases(-1, current.data(), from, count, false, nullptr, false);
        throw CException(-50);
    }
    // InsertBases was handed codes only, so the other saved values are written once the block is
    // in, over the same positions.
    if (home) {
        if (data.HasConfidences() && savedConfidences_.size() == std::size_t(count))
            data.WriteConfidences(savedConfidences_.data(), position, count, false);
        if (data.HasSecondaryConfidences() && savedSecondConfidences_.size() == std::size_t(count))
            data.WriteSecondaryConfidences(savedSecondConfidences_.data(), position, count, false);
        if (data.HasTracePositions() && savedTracePositions_.size() == std::size_t(count))
            data.WriteTracePositionRange(savedTracePositions_.data(), position, count, false);
    }
    fragment.Touch(editor_);
    // Both places must be taken before start_ changes. A block of 3 going from column 100 to 105
    // gives first 100 and last 108, one past the block's new end, and consensus is refreshed from
    // 91 to 117. The columns in between belong to the range because their bases shifted too.
    const std::int32_t first = std::min(start_, column);
    const std::int32_t last = std::max(start_, column) + count;
    start_ = column;
    end_ = column + count - 1;
    if (editor_)
        editor_->GetContigSelection()->SelectRange(&fragment, start_, end_);
    CPersistentAlignment* contig = GetItem();
    const std::int32_t contigLength = contig->GetData()->GetStoredLength(false);
    const std::int32_t refreshFirst = std::max(0, first - kConsensusMargin);
    const std::int32_t refreshLast = std::min(contigLength - 1, last + kConsensusMargin);
    if (editor_ && editor_->GetConsensusRow())
        editor_->GetConsensusRow()->RefreshConsensusRange(refreshFirst, refreshLast);
    else
        contig->GetData()->RecomputeConsensus(refreshFirst, refreshLast - refreshFirst + 1);
    if (editor_ && editor_->GetBaseList()) {
        const std::int32_t row = editor_->GetContigSelection()->RowOfItem(&fragment);
        editor_->GetBaseList()->RedrawCellRange(row, first, row, last);
    }
}

void CBaseDragTask::DragToColumn(std::int32_t column)
{
    // Subtracting grabOffset_ keeps the same base under the mouse. With offset 100 and grab offset
    // 1, reaching column 130 asks for position 29, so the block starts at column 129 and its
    // second base lies at 130.
    MoveBlockTo(column - fragment_->GetData()->GetOffset() - grabOffset_);
}

// With the block at 10, nearest base 7 and its peak at 200, a mouse at 205 gives 8 and one at 195
// gives 7. To the right, nearest base 13 with its peak at 300 gives 12 at 295 and 13 at 305. A
// negative answer from NearestBase leaves the block where it is.
std::int32_t CBaseDragTask::TracePositionFor(TraceDragView& plot, std::int32_t x) const
{
    const std::int32_t base = plot.NearestBase(x);
    if (base < 0 || base == currentPosition_)
        return currentPosition_;
    const std::int32_t peak = plot.BaseX(base);
    // The block moves onto a base only once the mouse has passed its peak, so that a mouse
    // resting between two peaks does not flicker the block between them.
    if (base < currentPosition_)
        return x >= peak ? base + 1 : base;
    return peak >= x ? base - 1 : base;
}

void CBaseDragTask::TrackDragInTrace(TraceDragView& plot)
{
    if (!OrientationMatches())
        return;
    currentPosition_ = homePosition_;
    Point global = Platform::MouseLocation();
    auto follow = [&](Point where) {
        const Point mouse = plot.MouseInPlot(where);
        std::int32_t left = 0, right = 0, top = 0, bottom = 0;
        plot.VisibleRange(&left, &right);
        plot.FrameTopBottom(&top, &bottom);
        // Above or below the frame the block keeps its last place instead of jumping home.
        if (mouse.v < top || mouse.v > bottom)
            return;
        // std::clamp needs an upper bound not below the lower one, hence the max for a range that
        // comes back reversed.
        const std::int32_t x = std::clamp<std::int32_t>(mouse.h, left, std::max(left, right));
        const std::int32_t position = TracePositionFor(plot, x);
        if (position == currentPosition_)
            return;
        plot.SetMovingBases(true);
        MoveBlockTo(position);
        plot.SetMovingBases(false);
        currentPosition_ = position;
    };
    while (Platform::StillDownStep(&global))
        follow(global);
    // The loop ends without following the point read at the release, so that point gets a step of
    // its own.
    follow(global);
}

bool CBaseDragTask::TrackDrag(CBaseDisplayPane& rows, std::int32_t row, std::int32_t column)
{
    BeginDrag(column);
    // The traces follow where the block lands, not every column it passes.
    SuspendedTraceWindowUpdates held(editor_);
    // The suspension object lives until this method returns, so it also covers a move back home
    // made by FinishDrag.
    rows.TrackAlongRow(row, column, [&](std::int32_t reached) { DragToColumn(reached); });
    return FinishDrag();
}

bool CBaseDragTask::FinishDrag()
{
    // Taken from start_, so this is the place the block really reached after clamping, not the one
    // the mouse asked for.
    const std::int32_t position = BlockPosition();
    bool keep = position != homePosition_;
    if (keep && fragment_->GetData()->IsReferenceSequence()) {
        std::uint8_t first = 0;
        (void)fragment_->GetData()->ReadBases(&first, position, 1, false);
        // A block that begins with a gap moves without the question, even in a reference sequence.
        if (!IsGap(first))
            keep = StandardAlertFromIndexedString(kAlertCautionAlert, true, true, kReferenceQuestionList, kReferenceMoveQuestion);
    }
    if (!keep) {
        // When the block is already home this returns early, its column being equal to start_;
        // after a declined question it does the real move back.
        MoveBlockTo(homePosition_);
        currentPosition_ = homePosition_;
        return false;
    }
    currentPosition_ = position;
    return true;
}

// Like the other edits, undo and redo turn a contig reverse-complemented since back first, so the
// block moves at the positions it was dragged at.
void CBaseDragTask::Undo()
{
    if (!RestoreOrientation())
        return;
    // Moving to homePosition_ is what brings back the unflagged codes and the other saved values;
    // if the orientation could not be restored, nothing is moved.
    MoveBlockTo(homePosition_);
    RevealBlock();
    CContigEditTask::Undo();
}

void CBaseDragTask::Redo()
{
    if (!RestoreOrientation())
        return;
    // currentPosition_ still holds the place FinishDrag kept, since Undo leaves it alone.
    MoveBlockTo(currentPosition_);
    RevealBlock();
    CContigEditTask::Undo();
}

void CBaseDragTask::RevealBlock()
{
    // The rows may have been scrolled away from the block since the drag.
    if (editor_ && editor_->GetContigSelection())
        editor_->GetContigSelection()->RevealSelection();
}
