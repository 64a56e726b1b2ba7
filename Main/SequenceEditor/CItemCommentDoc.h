// CItemCommentDoc: the comment window (UIExtensions' CCommentDoc) as an item's window link keeps
// it: it saves the notes and leaves the link's notes slot however it closes, also when the link
// deletes it because the item closes its windows.
#pragma once

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/UIExtensions/ModelBound/CCommentDoc.h"

class CItemCommentDoc : public CCommentDoc, public CItemWindow {
public:
    CItemCommentDoc() = default;
    ~CItemCommentDoc() override;
};
