// The contig editor's selection: going to a column or position, selecting bases, the next and
// previous selection by kind, and the status line that describes the selection.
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

// Moves the contig editor's selection, scrolls the bases view to it, and words the status line
// that describes it. The work rests on selection_, which may be null, so the methods that use it
// test it first. Two kinds of number are in play: contig columns, and positions within one
// fragment, which become columns by adding that fragment's offset. A position resolves to a
// column, then to a place in an item, and falls back to the consensus when the item does not cover
// it. The searches work in the item's own positions and turn the hit into a column before
// selecting it. The status sentence is composed in statusText_ first and shown in the pane
// afterwards.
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

// Selects one column in the given item and brings it into view. The column is always a contig
// column, even when the item is a fragment.
void CConcensusDoc::GoToColumnInItem(std::int32_t column, CPersistentAlignment* item)
{
    if (!selection_ || !IsItemAttached())
        return;
    CPersistentAlignment& contig = GetItem();
    const bool isContig = item == &contig;
    const std::int32_t offset = !item || isContig ? 0 : item->GetData()->GetOffset();
    const std::int32_t length = item ? item->GetData()->GetStoredLength(false) : 0;
    // A null item, or one that does not reach the column, sends the request to the consensus. With
    // offset 100 and stored length 50, columns 100 to 149 stay in the fragment and column 150 goes
    // to the consensus.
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
        // This runs after the selection has scrolled, so the first and last visible columns
        // already reflect that move. The count is held to at least 1.
        const std::int32_t shown = std::max(baseList_->LastVisibleColumn() - first.h + 1, 1);
        // The margin is a fifth of the shown columns but never less than a codon. With first
        // column 200 and 100 shown it is 20, so columns 220 to 277 stay put, while column 290
        // scrolls the view to start at 241. The row passed on is the present one, so only the
        // columns move.
        const std::int32_t margin = std::max(kCodonLength, shown / 5);
        if (column < first.h + margin || column + kCodonLength - 1 > first.h + shown - 1 - margin)
            baseList_->ScrollToCell(LongPoint{first.v, std::max(column + 1 - shown / 2, 0)}, true);
    }
    if (isContig)
        RevealReferenceRow();
    RedrawBasesView();
}

// The contig's data turns the position into a column whichever item is given, so the position is
// read in the contig's numbering and not the fragment's.
void CConcensusDoc::GoToPosition(const CPosition& position, CPersistentAlignment* item)
{
    if (!IsItemAttached())
        return;
    GoToColumnInItem(GetItem().GetData()->IndexOfPosition(position, true), item);
}

void CConcensusDoc::SelectBase(CPersistentAlignment* item, std::int32_t index)
{
    SelectBaseRange(item, index, index);
}

// Both ends are inclusive and count in the item's own positions: with offset 100, 5 to 9 selects
// columns 105 to 109. The range is not checked against the item's length here. An item must be
// attached to the document, because the contig is fetched to compare with.
void CConcensusDoc::SelectBaseRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to)
{
    if (!item || !selection_)
        return;
    // A fragment's positions become contig columns; the contig's own are columns already.
    const std::int32_t offset = item == &GetItem() ? 0 : item->GetData()->GetOffset();
    selection_->SelectRange(item, from + offset, to + offset);
    if (baseList_) {
        // Child rows count from 1, so a row number below that is raised to 1 before the cell is
        // revealed.
        baseList_->RevealCell(LongPoint{std::max(selection_->RowOfItem(item), 1), from + offset}, true);
    }
}

// Takes the same inclusive item positions as SelectBaseRange, but scrolls only while the bases
// view is current. The selection itself changes in either case.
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

// The caller owns the returned task. If initialising fails, the unique_ptr destroys the task and
// the result is null.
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

// The menus are prepared before the application is asked to select next. Either step is skipped
// when its global object does not exist.
void CConcensusDoc::RepeatSelection()
{
    if (gBartender)
        gBartender->PrepareMenusForUpdate();
    if (gApplication)
        gApplication->DoSelectNext();
}

// Shift reverses only the next commands; a previous command goes backwards with or without it. The
// result is false for a command not listed here as well as when the selection reports failure.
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

