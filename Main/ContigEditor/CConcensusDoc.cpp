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

// What the gap optimisation reports before and after: conflicting consensus columns, gaps and
// ambiguous bases of the consensus.
std::array<std::int32_t, 3> ConsensusCounts(CPersistentAlignment& contig)
{
    const std::int32_t length = contig.GetData()->GetStoredLength(false);
    const CPersistentAlignment::Composition composition = contig.CountBaseComposition(0, length);
    return {contig.CountDoublyMarked(0, length - 1), std::int32_t(composition.gaps), std::int32_t(composition.nonStandard)};
}

} // namespace

namespace {
// The open editors, front to back as they opened: the reference translation's switch reaches them all.
std::vector<CConcensusDoc*>& OpenEditors()
{
    static std::vector<CConcensusDoc*> editors;
    return editors;
}

// After the Preferences dialog, every open editor's base map follows the preferences again.
void ListenToPreferenceChanges()
{
    CPreferenceMgr* manager = ThePreferenceManager();
    if (!manager)
        return;
    manager->AddChangeListener("contig editors", [] {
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
    OpenEditors().push_back(this);
}

CConcensusDoc::~CConcensusDoc()
{
    std::vector<CConcensusDoc*>& editors = OpenEditors();
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
    if (MultiTraceWindowHook* traces = TheMultiTraceWindowHook())
        traces->EditorClosing(*this);
    Dispose();
    // The inherited destructor lets go only of the sources in its own list.
    UnsubscribeFromFragments();
}

namespace {
MultiTraceWindowHook* gMultiTraceWindowHook = nullptr;
SInt16 gNewEditorFont = kEditorFont;
SInt16 gNewEditorFontSize = kEditorFontSize;
} // namespace

MultiTraceWindowHook* InstallMultiTraceWindowHook(MultiTraceWindowHook* hook)
{
    MultiTraceWindowHook* previous = gMultiTraceWindowHook;
    gMultiTraceWindowHook = hook;
    return previous;
}

MultiTraceWindowHook* TheMultiTraceWindowHook() { return gMultiTraceWindowHook; }

namespace {
CoverageViewMaker& CoverageMakerSlot()
{
    static CoverageViewMaker maker;
    return maker;
}
} // namespace

CoverageViewMaker InstallCoverageViewMaker(CoverageViewMaker maker)
{
    CoverageViewMaker previous = std::move(CoverageMakerSlot());
    CoverageMakerSlot() = std::move(maker);
    return previous;
}

const CoverageViewMaker& TheCoverageViewMaker() { return CoverageMakerSlot(); }

void CConcensusDoc::SetNewEditorFont(std::int16_t fontNumber, std::int16_t fontSize)
{
    gNewEditorFont = fontNumber;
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
        throw;
    }
    if (show)
        window_->Select();
    contig.Windows().Subscribe(this);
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
    selection_ = std::make_unique<CContigSelection>();
    selection_->AttachDocument(this);
    Rect bounds{60, 60, SInt16(60 + kWindowHeight), SInt16(60 + kWindowWidth)};
    if (!EmptyRect(&placement_))
        bounds = placement_;
    window_ = new ConsensusWindow(&bounds, this);
    window_->SetTitleFromCString(GetItem().GetName().substr(0, 255).c_str());
    MeasureFont();
    // The rows, ruler, consensus row and base map need 5 lines and the bars and strip the rest.
    Rect limits = window_->GetSizeLimits();
    limits.top = SInt16(5 * lineHeight_ + ascentPlusLeading_ + 91);
    limits.left = 235;
    window_->SetSizeLimits(limits);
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
    case View::kCoverage: break;
    }
    return nullptr;
}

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
    if (!next || !window_ || next == currentView_)
        return;
    if (currentView_)
        currentView_->DetachFromWindow();
    currentView_ = next;
    (void)next->AttachToWindow(window_);
    currentPrintLayout_ = GetPrintLayout(view);
    switch (view) {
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
    RelayoutWindow();
    // Keys go to the view's pane: nothing typed may edit the rows of a view that is not shown.
    CBureaucrat* target = TargetOf(view);
    if (!target)
        target = this;
    SetRememberedTarget(target);
    (void)target->BecomeTarget(true);
}

void CConcensusDoc::RelayoutWindow()
{
    UpdateRowHeights();
    if (window_)
        window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

void CConcensusDoc::MeasureFont()
{
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GetWindowPort(window_->GetMacWindow()));
    TextFont(fontNumber_);
    TextSize(fontSize_);
    TextFace(1);
    widestCharWidth_ = CharWidth('m');
    TextFace(0);
    FontInfo info{};
    GetFontInfo(&info);
    lineHeight_ = SInt16(info.ascent + info.descent + info.leading);
    ascentPlusLeading_ = SInt16(info.ascent + info.leading);
    SetPort(saved);
    if (widestCharWidth_ <= 0)
        widestCharWidth_ = 8;
}

std::int16_t CConcensusDoc::GetRowHeight() const
{
    return std::max<std::int16_t>(lineHeight_, kShortestRow);
}

void CConcensusDoc::BuildBasesView()
{
    std::vector<ButtonDescriptor> buttons{
        {0, kHideStripButton, std::int16_t(kCommandHideToolStrip), 0, "Hides the tool bar."},
        {0, kOverviewButton, std::int16_t(kCommandShowOverview), 0, "Shows the whole contig at a glance."},
        {0, kSummaryButton, std::int16_t(kCommandShowSummary), 0, "Shows the contig's summary."},
        {0, kMapButton, std::int16_t(kCommandShowMapButton), 0, "Shows the restriction map."},
        {0, 3002, 15556, 0, "Finds bases or fragments."}};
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
    const SInt16 lowest = SInt16(kBarWidth + consensusHeight + rulerHeight + mapHeight + 1 + GetRowHeight());
    const SInt16 windowWidth = std::max<SInt16>(SInt16(contentFrame.right - contentFrame.left), SInt16(kBarWidth + 40));
    const SInt16 windowHeight = std::max<SInt16>(SInt16(contentFrame.bottom - contentFrame.top), lowest);
    const SInt16 paneWidth = SInt16(windowWidth - kBarWidth - 1);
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
    basesSide->GetSize(&basesWidth, &unusedHeight);
    namesList_ = new CNamesList(namesSide, this, kNamesInitialSplit, rowsHeight, 0, 0, kSizeElastic, kSizeElastic);
    namesList_->InitNamesList(this, selection_.get(), &GetItem());
    namesList_->SetFlags(CScrollingCells::kCellWidthFollowsFrame);
    baseList_ = new CBaseList(basesSide, this, basesWidth, rowsHeight, 0, 0, kSizeElastic, kSizeElastic);
    baseList_->InitBaseList(this, selection_.get(), &GetItem());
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
    consensusRow_->SetBaseMap(baseMapPane_);
    // Set inside its area by a pixel on every side.
    statusPane_ = new CContigAgentPane;
    statusPane_->InitAgentPane(namesSide, this, SInt16(kNamesInitialSplit - 1), SInt16(splitHeight - rowsHeight - 2), 1,
                               SInt16(rowsHeight + 1), kSizeElastic, kSizeFixedBottom, 0, false, false, false);
    baseMapSwitch_ = new CBaseMapSwitch;
    baseMapSwitch_->InitBaseMapSwitch(content, this, baseMapPane_, statusPane_, kBarWidth, SInt16(splitHeight - rowsHeight),
                                      paneWidth, rowsHeight, kSizeFixedRight, kSizeFixedBottom);
    baseMapSwitch_->SetSeparatorHeight(SInt16(rulerHeight + 1 + consensusHeight));
    baseMapPane_->SetModeDroppedAction([this] {
        if (baseMapSwitch_)
            baseMapSwitch_->Update();
    });
    consensusRow_->SetPaneFlags(std::uint8_t(consensusRow_->GetPaneFlags() | CBaseDisplayPane::kAmbiguousBold));
    consensusRow_->SetCellFont(fontNumber_, fontSize_);
    baseList_->SetEditMode(editMode_);
    consensusRow_->SetEditMode(editMode_);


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
    verticalBar_->ComputeValue();
    consensusBar_->ComputeValue();
    consensusRow_->SetFirstRow(1);
    baseNumberPane_->SetFirstRow(1);
    baseMapPane_->SetFirstRow(1);
    ApplyBaseMapPreferences(false);
    // The names start level with the rows, and the vertical bar moves both from here on.
    namesList_->SetFirstRow(1);
    verticalBar_->BindCells(namesList_, false);
    basesView_->DetachFromWindow();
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
    if (!window_ || !baseList_)
        return;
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
    const std::int32_t lastColumn = std::max(contig.GetData()->GetStoredLength(false) - 1, 0);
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
            if (source != &contig.Windows() && fragmentSources_.insert(source).second)
                source->AddObserver(this);
        }
}

