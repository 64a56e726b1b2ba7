#include "Main/ContigEditor/ContigEditorWindows.h"

#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/PreferencePanes.h"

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
    // The Preferences dialog opens at the page of the front editor's view.
    PreferenceHooks().contigEditorCategory = []() -> std::int16_t {
        CWindow* front = gDesktop ? gDesktop->GetTopWindow() : nullptr;
        const auto* editor = dynamic_cast<const CConcensusDoc*>(front ? front->GetNextHandler() : nullptr);
        return editor ? editor->PreferenceCategory() : -1;
    };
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
