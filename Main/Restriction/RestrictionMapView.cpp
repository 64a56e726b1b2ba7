/*
 * Switches a window between its bases and a full restriction map, and can show a smaller cut map
 * above the bases when the item is not a contig. Commands come in through HandleCommand; the maps
 * are built on first use and then hidden or shown, not rebuilt. mapShown_ and cutMapShown_ decide
 * which commands and keys apply, and hidden_ and previousTarget_ carry what ShowBases needs to
 * undo ShowMap. A hosted view has no window and shows its map from the start, so the switching
 * methods do nothing there.
 */
#include "Main/Restriction/RestrictionMapView.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Restriction/CInsetResMapHolder.h"
#include "Main/Restriction/CLinearRPane.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Restriction/CRestSiteList.h"
#include "Main/Restriction/RestEnzEntry.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

namespace {

constexpr short kButtonRowLayout = 8;
constexpr long kCopyCommand = 19, kGetInfoCommand = 11201;

// The strip behind the view buttons, drawn like a window header: a light face over a dark line.
class ViewStrip final : public CPane {
public:
    ViewStrip(CView* enclosure, CBureaucrat* supervisor, SInt16 width)
        : CPane(enclosure, supervisor, width, RestrictionMapView::kStripHeight, 0, 0, kSizeElastic, kSizeFixedTop)
    {
        // Clicks reach the buttons through their enclosure.
        SetAcceptsClicks(true);
    }
    // The port's colours are shared with whatever draws next, so they are saved first and put back
    // at the end.
    void Draw(const Rect*) override
    {
        LongRect frame{};
        GetFrame(&frame);
        Rect drawing;
        FrameToDrawingRect(&frame, &drawing);
        RGBColor fore, back;
        GetForeColor(&fore);
        GetBackColor(&back);
        const RGBColor face{0xDDDD, 0xDDDD, 0xDDDD}, edge{0x8888, 0x8888, 0x8888};
        RGBBackColor(&face);
        EraseRect(&drawing);
        RGBForeColor(&edge);
        // The pen hangs below and to the right of its point, so the line is drawn one pixel inside
        // the bottom and right edges.
        MoveTo(drawing.left, SInt16(drawing.bottom - 1));
        LineTo(SInt16(drawing.right - 1), SInt16(drawing.bottom - 1));
        RGBForeColor(&fore);
        RGBBackColor(&back);
    }
};

// Returns a copy, so callers can hide or move views while walking it without depending on the live
// list. Item numbers start at 1, and a view without a subview list gives an empty vector.
std::vector<CView*> SubviewsOf(CView* view)
{
    std::vector<CView*> views;
    if (CVoidPtrArray* subviews = view->GetSubviews())
        for (long index = 1; index <= subviews->GetCount(); ++index)
            views.push_back(static_cast<CView*>(subviews->GetItem(index)));
    return views;
}

} // namespace

DigestSitePane::DigestSitePane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                               std::int32_t v, CRestEnzMgr& manager)
    : CPane(enclosure, supervisor, width, height, h, v, kSizeElastic, kSizeFixedTop), manager_(manager)
{
}

// An empty or unknown name, or an enzyme with an empty site, blanks the line. Otherwise it reads
// like "EcoRI  gaattc", with the name in the table's spelling.
void DigestSitePane::ShowEnzyme(const std::string& name)
{
    text_.clear();
    RestEnzEntry entry{};
    if (!name.empty() && manager_.FindEnzyme(name.c_str(), &entry) >= 0) {
        const std::string site = RecognitionSiteText(entry.site);
        if (!site.empty())
            text_ = std::string(entry.name, strnlen(entry.name, sizeof entry.name)) + "  " + site;
    }
    InvalidateFrame();
}

void DigestSitePane::Draw(const Rect*)
{
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing;
    FrameToDrawingRect(&frame, &drawing);
    // Erased even when there is no text, so the previous enzyme's line disappears.
    EraseRect(&drawing);
    if (text_.empty())
        return;
    TextFont(3);
    TextSize(9);
    TextFace(normal);
    MoveTo(SInt16(drawing.left + 5), SInt16(drawing.bottom - 3));
    // The length is capped at 255 bytes, which also keeps the narrowing to 16 bits exact.
    DrawText(text_.data(), 0, SInt16(std::min<std::size_t>(text_.size(), 255)));
}

