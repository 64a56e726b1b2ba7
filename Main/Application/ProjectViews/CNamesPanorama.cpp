/*
 * Shows the container's children as a list of fixed-height rows, with the children of opened
 * contigs and refrigerators listed directly below them. rows_ holds the displayed order: a sort
 * command sorts the container and rebuilds it, and ExpansionChanged patches it when one item opens
 * or closes. Column positions derive from the title strip's widths through LayoutColumns, and
 * SetListBounds must follow a change to the rows, their height or the columns. Rows are numbered
 * from 1, with 0 meaning "not listed". Geometry is worked out in long frame coordinates and
 * converted to drawing coordinates just before drawing or hit testing.
 */
#include "Main/Application/ProjectViews/CNamesPanorama.h"

#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CNamesHeader.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CView.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/DateUtilities.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/PascalStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Sort commands of the list; the list's menu enables the first five.
constexpr long kSortByModified = 10114, kSortBySize = 10115, kSortByKind = 10116, kSortByLabel = 10117,
               kSortByComments = 10120, kSortBySample = 10121, kSortByHandle = 10122, kSortByQuality = 10123,
               kSortByMID = 10124;

constexpr SInt16 kIconLeft = 17, kNameLeft = 38, kNameClickLeft = 15, kTextInset = 8;
// The order must match the title strip's columns, because LayoutColumns asks the strip for widths
// by these same numbers.
enum Column : std::size_t { kName, kMID, kHandle, kSample, kSize, kQuality, kKind, kLabel, kModified, kComments };
constexpr SInt16 kDefaultRowHeight = 18;
// At font size 17 the icon is drawn 5 pixels lower, beside the taller text; other sizes leave it
// at the top of the row.
constexpr SInt16 kLargeFontSize = 17, kLargeFontIconOffset = 5;
constexpr long kListScrollStep = 20;
constexpr SInt16 kChildRowIndent = 12;
constexpr char kRightArrow = 29, kLeftArrow = 28;

// Only contigs and refrigerators open in the list.
bool CanOpenInList(CPersistentAlignment& item)
{
    return item.IsContig() || item.GetRecord()->IsRefrigerator();
}

// The modification date column: the abbreviated date, a space, the time with seconds.
std::string DescribeModification(std::uint32_t seconds)
{
    Str255 date{};
    FormatAbbreviatedDate(seconds, date);
    DateTimeRec when{};
    SecondsToDate(seconds, &when);
    // Hours 0 and 12 both read 12, told apart by AM and PM; 13 becomes 1 PM.
    const int hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
    char time[32];
    std::snprintf(time, sizeof time, " %d:%02d:%02d %s", hour12, int(when.minute), int(when.second), when.hour < 12 ? "AM" : "PM");
    return std::string(reinterpret_cast<const char*>(date + 1), date[0]) + time;
}

// The share of bases above the low-confidence limit, "100%" or one decimal and "%"; empty for an
// item without confidences, a refrigerator, or one whose length cannot carry a share.
std::string DescribeQuality(CPersistentAlignment& item)
{
    if (!item.GetData()->HasConfidences() || item.GetRecord()->IsRefrigerator())
        return {};
    std::int32_t low = 0, unrated = 0;
    item.CountLowQuality(0, item.GetData()->GetStoredLength(false), GetDefaultLowConfidence(), low, unrated);
    std::int32_t length = CPersistentAlignment::CacheDisplayLength(item);
    // A contig's consensus-only columns (confidence 255) are not its reads' quality.
    if (item.IsContig())
        length -= unrated;
    if (length <= 0 || length < low)
        return {};
    // A length of 1000 with 25 low bases gives "97.5%". The short "100%" appears when no base is
    // low: 1 low base in 5000 is 99.98 and prints as "100.0%".
    const double share = double(length - low) / double(length) * 100.0;
    if (share == 100.0)
        return "100%";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", share);
    return text;
}

// Draws at the current pen position in the current font, so a MoveTo must come first. A width of 0
// or less, as in a column narrower than its inset, draws nothing.
void DrawTruncated(const std::string& text, std::int32_t width)
{
    Str255 pascal;
    StringToPascal(text, pascal);
    if (width <= 0)
        return;
    (void)TruncatePStringToWidth(pascal, width);
    DrawString(pascal);
}

} // namespace

// Out-of-range settings fall back to defaults: spacing outside 1 to 199 becomes 18, and a size
// outside 1 to 127 becomes the built-in one. The row height is thus positive after this call,
// which the divisions in Draw rely on.
void CNamesPanorama::ReadDisplayPreferences()
{
    const CentralizedPreferenceManager& preferences = ThePreferenceTable();
    const std::int32_t spacing = preferences.GetInteger("ProjectWindowRowSpacing");
    rowHeight_ = spacing > 0 && spacing < 200 ? SInt16(spacing) : kDefaultRowHeight;
    const std::int32_t size = preferences.GetProjectWindowFontSize();
    fontSize_ = SInt16(size > 0 && size < 128 ? size : CentralizedPreferenceManager::kDefaultProjectWindowFontSize);
    iconOffset_ = fontSize_ == kLargeFontSize ? kLargeFontIconOffset : 0;
}

