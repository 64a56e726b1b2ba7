/*
 * Builds and runs the contig editor's window, in which the bases, overview, map, summary and
 * coverage views take turns. InitConcensusDoc sets the font that AttachContig then needs to build
 * the window; the views are made up front and left detached, and SwitchToView attaches one at a
 * time. The panes share the contig and selection_, and change notices from the contig and its
 * fragments come in through OnSourceChanged, which refits the column range and invalidates what is
 * shown. Dispose ends the subscriptions, deletes the detached views and clears the pane pointers,
 * which is why so many methods test them first.
 */
#include "Main/ContigEditor/CConcensusDoc.h"

#include "Main/ContigEditor/CConBaseMatchTask.h"

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CBaseDragTask.h"
#include "Main/ContigEditor/CBaseMapPane.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigEditor/CBaseNumPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusScrollControl.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/CNamesList.h"
#include "Main/ContigEditor/COverviewPane.h"
#include "Main/ContigEditor/ConsensusWindow.h"
#include "Main/ContigEditor/ContigEditorViewState.h"
#include "Main/ContigEditor/CoverageViewMaker.h"
#include "Main/ContigEditor/ExternalRunCommands.h"
#include "Main/ContigEditor/CSuperFragDragTask.h"
#include "Main/ContigEditor/CollectGapsTask.h"
#include "Main/ContigEditor/MultiTraceWindowHook.h"
#include "Main/ContigEditor/SummaryViewHook.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ContigModel/ReAligner.h"
#include "Main/Features/Dialogs/CInstantFeatureTask.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Translation/Dialogs/FindAminoAcidDialog.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/Reports/PrintOptionsDialog.h"
#include "Main/Restriction/CLinearRPane.h"
#include "Main/Restriction/RestrictionMapView.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/CHSplitPane.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/Events.h"
#include "Main/UIExtensions/SettingDialogs.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr SInt16 kWindowWidth = 560, kWindowHeight = 320;
constexpr SInt16 kBarWidth = 15;
constexpr SInt16 kEditorFont = 4; // the fixed-width font the editor's cells are measured in
constexpr SInt16 kEditorFontSize = 10;
constexpr SInt16 kShortestRow = 17;
// The tag of the notice the contig sends after recomputing its consensus.
constexpr std::uint32_t kConsensusNoticeTag = 0x436F6E63; // 'Conc'
// The names column: its divider's limits, first place and width.
constexpr SInt16 kNamesMinimumSplit = 20, kNamesMaximumSplit = 1024, kNamesInitialSplit = 90, kDividerWidth = 3;

} // namespace

namespace {
// The open editors, front to back as they opened: the reference translation's switch reaches them all.
std::vector<CConcensusDoc*>& OpenEditors()
{
    // Made at the first call, so it does not depend on the order in which other static objects are
    // set up.
    static std::vector<CConcensusDoc*> editors;
    return editors;
}

// After the Preferences dialog, every open editor's base map follows the preferences again.
void ListenToPreferenceChanges()
{
    CPreferenceMgr* manager = ThePreferenceManager();
    if (!manager)
        return;
    // The listener captures nothing and looks the editors up when it runs, so it does not depend
    // on the editor that added it.
    manager->AddChangeListener("contig editors", [] {
        // The loop walks a copy, so a change to the list of editors meanwhile cannot upset its
        // iterators.
        const std::vector<CConcensusDoc*> editors = OpenEditors();
        for (CConcensusDoc* editor : editors)
            editor->ApplyBaseMapPreferences(true);
    });
}
} // namespace

CConcensusDoc::CConcensusDoc(CPersistentAlignment& contig) : CAlignmentDocument(contig, true)
{
    // Each view prints through its own layouts (PrintCurrentView): the document's are never used.
    SetPlainPrinting(true);
    // The editor is listed before it has a window. Calls that reach it through the list return
    // early while baseMapPane_ is null.
    OpenEditors().push_back(this);
}

CConcensusDoc::~CConcensusDoc()
{
    std::vector<CConcensusDoc*>& editors = OpenEditors();
    // Leaving the list comes first, so that no preference change or translation switch reaches an
    // editor being taken down.
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
    // The trace windows are told before Dispose, while the editor's panes and selection are still
    // there to be reached.
    if (MultiTraceWindowHook* traces = TheMultiTraceWindowHook())
        traces->EditorClosing(*this);
    Dispose();
    // The inherited destructor lets go only of the sources in its own list.
    UnsubscribeFromFragments();
}

namespace {
MultiTraceWindowHook* gMultiTraceWindowHook = nullptr;
// Starting font for editors made later. InitConcensusDoc copies both values, so a change here does
// not touch an editor already open.
SInt16 gNewEditorFont = kEditorFont;
SInt16 gNewEditorFontSize = kEditorFontSize;
} // namespace

// Returns the hook that was in place, so a caller can put it back. Null is a valid hook and means
// that there are no trace windows to tell.
MultiTraceWindowHook* InstallMultiTraceWindowHook(MultiTraceWindowHook* hook)
{
    MultiTraceWindowHook* previous = gMultiTraceWindowHook;
    gMultiTraceWindowHook = hook;
    return previous;
}

MultiTraceWindowHook* TheMultiTraceWindowHook() { return gMultiTraceWindowHook; }

namespace {
// Holds the maker in a function's static, so it can be installed during start-up before other
// statics of this code exist.
CoverageViewMaker& CoverageMakerSlot()
{
    static CoverageViewMaker maker;
    return maker;
}
} // namespace

CoverageViewMaker InstallCoverageViewMaker(CoverageViewMaker maker)
{
    // The old maker is moved out before the slot is overwritten, because the caller gets it back.
    CoverageViewMaker previous = std::move(CoverageMakerSlot());
    CoverageMakerSlot() = std::move(maker);
    return previous;
}

const CoverageViewMaker& TheCoverageViewMaker() { return CoverageMakerSlot(); }

void CConcensusDoc::SetNewEditorFont(std::int16_t fontNumber, std::int16_t fontSize)
{
    gNewEditorFont = fontNumber;
    // A size outside 4 to 32 is replaced by the default, not brought to the nearest limit: 40
    // gives 10, not 32.
    gNewEditorFontSize = fontSize >= 4 && fontSize <= 32 ? fontSize : kEditorFontSize;
}

void CConcensusDoc::InitConcensusDoc(bool pageSetup)
{
    (void)pageSetup; // the editor prints nothing yet
    fontNumber_ = gNewEditorFont;
    fontSize_ = gNewEditorFontSize;
    bulkUpdate_ = false;
    editMode_ = 0;
}

