// Glyph cells (see the header).
#include "Main/Translation/Dialogs/GlyphCell.h"

// Takes ascent and descent from the current port's font once, when the cell is set up; stepping
// then changes only left and right, so a run keeps its baseline.
void InitGlyphCell(GlyphCell& cell, Point pen, std::int16_t width)
{
    FontInfo info{};
    GetFontInfo(&info);
    cell.baseline = pen.v;
    cell.left = pen.h;
    cell.top = std::int16_t(pen.v - info.ascent);
    cell.bottom = std::int16_t(pen.v + info.descent);
    cell.right = std::int16_t(pen.h + width);
}

GlyphCell& NextGlyphCell(GlyphCell& cell)
{
    // The width is read before left moves: a cell from 10 to 17 becomes 17 to 24.
    const std::int16_t width = std::int16_t(cell.right - cell.left);
    cell.left = cell.right;
    cell.right = std::int16_t(cell.right + width);
    return cell;
}
