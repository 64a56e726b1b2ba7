/*
 * Keeps project items in order as counted pointers, beside a map holding one array of values per
 * distinct item. InsertAt and RemoveAt update both and then notify observers, and the bulk
 * operations that append, expand or remove by kind are built on these two. Sorting exchanges
 * entries through SwapItems, so observers hear of it as well. Indexes count from 1 in GetAt,
 * InsertAt and RemoveAt, but from 0 in SwapItems. Entries may be null, so the queries test each
 * pointer before using it.
 */
#include "Main/ContigModel/CAlignmentList.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/Framework/FrameworkUtilities.h"

#include <algorithm>

CAlignmentList::CAlignmentList(std::int16_t slotCount) : fSlotCount(std::max<std::int16_t>(slotCount, 0)) {}

CAlignmentList::CAlignmentList(std::initializer_list<value_type> items) : CAlignmentList(std::int16_t(0))
{
    for (const value_type& item : items)
        Append(item.Get());
}

// Both lists share the items, but the value arrays are copied, so setting a value in one list does
// not change the other.
CAlignmentList::CAlignmentList(const CAlignmentList& other) : CCollaborator(), fItems(other.fItems), fSlotCount(other.fSlotCount), fValues(other.fValues)
{
}

CAlignmentList::~CAlignmentList()
{
    // Items and values go before the last notice, so an observer that still reads the list sees it
    // empty.
    fItems.clear();
    fValues.clear();
    Notify(ArrayNotice::kAllRemoved, 0);
}

void CAlignmentList::Notify(std::uint32_t notice, std::int32_t first, std::int32_t second)
{
    std::int32_t values[2] = {first, second};
    NotifyObservers(long(notice), values);
}

CPersistentAlignment* CAlignmentList::GetAt(std::int32_t index) const
{
    if (index < 1 || index > GetCount())
        return nullptr;
    return fItems[std::size_t(index - 1)].Get();
}

std::int32_t CAlignmentList::IndexOf(const CPersistentAlignment* item) const
{
    const auto found = std::find_if(fItems.begin(), fItems.end(), [item](const value_type& entry) { return entry.Get() == item; });
    return found == fItems.end() ? -1 : std::int32_t(found - fItems.begin()) + 1;
}

void CAlignmentList::AddValueSlots(CPersistentAlignment* item)
{
    if (fSlotCount == 0)
        return;
    // Assigning replaces an array the item already had, so putting an item in again resets its
    // values to 0 for both entries. The counted pointer stored with the array keeps the map's raw
    // key valid.
    fValues[item] = {value_type::Share(item), std::vector<std::int32_t>(std::size_t(fSlotCount), 0)};
}

void CAlignmentList::InsertAt(std::int32_t index, CPersistentAlignment* item)
{
    index = std::clamp(index, 1, GetCount() + 1);
    AddValueSlots(item);
    fItems.insert(fItems.begin() + (index - 1), value_type::Share(item));
    Notify(ArrayNotice::kInserted, index);
}

void CAlignmentList::AppendAll(const CAlignmentList& other)
{
    const std::vector<value_type> items = other.fItems; // the other list may be this one
    for (const value_type& item : items)
        Append(item.Get());
}

HXCounted<CPersistentAlignment> CAlignmentList::RemoveAt(std::int32_t index)
{
    if (index < 1 || index > GetCount())
        return {};
    // Moving the counted pointer out keeps the item alive while its entry and values are erased
    // and observers are told; the same reference is then returned.
    value_type item = std::move(fItems[std::size_t(index - 1)]);
    fItems.erase(fItems.begin() + (index - 1));
    fValues.erase(item.Get());
    Notify(ArrayNotice::kRemoved, index);
    return item;
}

void CAlignmentList::Remove(CPersistentAlignment* item)
{
    const std::int32_t index = IndexOf(item);
    if (index != -1)
        (void)RemoveAt(index);
}

void CAlignmentList::RemoveAll()
{
    // The map holds references of its own, so clearing only the vector would keep items with value
    // slots alive.
    fItems.clear();
    fValues.clear();
}

std::int32_t CAlignmentList::GetItemValue(std::int32_t index, std::int16_t slot) const
{
    const CPersistentAlignment* item = GetAt(index);
    if (!item || slot < 1 || slot > fSlotCount)
        return 0;
    // The lookup uses find because operator[] would add an empty array for an item that has none.
    const auto found = fValues.find(item);
    return found == fValues.end() ? 0 : found->second.second[std::size_t(slot - 1)];
}