void CNamesPanorama::ApplyDisplayPreferences()
{
    ReadDisplayPreferences();
    // Names were measured at the old size; the rows and the scroll steps follow the new spacing.
    for (const HXCounted<CPersistentAlignment>& row : rows_)
        if (row)
            row->UpdateNameWidth(fontSize_);
    if (scrollPane_)
        scrollPane_->SetSteps(SInt16(kListScrollStep), rowHeight_);
    SetListBounds();
    InvalidateFrame();
}

// The order of the steps matters. The title strip is built without a listener because it sets its
// widths in its own constructor, before this view has columns to lay out; the subscription comes
// last for the same reason. The scroll pane must exist before the view is initialised inside it.
CNamesPanorama::CNamesPanorama(CBureaucrat* supervisor, CFinderPane* ownerPane)
{
    ReadDisplayPreferences();

    // The title strip on top; the list's scroll pane fills the rest of the owner pane.
    header_ = new CNamesHeader(ownerPane, supervisor, nullptr);
    scrollPane_ = new CScrollPane(ownerPane, supervisor, 0, 0, 0, 0, kSizeElastic, kSizeElastic, true, true, true);
    scrollPane_->FitToEnclosureFrame(true, true);
    // Moves the scroll pane's top edge down by the strip's 20 pixels and leaves the other three
    // edges where the fit put them.
    const Rect belowHeader{CNamesHeader::kHeaderHeight, 0, 0, 0};
    scrollPane_->ResizeByDelta(&belowHeader, false);
    InitFinderView(scrollPane_, supervisor, ownerPane, 0, 0, 0, 0, kSizeElastic, kSizeElastic);
    // A long project's rows lie far deeper than 16-bit drawing coordinates reach.
    SetLongCoordinates(true);
    LongRect empty{0, 0, 0, 0};
    SetBounds(&empty);
    scrollPane_->SetSteps(SInt16(kListScrollStep), rowHeight_);
    scrollPane_->SetPanorama(this);
    // Inside the scroll bars: over them, the view hid them and scrolling moved their pixels
    // along with its rows.
    FitToEnclosureInterior(true, true);
    LayoutColumns();
    SetListBounds();
    // Only now that the columns exist may the header's width changes reach the view.
    (void)header_->columnWidthChanged.Add([this](std::pair<std::int16_t, std::int16_t>) { ColumnWidthChanged(); });
}

// The scroll pane (and this view within it) goes with the owner pane's subviews.
CNamesPanorama::~CNamesPanorama() = default;

// Adds the widths up from left to right, so a hidden column, with width 0, closes the gap by
// itself. With a name width of 200, binning mode 0, sample 80 and size 60, the sample column
// starts at 210 and the size column ends at 350. Size and quality are right-aligned, so their
// right edges are what DrawRow needs.
void CNamesPanorama::LayoutColumns()
{
    for (std::size_t column = 0; column < widths_.size(); ++column)
        widths_[column] = header_ ? SInt16(std::max<std::int32_t>(header_->GetColumnWidth(long(column)), 0)) : 0;
    extraLeft_ = SInt16(widths_[kName] + 10);
    // Binning mode 0: neither the MID nor the handle column takes space.
    sampleLeft_ = extraLeft_;
    if (binningMode_ == 2)
        sampleLeft_ = SInt16(sampleLeft_ + widths_[kMID]);
    else if (binningMode_ == 1)
        sampleLeft_ = SInt16(sampleLeft_ + widths_[kHandle]);
    sizeRight_ = SInt16(sampleLeft_ + widths_[kSample] + widths_[kSize]);
    kindLeft_ = SInt16(sizeRight_ + widths_[kQuality]);
    labelLeft_ = SInt16(kindLeft_ + widths_[kKind]);
    modifiedLeft_ = SInt16(labelLeft_ + widths_[kLabel]);
    commentsLeft_ = SInt16(modifiedLeft_ + widths_[kModified]);
    rightEdge_ = SInt16(commentsLeft_ + widths_[kComments]);
}

