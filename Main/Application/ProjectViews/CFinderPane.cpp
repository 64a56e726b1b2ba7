/*
 * Keeps two views of one root item's children, a list and an icon view, both built at the start,
 * with current_ pointing to the one shown. Commands, keys and change notices arrive here and go on
 * to current_, while questions about the selection are answered from the root's direct children,
 * whichever view is up. A change of style runs through HandleCommand: ShowView swaps the scroll
 * panes, picks the print layout set and reloads, then the style is remembered and stored.
 * InitFinderPane has to run first, as it makes the views and layouts and enters the pane among the
 * live ones. The strip over the icon view is drawn by the pane itself, on screen and on paper.
 */
#include "Main/Application/ProjectViews/CFinderPane.h"

#include "Main/Application/ProjectViews/CIconPanorama.h"
#include "Main/Application/ProjectViews/CNamesHeader.h"
#include "Main/Application/ProjectViews/CNamesPanorama.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/UIExtensions/DateUtilities.h"
#include "Main/UIExtensions/FilePanels.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/UI/TextEdit.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The live panes, oldest first; main thread only.
std::vector<CFinderPane*>& LivePanes()
{
    // Built at the first call, so it does not depend on the order in which statics are set up. The
    // pointers own nothing: InitFinderPane adds a pane and its destructor takes it out.
    static std::vector<CFinderPane*> panes;
    return panes;
}

} // namespace

CFinderPane::~CFinderPane()
{
    // Taken out first, so that PaneShowing cannot hand out a pane that is being torn down. A pane
    // that was never initialised is not in the list, and nothing happens.
    std::erase(LivePanes(), this);
    // The window prints through the sets no longer once they go with the pane.
    DetachPrinting();
    // The views go with the subviews; they must not be asked for anything meanwhile.
    list_ = nullptr;
    icons_ = nullptr;
    current_ = nullptr;
}

// The order matters: printing_ and both views must be set before the layouts are built and put in
// use, and the list is loaded before the stored style may replace it.
void CFinderPane::InitFinderPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment* root,
                                 CLayoutPrinting* printing)
{
    printing_ = printing;
    InitPane(enclosure, supervisor, 0, 0, 0, 0, kSizeElastic, kSizeElastic);
    FitToEnclosureFrame(true, true);
    SetAcceptsClicks(true);
    root_ = HXCounted<CPersistentAlignment>::Share(root);
    list_ = new CNamesPanorama(supervisor, this);
    icons_ = new CIconPanorama(supervisor, this);
    // The icon view leaves the strip at the pane's top for its counts.
    const Rect strip{kHeaderHeight, 0, 0, 0};
    // A Rect runs top, left, bottom, right, so the strip is 17, 0, 0, 0 and moves only the top
    // edge.
    icons_->GetScrollPane()->EnclosureResized(&strip);
    current_ = list_;
    // Appending keeps the newest pane at the back, which PaneShowing relies on when it walks
    // backwards.
    LivePanes().push_back(this);
    // Built before the stored style is applied, so that the window prints the view it opens in.
    BuildPrintLayouts();
    UsePrintLayoutOfCurrentView();
    list_->Reload(false);
    // The style kept from the last window; anything else opens the list and stays stored as it was.
    CPreferenceMgr* preferences = ThePreferenceManager();
    // Without a preference manager this reads as the list, neither branch below runs, and the list
    // loaded above stays.
    const long stored = preferences ? preferences->Record().Int32(LegacyOffset::finderModeCommand) : kListView;
    if (stored == CIconPanorama::kSmallIcons || stored == CIconPanorama::kLargeIcons) {
        HandleCommand(stored);
    } else if (stored != kListView) {
        // HandleCommand writes 10109 to the preferences, so the old value is put back after it. A
        // stored 0, for instance, becomes 10109 for a moment and then 0 again, while the window
        // shows the list.
        HandleCommand(kListView);
        StoreViewCommand(stored);
    }
}

void CFinderPane::BuildPrintLayouts()
{
    // Both sets have the same shape and differ only in the view placed under the strip.
    const auto make = [this](CPane* view) {
        auto set = std::make_unique<CPrintLayoutSet>();
        set->Init(0);
        auto* layout = new CPageLayout;
        layout->Init(200, 200);
        layout->AddPaneElement(this, Rect{0, 0, kHeaderHeight, 200}, 5, false, 2, false);
        // The view begins at 18, one below the strip's bottom edge at 17, so the two elements do
        // not overlap.
        layout->AddPaneElement(view, Rect{SInt16(kHeaderHeight + 1), 0, 200, 200}, 5, false, 5, true);
        // Slots 0 and 1 take the same layout object, so a change made to it shows in both.
        set->SetLayout(0, layout);
        set->SetLayout(1, layout);
        return set;
    };
    iconPrintLayout_ = make(icons_);
    namesPrintLayout_ = make(list_);
}