void CAlignmentList::SetItemValue(std::int32_t index, std::int16_t slot, std::int32_t value)
{
    CPersistentAlignment* item = GetAt(index);
    if (!item || slot < 1 || slot > fSlotCount)
        return;
    const auto found = fValues.find(item);
    if (found != fValues.end())
        found->second.second[std::size_t(slot - 1)] = value;
}

void CAlignmentList::SwapItems(std::int32_t i, std::int32_t j)
{
    if (i == j || i < 0 || j < 0 || i >= GetCount() || j >= GetCount())
        return;
    std::swap(fItems[std::size_t(i)], fItems[std::size_t(j)]);
    // The arguments count from 0 but the notices from 1: exchanging 0 and 2 sends (1, 3) and then
    // (3, 1).
    Notify(ArrayNotice::kMoved, i + 1, j + 1);
    Notify(ArrayNotice::kMoved, j + 1, i + 1);
}

namespace {

struct SortState {
    CAlignmentList* list;
    const CAlignmentList::Comparison* compare;
};

} // namespace

void CAlignmentList::Sort(const Comparison& compare)
{
    if (GetCount() < 2)
        return;
    // The sort's state travels with the callbacks, so sorts of different lists may nest.
    SortState state{this, &compare};
    // The callbacks work with positions from 0, so the comparison adds 1 for GetAt, while
    // SwapItems takes them unchanged. The state is a local of this call and refers to the caller's
    // comparison.
    SortByCallbacks(
        GetCount(),
        [](long i, long j, void* data) -> long {
            auto& s = *static_cast<SortState*>(data);
            return (*s.compare)(s.list->GetAt(std::int32_t(i + 1)), s.list->GetAt(std::int32_t(j + 1)));
        },
        [](long i, long j, void* data) { static_cast<SortState*>(data)->list->SwapItems(std::int32_t(i), std::int32_t(j)); },
        &state);
}

void CAlignmentList::SortByItemValue(std::int16_t slot, std::int16_t direction)
{
    // Values are looked up through the item at each comparison because exchanges keep changing the
    // indexes. IndexOf finds the first occurrence, which is enough for duplicates since they share
    // one array. A slot out of range reads as 0 for all items, so they all tie.
    Sort([this, slot, direction](CPersistentAlignment* a, CPersistentAlignment* b) {
        const std::int32_t x = GetItemValue(IndexOf(a), slot);
        const std::int32_t y = GetItemValue(IndexOf(b), slot);
        if (x == y)
            return 0;
        // With x 2 and y 5, direction 1 gives -1 and puts a first; direction 0 gives 1 and puts b
        // first.
        return (direction == 1) == (x < y) ? -1 : 1;
    });
}

namespace {

bool IsFreezerItem(CPersistentAlignment& item)
{
    return item.GetData()->IsFreezer();
}

bool IsFragmentItem(CPersistentAlignment& item)
{
    // An item whose data answers yes to both questions counts as a freezer, not as a fragment.
    return item.GetData()->IsFragment() && !item.GetData()->IsFreezer();
}

} // namespace

std::int32_t CAlignmentList::CountFragments() const
{
    return std::int32_t(std::count_if(fItems.begin(), fItems.end(), [](const value_type& item) { return item && IsFragmentItem(*item); }));
}

bool CAlignmentList::HasFragmentOrContig() const
{
    return std::any_of(fItems.begin(), fItems.end(),
                       [](const value_type& item) { return item && (IsFragmentItem(*item) || item->IsContig()); });
}

void CAlignmentList::CollectContigs(CAlignmentList& target) const
{
    // The copy lets the target be this same list, whose vector would otherwise grow during the
    // loop.
    const std::vector<value_type> items = fItems;
    for (const value_type& item : items)
        if (item && item->IsContig())
            target.Append(item.Get());
}

CPersistentAlignment* CAlignmentList::LastFreezer() const
{
    for (auto it = fItems.rbegin(); it != fItems.rend(); ++it)
        if (*it && IsFreezerItem(**it))
            return it->Get();
    return nullptr;
}

// Walks from the end, so members put in at or after the current index are not visited again: a
// member that itself matches stays unexpanded. An item without children is simply removed, yet
// still counted.
std::int32_t CAlignmentList::ExpandWhere(const std::function<bool(CPersistentAlignment&)>& matches)
{
    std::int32_t expanded = 0;
    for (std::int32_t index = GetCount(); index >= 1; --index) {
        CPersistentAlignment* item = GetAt(index);
        if (!item || !matches(*item))
            continue;
        // This reference keeps the item valid while its children are read and the list changes
        // around it.
        const value_type held = value_type::Share(item);
        // Members go in last to first at the same place, which preserves their order. For an item
        // at 2 with children X and Y, Y enters at 3, then X at 3 pushes Y to 4; removing the item
        // leaves X at 2 and Y at 3.
        for (std::int32_t member = item->CountChildren(); member >= 1; --member)
            InsertAt(index + 1, item->GetChild(member));
        (void)RemoveAt(index);
        ++expanded;
    }
    return expanded;
}