void CConcensusDoc::UnsubscribeFromFragments()
{
    // The set, not the contig's present children: a fragment moved to another contig since is
    // still watched and must let go of the editor too.
    std::unordered_set<CCollaborator*> sources;
    sources.swap(fragmentSources_);
    for (CCollaborator* source : sources)
        source->RemoveObserver(this);
}

void CConcensusDoc::WatchSource(CCollaborator* source)
{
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

bool CConcensusDoc::HandleSummaryCommand(long command)
{
    if (!summary_ || !IsViewCurrent(View::kSummary))
        return false;
    switch (command) {
    case kCommandToggleRuler: ToggleSummaryRuler(); return true;
    case kCommandExportSummary: {
        const SuspendedContigEditorTimers suspended;
        (void)summary_->ExportSummary();
        return true;
    }
    case 10004:
    case 15020:
    case kCommandSummaryOptions: (void)summary_->ShowSummaryOptions(); return true;
    default: return false;
    }
}

void CConcensusDoc::HandleCommand(long command)
{
    if (HandleSummaryCommand(command))
        return;
    switch (command) {
    case kCommandShowOverview:
        SwitchToView(View::kOverview);
        return;
    case kCommandShowBases:
        SwitchToView(View::kBases);
        return;
    case kCommandShowMap:
    case kCommandShowMapButton:
        SwitchToView(View::kMap);
        return;
    case kCommandShowSummary:
        SwitchToView(View::kSummary);
        return;
    case kCommandShowCoverage:
        SwitchToView(View::kCoverage);
        return;
    case kCommandPrint:
    case kCommandPrintPrepared:
        PrintCurrentView();
        return;
    case cmdPageSetup:
        // The printer is made for the first print; the page can be set up before it.
        PrepareForPrinting(true);
        CAlignmentDocument::HandleCommand(command);
        return;
    case cmdPrintOptions:
        PrepareForPrinting(true);
        EditPrintOptions(GetLayoutPrinting(), GetPrinter());
        return;
    case kCommandCopyPicture:
        (void)CopyViewPicture();
        return;
    case kCommandHideToolStrip:
    case kCommandShowToolStrip:
        if (currentView_) {
            currentView_->ToggleCollapsed(command == kCommandShowToolStrip);
            // The view's panes grew or shrank with the strip.
            RelayoutWindow();
        }
        return;
    case kCommandFindAminoAcid:
        FindAminoAcid();
        return;
    case CBaseMapPane::kCommandNextMode:
        NextBaseMapMode();
        return;
    case CBaseMapPane::kCommandToggleReference:
        ToggleLiveReferenceTranslation();
        return;
    case kCommandSelectAll:
        if (selection_)
            selection_->SelectAll();
        if (IsOverviewCurrent())
            overviewPane_->InvalidateFrame();
        return;
    case kCommandDeselect:
    case kCommandDeselectAll:
        DeselectAll();
        if (IsOverviewCurrent())
            overviewPane_->InvalidateFrame();
        return;
    case kCommandInvertRows:
        if (selection_)
            selection_->InvertRowSelection();
        return;
    case kCommandRecomputeConsensus:
        RecomputeConsensus();
        return;
    case kCommandReverseComplement:
        ReverseComplementContig();
        return;
    case kCommandNoTranslation:
    case kCommandNoTranslation + 1:
    case kCommandNoTranslation + 2:
    case kCommandNoTranslation + 3:
    case kCommandNoTranslation + 4:
    case kCommandReferenceTranslation:
    case kCommandComplementaryStrand:
        if (IsBasesViewCurrent() && command != kCommandComplementaryStrand)
            SetTranslationFrame(std::int16_t(command - kCommandNoTranslation));
        else if (summary_ && IsViewCurrent(View::kSummary))
            SetSummaryTranslation(SummaryModeOfCommand(command));
        return;
    case kCommandNextOfInterest:
    case kCommandPreviousOfInterest:
    case kCommandNextConflict:
    case kCommandPreviousConflict:
    case kCommandNextEdit:
    case kCommandPreviousEdit:
    case kCommandNextLowConfidence:
    case kCommandPreviousLowConfidence:
    case kCommandNextWeakColumn:
    case kCommandPreviousWeakColumn:
        (void)SelectNextOrPreviousFromMenu(command);
        return;
    case kCommandCollectGapsLeft:
    case kCommandCollectGapsRight:
        CollectGaps(command == kCommandCollectGapsRight);
        return;
    case kCommandEditModeReplace:
    case kCommandEditModeAdvance:
    case kCommandEditModeInsert:
        SetEditMode(std::int32_t(command - kCommandEditModeReplace));
        return;
    case kCommandRefreshView:
        if (IsOverviewCurrent()) {
            overviewPane_->ResetAndRedraw();
            return;
        }
        if (IsViewCurrent(View::kCoverage) && coveragePane_) {
            coveragePane_->InvalidateFrame();
            return;
        }
        // The summary's text draws with the same display switches as the rows.
        if (IsViewCurrent(View::kSummary) && summary_)
            summary_->GetSummaryPane()->InvalidateFrame();
        break;
    default:
        break;
    }
    // The map's own commands while it is shown, and the choice of enzymes from any view.
    if (restrictionMap_ && (IsMapViewCurrent() || command == RestrictionMapView::cmdChooseEnzymes) &&
        restrictionMap_->HandleCommand(command))
        return;
    switch (command) {
    case kCommandHelp:
        ShowHelpForView();
        return;
    case kCommandReAlign:
        (void)RunReAligner();
        return;
    case kCommandRedrawConsensus:
        for (CPane* pane : std::initializer_list<CPane*>{consensusRow_, baseMapPane_, baseNumberPane_})
            RedrawPaneFrame(pane);
        return;
    case kCommandRefreshView:
        // The display switches that reach every window this way include the confidence
        // histogram, which changes the rows' height.
        UpdateRowHeights();
        // The names' rows change height with the bases' rows: both start again at the row shown
        // at the top, so each name stays beside its own read.
        if (baseList_ && namesList_) {
            LongPoint top{};
            baseList_->GetCellPosition(&top);
            baseList_->CalcVisibleCells();
            namesList_->CalcVisibleCells();
            namesList_->SetFirstRow(top.v);
            namesList_->ScrollToCell(LongPoint{top.v, 0}, false);
            if (verticalBar_) {
                verticalBar_->Calibrate();
                verticalBar_->ComputeValue();
            }
            namesList_->InvalidateFrame();
        }
        RedrawBasesView();
        return;
    case CConBaseMatchTask::kCommand:
        MatchSelectedBases();
        return;
    case MultiTraceWindowHook::cmdShowSelectionTraces:
        UpdateTraceWindow(true, true, true);
        return;
    case MultiTraceWindowHook::cmdFollowConsensusRange:
    case MultiTraceWindowHook::cmdFollowSelection:
        if (MultiTraceWindowHook* traces = TheMultiTraceWindowHook();
            traces && selection_ &&
            (command == MultiTraceWindowHook::cmdFollowSelection || selection_->GetKind() == CContigSelection::kConsensus))
            traces->FollowSelection(*this);
        return;
    case kInstantFeatureCommand:
        if (selection_) {
            CContigSelection& selection = *selection_;
            const bool inRow = selection.GetKind() == CContigSelection::kFragmentBases;
            auto task = std::make_unique<CInstantFeatureTask>();
            task->changed = [this] { RedrawBasesView(); };
            if (task->Init(InstantFeatureTargets(GetItem(), inRow ? selection.GetSelectedItem() : nullptr,
                                               [&selection](CPersistentAlignment& item, std::int32_t& first, std::int32_t& last, bool& clipped) {
                                                   std::int32_t left = 0, right = 0;
                                                   const bool found = selection.GetRangeInItem(&item, &first, &last, &left, &right);
                                                   clipped = left != 0 || right != 0;
                                                   return found;
                                               }),
                           this)) {
                task->Do();
                SetUndoTask(task.release());
            }
        }
        return;
    default:
        // A contig an outside tool made (a BWA or GSNAP run's) offers the commands on its run.
        if (IsExternalRunCommand(command) && GetItem().GetExternalDataKey().isValid()) {
            DoExternalRunCommand(&GetItem(), command);
            return;
        }
        if (!HandleMoreCommands(command))
            CAlignmentDocument::HandleCommand(command);
    }
}

void CConcensusDoc::EnableCommands()
{
    CAlignmentDocument::EnableCommands();
    if (restrictionMap_ && IsMapViewCurrent())
        restrictionMap_->EnableCommands();
    gBartender->EnableCommand(kCommandReAlign);
    gBartender->EnableCommand(kCommandShowOverview);
    gBartender->EnableCommand(kCommandShowBases);
    gBartender->EnableCommand(kCommandShowMap);
    gBartender->EnableCommand(kCommandShowMapButton);
    gBartender->EnableCommand(RestrictionMapView::cmdChooseEnzymes);
    if (coverageView_)
        gBartender->EnableCommand(kCommandShowCoverage);
    if (PictureSource())
        gBartender->EnableCommand(kCommandCopyPicture);
    if (summary_)
        gBartender->EnableCommand(kCommandShowSummary);
    if (summary_ && IsViewCurrent(View::kSummary)) {
        for (const long command : {kCommandExportSummary, 10004L, 15020L, kCommandSummaryOptions, kCommandToggleRuler})
            gBartender->EnableCommand(command);
        // The menu item names what the command will do, when the texts exist.
        const std::string text = IndexedStringToString(999, summary_->IsRulerShown() ? 3 : 4);
        if (!text.empty())
            gBartender->SetCommandTextC(kCommandToggleRuler, text.c_str());
    }
    if (currentView_)
        gBartender->EnableCommand(currentView_->IsCollapsed() ? kCommandShowToolStrip : kCommandHideToolStrip);
    gBartender->EnableCommand(kCommandFindAminoAcid);
    if (currentView_) {
        gBartender->EnableCommand(kCommandPrint);
        gBartender->EnableCommand(kCommandPrintPrepared);
        // Every view prints: its page and the printing's margins and bands can be set first.
        gBartender->EnableCommand(cmdPageSetup);
        gBartender->EnableCommand(cmdPrintOptions);
    }
    gBartender->EnableCommand(kCommandSelectAll);
    gBartender->EnableCommand(kCommandDeselect);
    gBartender->EnableCommand(kCommandDeselectAll);
    gBartender->EnableCommand(kCommandRecomputeConsensus);
    gBartender->EnableCommand(kCommandReverseComplement);
    if (baseMapPane_ && IsBasesViewCurrent()) {
        for (long command = kCommandNoTranslation; command <= kCommandReferenceTranslation; ++command) {
            if (command != kCommandReferenceTranslation || baseMapPane_->HasReference())
                gBartender->EnableCommand(command);
            gBartender->CheckCommand(command, command - kCommandNoTranslation == baseMapPane_->GetMode());
        }
        gBartender->CheckCommand(kCommandComplementaryStrand, false);
    }
    if (summary_ && IsViewCurrent(View::kSummary)) {
        // The text view's frames, the other strand among them; the reference's translation is
        // the base map's alone.
        const std::int16_t mode = summary_->GetSummaryMode();
        for (long command = kCommandNoTranslation; command <= kCommandComplementaryStrand; ++command) {
            if (command > kCommandReferenceTranslation && command != kCommandComplementaryStrand)
                continue;
            if (command != kCommandReferenceTranslation)
                gBartender->EnableCommand(command);
            gBartender->CheckCommand(command, command != kCommandReferenceTranslation && SummaryModeOfCommand(command) == mode);
        }
    }
    if (baseMapPane_) {
        gBartender->EnableCommand(CBaseMapPane::kCommandNextMode);
        if (baseMapPane_->HasReference()) {
            gBartender->EnableCommand(CBaseMapPane::kCommandToggleReference);
            gBartender->CheckCommand(CBaseMapPane::kCommandToggleReference, LiveReferenceTranslation());
        }
    }
    if (IsBasesViewCurrent()) {
        for (const long command :
             {kCommandNextOfInterest, kCommandNextConflict, kCommandNextEdit, kCommandNextLowConfidence, kCommandNextWeakColumn})
            gBartender->EnableCommand(command);
        // The repeat is on while the application remembers a selection command to send again.
        if (gApplication)
            gApplication->EnableSelectNext();
    }
    if (selection_ && selection_->GetKind() == CContigSelection::kRows)
        gBartender->EnableCommand(kCommandInvertRows);
    if (selection_ && selection_->GetKind() >= CContigSelection::kFragmentBases) {
        gBartender->EnableCommand(kCommandCollectGapsLeft);
        gBartender->EnableCommand(kCommandCollectGapsRight);
    }
    if (selection_ && selection_->GetKind() >= CContigSelection::kOutsideFragment)
        for (long command = kCommandEditModeReplace; command <= kCommandEditModeInsert; ++command) {
            gBartender->EnableCommand(command);
            gBartender->CheckCommand(command, command - kCommandEditModeReplace == editMode_);
        }
    if (TheMultiTraceWindowHook())
        gBartender->EnableCommand(MultiTraceWindowHook::cmdShowSelectionTraces);
    if (IsItemAttached())
        EnableExternalRunCommands(&GetItem());
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (selection_ && selection_->GetBaseSelection(&item, &start, &end) && item && item != &GetItem())
        gBartender->EnableCommand(CConBaseMatchTask::kCommand);
    if (selection_ && selection_->GetKind() >= CContigSelection::kFragmentBases)
        gBartender->EnableCommand(kInstantFeatureCommand);
    EnableMoreCommands();
}

void CConcensusDoc::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    const bool controlOption = event && (event->modifiers & controlKey) && (event->modifiers & optionKey);
    if (IsOverviewCurrent()) {
        if (controlOption && overviewPane_->HandleOptionKey(character, keyCode, event))
            return;
        // Enter and Return take the base rows to the selection, which the overview's frame shows.
        if (character == 3 || character == 13) {
            if (selection_ && baseList_) {
                CPersistentAlignment* item = nullptr;
                std::int32_t start = 0, end = 0;
                if (selection_->GetBaseSelection(&item, &start, &end) && item)
                    baseList_->RevealCell(LongPoint{std::max(selection_->RowOfItem(item), 1), start}, false);
                else if (CPersistentAlignment* row = selection_->GetSelectedItem(); row && row != &GetItem())
                    baseList_->RevealCell(LongPoint{selection_->RowOfItem(row), row->GetData()->GetOffset()}, false);
            }
            overviewPane_->InvalidateFrame();
            return;
        }
    }
    if (controlOption && restrictionMap_ && IsMapViewCurrent() && restrictionMap_->HandleMapKey(keyCode, character))
        return;
    if (character == ' ' && !controlOption) {
        RepeatSelection();
        return;
    }
    if (controlOption && summary_ && IsViewCurrent(View::kSummary) && summary_->ToggleOption(keyCode))
        return;
    // Whole rows selected in the bases view: the names column answers the row keys, whichever
    // pane had the keys.
    if (IsBasesViewCurrent() && selection_ && selection_->GetKind() == CContigSelection::kRows && namesList_ &&
        namesList_->HandleKey(character, event))
        return;
    CAlignmentDocument::HandleKeyDown(character, keyCode, event);
    if (selection_)
        selection_->RedrawBaseMap();
}

