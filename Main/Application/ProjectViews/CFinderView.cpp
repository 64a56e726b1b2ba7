#include "Main/Application/ProjectViews/CFinderView.h"

#include "Main/Application/ProjectViews/CEditDataName.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CView.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/ModelBound/LabelMenu.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

namespace {

constexpr long kOpen = 10005, kInformation = 11201, kInformationAndComments = 11202;
// Menu items named directly: -(menu id x 65536 + item).
constexpr long kMenuCommandUnit = 65536;
// Item 1: the item's editor could not be opened.
constexpr std::int16_t kOpenFailures = 4200;
// Context menus by selection: none, one item that is not a contig, one contig, several without a
// contig, several with one.
constexpr short kMenuNothingSelected = 5000, kMenuOneItem = 5001, kMenuOneContig = 5002, kMenuSeveralItems = 5003,
                kMenuSeveralWithContig = 5004;
// The question before more than kMostWindowsUnasked windows open at once, with its box for not
// asking again.
constexpr SInt16 kManyWindowsQuestion = 5002;
constexpr std::size_t kMostWindowsUnasked = 3;
// The cursor while a marquee is dragged.
constexpr std::int16_t kMarqueeCursor = 273;
// The name of a moved item is refreshed this much wider, for the longer name it may have had.
constexpr std::int32_t kNameSlack = 250;

// True when the windows may open: few enough, the question turned off, or the person said OK (and,
// with the box checked, turned the question off from now on).
bool MayOpenWindowsFor(std::size_t count, const char* kindOfWindow, CWindow* over)
{
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    if (count <= kMostWindowsUnasked || preferences.GetDontShowAgainOpenMultipleWindows())
        return true;
    bool dontAskAgain = false;
    const std::string question = std::string("Do you want to open ") + kindOfWindow + " for each of the " +
                                 std::to_string(count) + " selected items?";
    if (!AskQuestionWithCheckbox(kManyWindowsQuestion, over ? over->GetMacWindow() : nullptr, &dontAskAgain, true, question))
        return false;
    if (dontAskAgain)
        preferences.SetDontShowAgainOpenMultipleWindows();
    return true;
}

constexpr LongRect kNoRect{0, 0, 0, 0};

// The container's selected children, from the first selected to the last, each held.
std::vector<HXCounted<CPersistentAlignment>> SelectedInOrder(CPersistentAlignment& container)
{
    std::vector<HXCounted<CPersistentAlignment>> items;
    for (std::int32_t n = 1; n <= container.CountSelectedChildren(); ++n) {
        if (CPersistentAlignment* item = container.GetSelectedChild(n))
            items.push_back(HXCounted<CPersistentAlignment>::Share(item));
    }
    return items;
}

} // namespace

void CFinderView::InitFinderView(CView* enclosure, CBureaucrat* supervisor, CFinderPane* ownerPane, SInt16 width,
                                 SInt16 height, std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing,
                                 std::int32_t vSizing)
{
    InitPanorama(enclosure, supervisor, width, height, hPosition, vPosition, hSizing, vSizing);
    SetAcceptsClicks(true);
    // The rename field is sized in widths of "M" in font 3 at 9 points.
    letterWidth_ = MeasurePStringWidth(kFontIDGeneva, 9, 0, reinterpret_cast<ConstStr255Param>("\x01M"));
    ownerPane_ = ownerPane;
    rememberedIcon_ = kNoRect;
    rememberedName_ = kNoRect;
}

CPersistentAlignment* CFinderView::GetContainer() const
{
    return ownerPane_ ? ownerPane_->GetRoot() : nullptr;
}

bool CFinderView::IsSelected(const CPersistentAlignment& item)
{
    return item.GetSelectionStamp() > 0;
}

void CFinderView::Reload(bool)
{
    UpdateBounds();
}

void CFinderView::GetItemFrameRects(CPersistentAlignment* item, LongRect* iconRect, LongRect* nameRect)
{
    Rect icon{}, name{};
    GetItemRects(item, &icon, &name);
    const auto inFrame = [this](const Rect& drawn) {
        LongRect frame = kNoRect;
        if (!EmptyRect(&drawn))
            DrawingToFrameRect(&drawn, &frame);
        return frame;
    };
    if (iconRect)
        *iconRect = inFrame(icon);
    if (nameRect)
        *nameRect = inFrame(name);
}