// Order matters here: the contig is refitted, the window built, and only then are notices
// subscribed to, so no change arrives while panes are half made.
void CConcensusDoc::AttachContig(CPersistentAlignment& contig, bool show)
{
    if (&contig != &GetItem())
        throw std::invalid_argument("a contig editor shows the contig it was made for");
    ListenToPreferenceChanges();
    // A consensus reaching beyond the fragments is brought back to them before anything shows it.
    CPersistentAlignment::ContigLayout layout;
    (void)contig.CheckContigLayout(layout);
    if (layout.ends)
        CPersistentAlignment::RefitContig(contig);
    try {
        BuildWindow();
    } catch (...) {
        // Everything built so far goes with the window; the caller reports the failure.
        selection_.reset();
        baseList_ = nullptr;
        namesList_ = nullptr;
        splitPane_ = nullptr;
        consensusRow_ = nullptr;
        baseNumberPane_ = nullptr;
        baseMapPane_ = nullptr;
        baseMapSwitch_ = nullptr;
        statusPane_ = nullptr;
        verticalBar_ = nullptr;
        consensusBar_ = nullptr;
        summary_ = nullptr;
        // Thrown on before the subscriptions below are reached, so a failed start has none to give
        // back.
        throw;
    }
    if (show)
        window_->Select();
    contig.Windows().Subscribe(this);
    // Tells Dispose that there are subscriptions to end; it stays false when building the window
    // failed.
    subscribed_ = true;
    window_->SetTitleFromCString(contig.GetName().substr(0, 255).c_str());
    // Columns without a fragment are said in the status line until the editor closes.
    if (layout.holes)
        SetStandingStatus(UncoveredColumnsText());
    SubscribeToFragments();
    if (show)
        window_->Show();
}

void CConcensusDoc::BuildWindow()
{
    CursorAnimator::Spin();
    // The selection comes before the views because its pointer is handed to their panes as they
    // are made.
    selection_ = std::make_unique<CContigSelection>();
    selection_->AttachDocument(this);
    // A Rect is given as top, left, bottom, right, so the default is 60, 60, 380, 620. A placement
    // that is not empty replaces it.
    Rect bounds{60, 60, SInt16(60 + kWindowHeight), SInt16(60 + kWindowWidth)};
    if (!EmptyRect(&placement_))
        bounds = placement_;
    window_ = new ConsensusWindow(&bounds, this);
    window_->SetTitleFromCString(GetItem().GetName().substr(0, 255).c_str());
    // The font is measured in the window's own port, so the window must exist; the size limits and
    // the panes' heights below then use the result.
    MeasureFont();
    // The rows, ruler, consensus row and base map need 5 lines and the bars and strip the rest.
    Rect limits = window_->GetSizeLimits();
    // With a line height of 12 and an ascent plus leading of 10 the least height is 60 + 10 + 91 =
    // 161.
    limits.top = SInt16(5 * lineHeight_ + ascentPlusLeading_ + 91);
    limits.left = 235;
    window_->SetSizeLimits(limits);
    // The bases view must be built first: the overview is given baseList_ when it is made.
    BuildBasesView();
    BuildOverviewView();
    BuildMapView();
    BuildSummaryView();
    BuildCoverageView();
    // A new editor opens on the overview, the whole contig at a glance; the strip's Bases button
    // goes on to the rows.
    SwitchToView(View::kOverview);
    if (summary_ && ThePreferenceTable().GetShowRuler())
        summary_->ToggleRuler();
    selection_->DeselectAll();
}

// Makes a view with its button strip and an empty corner pane for the caller to fill. The group is
// handed back through buttons, which may be null.
CToolPane* CConcensusDoc::MakeToolPane(CButtonGroupPane** buttons, const std::vector<ButtonDescriptor>& descriptors)
{
    auto* view = new CToolPane;
    view->InitToolPane(window_, this, this, kCommandShowToolStrip, kToolStripHeight, true, true, true);
    auto* group = new CButtonGroupPane;
    group->InitButtonGroup(view->GetContentArea(), this, 8, false, true, -1, descriptors);
    if (buttons)
        *buttons = group;
    return view;
}

// May give null, for example for the summary or coverage when no maker supplied one. SwitchToView
// then sends the keys to the document itself.
CBureaucrat* CConcensusDoc::TargetOf(View view) const
{
    switch (view) {
    case View::kBases: return baseList_;
    case View::kOverview: return overviewPane_;
    case View::kMap: return restrictionMap_ ? restrictionMap_->GetMapPane() : nullptr;
    case View::kCoverage: return coveragePane_;
    case View::kSummary: return summary_ ? summary_->GetSummaryPane() : nullptr;
    }
    return nullptr;
}

CToolPane* CConcensusDoc::GetView(View view) const
{
    switch (view) {
    case View::kBases: return basesView_;
    case View::kOverview: return overviewView_;
    case View::kMap: return mapView_;
    case View::kSummary: return summaryView_;
    case View::kCoverage: return coverageView_;
    }
    return nullptr;
}

CButtonGroupPane* CConcensusDoc::GetViewButtons(View view) const
{
    switch (view) {
    case View::kBases: return basesButtons_;
    case View::kOverview: return overviewButtons_;
    case View::kMap: return mapButtons_;
    case View::kSummary: return summaryButtons_;
    // The coverage view comes complete from its maker, so the document keeps no button group for
    // it.
    case View::kCoverage: break;
    }
    return nullptr;
}

// The document keeps ownership of the layout. The pointer goes stale when that view's layout is
// rebuilt, as BuildBasesPrintLayout has to allow for.
CPrintLayoutSet* CConcensusDoc::GetPrintLayout(View view) const
{
    switch (view) {
    case View::kBases: return basesPrintLayout_.get();
    case View::kOverview: return overviewPrintLayout_.get();
    case View::kMap: return mapPrintLayout_.get();
    case View::kSummary: return summaryPrintLayout_.get();
    case View::kCoverage: return coveragePrintLayout_.get();
    }
    return nullptr;
}

