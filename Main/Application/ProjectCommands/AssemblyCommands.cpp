// The project window's assembly commands: Assemble, Assemble to Reference and the automatic
// assembly with its reference checks, the driver that runs the assembler with its preview,
// progress and completion dialogs, joining without overlap search, manual alignment's checks,
// and the binning mode that decides whether fragments are grouped by name or MID.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/ProjectWindowToolbar.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/Application/ProjectViews/CNamesPanorama.h"
#include "Main/Assembly/AssemblyCancel.h"
#include "Main/Assembly/AssemblyDialogs.h"
#include "Main/Assembly/CAssembler.h"
#include "Main/ContigModel/CPAFragment.h"
#include "Main/Assembly/CParamStatus.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CBartender.h"
#include "Main/ObjectStore/CException.h"
#include "Main/SequenceEditor/CManualAlignDoc.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Platform/Events.h"
#include "Platform/UI/Dialogs.h"

#include <chrono>
#include <exception>

namespace ProjectWindowCommands {

using namespace CommandSupport;

namespace {

// Copies the entries into a separate list. RunAssembly hands the assembler a pointer to such a
// copy, so what the assembler does to it leaves the caller's CAlignmentList as it was until Fill
// writes a result back.
ItemList ToItemList(const CAlignmentList& list)
{
    return ItemList(list.begin(), list.end());
}

// Replaces the whole content, so an empty item list leaves the target empty rather than keeping
// its former entries.
void Fill(CAlignmentList& list, const ItemList& items)
{
    list.RemoveAll();
    for (const auto& item : items)
        list.Append(item.Get());
}

// The view is refreshed before the items are selected, because an assembly may have made or
// regrouped the very items to be selected. Without an item pane nothing happens.
void SelectInPane(CProjectGelsDoc& document, const CAlignmentList& items)
{
    if (CFinderPane* pane = document.GetItemPane()) {
        pane->RefreshItemView();
        pane->SelectItems(items, true);
        pane->InvalidateFrame();
    }
}

// The first reference the list holds: a reference sequence, or the reference of a contig.
CPersistentAlignment* FirstReference(const CAlignmentList& list)
{
    // List order decides. If a contig with a reference stands before a bare reference sequence,
    // the contig's reference is the answer.
    for (const auto& item : list) {
        if (item->GetData()->IsReferenceSequence())
            return item.Get();
        if (item->IsContig())
            if (CPersistentAlignment* reference = item->GetReferenceItem())
                return reference;
    }
    return nullptr;
}

// Escape or command-period in the queue asks the running assembly to stop; other keys stay queued
// for the dialogs that follow. The engine asks between two pairs, millions of times in a reference
// assembly, most of them for pairs it skips at once; each look at the queue lets the window system
// run, which would take a quarter of the main thread's time there. The queue is looked at
// fifty times a second at most, which a person pressing Escape cannot tell from every time.
bool CancelKeyQueued()
{
    // Being static, the time of the last look is shared by all calls and carries over from one
    // assembly to the next. After a look at 0 ms, calls at 5 and 19 ms answer false without
    // touching the queue, and a call at 20 ms looks again. A key pressed in between waits in the
    // queue for that look.
    static std::chrono::steady_clock::time_point lastLook{};
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook < std::chrono::milliseconds(20))
        return false;
    // Noted before the queue is examined, so a look that finds nothing counts as well. Otherwise
    // an empty queue would be polled on every call.
    lastLook = now;
    EventRecord event{};
    // EventAvail only peeks and leaves the event in the queue. That is what keeps other keys for
    // later; just the cancelling key is taken out below.
    if (!EventAvail(keyDownMask, &event))
        return false;
    const char key = char(event.message & charCodeMask);
    // Character 27 is Escape. A period counts only together with the command key.
    if (key != 27 && !(key == '.' && (event.modifiers & cmdKey)))
        return false;
    (void)GetNextEvent(keyDownMask, &event);
    // The key has been removed by now, so a dialog that opens next does not receive it as its own
    // Escape.
    return true;
}

// Ties the key check to a scope, so that it is also removed when Assemble throws. Copying is
// forbidden because the destruction of a copy would take the check away while the first object
// still needs it. The destructor installs null, not an earlier check, so two of these must not
// overlap.
class CancelByKeys {
public:
    CancelByKeys() { SetAssemblyCancelCheck(CancelKeyQueued); }
    ~CancelByKeys() { SetAssemblyCancelCheck(nullptr); }
    CancelByKeys(const CancelByKeys&) = delete;
    CancelByKeys& operator=(const CancelByKeys&) = delete;
};

// Tells a stop asked for by the user from a real failure. An exception of another type makes the
// cast yield null and counts as a failure, which the callers report; for a cancel they stay
// silent.
bool IsCancel(const std::exception& error)
{
    const auto* exception = dynamic_cast<const CException*>(&error);
    return exception && (exception->code == kComparisonCancelled || exception->code == kUserCancelled);
}

} // namespace

