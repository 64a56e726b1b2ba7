// CAlignmentDataList: the ordered children of one alignment data item, counted from 1. The list
// holds one reference per entry. Insertions, removals and moves are announced to observers with
// the array change notices 'ARR0' (inserted: new index), 'ARR1' (removed: former index), 'ARR3'
// (moved: from, to) and 'ARR4' (all removed, the list is going away); RemoveAll and Reverse tell
// nobody. Observers are CCollaborators (AddObserver), so a table showing the children follows
// them row by row.
#pragma once

#include "Main/Framework/CCollaborator.h"

#include <cstdint>
#include <vector>

class CPersistentAlignmentData;

namespace ArrayNotice {
constexpr std::uint32_t kInserted = 0x41525230; // 'ARR0'
constexpr std::uint32_t kRemoved = 0x41525231;  // 'ARR1'
constexpr std::uint32_t kMoved = 0x41525233;    // 'ARR3'
constexpr std::uint32_t kAllRemoved = 0x41525234; // 'ARR4'
} // namespace ArrayNotice

class CAlignmentDataList : public CCollaborator {
public:
    CAlignmentDataList() = default;
    // The same items in the same order, each with a reference of the copy's own; no observers.
    CAlignmentDataList(const CAlignmentDataList& other);
    CAlignmentDataList& operator=(const CAlignmentDataList&) = delete;
    ~CAlignmentDataList() override;
    CCollaborator* Clone() override { return Copy(); }
    virtual CAlignmentDataList* Copy() const { return new CAlignmentDataList(*this); }

    std::int32_t GetCount() const { return std::int32_t(fItems.size()); }
    CPersistentAlignmentData* GetAt(std::int32_t index) const;
    std::int32_t IndexOf(const CPersistentAlignmentData* item) const;
    // Whether the item is one of the list's entries (the same object, not an equal one).
    bool Contains(const CPersistentAlignmentData* item) const { return IndexOf(item) > 0; }
    // The index is clamped into 1..count+1.
    void InsertAt(std::int32_t index, CPersistentAlignmentData* item);
    void InsertAt(CPersistentAlignmentData* item, std::int32_t index) { InsertAt(index, item); }
    // Before the 0-based position in the array (clamped the same way).
    void InsertBefore(std::int32_t position, CPersistentAlignmentData* item) { InsertAt(position + 1, item); }
    void Append(CPersistentAlignmentData* item) { InsertAt(GetCount() + 1, item); }
    void Add(CPersistentAlignmentData* item) { Append(item); }
    // Takes the item out; the caller receives the list's reference. Null outside 1..count.
    CPersistentAlignmentData* RemoveAt(std::int32_t index);
    void Remove(CPersistentAlignmentData* item);
    // Indexes outside 1..count change nothing.
    void MoveItem(std::int32_t from, std::int32_t to);
    // Moves the item's first occurrence; nothing when it is absent.
    void MoveItemTo(const CPersistentAlignmentData* item, std::int32_t to);
    void Reverse();
    // The same entries in another order (the caller gives every entry once); like Reverse it
    // tells nobody, and each entry keeps the list's reference.
    void Rearrange(std::vector<CPersistentAlignmentData*> order);
    void RemoveAll();
    const std::vector<CPersistentAlignmentData*>& Items() const { return fItems; }

private:
    // Observers receive a pointer to two 1-based indexes (the second only for 'ARR3').
    void Notify(std::uint32_t notice, std::int32_t first, std::int32_t second = 0);

    std::vector<CPersistentAlignmentData*> fItems;
};
