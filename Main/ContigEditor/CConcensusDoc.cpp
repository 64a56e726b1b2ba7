#include "Main/ContigEditor/CConcensusDoc.h"

#include "Main/ContigEditor/CConBaseMatchTask.h"

#include "Main/Assembly/CParameterMgr.h"
#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CBaseNumPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusScrollControl.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/CNamesList.h"
#include "Main/ContigEditor/COverviewPane.h"
#include "Main/ContigEditor/ConsensusWindow.h"
#include "Main/ContigEditor/CollectGapsTask.h"
#include "Main/ContigEditor/MultiTraceWindowHook.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ContigModel/ReAligner.h"
#include "Main/Features/Dialogs/QuickFeature.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Translation/Dialogs/FindAminoAcidDialog.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"
#include "Main/Restriction/RestrictionMapView.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/CHSplitPane.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/Events.h"
#include "Main/UIExtensions/SettingDialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr SInt16 kWindowWidth = 560, kWindowHeight = 320;
constexpr SInt16 kBarWidth = 15;
constexpr SInt16 kEditorFont = 4; // the fixed-width font the editor's cells are measured in
constexpr SInt16 kEditorFontSize = 10;
constexpr SInt16 kShortestRow = 17;
constexpr SInt16 kStatusHeight = 16;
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

CConcensusDoc::CConcensusDoc(CPersistentAlignment& contig) : CItemDocument(contig, true) {}