void CConcensusDoc::GoToConsensusColumn(std::int32_t column)
{
    if (!selection_ || !IsItemAttached())
        return;
    HandleCommand(kCommandShowBases);
    selection_->SelectConsensusRange(column, column);
    selection_->ScrollToSelection(true, false);
    RevealReferenceRow();
    RedrawBasesView();
}

void CConcensusDoc::GoToColumnInItem(std::int32_t column, CPersistentAlignment* item)
{
    if (!selection_ || !IsItemAttached())
        return;
    CPersistentAlignment& contig = GetItem();
    const bool isContig = item == &contig;
    const std::int32_t offset = !item || isContig ? 0 : item->GetData()->GetOffset();
    const std::int32_t length = item ? item->GetData()->GetStoredLength(false) : 0;
    if (!item || column - offset < 0 || column - offset >= length) {
        GoToConsensusColumn(column);
        return;
    }
    HandleCommand(kCommandShowBases);
    selection_->SelectRange(item, column, column);
    // The rows move as little as needed; the columns are centred on the base unless it already
    // stands clear of both edges. A translated table's review lands on a codon's first base: the
    // least scroll would leave that base in the last column shown, with the rest of its marked
    // codon cut off past the edge.
    selection_->ScrollToSelection(false, true);
    if (baseList_) {
        constexpr std::int32_t kCodonLength = 3;
        LongPoint first{};
        baseList_->GetCellPosition(&first);
        const std::int32_t shown = std::max(baseList_->LastVisibleColumn() - first.h + 1, 1);
        const std::int32_t margin = std::max(kCodonLength, shown / 5);
        if (column < first.h + margin || column + kCodonLength - 1 > first.h + shown - 1 - margin)
            baseList_->ScrollToCell(LongPoint{first.v, std::max(column + 1 - shown / 2, 0)}, true);
    }
    if (isContig)
        RevealReferenceRow();
    RedrawBasesView();
}

