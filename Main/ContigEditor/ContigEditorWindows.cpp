#include "Main/ContigEditor/ContigEditorWindows.h"

#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigModel/CDataToUIInterface.h"

void InstallContigEditorWindows()
{
    // The document enters its slot before its window is built, so that a build that fails
    // leaves the link a half-made document to delete rather than one nobody knows.
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::ContigEditor, [](CPersistentAlignment& item, CDirector*& slot,
                                                                             const ItemWindowRequest& request) {
        auto* editor = new CConcensusDoc(item);
        slot = editor;
        editor->InitConcensusDoc(true);
        editor->SetPlacement(request.frame);
        editor->AttachContig(item, false);
    });
}
