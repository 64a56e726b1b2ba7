/*
 * Shows a container's children as small or large icons with their names, each at a position kept
 * in the child's own record. A position with both coordinates negative means that the child has no
 * place yet; drawing or page counting then gives it the next free place on a grid. The order of
 * the children is also the depth order: child 1 lies in front, so drawing runs from the last to
 * the first and hit testing from the first on. candidate_ remembers where the search for free
 * places stopped and counts only while kCandidateValidFlag is set. Changes of position end in
 * UpdateBounds, which clears that flag, fits the scrolling range and asks for a redraw.
 */
#include "Main/Application/ProjectViews/CIconPanorama.h"

#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CView.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/PascalStrings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr long kArrangeByName = 10113, kArrangeBySize = 10115, kArrangeByKind = 10116, kArrangeByChildren = 10119,
               kArrangeByHandle = 10122, kArrangeBySelection = 11209;
constexpr SInt16 kNameFontSize = 9;
constexpr long kIconScrollStep = 20;
// The box an item may draw in, measured from its position without its name.
constexpr std::int32_t kDrawWidth = 100, kSmallDrawHeight = 36, kLargeDrawHeight = 52;
// The offset has to stay larger than the distance: an icon moved 4 pixels away no longer counts as
// lying within 3 pixels of the other.
constexpr std::int32_t kSpreadDistance = 3, kSpreadOffset = 4;
constexpr std::int32_t kScrollMargin = 5;
// Above this many selected items a drag shows one frame around them all instead of each outline.
constexpr std::int32_t kOutlinedItems = 50;

bool PointIn(Point point, const Rect& rect)
{
    // The right and bottom edges are outside. An icon 32 pixels wide at 26 is hit from 26 to 57,
    // and an empty rectangle is never hit.
    return point.v >= rect.top && point.v < rect.bottom && point.h >= rect.left && point.h < rect.right;
}

bool Meet(const Rect& a, const Rect& b)
{
    // Rectangles that merely touch along an edge do not meet.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Selected items first, in the order they were selected, then the others by name.
std::int16_t CompareSelectionOrder(CPersistentAlignment& a, CPersistentAlignment& b)
{
    const std::int32_t stampA = a.GetSelectionStamp(), stampB = b.GetSelectionStamp();
    // A stamp of 0 means not selected and sorts last: stamps 0, 7 and 3 come out as 3, 7, 0. Equal
    // stamps, such as two of 0, fall through to the names.
    if (stampA != stampB) {
        if (stampA == 0)
            return 1;
        if (stampB == 0)
            return -1;
        return stampA < stampB ? -1 : 1;
    }
    return CPersistentAlignment::CompareNames(a, b);
}

// Takes a snapshot of the children, front one first, so that callers can reorder the container
// while they walk the list. The pointers are not counted, so the list must not outlive the items.
// A null container gives an empty list.
std::vector<CPersistentAlignment*> ChildrenOf(CPersistentAlignment* container)
{
    std::vector<CPersistentAlignment*> children;
    if (container)
        for (std::int32_t index = 1; index <= container->CountChildren(); ++index)
            if (CPersistentAlignment* child = container->GetChild(index))
                children.push_back(child);
    return children;
}

} // namespace

CIconPanorama::CIconPanorama(CBureaucrat* supervisor, CFinderPane* ownerPane)
{
    scrollPane_ = new CScrollPane(ownerPane, supervisor, 0, 0, 0, 0, kSizeElastic, kSizeElastic, true, true, true);
    scrollPane_->FitToEnclosureFrame(true, true);
    // The view begins with large icons.
    flags_ &= std::uint8_t(~kSmallIconsFlag);
    InitFinderView(scrollPane_, supervisor, ownerPane, 0, 0, 0, 0, kSizeElastic, kSizeElastic);
    LongRect empty{0, 0, 0, 0};
    SetBounds(&empty);
    scrollPane_->SetSteps(SInt16(kIconScrollStep), SInt16(kIconScrollStep));
    scrollPane_->SetPanorama(this);
    // Inside the scroll bars: over them, the view hid them and scrolling moved their pixels
    // along with its rows.
    FitToEnclosureInterior(true, true);
    // The view starts out hidden, together with its scroll bars.
    scrollPane_->Hide();
}

