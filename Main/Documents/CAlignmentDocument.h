// CAlignmentDocument: the document of a window that shows one project item. It keeps the item
// (one reference while the window is open, when it asks for one: the link closes its windows
// before the item goes, so most do not) and the item's window link, where it forgets itself
// when it goes, so that no slot of the link ever names a closed window. Command-Up Arrow opens the
// editor of the item's parent (or brings it forward); a click on the title pops up the item and
// its ancestors, and choosing an ancestor opens its editor. Other windows (the trace plot above
// all) ask it through the selection hooks to select and show bases of the item; the hooks do
// nothing here.
#pragma once

#include "Main/Assembly/AssemblyEngine.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/Documents/CDocumentExt.h"

#include <cstdint>
#include <string>

class CAlignmentList;
class CBaseDragTask;
class CContigSelection;

class CAlignmentDocument : public CDocumentExt, public CItemWindow {
public:
    static constexpr char kUpArrowCharacter = 30;

    CAlignmentDocument(CPersistentAlignment& item, bool counted);
    ~CAlignmentDocument() override;

    // Only while IsItemAttached(): a window that forgot its item (ForgetItem) has none.
    CPersistentAlignment& GetItem() const { return *item_; }
    CDataToUIInterface& GetItemWindows() const { return *windows_; }
    // False once the item has started to go, or once the window forgot it: nothing may be
    // written into it then.
    bool IsItemAttached() const { return windows_ && windows_->GetAlignment() != nullptr; }
    bool IsReadOnly() const { return readOnly_; }

    // The edits are in the item already and the project saves them: the window closes without
    // asking to save a file it does not have.
    bool ConfirmClose(bool quitting) override
    {
        (void)quitting;
        return true;
    }
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // The item and each item above it (at most nine); choosing one above the item opens its editor.
    bool TitleClick(EventRecord* event, Point where) override;

    // Searches the item: 'Next' from the selection on (after its first base, at the caret when
    // nothing is selected), any other mode from the first base. Kinds 'Text' (letters matching
    // with ambiguity codes), 'Base' (exactly), 'Ambi' (sharing any base), the pattern as letters;
    // 'Amn3' and 'Amn6' (amino acids in three or six frames). True, with the match's first base and
    // the base after it, when found; false for an empty pattern or another kind.
    bool FindInItem(long mode, long kind, const std::string& pattern, std::int32_t* first, std::int32_t* end) const;

    // Selects base `index` (0-based, in the item's own coordinates) of the item.
    virtual void SelectBase(CPersistentAlignment& item, std::int32_t index)
    {
        (void)item, (void)index;
    }
    // Selects the bases first to last, inclusive.
    virtual void SelectBases(CPersistentAlignment& item, std::int32_t first, std::int32_t last)
    {
        (void)item, (void)first, (void)last;
    }
    virtual void ClearSelection() {}
    virtual void ScrollToSelection() {}
    // An item the document shows changed: the document redraws (here its main pane).
    virtual void ItemChanged(CPersistentAlignment& item);
    virtual void SetCutMapShown(bool shown) { (void)shown; }
    virtual CContigSelection* GetContigSelection() { return nullptr; }
    // A drag of the selected bases of one of the document's rows, grabbed at a contig column and
    // ready to follow the pointer (the caller owns it); none from a document that moves no bases,
    // or when the selection is no bases of a read (the document has said why).
    virtual CBaseDragTask* MakeBaseDragTask(std::int32_t column)
    {
        (void)column;
        return nullptr;
    }

    // The items' frequency histogram (or their base frequency report), shown in the report
    // viewer; nothing for no items. The Item form reports the document's item.
    void ShowFrequencyReport(CAlignmentList& items, bool histogram);
    void ShowItemFrequencyReport(bool histogram);
    // A shuffled copy of each item (its bases in a random order, its name marked) at the project's
    // top level; the project's limit of items says when there is no room for all of them, and
    // none is added then. The Item form copies the document's item.
    void AddShuffledCopies(const ItemList& sources);
    void AddShuffledCopyOfItem();

protected:
    void SetReadOnlyFlag(bool readOnly) { readOnly_ = readOnly; }
    // The item is thrown away while the window stays open (the trace window says so in place of
    // its trace): the window leaves the item's window link and lets its reference go, so that
    // the link no longer closes it and the item can go. GetItem and GetItemWindows are not to be
    // called afterwards; IsItemAttached answers false.
    void ForgetItem();
    // A window of the given size (placed at `frame` when it is not empty, else at 60, 60),
    // titled, not shown: the link brings it forward.
    void MakeItemWindow(SInt16 width, SInt16 height, const Rect& frame, const std::string& title);

private:
    CPersistentAlignment* item_;
    CDataToUIInterface* windows_;
    bool counted_;
    bool readOnly_ = false;
};
