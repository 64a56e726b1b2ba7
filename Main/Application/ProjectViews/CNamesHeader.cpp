/*
 * Draws the row of titles above the item list, keeps the column widths that the list follows and
 * turns clicks on titles into sort commands for the owner pane. Widths and shown flags live in
 * sizes_: the constructor fills it from the preferences, SetColumnWidth updates it when a column
 * is resized, hidden or shown, and the destructor writes it back. A hidden column has width 0 in
 * the base class while sizes_ still holds its real width. No sorting happens here; the strip sends
 * the command and remembers which column to draw as sorted.
 */
#include "Main/Application/ProjectViews/CNamesHeader.h"

#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/ContigModel/CDataItem.h"
#include "Main/Framework/CView.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr long kFillerColumn = 10;
constexpr SInt16 kFillerWidth = 2000;
constexpr SInt16 kCellMargin = 15;
// The list starts its names at the same 38 pixels, past the icons, so this title stands directly
// above them.
constexpr SInt16 kNameTitleLeft = 38;
// A click this close to a title's right edge is taken for a resize that missed, not a sort.
constexpr std::int32_t kSortEdgeSlop = 4;
constexpr long kLargeIconsCommand = 10112;

const char* const kTitles[] = {"Name", "MID", "Handle", "Sample", "Size", "Quality", "Kind", "Label", "Modified", "Comments", ""};
// Indexed by column in the order of kTitles, so column 4, "Size", gives 10115. The filler has no
// entry, which is why SortCommandOf checks the range first.
constexpr long kSortCommands[] = {10113, 10124, 10122, 10121, 10115, 10123, 10116, 10117, 10114, 10120};
// Stored widths are unsigned 16-bit; the list's columns are signed.
constexpr std::uint16_t kLargestWidth = 0x7FFF;

bool IsRightAligned(long column)
{
    return column == 4 || column == 5;
}

// Measures in the port's current font, size and face, so a caller that needs the width of a title
// as drawn must set those first, as WillResizeColumn does. The length goes into one byte, which
// limits the text to 255 characters.
SInt16 WidthOf(const char* text)
{
    Str255 pascal;
    pascal[0] = std::uint8_t(std::strlen(text));
    std::memcpy(pascal + 1, text, pascal[0]);
    return StringWidth(pascal);
}

} // namespace

CNamesHeader::CNamesHeader(CFinderPane* ownerPane, CBureaucrat* supervisor, ColumnWidthListener* listener)
    : CTableHeaders(ownerPane, supervisor, false, kSizeFixedTop, listener, true), owner_(ownerPane)
{
    SetDefaultCellSize(kDefaultColumnWidth, SInt16(kHeaderHeight - 1));
    SetDataAdapter(new CStringAdapter(std::vector<std::string>(std::begin(kTitles), std::end(kTitles)), 1, 11, 1));
    for (long column = 0; column <= kFillerColumn; ++column)
        SetColumnJustification(std::int32_t(column), IsRightAligned(column) ? -1 : 0);
    SetMinimumColumnWidth(SInt16(WidthOf("...") + 30));
    LoadColumnWidths();
}

long CNamesHeader::SortCommandOf(long column)
{
    return column >= 0 && column < kSizedColumns ? kSortCommands[column] : 0;
}

CNamesHeader::~CNamesHeader()
{
    ThePreferenceTable().SetProjectWindowColumnSettings(std::vector<ColumnSizeInfo>(sizes_.begin(), sizes_.end()));
}

void CNamesHeader::LoadColumnWidths()
{
    const CentralizedPreferenceManager& preferences = ThePreferenceTable();
    const std::vector<ColumnSizeInfo> stored = preferences.GetProjectWindowColumnSettings();
    const std::vector<ColumnSizeInfo> builtIn = preferences.DefaultProjectWindowColumnSettings();
    for (long column = 0; column < kSizedColumns; ++column) {
        const std::size_t index = std::size_t(column);
        const ColumnSizeInfo& entry = index < stored.size() ? stored[index] : builtIn[index];
        // A width of 0 (the older record's missing entries) would leave the column out of reach
        // of a drag and of showing it again: it takes the built-in width.
        const std::uint16_t width = entry.width > 0 ? entry.width : builtIn[index].width;
        // Passing 0 marks the column hidden in sizes_ without touching its width there; the next
        // statement then fills that width in. A column stored as hidden and 120 wide therefore
        // returns at 120 when shown.
        SetColumnWidth(column, entry.visible ? SInt16(std::min(width, kLargestWidth)) : 0);
        sizes_[index].width = std::min(width, kLargestWidth);
    }
    SetColumnWidth(kFillerColumn, kFillerWidth);
}

void CNamesHeader::SetColumnWidth(long column, SInt16 width)
{
    CTableHeaders::SetColumnWidth(column, width);
    if (column < 0 || column >= kSizedColumns)
        return;
    // Hiding keeps the width for showing the column again.
    ColumnSizeInfo& entry = sizes_[std::size_t(column)];
    if (width > 0) {
        entry.width = std::uint16_t(width);
        entry.visible = true;
    } else {
        entry.visible = false;
    }
}

