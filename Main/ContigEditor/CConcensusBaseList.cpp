#include "Main/ContigEditor/CConcensusBaseList.h"

#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

void CConcensusBaseList::InitConcensusBaseList(CConcensusDoc* document, CContigSelection* selection, CPersistentAlignment* contig,
                                               CBaseList* fragmentRows)
{
    InitBaseDisplayPane(document, selection, contig);
    fragmentRows_ = fragmentRows;
    paneFlags_ = std::uint8_t(paneFlags_ & ~kRowsShiftedByOffset);
}

void CConcensusBaseList::RefreshConsensusRange(std::int32_t first, std::int32_t last)
{
    if (!item_ || last < first)
        return;
    item_->GetData()->RecomputeConsensus(first, last - first + 1);
    item_->Touch(document_);
    RedrawCellRange(cellBounds_.top, first, cellBounds_.top, last);
}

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
    if (!command && fragmentRows_ && RowsTopAfterKey(character, keyCode, position.v, fragmentRows_->LastVisibleRow(), &top)) {
        LongRect rows{};
        fragmentRows_->GetCellBounds(&rows);
        fragmentRows_->ScrollToCell(LongPoint{std::clamp(top, rows.top, std::max(rows.top, rows.bottom)), position.h}, true);
        return;
    }
    CBaseDisplayPane::HandleKeyDown(character, keyCode, event);
}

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
    std::int32_t anchor = column;
    if ((modifiers & shiftKey) && selected)
        anchor = column < first ? last : first;
    selection_->SelectConsensusRange(anchor, column);
    TrackAlongRow(row, column, [&](std::int32_t reached) { selection_->SelectConsensusRange(anchor, reached); });
}