// Reads current_, so it must run after current_ has been changed, as ShowView does. A pane without
// printing skips it.
void CFinderPane::UsePrintLayoutOfCurrentView()
{
    if (!printing_ || !current_)
        return;
    printing_->SetActiveLayoutSet(current_ == list_ ? namesPrintLayout_.get() : iconPrintLayout_.get());
}

// Clears the active set only when it is one of this pane's two; a set put there by someone else
// stays. The destructor calls this while the sets still exist, since the members are released only
// after its body.
void CFinderPane::DetachPrinting()
{
    if (!printing_)
        return;
    CPrintLayoutSet* active = printing_->GetActiveLayoutSet();
    if (active && (active == iconPrintLayout_.get() || active == namesPrintLayout_.get()))
        printing_->SetActiveLayoutSet(nullptr);
    // Makes a second call return at once, as when the destructor follows an explicit call, and
    // lets the printing object go before the pane.
    printing_ = nullptr;
}

// Set only in HandleCommand, so this is the style shown and not always the one stored: after an
// unknown stored value it answers 10109 while the preferences keep the old number.
long CFinderPane::GetViewCommand() const
{
    return viewCommand_;
}

void CFinderPane::StoreViewCommand(long command)
{
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        preferences->Record().SetInt32(LegacyOffset::finderModeCommand, std::int32_t(command));
}

// current_ is the icon view for both icon sizes, so viewCommand_ tells them apart. Each step goes
// through HandleCommand and is therefore stored as well.
void CFinderPane::ToggleView()
{
    if (current_ == list_)
        HandleCommand(CIconPanorama::kLargeIcons);
    else if (viewCommand_ == CIconPanorama::kSmallIcons)
        HandleCommand(kListView);
    else
        HandleCommand(CIconPanorama::kSmallIcons);
}

// Counts direct children only. No root and an empty root both give "0 items.", one child gives "1
// item.".
std::string CFinderPane::CountText() const
{
    const std::int32_t count = root_ ? root_->CountChildren() : 0;
    return GroupThousands(std::to_string(count)) + (count == 1 ? " item." : " items.");
}

std::string CFinderPane::SelectedText() const
{
    // Children are numbered from 1 up to and including CountChildren, here and in the other loops
    // over the root. One selected child gives an empty text, two give "(2 items selected)";
    // DrawCounts leaves out an empty text.
    std::int32_t selected = 0;
    if (root_)
        for (std::int32_t index = 1; index <= root_->CountChildren(); ++index)
            if (CPersistentAlignment* child = root_->GetChild(index); child && CFinderView::IsSelected(*child))
                ++selected;
    return selected >= 2 ? "(" + GroupThousands(std::to_string(selected)) + " items selected)" : std::string();
}

// Gives the figure that Draw last stored, not a fresh one; before the first drawing of the strip
// that is 0.
std::string CFinderPane::FreeMemoryText() const
{
    return GroupThousands(std::to_string(shownFreeMemory_)) + " bytes RAM free.";
}

namespace {

// The memory the system could give now, in bytes.
std::uint64_t AvailableMemory()
{
    // sysconf answers -1 when it cannot tell, and the result is then 0. Both factors are widened
    // before multiplying: 1,000,000 pages of 4,096 bytes make 4,096,000,000, more than a signed
    // 32-bit number holds.
    const long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? std::uint64_t(pages) * std::uint64_t(size) : 0;
}

} // namespace