void CFinderView::RememberItemRects(CPersistentAlignment* item)
{
    GetItemFrameRects(item, &rememberedIcon_, &rememberedName_);
}

void CFinderView::RefreshMovedItem(CPersistentAlignment* item)
{
    Prepare();
    LongRect icon = kNoRect, name = kNoRect;
    GetItemFrameRects(item, &icon, &name);
    const LongRect areas[] = {rememberedIcon_, rememberedName_, icon, name};
    for (std::size_t index = 0; index < 4; ++index) {
        if (EmptyLongRect(&areas[index]))
            continue;
        LongRect area = areas[index];
        if (index % 2 == 1) // the names
            area.right += kNameSlack;
        InvalidateLongRect(&area);
    }
    rememberedIcon_ = kNoRect;
    rememberedName_ = kNoRect;
}

void CFinderView::SelectionChanged()
{
    // The item counts of the icon views' header change with the selection; the list has none. The
    // strip is drawn now: left to the next whole redraw, it kept "(3 items selected)" after a
    // click on the empty area had emptied the selection.
    if (ownerPane_ && ownerPane_->RedrawHeaderStrip())
        Prepare(); // the view draws on from here
    NotifyObservers(kItemViewSelectionChanged, nullptr);
}

void CFinderView::SetItemSelected(CPersistentAlignment* item, bool select)
{
    CPersistentAlignment* container = GetContainer();
    if (!item || !container)
        return;
    // A child listed under an opened contig or refrigerator stands for that parent.
    if (CPersistentAlignment* parent = item->GetParent(); parent && parent != container && parent->IsOpenInList())
        item = parent;
    if (item->GetParent() != container)
        return;
    if (IsSelected(*item) == select)
        return;
    // A disabled item cannot be selected (it may still be deselected).
    if (select && !item->IsEnabled())
        return;
    Prepare();
    if (select) {
        container->SelectChildren(container->IndexOfChild(*item), true);
    } else {
        container->RemoveSelectedChild(*item);
        item->SetSelectionStamp(0);
    }
    DrawItem(item);
}

bool CFinderView::SelectItemsUndrawn(const std::vector<CPersistentAlignment*>& items)
{
    CPersistentAlignment* container = GetContainer();
    if (!container)
        return false;
    // The children's places, found in one walk of the container's list instead of one walk for
    // each item selected.
    std::unordered_map<const CPersistentAlignment*, std::int32_t> places;
    for (std::int32_t index = 1; index <= container->CountChildren(); ++index)
        if (CPersistentAlignment* child = container->GetChild(index))
            places.emplace(child, index);
    // Each place once, in the items' order: an item listed again (or through its open parent) was
    // selected by its first listing already.
    std::vector<std::int32_t> chosen;
    std::unordered_set<const CPersistentAlignment*> taken;
    for (CPersistentAlignment* item : items) {
        if (!item)
            continue;
        if (CPersistentAlignment* parent = item->GetParent(); parent && parent != container && parent->IsOpenInList())
            item = parent;
        if (item->GetParent() != container || IsSelected(*item) || !item->IsEnabled())
            continue;
        if (const auto place = places.find(item); place != places.end() && taken.insert(item).second)
            chosen.push_back(place->second);
    }
    container->SelectChildrenAt(chosen);
    return !chosen.empty();
}

void CFinderView::SelectItem(CPersistentAlignment* item, bool select)
{
    SetItemSelected(item, select);
    SelectionChanged();
    Prepare();
}

void CFinderView::SelectAll()
{
    CPersistentAlignment* container = GetContainer();
    if (!container)
        return;
    Prepare();
    for (std::int32_t index = 1; index <= container->CountChildren(); ++index) {
        CPersistentAlignment* child = container->GetChild(index);
        if (!child || IsSelected(*child) || !child->IsEnabled())
            continue;
        container->SelectChildren(index, true);
        DrawItem(child);
    }
    SelectionChanged();
    Prepare();
    CursorAnimator::ShowArrow();
}

void CFinderView::InvertSelection()
{
    CPersistentAlignment* container = GetContainer();
    if (!container)
        return;
    Prepare();
    container->ClearSelection();
    for (std::int32_t index = container->CountChildren(); index >= 1; --index) {
        CPersistentAlignment* child = container->GetChild(index);
        if (!child)
            continue;
        if (IsSelected(*child))
            child->SetSelectionStamp(0);
        else if (child->IsEnabled())
            container->SelectChildren(index, true); // a new number, appended to the list
        DrawItem(child);
    }
    SelectionChanged();
    Prepare();
    CursorAnimator::ShowArrow();
}

