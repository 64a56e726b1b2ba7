// The restriction commands of the project window: the circular genome size of the first selected
// item (11183), offered by the menus for a reference sequence only.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/Restriction/CircularGenomeSizeDialog.h"

#include <memory>

namespace ProjectWindowCommands {

using namespace CommandSupport;

void SetCircularGenomeSize(CProjectGelsDoc& document)
{
    CAlignmentList selection = SelectionInOrder(document);
    if (selection.GetCount() == 0)
        return;
    CPersistentAlignment* item = selection.begin()->Get();
    auto dialog = std::make_unique<CircularGenomeSizeDirector>(TheGelApp(), ProjectWindowPtr(document), item);
    (void)dialog->RunModal(100);
}

} // namespace ProjectWindowCommands