void CConcensusDoc::SwitchToView(View view)
{
    CToolPane* next = GetView(view);
    // Asking for a view that was never made, or for the one already shown, changes nothing, not
    // even the keyboard target.
    if (!next || !window_ || next == currentView_)
        return;
    // The old view leaves the window before the new one enters, so the two never share it.
    // Detaching does not delete it; it can be shown again.
    if (currentView_)
        currentView_->DetachFromWindow();
    currentView_ = next;
    (void)next->AttachToWindow(window_);
    currentPrintLayout_ = GetPrintLayout(view);
    switch (view) {
    // No redraw is asked for here, because RelayoutWindow below invalidates the whole window
    // anyway.
    case View::kBases: CheckReferenceTranslation(false); break;
    case View::kOverview:
        if (overviewPane_)
            overviewPane_->ResetAndRedraw();
        break;
    case View::kMap:
        // The features may have changed while another view was shown.
        if (restrictionMap_ && restrictionMap_->GetMapPane())
            restrictionMap_->GetMapPane()->ClearFeatureCache();
        break;
    case View::kSummary:
        // The comparison preference may have changed while another view was shown.
        if (summary_)
            summary_->UpdateComparisonTarget();
        break;
    default: break;
    }
    // Row heights are worked out again on each switch, since the confidence histogram preference
    // they depend on may have changed in the meantime.
    RelayoutWindow();
    // Keys go to the view's pane: nothing typed may edit the rows of a view that is not shown.
    CBureaucrat* target = TargetOf(view);
    if (!target)
        target = this;
    // The target is both remembered by the document and made current, so the two agree after a
    // switch.
    SetRememberedTarget(target);
    (void)target->BecomeTarget(true);
}

void CConcensusDoc::RelayoutWindow()
{
    UpdateRowHeights();
    if (window_)
        window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

// QuickDraw measures with the font of the current port, so the window's port is made current for
// the measuring and the caller's port is put back afterwards.
void CConcensusDoc::MeasureFont()
{
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GetWindowPort(window_->GetMacWindow()));
    TextFont(fontNumber_);
    TextSize(fontSize_);
    // The width is taken from a bold m, the widest letter in the heavier face, so that cells drawn
    // bold fit too. The line height comes from the plain face set again below.
    TextFace(1);
    widestCharWidth_ = CharWidth('m');
    TextFace(0);
    FontInfo info{};
    GetFontInfo(&info);
    // An ascent of 9, descent of 2 and leading of 1 give a line height of 12 and an ascent plus
    // leading of 10.
    lineHeight_ = SInt16(info.ascent + info.descent + info.leading);
    ascentPlusLeading_ = SInt16(info.ascent + info.leading);
    SetPort(saved);
    // A font that reports no width must not lead to cells without width.
    if (widestCharWidth_ <= 0)
        widestCharWidth_ = 8;
}

// A line height of 12 gives rows of 17, one of 20 gives rows of 20.
std::int16_t CConcensusDoc::GetRowHeight() const
{
    return std::max<std::int16_t>(lineHeight_, kShortestRow);
}

