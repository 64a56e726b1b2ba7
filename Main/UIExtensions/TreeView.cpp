/*
 * Shows a tree as a one-column table in which table row i stands for rows_[i]. The owner links
 * nodes with AddChildNode, appends them parent first with each subtree in one unbroken run, then
 * calls PrepareRows to create the table rows. Collapsing sets the descendants' row heights to 0
 * instead of removing rows, so row numbers stay valid and a node's open state is read from the
 * height of the row after it. Mouse and arrow keys toggle nodes or move the selection, and
 * SelectRect tells the listeners when another node is selected.
 */
#include "Main/UIExtensions/TreeView.h"

#include "Main/Framework/CEnvirons.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

constexpr RGBColor kLightGrey{0xE000, 0xE000, 0xE000};
constexpr std::uint8_t kLeftArrowKey = 123, kRightArrowKey = 124, kDownArrowKey = 125, kUpArrowKey = 126;
constexpr char kLeftArrowChar = 28, kRightArrowChar = 29, kUpArrowChar = 30, kDownArrowChar = 31;

// The rows are measured and drawn in this face whatever the table's environment says.
void UseRowFont()
{
    TextSize(12);
    TextFont(systemFont);
    TextFace(normal);
}

// A Pascal string has a single length byte, so a longer name is measured and drawn by its first
// 255 characters.
std::string CutName(const std::string& name) { return name.substr(0, 255); }

SInt16 NameWidth(const std::string& name)
{
    Str255 text;
    StringToPascal(CutName(name), text);
    return StringWidth(text);
}

} // namespace

CTreeNode* AddChildNode(CTreeNode* parent, CTreeNode* child)
{
    // Depth is taken from the parent as it is now, so trees must be linked from the root down:
    // children already hanging below this child keep their old depth.
    child->depth = parent->depth + 1;
    child->indexInParent = std::int32_t(parent->children.size());
    child->parent = parent;
    parent->children.push_back(child);
    return child;
}

long CountSubtree(const CTreeNode* node)
{
    // The node itself counts, so a leaf gives 1 and a node with two leaves gives 3.
    long count = 1;
    for (const CTreeNode* child : node->children)
        count += CountSubtree(child);
    return count;
}

