/*
 * Ties an editor window to the alignment item it shows, for as long as the window lives. The
 * constructor takes the item and, when asked, a count on it; MakeItemWindow builds the window
 * separately, and the destructor undoes all of this. Command-Up and a click on the title both lead
 * to the item's parents, and both do so only while the item is attached.
 */
#include "Main/SequenceEditor/CAlignmentDocument.h"

#include "Main/Chromatograms/ItemPathMenu.h"
#include "Main/ContigModel/CItemDocument.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CWindow.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

#include <functional>
#include <vector>

CAlignmentDocument::CAlignmentDocument(CPersistentAlignment& item, bool counted)
    : item_(&item), windows_(&item.Windows()), counted_(counted)
{
    if (counted_)
        item_->Retain();
    InitDocumentExt();
    // Nothing to save: the document writes into the item as it goes.
    SetAskBeforeClosing(false);
}

CAlignmentDocument::~CAlignmentDocument()
{
    // The count is given back last: windows_ was obtained from the item, which may not outlive the
    // release.
    windows_->ForgetWindow(this);
    DeleteItemWindow(this, window_);
    if (counted_)
        item_->Release();
}

void CAlignmentDocument::MakeItemWindow(SInt16 width, SInt16 height, const Rect& frame, const std::string& title)
{
    window_ = NewItemWindow(this, width, height, frame, title);
}

void CAlignmentDocument::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (character == kUpArrowCharacter && event && (event->modifiers & cmdKey)) {
        if (IsItemAttached())
            if (CPersistentAlignment* parent = GetItem().GetParent()) {
                CDirector* editor = nullptr;
                (void)parent->OpenEditor(nullptr, true, &editor);
            }
        // Command-Up ends here even when there is no parent to open, so the base never sees it.
        return;
    }
    CDocumentExt::HandleKeyDown(character, keyCode, event);
}

bool CAlignmentDocument::TitleClick(EventRecord* event, Point where)
{
    (void)event;
    if (!IsItemAttached())
        return false;
    // The menu's table holds nine: a deeper chain lists its nearest nine.
    std::vector<ItemPathEntry> entries;
    for (CPersistentAlignment* at = &GetItem(); at && entries.size() < 9; at = at->GetParent()) {
        CPersistentAlignmentData& data = *at->GetData();
        // The first match wins: a freezer shows icon 1 whatever its kind.
        const std::int16_t icon = data.IsFreezer() ? 1 : at->GetKind() == 1 ? 4 : at->IsContig() ? 2 : 3;
        std::function<void()> open;
        // The item itself opens nothing: its window is this one.
        if (at != &GetItem()) {
            // The closure holds its own count, so the parent stays alive until its entry is gone.
            auto held = HXCounted<CPersistentAlignment>::Share(at);
            open = [held] { (void)held->OpenEditor(nullptr, true, nullptr); };
        }
        entries.push_back({at->GetName(), icon, std::move(open)});
    }
    (void)PopUpItemPath(entries, where);
    return true;
}