CIconPanorama::Position CIconPanorama::StoredPosition(CPersistentAlignment& item)
{
    return Position{item.GetRecord()->GetIconTop(), item.GetRecord()->GetIconLeft()};
}

void CIconPanorama::StorePosition(CPersistentAlignment& item, Position position)
{
    // Records hold 16-bit coordinates. Clamping keeps a far position at the edge, where a plain
    // cast would turn 32780 into -32756 and could make the item look unplaced.
    item.GetRecord()->SetIconTop(std::int16_t(std::clamp<std::int32_t>(position.v, -32768, 32767)));
    item.GetRecord()->SetIconLeft(std::int16_t(std::clamp<std::int32_t>(position.h, -32768, 32767)));
}

// Sets the font of the current port as well as measuring it. DrawItem depends on both: the name is
// drawn in this font and placed by this ascent.
void CIconPanorama::MeasureFont()
{
    TextFont(applFont);
    TextSize(kNameFontSize);
    TextFace(0);
    FontInfo info{};
    GetFontInfo(&info);
    ascent_ = info.ascent;
    descent_ = info.descent;
}

// Gives the grid place after `position` without looking whether it is taken. Small icons fill
// columns from top to bottom; large icons fill rows from left to right in a zigzag.
CIconPanorama::Position CIconPanorama::AdvancePosition(Position position, std::int32_t childCount)
{
    LongRect frame{};
    GetFrame(&frame);
    if (HasSmallIcons()) {
        const std::int32_t old = position.v;
        position.v += 16;
        // Columns grow beyond the window when there are many items, so that they stay few.
        if (old + 32 > std::max<std::int32_t>(frame.bottom - frame.top, (childCount / 106) * 16 + 21)) {
            position.v = 5;
            position.h += 150;
        }
        return position;
    }
    const std::int32_t oldH = position.h, oldV = position.v;
    // In a frame 300 wide the columns are 26, 81, 136 and 191; 191 + 113 is more than 300, so a
    // new row begins. The lower limit of 139 leaves two columns, 26 and 81, however narrow the
    // window is.
    if (oldH + 113 > std::max<std::int32_t>(frame.right - frame.left, (childCount / 563) * 55 + 139)) {
        // A new row, 71 pixels below the upper positions of the row just left; the columns of even
        // positions are the upper ones.
        position.h = 26;
        position.v = oldV + (oldH % 2 == 0 ? 71 : 55);
        return position;
    }
    position.h += 55;
    // Columns are 55 apart, so their positions alternate between even and odd. From 26 to 81 the
    // icon goes 16 down, from 81 to 136 it goes 16 up again, which leaves room for names wider
    // than a column.
    position.v += position.h % 2 != 0 ? 16 : -16;
    return position;
}

bool CIconPanorama::Occupies(CPersistentAlignment& item, Position candidate)
{
    const Position at = StoredPosition(item);
    // Neighbouring large icons differ by 16 in height, so the zigzag keeps them from blocking each
    // other although their columns are less than 64 apart.
    if (std::abs(at.v - candidate.v) > 8)
        return false;
    if (std::abs(at.h - candidate.h) <= 64)
        return true;
    // The name of the item in the previous column may reach over the candidate.
    const std::int32_t columnWidth = HasSmallIcons() ? 150 : 55;
    if (at.h != candidate.h - columnWidth)
        return false;
    Rect icon{}, name{};
    GetItemRects(&item, &icon, &name);
    // A small icon's name starts 20 pixels right of its position and the next column 150 pixels
    // right, so a name wider than 130 pixels blocks the place beside it.
    return name.right > candidate.h;
}

