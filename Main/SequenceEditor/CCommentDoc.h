// CCommentDoc: the notes window of an item: the item's notes as editable text. The text goes
// back into the item when the window closes, unless the item itself is going.
#pragma once

#include "Main/SequenceEditor/CItemTextDocument.h"

class CCommentDoc : public CItemTextDocument {
public:
    explicit CCommentDoc(CPersistentAlignment& item) : CItemTextDocument(item, false) {}
    ~CCommentDoc() override;
    // Placed with its top-left at `position` unless that is (0, 0).
    void ICommentDoc(Point position);
    void ReloadItem() override;
    // Writes the text into the item's notes when it differs from them.
    void StoreNotes();

private:
    std::string shown_;
};
