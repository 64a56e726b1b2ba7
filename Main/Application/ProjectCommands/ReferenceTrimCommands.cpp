// Trim Ends to Reference Sequence: each selected contig cut back to the span of its reference
// sequence; members wholly outside it leave the contig for the top level, and their names go to
// the notice window. The question before it warns when any member lies outside its reference.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"
#include "Main/UIExtensions/TextUtilities.h"

namespace ProjectWindowCommands {

using namespace CommandSupport;

namespace {


} // namespace

ReferenceTrimCheck CheckReferenceTrim(const CAlignmentList& items)
{
    ReferenceTrimCheck check;
    for (const auto& item : items) {
        if (!item->IsContig())
            continue;
        CPersistentAlignment* reference = item->GetReferenceItem();
        if (!reference)
            continue;
        check.anyReference = true;
        const std::int32_t c = reference->GetData()->GetOffset();
        const std::int32_t d = reference->GetData()->GetStoredLength(false);
        for (std::int32_t index = 1; index <= item->CountChildren(); ++index) {
            CPersistentAlignment* member = item->GetChild(index);
            if (!member || member == reference)
                continue;
            const std::int32_t e = member->GetData()->GetOffset();
            const std::int32_t f = member->GetData()->GetStoredLength(false);
            if (!(e <= c + d - 1 && e + f > c))
                check.membersOutside.push_back(member->GetName());
        }
    }
    return check;
}

bool ConfirmReferenceTrim(CProjectGelsDoc& document, const CAlignmentList& items)
{
    const ReferenceTrimCheck check = CheckReferenceTrim(items);
    if (!check.anyReference) {
        ShowMessageAlert("None of the contigs you've selected contain a reference sequence. To designate a Reference "
                         "Sequence, select a fragment in the contig and choose Reference Sequence from the Sequence "
                         "menu.");
        return false;
    }
    // Every member is looked at: a member outside its reference leaves the contig, so one such
    // member anywhere in the selection is worth the question.
    if (check.membersOutside.empty())
        return true;
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    return AskQuestionUnlessSuppressed(
        kReferenceTrimDialog, ProjectWindowPtr(document), [&] { return preferences.GetDontShowAgainTrimEndsNonOverlapRefSeq(); },
        [&] { preferences.SetDontShowAgainTrimEndsNonOverlapRefSeq(); }, true, IndexedStringToString(1700, 3));
}

void RefreshAfterReferenceTrim(CProjectGelsDoc& document, CPersistentAlignment& contig)
{
    if (CFinderPane* pane = document.GetItemPane())
        pane->RefreshItemView();
    CurrentProjectRoot().Touch(&document);
    MarkProjectModified(&contig, 1);
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
        if (CPersistentAlignment* member = contig.GetChild(index))
            {
            member->Windows().RefreshEditor();
            member->Windows().RefreshInfoWindow();
        }
}

void TrimContigsToReference(CProjectGelsDoc& document)
{
    const CAlignmentList items = SelectedItems(document);
    if (!ConfirmReferenceTrim(document, items))
        return;
    CPersistentAlignment& root = CurrentProjectRoot();
    std::string removed;
    for (const auto& item : items) {
        for (const std::string& name : item->TrimToReference(root))
            removed += name + "\r";
        RefreshAfterReferenceTrim(document, *item);
    }
    if (!removed.empty())
        ShowUserNoticeString("The following fragments have been removed from the contig:\r" + removed);
    document.RefreshItemList();
}

} // namespace ProjectWindowCommands
