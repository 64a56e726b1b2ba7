// The contig editor's longer commands: dissolving the contig and removing fragments from it, the
// row sorts, editors for several rows, reports and shuffled copies of the selection, the
// reference sequence switch, the web search of the selection and the selection's ends, the split
// after the selection, the trace window beside the editor, and the commands the project carries
// out for the editor (variance tables, the sequence from the consensus, the trim by evidence). The
// dispatch reaches them through HandleMoreCommands once the editor's own switch has passed.
#include "Main/ContigEditor/ContigCommandBodies.h"

#include "Main/ContigEditor/CConcensusDoc.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CBaseNumPane.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/CNamesList.h"
#include "Main/ContigEditor/COverviewPane.h"
#include "Main/ContigEditor/ContigEditorProjectLink.h"
#include "Main/ContigEditor/ContigEditorViewState.h"
#include "Main/ContigEditor/MultiTraceWindowHook.h"
#include "Main/ContigModel/BaseRangeClipboard.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/FileFormats/Export/CExport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/SeqFromConsensusPreferences.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/ToolFrontEnds/Services/BlastSearch.h"
#include "Main/Translation/Dialogs/FindFragsDialog.h"
#include "Main/Translation/Dialogs/FindItemDialog.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/ModelBound/BaseRangeExport.h"
#include "Main/UIExtensions/ModelBound/RenameItemDialog.h"
#include "Main/UIExtensions/SettingDialogs.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/PascalStrings.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// Not owned, and null until a link is installed, so each use tests it first. Without a link the
// editor falls back on its own code, as in DissolveContig, or leaves the command undone.
ContigEditorProjectLink* gProjectLink = nullptr;

constexpr long kCommandRemoveFragments = 11158, kCommandDissolve = 11159;
constexpr long kCommandSortByName = 10113, kCommandSortByDate = 10114, kCommandSortByLength = 10115,
               kCommandSortByOffset = 10118, kCommandSortByStrand = 10119, kCommandSortByHandle = 10122,
               kCommandSortSelectedFirst = 11209;
constexpr long kCommandOpenEditors = 10005;
constexpr long kCommandHistogramReport = 11177, kCommandFrequencyReport = 11178, kCommandShuffledCopies = 11179;
constexpr long kCommandReferenceSequence = 11180;
constexpr long kCommandBlast = 6080;
constexpr long kCommandCut = 18, kCommandCopy = 19, kCommandPaste = 20;
// The first two must stay consecutive: the dispatch passes command - kCommandDeleteBases to
// DeleteBases, so 15101 becomes 0 and 15102 becomes 1.
constexpr long kCommandDeleteBases = 15101, kCommandDeleteBasesForward = 15102, kCommandGapsBefore = 15106,
               kCommandGapsAfter = 15107;
constexpr long kCommandRenameRow = 11410, kCommandRenameContig = 11411, kCommandInfoWindows = 11201,
               kCommandFeatureList = 11555, kCommandAddMotif = 11888, kCommandGoToBase = 15110,
               kCommandExportTranslation = 9976, kCommandCopyTranslation = 9975, kCommandExportBases = 9978;
constexpr long kCommandExportSelectedConsensus = 19000, kCommandExportConsensus = 19001, kCommandExportContig = 19015;
constexpr long kCommandTrimToReference = 10300;
constexpr SInt16 kTrimQuestion = 1400;
constexpr long kCommandFindItem = 15555, kCommandFindSequence = 15554, kCommandFindBases = 15556;
constexpr long kCommandSelectByName = 15540, kCommandSelectByComment = 15541, kCommandSelectByLabel = 15542,
               kCommandSelectByFragmentName = 15543, kCommandSelectByFragmentNameContaining = 15544,
               kCommandSelectByEditDate = 15545;
constexpr long kCommandSelectToStart = 15136, kCommandSelectToEnd = 15137, kCommandSelectAsConsensus = 15565;
constexpr long kCommandOriginHere = 15076, kCommandSetBaseNumber = 15077;
constexpr long kCommandEditFeatures = 3600, kCommandOverviewFrames = 10038;
// 'STR#' 4101 item 2: there is no base number 0; item 6: a reference sequence is not split.
constexpr SInt16 kNumberingStrings = 4101, kNoBaseZeroString = 2, kNoSplitOfReferenceString = 6;
// The variance tables: (command, scope, comparison), the reference's two needing one.
struct VarianceCommand {
    long command;
    std::int32_t scope, comparison;
    bool needsReference;
};
// Two scopes times three comparisons, of which only comparison 1 needs a reference.
// HandleMoreCommands and EnableMoreCommands both walk this table, so a row added here is
// dispatched and enabled without further changes.
constexpr VarianceCommand kVarianceCommands[] = {
    {11162, 0, 0, false}, {11164, 0, 2, false}, {11165, 0, 1, true},
    {11172, 1, 0, false}, {11174, 1, 2, false}, {11175, 1, 1, true},
};
// These hand the contig itself to the variance table, while the commands in kVarianceCommands hand
// over the selected rows, so they have a case of their own in the dispatch.
constexpr long kCommandContigToReference = 11623, kCommandContigToReferenceTranslated = 11624;

// 'ALRT' 2500: the clipboard's text could not be read.
constexpr SInt16 kPasteFailedAlert = 2500;
constexpr SInt16 kRemoveQuestion = 2030, kDissolveQuestion = 2032, kHoleAlert = 2124, kManyWindowsQuestion = 5002;
// Change 11 on a contig: it was cut apart.
constexpr std::int32_t kContigSplitChange = 11;

// The sorts whose order Shift turns round read it here: the model's comparisons are plain
// functions, and a sort runs on the main thread from start to end.
bool gReverseSort = false;

// Negates a three-way result while gReverseSort is set. 0 stays 0, so items that tie in one
// direction also tie in the other.
std::int16_t Turned(std::int16_t order) { return gReverseSort ? std::int16_t(-order) : order; }

std::int16_t ByName(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    const int order = CollateNames(a.GetName(), b.GetName());
    // The int is reduced to its sign before it is narrowed: a value such as 65536 cast straight to
    // 16 bits would become 0 and read as a tie.
    return Turned(std::int16_t(order < 0 ? -1 : order > 0 ? 1 : 0));
}

std::int16_t ByDate(CPersistentAlignment& a, CPersistentAlignment& b)
{
    return Turned(CPersistentAlignment::CompareModificationDates(a, b));
}

std::int16_t ByLength(CPersistentAlignment& a, CPersistentAlignment& b)
{
    // SortFragments calls CacheChildDisplayLengths before it sorts with this comparison; a new
    // caller has to keep that order.
    return Turned(CPersistentAlignment::CompareDisplayLengths(a, b));
}

// The assembly handles turn round with Shift themselves.
std::int16_t ByHandle(CPersistentAlignment& a, CPersistentAlignment& b)
{
    return CPersistentAlignment::CompareAssemblyHandles(a, b);
}

// Reads the selection stored in the contig, not the editor's own, so StoreRowSelectionInContig
// must run before the sort. Selected rows come first, and within each group the offset decides.
// The result does not pass through Turned, so Shift has no effect on it.
std::int16_t SelectedFirst(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    CPersistentAlignment* contig = a.GetParent();
    // The index counts from 1, so anything above 0 means selected. An item without a parent counts
    // as unselected.
    const bool aSelected = contig && contig->IndexOfSelectedChild(a) > 0;
    const bool bSelected = contig && contig->IndexOfSelectedChild(b) > 0;
    if (aSelected != bSelected)
        return aSelected ? -1 : 1;
    return CPersistentAlignment::CompareOffsets(a, b);
}

WindowPtr PlatformWindow(CWindow* window) { return window ? window->GetMacWindow() : nullptr; }

// Without the application's link: every fragment goes to the target, in row order, and the
// emptied contig leaves its folder.
void MoveFragmentsOut(CPersistentAlignment& contig, CPersistentAlignment& target, CAlignmentList& moved)
{
    // The copied list holds a reference to each child, which keeps the raw pointers in `work`
    // valid while the children change parents, and it does not shift as the contig's own list
    // empties.
    std::vector<HXCounted<CPersistentAlignment>> children = contig.CopyChildList();
    std::vector<CPersistentAlignment*> work;
    for (const HXCounted<CPersistentAlignment>& child : children) {
        work.push_back(child.Get());
        // The caller gets the same fragments back in `moved`, in row order, to show them in the
        // project afterwards.
        moved.Append(child.Get());
    }
    contig.AdoptChildren(work, target, true);
    // Removal from the parent can drop a reference to the contig, so the caller must hold one of
    // its own; DissolveContig does.
    if (CPersistentAlignment* parent = contig.GetParent())
        parent->RemoveChild(&contig, true, true);
}

// The project's top level: the assembly's root when the project has set one, else the top of
// the contig's own folders.
CPersistentAlignment& ProjectTopLevel(CPersistentAlignment& contig)
{
    if (HasAssemblyProjectRoot())
        return GetAssemblyProjectRoot();
    CPersistentAlignment* top = &contig;
    // Climbs until an item has no parent. A contig that lies in no folder is therefore its own top
    // level.
    while (CPersistentAlignment* parent = top->GetParent())
        top = parent;
    return *top;
}

// The find dialogs ask the editor through these: a row by name (15555), the rows holding bases or
// named so (15554, 15540-15545), the bases themselves (15556).
class EditorFindTarget : public ItemSearchTarget, public ItemSelectTarget, public BaseFindTarget {
public:
    // Keeps only a reference to the editor, so a target must not outlive it. OpenFindDialog makes
    // one on the stack for the time of a dialog.
    explicit EditorFindTarget(CConcensusDoc& editor) : editor_(editor) {}
    bool FindItem(long kind, long, const std::string& text) override
    {
        // The dialog's own mode argument is ignored: a search for an item always goes by name.
        return editor_.FindInContig(kind, FOUR_CHAR_CODE("NAME"), text);
    }
    std::int32_t SelectMatching(long action, long criterion, const std::string& text, long secondCriterion,
                                const std::string& secondText) override
    {
        return editor_.SelectByCriterion(action, criterion, text, secondCriterion, secondText);
    }
    bool FindBases(long kind, long searchMode, const std::string& letters) override
    {
        return editor_.FindInContig(kind, searchMode, letters);
    }

private:
    CConcensusDoc& editor_;
};

} // namespace