CIconPanorama::Position CIconPanorama::FindFreePosition()
{
    // The search goes on from where the last one stopped, so placing many items in a row does not
    // test the front of the grid again for each. Once the flag is cleared it starts over and can
    // find gaps.
    if (!(flags_ & kCandidateValidFlag)) {
        candidate_ = StartPosition(HasSmallIcons());
        flags_ |= kCandidateValidFlag;
    }
    const std::vector<CPersistentAlignment*> children = ChildrenOf(GetContainer());
    const auto count = std::int32_t(children.size());
    // After each step all children are tested again, since one that did not block the old
    // candidate may block the new one. The loop ends with a full pass that finds the place free.
    for (bool occupied = true; occupied;) {
        occupied = false;
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (Occupies(**child, candidate_)) {
                candidate_ = AdvancePosition(candidate_, count);
                occupied = true;
                break;
            }
    }
    const Position found = candidate_;
    // Moves past the place handed out, so that the next call begins behind it.
    candidate_ = AdvancePosition(candidate_, count);
    return found;
}

void CIconPanorama::PlaceItem(CPersistentAlignment& item)
{
    StorePosition(item, FindFreePosition());
}

// Sorts the container's children, then lays them out afresh in that order from the start of the
// grid. Arranging by name is the default comparison.
void CIconPanorama::Arrange(long command)
{
    CPersistentAlignment* container = GetContainer();
    if (!container)
        return;
    CPersistentAlignment::Comparison comparison = CPersistentAlignment::CompareNames;
    switch (command) {
    case kArrangeBySize:
        // Lengths here, and sort keys in the next case, are prepared for the children before
        // ReorderChildren starts comparing them.
        container->CacheChildDisplayLengths();
        comparison = CPersistentAlignment::CompareDisplayLengths;
        break;
    case kArrangeByKind:
        for (CPersistentAlignment* child : ChildrenOf(container))
            (void)CPersistentAlignment::ComputeChildSortKey(*child);
        comparison = CPersistentAlignment::CompareSortKeys;
        break;
    case kArrangeByChildren: comparison = CPersistentAlignment::CompareKindKeys; break;
    case kArrangeByHandle: comparison = CPersistentAlignment::CompareAssemblyHandles; break;
    case kArrangeBySelection: comparison = CompareSelectionOrder; break;
    default: break;
    }
    container->ReorderChildren(comparison);
    const std::vector<CPersistentAlignment*> children = ChildrenOf(container);
    // Children are first moved off the grid. Left at their old positions they would count as
    // occupying places, and the new layout would have to go around them.
    for (CPersistentAlignment* child : children)
        StorePosition(*child, Position{-100, -100});
    candidate_ = StartPosition(HasSmallIcons());
    flags_ |= kCandidateValidFlag;
    for (CPersistentAlignment* child : children)
        PlaceItem(*child);
    if (command == kArrangeBySelection) {
        // The first selected lies at the back of the drawing order; the stored order stays the sorted one.
        container->ReverseChildOrder();
    }
    LongPoint origin{0, 0};
    ScrollTo(&origin, false);
    UpdateBounds();
}

void CIconPanorama::Reload(bool tidy)
{
    const std::vector<CPersistentAlignment*> children = ChildrenOf(GetContainer());
    if (tidy && children.size() >= 2) {
        // Icons lying on one another are spread, so that each can be seen and clicked.
        for (std::size_t i = children.size(); i-- > 1;) {
            const Position at = StoredPosition(*children[i]);
            // Unplaced items share the same negative position and must not be spread; they get a
            // place when the view is drawn.
            if (at.v < 0 || at.h < 0)
                continue;
            for (std::size_t j = 0; j < i; ++j) {
                const Position other = StoredPosition(*children[j]);
                if (std::abs(other.v - at.v) <= kSpreadDistance && std::abs(other.h - at.h) <= kSpreadDistance)
                    StorePosition(*children[j], Position{at.v + kSpreadOffset, at.h + kSpreadOffset});
            }
        }
    }
    UpdateBounds();
}

void CIconPanorama::InvalidateLayout()
{
    // Stored positions are untouched. The next search for a free place begins at the start of the
    // grid, so it can use places that have been vacated.
    flags_ &= std::uint8_t(~kCandidateValidFlag);
}

