#include "Main/ContigModel/CItemDocument.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"
#include "Platform/UI/Quickdraw.h"

CItemDocument::CItemDocument(CPersistentAlignment& item, bool counted)
    : item_(&item), windows_(&item.Windows()), counted_(counted)
{
    if (counted_)
        item_->Retain();
    // Nothing to save: the documents write into the item as they go.
    SetAskBeforeClosing(false);
}

CItemDocument::~CItemDocument()
{
    windows_->ForgetWindow(this);
    // The window goes before the item reference: its panes may still read the item.
    if (window_ && window_->GetNextHandler() == this) {
        CWindow* window = window_;
        window_ = nullptr;
        delete window;
    }
    if (counted_)
        item_->Release();
}

void CItemDocument::MakeItemWindow(SInt16 width, SInt16 height, const Rect& frame, const std::string& title)
{
    Rect bounds{60, 60, SInt16(60 + height), SInt16(60 + width)};
    if (!EmptyRect(&frame))
        bounds = frame;
    window_ = new CWindow(&bounds, false, documentProc, false, true, this);
    window_->SetTitleFromCString(title.c_str());
}

void CItemDocument::RefreshItem(CPersistentAlignment& item)
{
    (void)item;
    if (CPane* pane = GetMainPane())
        pane->InvalidateFrame();
}