std::string DissolveContigQuestion(bool reviewing)
{
    return std::string("You are about to dissolve this contig assembly") + (reviewing ? " and end your review session" : "") +
           ".  Are you sure you really want to do this?";
}

std::string RemoveFragmentsQuestion(std::int32_t count, std::int32_t children, bool reviewing)
{
    std::string question = "You are about to remove " + std::to_string(count) + " sequence fragment(s) from this contig.";
    // True when one fragment or none would stay. Of 5 children, removing 4 adds the sentence and
    // removing 3 does not. RemoveSelectedFragments decides by children - count <= 1, which is the
    // same condition; the two must change together or the question misleads.
    if (count >= children - 1)
        question += std::string("  This will dissolve the contig") + (reviewing ? " and end your review session." : ".");
    return question + "  Are you sure you really want to do this?";
}

std::string ContigHoleWarning(bool reviewing)
{
    std::string warning = "Removing the sequence fragments that you have selected will result in a contig that has a "
                          "hole in the middle.  If you proceed with this action, the contig will be seperated into "
                          "smaller contiguous pieces";
    warning += reviewing ? " and your review session will be ended." : ".";
    // 255 bytes is the most that the length byte of a Pascal string can count, so a longer text is
    // cut here.
    if (warning.size() > 255)
        warning.resize(255);
    return warning;
}

// Hands back the link that was there, so that a caller can put it back later. Passing null removes
// the link; neither the old nor the new one is deleted here.
ContigEditorProjectLink* InstallContigEditorProjectLink(ContigEditorProjectLink* link)
{
    ContigEditorProjectLink* previous = gProjectLink;
    gProjectLink = link;
    return previous;
}

ContigEditorProjectLink* TheContigEditorProjectLink() { return gProjectLink; }

bool ConfirmReferenceSequenceEdit(const CConcensusDoc* editor)
{
    // Without an editor, or without a link to ask, the sequence counts as not under review and the
    // sentence about the Variance Table is left out.
    const bool reviewing = editor && gProjectLink && gProjectLink->IsReviewing(*editor);
    return StandardAlertFromString(kAlertCautionAlert, true, true,
                                   std::string("This sequence is a reference sequence.  ") +
                                       (reviewing ? "If you edit it then the Contig will be removed from the Variance Table the "
                                                    "next time it is refreshed.  "
                                                  : "") +
                                       "Are you sure you want to edit it?");
}

// Action 1 stops the overview animation of every open contig editor and 0 resumes it. Any other
// value does nothing. The result is 0 in all cases, so it tells the caller nothing.
std::int32_t SuspendContigEditorTimers(std::int32_t action)
{
    if (action != 0 && action != 1)
        return 0;
    ForEachOpenContigEditor([action](CConcensusDoc& editor) {
        COverviewPane* overview = editor.GetOverviewPane();
        // An editor may have no overview pane, and a pane may have no animation; both cases are
        // passed over.
        if (COverviewAnimation* animation = overview ? overview->GetAnimation() : nullptr) {
            if (action == 1)
                animation->Stop();
            else
                animation->Resume();
        }
    });
    return 0;
}

// True means that the command belongs here, even if nothing came of it, for example because
// nothing fitting was selected or the person cancelled. False means that the command is unknown
// here or that the document has no item, and leaves it to the caller.
bool CConcensusDoc::HandleMoreCommands(long command)
{
    // The cases below use GetItem freely, so a document without its item must not get past this
    // point.
    if (!IsItemAttached())
        return false;
    switch (command) {
    case kCommandDissolve:
        DissolveContig(true);
        return true;
    case kCommandRemoveFragments:
        RemoveSelectedFragments();
        return true;
    case kCommandSortByName:
    case kCommandSortByDate:
    case kCommandSortByLength:
    case kCommandSortByOffset:
    case kCommandSortByStrand:
    case kCommandSortByHandle:
    case kCommandSortSelectedFirst:
        // Shift is read at the moment the command runs and handed on as the wish for reversed
        // order.
        SortFragments(command, (Platform::CurrentModifiers() & shiftKey) != 0);
        return true;
    case kCommandOpenEditors:
        OpenEditorsForSelection(nullptr);
        return true;
    case kCommandHistogramReport:
        WriteHistogramReportForSelection();
        return true;
    case kCommandFrequencyReport:
        WriteBaseFrequencyReportForSelection();
        return true;
    case kCommandShuffledCopies:
        AddShuffledCopiesOfSelection();
        return true;
    case kCommandReferenceSequence:
        ToggleReferenceSequence();
        return true;
    case kCommandCallSecondaryPeaks:
        CallSecondaryPeaks();
        return true;
    case kCommandBlast:
        BlastSelection();
        return true;
    case kCommandCopy:
        CopySelectedBases();
        return true;
    case kCommandCut:
        // The bases are deleted only after the copy succeeded. Otherwise a failed read would take
        // them out of the row without leaving them on the clipboard.
        if (CopySelectedBases() && BasesPaneOfSelection())
            (void)BasesPaneOfSelection()->DeleteBases(0, true);
        return true;
    case kCommandPaste:
        PasteBases();
        return true;
    case kCommandDeleteBases:
    case kCommandDeleteBasesForward:
        if (BasesPaneOfSelection())
            (void)BasesPaneOfSelection()->DeleteBases(std::int16_t(command - kCommandDeleteBases), true);
        return true;
    case kCommandGapsBefore:
    case kCommandGapsAfter:
        if (baseList_)
            (void)baseList_->InsertGaps(std::int16_t(command == kCommandGapsBefore ? 2 : 3), true);
        return true;
    case kCommandRenameRow:
    case kCommandRenameContig: {
        // Starts from the contig, which stays the target for kCommandRenameContig and also for
        // kCommandRenameRow when no whole row is selected. With several rows the first in contig
        // order is taken.
        CPersistentAlignment* item = &GetItem();
        if (command == kCommandRenameRow && selection_ && selection_->GetKind() == CContigSelection::kRows)
            if (const std::vector<CPersistentAlignment*> rows = GetSelectedItems(); !rows.empty())
                item = rows.front();
        // The panes that list names are redrawn here only when a row was renamed, and only the one
        // on show: the overview if it is current, else the names list.
        if (RenameItemWithDialog(item) && item != &GetItem()) {
            if (IsOverviewCurrent() && overviewPane_)
                overviewPane_->InvalidateFrame();
            else if (namesList_)
                namesList_->InvalidateFrame();
        }
        return true;
    }
    case kCommandInfoWindows:
        OpenInfoWindows();
        return true;
    case kCommandFeatureList: {
        // With rows or bases selected this is the first row or the item that holds the bases; with
        // neither it is the contig.
        const std::vector<CPersistentAlignment*> rows = GetSelectedItems();
        (rows.empty() ? GetItem() : *rows.front()).Windows().ShowFeatureList();
        return true;
    }
    case kCommandAddMotif:
        AddSelectionAsMotif();
        return true;
    case kCommandGoToBase:
        GoToBaseDialog();
        return true;
    case kCommandEditFeatures:
        EditFeaturesOfSelection();
        return true;
    case kCommandOverviewFrames:
        if (overviewPane_) {
            // The exclusive or turns the reading frames on if they were off and off if they were
            // on, and leaves the other option bits alone.
            overviewPane_->SetOptions(std::uint16_t(overviewPane_->GetOptions() ^ COverviewPane::kShowReadingFrames));
            overviewPane_->InvalidateFrame();
        }
        return true;
    case kCommandOriginHere:
    case kCommandSetBaseNumber:
        SetNumberingOriginAtSelection(command == kCommandSetBaseNumber);
        return true;
    case kCommandExportTranslation:
    case kCommandCopyTranslation:
    case kCommandExportBases: {
        const SuspendedContigEditorTimers suspended;
        CPersistentAlignment* item = nullptr;
        // `last` starts below `first`, so a range that was never filled in reads as empty and
        // fails the test that follows.
        std::int32_t start = 0, end = 0, first = 0, last = -1;
        if (!selection_ || !selection_->GetBaseSelection(&item, &start, &end) || !item ||
            !selection_->GetRangeInItem(item, &first, &last, nullptr, nullptr) || last < first)
            return true;
        // Both ways take a first position and a count within the item, not contig columns:
        // positions 20 to 29 give a count of 10.
        if (command == kCommandExportBases) {
            if (!ExportBaseRange(*item, first, last - first + 1))
                ShowMessageAlertString("The selected bases could not be exported.");
        } else {
            (void)item->Windows().ExportProteinTranslation(first, last - first + 1, 0, command == kCommandExportTranslation);
        }
        return true;
    }
    case kCommandExportSelectedConsensus:
    case kCommandExportConsensus:
    case kCommandExportContig: {
        const SuspendedContigEditorTimers suspended;
        if (command == kCommandExportSelectedConsensus)
            ExportSelectedConsensus();
        else if (command == kCommandExportConsensus)
            ExportContigConsensus();
        else
            ExportContig();
        return true;
    }
    case kCommandSplitAfterSelection:
        SplitAfterSelection();
        return true;
    case kCommandSequenceFromConsensus:
        SequenceFromConsensus();
        return true;
    case kCommandTrimEndsByEvidence:
        TrimEndsWithLog();
        return true;
    case kCommandContigToReference:
    case kCommandContigToReferenceTranslated:
        // Without a link or a reference nothing opens, yet the command still counts as handled.
        // EnableMoreCommands offers it under the reference condition only.
        if (TheContigEditorProjectLink() && GetItem().GetReferenceItem()) {
            CAlignmentList contig;
            contig.Append(&GetItem());
            (void)TheContigEditorProjectLink()->OpenVarianceTable(3, contig, command == kCommandContigToReference ? 0 : 1);
        }
        return true;
    case kCommandTrimToReference:
        if (ConfirmTrimToReference()) {
            // Kept edits are closed first, since they name positions that the trim is about to
            // change.
            PostEditTask(nullptr);
            // The contig is held for the length of the trim, so that it stays valid even if the
            // call takes it out of its folder.
            HXCounted<CPersistentAlignment> contig = HXCounted<CPersistentAlignment>::Share(&GetItem());
            (void)contig->TrimToReference(ProjectTopLevel(*contig));
            // Asked again after the trim, because RefreshAfterTrim reads the document's item.
            if (!IsItemAttached())
                return true;
            RefreshAfterTrim();
            if (selection_)
                selection_->DeselectAll();
        }
        return true;
    case kCommandFindItem:
    case kCommandFindSequence:
    case kCommandFindBases:
    case kCommandSelectByName:
    case kCommandSelectByComment:
    case kCommandSelectByLabel:
    case kCommandSelectByFragmentName:
    case kCommandSelectByFragmentNameContaining:
    case kCommandSelectByEditDate:
        OpenFindDialog(command);
        return true;
    case kCommandSelectToStart:
    case kCommandSelectToEnd:
    case kCommandSelectAsConsensus: {
        CPersistentAlignment* item = nullptr;
        std::int32_t start = 0, end = 0;
        if (!selection_ || !selection_->GetBaseSelection(&item, &start, &end) || !item)
            return true;
        // The three cases keep different ends of the selection. With columns 40 to 60 selected,
        // the first selects the same columns in the consensus, the second asks for 0 to 60, and
        // the last asks for 40 to the contig's final column.
        if (command == kCommandSelectAsConsensus)
            selection_->SelectConsensusRange(start, end);
        else if (command == kCommandSelectToStart)
            selection_->SelectRange(item, 0, end);
        else
            selection_->SelectRange(item, start, GetItem().GetData()->GetStoredLength(false) - 1);
        selection_->ScrollToSelection(true, false);
        return true;
    }
    default:
        // What is left may be one of the variance commands. A command that matches no row of the
        // table is not handled here.
        for (const VarianceCommand& variance : kVarianceCommands)
            if (variance.command == command) {
                ReviewVariance(variance.scope, variance.comparison);
                return true;
            }
        return false;
    }
}