void CIconPanorama::UpdateBounds()
{
    flags_ &= std::uint8_t(~kCandidateValidFlag);
    LongRect bounds{};
    // Starting from the frame keeps the bounds at least as large as what is visible; icons and
    // names then extend them to the right and below.
    GetFrame(&bounds);
    for (CPersistentAlignment* child : ChildrenOf(GetContainer())) {
        Rect icon{}, name{};
        GetItemRects(child, &icon, &name);
        for (const Rect& rect : {icon, name}) {
            bounds.right = std::max<std::int32_t>(bounds.right, rect.right);
            bounds.bottom = std::max<std::int32_t>(bounds.bottom, rect.bottom);
        }
    }
    // The origin stays inside the bounds even when the view is scrolled away from it.
    bounds.top = std::min<std::int32_t>(bounds.top, 0);
    bounds.left = std::min<std::int32_t>(bounds.left, 0);
    SetBounds(&bounds);
    // The whole visible part is redrawn, so callers need not work out which icons moved.
    InvalidateFrame();
    PruneSelection();
}

void CIconPanorama::EnableViewCommands()
{
    EnableItemCommands();
    if (!gBartender)
        return;
    for (long command : {kArrangeByName, kArrangeBySize, kArrangeByHandle, kArrangeByChildren, kArrangeByKind, kArrangeBySelection})
        gBartender->EnableCommand(command);
}

bool CIconPanorama::DoViewCommand(long command)
{
    switch (command) {
    case kSmallIcons:
    case kLargeIcons:
        if (command == kSmallIcons)
            flags_ |= kSmallIconsFlag;
        else
            flags_ &= std::uint8_t(~kSmallIconsFlag);
        // The two sizes use different grids, so a remembered candidate no longer fits. The icons
        // keep their stored positions until an arrange command is given.
        flags_ &= std::uint8_t(~kCandidateValidFlag);
        UpdateBounds();
        return true;
    case kArrangeByName:
    case kArrangeBySize:
    case kArrangeByKind:
    case kArrangeByChildren:
    case kArrangeByHandle:
    case kArrangeBySelection:
        Arrange(command);
        InvalidateFrame();
        return true;
    default: return DoItemCommand(command);
    }
}

// A single selected icon is redrawn on its own, together with the icons in front of it, instead of
// the whole view. Larger selections go through ClearSelection.
void CIconPanorama::DeselectAll()
{
    CPersistentAlignment* container = GetContainer();
    if (!container)
        return;
    const std::int32_t count = container->CountSelectedChildren();
    if (count > 1) {
        ClearSelection();
        return;
    }
    if (count == 0)
        return;
    Prepare();
    // Fetched before the selection is cleared, after which it could no longer be found this way.
    CPersistentAlignment* item = container->GetSelectedChild(1);
    container->ClearSelection();
    if (item) {
        item->SetSelectionStamp(0);
        DrawItem(item);
        // Icons lying over it are drawn again on top.
        Rect icon{}, name{};
        GetItemRects(item, &icon, &name);
        for (CPersistentAlignment* child : ChildrenOf(container)) {
            // Children before this one lie in front of it; those after it lie behind and need no
            // redraw, so the loop stops here.
            if (child == item)
                break;
            Rect otherIcon{}, otherName{};
            GetItemRects(child, &otherIcon, &otherName);
            if (Meet(icon, otherIcon) || Meet(icon, otherName) || Meet(name, otherIcon) || Meet(name, otherName))
                DrawItem(child);
        }
    }
    SelectionChanged();
}

