// The project window's variance table commands: the members of the first selected contig, or the
// selected contigs themselves, handed to the variance review manager, which opens (or replaces)
// the bases table or the translated one.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CApplication.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"

namespace ProjectWindowCommands {

namespace {

bool OpenTable(CProjectGelsDoc& document, std::int32_t kind, const CAlignmentList& items, bool translated)
{
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    // The project window supervises the table windows and closes them when the project closes.
    manager.SetOwners(gApplication, &document);
    return manager.OpenTable(kind, items, translated, false);
}

} // namespace

void OpenVarianceTableForSelection(CProjectGelsDoc& document, std::int32_t kind, bool translated)
{
    const CAlignmentList selection = SelectedItems(document);
    if (selection.GetCount() == 0)
        return;
    CPersistentAlignment* contig = selection.GetAt(1);
    // The command is enabled only for a contig; anything else is left alone.
    if (!contig || !contig->IsContig())
        return;
    CAlignmentList members;
    for (const HXCounted<CPersistentAlignment>& member : contig->CopyChildList())
        members.Append(member.Get());
    (void)OpenTable(document, kind, members, translated);
}

void OpenReferenceVarianceTable(CProjectGelsDoc& document, bool translated)
{
    (void)OpenTable(document, 3, SelectedItems(document), translated);
}

} // namespace ProjectWindowCommands