// MID and handle share one left edge because at most one of them takes space, depending on the
// binning mode. The size column has no stored left edge, so it is derived from the sample column.
SInt16 CNamesPanorama::ColumnLeft(long column) const
{
    switch (column) {
    case kName: return kNameLeft;
    case kMID:
    case kHandle: return extraLeft_;
    case kSample: return sampleLeft_;
    case kSize: return SInt16(sampleLeft_ + widths_[kSample]);
    case kQuality: return sizeRight_;
    case kKind: return kindLeft_;
    case kLabel: return labelLeft_;
    case kModified: return modifiedLeft_;
    case kComments: return commentsLeft_;
    default: return rightEdge_;
    }
}

// The layout comes first because the list's bounds use the right edge it computes.
void CNamesPanorama::ColumnWidthChanged()
{
    LayoutColumns();
    SetListBounds();
    InvalidateFrame();
}

void CNamesPanorama::Scroll(std::int32_t dh, std::int32_t dv, bool redraw)
{
    // Vertical scrolling leaves the titles in place; the horizontal distance alone is passed on.
    CFinderView::Scroll(dh, dv, redraw);
    // The titles stay over their columns.
    if (header_ && dh != 0)
        header_->FollowScroll(LongPoint{0, dh});
}

void CNamesPanorama::ShowHeader(bool show)
{
    if (!header_)
        return;
    if (show)
        header_->Show();
    else
        header_->Hide();
}

void CNamesPanorama::SetBinningModeNone()
{
    // The mode is set before the strip changes, since a width change there can call back into
    // LayoutColumns, which reads it. The final call lays the columns out once more with both of
    // them settled. The two other binning modes work the same way.
    binningMode_ = 0;
    header_->ShowColumn(CNamesHeader::kHandleColumn, false);
    header_->ShowColumn(CNamesHeader::kMIDColumn, false);
    ColumnWidthChanged();
}

void CNamesPanorama::SetBinningModeByName()
{
    binningMode_ = 1;
    header_->ShowColumn(CNamesHeader::kHandleColumn, true);
    header_->ShowColumn(CNamesHeader::kMIDColumn, false);
    ColumnWidthChanged();
}

void CNamesPanorama::SetBinningModeByMID()
{
    binningMode_ = 2;
    header_->ShowColumn(CNamesHeader::kHandleColumn, false);
    header_->ShowColumn(CNamesHeader::kMIDColumn, true);
    ColumnWidthChanged();
}

// Besides storing the ascent and descent, this leaves the port set to the list's font, size and
// plain face. DrawRow depends on that for its text.
void CNamesPanorama::MeasureFont()
{
    TextFont(applFont);
    TextSize(fontSize_);
    TextFace(0);
    FontInfo info{};
    GetFontInfo(&info);
    ascent_ = info.ascent;
    descent_ = info.descent;
}

// Repeats the last sort command, which rebuilds rows_ from the container's present children.
// DoViewCommand stores the command for sorts alone, so opening items or toggling columns does not
// change what is repeated.
void CNamesPanorama::Resort()
{
    (void)DoViewCommand(sortCommand_);
}

// The pointers are borrowed: the counted references stay in rows_, so a caller must not keep them
// past the next sort or expansion without holding its own.
std::vector<CPersistentAlignment*> CNamesPanorama::GetRows() const
{
    std::vector<CPersistentAlignment*> rows;
    for (const auto& row : rows_)
        rows.push_back(row.Get());
    return rows;
}

// A linear search, returning the row number from 1, or 0 when the item is not listed.
std::int32_t CNamesPanorama::RowOf(const CPersistentAlignment* item) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [item](const auto& row) { return row.Get() == item; });
    return found == rows_.end() ? 0 : std::int32_t(found - rows_.begin()) + 1;
}

// Takes a vertical position in frame coordinates. With rows 18 high, 40 / 18 gives index 2, the
// third row; a position below the last row gives null.
CPersistentAlignment* CNamesPanorama::ItemAt(std::int32_t v) const
{
    if (v < 0 || rowHeight_ <= 0)
        return nullptr;
    const std::size_t row = std::size_t(v / rowHeight_);
    return row < rows_.size() ? rows_[row].Get() : nullptr;
}

void CNamesPanorama::SetListBounds()
{
    LongRect bounds{0, 0, std::int32_t(rows_.size()) * rowHeight_, rightEdge_ - 7};
    std::int32_t h = 0, v = 0;
    GetPosition(&h, &v);
    // A list that shrank below the scrolled position scrolls back to its end first.
    if (v > bounds.bottom) {
        // The point takes the vertical first, so the horizontal position stays as it was. Ten rows
        // of 18 end at 180, so a list scrolled to 400 moves back to 180.
        LongPoint position{bounds.bottom, h};
        ScrollTo(&position, false);
    }
    SetBounds(&bounds);
}

// The rows are rebuilt first, so children that were added or removed are reflected in the bounds
// before the redraw and before the selection is pruned.
void CNamesPanorama::UpdateBounds()
{
    Resort();
    SetListBounds();
    InvalidateFrame();
    PruneSelection();
}