// Works out both rectangles from the stored position, the icon size and the width of the name. A
// null item gives empty rectangles, and either result pointer may be null.
void CIconPanorama::GetItemRects(CPersistentAlignment* item, Rect* iconRect, Rect* nameRect)
{
    Rect icon{}, name{};
    if (item) {
        // Nothing has been measured yet, and without ascent and descent the name would have no
        // height.
        if (ascent_ == 0 && descent_ == 0)
            MeasureFont();
        const Position at = StoredPosition(*item);
        Str255 text;
        StringToPascal(item->GetName(), text);
        const std::int32_t width = MeasurePStringWidth(applFont, kNameFontSize, 0, text);
        const SInt16 size = HasSmallIcons() ? 16 : 32;
        icon = Rect{SInt16(at.v), SInt16(at.h), SInt16(at.v + size), SInt16(at.h + size)};
        if (HasSmallIcons()) {
            name.top = SInt16(at.v + 2);
            name.left = SInt16(at.h + 20);
        } else {
            name.top = SInt16(at.v + 34);
            // Centred under the icon: for an icon from 26 to 58 and a name 50 wide, left is (26 +
            // 58 - 50) / 2 = 17, so the name reaches 9 pixels beyond the icon on both sides.
            name.left = SInt16((icon.left + icon.right - width) / 2);
        }
        name.bottom = SInt16(name.top + ascent_ + descent_);
        name.right = SInt16(name.left + width);
    }
    if (iconRect)
        *iconRect = icon;
    if (nameRect)
        *nameRect = name;
}

void CIconPanorama::DrawItem(CPersistentAlignment* item)
{
    if (!item || (ownerPane_ && ownerPane_->IsDrawingSuspended()))
        return;
    // The port is made current before MeasureFont, which sets the font in whatever port is
    // current.
    Prepare();
    MeasureFont();
    Rect icon{}, name{};
    GetItemRects(item, &icon, &name);
    const bool selected = IsSelected(*item);
    DrawResourceIcon(HasSmallIcons() ? FOUR_CHAR_CODE("SICN") : FOUR_CHAR_CODE("ICN#"), item->GetIconID(), icon, true,
                     item->WasWindowOpened(), selected);
    // Erased first, so that neither old text nor an old highlight shows through when the item is
    // drawn again in place.
    EraseRect(&name);
    Str255 text;
    StringToPascal(item->GetName(), text);
    // Text is drawn from its baseline, which lies the ascent below the top of the name rectangle.
    MoveTo(name.left, SInt16(name.top + ascent_));
    DrawString(text);
    if (selected)
        HiliteRect(&name);
}

bool CIconPanorama::PlaceUnplacedItems()
{
    bool placed = false;
    for (CPersistentAlignment* child : ChildrenOf(GetContainer())) {
        const Position at = StoredPosition(*child);
        // Both coordinates must be negative. An item with just one negative coordinate counts as
        // placed and stays where it is.
        if (at.v < 0 && at.h < 0) {
            PlaceItem(*child);
            placed = true;
        }
    }
    return placed;
}

void CIconPanorama::GetPixelExtent(std::int32_t* width, std::int32_t* height)
{
    // Pages are counted before anything is drawn: icons that have no place yet get theirs now, so
    // that the count covers them.
    MeasureFont();
    // The bounds are recomputed before the base class is asked for the extent, so that newly
    // placed icons are included.
    if (PlaceUnplacedItems())
        UpdateBounds();
    CFinderView::GetPixelExtent(width, height);
}

void CIconPanorama::Draw(const Rect* area)
{
    if (ownerPane_ && ownerPane_->IsDrawingSuspended())
        return;
    MeasureFont();
    const std::vector<CPersistentAlignment*> children = ChildrenOf(GetContainer());
    const bool placed = PlaceUnplacedItems();
    const std::int32_t height = HasSmallIcons() ? kSmallDrawHeight : kLargeDrawHeight;
    // Back to front, so that child 1 ends on top, where ChildAt looks first. Placing items above
    // changed positions but not the order, so the list still holds.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        const Position at = StoredPosition(**child);
        // A null area draws all the children. Otherwise an item is skipped when its box lies
        // outside: one at h = 30 reaches to 130 and is left out of an area that starts at 130.
        if (area && !(at.v < area->bottom && area->top < at.v + height && at.h < area->right && area->left < at.h + kDrawWidth))
            continue;
        DrawItem(*child);
    }
    // Done only when something was placed: UpdateBounds invalidates the frame, and doing so after
    // each draw would keep asking for another.
    if (placed)
        UpdateBounds();
    CursorAnimator::ShowArrow();
}