void CConcensusDoc::GoToPosition(const CPosition& position, CPersistentAlignment* item)
{
    if (!IsItemAttached())
        return;
    GoToColumnInItem(GetItem().GetData()->IndexOfPosition(position, true), item);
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

void CConcensusDoc::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (baseList_ && IsBasesViewCurrent() && !(event && (event->modifiers & cmdKey))) {
        baseList_->HandleAutoKey(character, keyCode, event);
        return;
    }
    CAlignmentDocument::HandleAutoKey(character, keyCode, event);
}

bool CConcensusDoc::MatchSelectedBases()
{
    auto task = std::make_unique<CConBaseMatchTask>();
    bool done = false;
    if (task->InitBaseMatchTask(this)) {
        task->MatchOtherRows();
        SetUndoTask(task.release());
        done = true;
    }
    CursorAnimator::ShowArrow();
    return done;
}

void CConcensusDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    auto* link = dynamic_cast<CDataToUIInterface*>(source);
    if (!link) {
        CAlignmentDocument::OnSourceChanged(source, reason, info);
        return;
    }
    if (!IsItemAttached() || !baseList_)
        return;
    const auto* notice = static_cast<const ChangeNotice*>(info);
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
        if (!bulkUpdate_) {
            if (IsOverviewCurrent())
                overviewPane_->ResetAndRedraw();
            else if (IsMapViewCurrent() && restrictionMap_ && restrictionMap_->GetMapPane())
                restrictionMap_->GetMapPane()->ClearFeatureCache();
        }
        if (IsBasesViewCurrent()) {
            baseList_->InvalidateFrame();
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

void CConcensusDoc::ReloadItem()
{
    ReadColumnRange();
    RedrawBasesView();
}

void CConcensusDoc::SelectBase(CPersistentAlignment* item, std::int32_t index)
{
    SelectBaseRange(item, index, index);
}

void CConcensusDoc::SelectBaseRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to)
{
    if (!item || !selection_)
        return;
    // A fragment's positions become contig columns; the contig's own are columns already.
    const std::int32_t offset = item == &GetItem() ? 0 : item->GetData()->GetOffset();
    selection_->SelectRange(item, from + offset, to + offset);
    if (baseList_) {
        baseList_->RevealCell(LongPoint{std::max(selection_->RowOfItem(item), 1), from + offset}, true);
    }
}