void CNamesHeader::ShowColumn(long column, bool show)
{
    if (column < 0 || column >= kSizedColumns)
        return;
    const SInt16 width = SInt16(sizes_[std::size_t(column)].width);
    SetColumnWidth(column, show ? width : 0);
    InvalidateFrame();
    if (!show && column == sortedColumn_) {
        // The mark moves to the name column before the owner gets the command, so the strip and
        // the list's new order agree.
        sortedColumn_ = kNameColumn;
        if (owner_)
            owner_->HandleCommand(SortCommandOf(kNameColumn));
    }
}

void CNamesHeader::ToggleColumn(long column)
{
    ShowColumn(column, !IsColumnShown(column));
}

bool CNamesHeader::IsColumnShown(long column) const
{
    return column >= 0 && column < kSizedColumns && sizes_[std::size_t(column)].visible;
}

SInt16 CNamesHeader::GetStoredWidth(long column) const
{
    return column >= 0 && column < kSizedColumns ? SInt16(sizes_[std::size_t(column)].width) : 0;
}

void CNamesHeader::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect || rect->right <= rect->left)
        return;
    const bool sorted = cell.h == sortedColumn_;
    // The sorted column looks pressed: a darker face under a bold title.
    Rect button = *rect;
    // One pixel above the cell, which makes the 19-pixel row's face fill the 20 pixels of the
    // strip.
    button.top = SInt16(button.top - 1);
    RGBColor pen;
    GetForeColor(&pen);
    const RGBColor face = sorted ? RGBColor{0xC000, 0xC000, 0xC000} : RGBColor{0xE800, 0xE800, 0xE800};
    RGBForeColor(&face);
    PaintRect(&button);
    RGBForeColor(&pen);
    FrameRect(&button);

    // A cell from 200 to 300 gives its title the 70 pixels from 215 to 285; the name column loses
    // 38 on the left instead of 15.
    const std::int32_t titleLeft = cell.h == kNameColumn ? rect->left + kNameTitleLeft : rect->left + kCellMargin;
    const std::int32_t titleRight = rect->right - kCellMargin;
    const char* title = cell.h >= 0 && cell.h <= kFillerColumn ? kTitles[cell.h] : "";
    // The filler has an empty title, and a sized column of 30 pixels or less has no room between
    // its margins; both keep the bare face painted above.
    if (titleRight <= titleLeft || !*title)
        return;
    TextFont(applFont);
    TextSize(10);
    TextFace(sorted ? bold : 0);
    Str255 text;
    text[0] = std::uint8_t(std::strlen(title));
    std::memcpy(text + 1, title, text[0]);
    (void)TruncatePStringToWidth(text, std::int16_t(titleRight - titleLeft));
    FontInfo info{};
    GetFontInfo(&info);
    const SInt16 baseline = SInt16(rect->bottom - info.descent - 3);
    // The text is measured after truncation, so a shortened right-aligned title still ends 15
    // pixels before the edge.
    const SInt16 left = IsRightAligned(cell.h) ? SInt16(titleRight - StringWidth(text)) : SInt16(titleLeft);
    MoveTo(left, baseline);
    DrawString(text);
    TextFace(0);
}

void CNamesHeader::WillResizeColumn(long column)
{
    TextFont(applFont);
    TextSize(10);
    TextFace(0);
    SetMinimumColumnWidth(column == kNameColumn ? SInt16(WidthOf("Name") + 15 + kNameTitleLeft) : SInt16(WidthOf("...") + 30));
}

// The order of the tests matters: modifier clicks and the second click of a double-click drop out
// first, so they neither resize nor sort. The resize test comes before the sort because both zones
// lie inside the titles.
void CNamesHeader::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    if (modifiers & controlKey)
        return;
    if (modifiers & optionKey) {
        // Option-click on the list's titles switches the pane to the icons.
        if (owner_)
            owner_->HandleCommand(kLargeIconsCommand);
        return;
    }
    if (gClickCount >= 2)
        return;
    LongPoint at;
    DrawingToFramePoint(drawingPoint, &at);
    if (ColumnToResizeAt(at) >= 0) {
        CTableHeaders::HandleClick(drawingPoint, modifiers, when);
        return;
    }
    LongRect aperture{};
    GetAperture(&aperture);
    if (at.v < aperture.top || at.v >= aperture.bottom || at.h < aperture.left || at.h >= aperture.right)
        return;
    const long column = ColumnAt(at.h);
    if (column < 0 || column >= kSizedColumns || RowAt(at.v) < 0)
        return;
    // With a column from 100 to 180, a click at 176 leaves 4 pixels and sorts, while one at 177
    // leaves 3 and does nothing.
    if (GetColumnLeft(column) + GetColumnWidth(column) - at.h < kSortEdgeSlop)
        return;
    const long previous = sortedColumn_;
    sortedColumn_ = column;
    if (owner_)
        owner_->HandleCommand(SortCommandOf(column));
    // A second click on the same title sends the command again but leaves the strip's look
    // unchanged, so no redraw is needed.
    if (previous != column)
        InvalidateFrame();
}
