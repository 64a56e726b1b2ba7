#include "Main/SequenceEditor/CMoleculeDoc.h"

#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/Documents/ItemPathMenu.h"
#include "Main/Chromatograms/ReadingFrameMap.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/UIExtensions/ModelBound/RenameItemDialog.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CWindow.h"
#include "Main/Chromatograms/CABIPlot.h"
#include "Main/Framework/CApplication.h"
#include "Main/Reports/FrequencyReports.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Translation/AminoAcidQuery.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/COverviewPane.h"
#include "Main/ContigEditor/ExternalRunCommands.h"
#include "Main/Framework/CPanorama.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Features/Dialogs/CInstantFeatureTask.h"
#include "Main/FileFormats/Export/CExport.h"
#include "Main/Framework/CClipboard.h"
#include "Main/ToolFrontEnds/Services/BlastSearch.h"
#include <cstdio>
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/UIExtensions/SettingDialogs.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/Restriction/CLinearRPane.h"
#include "Main/Restriction/RestrictionMapView.h"
#include "Platform/UI/Quickdraw.h"
#include "Main/SequenceEditor/CCellsRulerPane.h"
#include "Main/Documents/CDiscreteScrollPane.h"
#include "Main/SequenceEditor/CEdnaHeaderPane.h"
#include "Main/SequenceEditor/CEdna.h"
#include "Main/SequenceEditor/VectorScreenHook.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace {

// 'STR#' 4004 item 7 names the search that failed.
constexpr std::int16_t kSearchFailedList = 4004, kSearchFailedItem = 7;

bool ShiftHeld()
{
    KeyMap keys{};
    GetKeys(keys);
    const auto* bytes = reinterpret_cast<const unsigned char*>(keys);
    return (bytes[kVK_Shift >> 3] >> (kVK_Shift & 7) & 1) != 0;
}

// An ambiguity: a base code other than A, C, G, T and the gap.
bool IsAmbiguityCode(std::uint8_t code)
{
    const std::uint8_t base = code & 0x3F;
    return base != 1 && base != 2 && base != 4 && base != 8 && base != 16;
}

std::vector<CView*> SubviewsOf(CView* view)
{
    std::vector<CView*> views;
    if (CVoidPtrArray* subviews = view->GetSubviews())
        for (long index = 1; index <= subviews->GetCount(); ++index)
            views.push_back(static_cast<CView*>(subviews->GetItem(index)));
    return views;
}

bool FindAmbiguity(CPersistentAlignment& item, std::int32_t start, bool forward, std::int32_t& position)
{
    const std::vector<std::uint8_t> codes = item.GetData()->GetKeptBases();
    const std::int32_t length = std::int32_t(codes.size());
    if (forward) {
        for (std::int32_t i = std::max(start, 0); i < length; ++i)
            if (IsAmbiguityCode(codes[std::size_t(i)]))
                return position = i, true;
    } else {
        for (std::int32_t i = std::min(start, length) - 1; i >= 0; --i)
            if (IsAmbiguityCode(codes[std::size_t(i)]))
                return position = i, true;
    }
    return false;
}

SequenceVectorScreen& InstalledVectorScreen()
{
    static SequenceVectorScreen installed;
    return installed;
}

bool VectorsToScreenWith()
{
    const SequenceVectorScreen& screen = InstalledVectorScreen();
    return screen.hasVectors && screen.screen && screen.hasVectors();
}

} // namespace

SequenceVectorScreen InstallSequenceVectorScreen(SequenceVectorScreen screen)
{
    SequenceVectorScreen before = std::move(InstalledVectorScreen());
    InstalledVectorScreen() = std::move(screen);
    return before;
}

const SequenceVectorScreen& TheSequenceVectorScreen() { return InstalledVectorScreen(); }

CMoleculeDoc::CMoleculeDoc(CPersistentAlignment& item) : CEdnaDoc(item, false)
{
    // Whatever header the Report preferences give, a sequence window's pages say first which
    // strand they show; Print Options can change it for the window.
    GetLayoutPrinting().SetHeaderText(kStrandPlaceholder);
}

CMoleculeDoc::~CMoleculeDoc()
{
    if (subscription_)
        GetItemWindows().Unsubscribe(subscription_);
    // The next editor of the item opens where this one was; the next editor of any item opens
    // as large.
    if (IsItemAttached() && window_ && window_->GetMacWindow()) {
        Rect frame;
        if (GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &frame) == noErr) {
            GetItem().SetWindowFrame(frame);
            ThePreferenceTable().SetSequenceEditorSize(frame);
        }
    }
    // The item and its parent hear that its editor closed: the project window redraws its row.
    if (IsItemAttached()) {
        // Forgotten first, so that those who hear it find the item without an editor.
        GetItemWindows().ForgetWindow(this);
        ChangeNotice closed;
        closed.tag = kEditorClosedTag;
        closed.item = &GetItem();
        GetItem().BroadcastChange(kEditorClosedReason, this, &closed);
        // A parent without an item of its own has nobody to tell (asking for its item would
        // make one).
        if (CPersistentAlignmentData* parent = GetItem().GetData()->GetParent())
            if (CPersistentAlignment* owner = parent->GetOwner())
                owner->BroadcastChange(kEditorClosedReason, this, &closed);
    }
}

