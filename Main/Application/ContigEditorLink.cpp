// The contig editor's link to the project: the project window's item list, the variance review and
// the dissolver the project window uses, installed with the item windows at start.
#include "Main/Application/ContigEditorLink.h"

#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Chromatograms/ContigDissolver.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/ContigEditorProjectLink.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"

namespace {

class ProjectLink : public ContigEditorProjectLink {
public:
    bool IsReviewing(const CConcensusDoc& editor) const override
    {
        const CVarianceReviewMgr& reviews = CVarianceReviewMgr::Instance();
        return reviews.IsReviewing(2) && reviews.GetReviewEditor() == &editor;
    }

    bool DissolveContig(CPersistentAlignment& contig, CPersistentAlignment& target, CAlignmentList& moved) override
    {
        ContigDissolver dissolver(target);
        if (!dissolver.DissolveContig(contig))
            return false;
        moved.AppendAll(dissolver.GetMovedItems());
        return true;
    }

    void ShowItemsInProject(const CAlignmentList& items, bool clearFind) override
    {
        if (items.GetCount() == 0)
            return;
        CFinderPane* pane = CFinderPane::PaneShowing(items.GetAt(1)->GetParent());
        if (!pane)
            return;
        if (clearFind)
            pane->RefreshItemView();
        pane->SelectItems(items, false);
    }
};

} // namespace

void InstallContigEditorLink()
{
    static ProjectLink link;
    (void)InstallContigEditorProjectLink(&link);
}
