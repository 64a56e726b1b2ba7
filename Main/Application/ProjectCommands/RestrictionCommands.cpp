// The restriction commands of the project window: the enzymes of the selected items (15005) and the
// circular genome size of the first selected item (11183, offered for a reference sequence only).
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Restriction/CRestSiteList.h"
#include "Main/Restriction/CircularGenomeSizeDialog.h"
#include "Main/Restriction/EnzymeDialog.h"
#include "Main/UIExtensions/Alerts.h"

#include <exception>

#include <memory>

namespace ProjectWindowCommands {

using namespace CommandSupport;

void SelectEnzymesForSelection(CProjectGelsDoc& document)
{
    try {
        CAlignmentList list = SelectedItems(document);
        (void)list.ExpandContainers();
        if (list.GetCount() == 0) {
            (void)PlacedAlert(document, kNoItemForEnzymesAlert);
            return;
        }
        CRestEnzMgr* manager = TheGelApp()->GetRestEnzMgr();
        CPersistentAlignment* first = list.begin()->Get();
        if (!manager || !first)
            throw CException(-108);
        EnzymeSet set = GetEnzymeSetForAlignment(first, *manager);
        // The item's own set, or the manager's marks (a set even when none is marked, so that the
        // first enzymes can be chosen at all); only a set that is not there at all stops here.
        if (!set.present)
            return;
        if (!manager->ChooseEnzymes(set, std::string()))
            return;
        for (const auto& item : list) {
            if (!item)
                throw CException(-108);
            item->GetRecord()->SetEnzymeSelection(set);
        }
    } catch (const CException&) {
        throw;
    } catch (const std::exception& error) {
        (void)ReportException(&error, 4002, 22);
    }
}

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