// The conditions mirror what the handlers test for themselves. When a handler's precondition
// changes, the matching line here has to follow, or the menu offers a command that does nothing.
void CConcensusDoc::EnableMoreCommands()
{
    if (!gBartender || !IsItemAttached())
        return;
    // Without a selection object the kind counts as kNone and the rows as 0, so the commands that
    // need neither are still offered.
    const std::int16_t kind = selection_ ? selection_->GetKind() : std::int16_t(CContigSelection::kNone);
    const std::int32_t rows = selection_ ? selection_->CountSelectedRows() : 0;
    gBartender->EnableCommand(kCommandDissolve);
    for (const long command : {kCommandSortByName, kCommandSortByDate, kCommandSortByLength, kCommandSortByOffset,
                               kCommandSortByStrand, kCommandSortByHandle})
        gBartender->EnableCommand(command);
    if (kind == CContigSelection::kRows && rows > 0) {
        gBartender->EnableCommand(kCommandRemoveFragments);
        gBartender->EnableCommand(kCommandSortSelectedFirst);
        gBartender->EnableCommand(kCommandOpenEditors);
    }
    // These take the selection's items or interval, which without a row selection is the contig
    // itself: there is always something to take.
    for (const long command : {kCommandHistogramReport, kCommandFrequencyReport, kCommandShuffledCopies, kCommandBlast})
        gBartender->EnableCommand(command);
    // ToggleReferenceSequence accepts exactly one row, so the command is offered for one. The
    // check mark shows whether that row is the reference now, which is the state the command will
    // turn round.
    if (kind == CContigSelection::kRows && rows == 1) {
        gBartender->EnableCommand(kCommandReferenceSequence);
        CPersistentAlignment* row = selection_->GetSelectedItem();
        gBartender->CheckCommand(kCommandReferenceSequence, row && row->GetData()->IsReferenceSequence());
    }
    // Kinds are compared by their order: from kOutsideFragment on, the selection names columns,
    // and from kFragmentBases on, it covers bases. A new kind must be placed with these
    // comparisons in mind, here and in the methods below.
    if (kind >= CContigSelection::kOutsideFragment)
        for (const long command : {kCommandSelectToStart, kCommandSelectToEnd, kCommandSelectAsConsensus, kCommandPaste,
                                   kCommandOriginHere, kCommandSetBaseNumber})
            gBartender->EnableCommand(command);
    for (const long command : {kCommandFindItem, kCommandFindSequence, kCommandFindBases, kCommandSelectByName,
                               kCommandSelectByComment, kCommandSelectByLabel, kCommandSelectByFragmentName,
                               kCommandSelectByFragmentNameContaining, kCommandSelectByEditDate})
        gBartender->EnableCommand(command);
    gBartender->EnableCommand(kCommandTrimToReference);
    gBartender->EnableCommand(kCommandTrimEndsByEvidence);
    gBartender->EnableCommand(kCommandSequenceFromConsensus);
    if (CanSplitAfterSelection())
        gBartender->EnableCommand(kCommandSplitAfterSelection);
    const bool hasReference = GetItem().GetReferenceItem() != nullptr;
    // ReviewVariance opens a table only for selected rows, so rows are needed here too. The
    // commands marked needsReference also wait for the contig to have a reference.
    if (kind == CContigSelection::kRows && rows > 0)
        for (const VarianceCommand& variance : kVarianceCommands)
            if (!variance.needsReference || hasReference)
                gBartender->EnableCommand(variance.command);
    if (hasReference) {
        gBartender->EnableCommand(kCommandContigToReference);
        gBartender->EnableCommand(kCommandContigToReferenceTranslated);
    }
    if (CanCallSecondaryPeaks())
        gBartender->EnableCommand(kCommandCallSecondaryPeaks);
    gBartender->EnableCommand(kCommandExportConsensus);
    gBartender->EnableCommand(kCommandExportContig);
    if (kind == CContigSelection::kRows && rows > 0)
        gBartender->EnableCommand(kCommandExportSelectedConsensus);
    if (overviewPane_)
        gBartender->EnableCommand(kCommandOverviewFrames);
    // EditFeaturesOfSelection finds an item only for these two kinds; a consensus selection would
    // leave it with nothing to edit.
    if (kind == CContigSelection::kFragmentBases || (kind == CContigSelection::kRows && rows > 0))
        gBartender->EnableCommand(kCommandEditFeatures);
    for (const long command : {kCommandRenameContig, kCommandInfoWindows, kCommandFeatureList, kCommandGoToBase, kCommandAddMotif})
        gBartender->EnableCommand(command);
    // With several rows selected it would not be clear which one is meant. Without a row selection
    // the command renames the contig, so it stays available.
    if (kind != CContigSelection::kRows || rows == 1)
        gBartender->EnableCommand(kCommandRenameRow);
    if (kind >= CContigSelection::kFragmentBases)
        for (const long command : {kCommandExportTranslation, kCommandCopyTranslation, kCommandExportBases})
            gBartender->EnableCommand(command);
    // Whole rows copy their first row's bases (the selection's interval), so Copy is there for them
    // too; Ctrl+C would otherwise reach the rows as a typed base.
    if (kind == CContigSelection::kRows && rows > 0)
        gBartender->EnableCommand(kCommandCopy);
    if (kind >= CContigSelection::kFragmentBases)
        for (const long command : {kCommandCut, kCommandCopy, kCommandDeleteBases, kCommandDeleteBasesForward,
                                   kCommandGapsBefore, kCommandGapsAfter})
            gBartender->EnableCommand(command);
}

// The consensus row has a pane of its own, used only while the consensus is selected. All other
// cases get the pane of the fragment rows, which may be null, so callers test the result.
CBaseDisplayPane* CConcensusDoc::BasesPaneOfSelection() const
{
    if (consensusRow_ && selection_ && selection_->GetKind() == CContigSelection::kConsensus)
        return consensusRow_;
    return baseList_;
}

// ---- windows and dialogs of the selection ----

void CConcensusDoc::OpenInfoWindows()
{
    // GetSelectedItems would also report the item of a base selection. The test for kRows keeps
    // that out, so bases selected in a fragment still open the contig's info window.
    const std::vector<CPersistentAlignment*> rows =
        selection_ && selection_->GetKind() == CContigSelection::kRows ? GetSelectedItems() : std::vector<CPersistentAlignment*>{};
    if (rows.empty()) {
        GetItem().Windows().ShowInfoWindow();
        return;
    }
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    // Up to three windows open without a question; from four on the person is asked, unless that
    // question was switched off. OpenEditorsForSelection shares both the limit and the preference.
    if (rows.size() > 3 && !preferences.GetDontShowAgainOpenMultipleWindows()) {
        bool dontAskAgain = false;
        const std::string question =
            "Do you want to open an info window for each of the " + std::to_string(rows.size()) + " selected items?";
        if (!AskQuestionWithCheckbox(kManyWindowsQuestion, PlatformWindow(window_), &dontAskAgain, true, question))
            return;
        // Reached only after a yes: a tick in the box together with a refusal is not remembered.
        if (dontAskAgain)
            preferences.SetDontShowAgainOpenMultipleWindows();
    }
    // Every row is held before the first window opens, so that the later pointers stay valid
    // whatever opening a window sets off.
    std::vector<HXCounted<CPersistentAlignment>> held;
    for (CPersistentAlignment* row : rows)
        held.push_back(HXCounted<CPersistentAlignment>::Share(row));
    for (const HXCounted<CPersistentAlignment>& row : held)
        row->Windows().ShowInfoWindow();
}

void CConcensusDoc::AddSelectionAsMotif()
{
    // Brought forward, so that the person sees the motif arrive (the manager is made hidden at
    // start-up).
    ShowMotifManager(gApplication);
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0, first = 0, last = -1;
    // The manager is tested after ShowMotifManager. `last` starts at -1, so an unfilled range
    // counts 0 bases, and a single base is too short as well: a motif needs two.
    if (!TheMotifManager || !selection_ || !selection_->GetBaseSelection(&item, &start, &end) || !item ||
        !selection_->GetRangeInItem(item, &first, &last, nullptr, nullptr) || last - first + 1 < 2)
        return;
    // A motif is at most 50 bases: a longer selection gives its first 50.
    const std::int32_t count = std::min(last - first + 1, std::int32_t(50));
    // One code per base, read from the item's own positions. If the read fails, no motif is added.
    std::vector<std::uint8_t> codes(std::size_t(count), 0);
    if (item->GetData()->ReadBases(codes.data(), first, count, false))
        TheMotifManager->AddMotifText(codes.data(), count);
}