// Sort commands leave the switch with a comparison and share the steps below it; the other
// commands return from inside it. Without a container a sort still records the command and empties
// the list, so the order applies once there is one.
bool CNamesPanorama::DoViewCommand(long command)
{
    CPersistentAlignment* container = GetContainer();
    CPersistentAlignment::Comparison comparison = nullptr;
    switch (command) {
    case kSortByName: comparison = CPersistentAlignment::CompareNames; break;
    case kSortByModified: comparison = CPersistentAlignment::CompareModificationDates; break;
    case kSortBySize:
        // The lengths are prepared for the children once, ahead of the sort, instead of during its
        // many comparisons.
        if (container)
            container->CacheChildDisplayLengths();
        comparison = CPersistentAlignment::CompareDisplayLengths;
        break;
    case kSortByKind:
        // Called for its effect on the child, with the result dropped: the keys must be up to date
        // before the sort compares them.
        if (container)
            for (std::int32_t index = 1; index <= container->CountChildren(); ++index)
                if (CPersistentAlignment* child = container->GetChild(index))
                    (void)CPersistentAlignment::ComputeChildSortKey(*child);
        comparison = CPersistentAlignment::CompareSortKeys;
        break;
    case kSortByLabel: comparison = CPersistentAlignment::CompareLabels; break;
    case kSortByComments: comparison = CPersistentAlignment::CompareNotes; break;
    case kSortBySample: comparison = CPersistentAlignment::CompareSampleNames; break;
    case kSortByHandle: comparison = CPersistentAlignment::CompareAssemblyHandles; break;
    case kSortByQuality:
        if (container)
            container->CacheChildDisplayLengths();
        comparison = CPersistentAlignment::CompareQuality;
        break;
    case kSortByMID: comparison = CPersistentAlignment::CompareMIDs; break;
    case kOpenAll:
    case kCloseAll: ExpandAll(command == kOpenAll); return true;
    default:
        // Only the columns 3 to 9 can be hidden from the menu: the name always shows, and the
        // MID and handle columns follow the binning mode.
        if (command >= kToggleColumnBase + 3 && command <= kToggleColumnBase + 9) {
            header_->ToggleColumn(command - kToggleColumnBase);
            return true;
        }
        return DoItemCommand(command);
    }
    sortCommand_ = command;
    rows_.clear();
    if (container) {
        // The new order is stored in the project, without telling the item's windows: the list
        // is what shows the order. The children of opened items keep their own order.
        container->SortChildren(comparison, false, true);
        ListChildren(*container);
    }
    SetListBounds();
    InvalidateFrame();
    CursorAnimator::ShowArrow();
    return true;
}

// Appends, so the caller empties rows_ first. It goes one level deep: an opened contig with 3
// reads adds 4 rows, and whether one of those children is itself open is not looked at.
void CNamesPanorama::ListChildren(CPersistentAlignment& container)
{
    for (std::int32_t index = 1; index <= container.CountChildren(); ++index) {
        CPersistentAlignment* child = container.GetChild(index);
        if (!child)
            continue;
        rows_.push_back(HXCounted<CPersistentAlignment>::Share(child));
        if (child->IsOpenInList())
            for (std::int32_t inner = 1; inner <= child->CountChildren(); ++inner)
                if (CPersistentAlignment* grandchild = child->GetChild(inner))
                    rows_.push_back(HXCounted<CPersistentAlignment>::Share(grandchild));
    }
}

// True for an item whose parent is an opened item and not the container. Such rows are drawn
// indented, without icon or triangle, and are not renamed by a click.
bool CNamesPanorama::IsChildRow(const CPersistentAlignment& item) const
{
    CPersistentAlignment* parent = item.GetParent();
    return parent && parent != GetContainer() && parent->IsOpenInList();
}

// The item's open flag must be set before the call. The rows below the item that belong to it are
// removed in either case, then listed again if it is open, so a second call with the same state
// adds no duplicates. An item without a row changes nothing.
void CNamesPanorama::ExpansionChanged(CPersistentAlignment* item)
{
    const std::int32_t row = RowOf(item);
    if (row == 0)
        return;
    // Row numbers start at 1 while the vector starts at 0, so begin() + row is already the row
    // after the item: for row 3 it is index 3, the fourth row.
    auto after = rows_.begin() + row;
    auto end = after;
    while (end != rows_.end() && (*end)->GetParent() == item)
        ++end;
    // Erasing invalidates the old iterators; the returned one marks where the children are
    // inserted.
    after = rows_.erase(after, end);
    if (item->IsOpenInList()) {
        std::vector<HXCounted<CPersistentAlignment>> children;
        for (std::int32_t index = 1; index <= item->CountChildren(); ++index)
            if (CPersistentAlignment* child = item->GetChild(index))
                children.push_back(HXCounted<CPersistentAlignment>::Share(child));
        rows_.insert(after, children.begin(), children.end());
    }
    SetListBounds();
    InvalidateFrame();
}