CConcensusDoc::~CConcensusDoc()
{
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
        statusPane_ = nullptr;
        verticalBar_ = nullptr;
        consensusBar_ = nullptr;
        throw;
    }
    if (show)
        window_->Select();
    contig.Windows().Subscribe(this);
    subscribed_ = true;
    window_->SetTitleFromCString(contig.GetName().substr(0, 255).c_str());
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
    BuildBasesView();
    mapView_ = std::make_unique<RestrictionMapView>(
        window_, this, GetItem(),
        std::vector<ButtonDescriptor>{{0, kOverviewButton, std::int16_t(kCommandShowOverview), 0, "Shows the whole contig at a glance."}});
    // The overview's own row of buttons shares the strip; shown with the overview.
    overviewButtons_ = new CButtonGroupPane;
    overviewButtons_->InitButtonGroup(
        mapView_->GetStrip(), this, 8, false, false, -1,
        {{0, kBasesButton, std::int16_t(kCommandShowBases), 0, "Shows the bases."},
         {0, RestrictionMapView::kMapButton, std::int16_t(RestrictionMapView::cmdShowMapButton), 0, "Shows the restriction map."}});
    overviewButtons_->Hide();
    selection_->DeselectAll();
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
    const SInt16 consensusHeight = SInt16(GetRowHeight() + 4);
    const SInt16 rulerHeight = GetRowHeight();
    const SInt16 statusHeight = kStatusHeight;
    // The panes fill the window as it was made: a remembered or placed frame may differ from the
    // default size, and panes laid out for the default left the consensus row, the ruler, the
    // status line and the horizontal bar outside a smaller window.
    const Rect& port = GetWindowPort(window_->GetMacWindow())->portRect;
    const SInt16 lowest = SInt16(kBarWidth + consensusHeight + rulerHeight + statusHeight + 1 + GetRowHeight());
    const SInt16 windowWidth = std::max<SInt16>(SInt16(port.right - port.left), SInt16(kBarWidth + 40));
    const SInt16 windowHeight = std::max<SInt16>(SInt16(port.bottom - port.top), lowest);
    const SInt16 paneWidth = SInt16(windowWidth - kBarWidth - 1);
    const SInt16 rowsHeight = SInt16(windowHeight - kBarWidth - consensusHeight - rulerHeight - statusHeight - 1);

    // The bars come first: the window deletes its panes in the order they were made, and a bar
    // unbinds its panes as it goes, so it must go while they are still there.
    verticalBar_ = new CScrollControl32(window_, this, 1, rowsHeight, paneWidth, 0);
    consensusBar_ = new CConcensusScrollControl(window_, this, paneWidth, 0, SInt16(windowHeight - kBarWidth));
    // The fragment names on the left, the rows, the ruler and the consensus row on the right of
    // one divider; the status line runs under both.
    const SInt16 splitHeight = SInt16(rowsHeight + rulerHeight + 1 + consensusHeight);
    splitPane_ = new CHSplitPane;
    splitPane_->InitHSplitPane(window_, this, paneWidth, splitHeight, 0, 0, kNamesMinimumSplit, kNamesMaximumSplit,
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
    statusPane_ = new CContigAgentPane;
    statusPane_->InitAgentPane(window_, this, paneWidth, statusHeight, 0, rowsHeight + rulerHeight + 1 + consensusHeight,
                               kSizeElastic, kSizeFixedBottom, 0, false, false, false);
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
    baseList_->ScrollToCell(LongPoint{1, 0}, false);
    consensusRow_->SetFirstRow(1);
    baseNumberPane_->SetFirstRow(1);
    // The rows stand below a margin of two rows (the first visible row lies above the first
    // fragment); the names start level with them, and the vertical bar moves both from here on.
    LongPoint rowsPosition{};
    baseList_->GetCellPosition(&rowsPosition);
    namesList_->SetFirstRow(rowsPosition.v);
    verticalBar_->BindCells(namesList_, false);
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
    UpdateRowHeights();
    ReadColumnRange();
    window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

void CConcensusDoc::UpdateRowHeights()
{
    if (!baseList_)
        return;
    baseList_->SetCellSize(widestCharWidth_, GetRowHeight());
    consensusRow_->SetCellSize(widestCharWidth_, GetRowHeight());
    if (namesList_) {
        SInt16 namesWidth = 0, namesHeight = 0;
        namesList_->GetSize(&namesWidth, &namesHeight);
        namesList_->SetCellSize(std::max<SInt16>(namesWidth, 1), GetRowHeight());
    }
    if (baseNumberPane_)
        baseNumberPane_->SetCellSize(widestCharWidth_, GetRowHeight());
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
    CItemDocument::WatchSource(source);
}

void CConcensusDoc::RemoveSource(CCollaborator* source)
{
    // A fragment's link going away (or unwatching the editor itself) lands here.
    if (fragmentSources_.erase(source) == 0)
        CItemDocument::RemoveSource(source);
}

void CConcensusDoc::HandleCommand(long command)
{
    switch (command) {
    case kCommandShowOverview:
        ShowOverview();
        return;
    case kCommandShowBases:
        if (overviewShown_) {
            HideOverview();
            return;
        }
        break;
    case RestrictionMapView::cmdShowMapView:
    case RestrictionMapView::cmdShowMapButton:
        // The map hides whatever the window shows and gives back the same: the bases.
        HideOverview();
        break;
    case kCommandFindAminoAcid:
        FindAminoAcid();
        return;
    case kCommandSelectAll:
        if (selection_)
            selection_->SelectAll();
        if (overviewShown_)
            overviewPane_->InvalidateFrame();
        return;
    case kCommandDeselect:
    case kCommandDeselectAll:
        DeselectAll();
        if (overviewShown_)
            overviewPane_->InvalidateFrame();
        return;
    case kCommandInvertRows:
        if (selection_)
            selection_->InvertRowSelection();
        return;
    case kCommandRecomputeConsensus:
        RecomputeConsensus();
        return;
    case kCommandNextConflict:
    case kCommandPreviousConflict:
    case kCommandNextEdit:
    case kCommandPreviousEdit:
    case kCommandNextLowConfidence:
    case kCommandPreviousLowConfidence:
    case kCommandNextWeakColumn:
    case kCommandPreviousWeakColumn:
        (void)SelectNextOrPrevious(command);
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
        if (overviewShown_) {
            overviewPane_->ResetAndRedraw();
            return;
        }
        break;
    default:
        break;
    }
    if (mapView_ && mapView_->HandleCommand(command))
        return;
    switch (command) {
    case kCommandReAlign:
        (void)RunReAligner();
        return;
    case kCommandRedrawConsensus:
        if (consensusRow_)
            consensusRow_->InvalidateFrame();
        return;
    case kCommandRefreshView:
        RedrawBasesView();
        return;
    case CConBaseMatchTask::kCommand:
        MatchSelectedBases();
        return;
    case MultiTraceWindowHook::cmdShowSelectionTraces:
        if (MultiTraceWindowHook* traces = TheMultiTraceWindowHook())
            traces->ShowSelectionTraces(*this);
        return;
    case CContigSelection::kConsensusSelectedCommand:
        // A linked trace window would follow the consensus selection; none is linked yet.
        return;
    case kQuickFeatureCommand:
        if (selection_) {
            CContigSelection& selection = *selection_;
            const bool inRow = selection.GetKind() == CContigSelection::kFragmentBases;
            auto task = std::make_unique<QuickFeatureTask>();
            task->changed = [this] { RedrawBasesView(); };
            if (task->Init(QuickFeatureTargets(GetItem(), inRow ? selection.GetSelectedItem() : nullptr,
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
        if (!HandleMoreCommands(command))
            CItemDocument::HandleCommand(command);
    }
}

void CConcensusDoc::EnableCommands()
{
    CItemDocument::EnableCommands();
    if (mapView_)
        mapView_->EnableCommands();
    gBartender->EnableCommand(kCommandReAlign);
    gBartender->EnableCommand(kCommandShowOverview);
    gBartender->EnableCommand(kCommandShowBases);
    gBartender->EnableCommand(kCommandFindAminoAcid);
    gBartender->EnableCommand(kCommandSelectAll);
    gBartender->EnableCommand(kCommandDeselect);
    gBartender->EnableCommand(kCommandRecomputeConsensus);
    if (IsBasesViewCurrent())
        for (const long command : {kCommandNextConflict, kCommandNextEdit, kCommandNextLowConfidence, kCommandNextWeakColumn})
            gBartender->EnableCommand(command);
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
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (selection_ && selection_->GetBaseSelection(&item, &start, &end) && item && item != &GetItem())
        gBartender->EnableCommand(CConBaseMatchTask::kCommand);
    if (selection_ && selection_->GetKind() >= CContigSelection::kFragmentBases)
        gBartender->EnableCommand(kQuickFeatureCommand);
    EnableMoreCommands();
}

void CConcensusDoc::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    const bool controlOption = event && (event->modifiers & controlKey) && (event->modifiers & optionKey);
    if (overviewShown_) {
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
    if (controlOption && mapView_ && mapView_->HandleMapKey(keyCode, character))
        return;
    // Whole rows selected in the bases view: the names column answers the row keys, whichever
    // pane had the keys.
    if (IsBasesViewCurrent() && selection_ && selection_->GetKind() == CContigSelection::kRows && namesList_ &&
        !(mapView_ && mapView_->IsMapShown()) && namesList_->HandleKey(character, event))
        return;
    CItemDocument::HandleKeyDown(character, keyCode, event);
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
        CItemDocument::OnSourceChanged(source, reason, info);
        return;
    }
    if (!IsItemAttached() || !baseList_)
        return;
    const auto* notice = static_cast<const ChangeNotice*>(info);
    CPersistentAlignment* item = notice && reason != ChangeCode::kClosing ? notice->item : nullptr;
    if (!item)
        item = link->GetAlignment();
    CPersistentAlignment& contig = GetItem();
    if (item == &contig) {
        switch (reason) {
        case ChangeCode::kContents:
            ReadColumnRange();
            RedrawBasesView();
            if (overviewPane_)
                overviewPane_->ResetAndRedraw();
            break;
        case ChangeCode::kChildren:
            ReadColumnRange();
            // New rows are heard from at once; the edits made before them cannot be undone.
            SubscribeToFragments();
            PostEditTask(nullptr);
            RedrawBasesView();
            if (overviewPane_)
                overviewPane_->ResetAndRedraw();
            break;
        case ChangeCode::kRenamed:
            window_->SetTitleFromCString(contig.GetName().substr(0, 255).c_str());
            break;
        case 9: // children reordered
            baseList_->InvalidateFrame();
            if (namesList_)
                namesList_->InvalidateFrame();
            if (overviewPane_)
                overviewPane_->InvalidateFrame();
            break;
        case ChangeCode::kSelection:
            if (overviewShown_)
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
    if (reason == ChangeCode::kContents) {
        RedrawBasesView();
        if (overviewShown_)
            overviewPane_->InvalidateFrame();
    }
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

bool CConcensusDoc::SelectNextOrPrevious(long command)
{
    if (!selection_ || !IsItemAttached())
        return false;
    // Shift turns a next command round.
    if (Platform::CurrentModifiers() & shiftKey) {
        switch (command) {
        case kCommandNextConflict: command = kCommandPreviousConflict; break;
        case kCommandNextEdit: command = kCommandPreviousEdit; break;
        case kCommandNextLowConfidence: command = kCommandPreviousLowConfidence; break;
        case kCommandNextWeakColumn: command = kCommandPreviousWeakColumn; break;
        default: break;
        }
    }
    const bool forward = command == kCommandNextConflict || command == kCommandNextEdit || command == kCommandNextLowConfidence ||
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
    switch (command) {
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
        if (fragment) {
            item = fragment;
            from = std::max(start - offset + 1, 0);
        } else if (kind == CContigSelection::kRows) {
            item = firstRow;
        } else {
            item = &contig;
            from = kind == CContigSelection::kConsensus ? start + 1 : 0;
        }
        found = item && item->FindNextEdited(from, position);
        searched = true;
        break;
    case kCommandPreviousEdit:
        if (kind == CContigSelection::kConsensus) {
            item = &contig;
            found = contig.FindPrevEdited(start, position);
        } else if (kind == CContigSelection::kFragmentBases && fragment) {
            item = fragment;
            found = fragment->FindPrevEdited(start - offset, position);
        }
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
    FindAminoAcidSettings last;
    last.query = preferences.GetString("LastFindAminoAcidQuery");
    last.frames = preferences.GetInteger("LastFindAminoAcidFrames");
    // Kept however the dialog ended, so that the next opening shows it again.
    const FindAminoAcidSettings used = RunFindAminoAcidDialog(gApplication, *this, last);
    preferences.SetString("LastFindAminoAcidQuery", used.query);
    preferences.SetInteger("LastFindAminoAcidFrames", used.frames);
}

bool CConcensusDoc::FindItem(long mode, long kind, const std::string& query)
{
    return FindInContig(mode, kind, query);
}

bool CConcensusDoc::IsBasesViewCurrent() const
{
    return baseList_ != nullptr && !overviewShown_;
}

void CConcensusDoc::BuildOverviewView()
{
    LongRect frame{};
    window_->GetFrame(&frame);
    const SInt16 top = RestrictionMapView::kStripHeight;
    const SInt16 width = SInt16(frame.right - frame.left), height = SInt16(frame.bottom - frame.top - top);
    overviewScroll_ = new CScrollPane(window_, this, width, height, 0, top, kSizeElastic, kSizeElastic, false, true, true);
    overviewPane_ = new COverviewPane;
    overviewPane_->InitOverviewPane(overviewScroll_, this, selection_.get(), &GetItem(), baseList_);
    overviewScroll_->SetPanorama(overviewPane_);
    overviewScroll_->SetSteps(5, 10);
    overviewScroll_->Hide();
}

void CConcensusDoc::ShowOverview()
{
    if (overviewShown_ || !window_ || !baseList_)
        return;
    if (mapView_ && mapView_->IsMapShown())
        (void)mapView_->HandleCommand(RestrictionMapView::cmdShowBasesView);
    if (!overviewScroll_)
        BuildOverviewView();
    hiddenByOverview_.clear();
    CPane* strip = mapView_ ? mapView_->GetStrip() : nullptr;
    if (CVoidPtrArray* subviews = window_->GetSubviews())
        for (long index = 1; index <= subviews->GetCount(); ++index) {
            auto* view = static_cast<CView*>(subviews->GetItem(index));
            if (view != strip && view != overviewScroll_ && view->IsVisible()) {
                view->Hide();
                hiddenByOverview_.push_back(view);
            }
        }
    overviewShown_ = true;
    overviewScroll_->Show();
    if (mapView_)
        mapView_->GetButtons(false)->Hide();
    overviewButtons_->Show();
    if (strip)
        strip->InvalidateFrame();
    // Typing must not edit the hidden bases: the overview takes the keys (and hands on all but its own).
    SetRememberedTarget(overviewPane_);
    (void)overviewPane_->BecomeTarget(true);
    overviewPane_->ResetAndRedraw();
}

void CConcensusDoc::HideOverview()
{
    if (!overviewShown_)
        return;
    overviewScroll_->Hide();
    for (CView* view : hiddenByOverview_)
        view->Show();
    hiddenByOverview_.clear();
    overviewShown_ = false;
    overviewButtons_->Hide();
    if (mapView_) {
        mapView_->GetButtons(false)->Show();
        mapView_->GetStrip()->InvalidateFrame();
    }
    SetRememberedTarget(baseList_);
    (void)baseList_->BecomeTarget(true);
    RedrawBasesView();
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
    // The project shows the contig and its container as no longer open in an editor.
    ChangeNotice notice;
    notice.tag = kClosedNoticeTag;
    notice.item = &contig;
    contig.BroadcastChange(5, this, &notice);
    if (CPersistentAlignment* parent = contig.GetParent()) {
        notice.item = parent;
        parent->BroadcastChange(5, this, &notice);
    }
    // The panes go with the window, after this; nothing may reach them through the document.
    overviewPane_ = nullptr;
    overviewScroll_ = nullptr;
    overviewButtons_ = nullptr;
    overviewShown_ = false;
    hiddenByOverview_.clear();
    baseList_ = nullptr;
    namesList_ = nullptr;
    splitPane_ = nullptr;
    consensusRow_ = nullptr;
    baseNumberPane_ = nullptr;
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
    std::int64_t cells = 0;
    if (bases && kind == CContigSelection::kFragmentBases) {
        cells = std::int64_t(last) - first + 1;
    } else if (bases && kind == CContigSelection::kConsensus) {
        for (std::int32_t row = 1; row <= contig.CountChildren(); ++row) {
            CPersistentAlignmentData& data = *contig.GetChild(row)->GetData();
            const std::int64_t from = std::max<std::int64_t>(first, data.GetOffset());
            const std::int64_t to = std::min<std::int64_t>(last, std::int64_t(data.GetOffset()) + data.GetStoredLength(false) - 1);
            cells += std::max<std::int64_t>(0, to - from + 1);
        }
    }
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
