// CItemDocument: the base of the documents that show one project item (Get Info, notes, trace
// information, the sequence editor, the trace window). It remembers the item and the item's
// window link, and forgets itself there when it goes, so that no slot of the link ever names a
// closed window. The item is not counted unless the document asks to (the trace window does):
// the link closes its windows before the item goes.
#pragma once

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/Framework/CDocument.h"

#include <string>

class CWindow;

// The two ends of an item window's life, shared by the documents that show one item: a window of
// the given size (placed at `frame` when it is not empty, else at 60, 60), titled, not shown; and
// the window deleted (the slot cleared first) when `owner` supervises it, before the owner lets go
// of the item its panes may still read.
CWindow* NewItemWindow(CDirector* owner, SInt16 width, SInt16 height, const Rect& frame, const std::string& title);
void DeleteItemWindow(CDirector* owner, CWindow*& window);

class CItemDocument : public CDocument, public CItemWindow {
public:
    // `counted`: the document holds a reference to the item while it is open.
    CItemDocument(CPersistentAlignment& item, bool counted);
    ~CItemDocument() override;

    CPersistentAlignment& GetItem() const { return *item_; }
    CDataToUIInterface& GetItemWindows() const { return *windows_; }
    // False once the item has started to go: nothing may be written into it then.
    bool IsItemAttached() const { return windows_->GetAlignment() != nullptr; }
    // Brings the document up to date after the bases of an item it shows changed in the model
    // (which has touched the item and refitted its contig): its main pane is redrawn. Documents
    // that show more than their main pane redraw that as well.
    virtual void RefreshItem(CPersistentAlignment& item);
    // The edits are in the item already and the project saves them: an edited item window closes
    // without asking to save a file it does not have (closing was refused once anything was
    // edited, since the document counted as changed and had nothing to save to).
    bool ConfirmClose(bool quitting) override
    {
        (void)quitting;
        return true;
    }

protected:
    // A window of the given size (placed at `frame` when it is not empty, else at the platform's
    // next place), titled, not shown: the link brings it forward.
    void MakeItemWindow(SInt16 width, SInt16 height, const Rect& frame, const std::string& title);

private:
    CPersistentAlignment* item_;
    CDataToUIInterface* windows_;
    bool counted_;
};