void CMoleculeDoc::IMoleculeDoc(const Rect& frame)
{
    // Wide enough for the strip's row of views and boxes: a staggered place keeps its corner, and
    // only a frame the item kept from its last window keeps its width too.
    Rect placed = frame;
    const Rect remembered = GetItem().GetWindowFrame();
    if (!EmptyRect(&placed) && !EqualRect(&placed, &remembered) && placed.right - placed.left < kNewWindowWidth)
        placed.right = SInt16(placed.left + kNewWindowWidth);
    MakeItemWindow(kNewWindowWidth, 300, placed, GetItem().GetName());
    // The header line across the top, the ruler under it, the bases below.
    LongRect content{};
    window_->GetFrame(&content);
    const SInt16 width = SInt16(content.right - content.left), height = SInt16(content.bottom - content.top);
    const SInt16 headerHeight = SInt16(CWindowHeaderPane::kHeight + 1), top = SInt16(headerHeight + CCellsRulerPane::kHeight);
    // The bases scroll by whole rows under a vertical bar.
    auto* scroll = scroll_ = new CDiscreteScrollPane(window_, this, width, SInt16(std::max<int>(height - top, top)), 0, top, kSizeElastic,
                                           kSizeElastic, false, true, true);
    LongRect interior{};
    scroll->GetInterior(&interior);
    edna_ = new CEdna(scroll, this, this, GetItem(), GetItemWindows(), SInt16(interior.right - interior.left),
                      SInt16(interior.bottom - interior.top), 0);
    edna_->FitToEnclosureInterior(true, true);
    edna_->UpdateRows();
    scroll->SetPanorama(edna_);
    scroll->SetSteps(0, 1);
    ruler_ = new CCellsRulerPane;
    ruler_->InitRulerPane(window_, this, edna_, false);
    ruler_->MoveBy(0, headerHeight, false);
    header_ = new CEdnaHeaderPane;
    // The header's bottom edge makes the ruler taller or shorter; the bases make room.
    header_->InitEdnaHeaderPane(window_, this, &GetItem(), ruler_, CCellsRulerPane::kHeight, kTallestRulerHeight);
    header_->SetToolPaneResized([this](SInt16 change) { RulerHeightChanged(change); });
    SetMainPane(edna_);
    // File > Print prints the bases, page by page.
    SetUpPrinting();
    mapView_ = std::make_unique<RestrictionMapView>(window_, this, GetItem());
    // The enzyme chosen in the cut map has its sites boxed over the bases.
    mapView_->SetEnzymeListener([this](const std::string& name) {
        if (edna_ && mapView_)
            edna_->SetHighlightedEnzyme(name, mapView_->Manager());
    });
    BuildCodonStrip();
    SetRulerShown(ThePreferenceTable().GetShowRuler());
    // The size the last sequence window closed with, at the place this one was given (the
    // window's size limits still hold).
    const Rect lastSize = ThePreferenceTable().GetSequenceEditorSize();
    if (!EmptyRect(&lastSize))
        window_->ChangeSize(SInt16(lastSize.right - lastSize.left), SInt16(lastSize.bottom - lastSize.top));
    // With the ruler preferences' fit-to-window switch on, the lines fill the window's width.
    if (fitToWindowSeen_)
        edna_->FitRightMarginToFrame();
    // The bases take the keys whenever the window comes to the front, before any click: a new
    // window, and one coming back from a dialog, used to leave typed letters to the document,
    // which dropped them.
    SetRememberedTarget(edna_);
    // Every change but the window's own closing notice shows at once.
    subscription_ = GetItemWindows().Subscribe(this, [this](std::int32_t code, const ChangeNotice&) {
        // A renamed item retitles its window (the header shows the name too).
        if (code == ChangeCode::kRenamed && window_ && IsItemAttached()) {
            window_->SetTitleFromCString(GetItem().GetName().substr(0, 255).c_str());
            RenameExperimentalDataView();
        }
        if (code != ChangeCode::kClosing) {
            FollowItemMembership();
            ReloadItem();
        }
    });
    FollowItemMembership();
}