void CConcensusDoc::SelectBases(CPersistentAlignment& item, std::int32_t first, std::int32_t last)
{
    if (!selection_)
        return;
    const std::int32_t offset = &item == &GetItem() ? 0 : item.GetData()->GetOffset();
    selection_->SelectRange(&item, first + offset, last + offset);
    if (baseList_ && IsBasesViewCurrent())
        baseList_->RevealCell(LongPoint{std::max(selection_->RowOfItem(&item), 1), first + offset}, true);
}

void CConcensusDoc::ClearSelection() { DeselectAll(); }

CBaseDragTask* CConcensusDoc::MakeBaseDragTask(std::int32_t column)
{
    auto task = std::make_unique<CBaseDragTask>();
    return task->InitBaseDragTask(this, column) ? task.release() : nullptr;
}

void CConcensusDoc::ScrollToSelection()
{
    if (selection_)
        selection_->ScrollToSelection(true, true);
}

void CConcensusDoc::DeselectAll()
{
    if (selection_)
        selection_->DeselectAll();
}

bool CConcensusDoc::RunReAligner()
{
    CPersistentAlignment& contig = GetItem();
    if (!contig.IsContig())
        return false;
    // Rows and columns change under any task that was kept.
    PostEditTask(nullptr);
    auto spin = [] { (void)CursorAnimator::LoadAnimation(kReAlignCursor, kReAlignCursorInterval); };
    spin();
    const std::array<std::int32_t, 3> before = ConsensusCounts(contig);
    spin();
    const bool realigned = RealignContig(contig, GetProjectPrefer3PrimeGap(), spin);
    spin();
    if (!realigned) {
        CursorAnimator::ShowArrow();
        ShowMessageAlertString("One or more large gap regions detected in contig \"" + contig.GetName()
                               + "\".The ReAligner algorithm is not designed to work with this type of alignment so gap "
                                 "optimization will not be performed for this contig.");
        return false;
    }
    if (before[1] > 0)
        contig.RecomputeConsensusRange(0, contig.GetData()->GetStoredLength(false));
    (void)contig.GetChildExtent();
    ReadColumnRange();
    RedrawBasesView();
    const std::array<std::int32_t, 3> after = ConsensusCounts(contig);
    CursorAnimator::ShowArrow();
    auto director = std::make_unique<ReAlignerCompleteDirector>(
        gApplication, window_ ? window_->GetMacWindow() : nullptr,
        std::array<std::int32_t, 6>{before[0], before[1], before[2], after[0], after[1], after[2]});
    (void)director->RunModal(100);
    return true;
}

void CConcensusDoc::RefreshAfterRefit()
{
    ReadColumnRange();
    RedrawBasesView();
    if (overviewPane_)
        overviewPane_->ResetAndRedraw();
}

void CConcensusDoc::RecomputeConsensus()
{
    CPersistentAlignment& contig = GetItem();
    // The panes wait for the whole recomputation rather than follow each column.
    bulkUpdate_ = true;
    contig.GetData()->RecomputeConsensus(0, contig.GetData()->GetStoredLength(false));
    bulkUpdate_ = false;
    contig.Touch(this);
    if (overviewPane_)
        overviewPane_->ResetAndRedraw();
    if (IsBasesViewCurrent() && selection_ && selection_->GetKind() != CContigSelection::kNone)
        selection_->CenterSelection(true, false);
    RedrawBasesView();
}

