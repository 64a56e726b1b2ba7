/*
 * Ties a document to one item and to that item's window link, makes its window, and takes it all
 * down in a fixed order. The constructor takes the optional reference to the item, and the
 * destructor gives it back last.
 */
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
    // windows_ belongs to the item, so it must be used before Release, which may end the item.
    windows_->ForgetWindow(this);
    DeleteItemWindow(this, window_);
    if (counted_)
        item_->Release();
}

CWindow* NewItemWindow(CDirector* owner, SInt16 width, SInt16 height, const Rect& frame, const std::string& title)
{
    // Rect runs top, left, bottom, right: width 400 and height 300 give 60, 60, 360, 460.
    Rect bounds{60, 60, SInt16(60 + height), SInt16(60 + width)};
    if (!EmptyRect(&frame))
        bounds = frame;
    auto* window = new CWindow(&bounds, false, documentProc, false, true, owner);
    window->SetTitleFromCString(title.c_str());
    return window;
}

void DeleteItemWindow(CDirector* owner, CWindow*& window)
{
    if (window && window->GetNextHandler() == owner) {
        CWindow* going = window;
        window = nullptr;
        delete going;
    }
}

void CItemDocument::MakeItemWindow(SInt16 width, SInt16 height, const Rect& frame, const std::string& title)
{
    window_ = NewItemWindow(this, width, height, frame, title);
}

void CItemDocument::RefreshItem(CPersistentAlignment& item)
{
    (void)item;
    if (CPane* pane = GetMainPane())
        pane->InvalidateFrame();
}