void CConcensusDoc::GoToBaseDialog()
{
    // The item whose numbering the dialog speaks: the contig, unless bases or a place in a
    // fragment are selected or whole rows are, in which case the first selected row counts.
    CPersistentAlignment* item = &GetItem();
    std::int32_t first = 0, last = 0;
    if (selection_ && selection_->GetKind() >= CContigSelection::kOutsideFragment) {
        CPersistentAlignment* selected = nullptr;
        std::int32_t start = 0, end = 0;
        // `first` and `last` are positions within the item, not contig columns; they fill the
        // dialog's fields and are passed on when the typed text is parsed. If there is no range
        // they go back to 0.
        if (selection_->GetBaseSelection(&selected, &start, &end) && selected) {
            item = selected;
            if (!selection_->GetRangeInItem(item, &first, &last, nullptr, nullptr))
                first = last = 0;
        }
    } else if (selection_ && selection_->GetKind() == CContigSelection::kRows) {
        if (const std::vector<CPersistentAlignment*> rows = GetSelectedItems(); !rows.empty())
            item = rows.front();
    }
    Str255 fromText, toText;
    (void)StringToPascal(item->GetPositionString(first, false), fromText);
    (void)StringToPascal(item->GetPositionString(last, false), toText);
    // The dialog gets these buffers and they are read after it is gone, so they must belong to
    // this method and not to the dialog.
    char from[256] = {}, to[256] = {};
    auto dialog = std::make_unique<CGotoBaseDialog>(gApplication, this, from, to, fromText, toText, true);
    // A result of 101 ends the command and leaves the selection as it was.
    if (dialog->RunModal(100) == 101)
        return;
    const bool fromEmpty = dialog->IsStartEmpty(), toEmpty = dialog->IsEndEmpty();
    dialog.reset();
    // Two empty fields ask for nothing. The item and the selection are tested again because the
    // dialog ran in between.
    if ((fromEmpty && toEmpty) || !IsItemAttached() || !selection_)
        return;
    CPersistentAlignmentData& data = *item->GetData();
    // One empty field takes the text of the other, so a single number selects a single base: 120
    // with the second field empty goes from 120 to 120.
    const std::string firstText = fromEmpty ? std::string(to) : std::string(from);
    std::int32_t goFrom = data.ParsePosition(firstText, true, first);
    std::int32_t goTo = data.ParsePosition(toEmpty ? firstText : std::string(to), true, goFrom);
    if (item != &GetItem()) {
        // ParsePosition gives positions within the fragment, and SelectRange wants contig columns.
        // Position 19 in a fragment at offset 200 becomes column 219. The contig's own positions
        // are columns already.
        goFrom += data.GetOffset();
        goTo += data.GetOffset();
    }
    // The fields may be filled in either order; the selection needs the smaller column first.
    if (goFrom > goTo)
        std::swap(goFrom, goTo);
    selection_->SelectRange(item, goFrom, goTo);
    selection_->RevealSelection();
}

// ---- the feature editor ----

namespace {

// The editor's base selection as the feature editor keeps it in step: a new feature starts on the
// selected bases, and the feature the editor shows is selected here.
class ContigFeatureEditorPeer : public FeatureEditorPeer {
public:
    // Refers to the editor's selection without owning it. EditFeaturesOfSelection keeps the peer
    // on the stack for as long as the dialog runs.
    explicit ContigFeatureEditorPeer(CContigSelection& selection) : selection_(selection) {}

    bool FeatureEditorSelection(CPersistentAlignment& item, std::int32_t& first, std::int32_t& last) override
    {
        CPersistentAlignment* selected = nullptr;
        std::int32_t start = 0, end = 0;
        // Answers only for bases selected in the very item whose features are edited. A selection
        // in another row has positions that mean nothing there.
        if (selection_.GetKind() != CContigSelection::kFragmentBases ||
            !selection_.GetBaseSelection(&selected, &start, &end) || selected != &item)
            return false;
        const std::int32_t offset = item.GetData()->GetOffset();
        // Contig columns become positions in the item: with offset 100, columns 130 to 140 are
        // positions 30 to 40. FeatureEditorShowBases adds the same offset on the way back.
        first = start - offset;
        last = end - offset;
        return true;
    }

    void FeatureEditorShowBases(CPersistentAlignment& item, std::int32_t first, std::int32_t last) override
    {
        const std::int32_t offset = item.GetData()->GetOffset();
        selection_.SelectRange(&item, first + offset, last + offset);
        selection_.RevealSelection();
    }

private:
    CContigSelection& selection_;
};

} // namespace

void CConcensusDoc::EditFeaturesOfSelection()
{
    if (!selection_)
        return;
    CPersistentAlignment* item = nullptr;
    // Bases selected in a fragment name that fragment and whole rows name their first; every other
    // kind leaves `item` null, and nothing opens.
    if (selection_->GetKind() == CContigSelection::kFragmentBases) {
        std::int32_t start = 0, end = 0;
        (void)selection_->GetBaseSelection(&item, &start, &end);
    } else if (selection_->GetKind() == CContigSelection::kRows) {
        const std::vector<CPersistentAlignment*> rows = GetSelectedItems();
        item = rows.empty() ? nullptr : rows.front();
    }
    if (!item)
        return;
    // Held while the dialog runs, since the editor could lose the row in that time and the item is
    // still in use.
    HXCounted<CPersistentAlignment> held = HXCounted<CPersistentAlignment>::Share(item);
    // The ruler numbers the item's own bases while its features are edited by their numbers.
    if (baseNumberPane_ && item != &GetItem())
        baseNumberPane_->SetNumberingItem(item->GetData()->GetOffset(), item);
    ContigFeatureEditorPeer peer(*selection_);
    OpenFeatureEditorDialog(item, this, baseList_, &peer);
    // Puts the ruler back on the contig, with offset 0, after the fragment's numbering was shown.
    // If the document lost its item meanwhile, there is nothing to number.
    if (baseNumberPane_ && IsItemAttached())
        baseNumberPane_->SetNumberingItem(0, &GetItem());
}

// ---- the origin of the base numbering ----

void CConcensusDoc::SetNumberingOriginAtSelection(bool askForNumber)
{
    CPersistentAlignment& contig = GetItem();
    // The selection's first column in the contig's columns, whichever row holds it.
    CPersistentAlignment* selected = nullptr;
    std::int32_t column = 0, lastColumn = 0;
    if (!selection_ || selection_->GetKind() < CContigSelection::kOutsideFragment ||
        !selection_->GetBaseSelection(&selected, &column, &lastColumn))
        return;
    CPersistentAlignment* reference = contig.GetReferenceItem();
    // In a contig with a reference, the reference carries the numbering and is the item changed
    // below; otherwise it is the contig itself.
    CPersistentAlignment& numbering = reference ? *reference : contig;
    CPersistentAlignmentData& contigData = *contig.GetData();
    // A contig numbered by nothing yet starts from its own strand's numbering.
    if (!contigData.HasNumbering())
        contigData.SetComplementedFlag(0);
    bool reversed = numbering.GetData()->GetDBRecord()->GetNumberingReversed();
    // A position text may have a second number after a dot. Only the first is used: 12.3 leaves
    // `current` at 12. Text without a number leaves it at 0.
    long current = 0, inserted = 0;
    (void)std::sscanf(contig.GetPositionString(column, false).c_str(), "%ld.%ld", &current, &inserted);
    // Without the dialog the selected column simply becomes base 1, and the direction stays as it
    // is.
    std::int32_t number = 1;
    if (askForNumber) {
        auto dialog = std::make_unique<CSetBaseNumberDialog>(gApplication, this, std::int32_t(current), reversed);
        if (dialog->RunModal(100) != 100 || dialog->IsNumberEmpty())
            return;
        const std::int32_t typed = dialog->GetNumber();
        const bool typedReversed = dialog->IsChecked();
        dialog.reset();
        // The same number in the same direction would change nothing, so the method ends before it
        // asks about the reference or touches an item.
        if (typed == current && typedReversed == reversed)
            return;
        // Numbering runs from -1 straight to 1, so 0 names no base and is refused with a message.
        if (typed == 0) {
            (void)ShowIndexedStringAlert(kNumberingStrings, kNoBaseZeroString);
            return;
        }
        number = typed;
        reversed = typedReversed;
    }
    if (!IsItemAttached())
        return;
    // For a contig without a reference the index is the column itself. Below, it becomes a
    // position within the reference: column 250 with the reference at offset 200 is index 50.
    std::int32_t index = column;
    if (reference && reference != &contig) {
        ContigEditorProjectLink* link = TheContigEditorProjectLink();
        const std::string question =
            std::string("Consensus numbering is currently based on a reference sequence.  Do you want to make a "
                        "corresponding adjustment to that reference sequence?  ") +
            (link && link->IsReviewing(*this) ? "If so, the contig will be removed from the Variance Table the next "
                                                "time it is refreshed."
                                              : "(Otherwise no change will be made.)");
        if (!ConfirmAlertWithButtonsString(question, "OK", "Cancel", false, kAlertCautionAlert))
            return;
        index = column - reference->GetData()->GetOffset();
    }
    CPersistentAlignmentData& data = *numbering.GetData();
    // The direction is stored before the origin is worked out, because the formula below asks the
    // data which way it is numbered.
    data.GetDBRecord()->SetNumberingReversed(reversed);
    // The column's own number, counted from 0 for base 1; numbers skip 0, so a negative number
    // is its own count (-1 stands just before base 1).
    const std::int64_t count = number > 0 ? std::int64_t(number) - 1 : std::int64_t(number);
    // A reference sequence does not number its gaps; the origin is the index that carries base 1.
    const std::int64_t gaps = data.IsReferenceSequence() ? data.CountGapsBefore(index) : 0;
    // Forward, index 50 without gaps and the number 10 give a count of 9 and origin 41, so index
    // 41 carries base 1 and index 50 carries 10. Backward, the origin is 59. With 4 gaps before
    // the index, the forward origin is 37. For -1 the count is -1, and the forward origin 51 lies
    // just after the column.
    const std::int64_t origin = data.IsNumberedForward() ? index - gaps - count : index - gaps + count;
    data.SetNumberingOrigin(std::int32_t(origin), 0);
    numbering.Touch(this);
    // The ruler has to be redrawn by hand here, as its numbers change although no base does.
    if (baseNumberPane_)
        baseNumberPane_->InvalidateFrame();
    statusText_ = "Origin base changed.";
    ShowStatusText();
}