void CFinderPane::Draw(const Rect* area)
{
    CPane::Draw(area);
    // Over the list there is nothing to add, as the column titles are a pane of their own.
    if (current_ != icons_ || !icons_)
        return;
    LongRect frame{};
    GetFrame(&frame);
    Rect strip{};
    FrameToDrawingRect(&frame, &strip);
    strip.bottom = SInt16(strip.top + kHeaderHeight);
    // On paper the strip is as wide as the page's part of the pane, so that the right-hand text
    // stays on the page.
    if (IsPrinting() && area)
        (void)SectRect(&strip, area, &strip);
    if (!IsPrinting() || shownFreeMemory_ == 0) {
        // The figure drawn is the one stored; a change shows at the next drawing of the strip.
        // Paper shows the stored figure too, but a view never drawn on screen has none yet (it
        // printed "0 bytes RAM free."), so the first print takes one.
        const std::uint64_t now = AvailableMemory();
        if (now != shownFreeMemory_) {
            // Zero means that no figure has been taken yet. The first one is stored without asking
            // for another drawing; a later change asks for the strip again. That drawing asks once
            // more only if the figure has moved again in between.
            const bool first = shownFreeMemory_ == 0;
            shownFreeMemory_ = now;
            if (!first) {
                // Covers 16 of the strip's 17 rows; the last row holds only the ruled line, which
                // does not change with the figure.
                LongRect band{frame.top, frame.left, frame.top + kHeaderHeight - 1, frame.right};
                InvalidateLongRect(&band);
            }
        }
    }
    DrawCounts(strip);
}

// On screen the usual drawing with subviews applies. For print only the part of the strip inside
// the page's area is drawn, and an area that misses the strip draws nothing.
void CFinderPane::DrawWithin(const Rect* windowArea)
{
    if (!IsPrinting() || !windowArea) {
        CPane::DrawWithin(windowArea);
        return;
    }
    LongRect frame{};
    GetFrame(&frame);
    LongRect stripFrame{frame.top, frame.left, frame.top + kHeaderHeight, frame.right};
    Rect strip{}, area{};
    FrameToWindowRect(&stripFrame, &strip);
    if (!SectRect(windowArea, &strip, &area))
        return;
    if (current_ == list_ && list_) {
        // The list's column titles are a pane of their own; on paper they head every page.
        if (CNamesHeader* header = list_->GetHeader(); header && header->IsShown())
            header->DrawWithin(&area);
        // Comes after the header has drawn, so that the pane and not the header is set up for the
        // line that follows.
        Prepare();
        Rect drawn{};
        FrameToDrawingRect(&stripFrame, &drawn);
        // With the strip at 0 to 17 this rules a line at 15, under the column titles.
        MoveTo(drawn.left, SInt16(drawn.bottom - 2));
        LineTo(SInt16(drawn.right - 1), SInt16(drawn.bottom - 2));
        return;
    }
    Prepare();
    // The window area in the pane's drawing coordinates.
    Rect drawn{};
    FrameToDrawingRect(&stripFrame, &drawn);
    // Carries the clipped area's offset within the strip over to drawing coordinates. If the strip
    // starts at 10 across the window and the area at 50, the rectangle moves 40 to the right; the
    // next two lines then give it the area's size.
    OffsetRect(&drawn, SInt16(area.left - strip.left), SInt16(area.top - strip.top));
    drawn.right = SInt16(drawn.left + (area.right - area.left));
    drawn.bottom = SInt16(drawn.top + (area.bottom - area.top));
    // Calls Draw itself and not the base class's DrawWithin, so the subviews are left out.
    Draw(&drawn);
}

// Draws at once without waiting for an update. The counts are worked out anew, but the memory
// figure stays as stored, since only Draw takes a new one.
bool CFinderPane::RedrawHeaderStrip()
{
    if (!icons_ || current_ != icons_ || drawingSuspended_ || !IsShown())
        return false;
    Prepare();
    LongRect frame{};
    GetFrame(&frame);
    Rect strip{};
    FrameToDrawingRect(&frame, &strip);
    strip.bottom = SInt16(strip.top + kHeaderHeight);
    DrawCounts(strip);
    return true;
}

void CFinderPane::DrawCounts(const Rect& strip)
{
    // Erased first, because a shorter text would not cover a longer one drawn before it.
    EraseRect(&strip);
    TextFont(applFont);
    TextSize(9);
    TextFace(normal);
    // Five above the strip's bottom edge: a strip from 0 to 17 puts the text on 12.
    const SInt16 baseline = SInt16(strip.bottom - 5);
    const auto draw = [](const std::string& text, SInt16 h, SInt16 v) {
        MoveTo(h, v);
        DrawText(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255)));
    };
    // Measures with the same 255-character cut that draw uses, so that centred and right-hand
    // texts are placed by what is really drawn.
    const auto width = [](const std::string& text) { return TextWidth(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255))); };
    draw(CountText(), SInt16(strip.left + 6), baseline);
    // Centred between the strip's edges: from 0 to 300, a text 100 wide starts at (0 + 300 - 100)
    // / 2 = 100.
    if (const std::string selected = SelectedText(); !selected.empty())
        draw(selected, SInt16((strip.left + strip.right - width(selected)) / 2), baseline);
    const std::string memory = FreeMemoryText();
    // Ends six short of the right edge: in a strip 300 wide, a text 80 wide starts at 214.
    draw(memory, SInt16(strip.right - 6 - width(memory)), baseline);
    MoveTo(strip.left, SInt16(strip.bottom - 1));
    LineTo(SInt16(strip.right - 1), SInt16(strip.bottom - 1));
}