// Answers false only when the preview dialog is left with 101; nothing has been assembled then and
// toSelect is untouched. After a complete run it answers true. If the assembler throws, toSelect
// is filled first and the exception goes on to the caller, so the caller must keep toSelect
// outside its try block. A null others means that just the given items take part.
bool RunAssembly(CProjectGelsDoc& document, CAlignmentList& items, CAlignmentList* others, CAlignmentList& toSelect)
{
    // Only mode 1 groups by name; binning by MID (mode 2) gets false here, like no binning.
    const bool byName = document.GetAssemblyMode() == 1;
    ItemList selection = ToItemList(items);
    ItemList unselected = others ? ToItemList(*others) : ItemList();
    HXCounted<CAssembler> assembler;
    CPersistentAlignment* reference = nullptr;
    // The reference is looked up only when the project flag is set, and otherwise stays null. With
    // the flag set but no reference in the list, the ordinary assembler is chosen. The reference
    // assembler is not given the unselected items.
    if (GetProjectAssembleToReference() && (reference = FirstReference(items)) != nullptr)
        assembler = NewReferenceAssembler(byName, &selection, *reference);
    else
        assembler = others ? NewAssemblerWithOthers(byName, &selection, &unselected) : NewAssembler(byName, &selection);
    // Only assembly by name has a preview. It comes before the list refresh is suspended, so
    // leaving here needs no resume.
    if (byName) {
        AssemblyPreviewFromChunker preview(assembler->GetChunker(), reference);
        CAssemblyPreview dialog(TheGelApp(), preview);
        if (dialog.RunModal(100) == 101)
            return false;
    }
    {
        // This block ends the key check and then the progress display before the completion dialog
        // opens. The assembler is declared outside it, so the statistic that the progress follows
        // outlives the progress.
        CAssembleByNameProgress progress(byName);
        progress.SetSubject(&assembler->Statistic());
        CancelByKeys cancel;
        // Each suspend needs its resume on both ways out, after success and in the catch block. A
        // new return between them would leave the list without refreshes.
        document.SuspendListRefresh();
        try {
            assembler->Assemble(&progress);
        } catch (...) {
            // A cancel or failure keeps the groups already assembled; the list shows them.
            Fill(toSelect, selection);
            document.ResumeListRefresh();
            // Rethrows the same object, so that IsCancel can still find the CException and its
            // code.
            throw;
        }
        document.ResumeListRefresh();
    }
    // The assembler worked on selection through the pointer it was given, so the list now holds
    // the result and not necessarily the items passed in.
    Fill(toSelect, selection);
    MarkProjectModified(&CurrentProjectRoot(), 1);
    CAssemblyCompletedDialog completed(TheGelApp(), assembler);
    // The completion dialog runs in every mode, since it is the first operand. The details follow
    // only with binning by name or MID, and only if the answer was not to skip them.
    if (completed.RunModal(kCommandSkipDetails) != kCommandSkipDetails && document.GetAssemblyMode() != 0) {
        CAssemblyDetailDialog detail(TheGelApp(), assembler);
        (void)detail.RunModal(kCommandSkipDetails);
    }
    return true;
}

