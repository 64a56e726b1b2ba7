#include "Main/Application/ProjectViews/CFinderPane.h"

#include "Main/Application/ProjectViews/CNamesPanorama.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Platform/Events.h"

#include <algorithm>
#include <vector>

namespace {

// The live panes, oldest first; main thread only.
std::vector<CFinderPane*>& LivePanes()
{
    static std::vector<CFinderPane*> panes;
    return panes;
}

} // namespace

CFinderPane::~CFinderPane()
{
    std::erase(LivePanes(), this);
    // The list view goes with the subviews; it must not be asked for anything meanwhile.
    list_ = nullptr;
}

void CFinderPane::InitFinderPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment* root)
{
    InitPane(enclosure, supervisor, 0, 0, 0, 0, kSizeElastic, kSizeElastic);
    FitToEnclosureFrame(true, true);
    SetAcceptsClicks(true);
    root_ = HXCounted<CPersistentAlignment>::Share(root);
    list_ = new CNamesPanorama(supervisor, this);
    LivePanes().push_back(this);
    list_->Reload(false);
}

CFinderPane* CFinderPane::PaneShowing(const CPersistentAlignment* root)
{
    if (!root)
        return nullptr;
    const std::vector<CFinderPane*>& panes = LivePanes();
    for (auto pane = panes.rbegin(); pane != panes.rend(); ++pane)
        if ((*pane)->GetRoot() == root)
            return *pane;
    return nullptr;
}

void CFinderPane::SetRoot(CPersistentAlignment* root)
{
    root_ = HXCounted<CPersistentAlignment>::Share(root);
    RefreshItemView();
}

CFinderView* CFinderPane::GetCurrentView() const
{
    return list_;
}

void CFinderPane::GetSelectedItems(CAlignmentList& list)
{
    list.RemoveAll();
    CPersistentAlignment* root = GetRoot();
    if (!root)
        return;
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
        if (CPersistentAlignment* child = root->GetChild(index); child && CFinderView::IsSelected(*child))
            list.Append(child);
}

void CFinderPane::GetSelectedItemsInOrder(CAlignmentList& list)
{
    GetSelectedItems(list);
    list.Sort([](CPersistentAlignment* a, CPersistentAlignment* b) {
        return a->GetSelectionStamp() < b->GetSelectionStamp() ? -1 : a->GetSelectionStamp() > b->GetSelectionStamp() ? 1 : 0;
    });
}

void CFinderPane::GetUnselectedItems(CAlignmentList& list)
{
    list.RemoveAll();
    CPersistentAlignment* root = GetRoot();
    if (!root)
        return;
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
        if (CPersistentAlignment* child = root->GetChild(index); child && !CFinderView::IsSelected(*child))
            list.Append(child);
}

void CFinderPane::SelectItems(const CAlignmentList& items, bool scrollToSelection)
{
    if (!list_)
        return;
    for (std::int32_t index = 1; index <= items.GetCount(); ++index)
        list_->SetItemSelected(items.GetAt(index), true);
    list_->SelectionChanged();
    if (scrollToSelection)
        list_->ScrollToSelection();
}

void CFinderPane::RefreshItemView()
{
    if (list_ && !drawingSuspended_)
        list_->Reload(false);
}

void CFinderPane::RedrawItem(CPersistentAlignment* item)
{
    if (!list_)
        return;
    if (!item || list_->RowOf(item) == 0) {
        RefreshItemView();
        return;
    }
    list_->DrawItem(item);
    list_->RefreshItem(item);
}

void CFinderPane::InvalidateLayout()
{
    if (list_)
        list_->InvalidateLayout();
}

void CFinderPane::RefreshMovedItem(CPersistentAlignment* item)
{
    if (list_)
        list_->RefreshMovedItem(item);
}

void CFinderPane::ScrollToSelection()
{
    if (list_)
        list_->ScrollToSelection();
}

void CFinderPane::HandleCommand(long command)
{
    if (list_ && list_->DoViewCommand(command))
        return;
    CPane::HandleCommand(command);
}

void CFinderPane::EnableCommands()
{
    CPane::EnableCommands();
    if (list_)
        list_->EnableViewCommands();
}

void CFinderPane::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // The views take the arrows that come with the Command key.
    if (list_ && event && (event->modifiers & cmdKey) && list_->HandleCommandKey(character))
        return;
    CPane::HandleKeyDown(character, keyCode, event);
}