// Builds the view in dependent steps: bars, divider and panes first, then cell sizes and bounds,
// then the width of the names, then the scroll position. The later steps read what the earlier
// ones set.
void CConcensusDoc::BuildBasesView()
{
    std::vector<ButtonDescriptor> buttons{
        {0, kHideStripButton, std::int16_t(kCommandHideToolStrip), 0, "Hides the tool bar."},
        {0, kOverviewButton, std::int16_t(kCommandShowOverview), 0, "Shows the whole contig at a glance."},
        {0, kSummaryButton, std::int16_t(kCommandShowSummary), 0, "Shows the contig's summary."},
        {0, kMapButton, std::int16_t(kCommandShowMapButton), 0, "Shows the restriction map."},
        {0, 3002, 15556, 0, "Finds bases or fragments."}};
    // The chromatograms button is added only when the contig's data can revert, so the position of
    // the buttons after it varies.
    if (GetItem().GetData()->CanRevert())
        buttons.push_back({0, kChromatogramsButton, std::int16_t(MultiTraceWindowHook::cmdShowSelectionTraces), 0,
                           "Shows the chromatograms of the selection."});
    buttons.push_back({0, 3010, std::int16_t(kCommandReAlign), 0, "ReAlign Contig"});
    basesView_ = MakeToolPane(&basesButtons_, buttons);
    CPane* content = basesView_->GetCornerPane();
    const SInt16 consensusHeight = SInt16(GetRowHeight() + 4);
    const SInt16 rulerHeight = GetRowHeight();
    // The panes fill the view as the window was made: a remembered or placed frame may differ
    // from the default size, and panes laid out for the default left the consensus row, the
    // ruler, the status line and the horizontal bar outside a smaller window.
    LongRect contentFrame{};
    content->GetFrame(&contentFrame);
    const SInt16 mapHeight = SInt16(4 * lineHeight_ + 4);
    // The least height that still holds one fragment row. With a line height of 12 it is 15 + 21 +
    // 17 + 52 + 1 + 17 = 123.
    const SInt16 lowest = SInt16(kBarWidth + consensusHeight + rulerHeight + mapHeight + 1 + GetRowHeight());
    const SInt16 windowWidth = std::max<SInt16>(SInt16(contentFrame.right - contentFrame.left), SInt16(kBarWidth + 40));
    const SInt16 windowHeight = std::max<SInt16>(SInt16(contentFrame.bottom - contentFrame.top), lowest);
    const SInt16 paneWidth = SInt16(windowWidth - kBarWidth - 1);
    // The rows get what the fixed parts leave over. At the least height of 123 that is 123 - 15 -
    // 21 - 17 - 52 - 1 = 17, exactly one row.
    const SInt16 rowsHeight = SInt16(windowHeight - kBarWidth - consensusHeight - rulerHeight - mapHeight - 1);

    // The bars come first: the window deletes its panes in the order they were made, and a bar
    // unbinds its panes as it goes, so it must go while they are still there.
    verticalBar_ = new CScrollControl32(content, this, 1, rowsHeight, paneWidth, 0);
    consensusBar_ = new CConcensusScrollControl(content, this, paneWidth, 0, SInt16(windowHeight - kBarWidth));
    // The fragment names on the left, the rows, the ruler, the consensus row and the base map on
    // the right of one divider; the status line stands under the names, beside the rows under
    // the bases, where its text and a message under it have room.
    const SInt16 splitHeight = SInt16(rowsHeight + rulerHeight + 1 + consensusHeight + mapHeight);
    splitPane_ = new CHSplitPane;
    splitPane_->InitHSplitPane(content, this, paneWidth, splitHeight, 0, 0, kNamesMinimumSplit, kNamesMaximumSplit,
                               kNamesInitialSplit, kDividerWidth, false, false);
    CPane* namesSide = nullptr;
    CPane* basesSide = nullptr;
    splitPane_->GetPanes(&namesSide, &basesSide);
    SInt16 basesWidth = 0, unusedHeight = 0;
    // The width is read from the divider's right side after it is split, so the panes there start
    // out exactly as wide as their container.
    basesSide->GetSize(&basesWidth, &unusedHeight);
    namesList_ = new CNamesList(namesSide, this, kNamesInitialSplit, rowsHeight, 0, 0, kSizeElastic, kSizeElastic);
    namesList_->InitNamesList(this, selection_.get(), &GetItem());
    namesList_->SetFlags(CScrollingCells::kCellWidthFollowsFrame);
    baseList_ = new CBaseList(basesSide, this, basesWidth, rowsHeight, 0, 0, kSizeElastic, kSizeElastic);
    baseList_->InitBaseList(this, selection_.get(), &GetItem());
    // The flag is added to those the list already has; setting it alone would drop the others.
    baseList_->SetPaneFlags(std::uint8_t(baseList_->GetPaneFlags() | CBaseDisplayPane::kMarkEdits));
    baseList_->SetCellFont(fontNumber_, fontSize_);
    SetMainPane(baseList_);

    // The base-number ruler sits between the rows and the consensus row and scrolls with them.
    baseNumberPane_ = new CBaseNumPane(basesSide, this, basesWidth, rulerHeight, 0, rowsHeight + 1, kSizeElastic, kSizeFixedBottom);
    baseNumberPane_->InitBaseNumPane(&GetItem());
    baseNumberPane_->SetCellFont(fontNumber_, fontSize_);
    consensusRow_ = new CConcensusBaseList(basesSide, this, basesWidth, consensusHeight, 0, rowsHeight + rulerHeight + 1,
                                           kSizeElastic, kSizeFixedBottom);
    consensusRow_->InitConcensusBaseList(this, selection_.get(), &GetItem(), baseList_);
    // The base map under the consensus row, its switch beside the two under the vertical bar.
    baseMapPane_ = new CBaseMapPane(basesSide, this, basesWidth, mapHeight, 0, rowsHeight + rulerHeight + 1 + consensusHeight,
                                    kSizeElastic, kSizeFixedBottom);
    baseMapPane_->InitBaseMapPane(&GetItem());
    baseMapPane_->SetCellFont(fontNumber_, fontSize_);
    baseMapPane_->SetSeparator(true);
    // Joined only now that both exist. Until then the consensus row redraws without passing
    // anything to the map.
    consensusRow_->SetBaseMap(baseMapPane_);
    // Set inside its area by a pixel on every side.
    statusPane_ = new CContigAgentPane;
    statusPane_->InitAgentPane(namesSide, this, SInt16(kNamesInitialSplit - 1), SInt16(splitHeight - rowsHeight - 2), 1,
                               SInt16(rowsHeight + 1), kSizeElastic, kSizeFixedBottom, 0, false, false, false);
    baseMapSwitch_ = new CBaseMapSwitch;
    baseMapSwitch_->InitBaseMapSwitch(content, this, baseMapPane_, statusPane_, kBarWidth, SInt16(splitHeight - rowsHeight),
                                      paneWidth, rowsHeight, kSizeFixedRight, kSizeFixedBottom);
    baseMapSwitch_->SetSeparatorHeight(SInt16(rulerHeight + 1 + consensusHeight));
    // The action runs later, when the map changes its mode, so it looks at baseMapSwitch_ at that
    // time and does nothing once Dispose has cleared it.
    baseMapPane_->SetModeDroppedAction([this] {
        if (baseMapSwitch_)
            baseMapSwitch_->Update();
    });
    consensusRow_->SetPaneFlags(std::uint8_t(consensusRow_->GetPaneFlags() | CBaseDisplayPane::kAmbiguousBold));
    consensusRow_->SetCellFont(fontNumber_, fontSize_);
    baseList_->SetEditMode(editMode_);
    consensusRow_->SetEditMode(editMode_);


    // Cell sizes go in before the bounds, as ReadColumnRange sets the bars' ranges from cells that
    // must already have their size.
    UpdateRowHeights();
    ReadColumnRange();
    // The column is as wide as the longest name; set before the rows are placed, since a resize
    // of the rows moves their first row.
    std::int16_t largest = 0;
    namesList_->MeasureNames(nullptr, nullptr, &largest, nullptr);
    splitPane_->SetSplit(CNamesList::SplitForLargest(largest));
    verticalBar_->BindCells(baseList_, true);
    consensusBar_->BindCells(baseList_, true);
    consensusBar_->BindCells(consensusRow_, false);
    consensusBar_->BindCells(baseNumberPane_, false);
    consensusBar_->BindCells(baseMapPane_, false);
    // The first fragment's row at the top and column 0 at the left, whatever room the rows have
    // (a bar whose rows all fit does not scroll, so the position is set).
    baseList_->ScrollToCell(LongPoint{1, 0}, false);
    baseList_->SetFirstRow(1);
    baseList_->SetFirstColumn(0);
    // The values are computed after the first row and column are set, so that the bars agree with
    // the position forced above.
    verticalBar_->ComputeValue();
    consensusBar_->ComputeValue();
    consensusRow_->SetFirstRow(1);
    baseNumberPane_->SetFirstRow(1);
    baseMapPane_->SetFirstRow(1);
    // No redraw is needed while the view is being built; only the mode, the reference frame and
    // the switch are brought into line.
    ApplyBaseMapPreferences(false);
    // The names start level with the rows, and the vertical bar moves both from here on.
    namesList_->SetFirstRow(1);
    verticalBar_->BindCells(namesList_, false);
    basesView_->DetachFromWindow();
    // The print layout comes last because it takes its left column from the width the names now
    // have.
    BuildBasesPrintLayout();
}

CScrollingCells* CConcensusDoc::GetMainCellPane() const
{
    return baseList_;
}

CPane* CConcensusDoc::GetSecondCellPane() const
{
    return consensusRow_;
}