// Returns the frontmost child under the point, or null. The two pixels between a large icon and
// its name belong to neither, so a click there can reach an item behind.
CPersistentAlignment* CIconPanorama::ChildAt(Point point)
{
    for (CPersistentAlignment* child : ChildrenOf(GetContainer())) {
        Rect icon{}, name{};
        GetItemRects(child, &icon, &name);
        if (PointIn(point, icon) || PointIn(point, name))
            return child;
    }
    return nullptr;
}

// Settles the selection first, then tracks a drag, brings the clicked item to the front, and at
// last either moves the selected items or opens them on a double click. Clicks on empty space
// start a marquee, or the context menu with the control key.
void CIconPanorama::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32)
{
    const bool control = (modifiers & controlKey) != 0;
    CPersistentAlignment* item = ChildAt(drawingPoint);
    if (!item) {
        if (control)
            (void)DoContextMenu(drawingPoint);
        else
            DoMarqueeSelect(drawingPoint, modifiers);
        return;
    }
    if (modifiers & (cmdKey | shiftKey)) {
        // With command or shift the click toggles this item and leaves the others. If that
        // deselects it, no drag follows.
        SelectItem(item, !IsSelected(*item));
    } else {
        CPersistentAlignment* single = nullptr;
        // The clicked item is already the whole selection: a click on its name renames it or, when
        // double, opens it. A click on the icon itself goes on to dragging.
        if (CountSelected(&single) == 1 && single == item) {
            Rect icon{}, name{};
            GetItemRects(item, &icon, &name);
            if (control)
                (void)DoContextMenu(drawingPoint);
            else if (PointIn(drawingPoint, name) && gClickCount >= 2)
                OpenItemsOnDoubleClick(item);
            else if (PointIn(drawingPoint, name))
                RenameUnlessDoubleClicked(item);
            if (control || PointIn(drawingPoint, name))
                return;
        } else if (!IsSelected(*item)) {
            // An item already selected among several keeps the selection as it is, so that the
            // group can be dragged by any of its icons.
            DeselectAll();
            SelectItem(item, true);
        }
        if (control) {
            (void)DoContextMenu(drawingPoint);
            return;
        }
    }
    const std::int32_t offset = IsSelected(*item) ? DragSelection(drawingPoint, *item) : 0;
    // The clicked item comes to the front of the drawing order.
    if (CPersistentAlignment* container = GetContainer()) {
        const std::int32_t index = container->IndexOfChild(*item);
        if (index > 1)
            container->MoveChild(index, 1);
    }
    // The offset packs the vertical part in the upper 16 bits and the horizontal part in the lower
    // 16, both signed: 0x0005FFF6 is 5 down and 10 to the left.
    const auto dv = std::int16_t(std::uint32_t(offset) >> 16), dh = std::int16_t(offset & 0xFFFF);
    // An offset of zero means that the item was not moved, and the click may still be the second
    // of a double click.
    if (IsSelected(*item) && (dv != 0 || dh != 0)) {
        if (CPersistentAlignment* container = GetContainer())
            for (CPersistentAlignment* child : ChildrenOf(container))
                if (IsSelected(*child)) {
                    const Position at = StoredPosition(*child);
                    StorePosition(*child, Position{at.v + dv, at.h + dh});
                }
        InvalidateFrame();
        // The move has freed some places and taken others, so the remembered candidate is given
        // up.
        flags_ &= std::uint8_t(~kCandidateValidFlag);
        UpdateBounds();
        return;
    }
    if (gClickCount >= 2)
        OpenItemsOnDoubleClick(item);
}