// One selected item is enough here, and the unselected items go to the assembler as a second list.
// AssembleWithReferenceChecks wants two and passes no others.
void AssembleSelection(CProjectGelsDoc& document)
{
    // RunAssembly reads this project setting. Cleared first, it keeps a selected reference from
    // turning the run into a reference assembly.
    SetProjectAssembleToReference(false);
    if (CurrentProjectRoot().CountSelectedChildren() <= 0) {
        (void)PlacedAlert(document, kTooFewItemsAlert);
        return;
    }
    // Declared outside the try block so that the handler can select the groups that were finished
    // before a cancel or failure.
    CAlignmentList toSelect;
    try {
        CloseMultiTraceWindow();
        // This is the document's own list, not a copy. It is emptied before use and again on every
        // way out below, so no items linger in it between commands.
        CAlignmentList& list = document.GetAssemblyList();
        list.RemoveAll();
        if (CFinderPane* pane = document.GetItemPane())
            pane->GetSelectedItems(list);
        (void)list.ExpandContainers();
        CAlignmentList others;
        if (CFinderPane* pane = document.GetItemPane())
            pane->GetUnselectedItems(others);
        (void)others.ExpandContainers();
        // Both lists count together: one reference in the selection and one among the unselected
        // items make 2 and are refused, while a single one on either side passes.
        if (list.CountWithReferenceSequence() + others.CountWithReferenceSequence() >= 2) {
            (void)ShowIndexedStringAlert(4004, 8);
            list.RemoveAll();
            return;
        }
        CursorAnimator::Spin();
        (void)RunAssembly(document, list, &others, toSelect);
        SelectInPane(document, toSelect);
        list.RemoveAll();
    } catch (const std::exception& error) {
        SelectInPane(document, toSelect);
        CursorAnimator::ShowArrow();
        if (!IsCancel(error))
            (void)ReportException(&error, 4002, 20);
        document.GetAssemblyList().RemoveAll();
        return;
    }
    CursorAnimator::ShowArrow();
}

void AssembleToReference(CProjectGelsDoc& document)
{
    // Refused before the project flag is set, so the setting is left as it was.
    if (GetProjectAssemblyAlgorithm() == 2) {
        ShowMessageAlert("The Large Gap Assembly Algorithm may not be used to Assemble to Reference.  Try Automatic "
                         "Assembly instead.");
        return;
    }
    SetProjectAssembleToReference(true);
    AssembleWithReferenceChecks(document, 11181);
}

// The command number matters only when the list has no reference sequence: 11181 then shows an
// alert and assembles nothing, while 11151 goes on to an ordinary assembly.
void AssembleWithReferenceChecks(CProjectGelsDoc& document, long command)
{
    // Counts top-level items before containers are expanded, so a single selected contig is
    // refused however many fragments it holds.
    if (CurrentProjectRoot().CountSelectedChildren() < 2) {
        (void)PlacedAlert(document, kTooFewItemsAlert);
        return;
    }
    CAlignmentList& list = document.GetAssemblyList();
    CAlignmentList toSelect;
    try {
        CloseMultiTraceWindow();
        list.RemoveAll();
        if (CFinderPane* pane = document.GetItemPane())
            pane->GetSelectedItems(list);
        (void)list.ExpandContainers();
        if (list.HasItemOutsideFirstContig()) {
            ShowMessageAlert("Your selection contains more than one kind of Reference Sequence.  Assembly requires that "
                             "you select just one variant of the Reference Sequence.");
            list.RemoveAll();
            return;
        }
        // The question is asked only from two such contigs on; with one the assembly starts
        // directly. Declining empties the shared list and changes nothing else.
        if (list.CountContigsWithReferenceSequence() >= 2 &&
            !ConfirmAlertWithButtons("Your selection contains duplicate reference sequences.  If you continue, "
                                     "Readweaver may reassemble the fragments in the selected contigs.",
                                     "Reassemble", "Cancel", false, kAlertCautionAlert)) {
            list.RemoveAll();
            return;
        }
        if (list.CountWithReferenceSequence() == 0 && command == 11181) {
            (void)CentredAlert(kNoReferenceAlert);
        } else {
            (void)RunAssembly(document, list, nullptr, toSelect);
            CursorAnimator::ShowArrow();
        }
        SelectInPane(document, toSelect);
        if (CFinderPane* pane = document.GetItemPane())
            pane->ScrollToSelection();
        list.RemoveAll();
    } catch (const std::exception& error) {
        SelectInPane(document, toSelect);
        list.RemoveAll();
        CursorAnimator::ShowArrow();
        if (!IsCancel(error))
            (void)ReportException(&error, 4002, 20);
    }
    if (GetProjectAssembleToReference())
        SetProjectAssembleToReference(false);
}

// ---- joining without overlap search