// Compares item pointers with each pane's present root, so a pane given another item by SetRoot is
// found under the new one at once.
CFinderPane* CFinderPane::PaneShowing(const CPersistentAlignment* root)
{
    if (!root)
        return nullptr;
    const std::vector<CFinderPane*>& panes = LivePanes();
    for (auto pane = panes.rbegin(); pane != panes.rend(); ++pane)
        if ((*pane)->GetRoot() == root)
            return *pane;
    return nullptr;
}

void CFinderPane::SetRoot(CPersistentAlignment* root)
{
    root_ = HXCounted<CPersistentAlignment>::Share(root);
    // Does nothing while drawing is suspended, so whoever suspended it has to ask for a refresh
    // afterwards.
    RefreshItemView();
}

CFinderView* CFinderPane::GetCurrentView() const
{
    return current_;
}

void CFinderPane::ShowView(CFinderView* view)
{
    if (!view || !list_ || !icons_)
        return;
    // Going from small to large icons keeps the same view, so the swap is skipped; the reload at
    // the end still runs and takes up the new size.
    if (view != current_) {
        CScrollPane* shown = view == list_ ? list_->GetScrollPane() : icons_->GetScrollPane();
        CScrollPane* hidden = view == list_ ? icons_->GetScrollPane() : list_->GetScrollPane();
        hidden->Hide();
        shown->Show();
        // The titles belong to the list.
        list_->ShowHeader(view == list_);
        // Must come before UsePrintLayoutOfCurrentView and Reload below, which both work on
        // current_.
        current_ = view;
        InvalidateFrame();
    }
    UsePrintLayoutOfCurrentView();
    current_->Reload(false);
}

// Looks at direct children only: a selected member of an item opened in the list is not included.
void CFinderPane::GetSelectedItems(CAlignmentList& list)
{
    list.RemoveAll();
    CPersistentAlignment* root = GetRoot();
    if (!root)
        return;
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
        if (CPersistentAlignment* child = root->GetChild(index); child && CFinderView::IsSelected(*child))
            list.Append(child);
}

void CFinderPane::GetSelectedItemsInOrder(CAlignmentList& list)
{
    GetSelectedItems(list);
    // Lowest stamp first: stamps 5, 2, 9 come out as 2, 5, 9. The stamps are compared and not
    // subtracted, so large values cannot overflow the result.
    list.Sort([](CPersistentAlignment* a, CPersistentAlignment* b) {
        return a->GetSelectionStamp() < b->GetSelectionStamp() ? -1 : a->GetSelectionStamp() > b->GetSelectionStamp() ? 1 : 0;
    });
}

// The counterpart of GetSelectedItems: between them the two lists hold each child of the root
// once.
void CFinderPane::GetUnselectedItems(CAlignmentList& list)
{
    list.RemoveAll();
    CPersistentAlignment* root = GetRoot();
    if (!root)
        return;
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
        if (CPersistentAlignment* child = root->GetChild(index); child && !CFinderView::IsSelected(*child))
            list.Append(child);
}

// Adds to the selection without clearing it; a caller who wants only these items has to deselect
// first.
void CFinderPane::SelectItems(const CAlignmentList& items, bool scrollToSelection)
{
    if (!current_)
        return;
    // Many at once (the thousands of files of an import) are selected without drawing each, and
    // the view is drawn again once: drawn one by one, and each looked up in the project's list,
    // 2,000 imported traces took half a second to select, 4,000 two seconds.
    constexpr std::int32_t kDrawnOneByOne = 50;
    // Exactly 50 items are still drawn one by one; 51 take the batch path.
    if (items.GetCount() > kDrawnOneByOne) {
        std::vector<CPersistentAlignment*> many;
        many.reserve(std::size_t(items.GetCount()));
        for (std::int32_t index = 1; index <= items.GetCount(); ++index)
            many.push_back(items.GetAt(index));
        // The pane is drawn again only if the view answers true.
        if (current_->SelectItemsUndrawn(many))
            InvalidateFrame();
    } else {
        for (std::int32_t index = 1; index <= items.GetCount(); ++index)
            current_->SetItemSelected(items.GetAt(index), true);
    }
    // Called once after both paths, so the notice does not go out for each item.
    current_->SelectionChanged();
    if (scrollToSelection)
        current_->ScrollToSelection();
}

