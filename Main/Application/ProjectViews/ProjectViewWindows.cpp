#include "Main/Application/ProjectViews/ProjectViewWindows.h"

#include "Main/Application/ProjectViews/CFreezerDoc.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/Framework/CApplication.h"

void InstallRefrigeratorWindows()
{
    // The document enters its slot before its window is built, so that a build that fails leaves
    // the link a half-made document to delete.
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::FreezerEditor, [](CPersistentAlignment& item, CDirector*& slot, const ItemWindowRequest& request) {
        auto* window = new CFreezerDoc(item);
        slot = window;
        window->OpenRefrigerator(gApplication, request.frame);
    });
}