namespace {

// Dialog 3110: OK 1, Cancel 2, radio buttons 3 to 5 with their labels 6 to 8. Answers the
// placement, or -1 for Cancel.
std::int16_t AskJoinPlacement(std::int16_t placement)
{
    DialogPtr dialog = GetNewDialog(kJoinDialog, nullptr, WindowPtr(-1));
    // A dialog that cannot be loaded becomes an exception, which JoinSelection reports.
    if (!dialog)
        throw CException(-192);
    // The Dialog Manager does not make radio buttons exclude one another, so all three are set
    // each time. For placement 1, item 4 is switched on and items 3 and 5 off.
    auto setRadio = [&](std::int16_t chosen) {
        for (std::int16_t index = 0; index < 3; ++index) {
            DialogItemType type = 0;
            Handle handle = nullptr;
            Rect box{};
            GetDialogItem(dialog, DialogItemIndex(3 + index), &type, &handle, &box);
            if (handle)
                SetControlValue(ControlHandle(handle), index == chosen ? 1 : 0);
        }
    };
    // A stored value outside 0 to 2 becomes 0, so one button is on from the start and OK gives a
    // valid placement.
    if (placement < 0 || placement > 2)
        placement = 0;
    setRadio(placement);
    ShowWindow(GetDialogWindow(dialog));
    DialogItemIndex hit = 0;
    for (;;) {
        RunMovableModalDialog(dialog, &hit);
        if (hit == 1 || hit == 2)
            break;
        if (hit >= 3 && hit <= 8) {
            // A label acts like its button: item 4 gives (4 - 3) % 3 = 1, and its label, item 7,
            // gives (7 - 3) % 3 = 1.
            placement = std::int16_t((hit - 3) % 3);
            setRadio(placement);
        }
    }
    DisposeDialog(dialog);
    return hit == 1 ? placement : std::int16_t(-1);
}

} // namespace

void JoinSelection(CProjectGelsDoc& document)
{
    try {
        CAlignmentList list = SelectionInOrder(document);
        (void)list.ExpandContainers();
        // Counted after the expansion, unlike the checks of the other commands here, which count
        // selected top-level items.
        if (list.GetCount() < 2) {
            (void)PlacedAlert(document, kTooFewItemsAlert);
            return;
        }
        CloseMultiTraceWindow();
        const std::int16_t placement = AskJoinPlacement(GetContigPlacement());
        if (placement < 0)
            return;
        // Stored only after OK, since Cancel has returned already. The dialog proposes this
        // placement next time.
        SetContigPlacement(placement);
        CursorAnimator::Spin();
        ItemList selection = ToItemList(list);
        HXCounted<CAssembler> assembler = NewAssembler(document.GetAssemblyMode() == 1, &selection);
        document.SuspendListRefresh();
        try {
            assembler->BuildContigsWithoutComparison();
        } catch (...) {
            // The refresh is resumed before the exception travels on to the outer handler, which
            // reports it.
            document.ResumeListRefresh();
            throw;
        }
        document.ResumeListRefresh();
        MarkProjectModified(&CurrentProjectRoot(), 1);
        SelectItemsInView(document, CAlignmentList(selection.begin(), selection.end()), true);
        CursorAnimator::ShowArrow();
    } catch (const std::exception& error) {
        CursorAnimator::ShowArrow();
        (void)ReportException(&error, 4002, 24);
    }
}

void AlignManually(CProjectGelsDoc& document)
{
    if (CurrentProjectRoot().CountSelectedChildren() < 2) {
        (void)PlacedAlert(document, kTooFewItemsAlert);
        return;
    }
    CAlignmentList list = SelectedItems(document);
    (void)list.ExpandContainers();
    // The limit applies to the expanded list: 500 items are accepted, 501 are not.
    if (list.GetCount() > 500) {
        (void)PlacedAlert(document, kTooManyForManualAlert);
        return;
    }
    if (list.CountWithReferenceSequence() > 0) {
        (void)ShowIndexedStringAlert(4003, 14);
        return;
    }
    CloseMultiTraceWindow();
    try {
        // The callback holds the document by reference, so it must not be called after the
        // document is gone.
        RunManualAlignment(gApplication, list, [&document] { document.RefreshItemList(); });
    } catch (const std::exception& error) {
        (void)ReportException(&error, 4001, 6);
        return;
    }
    // What the window left: the contigs it made and the items it did not join.
    SelectItemsInView(document, list, true);
}