// ---- trimming to the reference ----

bool CConcensusDoc::ConfirmTrimToReference()
{
    CPersistentAlignment& contig = GetItem();
    CPersistentAlignment* reference = contig.GetReferenceItem();
    // Without a reference there is nothing to trim to. The person is told how to choose one, and
    // the false result stops the command.
    if (!reference) {
        ShowMessageAlertString("This contig does not contain a reference sequence. To designate a Reference Sequence, "
                               "select a fragment in the contig and choose Reference Sequence from the Sequence menu.");
        return false;
    }
    const std::int64_t referenceStart = reference->GetData()->GetOffset();
    const std::int64_t referenceLength = reference->GetData()->GetStoredLength(false);
    bool allOverlap = true;
    // Rows count from 1. The loop ends at the first fragment that misses the reference, since one
    // is enough to need the question; the reference itself is passed over.
    for (std::int32_t row = 1; row <= contig.CountChildren() && allOverlap; ++row) {
        CPersistentAlignment* fragment = contig.GetChild(row);
        if (!fragment || fragment == reference)
            continue;
        const std::int64_t offset = fragment->GetData()->GetOffset();
        const std::int64_t length = fragment->GetData()->GetStoredLength(false);
        // A reference at offset 100 with length 100 covers columns 100 to 199. A fragment at 50
        // with length 50 ends at 99 and does not overlap, because 100 > 100 is false; one that
        // starts at 199 does. The sums are taken in 64 bits.
        allOverlap = offset + length > referenceStart && offset <= referenceStart + referenceLength - 1;
    }
    if (allOverlap)
        return true;
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    // Asked only when a fragment lies wholly outside the reference and the question was not
    // switched off before. The answer becomes this method's result and decides whether the trim
    // runs.
    return AskQuestionUnlessSuppressed(
        kTrimQuestion, PlatformWindow(window_), [&] { return preferences.GetDontShowAgainTrimEndsNonOverlapRefSeq(); },
        [&] { preferences.SetDontShowAgainTrimEndsNonOverlapRefSeq(); }, true, IndexedStringToString(1700, 3));
}

void CConcensusDoc::RefreshAfterTrim()
{
    CPersistentAlignment& contig = GetItem();
    // Fragments can have editors of their own, which show the trimmed bases too, so each row's
    // editor is refreshed besides this one.
    for (std::int32_t row = 1; row <= contig.CountChildren(); ++row)
        if (CPersistentAlignment* fragment = contig.GetChild(row))
            fragment->Windows().RefreshEditor();
    // The column range is read again before the redraw, since the trim can change how far the
    // contig reaches.
    ReadColumnRange();
    RedrawBasesView();
    // The traces shown may belong to bases the trim took away: with a selection the window goes,
    // without one it is filled again.
    if (MultiTraceWindowHook* traces = TheMultiTraceWindowHook(); traces && traces->IsTraceWindowShown()) {
        if (selection_ && selection_->GetKind() != CContigSelection::kNone)
            traces->DestroyTraceWindow();
        else
            UpdateTraceWindow(true, false, true);
    }
    if (overviewPane_)
        overviewPane_->ResetAndRedraw();
}

// ---- the trace window beside the editor ----

namespace {

// The window's frame (its structure) as a content rectangle placed through the window, so that
// its panes follow the new size.
void PlaceStructure(CWindow& window, const Rect& structure)
{
    WindowPtr platform = window.GetMacWindow();
    Rect inner{}, outer{};
    // If either frame cannot be measured, the borders are unknown and the window stays where it
    // is.
    if (!platform || GetWindowBounds(platform, kWindowContentRgn, &inner) != noErr ||
        GetWindowBounds(platform, kWindowStructureRgn, &outer) != noErr)
        return;
    // The borders are measured on the window as it stands and taken off the wanted frame. With 28
    // pixels above the content and 4 below it, a frame from 100 to 500 gives content from 128 to
    // 496.
    const Rect content{SInt16(structure.top + (inner.top - outer.top)), SInt16(structure.left + (inner.left - outer.left)),
                       SInt16(structure.bottom - (outer.bottom - inner.bottom)), SInt16(structure.right - (outer.right - inner.right))};
    // A frame smaller than the window's own borders leaves no content, so the window is neither
    // moved nor resized.
    if (content.right <= content.left || content.bottom <= content.top)
        return;
    window.MoveTo(content.left, content.top);
    window.ChangeSize(SInt16(content.right - content.left), SInt16(content.bottom - content.top));
}

} // namespace

void CConcensusDoc::UpdateTraceWindow(bool bringToFront, bool arrangeWhenShown, bool arrangeOnFirstShow)
{
    MultiTraceWindowHook* traces = TheMultiTraceWindowHook();
    // A window being filled for a long edit catches up when the edit ends: the selection is left
    // as it is until then.
    if (!traces || traces->DeferWhileSuspended())
        return;
    SelectTopLeftColumnUnlessBases();
    // Noted before the fill, which may itself show the window. Afterwards a first showing could no
    // longer be told from a later one.
    const bool wasShown = traces->IsTraceWindowShown();
    // Asked before the fill: a window shown for the first time keeps its frame as it is shown,
    // which would count as a frame a person left it in, and the two windows were never arranged.
    const bool savedFrame = traces->HasUsableSavedFrame();
    traces->FillSelectionTraces(*this, bringToFront, true);
    // A frame that a person left the window in takes precedence over arranging, and a window that
    // did not appear cannot be arranged.
    if (!IsItemAttached() || savedFrame || !traces->IsTraceWindowShown())
        return;
    // A window that was already on show is arranged only if both flags ask for it, one shown for
    // the first time only by arrangeOnFirstShow. RefreshAfterTrim passes false for the first flag,
    // so its refill leaves a visible window in place.
    if (wasShown ? arrangeWhenShown && arrangeOnFirstShow : arrangeOnFirstShow)
        ArrangeWithTraceWindow();
}

void CConcensusDoc::SelectTopLeftColumnUnlessBases()
{
    // Without bases selected, the traces are those under the column at the rows' top left.
    if (selection_ && baseList_ && selection_->GetKind() < CContigSelection::kFragmentBases) {
        LongPoint topLeft{};
        baseList_->GetCellPosition(&topLeft);
        // For an empty contig the length minus 1 is -1; raising it to 0 keeps the clamp's upper
        // bound from falling below its lower one, which std::clamp does not allow.
        const std::int32_t last = std::max(GetItem().GetData()->GetStoredLength(false) - 1, 0);
        const std::int32_t column = std::clamp<std::int32_t>(topLeft.h, 0, last);
        // Selects one consensus column. That also satisfies ArrangeWithTraceWindow, which wants a
        // selection of at least kFragmentBases.
        selection_->SelectConsensusRange(column, column);
    }
}

// False when there is no trace window hook, when the update was put off, or when the fill left no
// window on show.
bool CConcensusDoc::ShowTracesForSelection()
{
    MultiTraceWindowHook* traces = TheMultiTraceWindowHook();
    if (!traces || traces->DeferWhileSuspended())
        return false;
    SelectTopLeftColumnUnlessBases();
    // The tables place their windows themselves: the window is filled and shown where it is.
    traces->FillSelectionTraces(*this, true, false);
    return traces->IsTraceWindowShown();
}

void CConcensusDoc::SuspendTraceWindowUpdates()
{
    // Goes with ResumeTraceWindowUpdates. In between, UpdateTraceWindow and ShowTracesForSelection
    // return early through DeferWhileSuspended, so a path that suspends must also resume.
    if (MultiTraceWindowHook* traces = TheMultiTraceWindowHook())
        traces->SuspendUpdates();
}

void CConcensusDoc::ResumeTraceWindowUpdates()
{
    if (MultiTraceWindowHook* traces = TheMultiTraceWindowHook())
        traces->ResumeUpdates();
}

void MultiTraceWindowHook::ShowSelectionTraces(CConcensusDoc& editor) { (void)editor.ShowTracesForSelection(); }

void CConcensusDoc::ArrangeWithTraceWindow()
{
    MultiTraceWindowHook* traces = TheMultiTraceWindowHook();
    CDocument* traceDocument = traces ? traces->GetTraceDocument() : nullptr;
    CWindow* traceWindow = traceDocument ? traceDocument->GetWindow() : nullptr;
    // Both windows must exist and bases or consensus columns must be selected; without that,
    // neither window moves.
    if (!traceWindow || !window_ || !window_->GetMacWindow() || !selection_ ||
        selection_->GetKind() < CContigSelection::kFragmentBases)
        return;
    Rect editorFrame{}, traceFrame{};
    ThePreferenceTable().GetContigChromatogramLayout(editorFrame, traceFrame);
    // The saved layout is used only if it holds a real editor frame and both frames are still on a
    // screen. After a change of monitors the windows might otherwise be placed out of reach.
    if (editorFrame.right > editorFrame.left && IsRectOnScreen(editorFrame) && IsRectOnScreen(traceFrame)) {
        window_->MoveTo(editorFrame.left, editorFrame.top);
        window_->ChangeSize(SInt16(editorFrame.right - editorFrame.left), SInt16(editorFrame.bottom - editorFrame.top));
        traceWindow->MoveTo(traceFrame.left, traceFrame.top);
        traceWindow->ChangeSize(SInt16(traceFrame.right - traceFrame.left), SInt16(traceFrame.bottom - traceFrame.top));
        return;
    }
    Rect area{};
    (void)GetWindowBounds(window_->GetMacWindow(), kWindowStructureRgn, &area);
    // The space to share is the editor's present frame, cut to the screen below the menu bar. If
    // the two do not meet, the frame is used uncut.
    Rect available = Platform::ScreenBounds();
    available.top = SInt16(available.top + Platform::kMenuBarHeight);
    Rect inside{};
    if (SectRect(&area, &available, &inside))
        area = inside;
    // The editor gets the top third at full width: an area from 40 to 640 gives it a frame from 40
    // to 240.
    PlaceStructure(*window_, Rect{area.top, area.left, SInt16(area.top + (area.bottom - area.top) / 3), area.right});
    Rect editorContent{};
    (void)GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &editorContent);
    // The trace window starts below the editor's content as measured after the move, not as
    // planned, and runs down to the bottom of the shared area.
    PlaceStructure(*traceWindow, Rect{SInt16(editorContent.bottom + 31), area.left, area.bottom, area.right});
    CursorAnimator::ShowArrow();
}