void CFinderPane::SelectRevertibleItems()
{
    CPersistentAlignment* root = GetRoot();
    if (!current_ || !root)
        return;
    // Cleared first, so that earlier selected items which cannot be reverted do not stay selected.
    current_->DeselectAll();
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
        if (CPersistentAlignment* child = root->GetChild(index); child && child->GetData()->CanRevert())
            current_->SetItemSelected(child, true);
    current_->SelectionChanged();
}

// While drawing is suspended the request is dropped, not kept for later: SuspendDrawing(false)
// only clears the flag.
void CFinderPane::RefreshItemView()
{
    if (current_ && !drawingSuspended_)
        current_->Reload(false);
}

void CFinderPane::RedrawItem(CPersistentAlignment* item)
{
    if (!current_)
        return;
    // Not shown at this level (or none given): the whole view.
    const bool shown = item && (current_ == list_ ? list_->RowOf(item) != 0 : item->GetParent() == GetRoot());
    // The list goes by its rows, so a member of an opened item counts as shown; the icon view
    // accepts only direct children of the root.
    if (!shown) {
        RefreshItemView();
        return;
    }
    current_->DrawItem(item);
    current_->RefreshItem(item);
}

// Passed on even while drawing is suspended; of this pane's own methods only RefreshItemView and
// RedrawHeaderStrip hold back then.
void CFinderPane::InvalidateLayout()
{
    if (current_)
        current_->InvalidateLayout();
}

void CFinderPane::RefreshMovedItem(CPersistentAlignment* item)
{
    if (current_)
        current_->RefreshMovedItem(item);
}

void CFinderPane::ScrollToSelection()
{
    if (current_)
        current_->ScrollToSelection();
}

bool CFinderPane::FindItem(long kind, long criterion, const std::string& text)
{
    if (criterion != ItemSearch::kNameIgnoringCase || !current_ || !root_)
        return false;
    // Entries and the names made from them below keep the same positions, so the index that the
    // search answers can be used on either.
    std::vector<CPersistentAlignment*> entries;
    const bool names = current_ == list_;
    if (names) {
        entries = list_->GetRows();
    } else {
        for (std::int32_t index = 1; index <= root_->CountChildren(); ++index)
            entries.push_back(root_->GetChild(index));
    }
    // Counted from 0, whereas the loop for the next match counts positions from 1; a position is
    // therefore already the index of the entry after it.
    std::size_t first = 0;
    if (kind == ItemSearch::kFindNext) {
        // One after the last selected entry (in the list, a selected direct child of the root);
        // the scan stops at the second entry, so with nothing selected the search starts there.
        first = 1;
        // With A, B, C, D and B selected, position 2 matches and the search starts at index 2,
        // which is C. With only A selected, or nothing, the loop runs out and it starts at index
        // 1, B. With D selected the start is 4, one past the end.
        for (std::size_t position = entries.size(); position >= 2; --position) {
            CPersistentAlignment* entry = entries[position - 1];
            if (entry && CFinderView::IsSelected(*entry) && (!names || entry->GetParent() == root_.Get())) {
                first = position;
                break;
            }
        }
    }
    std::vector<std::string> entryNames;
    entryNames.reserve(entries.size());
    for (CPersistentAlignment* entry : entries)
        entryNames.push_back(entry ? entry->GetName() : std::string());
    const std::int32_t hit = ItemSearch::FindNameByPasses(entryNames, first, text);
    if (hit < 0)
        return false;
    // Reached only on a hit, so a search that finds nothing leaves the selection as it was.
    current_->DeselectAll();
    current_->SelectItem(entries[std::size_t(hit)], true);
    current_->ScrollToSelection();
    return true;
}

