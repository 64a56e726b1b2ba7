// The contig editor's link to the project: the project window's item list, the variance review and
// the dissolver the project window uses, the sequences made from a consensus and the trim log,
// installed with the item windows at start.
#include "Main/Application/ContigEditorLink.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Chromatograms/ContigDissolver.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/ContigEditorProjectLink.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Framework/CApplication.h"
#include "Main/Trimming/TrimEndsLog.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"

namespace {

// Holds no data: each call looks up the project document, item pane or review manager afresh, so
// nothing here can point at a project that has since closed.
class ProjectLink : public ContigEditorProjectLink {
public:
    bool IsReviewing(const CConcensusDoc& editor) const override
    {
        const CVarianceReviewMgr& reviews = CVarianceReviewMgr::Instance();
        // Both tests count: a review of kind 2 must be running, and its editor must be this very
        // object, compared by address.
        return reviews.IsReviewing(2) && reviews.GetReviewEditor() == &editor;
    }

    bool DissolveContig(CPersistentAlignment& contig, CPersistentAlignment& target, CAlignmentList& moved) override
    {
        ContigDissolver dissolver(target);
        if (!dissolver.DissolveContig(contig))
            return false;
        // Reached only on success, so a failed dissolve leaves the caller's list as it was. Items
        // already in the list stay ahead of the moved ones.
        moved.AppendAll(dissolver.GetMovedItems());
        return true;
    }

    void ShowItemsInProject(const CAlignmentList& items, bool clearFind) override
    {
        if (items.GetCount() == 0)
            return;
        // Items count from 1, and the pane is found through the first item's parent alone, so an
        // empty list has to be turned away before this.
        CFinderPane* pane = CFinderPane::PaneShowing(items.GetAt(1)->GetParent());
        if (!pane)
            return;
        // The refresh comes before the selection, so the items are selected in the view as it
        // stands afterwards.
        if (clearFind)
            pane->RefreshItemView();
        pane->SelectItems(items, false);
    }

    bool IsProjectOpen() const override { return TheGelApp() && TheGelApp()->IsProjectOpen() && TheProjectGelsDoc(); }

    CPersistentAlignment* NewSequenceFromConsensus(CPersistentAlignment& contig) override
    {
        CProjectGelsDoc* project = TheProjectGelsDoc();
        if (!project || contig.CountChildren() == 0)
            return nullptr;
        // The trace window holds reads of the contig; the copy must not leave it pointing at them.
        ProjectWindowCommands::CommandSupport::CloseMultiTraceWindow();
        // Room for one more item is checked before anything is made.
        if (!CurrentProject().CheckCapacity(1))
            return nullptr;
        CPersistentAlignment* sequence = ProjectWindowCommands::NewSequenceFromConsensus(contig);
        if (!sequence)
            return nullptr;
        // The list is refreshed first so that the new item is in it when it is selected below.
        project->RefreshItemList();
        CAlignmentList made;
        made.Append(sequence);
        ProjectWindowCommands::SelectItemsInView(*project, made, true);
        return sequence;
    }

    bool TrimEndsByEvidence(CPersistentAlignment& contig) override
    {
        if (!contig.IsContig())
            return false;
        // The log must outlive the trimming call, which reports through the adder it gets from it.
        TrimEndsLog log = TrimEndsLog::FromPreferences();
        contig.TrimEndsByEvidence(log.Adder());
        if (CProjectGelsDoc* project = TheProjectGelsDoc())
            project->RefreshItemList();
        // True says that the trimming ran on a contig, not that it removed anything.
        return true;
    }

    bool OpenVarianceTable(std::int32_t comparison, const CAlignmentList& items, std::int32_t scope) override
    {
        if (items.GetCount() == 0)
            return false;
        CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
        // The tables close with the project window, whichever window opened them.
        if (CProjectGelsDoc* project = TheProjectGelsDoc())
            manager.SetOwners(gApplication, project);
        // Scope 1 is passed on as true and every other value as false. The owners are set before
        // the table opens.
        return manager.OpenTable(comparison, items, scope == 1, false);
    }
};

} // namespace

void InstallContigEditorLink()
{
    // Static, so the address handed over stays valid after this function returns.
    static ProjectLink link;
    (void)InstallContigEditorProjectLink(&link);
}
