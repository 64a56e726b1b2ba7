// CBaseNumPane: the base-number ruler of the contig editor's bases view, between the fragment rows
// and the consensus row: one row of cells, one per contig column, with a tick and the position
// number at every tenth position (and at position 1) of its numbering item, normally the contig,
// which numbers its columns by its reference sequence when it has one. Labels that would overlap
// give way by priority: "1" first, then a number inside a gap run ("12.3"), then plain numbers.
//
// Numbers past 99,999,999 are labelled every twenty positions; a circular sequence's numbers are
// folded into 1 to its length first.
//
// While the mouse button is down (a drag, a scroll) the ruler reuses the labels it drew last, so
// that they stay put and are not worked out again for every step; a press in the ruler scrolls the
// view towards the mouse until the button comes up.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/UIExtensions/CScrollingCells.h"

#include <cstdint>
#include <string>

class CBaseNumPane : public CScrollingCells {
public:
    // While printing, the page layout's position counts cells from the first row and column.
    void ScrollTo(const LongPoint* position, bool redraw) override;
    using CScrollingCells::CScrollingCells;

    // Numbers the ruler by the item (counted), from its column 0.
    void InitBaseNumPane(CPersistentAlignment* numberingItem);
    // Numbers the ruler by another item whose column 0 stands at `offset` of the shown columns
    // (a fragment), or by the contig again (offset 0); redraws.
    void SetNumberingItem(std::int32_t offset, CPersistentAlignment* item);
    CPersistentAlignment* GetNumberingItem() const { return item_.Get(); }

    // The ruler's characters for `count` columns from `first` (columns of the pane): '|' where a
    // labelled position stands, its number after it, blanks elsewhere. Labels starting up to twenty
    // columns before `first` show in part.
    static std::string RulerText(CPersistentAlignment& item, std::int32_t offset, std::int32_t first, std::int32_t count);

    void DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area) override;
    void DrawCell(const LongPoint& cell, const Rect& rect) override;
    void HandleClick(Point where, EventModifiers modifiers, UInt32 when) override;

    // The ruler's characters as drawn: from the label cache while the button is down and the
    // cache covers the columns, else made anew (and kept while the button is down).
    std::string LabelsFor(std::int32_t first, std::int32_t count, bool buttonDown);

private:
    HXCounted<CPersistentAlignment> item_;
    std::int32_t offset_ = 0;
    // The label cache: its text, the first column it stands for (-1: empty), and what it was made of.
    std::string cachedLabels_;
    std::int32_t cachedFirst_ = -1;
    const CPersistentAlignment* cachedItem_ = nullptr;
    std::int32_t cachedOffset_ = 0;
};