void CConcensusDoc::SetEditorFont(std::int16_t fontNumber, std::int16_t fontSize)
{
    fontNumber_ = fontNumber;
    fontSize_ = fontSize >= 4 && fontSize <= 32 ? fontSize : kEditorFontSize;
    // Before the window is built only the two fields change, and MeasureFont picks them up later.
    if (!window_ || !baseList_)
        return;
    // The measurements must be renewed before the cell sizes that use them, and those before the
    // bars are calibrated again.
    MeasureFont();
    baseList_->SetCellFont(fontNumber_, fontSize_);
    consensusRow_->SetCellFont(fontNumber_, fontSize_);
    baseNumberPane_->SetCellFont(fontNumber_, fontSize_);
    if (baseMapPane_)
        baseMapPane_->SetCellFont(fontNumber_, fontSize_);
    UpdateRowHeights();
    ReadColumnRange();
    window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

void CConcensusDoc::UpdateRowHeights()
{
    if (!baseList_)
        return;
    // The confidence histogram stands under each fragment row's letters, in a second line.
    const SInt16 rowHeight = SInt16(GetRowHeight() * (ThePreferenceTable().GetConfidenceHistogram() != 0 ? 2 : 1));
    baseList_->SetCellSize(widestCharWidth_, rowHeight);
    consensusRow_->SetCellSize(widestCharWidth_, GetRowHeight());
    if (namesList_) {
        SInt16 namesWidth = 0, namesHeight = 0;
        namesList_->GetSize(&namesWidth, &namesHeight);
        // The single names column is as wide as its pane, with at least 1 so that a closed-up pane
        // still has a valid cell.
        namesList_->SetCellSize(std::max<SInt16>(namesWidth, 1), rowHeight);
    }
    if (baseNumberPane_)
        baseNumberPane_->SetCellSize(widestCharWidth_, GetRowHeight());
    if (baseMapPane_)
        baseMapPane_->SetCellSize(widestCharWidth_, SInt16(4 * lineHeight_ + 4));
}

void CConcensusDoc::ReadColumnRange()
{
    if (!baseList_)
        return;
    CPersistentAlignment& contig = GetItem();
    // The last column is an index, so 500 stored bases give 499. An empty contig gives 0 and keeps
    // one column.
    const std::int32_t lastColumn = std::max(contig.GetData()->GetStoredLength(false) - 1, 0);
    // The rows keep one line even without children, while the names list below takes the real
    // count and so has no row in an empty contig.
    const std::int32_t rows = std::max(contig.CountChildren(), 1);
    baseList_->SetCellBounds(LongRect{1, 0, rows, lastColumn});
    if (namesList_)
        namesList_->SetCellBounds(LongRect{1, 0, contig.CountChildren(), 0});
    consensusRow_->SetCellBounds(LongRect{1, 0, 1, lastColumn});
    if (baseNumberPane_)
        baseNumberPane_->SetCellBounds(LongRect{1, 0, 1, lastColumn});
    if (baseMapPane_)
        baseMapPane_->SetCellBounds(LongRect{1, 0, 1, lastColumn});
    if (verticalBar_ && consensusBar_) {
        // Each bar gets its range from the new bounds first and its value second, since the value
        // has to lie within that range.
        verticalBar_->Calibrate();
        verticalBar_->ComputeValue();
        consensusBar_->Calibrate();
        consensusBar_->ComputeValue();
    }
}

void CConcensusDoc::RedrawBasesView()
{
    if (!baseList_)
        return;
    baseList_->InvalidateFrame();
    consensusRow_->InvalidateFrame();
    if (baseNumberPane_)
        baseNumberPane_->InvalidateFrame();
    if (baseMapPane_)
        baseMapPane_->InvalidateFrame();
}

void CConcensusDoc::SubscribeToFragments()
{
    CPersistentAlignment& contig = GetItem();
    const std::int32_t count = contig.CountChildren();
    fragmentSources_.reserve(std::size_t(std::max(count, 0)));
    for (std::int32_t index = 1; index <= count; ++index)
        if (CPersistentAlignment* child = contig.GetChild(index)) {
            CCollaborator* source = &child->Windows();
            // The set makes repeated calls harmless: only sources not yet watched are added, so
            // OnSourceChanged can call this after every change of children. The source enters the
            // set before AddObserver, so that WatchSource already knows it as a fragment's.
            if (source != &contig.Windows() && fragmentSources_.insert(source).second)
                source->AddObserver(this);
        }
}

void CConcensusDoc::UnsubscribeFromFragments()
{
    // The set, not the contig's present children: a fragment moved to another contig since is
    // still watched and must let go of the editor too.
    std::unordered_set<CCollaborator*> sources;
    // The set is emptied before the loop, so a call of RemoveSource from within RemoveObserver
    // cannot erase from the set being walked.
    sources.swap(fragmentSources_);
    for (CCollaborator* source : sources)
        source->RemoveObserver(this);
}

void CConcensusDoc::WatchSource(CCollaborator* source)
{
    // Sources of fragments are kept in fragmentSources_ alone. Passing them on would enter them in
    // the inherited list as well.
    if (source && fragmentSources_.count(source) != 0)
        return;
    CAlignmentDocument::WatchSource(source);
}

void CConcensusDoc::RemoveSource(CCollaborator* source)
{
    // A fragment's link going away (or unwatching the editor itself) lands here.
    if (fragmentSources_.erase(source) == 0)
        CAlignmentDocument::RemoveSource(source);
}

void CConcensusDoc::ShowHelpForView() const
{
    if (IsBasesViewCurrent())
        OpenHelpTopic("x_contig_chrom_editor");
    else if (IsOverviewCurrent())
        OpenHelpTopic("x_contig_editor_over");
    else if (IsMapViewCurrent())
        OpenHelpTopic("x_editor_cut_map");
    else
        OpenHelpTopic("x_default");
}

void CConcensusDoc::RevealReferenceRow()
{
    CPersistentAlignment* reference = GetItem().GetReferenceItem();
    if (!reference || !baseList_ || !selection_)
        return;
    selection_->ScrollRowIntoView(reference);
}

// Finds out which alignment changed, then answers separately for the contig itself and for one of
// its fragments. A contig change can alter the number of rows or columns, so it refits the bounds;
// a fragment's change only redraws.
void CConcensusDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    auto* link = dynamic_cast<CDataToUIInterface*>(source);
    // Sources of other kinds go to the inherited handler, because info is read as a ChangeNotice
    // only for these links.
    if (!link) {
        CAlignmentDocument::OnSourceChanged(source, reason, info);
        return;
    }
    // Notices are dropped while there is no contig or no rows, as after Dispose.
    if (!IsItemAttached() || !baseList_)
        return;
    const auto* notice = static_cast<const ChangeNotice*>(info);
    // On closing, the item named in the notice is not used. The link's own alignment stands in, as
    // it does for a notice without an item.
    CPersistentAlignment* item = notice && reason != ChangeCode::kClosing ? notice->item : nullptr;
    if (!item)
        item = link->GetAlignment();
    CPersistentAlignment& contig = GetItem();
    // A feature dialog's change comes from the read and from its contig; either brings it into sight.
    if (reason == ChangeCode::kContents && notice && notice->kind == NoticeTag::kFeatureKind &&
        notice->tag == NoticeTag::kModified && notice->featureRange && item != &contig)
        baseList_->ShowChangedFeature(*item, notice->featureRange[0], notice->featureRange[1]);
    if (item == &contig) {
        switch (reason) {
        case ChangeCode::kContents:
            // The bounds come first, since an edit may have changed the number of columns that the
            // redraws below rely on.
            ReadColumnRange();
            // A recomputed consensus ('Conc') goes through the command that redraws the rows
            // following it, as the panes' chain of command answers it.
            if (notice && notice->tag == kConsensusNoticeTag)
                HandleCommand(kCommandRedrawConsensus);
            else if (consensusRow_)
                consensusRow_->InvalidateFrame();
            RedrawCurrentView();
            if (baseMapPane_)
                baseMapPane_->InvalidateFrame();
            break;
        case ChangeCode::kChildren:
            ReadColumnRange();
            // New rows are heard from at once; the edits made before them cannot be undone.
            SubscribeToFragments();
            // Passing null drops the task that could be undone; it was recorded against the former
            // set of rows.
            PostEditTask(nullptr);
            // Every view but the coverage holds rows of the fragments.
            RedrawCurrentView();
            RedrawBasesView();
            if (overviewPane_)
                overviewPane_->ResetAndRedraw();
            if (restrictionMap_ && restrictionMap_->GetMapPane())
                restrictionMap_->GetMapPane()->InvalidateFrame();
            break;
        case ChangeCode::kRenamed:
            window_->SetTitleFromCString(contig.GetName().substr(0, 255).c_str());
            break;
        case 5: // an editor window of the item closed
            if (IsBasesViewCurrent() && namesList_)
                namesList_->InvalidateFrame();
            break;
        case 9: // children reordered
            if (IsBasesViewCurrent()) {
                if (namesList_)
                    namesList_->InvalidateFrame();
                baseList_->InvalidateFrame();
            } else if (IsOverviewCurrent()) {
                overviewPane_->InvalidateFrame();
            }
            break;
        case ChangeCode::kSelection:
            if (IsOverviewCurrent())
                overviewPane_->RedrawFragments();
            // The status text is brought up to date in whatever view is shown; only the overview's
            // fragments depend on being current.
            UpdateSelectionStatus();
            if (namesList_)
                namesList_->InvalidateFrame();
            break;
        default:
            break;
        }
        return;
    }
    switch (reason) {
    case ChangeCode::kContents:
        // During a bulk update the overview's reset and the map's cache clearing are skipped,
        // while the cheaper invalidations below still happen for each notice.
        if (!bulkUpdate_) {
            if (IsOverviewCurrent())
                overviewPane_->ResetAndRedraw();
            else if (IsMapViewCurrent() && restrictionMap_ && restrictionMap_->GetMapPane())
                restrictionMap_->GetMapPane()->ClearFeatureCache();
        }
        if (IsBasesViewCurrent()) {
            baseList_->InvalidateFrame();
            // Among the fragments only the reference affects the ruler, so an ordinary read's
            // change leaves it alone.
            if (baseNumberPane_ && item->GetData()->IsReferenceSequence())
                baseNumberPane_->InvalidateFrame();
            if (baseMapPane_)
                baseMapPane_->InvalidateFrame();
            if (consensusRow_)
                consensusRow_->InvalidateFrame();
        } else if (IsViewCurrent(View::kSummary) && summary_) {
            summary_->GetSummaryPane()->InvalidateFrame();
        } else if (IsViewCurrent(View::kCoverage) && coveragePane_) {
            coveragePane_->InvalidateFrame();
        }
        break;
    case ChangeCode::kChildren:
        RedrawCurrentView();
        break;
    case 5:
        if (IsBasesViewCurrent() && namesList_)
            namesList_->InvalidateFrame();
        break;
    default:
        break;
    }
}