void CFinderView::ClearSelection()
{
    CPersistentAlignment* container = GetContainer();
    if (!container || container->CountSelectedChildren() == 0)
        return;
    Prepare();
    container->ClearSelection();
    for (std::int32_t index = container->CountChildren(); index >= 1; --index) {
        CPersistentAlignment* child = container->GetChild(index);
        if (child && IsSelected(*child)) {
            child->SetSelectionStamp(0);
            DrawItem(child);
        }
    }
    SelectionChanged();
    Prepare();
    CursorAnimator::ShowArrow();
}

void CFinderView::DoMarqueeSelect(Point start, EventModifiers modifiers)
{
    CPersistentAlignment* container = GetContainer();
    if (!container)
        return;
    if (!(modifiers & (cmdKey | shiftKey)))
        DeselectAll();
    CursorAnimator::SetCursorKind(kMarqueeCursor);

    // Every child as it was when the drag began: the marquee is tested against these rectangles,
    // so nothing is measured again while the mouse moves. They and the marquee are kept in frame
    // coordinates: far down a long list the drawing coordinates cannot reach every item, and they
    // shift under the marquee when the view scrolls.
    struct Snapshot {
        HXCounted<CPersistentAlignment> item;
        bool selected;
        LongRect icon;
        LongRect name;
    };
    std::vector<Snapshot> snapshots;
    for (std::int32_t index = 1; index <= container->CountChildren(); ++index)
        if (CPersistentAlignment* child = container->GetChild(index)) {
            Snapshot snapshot{HXCounted<CPersistentAlignment>::Share(child), IsSelected(*child), kNoRect, kNoRect};
            GetItemFrameRects(child, &snapshot.icon, &snapshot.name);
            snapshots.push_back(std::move(snapshot));
        }

    LongPoint frameStart{};
    DrawingToFramePoint(start, &frameStart);
    Prepare();
    GrafPtr port = nullptr;
    ::GetPort(&port);
    const SInt16 savedMode = port ? port->pnMode : SInt16(patCopy);
    const Pattern savedPattern = port ? port->pnPat : BlackPattern();
    const auto xorPen = [] {
        PenMode(patXor);
        PenPat(&GrayPattern());
    };
    xorPen();
    Rect marquee{};
    bool shown = false;
    LongPoint previous = frameStart;
    Point global = Platform::MouseLocation();
    while (Platform::StillDownStep(&global)) {
        Prepare();
        Point mouse = global;
        GlobalToLocal(&mouse);
        UInt32 finalTicks = 0;
        Delay(2, &finalTicks);
        if (shown)
            FrameRect(&marquee);
        LongPoint framePoint{};
        DrawingToFramePoint(mouse, &framePoint);
        if (AutoScroll(&framePoint)) {
            Prepare();
            // Where the mouse now is in the scrolled view.
            DrawingToFramePoint(mouse, &framePoint);
        }
        // Drawn where the frame's marquee now lies in the drawing coordinates.
        const LongRect frameMarquee{std::min(frameStart.v, framePoint.v), std::min(frameStart.h, framePoint.h),
                                    std::max(frameStart.v, framePoint.v), std::max(frameStart.h, framePoint.h)};
        FrameToDrawingRect(&frameMarquee, &marquee);
        xorPen();
        if (framePoint.h == previous.h && framePoint.v == previous.v && shown) {
            FrameRect(&marquee);
            continue;
        }
        previous = framePoint;
        // The items whose state differs from what the new marquee asks, from the last to the first.
        std::vector<std::pair<CPersistentAlignment*, bool>> changes;
        for (auto snapshot = snapshots.rbegin(); snapshot != snapshots.rend(); ++snapshot) {
            LongRect common{};
            const bool touched = SectLongRect(&frameMarquee, &snapshot->icon, &common) ||
                                 SectLongRect(&frameMarquee, &snapshot->name, &common);
            const bool wanted = touched ? !snapshot->selected : snapshot->selected;
            if (snapshot->item->GetParent() == container && wanted != IsSelected(*snapshot->item))
                changes.emplace_back(snapshot->item.Get(), wanted);
        }
        PenMode(savedMode);
        PenPat(&savedPattern);
        for (auto change = changes.rbegin(); change != changes.rend(); ++change)
            SetItemSelected(change->first, change->second);
        if (!changes.empty()) {
            SelectionChanged();
            Prepare();
        }
        xorPen();
        FrameRect(&marquee);
        shown = true;
    }
    if (shown) {
        Prepare();
        xorPen();
        FrameRect(&marquee);
    }
    PenMode(savedMode);
    PenPat(&savedPattern);
    CursorAnimator::ShowArrow();
}

