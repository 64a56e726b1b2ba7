// CAlignmentList: an ordered list of project items (a command's selection, a document's members,
// the input of a comparison, assembly or import), counted from 1, holding one reference per entry.
// It may carry a fixed number of 32-bit values per item (slots numbered from 1), which belong to
// the item: an item put in twice shares one fresh array.
//
// Observers (CCollaborator) hear every change with the array notices of CAlignmentDataList.h:
// 'ARR0' inserted (info: the new index), 'ARR1' removed (the former index), 'ARR3' moved (two
// indexes, from and to) and 'ARR4' when the list goes away. RemoveAll tells nobody. Info points to
// std::int32_t values.
//
// For code that treats the list as a sequence of counted items it also answers the usual container
// calls (size, empty, operator[] from 0, iteration, push_back, pop_back, insert, clear), each
// going through the operations above.
#pragma once

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CCollaborator.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class CAlignmentList : public CCollaborator {
public:
    using value_type = HXCounted<CPersistentAlignment>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;
    // Negative, 0 or positive as a sorts before, with or after b.
    using Comparison = std::function<int(CPersistentAlignment* a, CPersistentAlignment* b)>;

    explicit CAlignmentList(std::int16_t slotCount = 0);
    CAlignmentList(std::initializer_list<value_type> items);
    template <class It> CAlignmentList(It first, It last) : CAlignmentList(std::int16_t(0))
    {
        for (; first != last; ++first)
            Append(CountedPointer(*first));
    }
    CAlignmentList(const CAlignmentList& other);
    CAlignmentList& operator=(const CAlignmentList&) = delete;
    ~CAlignmentList() override;
    CCollaborator* Clone() override { return Copy(); }
    virtual CAlignmentList* Copy() const { return new CAlignmentList(*this); }

    std::int32_t GetCount() const { return std::int32_t(fItems.size()); }
    explicit operator bool() const { return !fItems.empty(); }
    std::int16_t GetSlotCount() const { return fSlotCount; }
    CPersistentAlignment* GetAt(std::int32_t index) const;
    void GetAt(std::int32_t index, CPersistentAlignment** item) const { *item = GetAt(index); }
    std::int32_t IndexOf(const CPersistentAlignment* item) const;
    bool Contains(const CPersistentAlignment* item) const { return IndexOf(item) != -1; }

    // The index is clamped into 1..count+1.
    void InsertAt(std::int32_t index, CPersistentAlignment* item);
    void Prepend(CPersistentAlignment* item) { InsertAt(1, item); }
    // Before the 1-based position.
    void InsertBefore(std::int32_t position, CPersistentAlignment* item) { InsertAt(position, item); }
    void Append(CPersistentAlignment* item) { InsertAt(GetCount() + 1, item); }
    void AppendAll(const CAlignmentList& other);
    // The caller receives the list's reference; null (and nothing sent) outside 1..count.
    HXCounted<CPersistentAlignment> RemoveAt(std::int32_t index);
    void Remove(CPersistentAlignment* item);
    void RemoveAll();

    // 0 outside 1..count or the slots.
    std::int32_t GetItemValue(std::int32_t index, std::int16_t slot) const;
    void SetItemValue(std::int32_t index, std::int16_t slot, std::int32_t value);

    void Sort(const Comparison& compare);
    // Ascending with direction 1, descending otherwise.
    void SortByItemValue(std::int16_t slot, std::int16_t direction);
    // Counted from 0.
    void SwapItems(std::int32_t i, std::int32_t j);

    std::int32_t CountFragments() const;
    bool HasFragment() const { return CountFragments() > 0; }
    bool HasFragmentOrContig() const;
    void CollectContigs(CAlignmentList& target) const;
    CPersistentAlignment* LastFreezer() const;
    // Each freezer (contig) replaced by its members at its own place; the number replaced.
    std::int32_t ExpandContainers();
    std::int32_t ExpandContigs();
    std::int32_t RemoveFreezers();
    std::int32_t RemoveContigs();
    std::int32_t RemoveEmptyItems();

    CPersistentAlignment* FirstReferenceSequence() const;
    std::int32_t CountWithReferenceSequence() const;
    std::int32_t CountContigsWithReferenceSequence() const;
    bool HasContigWithReferenceSequence() const { return CountContigsWithReferenceSequence() > 0; }
    void CollectContigsWithReferenceSequence(CAlignmentList& target) const;
    // True when the items refer to more than one reference sequence.
    bool HasItemOutsideFirstContig() const;
    // Same name, contig offset, shown strand, reference flag, reference numbering (and origin) and
    // bases without gap columns.
    static bool IsSameReferenceSequence(CPersistentAlignment& a, CPersistentAlignment& b);

    // Container calls.
    std::size_t size() const { return fItems.size(); }
    bool empty() const { return fItems.empty(); }
    const value_type& operator[](std::size_t index) const { return fItems[index]; }
    const value_type& front() const { return fItems.front(); }
    const value_type& back() const { return fItems.back(); }
    const_iterator begin() const { return fItems.begin(); }
    const_iterator end() const { return fItems.end(); }
    void push_back(const value_type& item) { Append(item.Get()); }
    void pop_back() { (void)RemoveAt(GetCount()); }
    void clear() { RemoveAll(); }
    template <class It> const_iterator insert(const_iterator position, It first, It last)
    {
        std::int32_t index = std::int32_t(position - fItems.begin()) + 1;
        const std::int32_t start = index;
        for (; first != last; ++first)
            InsertAt(index++, CountedPointer(*first));
        return fItems.begin() + (start - 1);
    }

private:
    static CPersistentAlignment* CountedPointer(const value_type& item) { return item.Get(); }
    static CPersistentAlignment* CountedPointer(CPersistentAlignment* item) { return item; }
    void Notify(std::uint32_t notice, std::int32_t first, std::int32_t second = 0);
    void AddValueSlots(CPersistentAlignment* item);
    std::int32_t ExpandWhere(const std::function<bool(CPersistentAlignment&)>& matches);
    std::int32_t RemoveWhere(const std::function<bool(CPersistentAlignment&)>& matches);

    std::vector<value_type> fItems;
    std::int16_t fSlotCount = 0;
    std::map<const CPersistentAlignment*, std::pair<value_type, std::vector<std::int32_t>>> fValues;
};