// ---- splitting after the selection ----

namespace {

// Where a split goes: the fragment and the last of its own positions kept in its 5' piece.
struct SplitPoint {
    // A plain pointer, valid only while the contig keeps the fragment; the points are meant for
    // use at once.
    CPersistentAlignment* fragment;
    std::int32_t lastKept;
};

// The splits the selection asks for: its fragment's, or each fragment's at a consensus
// selection's last column; only those that leave a base for the 3' piece.
std::vector<SplitPoint> SplitPoints(const CContigSelection& selection, CPersistentAlignment& contig)
{
    std::vector<SplitPoint> points;
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0, first = 0, last = 0;
    if (!selection.GetBaseSelection(&item, &start, &end) || !item ||
        !selection.GetRangeInItem(item, &first, &last, nullptr, nullptr))
        return points;
    const auto splits = [](CPersistentAlignment& fragment, std::int32_t lastKept) {
        // Both pieces must keep at least one base. In a fragment of 10 bases the last kept
        // position may be 0 to 8; 9 would leave nothing for the second piece.
        return lastKept >= 0 && lastKept < fragment.GetData()->GetStoredLength(false) - 1;
    };
    // A selection in one fragment gives at most one split, after its last selected base. The loop
    // further down serves the consensus, where one column can cut many fragments.
    if (item != &contig) {
        if (selection.GetKind() == CContigSelection::kFragmentBases && splits(*item, last))
            points.push_back({item, last});
        return points;
    }
    for (std::int32_t row = 1; row <= contig.CountChildren(); ++row) {
        CPersistentAlignment* fragment = contig.GetChild(row);
        if (!fragment || fragment->GetData()->IsReferenceSequence())
            continue;
        // The column becomes a position in each fragment. For column 250, a fragment at offset 200
        // splits after its position 50, while one at offset 260 gets -10 and is passed over by
        // `splits`.
        const std::int32_t lastKept = last - fragment->GetData()->GetOffset();
        if (splits(*fragment, lastKept))
            points.push_back({fragment, lastKept});
    }
    return points;
}

} // namespace

bool CConcensusDoc::CanSplitAfterSelection() const
{
    // SplitAfterSelection repeats the same tests for itself, since the selection may differ by the
    // time the command runs.
    if (!selection_ || selection_->GetKind() < CContigSelection::kFragmentBases)
        return false;
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (!selection_->GetBaseSelection(&item, &start, &end) || !item)
        return false;
    // A reference sequence is offered too, so that the command can say why it stays whole.
    if (item != &GetItem() && item->GetData()->IsReferenceSequence()) {
        std::int32_t first = 0, last = 0;
        return selection_->GetRangeInItem(item, &first, &last, nullptr, nullptr) && last + 1 < item->GetData()->GetStoredLength(false);
    }
    return !SplitPoints(*selection_, GetItem()).empty();
}

void CConcensusDoc::SplitAfterSelection()
{
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (!selection_ || !selection_->GetBaseSelection(&item, &start, &end) || !item)
        return;
    CPersistentAlignment& contig = GetItem();
    if (item != &contig && item->GetData()->IsReferenceSequence()) {
        (void)ShowIndexedStringAlert(kNumberingStrings, kNoSplitOfReferenceString);
        return;
    }
    const std::vector<SplitPoint> points = SplitPoints(*selection_, contig);
    if (points.empty())
        return;
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    // Starts from the stored preference: if the question was switched off it is skipped and the
    // split goes ahead at once.
    bool dontAskAgain = preferences.GetDontShowAgainSplitAfterSelection();
    if (!dontAskAgain && !AskQuestionWithCheckbox(kSplitQuestion, PlatformWindow(window_), &dontAskAgain, true, std::string()))
        return;
    if (dontAskAgain)
        preferences.SetDontShowAgainSplitAfterSelection();

    // The kept edits name rows and positions the split changes.
    PostEditTask(nullptr);
    CursorAnimator::Spin();
    HXCounted<CPersistentAlignment> holdContig = HXCounted<CPersistentAlignment>::Share(&contig);
    // Holds the new pieces so that they can be selected once all splits are done. Its being empty
    // is also the sign that no fragment was cut and nothing needs recomputing.
    std::vector<HXCounted<CPersistentAlignment>> made;
    // A last column below the first marks the range as empty, so the first split sets it and later
    // ones only widen it.
    std::int32_t firstColumn = 0, lastColumn = -1;
    try {
        for (const SplitPoint& point : points) {
            CPersistentAlignmentData& data = *point.fragment->GetData();
            // The fragment's extent is taken before the split, because SplitAfter shortens the
            // fragment and the columns of both pieces need a new consensus.
            const std::int32_t from = data.GetOffset(), to = from + data.GetStoredLength(false) - 1;
            if (HXCounted<CPersistentAlignment> rest = point.fragment->SplitAfter(point.lastKept)) {
                made.push_back(rest);
                // Fragments over columns 100 to 299 and 180 to 420 give the range 100 to 420, so
                // 321 columns are recomputed below.
                firstColumn = lastColumn < firstColumn ? from : std::min(firstColumn, from);
                lastColumn = std::max(lastColumn, to);
            }
        }
    } catch (const std::exception&) {
        // Splits made before the failure stay made, so the top level is marked as changed before
        // the error goes on to the caller.
        ProjectTopLevel(contig).Touch(this);
        CursorAnimator::ShowArrow();
        throw;
    }
    if (!made.empty()) {
        // A gap run cut in two may vote where the whole run did not.
        contig.GetData()->RecomputeConsensus(firstColumn, lastColumn - firstColumn + 1);
        contig.BroadcastChange(ChangeCode::kContents, this);
    }
    // The selection moves to the new pieces. RowSelectionChanged is called once after the loop,
    // when all the rows are in.
    if (IsItemAttached() && selection_ && !made.empty()) {
        selection_->DeselectAll();
        for (const HXCounted<CPersistentAlignment>& rest : made)
            selection_->SelectRow(rest.Get());
        selection_->RowSelectionChanged();
    }
    CursorAnimator::ShowArrow();
    if (IsItemAttached())
        RedrawCurrentView();
}

// ---- the project's commands over the contig ----

void CConcensusDoc::SequenceFromConsensus()
{
    ContigEditorProjectLink* link = TheContigEditorProjectLink();
    // The new sequence needs an open project to go into, so without one the options are not even
    // asked for.
    if (!link || !link->IsProjectOpen())
        return;
    CSeqFromConsensusDlg dialog(gApplication, PlatformWindow(window_), &TheSeqFromConsensusPreferences());
    // Only 100 goes ahead; any other way out of the dialog creates nothing.
    if (dialog.RunModal(100) == 100)
        (void)link->NewSequenceFromConsensus(GetItem());
}

void CConcensusDoc::TrimEndsWithLog()
{
    ContigEditorProjectLink* link = TheContigEditorProjectLink();
    if (!link)
        return;
    PostEditTask(nullptr);
    HXCounted<CPersistentAlignment> contig = HXCounted<CPersistentAlignment>::Share(&GetItem());
    CursorAnimator::Spin();
    try {
        // False means that the trim did not run, so neither the display nor the selection needs to
        // change.
        const bool ran = link->TrimEndsByEvidence(*contig);
        CursorAnimator::ShowArrow();
        if (!ran || !IsItemAttached())
            return;
    } catch (...) {
        // Catches every exception type, since the arrow cursor and the rows must be put right
        // whatever was thrown; the error then goes on unchanged.
        CursorAnimator::ShowArrow();
        // Fragments trimmed before the failure stay trimmed; the rows show them so.
        if (IsItemAttached())
            RefreshAfterTrim();
        throw;
    }
    // On success the rows are refreshed first and the selection is dropped after that, since its
    // positions may belong to bases that were trimmed.
    RefreshAfterTrim();
    if (selection_)
        selection_->DeselectAll();
}

void CConcensusDoc::ReviewVariance(std::int32_t scope, std::int32_t comparison)
{
    ContigEditorProjectLink* link = TheContigEditorProjectLink();
    if (!link)
        return;
    // Only whole selected rows are handed over; with bases or nothing selected the list stays
    // empty and no table opens. OpenVarianceTable takes the comparison before the scope, the
    // reverse of this method's order.
    CAlignmentList rows;
    if (selection_ && selection_->GetKind() == CContigSelection::kRows)
        for (CPersistentAlignment* row : GetSelectedItems())
            rows.Append(row);
    if (rows.GetCount() > 0)
        (void)link->OpenVarianceTable(comparison, rows, scope);
}

// ---- exports ----

namespace {

// The export class must be constructible from the list and offer AskForOptions and Run.
// Construction lies inside the try, so a failure there is shown in the same way as one during the
// export.
template <class Export>
void RunEditorExport(CAlignmentList& items)
{
    try {
        Export exporter(items);
        // False ends the export quietly, without a message.
        if (exporter.AskForOptions())
            exporter.Run();
    } catch (const std::exception& error) {
        // Errors derived from std::exception are turned into a code and its text and go no
        // further, so the editor carries on. Any other type passes through to the caller.
        const std::int32_t code = ErrorCodeFromException(&error);
        Str255 message;
        (void)GetErrorMessageText(code, message);
        ShowMessageAlertString(PascalToString(message));
    }
}

} // namespace

