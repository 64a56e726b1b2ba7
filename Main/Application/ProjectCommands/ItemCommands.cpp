// The project window's item commands: new sequences and refrigerators, moving fragments into a
// refrigerator, the project limit, dissolving, removing, duplicating and reorienting items, the
// reference mark, revert and rename, and the selection helpers they share.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CPAFragment.h"
#include "Main/ContigModel/CProjectParamMgr.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/ModelBound/RenameItemDialog.h"
#include "Main/UIExtensions/TextUtilities.h"

#include <algorithm>
#include <exception>
#include <string>

namespace ProjectWindowCommands {

using namespace CommandSupport;

// ---- selection helpers

CAlignmentList SelectedItems(CProjectGelsDoc& document)
{
    CAlignmentList list;
    // A document without an item pane yields an empty list, so callers need to test only the
    // count.
    if (CFinderPane* pane = document.GetItemPane())
        pane->GetSelectedItems(list);
    return list;
}

// For commands where the order of selecting matters: those that act on one item take entry 1 of
// this list as the first one selected.
CAlignmentList SelectionInOrder(CProjectGelsDoc& document)
{
    CAlignmentList list;
    if (CFinderPane* pane = document.GetItemPane())
        pane->GetSelectedItemsInOrder(list);
    return list;
}

CPersistentAlignment* GetSingleSelectedItem(CProjectGelsDoc& document)
{
    const CAlignmentList list = SelectionInOrder(document);
    // The list counts from 1. Two or more selected items give null just as none does, and the
    // returned pointer carries no ownership.
    return list.GetCount() == 1 ? list.GetAt(1) : nullptr;
}

bool IsPlainSequenceItem(CPersistentAlignment& item)
{
    CPersistentAlignmentData* data = item.GetData();
    return !data->IsReferenceSequence() && !data->IsContig() && !data->IsFreezer();
}

// Applies the same three tests as RevertItemsOfList, so the number in the warning is the number of
// items the revert goes through; change both together.
std::int32_t CountRevertibleFragments(const CAlignmentList& items)
{
    std::int32_t count = 0;
    for (const auto& item : items)
        if (item && item->GetData()->IsFragment() && item->GetData()->CanRevert())
            ++count;
    return count;
}

bool ListHoldsContig(const CAlignmentList& items)
{
    // Null entries are passed over, and an empty list gives false.
    return std::any_of(items.begin(), items.end(), [](const auto& item) { return item && item->IsContig(); });
}

void RevertItemsOfList(const CAlignmentList& items)
{
    for (const auto& item : items)
        if (item && item->GetData()->IsFragment() && item->GetData()->CanRevert())
            (void)item->RevertToExperimentalData();
}

// Counts only what can be reverted: two fragments with experimental data and one contig give "2
// sequences" plus the note on contigs, and a count of 1 drops the plural s.
std::string RevertWarningText(const CAlignmentList& items)
{
    const std::int32_t count = CountRevertibleFragments(items);
    std::string text = "Revert to Experimental Data will throw away all edits";
    text += " and features and replace them with the originally entered sequence.  ";
    text += "Revert will process " + std::to_string(count) + " sequence" + (count == 1 ? "" : "s") + ".";
    if (ListHoldsContig(items))
        text += "\r\rContigs included in the selection are not reverted by this process.";
    return text;
}

// ---- new items and the project limit

std::string DefaultSequenceName(const std::string& pattern, std::int32_t number)
{
    std::string digits = std::to_string(number);
    // Pads to at least four digits and never shortens: 7 becomes 0007, while 12345 stays as it is.
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    std::string name = pattern.empty() ? std::string("Untitled[*]") : pattern;
    // Only the first star is replaced: "Clone*_*" with 12 gives "Clone0012_*". A pattern without a
    // star comes back unchanged, so each number then gives the same name.
    const std::size_t star = name.find('*');
    if (star != std::string::npos)
        name.replace(star, 1, digits);
    return name;
}

std::string NewSequenceNameTemplate()
{
    // Cut on reading as well as on storing, so the 255-byte limit holds whatever the preference
    // table contains.
    return ThePreferenceTable().GetString(kNewSequenceNameTemplateKey).substr(0, 255);
}

void SetNewSequenceNameTemplate(const std::string& pattern)
{
    ThePreferenceTable().SetString(kNewSequenceNameTemplateKey, pattern.substr(0, 255));
}

// Makes the item, names it, asks the user, and only then adds it to the project, so a cancel has
// nothing to take out of the root. Returns null on cancel and throws CException(-108) when the
// parameters (for a sequence) or the item can't be had.
CPersistentAlignment* NewItem(CProjectGelsDoc& document, bool refrigerator)
{
    CProject& project = CurrentProject();
    CProjectParamMgr* parameters = project.GetProjectParamData();
    std::string defaultName = "Untitled Refrigerator";
    if (!refrigerator) {
        if (!parameters)
            throw CException(-108);
        // Advanced before it is read: a counter at 4 goes to 5, and an empty template then gives
        // "Untitled[0005]".
        parameters->AdvanceUntitledCounter(1);
        defaultName = DefaultSequenceName(NewSequenceNameTemplate(), parameters->GetUntitledCounter());
    }
    // The counter's number stays used only when the user keeps the default name.
    auto giveNumberBack = [&] {
        // Refrigerators take no number, and for them the parameters may be null, so this test also
        // guards the pointer.
        if (!refrigerator)
            parameters->AdvanceUntitledCounter(-1);
    };
    // Holds the new item until the root takes it as a child; an early return or an exception
    // before that lets it go.
    HXCounted<CPersistentAlignment> item =
        HXCounted<CPersistentAlignment>::Adopt(refrigerator ? project.NewRefrigerator() : project.NewFragment());
    if (!item) {
        giveNumberBack();
        throw CException(-108);
    }
    // The default name is set before the dialog, and the comparison after it tells whether the
    // user kept it.
    item->Rename(defaultName, false);
    if (refrigerator)
        item->GetRecord()->SetRefrigerator(true);
    Str255 prompt;
    StringToPString(refrigerator ? "New refrigerator's name :" : "New sequence's name :", prompt, 255);
    if (!RenameItemWithDialog(item.Get(), prompt)) {
        giveNumberBack();
        return nullptr;
    }
    CursorAnimator::Spin();
    // With the counter at 5 and a name typed by the user, it returns to 4, and the next new
    // sequence is offered 0005 again.
    if (!refrigerator && item->GetName() != defaultName)
        giveNumberBack();
    const unsigned char noName[1] = {0};
    item->GetData()->SetSourceFileName(noName);
    item->GetRecord()->SetSourceKind(3); // entered at the keyboard
    // Children count from 1, so the new item goes to the front of the project, unlike AppendChild
    // in AddItemsToRoot.
    CurrentProjectRoot().AddChild(item.Get(), 1, true);
    if (CFinderPane* pane = document.GetItemPane())
        pane->InvalidateFrame();
    document.RefreshParameterStatus();
    CursorAnimator::ShowArrow();
    return item.Get();
}

// Moves the selected fragments, including those inside selected containers, into one refrigerator.
// All questions come before the first change, so each cancel leaves the fragments where they are.
void PutSelectionInRefrigerator(CProjectGelsDoc& document)
{
    CAlignmentList list = SelectedItems(document);
    // Noted before the list is expanded and reduced to fragments, and held by a counted pointer
    // while the list changes.
    CPersistentAlignment* noted = list.LastFreezer();
    HXCounted<CPersistentAlignment> lastRefrigerator = HXCounted<CPersistentAlignment>::Share(noted);
    const std::int32_t refrigerators = list.ExpandContainers();
    const std::int32_t contigs = list.RemoveContigs();
    // Tests what is left after both steps, so a selection without fragments stops here before any
    // question is asked.
    if (list.GetCount() == 0) {
        (void)PlacedAlert(document, kNoFragmentsAlert);
        return;
    }
    // Answer 2 cancels; any other answer goes on without the contigs.
    if (contigs > 0 && PlacedAlert(document, kContigsLeftOutAlert) == 2)
        return;
    if (refrigerators >= 2 && PlacedAlert(document, kSeveralRefrigeratorsAlert) == 2)
        return;
    // Exactly one selected refrigerator is reused; none, or two or more, means a new one. NewItem
    // returns null when the user cancels the name dialog, which ends the command.
    CPersistentAlignment* target = refrigerators == 1 ? lastRefrigerator.Get() : NewItem(document, true);
    if (!target)
        return;
    CursorAnimator::Spin();
    // Must come before the move, while a top-level fragment still has the root as its parent;
    // afterwards this test would match none of the moved ones.
    if (CFinderView* view = CurrentView(document))
        for (const auto& fragment : list)
            if (fragment->GetParent() == &CurrentProjectRoot())
                view->SetItemSelected(fragment.Get(), false);
    // A fragment that cannot be moved stops the walk: the ones moved before it stay in the
    // refrigerator and the message says how many went, so nothing is lost or left half-moved.
    std::int32_t moved = 0;
    try {
        for (const auto& fragment : list) {
            if (CPersistentAlignment* parent = fragment->GetParent())
                parent->RemoveChild(fragment.Get(), true, false);
            // The position is worked out anew for each fragment: with three children in the
            // refrigerator the next goes to 4, then 5, which keeps the list's order.
            target->AddChild(fragment.Get(), target->CountChildren() + 1, false);
            ++moved;
        }
    } catch (const std::exception&) {
        ShowMessageAlertString(std::to_string(moved) + " of " + std::to_string(list.GetCount()) +
                               " sequences were moved into the refrigerator; the others stay where they were.");
    }
    // Announced once for the whole batch, and after a partial move too, since the fragments moved
    // before the failure have changed the project.
    target->AnnounceChildrenChanged();
    MarkProjectModified(&CurrentProjectRoot(), 1);
    document.RefreshItemList();
    CursorAnimator::ShowArrow();
}

// With room for 2 of 5 new items the text ends "2 of 5 sequences were added to the project."
std::string ProjectLimitMessage(std::int32_t room, std::int32_t count)
{
    return "Exceeded the project limit of 32,700 items.  " + std::to_string(room) + " of " + std::to_string(count) +
           " sequences were added to the project.";
}

void AddItemsToRoot(const std::vector<CPersistentAlignment*>& items)
{
    CPersistentAlignment& root = CurrentProjectRoot();
    for (CPersistentAlignment* item : items)
        root.AppendChild(item, false, true);
    // One announcement after the loop covers all the added items.
    root.AnnounceChildrenChanged();
}

// Adds as many items as the project has room for, taken from the front of the list, and selects
// those. With room for 2 and five items, the first two go in and the message reports 2 of 5.
void CheckProjectLimit(CProjectGelsDoc& document, const std::vector<CPersistentAlignment*>& items, bool clearSelection)
{
    // Without an application object or a project nothing is added and no message shows.
    if (!TheGelApp() || !TheGelApp()->GetProject())
        return;
    // Clamped at zero because room becomes an unsigned size in the resize below, where a negative
    // number would turn into a huge one.
    const std::int32_t room = std::max(0, CurrentProject().RemainingItemCapacity());
    const std::int32_t count = std::int32_t(items.size());
    std::vector<CPersistentAlignment*> kept = items;
    if (room < count) {
        ShowMessageAlertString(ProjectLimitMessage(room, count));
        kept.resize(std::size_t(room));
    }
    AddItemsToRoot(kept);
    // Passes on the kept items only; the ones cut off have not been added to the root.
    ShowAddedItems(document, CAlignmentList(kept.begin(), kept.end()), clearSelection);
}

void AddItem(CProjectGelsDoc& document, CPersistentAlignment* item, bool clearSelection)
{
    CheckProjectLimit(document, {item}, clearSelection);
}

void ShowAddedItems(CProjectGelsDoc& document, const CAlignmentList& items, bool clearSelection)
{
    CFinderView* view = CurrentView(document);
    if (!view)
        return;
    // Without the clearing, the added items join the selection already there.
    if (clearSelection)
        view->DeselectAll();
    SelectItemsInView(document, items, true);
}

// Selects or deselects items shown directly under the pane's root. Members of containers fail the
// parent test, and refrigerators are skipped because they are neither contigs nor fragments.
void SelectItemsInView(CProjectGelsDoc& document, const CAlignmentList& items, bool selected)
{
    CFinderPane* pane = document.GetItemPane();
    CFinderView* view = CurrentView(document);
    if (!view)
        return;
    for (const auto& item : items)
        if (item && (item->IsContig() || item->GetData()->IsFragment()) && item->GetParent() == pane->GetRoot())
            view->SetItemSelected(item.Get(), selected);
    // Sent once after the loop rather than for each item, and before the scroll, which works from
    // the new selection.
    view->SelectionChanged();
    pane->ScrollToSelection();
}

// ---- dissolving, removing, duplicating and reorienting

std::string DissolveQuestion(std::int32_t contigCount, bool endsReview)
{
    // One contig gives "this contig assembly"; three give "3 contig assemblies".
    std::string text = contigCount == 1 ? std::string("You are about to dissolve this contig assembly")
                                        : "You are about to dissolve " + std::to_string(contigCount) + " contig assemblies";
    if (endsReview)
        text += " and end your review session";
    return text + ".  Are you sure you really want to do this?";
}

std::string RemoveQuestion(std::int32_t itemCount, bool endsReview)
{
    std::string text = "You are about to remove " + std::to_string(itemCount) + " items from the project";
    if (endsReview)
        text += " and end your review session";
    return text + ".  Are you sure you really want to do this?";
}

namespace {

// The document's list defers its rebuilds while a command runs, and rebuilds once on every way
// out, failures included.
class BusyList {
public:
    // Suspend and resume must stay paired. Copying is deleted because a copy's destructor would
    // resume the list a second time.
    explicit BusyList(CProjectGelsDoc& document) : document_(document) { document_.SuspendListRefresh(); }
    ~BusyList() { document_.ResumeListRefresh(); }
    BusyList(const BusyList&) = delete;
    BusyList& operator=(const BusyList&) = delete;

private:
    CProjectGelsDoc& document_;
};

// Tells whether the root holds another fragment that is the same reference sequence as the member.
// The member itself is excluded by address, so it can't count as its own duplicate.
bool SameReferenceAtTopLevel(CPersistentAlignment& root, CPersistentAlignment& member)
{
    // Child positions run from 1 up to and including the count.
    for (std::int32_t index = 1; index <= root.CountChildren(); ++index) {
        CPersistentAlignment* other = root.GetChild(index);
        if (other && other != &member && other->GetData()->IsFragment() && other->GetData()->IsReferenceSequence() &&
            CAlignmentList::IsSameReferenceSequence(*other, member))
            return true;
    }
    return false;
}

// Moves the contig's members to the top level (a reference sequence the top level holds already
// is dropped instead) and removes the contig; the moved members are added to `moved`.
void DissolveOne(CPersistentAlignment& root, CPersistentAlignment& contig, CAlignmentList& moved)
{
    // Walks a copy because the loop takes members out of the contig's own list; the counted
    // pointers also keep each member alive while it has no parent.
    std::vector<HXCounted<CPersistentAlignment>> members = contig.CopyChildList();
    for (const auto& member : members) {
        // Checked anew for each member, after earlier ones have joined the root: if two contigs
        // hold the same reference, the first is moved and the second is dropped.
        const bool duplicateReference = member->GetData()->IsReferenceSequence() && SameReferenceAtTopLevel(root, *member);
        contig.RemoveChild(member.Get(), false, duplicateReference);
        if (duplicateReference)
            continue;
        contig.UpdatePlacement(*member);
        root.AppendChild(member.Get(), false, true);
        moved.Append(member.Get());
    }
    // The contig goes last, when its members have already been taken out.
    root.RemoveChild(&contig, false, true);
}

} // namespace

void DissolveContigs(CProjectGelsDoc& document)
{
    // Closed before the selection is looked at, so it is closed even when the user then cancels.
    CloseMultiTraceWindow();
    // Lives until the function returns, so the exits for no contig and for a cancelled question
    // resume the list too.
    BusyList busy(document);
    CAlignmentList list = SelectedItems(document);
    (void)list.RemoveFreezers();
    std::int32_t contigs = 0;
    for (const auto& item : list)
        contigs += item->IsContig() ? 1 : 0;
    if (contigs == 0) {
        (void)CentredAlert(kNoContigAlert);
        return;
    }
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    // The two callbacks read and store the preference for not asking again.
    const bool go = AskQuestionUnlessSuppressed(
        kDissolveDialog, ProjectWindowPtr(document), [&] { return preferences.GetDontShowAgainDissolveContig(); },
        [&] { preferences.SetDontShowAgainDissolveContig(); }, true, DissolveQuestion(contigs, false));
    if (!go)
        return;
    CursorAnimator::Spin();
    CPersistentAlignment& root = CurrentProjectRoot();
    CAlignmentList moved;
    std::int32_t dissolved = 0;
    // The first failure ends the loop, and later contigs are not tried: if the second of three
    // fails, the message says 1 of 3.
    try {
        for (const auto& item : list) {
            if (!item->IsContig())
                continue;
            DissolveOne(root, *item, moved);
            ++dissolved;
        }
    } catch (const std::exception& error) {
        // Each contig is dissolved whole or not at all; say which went.
        ShowMessageAlertString(std::to_string(dissolved) + " of " + std::to_string(contigs) +
                               " contigs were dissolved before the error.");
        (void)ReportException(&error, 4002, 7);
    }
    // Runs after a failure as well, because the contigs dissolved before it have already changed
    // the root.
    root.AnnounceChildrenChanged();
    MarkProjectModified(&root, 1);
    if (CFinderPane* pane = document.GetItemPane()) {
        // The view is refreshed first, so that it knows the moved members when they are selected.
        pane->RefreshItemView();
        pane->SelectItems(moved, false);
    }
    CursorAnimator::ShowArrow();
}

void RemoveItems(CProjectGelsDoc& document)
{
    CPersistentAlignment& root = CurrentProjectRoot();
    // Counts the root's own selected children, the same set RemoveSelectedChildren works on,
    // rather than the pane's list.
    const std::int32_t count = root.CountSelectedChildren();
    if (count <= 0) {
        (void)PlacedAlert(document, kNothingToRemoveAlert);
        return;
    }
    // Only answer 1 removes anything; every other answer leaves the project alone.
    if (ShowParamAlertNearWindow(RemoveQuestion(count, false), kRemoveAlert, ProjectWindowPtr(document)) != 1)
        return;
    CursorAnimator::Spin();
    root.RemoveSelectedChildren(true);
    root.Touch(&document);
    MarkProjectModified(&root, 1);
    if (CFinderView* view = CurrentView(document))
        view->InvalidateLayout();
    document.RefreshItemList();
    document.RefreshParameterStatus();
    CursorAnimator::ShowArrow();
}

void DuplicateItems(CProjectGelsDoc& document)
{
    BusyList busy(document);
    CAlignmentList list = SelectedItems(document);
    // Both counts are kept for the notice below, which shows if containers were expanded or
    // contigs dropped.
    const std::int32_t expanded = list.ExpandContainers();
    const std::int32_t dropped = list.RemoveContigs();
    CProject& project = CurrentProject();
    // Checked on the final list, after expansion: a refrigerator counts as the fragments it
    // contributes, not as one item.
    if (!project.CheckCapacity(list.GetCount()))
        return;
    if (expanded > 0 || dropped > 0)
        (void)PlacedAlert(document, kDuplicateLeavesOutAlert);
    bool withExperimentalData = true;
    // Asks at most once, at the first item with experimental data, and the answer holds for all
    // copies: 2 cancels, 3 copies without the data, anything else keeps it. With no such item the
    // flag stays true and nothing is asked.
    for (const auto& item : list) {
        if (!item->GetData()->CanRevert())
            continue;
        const DialogItemIndex answer = PlacedAlert(document, kDuplicateExperimentalAlert);
        if (answer == 2)
            return;
        withExperimentalData = answer != 3;
        break;
    }
    CPersistentAlignment& root = CurrentProjectRoot();
    // All copies or none: a failure takes back the copies made before it, so the project is as
    // it was and the report says nothing was duplicated.
    std::vector<HXCounted<CPersistentAlignment>> copies;
    // The switch is static, not tied to this document, so both the failure path and the normal
    // path must turn it on again.
    CPersistentAlignmentData::SetChildOrderSwitch(false);
    try {
        for (const auto& item : list) {
            HXCounted<CPersistentAlignment> copy = HXCounted<CPersistentAlignment>::Adopt(
                NewPersistentAlignmentFrom(project.GetDatabase(), item.Get(), withExperimentalData));
            // A null copy is turned into an exception, so it takes the same way back as any other
            // failure.
            if (!copy)
                throw CException(-108);
            if (!withExperimentalData && copy->GetRecord()->HasOriginalData())
                copy->GetRecord()->DeleteOriginalData(true);
            // "clone7" becomes "clone7a". The result is held to 255 bytes, so a name already that
            // long keeps its own text without the letter.
            std::string name = item->GetName() + "a";
            if (name.size() > 255)
                name.resize(255);
            copy->Rename(name, false);
            // Done after the rename, so that it works on the copy's new name; copies that are not
            // of this class skip it.
            if (auto* fragment = dynamic_cast<CPAFragment*>(copy.Get()))
                fragment->ParseNameHandles();
            root.AddChild(copy.Get(), root.CountChildren() + 1, false);
            // Recorded only after AddChild has succeeded, so the way back removes nothing the root
            // doesn't have.
            copies.push_back(copy);
            CursorAnimator::Spin();
        }
    } catch (const std::exception& error) {
        for (const auto& copy : copies)
            root.RemoveChild(copy.Get(), false, true);
        CPersistentAlignmentData::SetChildOrderSwitch(true);
        (void)ReportException(&error, 4002, 25);
        return;
    }
    CPersistentAlignmentData::SetChildOrderSwitch(true);
    root.AnnounceChildrenChanged();
    root.Touch(&document);
    MarkProjectModified(&root, 1);
    document.RefreshParameterStatus();
}

namespace {

// Turns one item to its other strand, marks the change and updates its row. The manager is tested
// first, so without one the exception comes before the item is touched.
void Reorient(CProjectGelsDoc& document, CPersistentAlignment& item)
{
    CAmbiguityMgr* complements = CurrentProject().GetAmbiguityManager();
    if (!complements)
        throw CException(-108);
    item.ReverseComplement(*complements);
    MarkProjectModified(&item, 1);
    if (CFinderPane* pane = document.GetItemPane()) {
        pane->RefreshMovedItem(&item);
        pane->RedrawItem(&item);
    }
}

} // namespace

void ReverseComplementItems(CProjectGelsDoc& document)
{
    // The loop walks its own list of the selection, which lives until the loop ends, so refreshing
    // the pane for one item doesn't disturb the walk.
    for (const auto& item : SelectedItems(document))
        Reorient(document, *item);
}

void RestoreStoredStrand(CProjectGelsDoc& document)
{
    // A second reverse complement undoes the first: AACG is shown as CGTT when complemented, and
    // turning it again gives AACG. Items not complemented are left alone, as turning them would
    // take them off the stored strand.
    for (const auto& item : SelectedItems(document))
        if (!item->IsContig() && item->GetData()->IsComplemented())
            Reorient(document, *item);
}

// Brings selected items out of their containers to the top level, in the order they were selected,
// and leaves refrigerators where they are.
void AdoptSelectionAtTopLevel(CProjectGelsDoc& document)
{
    CAlignmentList list = SelectionInOrder(document);
    (void)list.RemoveFreezers();
    CPersistentAlignment& root = CurrentProjectRoot();
    // An item already at the top level is only selected again: adding it a second time would
    // give the root the same child twice.
    std::vector<CPersistentAlignment*> adopted;
    for (const auto& item : list) {
        if (item->GetParent() == &root)
            continue;
        // Taken out of the old parent before the root gets it, so an item never has two parents.
        if (CPersistentAlignment* parent = item->GetParent())
            parent->RemoveChild(item.Get(), true, false);
        adopted.push_back(item.Get());
    }
    // With nothing to adopt, the limit message can't show, since room is never below a count of
    // zero.
    CheckProjectLimit(document, adopted, false);
    // Uses the whole list, so items that were at the top level from the start are selected along
    // with the adopted ones.
    ShowAddedItems(document, list, false);
}

// ---- single items

void ToggleReferenceSequence(CProjectGelsDoc& document)
{
    const CAlignmentList list = SelectionInOrder(document);
    if (list.GetCount() == 0)
        return;
    CPersistentAlignment* item = list.GetAt(1);
    // Passing the opposite of the present state makes the same command set and clear the mark;
    // only the first item selected is changed.
    item->SetAsReference(!item->GetData()->IsReferenceSequence(), true);
    MarkProjectModified(item, 1);
    if (CFinderPane* pane = document.GetItemPane())
        pane->InvalidateFrame();
}

void RevertToExperimentalData(CProjectGelsDoc& document)
{
    const CAlignmentList list = SelectedItems(document);
    // Confirmed before anything changes; a refusal leaves both the edits and the project's
    // modified state as they were.
    if (!ConfirmAlertWithButtonsString(RevertWarningText(list), "Revert", "Cancel", false, kAlertCautionAlert))
        return;
    RevertItemsOfList(list);
    MarkProjectModified(&CurrentProjectRoot(), 1);
    if (CFinderPane* pane = document.GetItemPane())
        pane->InvalidateFrame();
}

void PrintExperimentalData(CProjectGelsDoc& document)
{
    const CAlignmentList list = SelectedItems(document);
    if (list.GetCount() == 0)
        return;
    CPersistentAlignment* item = list.GetAt(1);
    // Only entry 1 of the selection is printed, and nothing happens if it has no experimental data
    // to go back to.
    if (item && item->GetData()->CanRevert())
        (void)item->PrintExperimentalData(true);
}

void RenameSelectedItem(CProjectGelsDoc& document)
{
    const CAlignmentList list = SelectionInOrder(document);
    if (list.GetCount() == 0)
        return;
    CPersistentAlignment* item = list.GetAt(1);
    // Noted before the dialog can change the name, then redrawn afterwards on cancel as well; only
    // an accepted rename marks the project as modified.
    document.NoteItemFrames(item);
    if (RenameItemWithDialog(item))
        MarkProjectModified(item, 1);
    document.RedrawItem(item);
}

} // namespace ProjectWindowCommands

namespace ProjectWindowCommands {

// Takes exactly one fragment or contig. The flag picks both the wording of the refusal and where
// the translation goes: a file, or the clipboard.
bool TranslateSingleSelection(CProjectGelsDoc& document, bool toFile)
{
    const CAlignmentList list = SelectedItems(document);
    // The count is tested first, so entry 1 is read only when it is there.
    if (list.GetCount() != 1 || list.GetAt(1)->GetData()->IsFreezer()) {
        ShowMessageAlertString(std::string("Please select one fragment or contig to ") +
                               (toFile ? "export." : "copy to the clipboard."));
        return false;
    }
    return list.GetAt(1)->Windows().ExportProteinTranslation(0, 0, 1, toFile);
}

} // namespace ProjectWindowCommands