// A positive height takes room at the top and a negative one gives it back, so showing and hiding
// the cut map must use matching amounts. Panes in except keep their place; subviews that are not
// panes are passed over.
void RestrictionMapView::ShiftPanes(SInt16 height, const std::vector<CView*>& except)
{
    // The window's panes make room as they would for a window that lost that height at its top:
    // panes tied to the top move down, elastic ones get shorter, those tied to the bottom stay.
    const Rect fromAbove{height, 0, 0, 0};
    for (CView* view : SubviewsOf(window_))
        if (auto* pane = dynamic_cast<CPane*>(view); pane && std::find(except.begin(), except.end(), view) == except.end()) {
            if (pane->GetVSizing() == kSizeFixed)
                pane->MoveBy(0, height, false);
            else
                pane->EnclosureResized(&fromAbove);
        }
}

RestrictionMapView::RestrictionMapView(CWindow* window, CBureaucrat* document, CPersistentAlignment& item,
                                       std::vector<ButtonDescriptor> basesButtons)
    : window_(window), document_(document), item_(item)
{
    // Makes room before the strip exists; done afterwards, the shift would reach the strip as
    // well.
    ShiftPanes(kStripHeight, {});
    LongRect frame{};
    window_->GetFrame(&frame);
    strip_ = new ViewStrip(window_, document_, SInt16(frame.right - frame.left));
    BuildButtons(std::move(basesButtons));
}

// Fills the given enclosure with the map alone, without strip or buttons. With mapShown_ set, the
// map's keys and commands work at once, while the null window stops ShowMap, ShowBases and
// SetCutMapShown at their first test.
RestrictionMapView::RestrictionMapView(Hosted, CView* enclosure, CBureaucrat* document, CPersistentAlignment& item)
    : window_(nullptr), document_(document), item_(item)
{
    LongRect frame{};
    enclosure->GetFrame(&frame);
    BuildScrolledMap(enclosure, SInt16(frame.right - frame.left), SInt16(frame.bottom - frame.top), 0);
    mapShown_ = true;
}

RestrictionMapView::~RestrictionMapView()
{
    // Only the fallback manager is deleted here; the application's manager is merely borrowed.
    delete scratchManager_;
}

// The application's manager comes first. The fallback is made once and kept until the destructor,
// because the panes are handed a reference to it, not a copy.
CRestEnzMgr& RestrictionMapView::Manager()
{
    if (CRestEnzMgr* application = CRestEnzMgr::ApplicationManager())
        return *application;
    if (!scratchManager_)
        scratchManager_ = new CRestEnzMgr();
    return *scratchManager_;
}

// Needs strip_ to exist, since both rows are placed in it. The row for the bases gets the caller's
// buttons first, then the map button and, unless the item is a contig, the cut map's check box.
void RestrictionMapView::BuildButtons(std::vector<ButtonDescriptor> basesButtons)
{
    // Both views' buttons are made once and swapped by showing one row and hiding the other: the
    // button clicked is still running its click when the view changes, so it must not go then.
    basesButtons_ = new CButtonGroupPane;
    basesButtons.push_back({0, kMapButton, std::int16_t(cmdShowMapButton), 0, "Shows the restriction map."});
    if (!item_.IsContig())
        basesButtons.push_back({1, kCutMapBox, std::int16_t(cmdToggleCutMap), 0, "Shows or hides the cut map over the bases."});
    basesButtons_->InitButtonGroup(strip_, document_, kButtonRowLayout, false, false, -1, basesButtons);
    mapButtons_ = new CButtonGroupPane;
    mapButtons_->InitButtonGroup(strip_, document_, kButtonRowLayout, false, false, -1,
                                 {{0, kBasesButton, std::int16_t(cmdShowBasesView), 0, "Shows the bases."},
                                  {0, kEnzymesButton, std::int16_t(cmdChooseEnzymes), 0, "Chooses the enzymes to map."},
                                  {0, kOptionsButton, std::int16_t(cmdRestrictionMapOptions), 0, "Changes how the map is drawn."}});
    // The window opens on its bases, so the map's row starts hidden.
    mapButtons_->Hide();
}