namespace {

constexpr long kCountItems = FOUR_CHAR_CODE("CntI");
constexpr long kCountSelected = FOUR_CHAR_CODE("CntS");
constexpr long kSelectMatching = FOUR_CHAR_CODE("Slct");
constexpr long kDeselectMatching = FOUR_CHAR_CODE("DSlt");
constexpr long kDeselectAll = FOUR_CHAR_CODE("None");

// These criteria compare encoded bases and not text; SelectMatching asks this to decide whether a
// text must be encoded.
bool IsBaseCriterion(long criterion)
{
    return criterion == ItemSearch::kBasesTyped || criterion == ItemSearch::kBasesByPattern ||
           criterion == ItemSearch::kBasesSharingAny;
}

bool IsDateCriterion(long criterion)
{
    return criterion == FOUR_CHAR_CODE("When") || criterion == FOUR_CHAR_CODE("Aftr") ||
           criterion == FOUR_CHAR_CODE("Befr");
}

// The first text of a select request read as a day, for the date criteria.
struct RequestDate {
    // The seconds mean something only when this is true.
    bool valid = false;
    UInt32 seconds = 0;
};

RequestDate ReadRequestDate(const std::string& text)
{
    Str255 pascal{};
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    // A Pascal string keeps its length in element 0 and its characters from element 1. One byte
    // counts to 255 at most, hence the cut; "3 May" gives a length of 5.
    pascal[0] = static_cast<unsigned char>(length);
    std::copy_n(text.begin(), length, pascal + 1);
    RequestDate date;
    date.valid = ParseRelativeDate(pascal, &date.seconds, nullptr);
    return date;
}

// One criterion of the select request on one item. Base texts come as codes, an empty pattern
// passing; the field criteria find an empty text in any field that is not empty.
bool ItemPasses(CPersistentAlignment& item, long criterion, const std::string& text,
                const std::vector<std::uint8_t>& codes, const RequestDate& date)
{
    // Dates and bases are dealt with before the switch because they use the prepared date and
    // codes in place of the text.
    if (IsDateCriterion(criterion)) {
        if (!date.valid) {
            SysBeep(1);
            return false;
        }
        // For 'When' both flags are false, which leaves the day itself.
        const bool after = criterion == FOUR_CHAR_CODE("Aftr"), before = criterion == FOUR_CHAR_CODE("Befr");
        return item.ModifiedOnDay(date.seconds, before, after);
    }
    if (IsBaseCriterion(criterion)) {
        if (codes.empty())
            return true;
        CPersistentAlignmentData* data = item.GetData();
        // A negative length is raised to 0 first; turned straight into a size it would ask for an
        // enormous buffer.
        std::vector<std::uint8_t> bases(std::size_t(std::max(0, data->GetLength(true))));
        // An item without bases skips the read and goes to the search as an empty sequence; a
        // failed read counts as no match.
        if (!bases.empty() && !data->ReadBases(bases.data(), 0, std::int32_t(bases.size()), true))
            return false;
        return ItemSearch::BasesContainPattern(bases, codes, criterion);
    }
    // The upper-case codes ignore case; the field tests are the items' own.
    switch (criterion) {
    case 0:
        return true; // no second criterion
    case FOUR_CHAR_CODE("NAME"):
    // In these pairs the all-capital code passes false and the other true, so true asks for case
    // to count.
    case FOUR_CHAR_CODE("Name"):
        return item.NameContains(text, criterion == FOUR_CHAR_CODE("Name"));
    case FOUR_CHAR_CODE("CMMT"):
    case FOUR_CHAR_CODE("Cmmt"):
        return item.NotesContain(text, criterion == FOUR_CHAR_CODE("Cmmt"));
    case FOUR_CHAR_CODE("LABL"):
    case FOUR_CHAR_CODE("Labl"):
        return item.LabelContains(text, criterion == FOUR_CHAR_CODE("Labl"));
    case FOUR_CHAR_CODE("CHLD"):
    case FOUR_CHAR_CODE("Chld"):
        return item.AnyChildNameMatches(text, false, criterion == FOUR_CHAR_CODE("Chld"));
    case FOUR_CHAR_CODE("CNAM"):
    // Begins with a small c, unlike the other mixed-case codes; the comparison is exact, so the
    // sender must spell it the same way.
    case FOUR_CHAR_CODE("cNam"):
        return item.AnyChildNameMatches(text, true, criterion == FOUR_CHAR_CODE("cNam"));
    // An unknown criterion matches no item, so SelectMatching changes no selection and answers 0.
    default:
        return false;
    }
}

// Copies the letters because EncodeLetters works in place. An empty text gives no codes, which
// ItemPasses takes as a pattern that fits every item.
std::vector<std::uint8_t> BaseCodesOf(const std::string& letters)
{
    std::vector<std::uint8_t> codes(letters.begin(), letters.end());
    if (!codes.empty())
        (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    return codes;
}

} // namespace

// Counting and deselecting answer at once; only the two matching actions go on to the criteria.
// Neither clears the selection first, so 'Slct' adds to it and 'DSlt' takes away from it.
std::int32_t CFinderPane::SelectMatching(long action, long criterion, const std::string& text, long secondCriterion,
                                         const std::string& secondText)
{
    if (!root_ || !current_)
        return 0;
    const std::int32_t children = root_->CountChildren();
    switch (action) {
    case kCountItems:
        return children;
    case kCountSelected: {
        std::int32_t selected = 0;
        for (std::int32_t index = 1; index <= children; ++index)
            selected += root_->IsChildSelected(index) ? 1 : 0;
        return selected;
    }
    case kDeselectAll:
        current_->DeselectAll();
        return 0;
    case kSelectMatching:
    case kDeselectMatching:
        break;
    default:
        return 0;
    }
    // Both patterns are encoded once here and not again for each child.
    const std::vector<std::uint8_t> codes = IsBaseCriterion(criterion) ? BaseCodesOf(text) : std::vector<std::uint8_t>{};
    const std::vector<std::uint8_t> secondCodes =
        IsBaseCriterion(secondCriterion) ? BaseCodesOf(secondText) : std::vector<std::uint8_t>{};
    const RequestDate date = ReadRequestDate(text);
    std::int32_t matched = 0;
    for (std::int32_t index = 1; index <= children; ++index) {
        CPersistentAlignment* child = root_->GetChild(index);
        // An empty second text switches the second criterion off, whatever its code.
        if (!ItemPasses(*child, criterion, text, codes, date) ||
            (!secondText.empty() && !ItemPasses(*child, secondCriterion, secondText, secondCodes, date)))
            continue;
        current_->SelectItem(child, action == kSelectMatching);
        // Counts the children that pass, not those whose state changes: if 4 pass and 3 of them
        // were already selected, the answer is 4.
        ++matched;
    }
    current_->ScrollToSelection();
    return matched;
}

void CFinderPane::HandleCommand(long command)
{
    if (command == kListView) {
        // Without a root the command ends here, neither stored nor passed on.
        if (!root_)
            return;
        ShowView(list_);
        viewCommand_ = command;
        StoreViewCommand(command);
        return;
    }
    if (command == CIconPanorama::kSmallIcons || command == CIconPanorama::kLargeIcons) {
        if (icons_) {
            // The icon size first, so that the view lays itself out once in it.
            (void)icons_->DoViewCommand(command);
            ShowView(icons_);
            // Set only after the view is up, so the remembered and the stored style follow what is
            // shown.
            viewCommand_ = command;
            StoreViewCommand(command);
        }
        return;
    }
    // Any other command is offered to the shown view first and goes to the base class only if the
    // view does not take it.
    if (current_ && current_->DoViewCommand(command))
        return;
    CPane::HandleCommand(command);
}

void CFinderPane::EnableCommands()
{
    CPane::EnableCommands();
    if (!current_)
        return;
    current_->EnableViewCommands();
    if (!gBartender || !icons_)
        return;
    const bool list = current_ == list_;
    // Large icons are whatever is neither list nor small, so exactly one of the three commands
    // below gets the check mark.
    const bool small = !list && icons_->HasSmallIcons();
    for (const auto& [command, checked] : {std::pair{kListView, list}, std::pair{CIconPanorama::kSmallIcons, small},
                                           std::pair{CIconPanorama::kLargeIcons, !list && !small}}) {
        gBartender->EnableCommand(command);
        gBartender->CheckCommand(command, checked);
    }
}

// Keys are tried in a fixed order: those known by key code, Command with an arrow, the list's own
// arrows, type-to-select, and last the base class. A missing event counts as no modifiers.
void CFinderPane::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    const EventModifiers modifiers = event ? event->modifiers : 0;
    switch (keyCode) {
    case 36: // Return
        if (current_)
            (void)current_->OpenItems(nullptr);
        return;
    case 51: // Delete
    case 117: // forward delete
        // The cast gives null when there is no project document or it is not a CBureaucrat; the
        // key is used up all the same.
        if (auto* project = dynamic_cast<CBureaucrat*>(TheProjectDoc()))
            project->HandleCommand(kRemoveItemsCommand);
        return;
    case 115: // Home, Page Up, End, Page Down
    case 116:
    case 119:
    case 121:
        if (current_)
            current_->HandleKeyDown(character, keyCode, event);
        return;
    case 114: // Help
        // Goes straight to the next handler, past the shown view.
        if (CBureaucrat* supervisor = GetNextHandler())
            supervisor->HandleKeyDown(character, keyCode, event);
        return;
    default: break;
    }
    // The views take the arrows that come with the Command key (not up).
    const auto code = static_cast<unsigned char>(character);
    // The characters 28, 29 and 31 are left, right and down. If the view declines, the key goes
    // on: Command-down in the list then moves the selection like the plain arrow, and so does
    // Command-up.
    if (current_ && (modifiers & cmdKey) && (code == 28 || code == 29 || code == 31) && current_->HandleCommandKey(character))
        return;
    if (current_ == list_ && list_ && (keyCode == 125 || keyCode == 126)) {
        MoveListSelection(keyCode, (modifiers & shiftKey) != 0);
        return;
    }
    // Keys with Command are kept out of the typed prefix so that they reach the base class.
    if (!(modifiers & cmdKey) && SelectByTypedName(character, keyCode))
        return;
    CPane::HandleKeyDown(character, keyCode, event);
}