void CConcensusDoc::ExportSelectedConsensus()
{
    CAlignmentList items;
    // Takes whatever GetSelectedItems reports, which for a base selection is the one item that
    // holds it. An empty list asks for no options.
    for (CPersistentAlignment* row : GetSelectedItems())
        items.Append(row);
    if (items.GetCount() > 0)
        RunEditorExport<CExportConsensus>(items);
}

void CConcensusDoc::ExportContigConsensus()
{
    CAlignmentList items;
    items.Append(&GetItem());
    RunEditorExport<CExportConsensus>(items);
}

void CConcensusDoc::ExportContig()
{
    CAlignmentList items;
    items.Append(&GetItem());
    RunEditorExport<CExportContig>(items);
}

void CConcensusDoc::OpenFindDialog(long command)
{
    // Lives until the method returns, which is long enough because every dialog below is run to
    // its end before then.
    EditorFindTarget target(*this);
    WindowPtr window = PlatformWindow(window_);
    try {
        switch (command) {
        case kCommandFindItem: {
            CFindDialog dialog;
            dialog.InitFindDialog(gApplication, &target, window);
            (void)dialog.RunDialog();
            break;
        }
        case kCommandFindSequence:
        case kCommandFindBases: {
            // Over a contig with a reference sequence, while the search would run in the
            // consensus (nothing or the consensus selected), the form with the switch that also
            // searches the reference; otherwise the sequence window's form.
            if (command == kCommandFindBases)
                LastFindDialogKind() = 1;
            CFindSeqDialog dialog;
            if (command == kCommandFindBases) {
                CPersistentAlignment* reference = GetItem().GetReferenceItem();
                const std::int16_t kind = selection_ ? selection_->GetKind() : std::int16_t(CContigSelection::kNone);
                // The reference can be searched along only when the search itself starts in the
                // consensus; with a fragment or rows selected the mode stays 0, as it does without
                // a reference.
                const bool consensusSearch = kind == CContigSelection::kNone || kind == CContigSelection::kConsensus;
                const std::int16_t mode = reference && reference != &GetItem() && consensusSearch ? 1 : 0;
                // EditorFindTarget has three base interfaces, and the cast says which one the
                // dialog gets: finding bases here, selecting rows in the other call.
                dialog.InitFindSeqDialog(gApplication, static_cast<BaseFindTarget*>(&target), mode, window);
            }
            else
                dialog.InitFindSeqDialog(gApplication, static_cast<ItemSelectTarget*>(&target), 2, window);
            (void)dialog.RunDialog();
            break;
        }
        default: {
            CFindFragsDialog dialog;
            dialog.InitFindFragsDialog(gApplication, &target, command, window);
            (void)dialog.RunDialog();
            break;
        }
        }
    } catch (const std::exception& error) {
        (void)ReportException(&error, 4004, 7);
    }
    // Runs after a cancelled or failed dialog as well as after a successful search.
    RedrawBasesView();
}

// ---- the clipboard ----

bool CConcensusDoc::CopySelectedBases()
{
    CPersistentAlignment* item = nullptr;
    const HXUtilities::Intervals::Interval interval = selection_ ? selection_->GetSelectionInterval(&item) : HXUtilities::Intervals::Interval();
    // An empty interval would make an empty buffer and replace the clipboard's contents with
    // nothing, so it stops here.
    if (!item || interval.empty())
        return false;
    CursorAnimator::Spin();
    // The interval leaves out its end: 20 to 30 gives 10 codes.
    std::vector<std::uint8_t> codes(std::size_t(interval.endIndex() - interval.beginIndex()), 0);
    const bool read = item->GetData()->ReadBases(codes.data(), interval.beginIndex(), std::int32_t(codes.size()), false);
    if (read)
        CopyBaseRangeToClipboard(codes.data(), 0, std::int32_t(codes.size()));
    CursorAnimator::ShowArrow();
    // The cut command deletes the bases only on a true result, so this must not be true unless the
    // codes were read.
    return read;
}

bool CConcensusDoc::PasteBases()
{
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (!selection_ || !baseList_ || !selection_->GetBaseSelection(&item, &start, &end) || !item)
        return false;
    Handle block = NewHandle(0);
    // -108 is the Mac memory manager's code for a lack of memory.
    if (!block)
        throw CException(-108);
    bool found = false;
    // The application's own clipboard object is asked first; the system scrap is read only when
    // there is no such object, and there a size of 0 or an error code counts as no text.
    if (gClipboard) {
        found = gClipboard->GetScrapData(kScrapFlavorTypeText, block);
    } else {
        SInt32 offset = 0;
        found = GetScrap(block, kScrapFlavorTypeText, &offset) > 0;
    }
    std::vector<std::uint8_t> letters;
    if (found && GetHandleSize(block) > 0) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(*block);
        // Line breaks, spaces and other control bytes of copied text are no bases: encoded, they
        // would each become an N in the reads.
        for (Size k = 0; k < GetHandleSize(block); ++k)
            if (bytes[k] > ' ' && bytes[k] != 127)
                letters.push_back(bytes[k]);
    }
    // Released before the tests below, so that each of their early returns leaves no memory
    // behind. The letters were copied out already.
    DisposeHandle(block);
    if (!found) {
        (void)ShowParamAlertNearWindow(std::string(), kPasteFailedAlert, PlatformWindow(window_));
        return false;
    }
    // Text made up only of spaces and line breaks was read without trouble, so there is no alert,
    // just nothing to insert.
    if (letters.empty())
        return false;
    // Letters outside the code set stand as N, as the code set reads them.
    (void)CAmbiguityMgr::Instance()->EncodeLetters(letters.data(), std::int32_t(letters.size()));
    // Bit 0x80 marks each base as edited by the user, which FragmentBaseAndConfidence counts as
    // confidence 99. A pasted A, code 1, is stored as 0x81.
    for (std::uint8_t& code : letters)
        code = std::uint8_t(code | 0x80);
    return baseList_->InsertBases(2, letters);
}

// ---- dissolving and removing fragments ----

void CConcensusDoc::StoreRowSelectionInContig()
{
    CPersistentAlignment& contig = GetItem();
    // Cleared before the kind is tested, so that a base selection leaves the contig with no
    // selected children and not with those of an earlier command.
    contig.ClearSelection();
    if (!selection_ || selection_->GetKind() != CContigSelection::kRows)
        return;
    for (std::int32_t row = 1; row <= contig.CountChildren(); ++row)
        if (CPersistentAlignment* child = contig.GetChild(row); child && selection_->IsRowSelected(child))
            contig.AddToSelection(child);
}

std::vector<CPersistentAlignment*> CConcensusDoc::GetSelectedItems() const
{
    std::vector<CPersistentAlignment*> items;
    if (!selection_ || !IsItemAttached())
        return items;
    CPersistentAlignment& contig = GetItem();
    // Rows are collected in the contig's order, not in the order they were picked, so "the first
    // row" elsewhere means the topmost selected one.
    if (selection_->GetKind() == CContigSelection::kRows) {
        for (std::int32_t row = 1; row <= contig.CountChildren(); ++row)
            if (CPersistentAlignment* child = contig.GetChild(row); child && selection_->IsRowSelected(child))
                items.push_back(child);
        return items;
    }
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    // For a selection of bases or consensus columns the list holds the one item they lie in, which
    // may be the contig. The pointers carry no reference, so callers that open windows or dialogs
    // take their own.
    if (selection_->GetBaseSelection(&item, &start, &end) && item)
        items.push_back(item);
    return items;
}

// RemoveSelectedFragments passes false, because it has put its own question, which already says
// that the contig will be dissolved.
void CConcensusDoc::DissolveContig(bool askFirst)
{
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    ContigEditorProjectLink* link = TheContigEditorProjectLink();
    if (askFirst && !preferences.GetDontShowAgainDissolveContig()) {
        const std::string question = DissolveContigQuestion(link && link->IsReviewing(*this));
        bool dontAskAgain = false;
        if (!AskQuestionWithCheckbox(kDissolveQuestion, PlatformWindow(window_), &dontAskAgain, true, question))
            return;
        if (dontAskAgain)
            preferences.SetDontShowAgainDissolveContig();
    }
    // This reference keeps the contig alive after it has left its folder, up to the CloseEditor
    // call at the end.
    HXCounted<CPersistentAlignment> contig = HXCounted<CPersistentAlignment>::Share(&GetItem());
    CPersistentAlignment* folder = contig->GetParent();
    // A contig in no folder has nowhere to send its fragments: dissolving it would lose them.
    if (!folder)
        return;
    CursorAnimator::Spin();
    // The edits kept for undo name rows that are about to leave.
    PostEditTask(nullptr);
    CAlignmentList moved;
    bool dissolved = false;
    // With a link the project does the work and may decline, which leaves the editor open. Without
    // one the fragments are moved here, and that counts as done.
    if (link) {
        dissolved = link->DissolveContig(*contig, *folder, moved);
    } else {
        MoveFragmentsOut(*contig, *folder, moved);
        dissolved = true;
    }
    // The moved fragments are shown in the project while this editor still exists; closing comes
    // last.
    if (dissolved && link)
        link->ShowItemsInProject(moved, true);
    CursorAnimator::ShowArrow();
    // The editor goes with its contig; nothing of this document is touched after.
    if (dissolved)
        contig->Windows().CloseEditor();
}

