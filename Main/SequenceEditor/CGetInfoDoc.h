// CGetInfoDoc: the Get Info window of an item: its name, kind, length, members, origin and source,
// re-read whenever the link asks it to reload.
#pragma once

#include "Main/SequenceEditor/CItemTextDocument.h"

class CGetInfoDoc : public CItemTextDocument {
public:
    explicit CGetInfoDoc(CPersistentAlignment& item) : CItemTextDocument(item, false) {}
    void IGetInfoDoc();
    void ReloadItem() override;
};