void CNamesPanorama::ExpandAll(bool open)
{
    CPersistentAlignment* container = GetContainer();
    if (!container)
        return;
    // Walks the container, not rows_, because ExpansionChanged inserts and erases rows during the
    // loop. Items already in the wanted state are skipped.
    for (std::int32_t index = 1; index <= container->CountChildren(); ++index) {
        CPersistentAlignment* child = container->GetChild(index);
        if (!child || !CanOpenInList(*child) || child->IsOpenInList() == open)
            continue;
        child->SetDisplayFlag(CPersistentAlignment::kItemOpenInList, open);
        ExpansionChanged(child);
    }
}

bool CNamesPanorama::HandleCommandKey(char character)
{
    if (CFinderView::HandleCommandKey(character))
        return true;
    if (character != kRightArrow && character != kLeftArrow)
        return false;
    CPersistentAlignment* container = GetContainer();
    // The arrow counts as handled even when there is nothing to open, so it is not passed on.
    if (!container)
        return true;
    // The selection list changes under ExpansionChanged's redraws no more than the rows do, but
    // take the items first so the walk does not depend on it.
    std::vector<CPersistentAlignment*> selected;
    for (std::int32_t n = 1; n <= container->CountSelectedChildren(); ++n) {
        if (CPersistentAlignment* item = container->GetSelectedChild(n))
            selected.push_back(item);
    }
    for (CPersistentAlignment* item : selected)
        if (CanOpenInList(*item)) {
            // The flag is set first because ExpansionChanged reads it. For an item already in that
            // state the rows are rebuilt just as they were.
            item->SetDisplayFlag(CPersistentAlignment::kItemOpenInList, character == kRightArrow);
            ExpansionChanged(item);
        }
    return true;
}

// The rectangle is the icon's, moved 12 pixels left and trimmed by 2 at top and bottom: an icon
// from 17 to 33 gives a triangle from 5 to 21, 12 high. An item without a row gives an empty
// rectangle.
Rect CNamesPanorama::TriangleRect(CPersistentAlignment* item)
{
    Rect icon{}, name{};
    GetItemRects(item, &icon, &name);
    if (EmptyRect(&icon))
        return icon;
    OffsetRect(&icon, -kChildRowIndent, 0);
    InsetRect(&icon, 0, 2);
    return icon;
}

void CNamesPanorama::EnableViewCommands()
{
    EnableItemCommands();
    if (!gBartender)
        return;
    for (long command : {kSortByName, kSortByModified, kSortBySize, kSortByHandle, kSortByKind, kColumnsMenu, kOpenAll, kCloseAll})
        gBartender->EnableCommand(command);
    // Starts at 1 because the name column cannot be hidden. The check marks are read from the
    // title strip, which holds the shown state.
    for (long column = 1; column < CNamesHeader::kSizedColumns; ++column) {
        gBartender->EnableCommand(kToggleColumnBase + column);
        gBartender->CheckCommand(kToggleColumnBase + column, header_->IsColumnShown(column));
    }
}

void CNamesPanorama::DeselectAll()
{
    CPersistentAlignment* container = GetContainer();
    if (!container || container->CountSelectedChildren() == 0)
        return;
    Prepare();
    // From the last selected to the first.
    for (std::int32_t n = container->CountSelectedChildren(); n >= 1; --n) {
        if (CPersistentAlignment* item = container->GetSelectedChild(n)) {
            item->SetSelectionStamp(0);
            DrawItem(item);
        }
    }
    // Cleared after the walk, because the loop reads this selection by number.
    container->ClearSelection();
    CursorAnimator::ShowArrow();
    SelectionChanged();
}

void CNamesPanorama::SelectRows(std::int32_t first, std::int32_t last)
{
    DeselectAll();
    // Row numbers outside the list are cut to it: 0 to 500 in a list of 20 selects rows 1 to 20. A
    // range that ends up empty still leaves the old selection cleared.
    first = std::max<std::int32_t>(first, 1);
    last = std::min<std::int32_t>(last, std::int32_t(rows_.size()));
    for (std::int32_t row = first; row <= last; ++row)
        SetItemSelected(rows_[std::size_t(row - 1)].Get(), true);
    SelectionChanged();
}

