// CAlignmentDataList: the ordered children of one alignment data item, counted from 1. The list
// holds one reference per entry. Insertions, removals and moves are announced to observers with
// the array change notices 'ARR0' (inserted: new index), 'ARR1' (removed: former index), 'ARR3'
// (moved: from, to) and 'ARR4' (all removed, the list is going away); RemoveAll and Reverse tell
// nobody.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CPersistentAlignmentData;

namespace ArrayNotice {
constexpr std::uint32_t kInserted = 0x41525230; // 'ARR0'
constexpr std::uint32_t kRemoved = 0x41525231;  // 'ARR1'
constexpr std::uint32_t kMoved = 0x41525233;    // 'ARR3'
constexpr std::uint32_t kAllRemoved = 0x41525234; // 'ARR4'
} // namespace ArrayNotice

class CAlignmentDataList {
public:
    // An observer gets the notice code and up to two 1-based indexes.
    using Observer = std::function<void(std::uint32_t notice, std::int32_t first, std::int32_t second)>;

    CAlignmentDataList() = default;
    CAlignmentDataList(const CAlignmentDataList& other);
    CAlignmentDataList& operator=(const CAlignmentDataList&) = delete;
    ~CAlignmentDataList();

    std::int32_t GetCount() const { return std::int32_t(fItems.size()); }
    CPersistentAlignmentData* GetAt(std::int32_t index) const;
    std::int32_t IndexOf(const CPersistentAlignmentData* item) const;
    // The index is clamped into 1..count+1.
    void InsertAt(std::int32_t index, CPersistentAlignmentData* item);
    void Append(CPersistentAlignmentData* item) { InsertAt(GetCount() + 1, item); }
    // Takes the item out; the caller receives the list's reference. Null outside 1..count.
    CPersistentAlignmentData* RemoveAt(std::int32_t index);
    void Remove(CPersistentAlignmentData* item);
    // Indexes outside 1..count change nothing.
    void MoveItem(std::int32_t from, std::int32_t to);
    void Reverse();
    void RemoveAll();
    const std::vector<CPersistentAlignmentData*>& Items() const { return fItems; }

    void SetObserver(Observer observer) { fObserver = std::move(observer); }

private:
    void Notify(std::uint32_t notice, std::int32_t first, std::int32_t second = 0) const
    {
        if (fObserver)
            fObserver(notice, first, second);
    }

    std::vector<CPersistentAlignmentData*> fItems;
    Observer fObserver;
};
