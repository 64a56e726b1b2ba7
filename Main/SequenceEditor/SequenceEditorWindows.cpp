#include "Main/SequenceEditor/SequenceEditorWindows.h"

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CApplication.h"
#include "Main/SequenceEditor/CItemCommentDoc.h"
#include "Main/SequenceEditor/CGetAbiInfoDoc.h"
#include "Main/SequenceEditor/CGetInfoDoc.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"

void InstallSequenceEditorWindows()
{
    // Each document enters its slot before its set-up runs, so that a set-up that fails leaves the
    // link a half-made window to delete rather than a window nobody knows.
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::Info, [](CPersistentAlignment& item, CDirector*& slot, const ItemWindowRequest&) {
        auto* window = new CGetInfoDoc(item);
        slot = window;
        window->IGetInfoDoc();
    });
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::TraceInfo, [](CPersistentAlignment& item, CDirector*& slot, const ItemWindowRequest&) {
        auto* window = new CGetAbiInfoDoc(item);
        slot = window;
        window->IGetAbiInfoDoc();
    });
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::Notes, [](CPersistentAlignment& item, CDirector*& slot, const ItemWindowRequest& request) {
        auto* window = new CItemCommentDoc;
        slot = window;
        Point position = request.position;
        window->OpenForItem(gApplication, &item, &position);
    });
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::SequenceEditor, [](CPersistentAlignment& item, CDirector*& slot, const ItemWindowRequest& request) {
        auto* window = new CMoleculeDoc(item);
        slot = window;
        window->IMoleculeDoc(request.frame);
        // A read of a contig is edited in the contig's editor.
        if (CPersistentAlignment* parent = item.GetParent(); parent && parent->IsContig())
            window->SetReadOnly(true);
    });
}