std::int32_t CFinderView::CountSelected(CPersistentAlignment** single)
{
    if (single)
        *single = nullptr;
    CPersistentAlignment* container = GetContainer();
    if (!container || container->CountChildren() == 0)
        return 0;
    const std::int32_t count = container->CountSelectedChildren();
    if (single && count == 1) {
        *single = container->GetSelectedChild(1);
    }
    return count;
}

void CFinderView::PruneSelection()
{
    CPersistentAlignment* container = GetContainer();
    if (!container)
        return;
    for (std::int32_t n = container->CountSelectedChildren(); n >= 1; --n) {
        CPersistentAlignment* item = container->GetSelectedChild(n);
        if (item && item->GetParent() != container)
            container->RemoveSelectedChild(*item);
    }
}

bool CFinderView::HandleCommandKey(char character)
{
    // Command-down arrow opens the selection.
    if (character == 31) {
        (void)OpenItems(nullptr);
        return true;
    }
    return false;
}

void CFinderView::EnableItemCommands()
{
    if (!gBartender)
        return;
    gBartender->EnableCommand(kInformation);
    const bool selected = CountSelected() > 0;
    if (selected)
        gBartender->EnableCommand(kOpen);
    EnableLabelMenu(selected);
}

bool CFinderView::DoItemCommand(long command)
{
    CPersistentAlignment* container = GetContainer();
    switch (command) {
    case kOpen: (void)OpenItems(nullptr); return true;
    case kInformation:
    case kInformationAndComments: {
        if (!container)
            return true;
        std::vector<HXCounted<CPersistentAlignment>> items = SelectedInOrder(*container);
        if (items.empty()) {
            // Nothing selected: the project itself.
            CPersistentAlignment* root = container;
            while (CPersistentAlignment* parent = root->GetParent())
                root = parent;
            items.push_back(HXCounted<CPersistentAlignment>::Share(root));
        } else if (!MayOpenWindowsFor(items.size(), "an info window", GetWindow())) {
            return true;
        }
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            (*item)->Windows().ShowInfoWindow();
            if (command == kInformationAndComments)
                (*item)->Windows().ShowNotes(Point{0, 0});
        }
        return true;
    }
    default: break;
    }
    if (command < 0 && -command / kMenuCommandUnit == kLabelMenuID) {
        const auto item = SInt16(-command % kMenuCommandUnit);
        Str255 text{};
        std::int16_t color = 0;
        if (!container || item < 1 || !HandleLabelMenuItem(GetWindow(), item, text, &color))
            return true;
        const std::string label(reinterpret_cast<const char*>(text + 1), text[0]);
        const std::vector<HXCounted<CPersistentAlignment>> items = SelectedInOrder(*container);
        for (auto selected = items.rbegin(); selected != items.rend(); ++selected) {
            (*selected)->SetLabel(label, color, true);
            RefreshItem(selected->Get());
        }
        return true;
    }
    return false;
}

void CFinderView::OpenItemsOnDoubleClick(CPersistentAlignment* item)
{
    if (OpenItems(item))
        NoteClickOpenedWindow();
}

bool CFinderView::OpenItems(CPersistentAlignment* last)
{
    CPersistentAlignment* container = GetContainer();
    if (!container)
        return false;
    HXCounted<CPersistentAlignment> lastHeld = HXCounted<CPersistentAlignment>::Share(last);
    const auto open = [this](CPersistentAlignment& item) {
        LongRect icon = kNoRect;
        GetItemFrameRects(&item, &icon, nullptr);
        Rect frame{};
        if (!EmptyLongRect(&icon))
            FrameToGlobalRect(&icon, &frame);
        if (!item.OpenEditor(EmptyRect(&frame) ? nullptr : &frame, true, nullptr))
            return false;
        // The item now shows the open look.
        Prepare();
        DrawItem(&item);
        return true;
    };
    const std::vector<HXCounted<CPersistentAlignment>> items = SelectedInOrder(*container);
    if (!MayOpenWindowsFor(items.size(), "an editor window", GetWindow()))
        return false;
    bool opened = false;
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item->Get() == last)
            continue;
        if (!open(**item))
            return opened;
        opened = true;
    }
    if (last) {
        if (!open(*last)) {
            ShowIndexedStringAlert(kOpenFailures, 1);
            return opened;
        }
        opened = true;
    }
    return opened;
}