void CConcensusDoc::ReverseComplementContig()
{
    CPersistentAlignment& contig = GetItem();
    CAmbiguityMgr* complements = CAmbiguityMgr::Instance();
    if (!complements)
        return;
    if (selection_)
        selection_->DeselectAll();
    PostEditTask(nullptr);
    bulkUpdate_ = true;
    contig.ReverseComplement(*complements);
    bulkUpdate_ = false;
    contig.Touch(this);
    ReadColumnRange();
    if (overviewPane_)
        overviewPane_->ResetAndRedraw();
    RedrawCurrentView();
    RedrawBasesView();
    if (namesList_)
        namesList_->InvalidateFrame();
}

std::int16_t CConcensusDoc::PreferenceCategory() const
{
    if (IsOverviewCurrent())
        return 15;
    if (summary_ && IsViewCurrent(View::kSummary))
        return summary_->IsRulerShown() ? 7 : 10;
    return 0;
}

std::int16_t CConcensusDoc::SummaryModeOfCommand(long command)
{
    if (command == kCommandComplementaryStrand)
        return 1;
    if (command == kCommandNoTranslation)
        return 0;
    return std::int16_t(command - kCommandNoTranslation + 1);
}

void CConcensusDoc::SetSummaryTranslation(std::int16_t textMode)
{
    if (!summary_ || textMode > 5)
        return;
    // Choosing the mode shown turns it off again.
    summary_->SetSummaryMode(summary_->GetSummaryMode() == textMode ? 0 : textMode);
    summary_->GetSummaryPane()->InvalidateFrame();
}

void CConcensusDoc::SetTranslationFrame(std::int16_t baseMapMode)
{
    if (!baseMapPane_)
        return;
    // The reference's frame shows only with the reference's live translation on.
    if (baseMapMode == 5 && baseMapPane_->GetReferenceFrame() == 0)
        ToggleLiveReferenceTranslation();
    baseMapPane_->SetMode(baseMapPane_->GetMode() == baseMapMode ? 0 : baseMapMode, true);
    ThePreferenceTable().SetTranslationFrame(baseMapPane_->GetMode());
    if (baseMapSwitch_)
        baseMapSwitch_->Update();
}

void CConcensusDoc::RepeatSelection()
{
    if (gBartender)
        gBartender->PrepareMenusForUpdate();
    if (gApplication)
        gApplication->DoSelectNext();
}

bool CConcensusDoc::SelectNextOrPreviousFromMenu(long command)
{
    if (!selection_)
        return false;
    const bool backwards = (Platform::CurrentModifiers() & shiftKey) != 0; // Shift turns a next command round
    switch (command) {
    case kCommandNextOfInterest: return backwards ? selection_->SelectPreviousOfInterest() : selection_->SelectNextOfInterest();
    case kCommandPreviousOfInterest: return selection_->SelectPreviousOfInterest();
    case kCommandNextConflict: return backwards ? selection_->SelectPreviousConflict() : selection_->SelectNextConflict();
    case kCommandPreviousConflict: return selection_->SelectPreviousConflict();
    case kCommandNextEdit: return backwards ? selection_->SelectPreviousEdit() : selection_->SelectNextEdit();
    case kCommandPreviousEdit: return selection_->SelectPreviousEdit();
    case kCommandNextLowConfidence: return backwards ? selection_->SelectPreviousLowConfidence() : selection_->SelectNextLowConfidence();
    case kCommandPreviousLowConfidence: return selection_->SelectPreviousLowConfidence();
    case kCommandNextWeakColumn: return backwards ? selection_->SelectPreviousWeakColumn() : selection_->SelectNextWeakColumn();
    case kCommandPreviousWeakColumn: return selection_->SelectPreviousWeakColumn();
    default: return false;
    }
}