std::int32_t CAlignmentList::ExpandContainers()
{
    return ExpandWhere(IsFreezerItem);
}

std::int32_t CAlignmentList::ExpandContigs()
{
    return ExpandWhere([](CPersistentAlignment& item) { return item.IsContig(); });
}

std::int32_t CAlignmentList::RemoveWhere(const std::function<bool(CPersistentAlignment&)>& matches)
{
    std::int32_t removed = 0;
    // Going backwards, a removal shifts only entries already examined, so none is skipped.
    for (std::int32_t index = GetCount(); index >= 1; --index) {
        CPersistentAlignment* item = GetAt(index);
        if (item && matches(*item)) {
            (void)RemoveAt(index);
            ++removed;
        }
    }
    return removed;
}

std::int32_t CAlignmentList::RemoveFreezers()
{
    return RemoveWhere(IsFreezerItem);
}

std::int32_t CAlignmentList::RemoveContigs()
{
    return RemoveWhere([](CPersistentAlignment& item) { return item.IsContig(); });
}

std::int32_t CAlignmentList::RemoveEmptyItems()
{
    return RemoveWhere([](CPersistentAlignment& item) { return item.GetData()->GetLength(false) == 0; });
}

CPersistentAlignment* CAlignmentList::FirstReferenceSequence() const
{
    for (const value_type& item : fItems)
        if (item)
            if (CPersistentAlignment* reference = item->GetReferenceItem())
                return reference;
    return nullptr;
}

std::int32_t CAlignmentList::CountWithReferenceSequence() const
{
    return std::int32_t(std::count_if(fItems.begin(), fItems.end(), [](const value_type& item) { return item && item->GetReferenceItem(); }));
}

std::int32_t CAlignmentList::CountContigsWithReferenceSequence() const
{
    return std::int32_t(std::count_if(fItems.begin(), fItems.end(),
                                      [](const value_type& item) { return item && item->IsContig() && item->GetReferenceItem(); }));
}

void CAlignmentList::CollectContigsWithReferenceSequence(CAlignmentList& target) const
{
    const std::vector<value_type> items = fItems;
    for (const value_type& item : items)
        if (item && item->IsContig() && item->GetReferenceItem())
            target.Append(item.Get());
}

namespace {

std::vector<std::uint8_t> UngappedBases(CPersistentAlignment& item)
{
    std::vector<std::uint8_t> bases = item.GetData()->GetKeptBases();
    // Gap columns are dropped so that two copies padded differently still compare equal: A, gap, C
    // becomes A, C. The mask below keeps the grade bits 16 and 32, so a Probably A (17) still
    // differs from a plain A (1).
    std::erase_if(bases, [](std::uint8_t code) { return BaseCode::IsGapCode(code); });
    for (std::uint8_t& code : bases)
        code &= 0x3F; // edit and mark bits are not part of the sequence
    return bases;
}

} // namespace

bool CAlignmentList::IsSameReferenceSequence(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return true;
    // The properties are compared first, so both base sequences are copied and filtered only when
    // everything else agrees. Numbering origins matter only when both items have numbering.
    CPersistentAlignmentData& x = *a.GetData();
    CPersistentAlignmentData& y = *b.GetData();
    if (a.GetName() != b.GetName() || x.GetOffset() != y.GetOffset() || x.IsComplemented() != y.IsComplemented()
        || x.IsReferenceSequence() != y.IsReferenceSequence() || x.HasCircularNumbering() != y.HasCircularNumbering())
        return false;
    if (x.HasNumbering() != y.HasNumbering() || (x.HasNumbering() && x.GetNumberingOrigin() != y.GetNumberingOrigin()))
        return false;
    return UngappedBases(a) == UngappedBases(b);
}

// Measures the list against its first reference sequence. A reference item stands for itself and a
// contig for the reference it contains; other entries, and contigs without one, are passed over. A
// list with no reference at all answers false.
bool CAlignmentList::HasItemOutsideFirstContig() const
{
    CPersistentAlignment* first = FirstReferenceSequence();
    if (!first)
        return false;
    for (const value_type& item : fItems) {
        if (!item)
            continue;
        CPersistentAlignment* taken = nullptr;
        if (item->GetData()->IsReferenceSequence())
            taken = item.Get();
        else if (item->IsContig())
            taken = item->GetReferenceItem();
        if (taken && !IsSameReferenceSequence(*first, *taken))
            return true;
    }
    return false;
}