// Hides one row before showing the other, as both occupy the same strip. Without a strip, as in a
// hosted view, there is nothing to swap.
void RestrictionMapView::ShowButtons(bool mapView)
{
    if (!strip_)
        return;
    (mapView ? basesButtons_ : mapButtons_)->Hide();
    (mapView ? mapButtons_ : basesButtons_)->Show();
    strip_->InvalidateFrame();
}

// The map takes the window's frame less the strip's height. It starts hidden, and ShowMap reveals
// it after hiding the other panes.
void RestrictionMapView::BuildMap()
{
    LongRect frame{};
    window_->GetFrame(&frame);
    BuildScrolledMap(window_, SInt16(frame.right - frame.left), SInt16(frame.bottom - frame.top - kStripHeight), kStripHeight);
    scroll_->Hide();
}

// The scroll pane must come first: the map is its subview and takes its starting size from the
// interior left beside the scroll bars. SetPanorama then ties the two together for scrolling.
void RestrictionMapView::BuildScrolledMap(CView* enclosure, SInt16 width, SInt16 height, SInt16 top)
{
    scroll_ = new CScrollPane(enclosure, document_, width, height, 0, top, kSizeElastic, kSizeElastic, true, true, true);
    LongRect interior{};
    scroll_->GetInterior(&interior);
    map_ = new CLinearRPane(scroll_, document_, SInt16(interior.right - interior.left), SInt16(interior.bottom - interior.top), 0, 0,
                            kSizeElastic, kSizeElastic, &item_, 0, Manager());
    map_->SetTargetOnClick(true);
    scroll_->SetPanorama(map_);
    scroll_->SetSteps(5, 10);
}

// Builds from the outside in: the pane in the window, the holder with its grab bar, then the site
// line above a scroll pane with the map. Each interior is read only after its container has its
// size.
void RestrictionMapView::BuildCutMap()
{
    // As wide as the content (the window's frame reaches a pixel past each side), so that the
    // grab bar's handle shows whole at the right.
    LongRect frame{};
    window_->GetAperture(&frame);
    const SInt16 width = SInt16(frame.right - frame.left);
    // Uses the stored height, so a height set before the cut map was first built takes effect
    // here.
    cutMap_ = new CPane(window_, document_, width, cutMapHeight_, 0, kStripHeight, kSizeElastic, kSizeFixedTop);
    // Clicks go on to the holder's grab bar and the map inside.
    cutMap_->SetAcceptsClicks(true);
    holder_ = new CInsetResMapHolder;
    holder_->InitInsetHolder(cutMap_, document_, nullptr, kCutMapSmallest, kCutMapLargest);
    holder_->FitToEnclosureFrame(true, true);
    LongRect interior{};
    holder_->GetInterior(&interior);
    const auto insideHeight = SInt16(interior.bottom - interior.top);
    site_ = new DigestSitePane(holder_, document_, width, kSiteLineHeight, 0, 0, Manager());
    digestScroll_ = new CScrollPane(holder_, document_, width, SInt16(insideHeight - kSiteLineHeight), 0, kSiteLineHeight,
                                    kSizeElastic, kSizeElastic, false, true, false);
    digestScroll_->GetInterior(&interior);
    digest_ = new CLinearRPane(digestScroll_, document_, SInt16(interior.right - interior.left),
                               SInt16(interior.bottom - interior.top), 0, 0, kSizeElastic, kSizeFixed, &item_, 1, Manager());
    DigestSitePane* site = site_;
    // An enzyme picked in the cut map updates the site line first and then goes to the outside
    // listener. enzymeListener_ is read at the time of the call, so a listener set after building
    // is heard too.
    digest_->MakeDigestView([this, site](const std::string& name) {
        site->ShowEnzyme(name);
        if (enzymeListener_)
            enzymeListener_(name);
    });
    digestScroll_->SetPanorama(digest_);
    digestScroll_->SetSteps(5, 10);
    holder_->SetMap(digest_);
    // Dragging the grab bar comes back through SetCutMapHeight, which resizes the pane and moves
    // its neighbours.
    holder_->SetHeightListener([this](SInt16 height) { SetCutMapHeight(height); });
    cutMap_->Hide();
}