bool CConcensusDoc::SelectNextOrPrevious(long command)
{
    if (!selection_ || !IsItemAttached())
        return false;
    const bool forward = command == kCommandNextOfInterest || command == kCommandNextConflict || command == kCommandNextEdit || command == kCommandNextLowConfidence ||
                         command == kCommandNextWeakColumn;
    const bool needsThresholds = command == kCommandNextLowConfidence || command == kCommandPreviousLowConfidence ||
                                 command == kCommandNextWeakColumn || command == kCommandPreviousWeakColumn;
    WindowPtr window = window_ ? window_->GetMacWindow() : nullptr;
    if (needsThresholds && LegacyPreferenceRecord().highConfidence == 0 && LegacyPreferenceRecord().lowConfidence == 0) {
        PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kNoThresholdsAlert, window, 2);
        (void)CautionAlert(kNoThresholdsAlert, nullptr);
        return false;
    }
    CPersistentAlignment& contig = GetItem();
    const std::int16_t kind = selection_->GetKind();
    const std::int32_t start = selection_->GetStart(), end = selection_->GetEnd();
    CPersistentAlignment* fragment = kind == CContigSelection::kOutsideFragment || kind == CContigSelection::kFragmentBases
                                         ? selection_->GetItem()
                                         : nullptr;
    const std::int32_t offset = fragment ? fragment->GetData()->GetOffset() : 0;
    CPersistentAlignment* firstRow = nullptr;
    if (kind == CContigSelection::kRows)
        for (std::int32_t row = 1; row <= contig.CountChildren() && !firstRow; ++row)
            if (selection_->IsRowSelected(contig.GetChild(row)))
                firstRow = contig.GetChild(row);
    // Where each search looks and from which position (in that item's own positions).
    CPersistentAlignment* item = nullptr;
    std::int32_t from = 0;
    bool searched = false, found = false;
    std::int32_t position = 0;
    // A forward search of a read starts after the selection's start, of a row selection at the
    // first row's start, of the contig after a consensus selection and otherwise at its start.
    const auto searchForwardFrom = [&] {
        if (fragment) {
            item = fragment;
            from = std::max(start - offset + 1, 0);
        } else if (kind == CContigSelection::kRows) {
            item = firstRow;
        } else {
            item = &contig;
            from = kind == CContigSelection::kConsensus ? start + 1 : 0;
        }
        return item != nullptr;
    };
    // A backward search needs a place to go back from: a consensus selection or a read's bases.
    const auto searchBackwardFrom = [&] {
        if (kind == CContigSelection::kConsensus) {
            item = &contig;
            from = start;
        } else if (kind == CContigSelection::kFragmentBases && fragment) {
            item = fragment;
            from = start - offset;
        }
        return item != nullptr;
    };
    switch (command) {
    case kCommandNextOfInterest:
        found = searchForwardFrom() && item->FindNextOfInterest(from, position);
        searched = true;
        break;
    case kCommandPreviousOfInterest:
        found = searchBackwardFrom() && item->FindPreviousOfInterest(from, position);
        searched = true;
        break;
    case kCommandNextConflict:
        item = &contig;
        from = kind >= CContigSelection::kOutsideFragment ? start + 1 : 0;
        found = contig.FindNextMarked(from, position);
        searched = true;
        break;
    case kCommandPreviousConflict:
        if (kind == CContigSelection::kFragmentBases || kind == CContigSelection::kConsensus) {
            item = &contig;
            found = contig.FindPrevMarked(start, position);
        }
        searched = true;
        break;
    case kCommandNextEdit:
        found = searchForwardFrom() && item->FindNextEdited(from, position);
        searched = true;
        break;
    case kCommandPreviousEdit:
        found = searchBackwardFrom() && item->FindPrevEdited(from, position);
        searched = true;
        break;
    case kCommandNextLowConfidence:
    case kCommandPreviousLowConfidence: {
        const bool next = command == kCommandNextLowConfidence;
        if (fragment) {
            item = fragment;
            from = std::max((next ? end : start) - offset + 1, 0);
        } else if (kind == CContigSelection::kRows) {
            item = firstRow;
        } else {
            item = &contig;
            if (kind == CContigSelection::kConsensus) {
                const std::int32_t at = next ? end : start;
                selection_->SelectRange(&contig, at, at);
                from = next ? at + 1 : at;
            }
        }
        found = item && (next ? item->FindNextLowQuality(from, position) : item->FindPrevLowQuality(from, position));
        searched = true;
        break;
    }
    case kCommandNextWeakColumn:
    case kCommandPreviousWeakColumn: {
        const bool next = command == kCommandNextWeakColumn;
        item = &contig;
        from = kind >= CContigSelection::kOutsideFragment ? (next ? start + 1 : start) : 0;
        found = next ? contig.FindNextUnconfirmedColumn(from, position) : contig.FindPrevUnconfirmedColumn(from, position);
        searched = true;
        break;
    }
    default:
        break;
    }
    if (!searched)
        return false;
    if (!found || !item) {
        CursorAnimator::ShowArrow();
        PositionDialogResource(FOUR_CHAR_CODE("ALRT"), forward ? kNothingAfterAlert : kNothingBeforeAlert, window, 2);
        (void)CautionAlert(forward ? kNothingAfterAlert : kNothingBeforeAlert, nullptr);
        RedrawBasesView();
        return false;
    }
    const std::int32_t column = position + (item == &contig ? 0 : item->GetData()->GetOffset());
    if (item == &contig)
        selection_->SelectConsensusRange(column, column);
    else
        selection_->SelectRange(item, column, column);
    selection_->CenterSelection(true, true);
    // Of the editor's searches only these tell of the space bar (once in a run, after the third
    // choice in a row).
    if ((command == kCommandNextOfInterest || command == kCommandPreviousOfInterest) && gApplication)
        gApplication->ShowSelectNextSpacebarTip();
    CursorAnimator::ShowArrow();
    RedrawBasesView();
    return true;
}