// Builds the outline to drag from the selected items' rectangles and returns the packed offset;
// the positions themselves are changed by HandleClick. Without a container it returns 0, which
// reads as no movement.
std::int32_t CIconPanorama::DragSelection(Point start, CPersistentAlignment& clicked)
{
    CPersistentAlignment* container = GetContainer();
    if (!container)
        return 0;
    RgnHandle outline = NewRgn();
    RgnHandle part = NewRgn();
    const auto add = [&](const Rect& rect) {
        RectRgn(part, &rect);
        UnionRgn(outline, part, outline);
    };
    const std::vector<CPersistentAlignment*> children = ChildrenOf(container);
    const bool many = container->CountSelectedChildren() > kOutlinedItems;
    Rect all{};
    for (CPersistentAlignment* child : children) {
        if (!IsSelected(*child))
            continue;
        Rect icon{}, name{};
        GetItemRects(child, &icon, &name);
        if (many) {
            // The first rectangle is taken as it is. Joined to the empty one at (0, 0), the frame
            // would stretch to the corner of the view.
            for (const Rect& rect : {icon, name})
                if (EmptyRect(&all))
                    all = rect;
                else
                    UnionRect(&all, &rect, &all);
        } else {
            add(icon);
            add(name);
        }
    }
    if (many) {
        add(all);
        // The single frame does not show which item is held, so the clicked one gets its own
        // outline as well.
        Rect icon{}, name{};
        GetItemRects(&clicked, &icon, &name);
        add(icon);
        add(name);
    }
    LongRect bounds{};
    GetBounds(&bounds);
    // Bounds have 32-bit coordinates and a Rect 16-bit ones: a right edge of 40000 becomes 32767
    // here instead of wrapping to a negative number.
    const Rect limit{SInt16(std::max<std::int32_t>(bounds.top, -32768)), SInt16(std::max<std::int32_t>(bounds.left, -32768)),
                     SInt16(std::min<std::int32_t>(bounds.bottom, 32767)), SInt16(std::min<std::int32_t>(bounds.right, 32767))};
    Prepare();
    Point mouse = start;
    const std::int32_t offset = DragRegionOutline(&mouse, outline, limit, kDragFree);
    DisposeRgn(part);
    DisposeRgn(outline);
    return offset;
}

bool CIconPanorama::AcceptsMultiClick(Point previous, Point current)
{
    CPersistentAlignment* first = ChildAt(previous);
    CPersistentAlignment* second = ChildAt(current);
    // Two clicks on empty space also match, since both lookups then give null.
    return first == second;
}

void CIconPanorama::ScrollToSelection()
{
    CPersistentAlignment* container = GetContainer();
    if (!container || container->CountSelectedChildren() == 0)
        return;
    CPersistentAlignment* first = container->GetSelectedChild(1);
    if (!first)
        return;
    Rect icon{}, name{};
    GetItemRects(first, &icon, &name);
    LongRect frame{};
    GetFrame(&frame);
    const auto scrollFor = [](std::int32_t farEdge, std::int32_t nearEdge, std::int32_t frameNear, std::int32_t frameFar) {
        // The far edge is tested first. In a frame from 0 to 200 a name ending at 230 scrolls by
        // 230 - 195 = 35; an icon starting at 2 scrolls by 2 - 5 = -3; an item inside the margins
        // gives 0. An item too large for the frame is therefore aligned by its right or bottom
        // edge.
        const std::int32_t past = farEdge - (frameFar - kScrollMargin);
        if (past >= 0)
            return past;
        if (nearEdge > frameNear + kScrollMargin)
            return std::int32_t(0);
        return nearEdge - (frameNear + kScrollMargin);
    };
    const std::int32_t dh = scrollFor(name.right, icon.left, frame.left, frame.right);
    const std::int32_t dv = scrollFor(name.bottom, icon.top, frame.top, frame.bottom);
    if (dh != 0 || dv != 0)
        Scroll(dh, dv, true);
}

void CIconPanorama::ResizeByDelta(const Rect* delta, bool redraw)
{
    CFinderView::ResizeByDelta(delta, redraw);
    // The bounds start from the frame, so they follow its new size. Icons stay where they are; the
    // new width or height counts for places given out from now on.
    UpdateBounds();
    CursorAnimator::ShowArrow();
}