// The height is clamped before the difference is taken, so a drag beyond a limit stops at it and
// further dragging changes nothing. The height is stored even while no cut map exists, ready for
// BuildCutMap.
void RestrictionMapView::SetCutMapHeight(SInt16 height)
{
    height = SInt16(std::clamp<SInt16>(height, kCutMapSmallest, kCutMapLargest));
    const auto delta = SInt16(height - cutMapHeight_);
    if (delta == 0)
        return;
    cutMapHeight_ = height;
    if (!cutMap_)
        return;
    // Only the bottom edge moves, so the pane grows downwards from the strip.
    const Rect taller{0, 0, delta, 0};
    cutMap_->ResizeByDelta(&taller, false);
    // While the cut map is hidden the other panes hold no room for it; SetCutMapShown makes that
    // room later with the stored height.
    if (cutMapShown_) {
        ShiftPanes(delta, {strip_, scroll_, cutMap_});
        window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
    }
}

// Does nothing for a contig, in a hosted view, while the full map covers the bases, or when the
// state is already as asked. The last test matters because a repeated shift would move the panes
// twice.
void RestrictionMapView::SetCutMapShown(bool shown)
{
    if (item_.IsContig() || !window_ || mapShown_ || shown == cutMapShown_)
        return;
    if (shown) {
        if (!cutMap_)
            BuildCutMap();
        ShiftPanes(cutMapHeight_, {strip_, scroll_, cutMap_});
        cutMap_->Show();
        // Recalculated at every showing because ChooseEnzymes leaves a hidden cut map alone, so
        // its sites may be out of date.
        digest_->RecalculateMap();
    } else {
        cutMap_->Hide();
        // Gives back the current height, which equals the room taken even after a drag, since
        // SetCutMapHeight shifts the panes by each change.
        ShiftPanes(SInt16(-cutMapHeight_), {strip_, scroll_, cutMap_});
        // The chosen enzyme goes with the map: the site line is blanked and the listener gets an
        // empty name, its sign that no enzyme is chosen.
        digest_->ClearCurrentEnzyme();
        site_->ShowEnzyme({});
        if (enzymeListener_)
            enzymeListener_({});
    }
    cutMapShown_ = shown;
    // Keeps the check box in step when the change did not come from a click on it.
    basesButtons_->SetCheckBoxValue(kCutMapBox, shown);
    // Every pane below the strip moved or changed its height.
    window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

// Does nothing when the map already shows or there is no window. Otherwise it builds or refreshes
// the map, hides the other panes, swaps the buttons and hands the keyboard to the map.
void RestrictionMapView::ShowMap()
{
    if (mapShown_ || !window_)
        return;
    if (!scroll_)
        BuildMap();
    else
        map_->ClearFeatureCache(); // the features may have changed while the bases were shown
    hidden_.clear();
    for (CView* view : SubviewsOf(window_))
        if (view != strip_ && view != scroll_ && view->IsVisible()) {
            view->Hide();
            hidden_.push_back(view);
        }
    scroll_->Show();
    mapShown_ = true;
    ShowButtons(true);
    // Keys and the map's commands reach the map first, and nothing typed edits the hidden bases.
    if (auto* director = dynamic_cast<CDirector*>(document_))
        director->SetRememberedTarget(map_);
    // Must be read before BecomeTarget puts the map in its place; ShowBases gives the keyboard
    // back to it.
    previousTarget_ = gTarget;
    (void)map_->BecomeTarget(true);
    map_->InvalidateFrame();
}

// Reverses ShowMap but keeps the map's panes, so the next switch is quick and the map keeps its
// state.
void RestrictionMapView::ShowBases()
{
    if (!mapShown_ || !window_)
        return;
    scroll_->Hide();
    for (CView* view : hidden_)
        view->Show();
    hidden_.clear();
    mapShown_ = false;
    ShowButtons(false);
    // Falls back to the document when no target was saved or the saved one is the map, which is
    // now hidden and must not receive keys.
    CBureaucrat* target = previousTarget_ && previousTarget_ != map_ ? previousTarget_ : document_;
    if (auto* director = dynamic_cast<CDirector*>(document_))
        director->SetRememberedTarget(target);
    (void)target->BecomeTarget(true);
    previousTarget_ = nullptr;
}

// Works on a copy of the item's enzyme set, so cancelling the choice leaves the record as it was.
void RestrictionMapView::ChooseEnzymes()
{
    try {
        CRestEnzMgr& manager = Manager();
        EnzymeSet set = GetEnzymeSetForAlignment(&item_, manager);
        const std::string shown = map_ && mapShown_ ? map_->FirstSelectedEnzymeName() : std::string();
        if (!manager.ChooseEnzymes(set, shown))
            return;
        // Marks the set as an explicit choice of this item before it is stored. The maps are
        // recalculated only after that.
        set.present = true;
        item_.GetRecord()->SetEnzymeSelection(set);
        // The full map is recalculated even while hidden, because ShowMap clears only its feature
        // cache. The cut map can wait, since showing it recalculates it.
        if (map_)
            map_->RecalculateMap();
        if (digest_ && cutMapShown_)
            digest_->RecalculateMap();
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4002, 22);
    }
}