namespace {

bool AllBasesReadable(const CPersistentAlignmentData& data)
{
    std::vector<std::uint8_t> codes(std::size_t(std::max(data.GetStoredLength(true), 0)));
    try {
        return codes.empty() || data.ReadBases(codes.data(), 0, std::int32_t(codes.size()), true);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool CMoleculeDoc::ConfirmClose(bool quitting)
{
    if (quitting || !IsItemAttached())
        return true;
    CPersistentAlignment& item = GetItem();
    CPersistentAlignmentData& data = *item.GetData();
    // The window of another item's experimental data shows what is kept already.
    if (item.IsContig() || data.HasOriginalData() || data.IsOriginalDataView() || data.GetStoredLength(false) <= 0)
        return true;
    // Keeping the bases reads every one of them. When the project file no longer gives them back
    // (it was cut short under the window, whose drawing failed for it), there is nothing to keep
    // and the question would only fail again: the window goes unasked.
    if (!AllBasesReadable(data))
        return true;
    const std::string name = item.GetName().empty() ? std::string("Untitled") : item.GetName().substr(0, 255);
    Str255 parameter;
    (void)StringToPascal(name, parameter);
    ParamText(parameter, nullptr, nullptr, nullptr);
    WindowPtr window = window_ ? window_->GetMacWindow() : nullptr;
    if (window_)
        window_->Select();
    InitCursor();
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kKeepAsExperimentalDataAlert, window, 2);
    if (Alert(kKeepAsExperimentalDataAlert, nullptr) == 1)
        item.KeepBasesAsExperimentalData(DataKind::kBases);
    return true;
}

void CMoleculeDoc::BuildCodonStrip()
{
    LongRect content{}, ruler{};
    window_->GetFrame(&content);
    ruler_->GetFrame(&ruler);
    codonStrip_ = new CPane(window_, this, SInt16(content.right - content.left), kCodonStripHeight, 0, ruler.top, kSizeElastic,
                            kSizeFixedTop);
    // Clicks pass through the strip to the map, which is made each time the strip shows: it
    // holds the item, which a window must not keep alive.
    codonStrip_->SetAcceptsClicks(true);
    codonStrip_->Hide();
    // The box goes right of the map view's buttons, which keep their places.
    codonButtons_ = new CButtonGroupPane;
    const bool restorable = GetItem().GetData()->CanRevert();
    // The window of another item's experimental data accepts it instead of showing it again.
    const bool view = ExperimentalDataSource() != nullptr;
    codonButtons_->InitButtonGroup(
        mapView_->GetStrip(), this, 8, false, false, -1,
        {{1, kCodonMapBox, std::int16_t(cmdToggleCodonMap), 0, "Shows or hides the reading-frame map over the bases."},
         {1, kRulerBox, std::int16_t(cmdToggleRuler), 0, "Shows or hides the ruler."},
         {0, kFindButton, std::int16_t(cmdFindBases), 0, "Finds bases in the sequence."},
         view ? ButtonDescriptor{0, kAcceptButton, std::int16_t(cmdAcceptExperimentalData), 0,
                           "Makes the sequence's present bases its experimental data."}
              : ButtonDescriptor{0, restorable ? kRestorableDataButton : kDataButton, std::int16_t(cmdShowExperimentalData), 0,
                           "Shows the experimental data the sequence was read from."},
         {0, kOverviewButton, std::int16_t(cmdShowOverview), 0, "Shows the sequence at a glance."},
         {0, kHideButton, std::int16_t(cmdHideToolBar), 0, "Hides the tool bar."}});
    UpdateRevertButtons();
    LongRect row{}, box{};
    mapView_->GetButtons(false)->GetFrame(&row);
    codonButtons_->GetFrame(&box);
    codonButtons_->MoveBy(row.right + 6 - box.left, 0, false);
    // The map view's row (the map's own buttons) ends with Hide as well; it shows with that row.
    mapHideButton_ = new CButtonGroupPane;
    mapHideButton_->InitButtonGroup(mapView_->GetStrip(), this, 8, false, false, -1,
                                    {{0, kHideButton, std::int16_t(cmdHideToolBar), 0, "Hides the tool bar."}});
    mapView_->GetButtons(true)->GetFrame(&row);
    mapHideButton_->GetFrame(&box);
    mapHideButton_->MoveBy(row.right + 6 - box.left, 0, false);
    mapHideButton_->Hide();
    // The overview's own row, in the strip while the overview shows.
    overviewButtons_ = new CButtonGroupPane;
    overviewButtons_->InitButtonGroup(mapView_->GetStrip(), this, 8, false, false, -1,
                                      {{0, kSequenceButton, std::int16_t(cmdShowSequence), 0, "Shows the bases."},
                                       {0, kOverviewOptionsButton, std::int16_t(cmdOverviewOptions), 0, "Changes how the overview is drawn."},
                                       {0, kFindButton, std::int16_t(cmdFindBases), 0, "Finds bases in the sequence."},
                                       {0, kInfoButton, std::int16_t(cmdItemInfo), 0, "Shows the sequence's information."},
                                       {0, kHideButton, std::int16_t(cmdHideToolBar), 0, "Hides the tool bar."}});
    overviewButtons_->Hide();
}

SInt16 CMoleculeDoc::ButtonRowWidth() const
{
    std::int32_t right = 0;
    if (mapView_ && mapView_->GetStrip() && mapView_->GetStrip()->IsVisible())
        for (CButtonGroupPane* row : {mapView_->GetButtons(false), mapView_->GetButtons(true), codonButtons_, mapHideButton_, overviewButtons_})
            if (row && row->IsVisible()) {
                LongRect frame{};
                row->GetFrame(&frame);
                Rect inWindow{};
                row->FrameToWindowRect(&frame, &inWindow);
                right = std::max<std::int32_t>(right, inWindow.right);
            }
    return SInt16(right > 0 ? right + 6 : 0);
}

void CMoleculeDoc::DoMouseWheel(long amount)
{
    if (overview_)
        overview_->DoMouseWheel(amount);
    else
        CEdnaDoc::DoMouseWheel(amount);
}

void CMoleculeDoc::SetToolBarShown(bool shown)
{
    CPane* strip = mapView_ ? mapView_->GetStrip() : nullptr;
    if (!strip || !window_ || shown == IsToolBarShown())
        return;
    if (!foldedBar_) {
        LongRect content{};
        window_->GetFrame(&content);
        foldedBar_ = new CPane(window_, this, SInt16(content.right - content.left), kFoldedBarHeight, 0, 0, kSizeElastic, kSizeFixedTop);
        foldedBar_->SetAcceptsClicks(true);
        auto* grow = new CToolAreaGrowIcon;
        grow->InitGrowIcon(foldedBar_, this, cmdShowToolBar);
        foldedBar_->Hide();
    }
    // The panes below give back (or take) the difference, as they made room for the strip: those
    // tied to the top move, elastic ones grow or shrink from above.
    const SInt16 height = SInt16(shown ? RestrictionMapView::kStripHeight - kFoldedBarHeight : kFoldedBarHeight - RestrictionMapView::kStripHeight);
    const Rect fromAbove{height, 0, 0, 0};
    for (CView* view : SubviewsOf(window_))
        if (auto* pane = dynamic_cast<CPane*>(view); pane && pane != strip && pane != foldedBar_) {
            if (pane->GetVSizing() == kSizeFixed)
                pane->MoveBy(0, height, false);
            else
                pane->EnclosureResized(&fromAbove);
        }
    if (shown) {
        foldedBar_->Hide();
        strip->Show();
    } else {
        strip->Hide();
        foldedBar_->Show();
    }
    window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

void CMoleculeDoc::SetOverviewShown(bool shown)
{
    if (shown == IsOverviewShown() || !window_ || !mapView_)
        return;
    SetToolBarShown(true);
    if (shown) {
        // The bases (and the map, when it stands in their place) give way to the overview.
        if (mapView_->IsMapShown()) {
            (void)mapView_->HandleCommand(RestrictionMapView::cmdShowBasesView);
            FollowMapView();
        }
        hiddenByOverview_.clear();
        for (CView* view : SubviewsOf(window_))
            if (view != mapView_->GetStrip() && view->IsVisible()) {
                view->Hide();
                hiddenByOverview_.push_back(view);
            }
        for (CView* view : SubviewsOf(mapView_->GetStrip()))
            if (view != overviewButtons_ && view->IsVisible()) {
                view->Hide();
                hiddenByOverview_.push_back(view);
            }
        overviewButtons_->Show();
        LongRect content{}, strip{};
        window_->GetFrame(&content);
        mapView_->GetStrip()->GetFrame(&strip);
        const SInt16 top = SInt16(strip.bottom);
        overviewScroll_ = new CScrollPane(window_, this, SInt16(content.right - content.left), SInt16(content.bottom - content.top - top), 0,
                                          top, kSizeElastic, kSizeElastic, true, true, true);
        overview_ = new COverviewPane;
        overview_->InitOverviewPane(overviewScroll_, this, nullptr, &GetItem(), nullptr);
        overviewScroll_->SetPanorama(overview_);
        overviewScroll_->SetSteps(5, 10);
        overview_->ResetAndRedraw();
        SetRememberedTarget(overview_);
        (void)overview_->BecomeTarget(true);
    } else {
        if (gTarget == overview_ && edna_)
            (void)edna_->BecomeTarget(true);
        overview_->ForgetContig();
        delete overviewScroll_;
        overviewScroll_ = nullptr;
        overview_ = nullptr;
        overviewButtons_->Hide();
        for (CView* view : hiddenByOverview_)
            view->Show();
        hiddenByOverview_.clear();
        SetRememberedTarget(edna_);
        if (edna_) {
            (void)edna_->BecomeTarget(true);
            edna_->UpdateEdnaDoc();
        }
    }
    window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

void CMoleculeDoc::SetCodonMapShown(bool shown)
{
    if (shown == codonShown_ || !codonStrip_ || (mapView_ && mapView_->IsMapShown()))
        return;
    // The strip takes the ruler's place; the ruler and the bases move down (the bases' bottom
    // stays where it is).
    if (shown) {
        const auto top = [](CPane& pane) {
            LongRect frame{};
            pane.GetFrame(&frame);
            Rect inWindow{};
            pane.FrameToWindowRect(&frame, &inWindow);
            return inWindow.top;
        };
        codonStrip_->MoveBy(0, top(*ruler_) - top(*codonStrip_), false);
    }
    const SInt16 room = shown ? kCodonStripHeight : SInt16(-kCodonStripHeight);
    ruler_->MoveBy(0, room, false);
    const Rect fromAbove{room, 0, 0, 0};
    scroll_->ResizeByDelta(&fromAbove, false);
    if (shown) {
        codon_ = new CSSCodonPane(codonStrip_, this, this, GetItem());
        codonStrip_->Show();
    } else {
        codonStrip_->Hide();
        if (gTarget == codon_ && edna_)
            (void)edna_->BecomeTarget(true);
        delete codon_;
        codon_ = nullptr;
    }
    codonShown_ = shown;
    codonButtons_->SetCheckBoxValue(kCodonMapBox, shown);
    window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

bool CMoleculeDoc::IsRulerShown() { return ruler_ && ruler_->IsVisible(); }

void CMoleculeDoc::SetRulerShown(bool shown)
{
    if (!ruler_ || !scroll_)
        return;
    if (shown != IsRulerShown()) {
        // The bases take the ruler's height from above while it is hidden; the ruler keeps its
        // place (the reading-frame map strip moves it with the bases).
        const SInt16 room = shown ? ruler_->GetContentHeight() : SInt16(-ruler_->GetContentHeight());
        const Rect fromAbove{room, 0, 0, 0};
        scroll_->ResizeByDelta(&fromAbove, false);
        if (shown)
            ruler_->Show();
        else
            ruler_->Hide();
        if (window_ && window_->GetMacWindow())
            window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
    }
    if (codonButtons_)
        codonButtons_->SetCheckBoxValue(kRulerBox, shown);
}

void CMoleculeDoc::RulerHeightChanged(SInt16 change)
{
    if (!ruler_ || !scroll_ || change == 0)
        return;
    // The ruler's content grew inside it; the ruler's own frame follows, and the bases' top moves
    // by as much, their bottom staying.
    const Rect taller{0, 0, change, 0}, fromAbove{change, 0, 0, 0};
    ruler_->ResizeByDelta(&taller, false);
    scroll_->ResizeByDelta(&fromAbove, false);
    if (window_ && window_->GetMacWindow())
        window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

void CMoleculeDoc::UpdateRevertButtons()
{
    if (!codonButtons_ || !IsItemAttached())
        return;
    const bool original = GetItem().GetData()->HasOriginalData();
    for (const short id : {kRestorableDataButton, kDataButton})
        if (codonButtons_->FindButtonById(id)) {
            if (original)
                codonButtons_->ActivateButton(id);
            else
                codonButtons_->DeactivateButton(id);
        }
}

void CMoleculeDoc::Activate()
{
    CEdnaDoc::Activate();
    UpdateRevertButtons();
}

void CMoleculeDoc::FollowMapView()
{
    if (!codonButtons_ || !mapView_)
        return;
    if (mapView_->IsMapShown()) {
        codonButtons_->Hide();
        mapHideButton_->Show();
    } else {
        mapHideButton_->Hide();
        codonButtons_->Show();
    }
}

void CMoleculeDoc::SetReadOnly(bool readOnly)
{
    SetReadOnlyFlag(readOnly);
    if (edna_)
        edna_->SetReadOnly(readOnly);
    if (header_) {
        header_->SetReadOnly(readOnly);
        header_->InvalidateFrame();
    }
}

void CMoleculeDoc::FollowItemMembership()
{
    if (!IsItemAttached())
        return;
    const CPersistentAlignment* parent = GetItem().GetParent();
    const bool inContig = parent && parent->IsContig();
    if (inContig) {
        if (!IsReadOnly())
            SetReadOnly(true);
        lockedByContig_ = true;
    } else if (lockedByContig_) {
        lockedByContig_ = false;
        SetReadOnly(false);
    }
}

void CMoleculeDoc::SetEditorMark(bool mark, bool paneFlag)
{
    mark_ = mark;
    if (edna_)
        edna_->SetPaneFlag(kMarkedPane, paneFlag);
}

void CMoleculeDoc::RefreshHeader()
{
    if (header_)
        header_->InvalidateText();
}

void CMoleculeDoc::ReloadItem()
{
    if (overview_)
        overview_->ResetAndRedraw();
    if (edna_)
        edna_->UpdateEdnaDoc();
    UpdateRevertButtons();
}

void CMoleculeDoc::ShowBase(std::int32_t position)
{
    if (edna_)
        edna_->SelectRange(position, position + 1);
    else
        GetItem().SetSelection(position, position + 1);
}

bool CMoleculeDoc::Search(long command, bool shift)
{
    // Shift turns a forward search round.
    if (shift) {
        switch (command) {
        case cmdNextOrf: command = cmdPreviousOrf; break;
        case cmdNextAmbiguity: command = cmdPreviousAmbiguity; break;
        case cmdNextEdited: command = cmdPreviousEdited; break;
        case cmdNextLowConfidence: command = cmdPreviousLowConfidence; break;
        default: break;
        }
    }
    CPersistentAlignment& item = GetItem();
    const std::int32_t start = item.GetSelectionStart(), end = item.GetSelectionEnd();
    const std::int32_t length = item.GetData()->GetStoredLength(false);
    // Forward searches start after a selected base, or at the caret.
    const std::int32_t from = start != end ? start + 1 : start;
    const auto nothing = [](bool forward) { (void)CautionAlert(forward ? kNothingAfterAlert : kNothingBeforeAlert, nullptr); };
    std::int32_t found = 0;
    switch (command) {
    case cmdNextOrf:
    case cmdPreviousOrf: {
        std::int32_t orfStart = 0, orfEnd = 0;
        const bool forward = command == cmdNextOrf;
        const bool ok = forward ? from < length - 1 && item.FindNextOrf(from, LegacyPreferenceRecord().minimumOrfLength, orfStart, orfEnd)
                                : start < length && item.FindPreviousOrf(start, orfStart, orfEnd);
        if (!ok) {
            nothing(forward);
            return true;
        }
        if (edna_)
            edna_->SelectRange(orfStart, orfEnd);
        return true;
    }
    case cmdNextAmbiguity:
    case cmdPreviousAmbiguity:
        if (!FindAmbiguity(item, command == cmdNextAmbiguity ? from : start, command == cmdNextAmbiguity, found))
            return nothing(command == cmdNextAmbiguity), true;
        ShowBase(found);
        return true;
    case cmdNextEdited:
        if (!item.FindNextEdited(from, found))
            return nothing(true), true;
        ShowBase(found);
        return true;
    case cmdPreviousEdited:
        if (!item.FindPrevEdited(start, found))
            return nothing(false), true;
        ShowBase(found);
        return true;
    case cmdNextLowConfidence:
    case cmdPreviousLowConfidence: {
        if (GetDefaultLowConfidence() == 0 && GetDefaultHighConfidence() == 0) {
            (void)CautionAlert(kNoThresholdsAlert, nullptr);
            return true;
        }
        const bool forward = command == cmdNextLowConfidence;
        if (!(forward ? item.FindNextLowQuality(from, found) : item.FindPrevLowQuality(start, found)))
            return nothing(forward), true;
        ShowBase(found);
        return true;
    }
    default: return false;
    }
}

void CMoleculeDoc::HandleCommand(long command)
{
    FollowItemMembership();
    // A sequence an outside tool made (a Velvet run's contig, a mapped read) offers the commands
    // on its run.
    if (IsExternalRunCommand(command) && IsItemAttached() && GetItem().GetExternalDataKey().isValid()) {
        DoExternalRunCommand(&GetItem(), command);
        return;
    }
    CPersistentAlignment& item = GetItem();
    const std::int32_t start = item.GetSelectionStart(), end = item.GetSelectionEnd();
    const std::int32_t length = item.GetData()->GetStoredLength(false);
    const auto select = [&](std::int32_t from, std::int32_t to) {
        if (edna_)
            edna_->SelectRange(from, to);
        else
            item.SetSelection(from, to);
    };
    // Page Setup and Print act on the view the window shows: the map when it stands in the
    // bases' place (it prints to the page's width), else the bases.
    if (command == cmdPageSetup || command == cmdPrint) {
        CPane* shown = mapView_ && mapView_->IsMapShown() ? static_cast<CPane*>(mapView_->GetMapPane())
                                                          : static_cast<CPane*>(edna_);
        if (shown && GetMainPane() != shown) {
            SetMainPane(shown);
            if (printer_)
                printer_->ClearStrips();
        }
    }
    // The overview view's commands come first: the map view answers the bases' command too.
    switch (command) {
    case cmdHideToolBar: SetToolBarShown(false); return;
    case cmdShowToolBar: SetToolBarShown(true); return;
    case cmdShowOverview: SetOverviewShown(true); return;
    case cmdShowSequence:
        if (IsOverviewShown()) {
            SetOverviewShown(false);
            return;
        }
        break;
    // The map's options command asks for the overview's while the overview stands in its place.
    case cmdOverviewOptions:
    case cmdRestrictionMapOptions:
        if (overview_) {
            (void)overview_->RunOptionsDialog();
            return;
        }
        break;
    case cmdToggleCodonMap:
        if (overview_) {
            overview_->ToggleReadingFrames();
            return;
        }
        break;
    case RestrictionMapView::cmdShowMapView:
    case RestrictionMapView::cmdShowMapButton:
        SetOverviewShown(false);
        SetToolBarShown(true);
        break;
    case cmdHelp:
        if (overview_ || (mapView_ && mapView_->IsMapShown())) {
            OpenHelpTopic(overview_ ? kOverviewHelpTopic : kMapHelpTopic);
            return;
        }
        break;
    default: break;
    }
    if (mapView_ && mapView_->HandleCommand(command)) {
        FollowMapView();
        return;
    }
    switch (command) {
    case CEdna::cmdFlashLock:
        if (header_)
            header_->FlashLockIcon();
        return;
    case cmdToggleCodonMap: SetCodonMapShown(!codonShown_); return;
    case cmdToggleRuler:
        // Not while the map or the overview stands in the bases' place: the ruler is hidden with them.
        if (overview_ || (mapView_ && mapView_->IsMapShown()))
            return;
        SetRulerShown(!IsRulerShown());
        ThePreferenceTable().SetShowRuler(IsRulerShown());
        return;
    // The codon pane's clicks send the display commands to the window; the bases show them.
    case CEdna::cmdNoTranslation:
    case CEdna::cmdTranslateFrame1:
    case CEdna::cmdTranslateFrame2:
    case CEdna::cmdTranslateFrame3:
    case CEdna::cmdTranslateThreeFrames:
    case CEdna::cmdComplementaryStrand:
        if (edna_)
            edna_->HandleCommand(command);
        return;
    case cmdSelectAllBases: select(0, length); return;
    case cmdSelectNoBases: select(start, start); return;
    case cmdSelectFromFirst: select(0, end); return;
    case cmdSelectToLast: select(start, length); return;
    case cmdRepeatSearch:
        if (gApplication)
            gApplication->DoSelectNext();
        return;
    case cmdShowChromatogram:
        if (!IsItemAttached())
            return;
        if (!item.GetData()->HasOriginalData()) {
            (void)NoteAlert(kNoExperimentalDataAlert, nullptr);
            return;
        }
        // Original data without a trace is not this command's.
        if (COriginalData* original = item.GetData()->GetOriginalData(); !original || !original->HasTrace())
            break;
        ShowExperimentalData();
        return;
    case cmdShowExperimentalData:
        if (IsItemAttached())
            ShowExperimentalData();
        return;
    case cmdGoToBases:
        if (IsItemAttached())
            GoToBases();
        return;
    case cmdFindBases:
        if (IsItemAttached())
            OpenFindDialog();
        return;
    case cmdReverseComplement:
    case cmdRestoreStoredStrand:
        if (!MayReorient() || (command == cmdRestoreStoredStrand && !item.GetData()->IsComplemented()))
            return;
        item.ReverseComplement(*CAmbiguityMgr::Instance());
        item.Touch(this);
        ReloadItem();
        RefreshHeader();
        return;
    case cmdComplementInPlace:
        if (MayReorient() && !IsReadOnly())
            ComplementInPlace();
        return;
    case cmdAcceptExperimentalData:
        if (IsItemAttached() && ExperimentalDataSource())
            AcceptExperimentalData();
        return;
    case cmdFindAgain:
        if (IsItemAttached() && LastFindDialogKind() != 0)
            FindAgain();
        return;
    case cmdFindAminoAcids: {
        LastFindDialogKind() = 2;
        // The last query and frames come from the preferences and go back there however the
        // dialog ended.
        CentralizedPreferenceManager& preferences = ThePreferenceTable();
        FindAminoAcidSettings last;
        last.query = preferences.GetString("LastFindAminoAcidQuery");
        last.frames = preferences.GetInteger("LastFindAminoAcidFrames");
        const FindAminoAcidSettings used = RunFindAminoAcidDialog(gApplication, *this, last);
        preferences.SetString("LastFindAminoAcidQuery", used.query);
        preferences.SetInteger("LastFindAminoAcidFrames", used.frames);
        return;
    }
    case cmdRenameItem:
        // A new name reaches the title, the header and the project window through the item's
        // rename notice.
        if (IsItemAttached())
            (void)RenameItemWithDialog(&item);
        return;
    case cmdEditFeatures:
        if (IsItemAttached())
            OpenFeatureEditorDialog(&item, this, edna_);
        return;
    case cmdFeatureList:
        if (IsItemAttached())
            item.Windows().ShowFeatureList();
        return;
    case cmdPrintExperimentalData:
        if (IsItemAttached() && item.GetData()->CanRevert())
            (void)item.PrintExperimentalData(true);
        return;
    case cmdCopyPicture: (void)CopyPicture(); return;
    case cmdSplitAfterSelection:
        if (IsItemAttached())
            SplitAfterSelection();
        return;
    case cmdNumberFromHere:
    case cmdSetBaseNumber:
        if (IsItemAttached())
            SetBaseNumbering(command == cmdSetBaseNumber);
        return;
    case cmdNewFeature:
        if (IsItemAttached())
            NewFeatureFromSelection();
        return;
    case cmdAddToMotifs:
        if (IsItemAttached())
            AddSelectionToMotifs();
        return;
    case cmdExportSequence:
        if (IsItemAttached())
            ExportSequence();
        return;
    case cmdSearchBlast:
        if (IsItemAttached())
            SearchBlast();
        return;
    case cmdScreenForVectors:
        // Without vectors to screen with, the command goes on to the document's base.
        if (!IsItemAttached() || IsReadOnly() || !VectorsToScreenWith())
            break;
        InstalledVectorScreen().screen(item, window_ ? window_->GetMacWindow() : nullptr);
        return;
    case cmdDisplayChanged:
        if (edna_ && !overview_)
            edna_->Reformat();
        [[fallthrough]];
    case cmdRedrawWindow:
        if (window_)
            window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
        return;
    default: break;
    }
    if (IsItemAttached() && Search(command, ShiftHeld())) {
        // After an open reading frame the application may tell of the space bar, once in a run.
        if ((command == cmdNextOrf || command == cmdPreviousOrf) && gApplication)
            gApplication->ShowSelectNextSpacebarTip();
        return;
    }
    CEdnaDoc::HandleCommand(command);
}

CPersistentAlignment* CMoleculeDoc::ExperimentalDataSource() const
{
    if (!IsItemAttached())
        return nullptr;
    CPersistentAlignmentData& data = *GetItem().GetData();
    if (!data.IsOriginalDataView())
        return nullptr;
    CPersistentAlignmentData* source = data.GetParent();
    return source ? source->GetOwner() : nullptr;
}

void CMoleculeDoc::ComplementInPlace()
{
    CPersistentAlignment& item = GetItem();
    std::vector<std::uint8_t> bases = item.GetData()->GetKeptBases();
    if (bases.empty())
        return;
    CAmbiguityMgr::Instance()->ComplementCodes(bases.data(), std::int32_t(bases.size()));
    (void)item.WriteBases(bases.data(), 0, std::int32_t(bases.size()), false);
    item.Touch(this);
    ReloadItem();
    RefreshHeader();
}

void CMoleculeDoc::AcceptExperimentalData()
{
    WindowPtr window = window_ ? window_->GetMacWindow() : nullptr;
    InitCursor();
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kAcceptExperimentalDataAlert, window, 2);
    if (Alert(kAcceptExperimentalDataAlert, nullptr) != 1)
        return;
    // The source makes its view again, whose window this is: the window goes first, and nothing
    // of the document is touched after it.
    auto source = HXCounted<CPersistentAlignment>::Share(ExperimentalDataSource());
    if (!source)
        return;
    GetItemWindows().CloseEditor();
    source->AdoptEditsAsOriginal();
    source->Touch(nullptr);
}

bool CMoleculeDoc::MayReorient()
{
    if (!IsItemAttached())
        return false;
    CPersistentAlignment* parent = GetItem().GetParent();
    return !(parent && parent->IsContig());
}

void CMoleculeDoc::RenameExperimentalDataView()
{
    CPersistentAlignment& item = GetItem();
    // Only an existing view is asked for: GetOriginalDataView would make one.
    const CPersistentAlignmentData* viewData = item.GetData()->GetOriginalDataViewData();
    CPersistentAlignment* view = viewData ? viewData->GetOwner() : nullptr;
    if (!view || view == &item || !view->Windows().HasDocument())
        return;
    const std::string name = std::string(kExperimentalDataPrefix) + item.GetName();
    if (view->GetName() != name)
        view->Rename(name, true);
}

void CMoleculeDoc::ShowExperimentalData()
{
    CursorAnimator::Spin();
    CPersistentAlignment& item = GetItem();
    try {
        // Original data of bases only is shown as a sequence of its own: the item's temporary
        // view, opened read-only in another sequence window.
        if (CPersistentAlignment* view = item.GetOriginalDataView()) {
            view->Rename(std::string(kExperimentalDataPrefix) + item.GetName(), false);
            CDirector* opened = nullptr;
            (void)view->OpenEditor(nullptr, true, &opened);
            // The view is nothing to edit: it is rebuilt from the original data each time.
            if (auto* viewWindow = dynamic_cast<CMoleculeDoc*>(opened))
                viewWindow->SetReadOnly(true);
            CursorAnimator::ShowArrow();
            return;
        }
        CPersistentAlignmentData& data = *item.GetData();
        COriginalData* original = data.HasOriginalData() ? data.GetOriginalData() : nullptr;
        if (!original || !original->HasTrace()) {
            CursorAnimator::ShowArrow();
            SysBeep(1);
            return;
        }
        // A trace window there is already comes forward (expanded when it was collapsed) by the
        // window command it answers; otherwise the item's window link makes one and reports a
        // failure to make it.
        if (auto* shown = dynamic_cast<CTraceDoc*>(item.Windows().GetTraceWindow()))
            shown->HandleCommand(CDocumentExt::cmdBringWindowForward);
        else
            item.Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item.Windows().GetTraceWindow());
        if (trace && item.GetSelectionStart() != item.GetSelectionEnd())
            trace->ShowRange(item.GetSelectionStart(), item.GetSelectionEnd());
    } catch (const std::exception& failure) {
        CursorAnimator::ShowArrow();
        (void)ReportException(&failure, kExperimentalDataFailureList, kExperimentalDataFailureIndex);
        return;
    }
    CursorAnimator::ShowArrow();
}

bool CMoleculeDoc::CopyPicture()
{
    // The shown view's pane: the overview or the map in the bases' place, or the bases.
    CPane* pane = overview_                              ? static_cast<CPane*>(overview_)
                  : mapView_ && mapView_->IsMapShown() ? static_cast<CPane*>(mapView_->GetMapPane())
                                                       : static_cast<CPane*>(edna_);
    if (!pane)
        return false;
    CursorAnimator::Spin();
    pane->Prepare();
    LongRect frame{};
    pane->GetFrame(&frame);
    Rect area{};
    pane->FrameToDrawingRect(&frame, &area);
    PicHandle picture = pane->CreatePicture(&area);
    CursorAnimator::ShowArrow();
    return PutPictureOnClipboard(picture);
}

void CMoleculeDoc::SplitAfterSelection()
{
    CPersistentAlignment& item = GetItem();
    const std::int32_t end = item.GetSelectionEnd(), length = item.GetData()->GetStoredLength(false);
    // Nothing before the selection's end, or nothing after it: no split.
    if (end <= 0 || end >= length || IsReadOnly())
        return;
    const bool reference = item.GetData()->IsReferenceSequence();
    if (reference && !StandardAlertFromIndexedString(kAlertCautionAlert, true, true, kSequenceQuestions, kProtectedSequence))
        return;
    if (CPersistentAlignment* parent = item.GetParent(); reference && parent && parent->IsContig()) {
        (void)ShowIndexedStringAlert(kSequenceQuestions, kReferenceDoesNotSplit);
        return;
    }
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    if (preferences.GetInteger("DontShowAgainSplitAfterSelection") == 0) {
        bool dontAskAgain = false;
        if (!AskQuestionWithCheckbox(kSplitQuestion, window_ ? window_->GetMacWindow() : nullptr, &dontAskAgain, true, ""))
            return;
        if (dontAskAgain)
            preferences.SetInteger("DontShowAgainSplitAfterSelection", 1);
    }
    CursorAnimator::Spin();
    HXCounted<CPersistentAlignment> rest;
    try {
        rest = item.SplitAfter(end - 1);
    } catch (const std::exception& failure) {
        CursorAnimator::ShowArrow();
        (void)ReportException(&failure, 4003, 15);
        return;
    }
    if (rest) {
        // The new read joins the project's selection, and its editor opens beside this one.
        CPersistentAlignment* root = &item;
        while (root->GetParent())
            root = root->GetParent();
        root->AddToSelection(rest.Get());
        root->Touch(this);
        CDirector* editor = nullptr;
        (void)rest->OpenEditor(nullptr, true, &editor);
        item.Touch(this);
    }
    CursorAnimator::ShowArrow();
}

void CMoleculeDoc::SetBaseNumbering(bool askForNumber)
{
    CPersistentAlignment& item = GetItem();
    CPersistentAlignmentData& data = *item.GetData();
    const std::int32_t start = item.GetSelectionStart();
    long current = 0, inserted = 0;
    (void)std::sscanf(item.GetPositionString(start, false).c_str(), "%ld.%ld", &current, &inserted);
    CPersistentAlignment* owner = item.GetReferenceItem();
    CPersistentAlignment& numbered = owner ? *owner : item;
    bool reversed = numbered.GetData()->GetDBRecord()->GetNumberingReversed();
    std::int32_t number = 1;
    if (askForNumber) {
        auto dialog = std::make_unique<CSetBaseNumberDialog>(gApplication, this, std::int32_t(current), reversed);
        if (dialog->RunModal(100) != 100 || dialog->IsNumberEmpty())
            return;
        number = dialog->GetNumber();
        reversed = dialog->IsChecked();
        dialog.reset();
        if (number == 0) {
            (void)ShowIndexedStringAlert(kSequenceQuestions, kNoBaseZero);
            return;
        }
    }
    if (!IsItemAttached())
        return;
    // Another item (the contig's reference sequence) numbers this one: it changes only when the
    // user agrees, at the same column.
    std::int32_t index = start;
    if (&numbered != &item) {
        if (!StandardAlertFromIndexedString(kAlertCautionAlert, true, true, kSequenceQuestions, kNumberAnotherItem))
            return;
        index = start + data.GetOffset() - numbered.GetData()->GetOffset();
    }
    CPersistentAlignmentData& numbering = *numbered.GetData();
    numbering.GetDBRecord()->SetNumberingReversed(reversed);
    // Numbers skip 0: base 1 is counted 0 from the origin, -1 stands just before it.
    const std::int64_t count = number > 0 ? std::int64_t(number) - 1 : std::int64_t(number);
    const std::int64_t gaps = numbering.IsReferenceSequence() ? numbering.CountGapsBefore(index) : 0;
    const std::int64_t origin = numbering.IsNumberedForward() ? index - gaps - count : index - gaps + count;
    numbering.SetNumberingOrigin(std::int32_t(origin), 0);
    numbered.Touch(this);
    if (&numbered != &item)
        item.Touch(this);
    ReloadItem();
    RefreshHeader();
}

void CMoleculeDoc::NewFeatureFromSelection()
{
    CPersistentAlignment& item = GetItem();
    const std::int32_t start = item.GetSelectionStart(), end = item.GetSelectionEnd();
    if (start >= end)
        return;
    auto task = std::make_unique<CInstantFeatureTask>();
    task->changed = [this] {
        if (edna_)
            edna_->UpdateEdnaDoc();
    };
    if (!task->Init({InstantFeatureTarget{HXCounted<CPersistentAlignment>::Share(&item), start, end}}, this))
        return;
    task->Do();
    SetUndoTask(task.release());
}

void CMoleculeDoc::AddSelectionToMotifs()
{
    CPersistentAlignment& item = GetItem();
    const std::int32_t start = item.GetSelectionStart(), end = item.GetSelectionEnd();
    if (start >= end)
        return;
    OpenMotifManager(gApplication);
    if (!TheMotifManager)
        return;
    // A motif holds at most 50 bases: the selection's first 50.
    const std::int32_t count = std::min(end - start, kMostMotifBases);
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(count));
    if (item.GetData()->ReadBases(codes.data(), start, count, false))
        TheMotifManager->AddMotifText(codes.data(), count);
}

void CMoleculeDoc::ExportSequence()
{
    const SuspendedContigEditorTimers resting;
    CAlignmentList items;
    items.Append(&GetItem());
    try {
        CExportSequences exporter(items);
        if (exporter.AskForOptions())
            exporter.Run();
    } catch (const std::exception& failure) {
        Str255 message;
        (void)GetErrorMessageText(ErrorCodeFromException(&failure), message);
        ShowMessageAlertPString(message);
    }
}

void CMoleculeDoc::SearchBlast()
{
    CPersistentAlignment& item = GetItem();
    std::int32_t start = item.GetSelectionStart(), end = item.GetSelectionEnd();
    if (start == end)
        start = 0, end = item.GetData()->GetStoredLength(false);
    // The address goes to the desktop's opener as one argument, never through a shell; a search
    // no browser shows is said.
    (void)OpenWebPageOrSay(BlastSearch(item, start, end).QueryUrl());
}

void CMoleculeDoc::GoToBases()
{
    CPersistentAlignment& item = GetItem();
    CPersistentAlignmentData& data = *item.GetData();
    const std::int32_t start = item.GetSelectionStart(), end = item.GetSelectionEnd();
    const std::int32_t last = end > start ? end - 1 : end;
    Str255 fromText, toText;
    (void)StringToPascal(CABIPlot::PositionText(data.GetPosition(start)), fromText);
    (void)StringToPascal(CABIPlot::PositionText(data.GetPosition(last)), toText);
    char from[256] = {}, to[256] = {};
    auto dialog = std::make_unique<CGotoBaseDialog>(gApplication, this, from, to, fromText, toText, true);
    if (dialog->RunModal(100) == 101)
        return;
    const bool fromEmpty = dialog->IsStartEmpty(), toEmpty = dialog->IsEndEmpty();
    dialog.reset();
    if ((fromEmpty && toEmpty) || !IsItemAttached())
        return;
    const std::string firstText = fromEmpty ? to : from;
    const std::int32_t first = data.ParsePosition(firstText, true, start);
    const std::int32_t second = data.ParsePosition(toEmpty ? firstText : std::string(to), true, first);
    const std::int32_t length = data.GetStoredLength(false);
    const std::int32_t low = std::clamp(std::min(first, second), 0, std::max(length - 1, 0));
    const std::int32_t high = std::clamp(std::max(first, second), 0, std::max(length - 1, 0));
    if (length == 0)
        return;
    if (edna_)
        edna_->SelectRange(low, high + 1);
    else
        item.SetSelection(low, high + 1);
}

bool CMoleculeDoc::FindItem(long mode, long kind, const std::string& query) { return FindNext(mode, kind, query); }

bool CMoleculeDoc::FindNext(long mode, long kind, const std::string& pattern)
{
    std::int32_t first = 0, end = 0;
    if (!FindInItem(mode, kind, pattern, &first, &end))
        return false;
    SelectAndShowRange(first, end);
    return true;
}

void CMoleculeDoc::SelectAndShowRange(std::int32_t first, std::int32_t end)
{
    CPersistentAlignment& item = GetItem();
    if (edna_)
        edna_->SelectRange(first, end);
    else
        item.SetSelection(first, end);
    if (auto* trace = dynamic_cast<CTraceDoc*>(item.Windows().GetTraceWindow()))
        trace->ShowRange(first, std::max(first, end - 1));
}

void CMoleculeDoc::OpenFindDialog()
{
    LastFindDialogKind() = 1;
    try {
        CFindSeqDialog dialog;
        dialog.InitFindSeqDialog(gApplication, this, 0, window_ ? window_->GetMacWindow() : nullptr);
        (void)dialog.RunDialog();
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, kSearchFailedList, kSearchFailedItem);
    }
}

void CMoleculeDoc::FindAgain()
{
    try {
        if (LastFindDialogKind() == 1) {
            (void)FindBasesAgain(*this, window_ ? window_->GetMacWindow() : nullptr);
            return;
        }
        // The amino acid dialog's last query and frames are in the preferences.
        CentralizedPreferenceManager& preferences = ThePreferenceTable();
        const std::string query = preferences.GetString("LastFindAminoAcidQuery");
        const long frames = preferences.GetInteger("LastFindAminoAcidFrames") != 0 ? kSixFrames : kThreeFrames;
        if (!FindNext(ItemSearch::kFindNext, frames, query)) {
            PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kNothingAfterAlert, window_ ? window_->GetMacWindow() : nullptr, 2);
            (void)Alert(kNothingAfterAlert, nullptr);
        }
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, kSearchFailedList, kSearchFailedItem);
    }
}