void CFinderPane::MoveListSelection(std::uint8_t keyCode, bool extend)
{
    const std::vector<CPersistentAlignment*> rows = list_->GetRows();
    if (rows.empty())
        return;
    // The row count, one past the last index, stands for no selected row.
    std::size_t first = rows.size(), last = rows.size();
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row] && CFinderView::IsSelected(*rows[row])) {
            if (first == rows.size())
                first = row;
            last = row;
        }
    // In six rows, 0 to 5, with 2 and 4 selected, down goes to 5 and up to 1. With nothing
    // selected, down starts at row 0 and up at row 5.
    std::size_t target = 0;
    if (keyCode == 125) // down: after the last selected row, staying on the last row
        target = last == rows.size() ? 0 : std::min(last + 1, rows.size() - 1);
    else // up: before the first selected row, staying on the first row
        target = first == rows.size() ? rows.size() - 1 : (first == 0 ? 0 : first - 1);
    // With Shift the old rows stay selected and the target joins them: 2 and 4 become 2, 4 and 5.
    if (!extend)
        list_->DeselectAll();
    list_->SelectItem(rows[target], true);
    list_->SelectionChanged();
    list_->ScrollToSelection();
}

// An Option-click is used up by the change of style and does not go on to the base class.
void CFinderPane::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    if (modifiers & optionKey) {
        ToggleView();
        return;
    }
    CPane::HandleClick(drawingPoint, modifiers, when);
}

