#include "Main/ContigEditor/ContigEditorWindows.h"

#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/Framework/HorizontalWheel.h"

namespace {

// A sideways wheel over a contig editor moves its rows along the contig.
void ContigEditorHorizontalWheel(CDirector& front, int notches)
{
    if (auto* editor = dynamic_cast<CConcensusDoc*>(&front))
        editor->HorizontalWheel(notches);
}

} // namespace

void InstallContigEditorWindows()
{
    (void)InstallHorizontalWheelHandler(&ContigEditorHorizontalWheel);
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