CTreeView::CTreeView(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                     std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, bool treeMode)
    : treeMode_(treeMode)
{
    InitTable(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    // One column holds the whole tree; AppendRow widens it to the widest indented name.
    InsertColumns(1, -1);
    SetColumnWidth(0, 0);
}

// The nodes are the view's: a view that goes away with rows still shown must not leak them.
CTreeView::~CTreeView()
{
    for (CTreeNode* node : rows_)
        delete node;
}

CTreeNode* CTreeView::nodeAt(long row) const
{
    // Out-of-range rows, including the -1 that means no selection, answer null, so callers test
    // the node instead of the row.
    return row >= 0 && row < long(rows_.size()) ? rows_[std::size_t(row)] : nullptr;
}

void CTreeView::AppendRow(CTreeNode* node)
{
    UseRowFont();
    // The view owns the node from here on. Append a node only once, since ClearRows and the
    // destructor delete each entry.
    rows_.push_back(node);
    const std::int32_t inset = textInset_.h;
    // Each level adds one inset and one indent: with an inset of 4, a name 80 wide at depth 2
    // needs 4 + 80 + 2 * (4 + kIndent). The column only grows here, and is capped at 32767 because
    // its width is a 16-bit value.
    const std::int32_t width = inset + NameWidth(node->name) + (inset + kIndent) * node->depth;
    if (GetColumnWidth(0) < width)
        SetColumnWidth(0, SInt16(std::min<std::int32_t>(width, 0x7FFF)));
}

void CTreeView::ClearRows()
{
    for (CTreeNode* node : rows_)
        delete node;
    // Emptied before the table is touched, so that nodeAt answers null rather than a deleted node
    // if the table asks for one during the calls below.
    rows_.clear();
    // Table rows without nodes would be drawn and clicked as nodes that are gone, and a refill
    // would add its rows after them.
    DeselectAll(false);
    DeleteRows(GetRowCount(), 0);
}

void CTreeView::PrepareRows()
{
    SetClipEachCell(true);
    SetDefaultCellSize(GetDefaultColumnWidth(), 18);
    // Only the difference is inserted, so rows appended after an earlier call can be added by
    // calling this again.
    const long missing = long(rows_.size()) - GetRowCount();
    InsertRows(missing, -1);
}

long CTreeView::GetSelectedRow()
{
    RgnHandle selection = GetSelectionRegion();
    if (!selection || EmptyRgn(selection))
        return -1;
    Rect box;
    GetRegionBounds(selection, &box);
    // The selection region is in cell coordinates, so the top of its bounds is the first selected
    // row.
    return box.top;
}

bool CTreeView::SelectRowAt(long row)
{
    if (row < 0 || row >= long(rows_.size()))
        return false;
    SelectCell(Cell{SInt16(row), 0}, false, true);
    return true;
}

void CTreeView::SetSubtreeRowHeights(long row, SInt16 height)
{
    const CTreeNode* node = nodeAt(row);
    if (!node)
        return;
    // Relies on the descendants directly following their node. For row 3 with two children, one of
    // them having a child, the subtree counts 4 and rows 4 to 6 are set; row 3 keeps its height.
    const long descendants = CountSubtree(node) - 1;
    for (long i = 1; i <= descendants; ++i)
        SetRowHeight(row + i, height);
}

bool CTreeView::isExpanded(long row)
{
    // Meaningful only for a node with children. After a leaf comes some other node's row, so
    // callers check children first.
    return row + 1 < GetRowCount() && GetRowHeight(row + 1) != 0;
}

void CTreeView::ToggleNode(long row)
{
    const CTreeNode* node = nodeAt(row);
    if (!node || node->children.empty())
        return;
    if (!isExpanded(row)) {
        // Opens the whole subtree: nodes further down that were collapsed before come back
        // expanded.
        SetSubtreeRowHeights(row, GetDefaultRowHeight());
        return;
    }
    SetSubtreeRowHeights(row, 0);
    const long selected = GetSelectedRow();
    if (selected > row && selected <= row + long(node->children.size()))
        SelectRowAt(row);
}

void CTreeView::Draw(const Rect* area)
{
    // DrawCell sets no font of its own, so the row font must be in place before the table draws
    // its cells.
    UseRowFont();
    Rect frame;
    FrameToDrawingRect(&frame_, &frame);
    RGBColor background, fore;
    GetBackColor(&background);
    GetForeColor(&fore);
    RGBBackColor(&kLightGrey);
    EraseRect(&frame);
    RGBBackColor(&background);
    ForeColor(blackColor);
    PenNormal();
    FrameRect(&frame);
    RGBForeColor(&fore);
    CTable::Draw(area);
}

void CTreeView::DrawCell(Cell cell, const Rect* rect)
{
    const CTreeNode* node = nodeAt(cell.v);
    if (!rect || !node || node->name.empty())
        return;
    // Leaves keep the triangle's slot empty, so that names at the same depth line up whether or
    // not they have children.
    const std::int32_t slot = rect->left + TriangleLeft(node);
    if (!node->children.empty()) {
        Rect triangle{SInt16(rect->top + 1), SInt16(slot), SInt16(rect->top + 13), SInt16(slot + kIndent)};
        DrawDisclosureTriangle(triangle, isExpanded(cell.v), false, true);
    }
    Str255 text;
    StringToPascal(CutName(node->name), text);
    MoveTo(SInt16(slot + kIndent + 2), SInt16(rect->top + textInset_.v));
    DrawString(text);
}

void CTreeView::HiliteCell(const Rect* range, bool on)
{
    if (IsPrinting() || !range)
        return;
    const CTreeNode* node = nodeAt(range->top);
    if (!node)
        return;
    GrafPtr port;
    ::GetPort(&port);
    // The row font is needed for measuring and drawing the name; the port's own font, face and
    // size are restored at the end.
    const SInt16 font = port->txFont, size = port->txSize;
    const Style face = port->txFace;
    UseRowFont();

    const Cell cell{range->top, 0};
    LongRect frameCell;
    GetCellRect(cell, &frameCell);
    Rect row, visible;
    FrameToDrawingRect(&frameCell, &row);
    // The highlight covers the name and a small margin, not the full row, so the rectangle is
    // built from the measured width.
    LongRect name = frameCell;
    name.left = frameCell.left + TriangleLeft(node) + 14;
    name.right = name.left + NameWidth(node->name) + 4;
    if (GetVisibleDrawingRect(&name, &visible)) {
        RGBColor background;
        GetBackColor(&background);
        if (on) {
            RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
            RGBBackColor(&white);
            EraseRect(&visible);
            DrawCell(cell, &row);
            RGBBackColor(&background);
            UseHiliteColorOnce();
            InvertRect(&visible);
        } else {
            // Switching off repaints the name on grey instead of inverting again, so the result
            // does not depend on what was on screen.
            RGBBackColor(&kLightGrey);
            EraseRect(&visible);
            DrawCell(cell, &row);
            RGBBackColor(&background);
        }
    }
    TextFont(font);
    TextFace(face);
    TextSize(size);
}

void CTreeView::HandleClick(Point drawingPoint, EventModifiers, UInt32)
{
    LongPoint at;
    DrawingToFramePoint(drawingPoint, &at);
    if (treeMode_ && PtInLongRect(&at, &bounds_)) {
        const long row = RowAt(at.v);
        const CTreeNode* node = nodeAt(row);
        if (node && !node->children.empty()) {
            const std::int32_t slot = GetColumnLeft(0) + TriangleLeft(node);
            // Only the horizontal position is tested, so a press at any height of the row within
            // the slot counts as one on the triangle.
            if (at.h >= slot && at.h < slot + kIndent) {
                LongRect cellRect;
                GetCellRect(Cell{SInt16(row), 0}, &cellRect);
                // Matches the triangle DrawCell paints: in a row 18 high, bottom - 5 is top + 13.
                LongRect frameTriangle{cellRect.top + 1, slot, cellRect.bottom - 5, slot + kIndent};
                Rect triangle;
                FrameToDrawingRect(&frameTriangle, &triangle);
                if (TrackDisclosureTriangle(triangle, drawingPoint, isExpanded(row), true)) {
                    ToggleNode(row);
                    InvalidateCell(Cell{SInt16(row), 0});
                }
                // Also returns when tracking was given up, so a press on the triangle never
                // changes the selection by way of the table.
                return;
            }
        }
    }
    // Modifier keys never extend a tree's selection.
    CTable::HandleClick(drawingPoint, 0, 0);
}

long CTreeView::nextShownRow(long row, int step)
{
    // Steps over rows inside collapsed nodes: from row 5 with rows 6 to 8 hidden, a step of 1
    // answers 9. The step must not be 0, or the loop could run forever.
    for (long next = row + step; next >= 0 && next < long(rows_.size()); next += step)
        if (!IsRowHidden(next))
            return next;
    return -1;
}

void CTreeView::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // The range test works because the four arrow codes are consecutive. With such a code the
    // character is ignored; otherwise the character decides.
    const bool byCode = keyCode >= kLeftArrowKey && keyCode <= kUpArrowKey;
    const bool left = byCode ? keyCode == kLeftArrowKey : character == kLeftArrowChar;
    const bool right = byCode ? keyCode == kRightArrowKey : character == kRightArrowChar;
    const bool down = byCode ? keyCode == kDownArrowKey : character == kDownArrowChar;
    const bool up = byCode ? keyCode == kUpArrowKey : character == kUpArrowChar;
    if (!left && !right && !down && !up) {
        CPanorama::HandleKeyDown(character, keyCode, event);
        return;
    }
    const long selected = GetSelectedRow();
    if (selected < 0) {
        SelectRowAt(0);
        return;
    }
    const CTreeNode* node = nodeAt(selected);
    const bool parent = node && !node->children.empty();
    if (right && parent && !isExpanded(selected)) {
        ToggleNode(selected);
        return;
    }
    if (left && parent && isExpanded(selected)) {
        ToggleNode(selected);
        return;
    }
    // Right on a leaf or an open node acts as down, and left on a leaf or a closed node acts as
    // up. At either end the target is -1 and the selection stays.
    const long target = nextShownRow(selected, (right || down) ? 1 : -1);
    if (target < 0)
        return;
    SelectRowAt(target);
    ScrollToSelection();
}

void CTreeView::SelectRect(const Rect* range, bool extend, bool redraw)
{
    // The old node has to be read before the table changes the region. Comparing the two keeps
    // listeners quiet when the same node is selected again.
    CTreeNode* previous = nullptr;
    RgnHandle selection = GetSelectionRegion();
    if (selection && !EmptyRgn(selection)) {
        Rect box;
        GetRegionBounds(selection, &box);
        if (box.bottom > 0)
            previous = nodeAt(box.top);
    }
    CTable::SelectRect(range, extend, redraw);
    CTreeNode* now = range ? nodeAt(range->top) : nullptr;
    if (now && now != previous)
        for (const SelectionListener& listener : selectionChanged_)
            listener(now);
}

void CTreeView::MakeEnvirons()
{
    delete environment_;
    // Cleared at once, so that ReplaceTextEnvirons cannot come upon the deleted environment. The
    // font given there does not affect the rows, which use UseRowFont.
    environment_ = nullptr;
    ReplaceTextEnvirons(this, applFont, 11, normal);
}