void CConcensusDoc::RedrawPaneFrame(CPane* pane)
{
    if (pane)
        pane->InvalidateFrame();
}

void CConcensusDoc::RedrawCurrentView()
{
    if (currentView_)
        currentView_->InvalidateFrame();
}

// Bounds before redraw, so that the panes are drawn with the contig's present length and number of
// rows.
void CConcensusDoc::ReloadItem()
{
    ReadColumnRange();
    RedrawBasesView();
}

bool CConcensusDoc::IsBasesViewCurrent() const
{
    // The test of baseList_ makes this false after Dispose, so callers that pass it may use the
    // rows without a test of their own.
    return baseList_ != nullptr && IsViewCurrent(View::kBases);
}

std::unique_ptr<CPrintLayoutSet> CConcensusDoc::SinglePaneLayout(CPane* pane, SInt16 width, SInt16 height, bool splitAcross)
{
    auto set = std::make_unique<CPrintLayoutSet>();
    set->Init(1);
    auto* page = new CPageLayout;
    page->Init(width, height);
    page->AddPaneElement(pane, Rect{0, 0, height, width}, 5, splitAcross, 5, true);
    // One layout serves the first page and the others.
    set->SetLayout(0, page);
    // Both slots hold the same page object, so a change made to it shows on the first page and on
    // the later ones.
    set->SetLayout(1, page);
    return set;
}

void CConcensusDoc::BuildOverviewView()
{
    overviewView_ = MakeToolPane(&overviewButtons_,
                                 {{0, kHideStripButton, std::int16_t(kCommandHideToolStrip), 0, "Hides the tool bar."},
                                  {0, kBasesButton, std::int16_t(kCommandShowBases), 0, "Shows the bases."},
                                  {0, kSummaryButton, std::int16_t(kCommandShowSummary), 0, "Shows the contig's summary."},
                                  {0, 2610, 11130, 0, "Sorts the fragments."},
                                  {0, 2609, 10004, 0, "Changes how the overview is drawn."},
                                  {0, 3002, 15556, 0, "Finds bases or fragments."},
                                  {0, 3001, 11201, 0, "Shows information on the selection."},
                                  {0, 3010, std::int16_t(kCommandReAlign), 0, "ReAlign Contig"}});
    CPane* content = overviewView_->GetCornerPane();
    LongRect frame{};
    content->GetFrame(&frame);
    // The pane is one pixel larger on every side: a content frame of 500 by 300 gives 502 by 302
    // placed at -1, -1, which puts its outer edge beyond the visible area.
    overviewScroll_ = new CScrollPane(content, this, SInt16(frame.right - frame.left + 2), SInt16(frame.bottom - frame.top + 2), -1,
                                      -1, kSizeElastic, kSizeElastic, false, true, true);
    overviewPane_ = new COverviewPane;
    overviewPane_->InitOverviewPane(overviewScroll_, this, selection_.get(), &GetItem(), baseList_);
    overviewScroll_->SetPanorama(overviewPane_);
    overviewScroll_->SetSteps(5, 10);
    // Detached like the other views, so that SwitchToView alone decides which one is in the
    // window.
    overviewView_->DetachFromWindow();
    overviewPrintLayout_ = SinglePaneLayout(overviewPane_, 200, 200, false);
}

