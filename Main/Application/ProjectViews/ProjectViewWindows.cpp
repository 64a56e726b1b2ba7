#include "Main/Application/ProjectViews/ProjectViewWindows.h"

#include "Main/Application/ProjectViews/CFreezerDoc.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CApplication.h"
#include "Main/UIExtensions/DrawingHelpers.h"

void InstallRefrigeratorWindows()
{
    // The document enters its slot before its window is built, so that a build that fails leaves
    // the link a half-made document to delete.
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::FreezerEditor, [](CPersistentAlignment& item, CDirector*& slot, const ItemWindowRequest& request) {
        auto* window = new CFreezerDoc(item);
        slot = window;
        // The request's frame is where the double-clicked icon lies, a rectangle of the icon's
        // size: the window opens where it was last or at its own size, never as small as an icon.
        (void)request;
        const Rect remembered = item.GetWindowFrame();
        window->OpenRefrigerator(gApplication, IsRectOnScreen(remembered) ? remembered : Rect{0, 0, 0, 0});
    });
}