void CFinderPane::DoMouseWheel(long delta)
{
    if (current_)
        current_->DoMouseWheel(delta);
}

// True means that the key was used, even if no name matched; false lets HandleKeyDown pass it to
// the base class.
bool CFinderPane::SelectByTypedName(char character, std::uint8_t keyCode)
{
    if (!current_ || !root_)
        return false;
    // The arrows keep their own meanings.
    static constexpr std::uint8_t kOwnKeys[] = {123, 124, 125, 126};
    if (std::find(std::begin(kOwnKeys), std::end(kOwnKeys), keyCode) != std::end(kOwnKeys))
        return false;
    const auto code = static_cast<unsigned char>(character);
    // 3 is Enter and 13 Return; 8, let through below, is Backspace. The other control characters
    // are not text and are refused.
    const bool enter = code == 3 || code == 13;
    if (code < 32 && !enter && code != 8)
        return false;
    // When there is nothing to look up, a typed character still counts as used, while Enter is
    // handed on.
    if (!typed_.Feed(character, TickCount(), GetDblTime()))
        return !enter;
    const bool names = current_ == list_;
    std::vector<CPersistentAlignment*> entries;
    if (names) {
        entries = list_->GetRows();
    } else {
        for (std::int32_t index = 1; index <= root_->CountChildren(); ++index)
            entries.push_back(root_->GetChild(index));
    }
    std::vector<std::string> entryNames;
    entryNames.reserve(entries.size());
    for (CPersistentAlignment* entry : entries)
        entryNames.push_back(entry ? entry->GetName() : std::string());
    // The last argument picks the rule: false for the list, true for the icon view. The answer is
    // an index into entries, negative when nothing fits.
    const std::int32_t chosen = ItemSearch::TypeToSelectChoice(entryNames, typed_.Text(), !names);
    if (chosen >= 0 && entries[std::size_t(chosen)]) {
        current_->DeselectAll();
        current_->SelectItem(entries[std::size_t(chosen)], true);
        current_->ScrollToSelection();
        // Restarts the clock after selecting and scrolling, so that the time these take does not
        // count as a pause between two typed characters.
        typed_.Touch(TickCount());
    }
    return true;
}
