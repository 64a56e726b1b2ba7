/*
 * Stores child items as raw pointers in a vector where each non-null entry, duplicates included,
 * owns one reference. InsertAt takes that reference, RemoveAt passes it to its caller, and Remove
 * and RemoveAll release it. Notices go out after the vector has changed, so an observer that reads
 * the list finds the new state.
 */
#include "Main/ContigModel/CAlignmentDataList.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <algorithm>

CAlignmentDataList::CAlignmentDataList(const CAlignmentDataList& other) : CCollaborator(), fItems(other.fItems)
{
    // Copying the vector copies only pointers; without these extra references both lists would
    // release the same ones.
    for (CPersistentAlignmentData* item : fItems)
        if (item)
            item->Retain();
}

CAlignmentDataList::~CAlignmentDataList()
{
    RemoveAll();
    Notify(ArrayNotice::kAllRemoved, 0);
}

void CAlignmentDataList::Notify(std::uint32_t notice, std::int32_t first, std::int32_t second)
{
    std::int32_t values[2] = {first, second};
    NotifyObservers(long(notice), values);
}

CPersistentAlignmentData* CAlignmentDataList::GetAt(std::int32_t index) const
{
    if (index < 1 || index > GetCount())
        return nullptr;
    return fItems[std::size_t(index - 1)];
}

std::int32_t CAlignmentDataList::IndexOf(const CPersistentAlignmentData* item) const
{
    const auto found = std::find(fItems.begin(), fItems.end(), item);
    return found == fItems.end() ? -1 : std::int32_t(found - fItems.begin()) + 1;
}

void CAlignmentDataList::InsertAt(std::int32_t index, CPersistentAlignmentData* item)
{
    // With three entries, index 0 becomes 1 and index 9 becomes 4, which appends.
    index = std::clamp(index, 1, GetCount() + 1);
    fItems.insert(fItems.begin() + (index - 1), item);
    if (item)
        item->Retain();
    Notify(ArrayNotice::kInserted, index);
}

CPersistentAlignmentData* CAlignmentDataList::RemoveAt(std::int32_t index)
{
    if (index < 1 || index > GetCount())
        return nullptr;
    CPersistentAlignmentData* item = fItems[std::size_t(index - 1)];
    fItems.erase(fItems.begin() + (index - 1));
    Notify(ArrayNotice::kRemoved, index);
    return item;
}

void CAlignmentDataList::Remove(CPersistentAlignmentData* item)
{
    const std::int32_t index = IndexOf(item);
    if (index < 0)
        return;
    if (CPersistentAlignmentData* removed = RemoveAt(index))
        removed->Release();
}

void CAlignmentDataList::MoveItem(std::int32_t from, std::int32_t to)
{
    if (from == to || from < 1 || from > GetCount() || to < 1 || to > GetCount())
        return;
    CPersistentAlignmentData* item = fItems[std::size_t(from - 1)];
    fItems.erase(fItems.begin() + (from - 1));
    // The target counts in the finished order: moving 1 to 3 in A B C gives B C A.
    fItems.insert(fItems.begin() + (to - 1), item);
    Notify(ArrayNotice::kMoved, from, to);
}

void CAlignmentDataList::MoveItemTo(const CPersistentAlignmentData* item, std::int32_t to)
{
    const std::int32_t from = IndexOf(item);
    if (from > 0)
        MoveItem(from, to);
}

void CAlignmentDataList::Reverse()
{
    std::reverse(fItems.begin(), fItems.end());
}

void CAlignmentDataList::Rearrange(std::vector<CPersistentAlignmentData*> order)
{
    // Only the size is checked, and no reference changes, so the caller must supply exactly the
    // same entries.
    if (order.size() == fItems.size())
        fItems = std::move(order);
}

void CAlignmentDataList::RemoveAll()
{
    // The entries move to a local vector first, so code run by a Release finds this list already
    // empty.
    auto items = std::move(fItems);
    fItems.clear();
    for (CPersistentAlignmentData* item : items)
        if (item)
            item->Release();
}
