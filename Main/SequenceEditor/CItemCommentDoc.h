// CItemCommentDoc: the comment window (UIExtensions' CCommentDoc) as an item's window link keeps
// it: it saves the notes and leaves the link's notes slot however it closes, also when the link
// deletes it because the item closes its windows. The notes are saved too whenever the window gives
// up the front, so that a project saved with the window still open keeps what was typed.
#pragma once

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/UIExtensions/ModelBound/CCommentDoc.h"

class CItemCommentDoc : public CCommentDoc, public CItemWindow {
public:
    CItemCommentDoc() = default;
    ~CItemCommentDoc() override;
    void Deactivate() override;
};