void CMoleculeDoc::EnableCommands()
{
    FollowItemMembership();
    CEdnaDoc::EnableCommands();
    if (!gBartender)
        return;
    if (IsItemAttached())
        EnableExternalRunCommands(&GetItem());
    if (mapView_)
        mapView_->EnableCommands();
    gBartender->EnableCommand(cmdShowOverview);
    gBartender->EnableCommand(cmdShowSequence);
    gBartender->EnableCommand(IsToolBarShown() ? cmdHideToolBar : cmdShowToolBar);
    gBartender->EnableCommand(cmdHelp);
    if (overview_) {
        gBartender->EnableCommand(cmdOverviewOptions);
        gBartender->EnableCommand(cmdToggleCodonMap);
        // The item names what the command will do to the overview's reading frames.
        const bool frames = (overview_->GetOptions() & COverviewPane::kShowReadingFrames) != 0;
        const std::string text = IndexedStringToString(kCommandTexts, frames ? kShownFramesText : kHiddenFramesText);
        if (!text.empty())
            gBartender->SetCommandTextC(cmdToggleCodonMap, text.c_str());
    } else if (codonStrip_ && !(mapView_ && mapView_->IsMapShown())) {
        gBartender->EnableCommand(cmdToggleCodonMap);
        // Over the bases the items name what they will do to the strips.
        const std::string codon = IndexedStringToString(kCommandTexts, codonShown_ ? kShownFramesText : kHiddenFramesText);
        if (!codon.empty())
            gBartender->SetCommandTextC(cmdToggleCodonMap, codon.c_str());
        const std::string cut = mapView_ ? IndexedStringToString(kCommandTexts, mapView_->IsCutMapShown() ? kShownCutMapText : kHiddenCutMapText)
                                         : std::string();
        if (!cut.empty())
            gBartender->SetCommandTextC(RestrictionMapView::cmdToggleCutMap, cut.c_str());
    }
    if (ruler_ && !overview_ && !(mapView_ && mapView_->IsMapShown())) {
        gBartender->EnableCommand(cmdToggleRuler);
        // The item names what the command will do, when the text exists.
        const std::string text = IndexedStringToString(kCommandTexts, IsRulerShown() ? kHideRulerText : kShowRulerText);
        if (!text.empty())
            gBartender->SetCommandTextC(cmdToggleRuler, text.c_str());
    }
    gBartender->EnableCommand(cmdShowExperimentalData);
    gBartender->EnableCommand(cmdGoToBases);
    gBartender->EnableCommand(cmdFindAminoAcids);
    gBartender->EnableCommand(cmdFindBases);
    if (MayReorient() && !IsReadOnly())
        gBartender->EnableCommand(cmdComplementInPlace);
    if (ExperimentalDataSource())
        gBartender->EnableCommand(cmdAcceptExperimentalData);
    if (MayReorient()) {
        gBartender->EnableCommand(cmdReverseComplement);
        if (GetItem().GetData()->IsComplemented())
            gBartender->EnableCommand(cmdRestoreStoredStrand);
    }
    if (LastFindDialogKind() != 0)
        gBartender->EnableCommand(cmdFindAgain);
    if (IsItemAttached()) {
        for (const long command : {cmdCopyPicture, cmdNumberFromHere, cmdSetBaseNumber, cmdExportSequence, cmdSearchBlast})
            gBartender->EnableCommand(command);
        CPersistentAlignment& item = GetItem();
        const std::int32_t start = item.GetSelectionStart(), end = item.GetSelectionEnd();
        if (end > 0 && end < item.GetData()->GetStoredLength(false) && !IsReadOnly())
            gBartender->EnableCommand(cmdSplitAfterSelection);
        if (end > start) {
            gBartender->EnableCommand(cmdNewFeature);
            if (end - start <= kMostMotifBases)
                gBartender->EnableCommand(cmdAddToMotifs);
        }
        if (!IsReadOnly() && VectorsToScreenWith())
            gBartender->EnableCommand(cmdScreenForVectors);
        else
            gBartender->DisableCommand(cmdScreenForVectors);
    }
    if (IsItemAttached()) {
        for (const long command : {cmdRenameItem, cmdEditFeatures, cmdFeatureList, cmdRedrawWindow})
            gBartender->EnableCommand(command);
        if (GetItem().GetData()->CanRevert())
            gBartender->EnableCommand(cmdPrintExperimentalData);
    }
    if (IsItemAttached()) {
        CPersistentAlignmentData& data = *GetItem().GetData();
        COriginalData* original = data.HasOriginalData() ? data.GetOriginalData() : nullptr;
        if (original && original->HasTrace())
            gBartender->EnableCommand(cmdShowChromatogram);
    }
    for (const long command : {cmdSelectAllBases, cmdSelectNoBases, cmdSelectFromFirst, cmdSelectToLast, cmdNextOrf, cmdNextAmbiguity,
                               cmdNextEdited, cmdNextLowConfidence, cmdPreviousEdited, cmdPreviousLowConfidence, cmdPreviousOrf,
                               cmdPreviousAmbiguity})
        gBartender->EnableCommand(command);
    if (gApplication)
        gApplication->EnableSelectNext();
}

void CMoleculeDoc::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    FollowItemMembership();
    const bool controlOption = event && (event->modifiers & controlKey) && (event->modifiers & optionKey);
    if (controlOption && mapView_ && mapView_->HandleMapKey(keyCode, character))
        return;
    // The space bar is the repeat command: the menus are brought up to date first, since the
    // repeat sends the remembered command only while its item is enabled.
    if (character == ' ' && !(event && (event->modifiers & cmdKey))) {
        if (gBartender)
            gBartender->PrepareMenusForUpdate();
        HandleCommand(cmdRepeatSearch);
        return;
    }
    CEdnaDoc::HandleKeyDown(character, keyCode, event);
}