void CConcensusDoc::RemoveSelectedFragments()
{
    if (!selection_ || selection_->GetKind() != CContigSelection::kRows)
        return;
    CPersistentAlignment& contig = GetItem();
    CursorAnimator::Spin();
    // Must come first: the layout check, the counts and CopySelection below all read the selection
    // stored in the contig.
    StoreRowSelectionInContig();
    CPersistentAlignment::ContigLayout layout;
    (void)contig.CheckContigLayout(layout);
    const std::int32_t count = contig.CountSelectedChildren();
    const std::int32_t children = contig.CountChildren();
    // The rows' selection may hold no child of this contig, and then there is nothing to ask
    // about.
    if (count <= 0) {
        CursorAnimator::ShowArrow();
        return;
    }
    ContigEditorProjectLink* link = TheContigEditorProjectLink();
    const bool reviewing = link && link->IsReviewing(*this);
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    if (!preferences.GetDontShowAgainRemoveSelectedSequences()) {
        const std::string question = RemoveFragmentsQuestion(count, children, reviewing);
        bool dontAskAgain = false;
        // The busy cursor ends before the question, so the person does not meet the dialog with
        // it; a refusal returns with the arrow already in place.
        CursorAnimator::ShowArrow();
        if (!AskQuestionWithCheckbox(kRemoveQuestion, PlatformWindow(window_), &dontAskAgain, true, question))
            return;
        if (dontAskAgain)
            preferences.SetDontShowAgainRemoveSelectedSequences();
    }
    // A single fragment makes no contig: with 3 rows and 2 selected, the whole contig is
    // dissolved. This is settled before the warning about holes, which has no meaning for a contig
    // that goes away.
    if (children - count <= 1) {
        DissolveContig(false);
        return;
    }
    // Found before anything moved, so the person can still turn back. Only a result of 1 goes on.
    if (layout.unselectedHoles) {
        CursorAnimator::ShowArrow();
        if (ShowParamAlertNearWindow(ContigHoleWarning(reviewing), kHoleAlert, PlatformWindow(window_)) != 1)
            return;
    }
    PostEditTask(nullptr);
    CursorAnimator::Spin();
    // Splitting or dissolving can take the contig out of its folder, and the method still uses it
    // afterwards.
    HXCounted<CPersistentAlignment> keep = HXCounted<CPersistentAlignment>::Share(&contig);
    CPersistentAlignment& topLevel = ProjectTopLevel(contig);
    // The copy holds references and stays as it is while AdoptChildren changes the contig's
    // children.
    std::vector<HXCounted<CPersistentAlignment>> selected = contig.CopySelection();
    std::vector<CPersistentAlignment*> moving;
    CAlignmentList moved;
    for (const HXCounted<CPersistentAlignment>& item : selected) {
        moving.push_back(item.Get());
        moved.Append(item.Get());
    }
    // Counted here for the status text at the end, from the fragments that are really moved.
    const std::int32_t removed = std::int32_t(moving.size());
    contig.AdoptChildren(moving, topLevel, true);
    contig.ClearSelection();
    if (link)
        link->ShowItemsInProject(moved, false);
    bool split = false;
    // The return value says whether the contig was emptied, `split` whether it was cut apart. A
    // contig may be cut and still go on here with the fragments it kept.
    const bool emptied = contig.SplitAtCoverageBreaks(topLevel, split);
    // Breaking up can leave too few fragments even though enough stayed after the removal.
    // DissolveContig may close this editor, so the method returns without touching the document
    // again.
    if (emptied || contig.CountChildren() < 2) {
        DissolveContig(false);
        CursorAnimator::ShowArrow();
        return;
    }
    (void)contig.GetChildExtent();
    // The whole length is recomputed, since the removed votes may have lain in any column. It
    // follows GetChildExtent, so that the length belongs to the children that stayed.
    contig.GetData()->RecomputeConsensus(0, contig.GetData()->GetStoredLength(false));
    topLevel.Touch(this);
    contig.BroadcastChange(ChangeCode::kChildren, this);
    if (overviewPane_)
        overviewPane_->ResetAndRedraw();
    selection_->DeselectAll();
    // After the deselection, whose notice empties the status line.
    statusText_ = std::to_string(removed) + (removed == 1 ? " fragment" : " fragments") + " removed.";
    ShowStatusText();
    // Sent last, after this editor has finished with its own display and status text.
    if (split)
        contig.BroadcastChange(kContigSplitChange, this);
    CursorAnimator::ShowArrow();
}

// ---- the rows' order ----

void CConcensusDoc::SortFragments(long command, bool reversed)
{
    CPersistentAlignment& contig = GetItem();
    CPersistentAlignment::Comparison comparison = nullptr;
    switch (command) {
    case kCommandSortByName: comparison = ByName; break;
    case kCommandSortByDate: comparison = ByDate; break;
    case kCommandSortByLength:
        // The lengths are worked out once before the sort, as each child takes part in many
        // comparisons.
        contig.CacheChildDisplayLengths();
        comparison = ByLength;
        break;
    case kCommandSortByOffset: comparison = CPersistentAlignment::CompareOffsets; break;
    case kCommandSortByStrand: comparison = CPersistentAlignment::CompareStrands; break;
    case kCommandSortByHandle: comparison = ByHandle; break;
    case kCommandSortSelectedFirst:
        // SelectedFirst looks in the contig for the selection, so the editor's rows are copied
        // there before the sort begins.
        StoreRowSelectionInContig();
        comparison = SelectedFirst;
        break;
    default: return;
    }
    // Set only around the sort, so that a later sort starts unreversed. Name, date and length read
    // the flag; offset, strand and selected-first take no notice of it.
    gReverseSort = reversed;
    contig.SortChildren(comparison, true, true);
    gReverseSort = false;
    RedrawBasesView();
    if (namesList_)
        namesList_->InvalidateFrame();
    if (overviewPane_)
        overviewPane_->ResetAndRedraw();
}

// ---- windows, reports and copies of the selection ----

void CConcensusDoc::OpenEditorsForSelection(CPersistentAlignment* item)
{
    // Stays empty when the editor has no window; the calls below then pass null in place of a
    // frame.
    Rect frame{};
    if (WindowPtr window = PlatformWindow(window_)) {
        Rect bounds{};
        GetWindowBounds(window, kWindowContentRgn, &bounds);
        const SInt16 width = SInt16(bounds.right - bounds.left), height = SInt16(bounds.bottom - bounds.top);
        frame = bounds;
        // Takes a third off every side, which leaves the middle third: a window 900 wide and 600
        // high gives a frame of 300 by 200, centred in it.
        InsetRect(&frame, SInt16(width / 3), SInt16(height / 3));
    }
    std::vector<CPersistentAlignment*> rows;
    if (selection_ && selection_->GetKind() == CContigSelection::kRows)
        rows = GetSelectedItems();
    const std::int32_t count = std::int32_t(rows.size());
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    if (count > 3 && !preferences.GetDontShowAgainOpenMultipleWindows()) {
        bool dontAskAgain = false;
        const std::string question =
            "Do you want to open an editor window for each of the " + std::to_string(count) + " selected items?";
        if (!AskQuestionWithCheckbox(kManyWindowsQuestion, PlatformWindow(window_), &dontAskAgain, true, question))
            return;
        if (dontAskAgain)
            preferences.SetDontShowAgainOpenMultipleWindows();
    }
    // Last row first, so the first selected row's editor ends in front. An editor may close this
    // one's rows under it: each is held while its editor opens.
    std::vector<HXCounted<CPersistentAlignment>> held;
    for (CPersistentAlignment* row : rows)
        held.push_back(HXCounted<CPersistentAlignment>::Share(row));
    for (auto row = held.rbegin(); row != held.rend(); ++row) {
        // The item is left out of the loop and opened after it, so that its editor comes in front
        // and is not opened twice.
        if (row->Get() == item)
            continue;
        // One editor that does not open ends the whole command, including the one for `item`.
        if (!(*row)->OpenEditor(EmptyRect(&frame) ? nullptr : &frame, true, nullptr))
            return;
    }
    if (item)
        (void)item->OpenEditor(EmptyRect(&frame) ? nullptr : &frame, true, nullptr);
}

void CConcensusDoc::WriteHistogramReportForSelection()
{
    // GetSelectedItems of the selection returns a list that the caller owns, so the unique_ptr
    // deletes it. The flag passed on tells the histogram report from the base frequency report.
    if (const std::unique_ptr<CAlignmentList> items(selection_ ? selection_->GetSelectedItems() : nullptr); items)
        ShowFrequencyReport(*items, true);
}

void CConcensusDoc::WriteBaseFrequencyReportForSelection()
{
    if (const std::unique_ptr<CAlignmentList> items(selection_ ? selection_->GetSelectedItems() : nullptr); items)
        ShowFrequencyReport(*items, false);
}

void CConcensusDoc::AddShuffledCopiesOfSelection()
{
    ItemList sources;
    // The list counts from 1. Each item is held in `sources`, so the copies do not depend on the
    // list, which is gone by the time they are made.
    if (const std::unique_ptr<CAlignmentList> items(selection_ ? selection_->GetSelectedItems() : nullptr); items)
        for (std::int32_t index = 1; index <= items->GetCount(); ++index)
            sources.push_back(HXCounted<CPersistentAlignment>::Share(items->GetAt(index)));
    AddShuffledCopies(sources);
}

void CConcensusDoc::ToggleReferenceSequence()
{
    // The same condition enables the command in EnableMoreCommands: exactly one whole row. The
    // contig itself is turned away below, as only a fragment can serve as its reference.
    if (!selection_ || selection_->GetKind() != CContigSelection::kRows || selection_->CountSelectedRows() != 1)
        return;
    CPersistentAlignment* row = selection_->GetSelectedItem();
    if (!row || row == &GetItem())
        return;
    // Choosing the command on the present reference takes the role away again, so one command
    // serves both ways.
    row->SetAsReference(!row->GetData()->IsReferenceSequence(), true);
    row->Touch(this);
    (void)GetItem().GetChildExtent();
    // The column range is read again before the redraw, as the extent was just worked out anew.
    // The names list is redrawn as well.
    ReadColumnRange();
    RedrawBasesView();
    if (namesList_)
        namesList_->InvalidateFrame();
}

void CConcensusDoc::BlastSelection()
{
    // The selection's stretch in its item: whole rows search their first row, nothing selected
    // the whole consensus.
    CPersistentAlignment* item = nullptr;
    // GetSelectionInterval also sets the item that the interval belongs to. With no selection
    // object the item stays null and nothing is searched.
    const HXUtilities::Intervals::Interval interval = selection_ ? selection_->GetSelectionInterval(&item) : HXUtilities::Intervals::Interval();
    if (!item || interval.empty())
        return;
    const std::string address = BlastSearch(*item, interval.beginIndex(), interval.endIndex()).QueryUrl();
    // The address goes to the desktop's opener as one argument, never through a shell; a search
    // no browser shows is said.
    (void)OpenWebPageOrSay(address);
}