// With the flag cleared, even a selection holding a reference gets the ordinary assembler, but the
// checks for mixed and duplicate references still apply.
void AssembleAutomaticallyFromToolbar(CProjectGelsDoc& document)
{
    SetProjectAssembleToReference(false);
    AssembleWithReferenceChecks(document, 11151);
}

// ---- binning modes

std::vector<std::pair<long, std::string>> BinningMenuTitles(std::int32_t mode)
{
    // Both lists name the same five commands. A command present in only one of them would keep its
    // old title after a change of mode. Mode 2 shares the titles of mode 0.
    if (mode == 1)
        return {{11151, "Auto Assemble by Name"},
                {11181, "To Reference by Name"},
                {11149, "Join by Name\xC9"},
                {11148, "Clustal"},
                {11146, "Align by Name Using"}};
    return {{11151, "Automatically"},
            {11181, "Assemble to Reference"},
            {11149, "Mindlessly Join\xC9"},
            {11148, "Clustal"},
            {11146, "Align Using"}};
}

// Only displays the mode and stores nothing. Menu bar, status, toolbar and pane are each optional,
// so it can run before all of them exist.
void ShowBinningMode(CProjectGelsDoc& document, std::int32_t mode)
{
    if (gBartender) {
        for (const auto& [command, title] : BinningMenuTitles(mode))
            gBartender->SetCommandTextC(command, title.c_str());
        // Command 11152 runs AssembleSelection, which is thus not offered while fragments are
        // grouped by name.
        if (mode == 1)
            gBartender->DisableCommand(11152);
        else
            gBartender->EnableCommand(11152);
    }
    if (CParamStatus* status = document.GetParameterStatus())
        status->SetShowHandle(mode == 1);
    if (ProjectWindowToolbar* toolbar = document.GetToolbar()) {
        if (mode == 1)
            toolbar->SelectByNameMode();
        else if (mode == 2)
            toolbar->SelectMultiplexMode();
        else
            toolbar->SelectAutomaticMode();
    }
    if (CFinderPane* pane = document.GetItemPane()) {
        if (CNamesPanorama* list = pane->GetListView()) {
            if (mode == 1)
                list->SetBinningModeByName();
            else if (mode == 2)
                list->SetBinningModeByMID();
            else
                list->SetBinningModeNone();
        }
        pane->InvalidateFrame();
    }
}

// Takes the mode from the project to the document, so it neither marks the project modified nor
// parses names again; SetBinningMode goes the other way and does both as needed.
void ApplyBinningModeFromProject(CProjectGelsDoc& document)
{
    CParameterMgr* parameters = CurrentProject().GetParameterManager();
    std::int32_t mode = parameters ? parameters->GetBinningMode() : 0;
    // A missing parameter manager and an unknown stored value both end as no binning; a stored 7,
    // for example, becomes 0.
    if (mode != 1 && mode != 2)
        mode = 0;
    document.SetAssemblyMode(mode);
    ShowBinningMode(document, mode);
}

void SetBinningMode(CProjectGelsDoc& document, std::int32_t mode)
{
    document.SetAssemblyMode(mode);
    if (CParameterMgr* parameters = CurrentProject().GetParameterManager())
        parameters->SetBinningMode(mode);
    ShowBinningMode(document, mode);
    MarkProjectModified(&CurrentProjectRoot(), 2);
    // Done last, when the new mode is already stored and shown. Leaving the by-name mode needs no
    // parsing.
    if (mode == 1)
        ReparseFragmentNames(document);
}

void ReparseFragmentNames(CProjectGelsDoc& document)
{
    CPersistentAlignment& root = CurrentProjectRoot();
    // Children are numbered from 1, so the last index equals the count.
    for (std::int32_t index = 1; index <= root.CountChildren(); ++index) {
        // Other kinds of item yield null and are passed over; the loop does not go down into
        // contigs.
        auto* fragment = dynamic_cast<CPAFragment*>(root.GetChild(index));
        if (!fragment)
            continue;
        // Caught inside the loop, so a name that fails does not keep the remaining fragments from
        // being parsed.
        try {
            fragment->ParseNameHandles();
        } catch (const std::exception&) {
            (void)ConfirmAlert("ERROR: An invalid regular expression has been entered in the Assemble By Name dialog. "
                               "Please go back and enter a valid regular expression.");
        }
    }
    if (CParamStatus* status = document.GetParameterStatus())
        status->InvalidateFrame();
}

} // namespace ProjectWindowCommands