void CConcensusDoc::BuildMapView()
{
    mapView_ = MakeToolPane(&mapButtons_,
                            {{0, kHideStripButton, std::int16_t(kCommandHideToolStrip), 0, "Hides the tool bar."},
                             {0, kBasesButton, std::int16_t(kCommandShowBases), 0, "Shows the bases."},
                             {0, kOverviewButton, std::int16_t(kCommandShowOverview), 0, "Shows the whole contig at a glance."},
                             {0, RestrictionMapView::kEnzymesButton, std::int16_t(RestrictionMapView::cmdChooseEnzymes), 0,
                              "Chooses the enzymes to map."},
                             {0, RestrictionMapView::kOptionsButton, std::int16_t(cmdRestrictionMapOptions), 0,
                              "Changes how the map is drawn."}});
    // The map view object is the document's, while its panes are built inside this view's corner
    // pane. The print layout below needs its map pane, so it follows.
    restrictionMap_ = std::make_unique<RestrictionMapView>(RestrictionMapView::Hosted{}, mapView_->GetCornerPane(), this, GetItem());
    mapView_->DetachFromWindow();
    mapPrintLayout_ = SinglePaneLayout(restrictionMap_->GetMapPane(), 200, 200, true);
}

void CConcensusDoc::BuildSummaryView()
{
    summaryView_ = MakeToolPane(&summaryButtons_,
                                {{0, kHideStripButton, std::int16_t(kCommandHideToolStrip), 0, "Hides the tool bar."},
                                 {0, kBasesButton, std::int16_t(kCommandShowBases), 0, "Shows the bases."},
                                 {0, kOverviewButton, std::int16_t(kCommandShowOverview), 0, "Shows the whole contig at a glance."},
                                 {1, 5050, 10036, 0, "Shows or hides the ruler."},
                                 {0, 5030, 15049, 0, "Changes what the summary shows."},
                                 {0, 3002, 15556, 0, "Finds bases or fragments."}});
    // The check box is set from the preference here; BuildWindow later toggles the ruler itself to
    // match.
    summaryButtons_->SetCheckBoxValue(kRulerCheckBox, ThePreferenceTable().GetShowRuler());
    // The summary's cells live above the editor: without the maker there is no summary view.
    if (const SummaryViewMaker maker = TheSummaryViewMaker()) {
        summary_ = maker(summaryView_->GetCornerPane(), this, selection_.get(), GetItem());
        summaryPrintLayout_ = std::make_unique<CPrintLayoutSet>();
        summary_->BuildSummaryPrintLayout(*summaryPrintLayout_);
    }
    summaryView_->DetachFromWindow();
}

void CConcensusDoc::ToggleSummaryRuler()
{
    if (!summary_)
        return;
    summary_->ToggleRuler();
    // The state is read back from the summary after the toggle, so the preference and the check
    // box follow what is really shown.
    const bool shown = summary_->IsRulerShown();
    ThePreferenceTable().SetShowRuler(shown);
    if (summaryButtons_)
        summaryButtons_->SetCheckBoxValue(kRulerCheckBox, shown);
}

void CConcensusDoc::SyncRulerSetting(bool shown)
{
    // Toggles only when the wanted state differs from the stored one, so repeated calls with the
    // same value do nothing. It acts only while the summary is the current view.
    if (summary_ && IsViewCurrent(View::kSummary) && shown != ThePreferenceTable().GetShowRuler())
        ToggleSummaryRuler();
}

void CConcensusDoc::HorizontalWheel(long delta)
{
    // Horizontal wheel movement reaches the rows only while they are on show; otherwise a hidden
    // view would scroll unseen.
    if (delta != 0 && baseList_ && IsBasesViewCurrent())
        baseList_->ScrollHorizontallyBy(std::int32_t(delta));
}

void CConcensusDoc::BuildCoverageView()
{
    const CoverageViewMaker& maker = TheCoverageViewMaker();
    // With no maker installed all coverage pointers stay null, and SwitchToView then ignores a
    // request for that view.
    if (!maker)
        return;
    const CoverageViewParts parts = maker(*this);
    coveragePane_ = parts.pane;
    coverageView_ = parts.toolPane;
    // The document takes ownership of the layout here, while the panes stay plain pointers that
    // DeleteViews or the window disposes of.
    coveragePrintLayout_.reset(parts.printLayout);
    if (coverageView_)
        coverageView_->DetachFromWindow();
}

void CConcensusDoc::BuildBasesPrintLayout()
{
    if (!baseList_ || !namesList_)
        return;
    SInt16 namesWidth = 0, namesHeight = 0;
    namesList_->GetSize(&namesWidth, &namesHeight);
    // With a line height of 12 and an ascent plus leading of 10 the rows end at 305 and the map
    // starts at 352. The ruler then takes 305 to 329 and the consensus row 330 to 351 of the 400.
    const SInt16 bottomOfRows = SInt16(363 - ascentPlusLeading_ - 4 * lineHeight_);
    const SInt16 mapTop = SInt16(400 - 4 * lineHeight_);
    auto page = [&](bool first) {
        auto* layout = new CPageLayout;
        layout->Init(400, 400);
        // Names 90 wide put the bases at 91. Names 350 wide are cut to 299 and the bases start at
        // 300, which leaves them at least 100. Later pages have no names and start at 0.
        const SInt16 left = first ? std::min<SInt16>(SInt16(namesWidth + 1), 300) : 0;
        if (first)
            layout->AddPaneElement(namesList_, Rect{0, 0, SInt16(bottomOfRows - 1), std::min<SInt16>(namesWidth, 299)}, 0, false, 5, true);
        layout->AddPaneElement(baseList_, Rect{0, left, SInt16(bottomOfRows - 1), 400}, 5, true, 5, true);
        layout->AddPaneElement(baseNumberPane_, Rect{bottomOfRows, left, SInt16(mapTop - 23), 400}, 5, true, 3, false);
        layout->AddPaneElement(consensusRow_, Rect{SInt16(mapTop - 22), left, SInt16(mapTop - 1), 400}, 5, true, 3, false);
        layout->AddPaneElement(baseMapPane_, Rect{mapTop, left, 400, 400}, 5, true, 3, false);
        return layout;
    };
    auto set = std::make_unique<CPrintLayoutSet>();
    set->Init(1);
    set->SetLayout(0, page(true));
    set->SetLayout(1, page(false));
    // Compared before the old set is replaced, because the assignment destroys it and would leave
    // currentPrintLayout_ pointing at nothing. On the first build both are null, and the second
    // test then keeps the current layout null until a view is shown.
    const bool wasCurrent = currentPrintLayout_ == basesPrintLayout_.get();
    basesPrintLayout_ = std::move(set);
    if (wasCurrent && currentPrintLayout_)
        currentPrintLayout_ = basesPrintLayout_.get();
}

