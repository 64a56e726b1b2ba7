// The page layouts scroll a printed pane to the cells of each page counted from the pane's start
// (0, 0); the editor's rows are numbered from 1 and scroll by their own cell numbers, which put an
// empty row 0 at the top of every page and left the one-row panes (consensus, ruler, base map)
// blank on paper.
#pragma once

#include "Main/UIExtensions/CScrollingCells.h"

namespace ContigEditorDetail {

// The cell that the layout's position names, for a pane whose cells begin at `bounds`' top left.
inline LongPoint PrintedCell(const LongPoint& position, const LongRect& bounds)
{
    return LongPoint{position.v + bounds.top, position.h + bounds.left};
}

} // namespace ContigEditorDetail
