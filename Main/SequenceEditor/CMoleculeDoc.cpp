#include "Main/SequenceEditor/CMoleculeDoc.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CWindow.h"
#include "Main/SequenceEditor/CEdna.h"
#include "Platform/UI/Windows.h"

CMoleculeDoc::~CMoleculeDoc()
{
    if (subscription_)
        GetItemWindows().Unsubscribe(subscription_);
    // The next editor of the item opens where this one was.
    if (IsItemAttached() && window_ && window_->GetMacWindow()) {
        Rect frame;
        if (GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &frame) == noErr)
            GetItem().SetWindowFrame(frame);
    }
}

void CMoleculeDoc::IMoleculeDoc(const Rect& frame)
{
    MakeItemWindow(480, 300, frame, GetItem().GetName());
    edna_ = new CEdna(window_, this, this, GetItem(), GetItemWindows());
    SetMainPane(edna_);
    // Every change but the window's own closing notice shows at once.
    subscription_ = GetItemWindows().Subscribe(this, [this](std::int32_t code, const ChangeNotice&) {
        if (code != ChangeCode::kClosing)
            ReloadItem();
    });
}

void CMoleculeDoc::SetEditorMark(bool mark, bool paneFlag)
{
    mark_ = mark;
    if (edna_)
        edna_->SetPaneFlag(kMarkedPane, paneFlag);
}

void CMoleculeDoc::ReloadItem()
{
    if (edna_)
        edna_->UpdateEdnaDoc();
}