void CConcensusDoc::DeleteViews()
{
    // The detached views are the document's; the attached one goes with the window.
    for (CToolPane** view : {&summaryView_, &basesView_, &overviewView_, &mapView_, &coverageView_}) {
        // The view in the window is skipped, since the window deletes it and a second deletion
        // would follow. All pointers are cleared either way.
        if (*view && *view != currentView_)
            delete *view;
        *view = nullptr;
    }
    summary_ = nullptr;
    currentView_ = nullptr;
    currentPrintLayout_ = nullptr;
}

void CConcensusDoc::Dispose()
{
    // Without a contig there is nothing to tell or to unsubscribe from, so only the selection
    // goes.
    if (!IsItemAttached()) {
        selection_.reset();
        return;
    }
    CPersistentAlignment& contig = GetItem();
    // The frame must be taken while the window still exists; a failed query leaves the frame the
    // contig already had.
    if (window_ && window_->GetMacWindow()) {
        Rect frame;
        if (GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &frame) == noErr)
            contig.SetWindowFrame(frame);
    }
    contig.Windows().ForgetDocument();
    // Balances AttachContig. The flag is cleared at once, so the subscriptions are not ended
    // twice.
    if (subscribed_) {
        contig.Windows().Unsubscribe(this);
        UnsubscribeFromFragments();
        subscribed_ = false;
    }
    contig.SetWindowOpened(false);
    // The contig's mark of columns without a fragment follows the coverage it is left with; the
    // project window's icon shows it.
    CPersistentAlignment::ContigLayout layout;
    (void)contig.CheckContigLayout(layout);
    // Written only when the mark differs from the present coverage, so the icon is not worked out
    // again for an unchanged contig.
    if (contig.HasDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag) != layout.holes) {
        contig.SetDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag, layout.holes);
        (void)contig.ComputeIconID();
    }
    // The project shows the contig and its container as no longer open in an editor.
    ChangeNotice notice;
    notice.tag = kClosedNoticeTag;
    notice.item = &contig;
    contig.BroadcastChange(5, this, &notice);
    if (CPersistentAlignment* parent = contig.GetParent()) {
        // The same notice is sent again with only its item changed, so the container's observers
        // see the container as the item.
        notice.item = parent;
        parent->BroadcastChange(5, this, &notice);
    }
    // The views not shown are deleted here, the shown one goes with the window after this;
    // nothing may reach their panes through the document.
    DeleteViews();
    overviewPane_ = nullptr;
    overviewScroll_ = nullptr;
    coveragePane_ = nullptr;
    basesButtons_ = overviewButtons_ = mapButtons_ = summaryButtons_ = nullptr;
    baseList_ = nullptr;
    namesList_ = nullptr;
    splitPane_ = nullptr;
    consensusRow_ = nullptr;
    baseNumberPane_ = nullptr;
    baseMapPane_ = nullptr;
    baseMapSwitch_ = nullptr;
    statusPane_ = nullptr;
    verticalBar_ = nullptr;
    consensusBar_ = nullptr;
    selection_.reset();
}

bool CConcensusDoc::LiveReferenceTranslation()
{
    return ThePreferenceTable().GetLiveRefSeqTranslation();
}

void CConcensusDoc::ApplyBaseMapPreferences(bool redraw)
{
    if (!baseMapPane_)
        return;
    // The stored mode goes in first, because the check that follows may have to take mode 5 back
    // to 0.
    baseMapPane_->SetMode(std::int16_t(ThePreferenceTable().GetTranslationFrame()), false);
    CheckReferenceTranslation(redraw);
}

void CConcensusDoc::CheckReferenceTranslation(bool redraw)
{
    if (!baseMapPane_)
        return;
    const bool live = LiveReferenceTranslation();
    // Mode 5 shows the reference's frame, so it cannot stay while the reference translation is
    // off; the map falls back to mode 0.
    if (!live && baseMapPane_->GetMode() == 5)
        baseMapPane_->SetMode(0, false);
    baseMapPane_->InitReferenceFrame(live);
    if (redraw)
        baseMapPane_->InvalidateFrame();
    if (baseMapSwitch_)
        baseMapSwitch_->Update();
}

void CConcensusDoc::NextBaseMapMode()
{
    if (!baseMapPane_)
        return;
    baseMapPane_->NextMode();
    // The reference's frame chosen while its translation is hidden shows it.
    if (baseMapPane_->GetMode() == 5 && baseMapPane_->HasReference() && !LiveReferenceTranslation())
        ToggleLiveReferenceTranslation();
    if (baseMapSwitch_)
        baseMapSwitch_->Update();
    // Saved last, because the toggle above may itself have reset the mode, and the preference
    // should hold the one that remains.
    ThePreferenceTable().SetTranslationFrame(baseMapPane_->GetMode());
}

void CConcensusDoc::ToggleLiveReferenceTranslation()
{
    if (!baseMapPane_)
        return;
    // Each call moves on to the map's next reference frame and does not simply switch on and off;
    // frame 0 is the hidden state.
    baseMapPane_->NextReferenceFrame();
    const bool live = baseMapPane_->GetReferenceFrame() != 0;
    // Stored before the other editors are called, because CheckReferenceTranslation reads the
    // setting from the preferences.
    ThePreferenceTable().SetLiveRefSeqTranslation(live);
    if (gBartender)
        gBartender->CheckCommand(CBaseMapPane::kCommandToggleReference, live);
    for (CConcensusDoc* editor : OpenEditors())
        if (editor != this)
            editor->CheckReferenceTranslation(true);
    // This editor keeps the frame just chosen; only a lost mode 5 goes.
    if (!live && baseMapPane_->GetMode() == 5)
        baseMapPane_->SetMode(0, false);
    baseMapPane_->InvalidateFrame();
    if (baseMapSwitch_)
        baseMapSwitch_->Update();
}