// Either output may be null, and an item without a row gives empty rectangles. For a row at 36
// with ascent 9 and descent 3, the icon spans 36 to 52 and 17 to 33, and the name 38 to 50,
// starting at 38. A stored name width of 0 or less means it must be measured now.
void CNamesPanorama::GetItemFrameRects(CPersistentAlignment* item, LongRect* iconRect, LongRect* nameRect)
{
    LongRect icon{0, 0, 0, 0}, name{0, 0, 0, 0};
    if (const std::int32_t row = RowOf(item); row > 0) {
        if (ascent_ == 0 && descent_ == 0)
            MeasureFont();
        const std::int32_t top = RowTop(row);
        icon = LongRect{top, kIconLeft, top + 16, kIconLeft + 16};
        SInt16 width = item->GetNameWidth();
        if (width <= 0)
            width = item->MeasureNameWidth(fontSize_);
        const std::int32_t nameTop = top + 2;
        name = LongRect{nameTop, kNameLeft, nameTop + ascent_ + descent_, std::int32_t(kNameLeft) + width};
    }
    if (iconRect)
        *iconRect = icon;
    if (nameRect)
        *nameRect = name;
}

void CNamesPanorama::GetItemRects(CPersistentAlignment* item, Rect* iconRect, Rect* nameRect)
{
    LongRect iconFrame{0, 0, 0, 0}, nameFrame{0, 0, 0, 0};
    GetItemFrameRects(item, &iconFrame, &nameFrame);
    // Taken into the drawing coordinates of the prepared view; a row far from the aperture comes
    // out cut at the 16-bit edge, outside anything drawn.
    const auto drawn = [this](const LongRect& frame) {
        Rect rect{0, 0, 0, 0};
        // An empty frame rectangle skips the conversion, so callers can still recognise it as
        // empty afterwards.
        if (!EmptyLongRect(&frame))
            FrameToDrawingRect(&frame, &rect);
        return rect;
    };
    if (iconRect)
        *iconRect = drawn(iconFrame);
    if (nameRect)
        *nameRect = drawn(nameFrame);
}

void CNamesPanorama::RefreshItem(CPersistentAlignment* item)
{
    LongRect name{0, 0, 0, 0};
    GetItemFrameRects(item, nullptr, &name);
    if (EmptyLongRect(&name))
        return;
    // The columns strip only: the name and the icon are drawn by DrawItem.
    LongRect strip{name.top, std::int32_t(sampleLeft_) + widths_[kSample] - kTextInset, name.bottom, rightEdge_};
    InvalidateLongRect(&strip);
}

// Redraws one row at once, for instance when its selection changes. The view must be prepared
// before DrawRow, which converts rectangles into drawing coordinates.
void CNamesPanorama::DrawItem(CPersistentAlignment* item)
{
    if (ownerPane_ && ownerPane_->IsDrawingSuspended())
        return;
    const std::int32_t row = RowOf(item);
    if (row == 0)
        return;
    // A row far outside the aperture (a selection changed thousands of rows away) has no place in
    // the drawing coordinates: drawing it would only scribble at their edge, under the clip.
    if (!IsPrinting()) {
        LongRect aperture{0, 0, 0, 0};
        GetAperture(&aperture);
        if (RowTop(row) >= aperture.bottom || RowTop(row) + rowHeight_ <= aperture.top)
            return;
    }
    Prepare();
    DrawRow(row);
}