bool CFinderView::DoContextMenu(Point where)
{
    if (const CBureaucrat* supervisor = GetNextHandler(); supervisor && supervisor->SuppressesContextMenu())
        return false;
    CPersistentAlignment* single = nullptr;
    const std::int32_t count = CountSelected(&single);
    short menu = kMenuNothingSelected;
    if (count == 1) {
        menu = single && single->IsContig() ? kMenuOneContig : kMenuOneItem;
    } else if (count > 1) {
        menu = kMenuSeveralItems;
        if (CPersistentAlignment* container = GetContainer())
            for (const auto& item : SelectedInOrder(*container))
                if (item->IsContig())
                    menu = kMenuSeveralWithContig;
    }
    (void)ShowContextMenu(menu, where, ownerPane_, this);
    return true;
}

void CFinderView::EditItemName(CPersistentAlignment* item, bool centred)
{
    if (!item)
        return;
    HXCounted<CPersistentAlignment> held = HXCounted<CPersistentAlignment>::Share(item);
    Rect icon{}, name{};
    GetItemRects(item, &icon, &name);
    LongRect nameFrame = kNoRect;
    GetItemFrameRects(item, nullptr, &nameFrame);
    if (EmptyRect(&name) || EmptyLongRect(&nameFrame))
        return;
    Prepare();
    EraseRect(&name);
    CBureaucrat* previousTarget = gTarget;
    std::string renamed;
    {
        auto field = std::make_unique<CEditDataName>();
        field->InitEditDataName(this, this, centred, SInt16(30 * letterWidth_ + 4), SInt16(name.bottom - name.top + 2),
                                nameFrame.left - 2, nameFrame.top - 1);
        renamed = RunNameEdit(*field, item->GetName());
        field->InvalidateFrame();
        Prepare();
        Rect drawing = name;
        drawing.right = SInt16(drawing.left + 30 * letterWidth_ + 4);
        InsetRect(&drawing, -3, -2);
        EraseRect(&drawing);
    }
    if (previousTarget && previousTarget != gTarget)
        (void)previousTarget->BecomeTarget(true);
    if (renamed != item->GetName()) {
        RememberItemRects(item);
        item->Rename(renamed, true);
        RefreshMovedItem(item);
    }
    DrawItem(item);
}

void CFinderView::RenameUnlessDoubleClicked(CPersistentAlignment* item)
{
    const UInt32 until = TickCount() + GetDblTime();
    EventRecord next{};
    while (TickCount() < until) {
        if (EventAvail(mDownMask, &next))
            return;
        EventRecord idle{};
        (void)WaitNextEvent(0, &idle, 1, nullptr);
    }
    if (EventAvail(mDownMask, &next))
        return;
    EditItemName(item, false);
}

void CFinderView::SetViewCursor(Point windowPoint, RgnHandle mouseRegion)
{
    CursorAnimator::ShowArrow();
    CPersistentAlignment* single = nullptr;
    if (CountSelected(&single) != 1 || !mouseRegion)
        return;
    // The single selected name is where a click starts renaming: the cursor is looked at again
    // when the mouse enters it or leaves it.
    LongRect nameFrame = kNoRect;
    GetItemFrameRects(single, nullptr, &nameFrame);
    if (EmptyLongRect(&nameFrame))
        return;
    Rect global{};
    FrameToGlobalRect(&nameFrame, &global);
    RgnHandle nameRegion = NewRgn();
    RectRgn(nameRegion, &global);
    // The region must hold the mouse: one without it has the event loop report a mouse move at
    // once, and again after every answer, so the program never slept while the pointer rested on
    // the selected name. Over the name the region is the name itself.
    LongPoint mouse{};
    WindowToFramePoint(windowPoint, &mouse);
    if (PtInLongRect(&mouse, &nameFrame))
        SectRgn(mouseRegion, nameRegion, mouseRegion);
    else
        DiffRgn(mouseRegion, nameRegion, mouseRegion);
    DisposeRgn(nameRegion);
}
