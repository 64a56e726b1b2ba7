// End trimming from the project window: the selected fragments into the ends-trimming window for a
// preview (11420), trimmed at once by the stored phases (11421), the selected contigs trimmed by
// the evidence of their reads (10310), the batch revert of trimmed ends (11422), and the vector screen of the selection (10051). The trim windows and the trim after import reach the
// project window through the hooks installed here.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Trimming/CTrimDocument.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/ImportTrimming.h"
#include "Main/Trimming/MultiPhaseTrim.h"
#include "Main/Trimming/ReferenceLibrary.h"
#include "Main/Trimming/ReferenceLibraryAlignDlg.h"
#include "Main/Trimming/TrimEndsLog.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/BatchRevertEndsDialog.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"
#include "Main/UIExtensions/TextUtilities.h"

#include <exception>

namespace ProjectWindowCommands {

using namespace CommandSupport;

namespace {

// The fragments of the selection: refrigerators opened, contigs left out (how many, in `dropped`).
CAlignmentList SelectedFragments(CProjectGelsDoc& document, std::int32_t& dropped)
{
    // Expanding comes before removing, so contigs that lay inside a refrigerator are counted and
    // taken out too. In the reverse order they would slip through among the fragments.
    CAlignmentList list = SelectedItems(document);
    (void)list.ExpandContainers();
    dropped = list.RemoveContigs();
    return list;
}

// The pointers are borrowed: the vector holds no reference, so the list must stay alive while they
// are used. Null entries are skipped, so the result can be shorter than the list.
std::vector<CPersistentAlignment*> Pointers(const CAlignmentList& list)
{
    std::vector<CPersistentAlignment*> items;
    for (const auto& item : list)
        if (item)
            items.push_back(item.Get());
    return items;
}

// The list refresh runs even when the project window has no item pane.
void RedrawItemPane(CProjectGelsDoc& document)
{
    if (CFinderPane* pane = document.GetItemPane())
        pane->RefreshItemView();
    document.RefreshItemList();
}

// Builds one notice for the whole batch, each name on its own line: "a" and "b" give the sentence
// followed by "\ra\rb". An empty list shows nothing, so callers need not check first.
void NameEmptiedItems(const std::vector<std::string>& emptied)
{
    if (emptied.empty())
        return;
    std::string text = "Not trimmed: trimming would leave no bases in";
    for (const std::string& name : emptied)
        text += "\r" + name;
    ShowUserNoticeString(text);
}

} // namespace

// Nothing is trimmed here; the fragments are only handed to the ends-trimming window. Contigs in
// the selection cause an alert but do not stop the command, which goes on with the remaining
// fragments.
void TrimSelection(CProjectGelsDoc& document)
{
    CursorAnimator::Spin();
    try {
        std::int32_t dropped = 0;
        CAlignmentList list = SelectedFragments(document, dropped);
        if (dropped > 0)
            (void)PlacedAlert(document, kContigsDroppedAlert);
        list.Sort([](CPersistentAlignment* a, CPersistentAlignment* b) {
            return int(CPersistentAlignment::CompareNames(*a, *b));
        });
        // When the selection held only contigs, the list is empty by now and no window is created
        // or brought up.
        if (list.GetCount() > 0) {
            CTrimDocument* window = GetOrCreateTrimDocument(TheGelApp(), kEndsTrimmingDocument);
            (void)window->AddItems(Pointers(list), true);
            window->ShowTrimWindow();
        }
    } catch (const std::exception& error) {
        // The spinning cursor must end before the error is reported, because the report comes
        // before the common reset at the end of the function.
        CursorAnimator::ShowArrow();
        (void)ReportException(&error, 4002, 23);
    }
    CursorAnimator::ShowArrow();
}

// Trims the items in place and returns the names of those the phases reported as emptied; showing
// them is left to the caller. The list is used as given, so contigs must have been removed
// beforehand, as SelectedFragments does.
std::vector<std::string> ApplyTrimPhases(const CAlignmentList& items)
{
    std::vector<std::string> emptied;
    if (items.GetCount() == 0)
        return emptied;
    TrimEndsLog log = TrimEndsLog::FromPreferences();
    // Loaded once ahead of the loop, so the whole batch is trimmed by the same phases.
    const TrimPhaseSet phases = LoadTrimPhaseSet();
    for (const auto& item : items) {
        if (!item)
            continue;
        CursorAnimator::Spin();
        const TrimTotals totals = RunTrimPhases(phases, *item);
        if (totals.emptied)
            emptied.push_back(item->GetName());
        // Nothing is written for an item no phase trimmed.
        log.Add(item->GetName(), totals.fivePrime, totals.threePrime);
        // Views are told only about items that lost bases: totals of 0 and 12 broadcast a change,
        // 0 and 0 do not.
        if (totals.fivePrime > 0 || totals.threePrime > 0)
            item->BroadcastChange(1, nullptr);
    }
    return emptied;
}

// Shares its selection step with TrimSelection, but the count of dropped contigs is not used, so
// they are left out without an alert. With no fragments left, neither the redraw nor the notice
// happens.
void TrimSelectionWithoutPreview(CProjectGelsDoc& document)
{
    CursorAnimator::Spin();
    try {
        std::int32_t dropped = 0;
        const CAlignmentList list = SelectedFragments(document, dropped);
        const std::vector<std::string> emptied = ApplyTrimPhases(list);
        if (list.GetCount() > 0)
            RedrawItemPane(document);
        // The arrow returns before the notice, which follows the redraw so that the project window
        // already shows the trimmed items behind it.
        CursorAnimator::ShowArrow();
        NameEmptiedItems(emptied);
    } catch (const std::exception& error) {
        CursorAnimator::ShowArrow();
        (void)ReportException(&error, 4002, 23);
    }
    CursorAnimator::ShowArrow();
}

// Works on contigs, the opposite of the fragment commands above: other selected items are passed
// over. Each contig is refreshed right after its trim, while the item list is refreshed once at
// the end.
void TrimEndsByEvidence(CProjectGelsDoc& document)
{
    const CAlignmentList items = SelectedItems(document);
    TrimEndsLog log = TrimEndsLog::FromPreferences();
    CursorAnimator::Spin();
    for (const auto& item : items) {
        if (!item || !item->IsContig())
            continue;
        CursorAnimator::Spin();
        item->TrimEndsByEvidence(log.Adder());
        RefreshAfterReferenceTrim(document, *item);
    }
    CursorAnimator::ShowArrow();
    document.RefreshItemList();
}

// Returns false when no screening took place: there is no usable vector or nothing is selected.
// Once the screen has run the result is true, even if it was cancelled or found nothing.
bool ScreenSelectionForVectors(CProjectGelsDoc& document)
{
    if (!VectorMgrExists() || !TheVectorMgr().HasUsableVector())
        return false;
    const CAlignmentList selection = SelectedItems(document);
    if (selection.GetCount() == 0)
        return false;
    CursorAnimator::Spin();
    ResetCancelPolling();
    // The callback keeps the cursor turning and reports a cancel request; the findings gathered so
    // far still come back in the report and are handled below.
    CVectorMgr::ScreenReport report = TheVectorMgr().ScreenForVectors(selection, [] {
        CursorAnimator::Spin();
        return UserRequestedCancel();
    });
    if (report.contigsRemoved) {
        CursorAnimator::ShowArrow();
        (void)PlacedAlert(document, kVectorContigsLeftOutAlert);
    }
    CTrimDocument* window = GetTrimDocument(kVectorTrimDocument);
    // Remembers whether this run makes the window, because a cancel may discard only a window made
    // here. With no findings the window can stay null, which is harmless since the loop below then
    // runs zero times.
    const bool created = !window && !report.findings.empty();
    if (created)
        window = GetOrCreateTrimDocument(TheGelApp(), kVectorTrimDocument);
    // The last argument is true for the final finding alone: three findings pass false, false,
    // true.
    for (std::size_t index = 0; index < report.findings.size(); ++index) {
        const CVectorMgr::Finding& found = report.findings[index];
        window->AddItem(found.item, found.fivePrimeTrim, found.vectorNumber5, found.threePrimeTrim, found.vectorNumber3,
                        index + 1 == report.findings.size());
    }
    CursorAnimator::ShowArrow();
    // A cancelled run throws away the window it created, clearing the pending marks first. A
    // vector window that was already open is kept and, if there are findings, shown with them.
    if (report.cancelled && created) {
        window->RemoveAllPendingMarks();
        delete window;
        return true;
    }
    if (!report.findings.empty())
        window->ShowTrimWindow();
    else if (!report.cancelled)
        (void)PlacedAlert(document, kNoVectorFoundAlert);
    return true;
}

// The project hooks look up the open project at each call instead of capturing it, so they stay
// valid when projects are closed and opened, and do nothing while none is open.
void InstallTrimWindowHooks()
{
    TrimDocumentHooks& hooks = TheTrimDocumentHooks();
    hooks.refreshProjectItems = [] {
        if (CProjectGelsDoc* document = TheProjectGelsDoc())
            RedrawItemPane(*document);
    };
    hooks.projectIsOpen = [] { return TheProjectGelsDoc() != nullptr; };
    hooks.projectCommand = [](long command) {
        if (CProjectGelsDoc* document = TheProjectGelsDoc())
            document->HandleCommand(command);
    };
    // With "AutoTrimWithPreview" on, the imported fragments that qualify wait in the ends-trimming
    // window for the user to look at their trims.
    ImportTrimPreviewSink() = [](const std::vector<CPersistentAlignment*>& items) {
        if (items.empty() || !HasTheGelApp())
            return;
        CTrimDocument* window = GetOrCreateTrimDocument(TheGelApp(), kEndsTrimmingDocument);
        (void)window->AddItems(items, false);
        window->ShowTrimWindow();
    };
}

// The count picks singular or plural in both places: 1 gives "1 sequence was" and "the sequence",
// 3 gives "3 sequences were" and "the sequences".
std::string NotRevertedQuestion(std::int32_t count)
{
    const bool one = count == 1;
    return std::to_string(count) + (one ? " sequence was" : " sequences were")
           + " not reverted using selected criteria.\r\r" + "Select the Cancel button to leave the "
           + (one ? "sequence" : "sequences") + " untouched.\r\r"
           + "Select the Revert button to Revert to Experimental Data. "
           + "Any edits or features are removed and sequences are replaced with originals.";
}

// Works in two passes: ends within the chosen sizes are reverted first, then the user is asked
// about sequences that did not qualify but have original data. Cancelling the settings dialog
// changes nothing; cancelling the question keeps the first pass.
void BatchRevertTrimEnds(CProjectGelsDoc& document)
{
    bool anySequence = false;
    for (const auto& item : SelectionInOrder(document))
        anySequence = anySequence || (item && IsPlainSequenceItem(*item));
    if (!anySequence) {
        ShowMessageAlertString("You must first select at least one sequence in the Project Window on which to Batch "
                               "Revert Trim Ends.\n\nContigs, Reference Sequences and Refrigerators will be ignored "
                               "if selected.");
        return;
    }
    BatchRevertEndsSettings settings = GetBatchRevertEndsSettings(CurrentProject());
    {
        BatchRevertEndsDialog dialog(TheGelApp(), settings);
        if (dialog.RunModal(kCommandOK) != kCommandOK)
            return;
    }
    SetBatchRevertEndsSettings(settings, CurrentProject());
    // Marked even if no sequence is reverted later, because the settings have just been stored in
    // the project.
    MarkProjectModified(&CurrentProjectRoot(), 2);
    // A switched-off end counts as size 0: with 20 enabled at the 5' end and 30 disabled at the 3'
    // end, the limits are 20 and 0.
    const std::int32_t five = settings.fivePrimeEnabled ? settings.fivePrimeSize : 0;
    const std::int32_t three = settings.threePrimeEnabled ? settings.threePrimeSize : 0;
    CAlignmentList notReverted;
    bool changed = false;
    for (const auto& item : SelectionInOrder(document)) {
        if (!item || !IsPlainSequenceItem(*item))
            continue;
        // Both limits are tested together before either end is touched, so a sequence failing the
        // test keeps both ends as they were.
        if (item->CanRevertEndsWithin(five, three)) {
            item->RevertFivePrimeEnd(five);
            item->RevertThreePrimeEnd(three);
            changed = true;
        } else if (item->GetData()->HasOriginalData()) {
            // Only sequences with original data are collected, since the full revert offered below
            // needs it; the others are skipped without mention.
            notReverted.Append(item.Get());
        }
    }
    if (changed)
        MarkProjectModified(&CurrentProjectRoot(), 1);
    // Redrawn before the question, so the user sees the first pass while deciding on the rest.
    RedrawItemPane(document);
    if (notReverted.GetCount() == 0)
        return;
    SimpleOkCancelDialog question(TheGelApp(), "", NotRevertedQuestion(notReverted.GetCount()), "Revert", "Cancel");
    if (question.RunModal(kCommandOK) != kCommandOK)
        return;
    RevertItemsOfList(notReverted);
    MarkProjectModified(&CurrentProjectRoot(), 1);
    RedrawItemPane(document);
}

void AlignToBestReference(CProjectGelsDoc& document)
{
    try {
        CAlignmentList candidates = SelectedItems(document);
        (void)candidates.ExpandContainers();
        CloseMultiTraceWindow();
        QrvReferenceLibrary library(CurrentProject().GetDatabase());
        // The callback captures the document by reference, which is sound because the dialog is
        // run and destroyed within this function. It marks the project modified, selects the
        // contig it is given and redraws.
        ReferenceLibraryAlignDlg dialog(candidates, library, &document, [&document](CPersistentAlignment& contig) {
            MarkProjectModified(&CurrentProjectRoot(), 1);
            SelectItemsInView(document, CAlignmentList{HXCounted<CPersistentAlignment>::Share(&contig)}, true);
            RedrawItemPane(document);
        });
        (void)dialog.RunModal(kCommandOK);
    } catch (const std::exception&) {
        ShowMessageAlertString("An unknown error occured with Align to Best Reference.");
    }
}

} // namespace ProjectWindowCommands