// Expects a row number from 1 to the size of rows_ and a prepared view. The text area is erased
// first, then the columns are drawn from left to right, and the highlight comes last because it
// works on what is already drawn.
void CNamesPanorama::DrawRow(std::int32_t row)
{
    CPersistentAlignment* item = rows_[std::size_t(row - 1)].Get();
    // A row whose item left the container (or its opened parent) without a notice waits for the
    // next reload.
    const bool childRow = IsChildRow(*item);
    if (item->GetParent() != GetContainer() && !(childRow && RowOf(item->GetParent()) > 0))
        return;
    MeasureFont();
    Rect icon, name;
    GetItemRects(item, &icon, &name);
    const bool selected = !childRow && IsSelected(*item);

    if (!childRow) {
        if (CanOpenInList(*item))
            DrawDisclosureTriangle(TriangleRect(item), item->IsOpenInList(), false, item->CountChildren() > 0);
        Rect drawnIcon = icon;
        OffsetRect(&drawnIcon, 0, iconOffset_);
        DrawResourceIcon(FOUR_CHAR_CODE("SICN"), item->GetIconID(), drawnIcon, item->IsEnabled(), item->WasWindowOpened(),
                         selected);
    }

    const SInt16 baseline = SInt16(name.top + ascent_);
    // The erased strip begins at the name, so the icon and triangle drawn before it stay.
    Rect columns{name.top, name.left, name.bottom, rightEdge_};
    EraseRect(&columns);
    std::string text = item->GetName();
    // Very long names keep their first 240 characters, then the truncation marks the cut.
    if (text.size() > 254)
        text.resize(240);
    if (childRow) {
        TextFace(italic);
        MoveTo(SInt16(kNameLeft + kChildRowIndent), baseline);
    } else {
        MoveTo(kNameLeft, baseline);
    }
    // With a name column of 200, the text gets 200 - 8 - 38 = 154 pixels.
    DrawTruncated(text + " ", widths_[kName] - kTextInset - kNameLeft);
    TextFace(0);

    if (binningMode_ == 2 && widths_[kMID] > 0) {
        MoveTo(extraLeft_, baseline);
        DrawTruncated(item->GetMID().substr(0, 255), widths_[kMID] - kTextInset);
    }

    if (const std::string sample = item->GetSampleName(); !sample.empty() && widths_[kSample] > 0) {
        MoveTo(sampleLeft_, baseline);
        DrawTruncated(sample, widths_[kSample] - kTextInset);
    }

    if (widths_[kSize] > 0) {
        Str255 sizeText;
        StringToPascal(item->DescribeContents(), sizeText);
        (void)TruncatePStringToWidth(sizeText, std::int16_t(std::max(widths_[kSize] - kTextInset, 0)));
        // Measured after truncation and placed to end 16 pixels before the column's right edge:
        // with that edge at 350 and a text 40 wide, it starts at 294. The lower limit of 0 above
        // covers a column narrower than the inset.
        MoveTo(SInt16(sizeRight_ - 16 - StringWidth(sizeText)), baseline);
        DrawString(sizeText);
    }

    if (const std::string quality = DescribeQuality(*item); !quality.empty() && widths_[kQuality] > 0) {
        Str255 qualityText;
        StringToPascal(quality, qualityText);
        (void)TruncatePStringToWidth(qualityText, std::int16_t(std::max(widths_[kQuality] - kTextInset, 0)));
        MoveTo(SInt16(kindLeft_ - 14 - StringWidth(qualityText)), baseline);
        DrawString(qualityText);
    }

    if (widths_[kKind] > 0) {
        MoveTo(kindLeft_, baseline);
        DrawTruncated(item->DescribeKind(), widths_[kKind] - kTextInset);
    }

    if (widths_[kLabel] > 0) {
        std::string label;
        item->GetLabel(&label, nullptr);
        MoveTo(labelLeft_, baseline);
        // An item without a label shows a dash, so the column is not left blank.
        DrawTruncated(label.empty() ? "-" : label, widths_[kLabel] - kTextInset);
    }

    if (widths_[kModified] > 0) {
        MoveTo(modifiedLeft_, baseline);
        DrawTruncated(DescribeModification(item->GetRecord()->GetModificationDate()), widths_[kModified] - kTextInset);
    }

    if (const std::string notes = item->GetData()->GetNotes(); !notes.empty() && widths_[kComments] > 0) {
        MoveTo(commentsLeft_, baseline);
        DrawTruncated(notes.substr(0, 255), widths_[kComments] - kTextInset);
    }

    if (selected) {
        // The highlight stays in the name's column, cut as the plain name is: a long name's whole
        // width ran on over the MID column and erased what that column had just drawn.
        Rect highlight = name;
        highlight.right = std::min<SInt16>(highlight.right, SInt16(widths_[kName] - kTextInset));
        // The name is drawn again without the added space on the erased area, and the highlight is
        // then applied over it.
        EraseRect(&highlight);
        MoveTo(kNameLeft, baseline);
        DrawTruncated(text, widths_[kName] - kTextInset - kNameLeft);
        HiliteRect(&highlight);
    }
    TextFace(0);
}

void CNamesPanorama::Draw(const Rect* area)
{
    if ((ownerPane_ && ownerPane_->IsDrawingSuspended()) || rows_.empty())
        return;
    std::int32_t first = 1, last = std::int32_t(rows_.size());
    if (area) {
        // The area comes in drawing coordinates; the rows lie in the frame's.
        LongRect frameArea{0, 0, 0, 0};
        DrawingToFrameRect(area, &frameArea);
        if (frameArea.bottom <= 0)
            return;
        // With rows 18 high, an area from 36 to 90 starts at 36 / 18 + 1 = row 3. On screen it
        // runs to 90 / 18 + 1 = row 6, on paper to 89 / 18 + 1 = row 5. Both ends are then cut to
        // the list.
        first = std::max<std::int32_t>(first, std::max<std::int32_t>(frameArea.top, 0) / rowHeight_ + 1);
        // On screen the clip cuts the row below the area; on paper that row starts the next page
        // and is drawn there, not also here.
        const std::int32_t below = IsPrinting() ? (frameArea.bottom - 1) / rowHeight_ + 1 : frameArea.bottom / rowHeight_ + 1;
        last = std::min<std::int32_t>(last, below);
    }
    for (std::int32_t row = first; row <= last; ++row)
        DrawRow(row);
}