// Works in three stages: choose an item and a starting position from the present selection,
// search, then select and centre the hit. Returns true only when a hit was selected.
bool CConcensusDoc::SelectNextOrPrevious(long command)
{
    if (!selection_ || !IsItemAttached())
        return false;
    // Direction matters here only for the wording of the alert when nothing is found; each case
    // below picks its own search.
    const bool forward = command == kCommandNextOfInterest || command == kCommandNextConflict || command == kCommandNextEdit || command == kCommandNextLowConfidence ||
                         command == kCommandNextWeakColumn;
    const bool needsThresholds = command == kCommandNextLowConfidence || command == kCommandPreviousLowConfidence ||
                                 command == kCommandNextWeakColumn || command == kCommandPreviousWeakColumn;
    WindowPtr window = window_ ? window_->GetMacWindow() : nullptr;
    // Low confidence and weak column searches stop with an alert when both thresholds are 0. One
    // threshold other than 0 is enough to go on.
    if (needsThresholds && LegacyPreferenceRecord().highConfidence == 0 && LegacyPreferenceRecord().lowConfidence == 0) {
        PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kNoThresholdsAlert, window, 2);
        (void)CautionAlert(kNoThresholdsAlert, nullptr);
        return false;
    }
    CPersistentAlignment& contig = GetItem();
    const std::int16_t kind = selection_->GetKind();
    const std::int32_t start = selection_->GetStart(), end = selection_->GetEnd();
    // The fragment stays null for consensus, row and empty selections, and the offset is then 0.
    CPersistentAlignment* fragment = kind == CContigSelection::kOutsideFragment || kind == CContigSelection::kFragmentBases
                                         ? selection_->GetItem()
                                         : nullptr;
    const std::int32_t offset = fragment ? fragment->GetData()->GetOffset() : 0;
    // Of several selected rows, the topmost in child order is the one searched.
    CPersistentAlignment* firstRow = nullptr;
    if (kind == CContigSelection::kRows)
        for (std::int32_t row = 1; row <= contig.CountChildren() && !firstRow; ++row)
            if (selection_->IsRowSelected(contig.GetChild(row)))
                firstRow = contig.GetChild(row);
    // Where each search looks and from which position (in that item's own positions).
    CPersistentAlignment* item = nullptr;
    std::int32_t from = 0;
    // Keeps an unknown command apart from a fruitless search: the first returns false silently,
    // the second also shows an alert.
    bool searched = false, found = false;
    std::int32_t position = 0;
    // A forward search of a read starts after the selection's start, of a row selection at the
    // first row's start, of the contig after a consensus selection and otherwise at its start.
    const auto searchForwardFrom = [&] {
        if (fragment) {
            item = fragment;
            // With offset 100 and a selection starting at column 120, the search begins at
            // fragment position 21. A selection left of the fragment, say at column 95, would give
            // -4 and is raised to 0.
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
        // For any other kind the item stays null, so the && in the callers skips the search and
        // the user gets the nothing-before alert.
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
        // Conflicts are looked for in the contig even when a read is selected, so start is used as
        // a column with no offset taken off. The >= relies on the numeric order of the selection
        // kinds.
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
        // Unlike the other forward searches, the next one continues from the end of the selection,
        // not its start. In a fragment with offset 100, a selection of columns 110 to 114 resumes
        // at position 15.
        if (fragment) {
            item = fragment;
            from = std::max((next ? end : start) - offset + 1, 0);
        } else if (kind == CContigSelection::kRows) {
            item = firstRow;
        } else {
            item = &contig;
            if (kind == CContigSelection::kConsensus) {
                // A consensus range is reduced to one column before the search, and stays so even
                // if nothing is found.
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
        // As with conflicts, only the contig is searched, and kinds below kOutsideFragment begin
        // at column 0.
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
    // The hit is in the searched item's positions, so a fragment's offset is added back: position
    // 21 with offset 100 is column 121.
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

namespace {

// Only a count of exactly 1 takes the singular, so 0 gives "0 bases".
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

// The text is remembered even when there is no pane, and an unchanged text returns before the pane
// is touched.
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
    // The text has to be in the pane before it is made standing, as the second call takes no text
    // of its own.
    statusPane_->SetCString(text.c_str());
    statusPane_->MakeTextStanding();
}

void CConcensusDoc::UpdateSelectionStatus()
{
    UpdateSelectionSentence();
    ShowStatusText();
}

// Chooses the sentence by what is selected: no base cells, a consensus range, or bases of one
// fragment. The early returns that do not clear statusText_ leave the previous sentence in place.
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
    // This also catches a base selection that covers no fragment cells, which is then described by
    // its selected rows.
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
        // The full stop of the sentence comes with the words "edit." and "edits.", so nothing is
        // added after the last count.
        const CPersistentAlignment::Composition composition = fragment->CountBaseComposition(0, length);
        statusText_ = "The selected fragment is " + Counted(length, "base", "bases") + " long, with "
                      + Counted(composition.nonStandard, "ambiguity", "ambiguities") + ", "
                      + Counted(composition.gaps, "gap", "gaps") + ", and " + Counted(composition.edited, "edit.", "edits.");
        return;
    }
    if (kind == CContigSelection::kConsensus) {
        // " fragment " ends and " bases " begins with a blank, as the sentence has always read.
        const std::string fragmentCells = std::to_string(cells) + " fragment " + (cells == 1 ? " base " : " bases ");
        // Six or more columns are given as a count, fewer by the first position alone. Columns 10
        // to 15 read as 6 consensus bases, while 10 to 14 name only the position of column 10.
        if (last - first > 4)
            statusText_ = fragmentCells + " and " + std::to_string(std::int64_t(last) - first + 1) + " consensus bases selected.";
        else
            statusText_ = fragmentCells + " at consensus position " + contig.GetPositionString(first, true);
        return;
    }
    if (!item)
        return;
    const std::int32_t length = item->GetData()->GetStoredLength(false);
    // The selection reports columns, so the offset comes off to give a zero-based index. Column
    // 120 with offset 100 is index 20, shown as "Base 21 of" the length.
    const std::int32_t index = first - item->GetData()->GetOffset();
    if (cells == 1)
        statusText_ = "Fragment base #" + item->GetPositionString(index, false) + " is selected. Base "
                      + std::to_string(std::int64_t(index) + 1) + " of " + std::to_string(length);
    else
        statusText_ = std::to_string(cells) + " of " + std::to_string(length) + " fragment bases selected.";
}
