#include "Main/SequenceEditor/CItemCommentDoc.h"

CItemCommentDoc::~CItemCommentDoc()
{
    // The window holds its item, so the item and its link are still here.
    CloseNotes();
    if (CPersistentAlignment* item = GetItem())
        item->Windows().ForgetWindow(this);
}

void CItemCommentDoc::Deactivate()
{
    SaveNotes();
    CCommentDoc::Deactivate();
}