// Sorts clicks by place first: beside an item they work the triangle, the context menu or the
// marquee, and on an item they change the selection, rename or open. The modifiers then decide
// which.
void CNamesPanorama::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32)
{
    LongPoint framePoint{};
    DrawingToFramePoint(drawingPoint, &framePoint);
    CPersistentAlignment* item = ItemAt(framePoint.v);
    Rect icon{}, name{};
    if (item)
        GetItemRects(item, &icon, &name);
    const bool control = (modifiers & controlKey) != 0;
    // The item's own zone runs from 15 to the right end of its name. A click in the columns beyond
    // counts as empty space, although ItemAt found a row.
    if (!item || drawingPoint.h < kNameClickLeft || drawingPoint.h > name.right) {
        if (item && !IsChildRow(*item) && CanOpenInList(*item) && item->CountChildren() > 0) {
            const Rect triangle = TriangleRect(item);
            if (PtInRect(drawingPoint, &triangle)) {
                Prepare();
                if (TrackDisclosureTriangle(triangle, drawingPoint, item->IsOpenInList(), false)) {
                    // Option opens or closes every contig and refrigerator with this one.
                    if (modifiers & optionKey) {
                        // The wanted state is taken from the clicked item before the walk begins,
                        // so the others get its new state instead of each being flipped.
                        ExpandAll(!item->IsOpenInList());
                    } else {
                        item->SetDisplayFlag(CPersistentAlignment::kItemOpenInList, !item->IsOpenInList());
                        ExpansionChanged(item);
                    }
                }
                // The click is used up here even when tracking reports no change, so it does not
                // start a marquee.
                return;
            }
        }
        if (control)
            (void)DoContextMenu(drawingPoint);
        else
            DoMarqueeSelect(drawingPoint, modifiers);
        return;
    }
    if (modifiers & cmdKey) {
        SelectItem(item, !IsSelected(*item));
    } else if (modifiers & shiftKey) {
        // Extends from the outermost selected rows. With rows 4 to 7 selected, a click on 10
        // selects 4 to 10, on 5 selects 4 to 5, and on 2 selects 2 to 7. With nothing selected,
        // the clicked item alone is taken.
        std::int32_t firstRow = 0, lastRow = 0;
        for (std::size_t row = 0; row < rows_.size(); ++row)
            if (IsSelected(*rows_[row])) {
                if (firstRow == 0)
                    firstRow = std::int32_t(row) + 1;
                lastRow = std::int32_t(row) + 1;
            }
        const std::int32_t clicked = RowOf(item);
        if (firstRow == 0)
            SelectItem(item, true);
        else if (clicked > firstRow)
            SelectRows(firstRow, clicked);
        else
            SelectRows(clicked, lastRow);
    } else {
        CPersistentAlignment* single = nullptr;
        // The item was already the sole selection, so this click acts on it instead of selecting
        // it. A rename needs a single click on the name itself, not on the icon.
        if (CountSelected(&single) == 1 && single == item) {
            if (control)
                (void)DoContextMenu(drawingPoint);
            else if (gClickCount >= 2)
                OpenItemsOnDoubleClick(item);
            else if (PtInRect(drawingPoint, &name) && !IsChildRow(*item))
                RenameUnlessDoubleClicked(item);
            return;
        }
        // Clicking an item within a larger selection keeps that selection, so the context menu or
        // a double-click can apply to the whole of it.
        if (!IsSelected(*item)) {
            DeselectAll();
            SelectItem(item, true);
        }
        if (control) {
            (void)DoContextMenu(drawingPoint);
            return;
        }
    }
    if (gClickCount >= 2)
        OpenItemsOnDoubleClick(item);
}

// Two clicks count together when they fall in the same row, however far apart horizontally. With
// rows 18 high, 20 and 35 match, while 35 and 37 do not.
bool CNamesPanorama::AcceptsMultiClick(Point previous, Point current)
{
    if (rowHeight_ <= 0)
        return false;
    LongPoint before{}, now{};
    DrawingToFramePoint(previous, &before);
    DrawingToFramePoint(current, &now);
    return before.v / rowHeight_ == now.v / rowHeight_;
}

void CNamesPanorama::ScrollToSelection()
{
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (!IsSelected(*rows_[row]))
            continue;
        LongRect aperture{};
        GetAperture(&aperture);
        const std::int32_t top = RowTop(std::int32_t(row) + 1);
        // Judges by the row's top 16 pixels and scrolls when none of them is in view. With the
        // aperture starting at 100, a row at 84 scrolls and one at 85 stays.
        if (top + 16 <= aperture.top || top >= aperture.bottom) {
            LongPoint position{top, 0};
            ScrollTo(&position, true);
        }
        // The first selected row decides; further selected rows are not looked at.
        return;
    }
}
