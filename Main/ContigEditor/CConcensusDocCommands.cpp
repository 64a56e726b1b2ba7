// The contig editor's commands: the menu commands and their enabling, the keys, the gap
// optimisation and consensus commands, the view's picture for the clipboard.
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

// Gives the summary text first claim on a command while it is the view shown. It returns true only
// when it acted. False leaves the command to HandleCommand's own switches, so numbers it does not
// list lose nothing by passing through here first.
bool CConcensusDoc::HandleSummaryCommand(long command)
{
    if (!summary_ || !IsViewCurrent(View::kSummary))
        return false;
    switch (command) {
    case kCommandToggleRuler: ToggleSummaryRuler(); return true;
    case kCommandExportSummary: {
        // The case's braces give this object its lifetime: it is destroyed on the return, after
        // ExportSummary has finished, so it covers the whole export.
        const SuspendedContigEditorTimers suspended;
        (void)summary_->ExportSummary();
        return true;
    }
    // These two numbers act as further spellings of kCommandSummaryOptions. EnableCommands lists
    // the same pair, and the two places have to stay in step or the items stay grey.
    case 10004:
    case 15020:
    case kCommandSummaryOptions: (void)summary_->ShowSummaryOptions(); return true;
    default: return false;
    }
}

// Offers a command to its takers in a fixed order: the summary, the first switch, the restriction
// map, the second switch, an external run's commands, HandleMoreCommands and last the base class.
// A return ends the journey; a break in the first switch passes the command on to the map and the
// second switch.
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
        // The base map has no complementary strand, so that command does nothing in the bases
        // view. Otherwise the mode is the command's distance from kCommandNoTranslation:
        // kCommandNoTranslation + 2 gives mode 2. The summary numbers its modes differently, hence
        // the separate conversion.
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
        // Turns the command into mode 0, 1 or 2 by its distance from kCommandEditModeReplace. The
        // three command numbers must stay consecutive and in this order; EnableCommands loops over
        // them on the same assumption.
        SetEditMode(std::int32_t(command - kCommandEditModeReplace));
        return;
    // The same command has a second case further down. The overview and the coverage pane finish
    // here, while the other views break out of this switch so that the rows' heights and lists are
    // brought up to date as well, even when the summary is the view in sight.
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
    // Reached by commands the first switch does not list, and by kCommandRefreshView when neither
    // the overview nor the coverage pane took it. The map has been asked before this, so a command
    // it handles does not arrive here.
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
            // The top row has to be read before CalcVisibleCells works with the new heights, since
            // top.v is the row the names are then set to start from.
            baseList_->GetCellPosition(&top);
            baseList_->CalcVisibleCells();
            namesList_->CalcVisibleCells();
            namesList_->SetFirstRow(top.v);
            namesList_->ScrollToCell(LongPoint{top.v, 0}, false);
            if (verticalBar_) {
                // The bar is calibrated and its value computed only now, after both lists have
                // worked out their visible cells with the new row heights.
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
        // Following the consensus range needs a selection of kind kConsensus, while
        // cmdFollowSelection takes a selection of any kind. Without the trace window or a
        // selection the command is still used up here, with no effect.
        if (MultiTraceWindowHook* traces = TheMultiTraceWindowHook();
            traces && selection_ &&
            (command == MultiTraceWindowHook::cmdFollowSelection || selection_->GetKind() == CContigSelection::kConsensus))
            traces->FollowSelection(*this);
        return;
    case kInstantFeatureCommand:
        if (selection_) {
            CContigSelection& selection = *selection_;
            // Only a selection of bases inside a row names that row as the target's item; for
            // other kinds a null item is passed.
            const bool inRow = selection.GetKind() == CContigSelection::kFragmentBases;
            auto task = std::make_unique<CInstantFeatureTask>();
            // The callback holds a bare pointer to this document, so the task must not call it
            // after the document is gone.
            task->changed = [this] { RedrawBasesView(); };
            if (task->Init(InstantFeatureTargets(GetItem(), inRow ? selection.GetSelectedItem() : nullptr,
                                               [&selection](CPersistentAlignment& item, std::int32_t& first, std::int32_t& last, bool& clipped) {
                                                   std::int32_t left = 0, right = 0;
                                                   const bool found = selection.GetRangeInItem(&item, &first, &last, &left, &right);
                                                   // The item's range counts as clipped when either of
                                                   // the two extra results is non-zero: left 0 and
                                                   // right 3 give true, 0 and 0 give false.
                                                   clipped = left != 0 || right != 0;
                                                   return found;
                                               }),
                           this)) {
                // The task does its work before it is handed over, and release() passes ownership
                // to SetUndoTask. When Init fails, the unique_ptr deletes the task and SetUndoTask
                // is not called.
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

// Builds on what the base class enables and adds commands by what exists and which view is shown.
// The conditions are meant to match the branches of HandleCommand, so a new command usually needs
// an entry in both.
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
    // CopyViewPicture takes its pane from the same function, so the item is enabled exactly when
    // there is a pane to picture.
    if (PictureSource())
        gBartender->EnableCommand(kCommandCopyPicture);
    if (summary_)
        gBartender->EnableCommand(kCommandShowSummary);
    if (summary_ && IsViewCurrent(View::kSummary)) {
        // The L suffixes matter: a range-for over a braced list needs elements of one type, and
        // plain 10004 would be an int beside the long commands.
        for (const long command : {kCommandExportSummary, 10004L, 15020L, kCommandSummaryOptions, kCommandToggleRuler})
            gBartender->EnableCommand(command);
        // The menu item names what the command will do, when the texts exist.
        const std::string text = IndexedStringToString(999, summary_->IsRulerShown() ? 3 : 4);
        // An empty text leaves the item's present wording alone rather than blanking it.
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
        // Walks every number from kCommandNoTranslation to kCommandReferenceTranslation and ticks
        // the one whose distance from the first equals the pane's mode: mode 2 ticks
        // kCommandNoTranslation + 2. The ticks are set even where the item is not enabled, so an
        // old tick does not linger.
        for (long command = kCommandNoTranslation; command <= kCommandReferenceTranslation; ++command) {
            if (command != kCommandReferenceTranslation || baseMapPane_->HasReference())
                gBartender->EnableCommand(command);
            gBartender->CheckCommand(command, command - kCommandNoTranslation == baseMapPane_->GetMode());
        }
        // The summary view may have ticked this item; the base map has no such mode, so the tick
        // is taken off when the bases are shown.
        gBartender->CheckCommand(kCommandComplementaryStrand, false);
    }
    if (summary_ && IsViewCurrent(View::kSummary)) {
        // The text view's frames, the other strand among them; the reference's translation is
        // the base map's alone.
        const std::int16_t mode = summary_->GetSummaryMode();
        // The complementary strand's number lies beyond the reference's, perhaps with other
        // commands between them. The continue skips those, so this loop neither enables nor ticks
        // a command that is not a translation.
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
    // Here and below the kinds are compared by order, not by equality. The order of
    // CContigSelection's enumerators is therefore part of the rule: inserting or moving a kind
    // changes which commands are offered.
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
    // Matching starts from bases of a single read. A range on the contig itself is refused by the
    // comparison with GetItem(), and a selection without a base range fails at GetBaseSelection.
    if (selection_ && selection_->GetBaseSelection(&item, &start, &end) && item && item != &GetItem())
        gBartender->EnableCommand(CConBaseMatchTask::kCommand);
    if (selection_ && selection_->GetKind() >= CContigSelection::kFragmentBases)
        gBartender->EnableCommand(kInstantFeatureCommand);
    EnableMoreCommands();
}

// Tries the shown view's special keys first, then the space bar, the summary's options and the
// names column, and gives the base class what is left. The order decides who wins: a plain space
// repeats the selection in any view, while Control-Option-space goes on to the later handlers.
void CConcensusDoc::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // The event may be null; then no modifiers are assumed and the Control-Option branches are
    // skipped.
    const bool controlOption = event && (event->modifiers & controlKey) && (event->modifiers & optionKey);
    if (IsOverviewCurrent()) {
        if (controlOption && overviewPane_->HandleOptionKey(character, keyCode, event))
            return;
        // Enter and Return take the base rows to the selection, which the overview's frame shows.
        if (character == 3 || character == 13) {
            if (selection_ && baseList_) {
                CPersistentAlignment* item = nullptr;
                std::int32_t start = 0, end = 0;
                // A base range is tried first and reveals its own start column. The row is held to
                // at least 1, so a RowOfItem of 0 becomes 1. A read selected as a whole has no
                // base range and is revealed at its offset, the column where it begins.
                if (selection_->GetBaseSelection(&item, &start, &end) && item)
                    baseList_->RevealCell(LongPoint{std::max(selection_->RowOfItem(item), 1), start}, false);
                else if (CPersistentAlignment* row = selection_->GetSelectedItem(); row && row != &GetItem())
                    baseList_->RevealCell(LongPoint{selection_->RowOfItem(row), row->GetData()->GetOffset()}, false);
            }
            overviewPane_->InvalidateFrame();
            // The key is used up even with nothing selected. Other keys fall through to the
            // handlers below.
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
    // The base map is redrawn only for keys that came this far, since every branch above that
    // handles a key returns first. selection_ is tested again because it may be null.
    CAlignmentDocument::HandleKeyDown(character, keyCode, event);
    if (selection_)
        selection_->RedrawBaseMap();
}

void CConcensusDoc::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Repeating keys go straight to the base rows, whichever pane has the keys. With the Command
    // key held, or in another view, the base class decides. A null event counts as one without
    // Command.
    if (baseList_ && IsBasesViewCurrent() && !(event && (event->modifiers & cmdKey))) {
        baseList_->HandleAutoKey(character, keyCode, event);
        return;
    }
    CAlignmentDocument::HandleAutoKey(character, keyCode, event);
}

// Returns true only when the task could be set up. The matching runs before the task is handed to
// SetUndoTask, which takes ownership; a failed setup deletes the task here. The arrow cursor comes
// back on both paths.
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

namespace {

// What the gap optimisation reports before and after: conflicting consensus columns, gaps and
// ambiguous bases of the consensus.
std::array<std::int32_t, 3> ConsensusCounts(CPersistentAlignment& contig)
{
    const std::int32_t length = contig.GetData()->GetStoredLength(false);
    const CPersistentAlignment::Composition composition = contig.CountBaseComposition(0, length);
    // The two counts take their range differently: for 10 columns the composition is asked with 0
    // and 10, the marked columns with 0 and 9, the last column itself. RunReAligner relies on the
    // order of the results, reading the gaps from index 1.
    return {contig.CountDoublyMarked(0, length - 1), std::int32_t(composition.gaps), std::int32_t(composition.nonStandard)};
}

} // namespace

// Realigns the contig in place and reports the counts before and after. It returns false, without
// redrawing, for an item that is not a contig or when RealignContig declines. A task kept for undo
// is given up before the attempt, so a declined run loses it too.
bool CConcensusDoc::RunReAligner()
{
    CPersistentAlignment& contig = GetItem();
    if (!contig.IsContig())
        return false;
    // Rows and columns change under any task that was kept.
    PostEditTask(nullptr);
    // Keeps the waiting cursor moving. It is called between the slow steps and also passed to
    // RealignContig, which can call it during its own work.
    auto spin = [] { (void)CursorAnimator::LoadAnimation(kReAlignCursor, kReAlignCursorInterval); };
    spin();
    // Must be counted before RealignContig, which changes the contig itself and leaves nothing to
    // compare with afterwards.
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
    // The consensus is recomputed only if it held gaps before the run. The length is read afresh,
    // since realigning can add or remove columns and the earlier value may no longer fit.
    if (before[1] > 0)
        contig.RecomputeConsensusRange(0, contig.GetData()->GetStoredLength(false));
    (void)contig.GetChildExtent();
    // The column range is read again before the redraw, so that the panes do not draw with the old
    // extent. RefreshAfterRefit and ReverseComplementContig keep the same order.
    ReadColumnRange();
    RedrawBasesView();
    const std::array<std::int32_t, 3> after = ConsensusCounts(contig);
    CursorAnimator::ShowArrow();
    // The report takes six numbers, the three from before and then the three from after: {12, 30,
    // 4} and {5, 18, 4} arrive as 12, 30, 4, 5, 18, 4.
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
    // Cleared before Touch and the redraws, so that what they set off is no longer treated as part
    // of the bulk change.
    bulkUpdate_ = false;
    contig.Touch(this);
    if (overviewPane_)
        overviewPane_->ResetAndRedraw();
    // Scrolls only when the bases are in sight and something is selected; otherwise the rows stay
    // where they are.
    if (IsBasesViewCurrent() && selection_ && selection_->GetKind() != CContigSelection::kNone)
        selection_->CenterSelection(true, false);
    RedrawBasesView();
}

void CConcensusDoc::ReverseComplementContig()
{
    CPersistentAlignment& contig = GetItem();
    CAmbiguityMgr* complements = CAmbiguityMgr::Instance();
    // Without the complement table nothing can be turned round, so this leaves before the
    // selection, the kept task or the contig is touched.
    if (!complements)
        return;
    // Selected positions would name other bases afterwards: in a contig of 100 columns, column 10
    // ends up at column 89, counting from 0. The kept task is given up for the same reason, as its
    // positions belong to the old direction.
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
    // The view in sight and the bases view are both redrawn, because the reversal affects the rows
    // even while another view covers them.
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

// Mode 0 is no translation and mode 1 is the complementary strand, so the remaining commands move
// up by one: kCommandNoTranslation + 1 becomes 2 and kCommandNoTranslation + 4 becomes 5.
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
    // The upper limit also turns away the reference's translation: at a distance of 5 from
    // kCommandNoTranslation it converts to 6, and the summary is left unchanged.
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
    // Choosing the mode already shown goes back to 0: asking for 2 while 2 is shown ends with no
    // translation.
    baseMapPane_->SetMode(baseMapPane_->GetMode() == baseMapMode ? 0 : baseMapMode, true);
    // The preference takes the mode read back from the pane, not the argument, so turning a mode
    // off is stored as well.
    ThePreferenceTable().SetTranslationFrame(baseMapPane_->GetMode());
    if (baseMapSwitch_)
        baseMapSwitch_->Update();
}

void CConcensusDoc::CollectGaps(bool toTheRight)
{
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (!selection_ || selection_->GetKind() < CContigSelection::kFragmentBases || !selection_->GetBaseSelection(&item, &start, &end) || !item)
        return;
    // The selection counts in contig columns, the task in positions within the row. For a read at
    // offset 200, columns 250 to 260 become 50 to 60. The contig's own row starts at 0 and needs
    // no shift.
    const std::int32_t offset = item == &GetItem() ? 0 : item->GetData()->GetOffset();
    auto task = std::make_unique<CollectGapsTask>(item, start - offset, end - offset, toTheRight);
    // A task that moved nothing is deleted here and does not take the place of the task kept for
    // undo.
    if (task->ChangedAnything())
        SetUndoTask(task.release());
    // The whole window is marked for redrawing, whether or not a gap moved.
    if (window_)
        window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

void CConcensusDoc::SetEditMode(std::int32_t mode)
{
    // Values outside 0 to 2 are drawn in to the nearest limit, so 7 becomes 2. Both panes get the
    // limited value, which keeps them in agreement with the tick EnableCommands sets by editMode_.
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
    // The stored query and frames open the dialog, and what it returns is written back. The dialog
    // and the preferences use separate types, so a setting added to one has to be copied in both
    // directions here.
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

// Finds the pane that stands for the view shown, or null when that view has none. Both the
// enabling of the copy command and the copying itself depend on this answer, so a view added here
// gains both.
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
    // Stays null when no pane can be pictured. PutPictureOnClipboard is called all the same, and
    // its result is what the caller gets.
    PicHandle picture = nullptr;
    if (pane) {
        // The pane is prepared before its frame is converted and drawn, so that both steps work in
        // this pane's drawing state and not in that of a pane used earlier.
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
            // A Quickdraw Rect runs top, left, bottom, right in 16-bit numbers, which end at
            // 32767. The limit of 32000 prevents the cast from wrapping: a text 50000 pixels high
            // and 600 wide gives an area 32000 high and 600 wide, and the rows below that are not
            // pictured.
            area = Rect{0, 0, SInt16(std::min<std::int32_t>(height, 32000)), SInt16(std::min<std::int32_t>(width, 32000))};
        }
        picture = pane->CreatePicture(&area);
    }
    CursorAnimator::ShowArrow();
    return PutPictureOnClipboard(picture);
}