// True means the command was dealt with here; false leaves it to the caller. The tests on
// mapShown_ match those in EnableCommands, so the two should change together.
bool RestrictionMapView::HandleCommand(long command)
{
    switch (command) {
    case cmdShowMapView:
    case cmdShowMapButton: ShowMap(); return true;
    case cmdShowBasesView: ShowBases(); return true;
    case cmdChooseEnzymes: ChooseEnzymes(); return true;
    case cmdToggleCutMap:
        if (item_.IsContig() || mapShown_)
            return false;
        SetCutMapShown(!cutMapShown_);
        return true;
    case cmdRestrictionMapOptions:
        // The strip's Map Options button speaks to the window's document, not to the map.
        if (!mapShown_)
            return false;
        // The result is ignored: the button's command counts as handled whatever the map answers.
        map_->HandleCommand(command);
        return true;
    case cmdRefreshView:
        if (!mapShown_)
            return false;
        // Refreshing lays the map out again and redraws it, without recalculating the cut sites.
        map_->LayoutMap();
        map_->InvalidateFrame();
        return true;
    default: return false;
    }
}

// The view and enzyme commands are enabled in either view, the cut map toggle only over the bases,
// and the rest only while the map shows.
void RestrictionMapView::EnableCommands()
{
    if (!gBartender)
        return;
    for (const long command : {cmdShowBasesView, cmdShowMapView, cmdShowMapButton, cmdChooseEnzymes})
        gBartender->EnableCommand(command);
    if (!item_.IsContig() && !mapShown_)
        gBartender->EnableCommand(cmdToggleCutMap);
    if (!mapShown_)
        return;
    gBartender->EnableCommand(cmdRestrictionMapOptions);
    gBartender->EnableCommand(kGetInfoCommand);
    gBartender->EnableCommand(cmdRefreshView);
    // Copy needs something to copy: either the text list of style 2 or a selection of at least one
    // base.
    if (map_->Style() == 2 || item_.GetSelectionEnd() > item_.GetSelectionStart())
        gBartender->EnableCommand(kCopyCommand);
}

// A key code other than 0 goes straight to the map. Code 0 is ambiguous, as it belongs to 'a' but
// may also come with another character, so the character then decides: 'M' becomes 'm' and code
// 46, while 'x' is refused.
bool RestrictionMapView::HandleMapKey(std::uint16_t keyCode, char character)
{
    if (!mapShown_)
        return false;
    if (keyCode == 0) {
        // The virtual key codes of the map's keys, by their characters.
        static constexpr struct {
            char character;
            std::uint16_t keyCode;
        } kKeys[] = {{'a', 0}, {'s', 1}, {'m', 46}, {'t', 17}, {'f', 3}, {'c', 8}, {'w', 13}, {'n', 45},
                     {'u', 32}, {'1', 18}, {'2', 19}, {'3', 20}, {'4', 21}};
        // The cast matters because tolower is undefined for negative values, which a plain char
        // may hold for non-ASCII characters.
        const char lower = char(std::tolower(static_cast<unsigned char>(character)));
        bool known = false;
        for (const auto& key : kKeys)
            if (key.character == lower) {
                keyCode = key.keyCode;
                known = true;
            }
        // 'a' is code 0 itself; any other character is not one of the map's keys.
        if (!known)
            return false;
    }
    return map_->HandleMapKey(keyCode);
}