void CConcensusDoc::CollectGaps(bool toTheRight)
{
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (!selection_ || selection_->GetKind() < CContigSelection::kFragmentBases || !selection_->GetBaseSelection(&item, &start, &end) || !item)
        return;
    const std::int32_t offset = item == &GetItem() ? 0 : item->GetData()->GetOffset();
    auto task = std::make_unique<CollectGapsTask>(item, start - offset, end - offset, toTheRight);
    if (task->ChangedAnything())
        SetUndoTask(task.release());
    if (window_)
        window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

void CConcensusDoc::SetEditMode(std::int32_t mode)
{
    editMode_ = std::clamp(mode, 0, 2);
    if (baseList_)
        baseList_->SetEditMode(editMode_);
    if (consensusRow_)
        consensusRow_->SetEditMode(editMode_);
}

void CConcensusDoc::FindAminoAcid()
{
    // Find Again repeats an amino-acid search from now on.
    LastFindDialogKind() = 2;
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    const CentralizedPreferenceManager::LastFindAminoAcid stored = preferences.GetLastFindAminoAcid();
    FindAminoAcidSettings last;
    last.query = stored.query;
    last.frames = stored.frames;
    // Kept however the dialog ended, so that the next opening shows it again.
    const FindAminoAcidSettings used = RunFindAminoAcidDialog(gApplication, *this, last);
    preferences.SetLastFindAminoAcid({used.query, std::int32_t(used.frames)});
}

bool CConcensusDoc::FindItem(long mode, long kind, const std::string& query)
{
    return FindInContig(mode, kind, query);
}

bool CConcensusDoc::IsBasesViewCurrent() const
{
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
    overviewScroll_ = new CScrollPane(content, this, SInt16(frame.right - frame.left + 2), SInt16(frame.bottom - frame.top + 2), -1,
                                      -1, kSizeElastic, kSizeElastic, false, true, true);
    overviewPane_ = new COverviewPane;
    overviewPane_->InitOverviewPane(overviewScroll_, this, selection_.get(), &GetItem(), baseList_);
    overviewScroll_->SetPanorama(overviewPane_);
    overviewScroll_->SetSteps(5, 10);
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
    const bool shown = summary_->IsRulerShown();
    ThePreferenceTable().SetShowRuler(shown);
    if (summaryButtons_)
        summaryButtons_->SetCheckBoxValue(kRulerCheckBox, shown);
}

void CConcensusDoc::SyncRulerSetting(bool shown)
{
    if (summary_ && IsViewCurrent(View::kSummary) && shown != ThePreferenceTable().GetShowRuler())
        ToggleSummaryRuler();
}

void CConcensusDoc::HorizontalWheel(long delta)
{
    if (delta != 0 && baseList_ && IsBasesViewCurrent())
        baseList_->ScrollHorizontallyBy(std::int32_t(delta));
}

void CConcensusDoc::BuildCoverageView()
{
    const CoverageViewMaker& maker = TheCoverageViewMaker();
    if (!maker)
        return;
    const CoverageViewParts parts = maker(*this);
    coveragePane_ = parts.pane;
    coverageView_ = parts.toolPane;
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
    const SInt16 bottomOfRows = SInt16(363 - ascentPlusLeading_ - 4 * lineHeight_);
    const SInt16 mapTop = SInt16(400 - 4 * lineHeight_);
    auto page = [&](bool first) {
        auto* layout = new CPageLayout;
        layout->Init(400, 400);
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
    const bool wasCurrent = currentPrintLayout_ == basesPrintLayout_.get();
    basesPrintLayout_ = std::move(set);
    if (wasCurrent && currentPrintLayout_)
        currentPrintLayout_ = basesPrintLayout_.get();
}

void CConcensusDoc::DeleteViews()
{
    // The detached views are the document's; the attached one goes with the window.
    for (CToolPane** view : {&summaryView_, &basesView_, &overviewView_, &mapView_, &coverageView_}) {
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
    if (!IsItemAttached()) {
        selection_.reset();
        return;
    }
    CPersistentAlignment& contig = GetItem();
    if (window_ && window_->GetMacWindow()) {
        Rect frame;
        if (GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &frame) == noErr)
            contig.SetWindowFrame(frame);
    }
    contig.Windows().ForgetDocument();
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

namespace {

std::string Counted(std::int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

void CConcensusDoc::ShowStatusText()
{
    if (!statusPane_)
        return;
    if (statusText_.empty())
        statusPane_->ClearText();
    else
        statusPane_->SetCString(statusText_.c_str());
}

void CConcensusDoc::SetStandingStatus(const std::string& text)
{
    if (text == standingStatus_)
        return;
    standingStatus_ = text;
    if (!statusPane_)
        return;
    if (text.empty()) {
        statusPane_->DropStandingText();
        return;
    }
    statusPane_->SetCString(text.c_str());
    statusPane_->MakeTextStanding();
}

void CConcensusDoc::UpdateSelectionStatus()
{
    UpdateSelectionSentence();
    ShowStatusText();
}

void CConcensusDoc::UpdateSelectionSentence()
{
    if (!selection_ || !IsItemAttached())
        return;
    CPersistentAlignment& contig = GetItem();
    const std::int16_t kind = selection_->GetKind();
    CPersistentAlignment* item = nullptr;
    std::int32_t first = 0, last = -1;
    const bool bases = selection_->GetBaseSelection(&item, &first, &last);
    // The base cells selected: a fragment range's length, or the fragment cells under a
    // consensus range summed over the rows.
    const std::int64_t cells = bases ? selection_->CountSelectedBases(nullptr, nullptr) : 0;
    if (cells == 0) {
        const std::int32_t rows = selection_->CountSelectedRows();
        if (rows < 1) {
            statusText_.clear();
            return;
        }
        if (rows > 1) {
            statusText_ = std::to_string(rows) + " fragment names selected.";
            return;
        }
        CPersistentAlignment* fragment = selection_->GetSelectedItem();
        if (!fragment || fragment == &contig)
            return;
        const std::int32_t length = fragment->GetData()->GetStoredLength(false);
        const CPersistentAlignment::Composition composition = fragment->CountBaseComposition(0, length);
        statusText_ = "The selected fragment is " + Counted(length, "base", "bases") + " long, with "
                      + Counted(composition.nonStandard, "ambiguity", "ambiguities") + ", "
                      + Counted(composition.gaps, "gap", "gaps") + ", and " + Counted(composition.edited, "edit.", "edits.");
        return;
    }
    if (kind == CContigSelection::kConsensus) {
        // " fragment " ends and " bases " begins with a blank, as the sentence has always read.
        const std::string fragmentCells = std::to_string(cells) + " fragment " + (cells == 1 ? " base " : " bases ");
        if (last - first > 4)
            statusText_ = fragmentCells + " and " + std::to_string(std::int64_t(last) - first + 1) + " consensus bases selected.";
        else
            statusText_ = fragmentCells + " at consensus position " + contig.GetPositionString(first, true);
        return;
    }
    if (!item)
        return;
    const std::int32_t length = item->GetData()->GetStoredLength(false);
    const std::int32_t index = first - item->GetData()->GetOffset();
    if (cells == 1)
        statusText_ = "Fragment base #" + item->GetPositionString(index, false) + " is selected. Base "
                      + std::to_string(std::int64_t(index) + 1) + " of " + std::to_string(length);
    else
        statusText_ = std::to_string(cells) + " of " + std::to_string(length) + " fragment bases selected.";
}

bool CConcensusDoc::LiveReferenceTranslation()
{
    return ThePreferenceTable().GetLiveRefSeqTranslation();
}

void CConcensusDoc::ApplyBaseMapPreferences(bool redraw)
{
    if (!baseMapPane_)
        return;
    baseMapPane_->SetMode(std::int16_t(ThePreferenceTable().GetTranslationFrame()), false);
    CheckReferenceTranslation(redraw);
}

void CConcensusDoc::CheckReferenceTranslation(bool redraw)
{
    if (!baseMapPane_)
        return;
    const bool live = LiveReferenceTranslation();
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
    ThePreferenceTable().SetTranslationFrame(baseMapPane_->GetMode());
}

void CConcensusDoc::ToggleLiveReferenceTranslation()
{
    if (!baseMapPane_)
        return;
    baseMapPane_->NextReferenceFrame();
    const bool live = baseMapPane_->GetReferenceFrame() != 0;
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

CPane* CConcensusDoc::PictureSource() const
{
    // The bases view makes no picture.
    if (IsViewCurrent(View::kSummary))
        return summary_ ? summary_->GetSummaryPane() : nullptr;
    if (IsMapViewCurrent())
        return restrictionMap_ ? restrictionMap_->GetMapPane() : nullptr;
    if (IsOverviewCurrent())
        return overviewPane_;
    if (IsViewCurrent(View::kCoverage))
        return coveragePane_;
    return nullptr;
}

bool CConcensusDoc::CopyViewPicture()
{
    CursorAnimator::Spin();
    CPane* pane = PictureSource();
    PicHandle picture = nullptr;
    if (pane) {
        pane->Prepare();
        LongRect frame{};
        pane->GetFrame(&frame);
        Rect area{};
        pane->FrameToDrawingRect(&frame, &area);
        if (summary_ && pane == summary_->GetSummaryPane()) {
            // The summary is pictured whole, from its first row, not only the rows in sight.
            auto* panorama = dynamic_cast<CPanorama*>(pane);
            std::int32_t width = 0, height = 0;
            if (panorama)
                panorama->GetPixelExtent(&width, &height);
            area = Rect{0, 0, SInt16(std::min<std::int32_t>(height, 32000)), SInt16(std::min<std::int32_t>(width, 32000))};
        }
        picture = pane->CreatePicture(&area);
    }
    CursorAnimator::ShowArrow();
    return PutPictureOnClipboard(picture);
}
