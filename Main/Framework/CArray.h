// The framework's collections: growable arrays of fixed-size elements kept contiguous in one
// relocatable memory block, which tell their observers about every structural change and keep
// the iterators that walk them valid while elements come and go.
//
// Indexes count from 1. The block holds slots + 1 elements: the slot after the last element in
// use is the spare that moves and swaps go through, so it exists even when the array is full.
// Notices (reason; what info points to): 'ARR0' inserted (the new index), 'ARR1' removed (the
// index it had), 'ARR2' storage resized (0), 'ARR3' moved (old and new index), 'ARR4' being
// destroyed (0), 'ARR5' value replaced (the index).
//
// While an array is locked (the walks ForEach and FindFirst lock it), RemoveAt does nothing and
// InsertAt opens no slot: an insert within 1..count overwrites that element (and sends 'ARR0'),
// any other insert stores nothing. A walk therefore cannot change the length of what it walks.
// Out-of-range indexes are the caller's fault for InsertAt (beyond count + 1 appends),
// RemoveAt, WriteAt, ReadAt, MoveItem and SwapItems; they are checked and ignored here rather
// than read or written past the block. GetItem is the checked accessor.
#pragma once

#include "Main/Framework/CCollaborator.h"
#include "Platform/MacTypes.h"

class CArrayIterator;

constexpr long kArrayInserted = FourCharReason("ARR0");
constexpr long kArrayRemoved = FourCharReason("ARR1");
constexpr long kArrayResized = FourCharReason("ARR2");
constexpr long kArrayMoved = FourCharReason("ARR3");
constexpr long kArrayDestroyed = FourCharReason("ARR4");
constexpr long kArrayReplaced = FourCharReason("ARR5");

class CCollection : public CCollaborator {
public:
    CCollection() = default;
    CCollaborator* Clone() override;
    virtual long GetCount() const { return count_; }
    virtual bool IsEmpty() const { return count_ == 0; }

protected:
    long count_ = 0;
};

class CArray : public CCollection {
public:
    // Throws CException -108 when the block cannot be allocated.
    CArray(long elementSize, short growthBlock);
    CArray(const CArray& other);
    ~CArray() override;

    CCollaborator* Clone() override;

    virtual void SetGrowthBlock(short growthBlock);
    virtual void InsertAt(const void* item, long index);
    virtual void AppendItem(const void* item);
    virtual void RemoveAt(long index);
    virtual void MoveItem(long fromIndex, long toIndex);
    virtual void WriteAt(const void* item, long index);
    virtual void ReadAt(void* dest, long index);
    virtual void WriteItem(const void* item, long index);
    virtual void ReadItem(void* dest, long index);
    virtual void SwapItems(long a, long b);
    // compare(key, element address) answers 0 for the element sought; -1 when none.
    virtual long FindIndex(long key, int (*compare)(long key, const void* element));
    virtual bool SetLocked(bool locked);
    // Throws CException with the memory manager's code when the block cannot be resized.
    virtual void SetCapacity(long slots);
    virtual void GrowCapacity();
    virtual void CopyIntoSlot(const void* item, long index);
    virtual void CopyOutOfSlot(void* dest, long index);
    virtual void SaveToSpare(long index);
    virtual void RestoreFromSpare(long index);
    virtual long SlotOffset(long index) const { return (index - 1) * elementSize_; }
    virtual void RemoveAll();
    virtual void OpenSlot(long* index);

    short GetGrowthBlock() const { return growthBlock_; }
    long GetSlots() const { return slots_; }
    long GetElementSize() const { return elementSize_; }
    bool IsLocked() const { return locked_; }

protected:
    friend class CArrayIterator;

    // The element's bytes; valid until the block next moves.
    char* SlotAddress(long index) const { return *items_ + SlotOffset(index); }
    void AdjustIterators(long index, long delta);

    short growthBlock_;
    long slots_ = 0;
    Handle items_ = nullptr;
    long elementSize_;
    bool locked_ = false;
    bool spareInUse_ = false;
    CArrayIterator* iterators_ = nullptr;
};

class CVoidPtrArray : public CArray {
public:
    explicit CVoidPtrArray(short growthBlock) : CArray(long(sizeof(void*)), growthBlock) {}

    // Both take the pointer value itself, not the address of one.
    void AppendItem(const void* pointer) override;
    void WriteAt(const void* pointer, long index) override;

    void Append(void* pointer) { AppendItem(pointer); }
    void Remove(void* pointer);
    long IndexOf(const void* pointer) const;
    long IndexOfZeroBased(const void* pointer) const { return IndexOf(pointer) - 1; }
    bool Contains(const void* pointer) const { return IndexOf(pointer) > 0; }
    void* GetItem(long index) const;
    void* First() const { return GetItem(1); }
    void* Last() const { return GetItem(count_); }
    void BringToFront(void* pointer);
    void MoveTo(void* pointer, long index);
    void ForEach(void (*function)(void* element));
    void ForEachWithData(void (*function)(void* element, void* data), void* data);
    void* FindFirst(bool (*function)(void* element));
    void* FindFirstWithData(bool (*function)(void* element, void* data), void* data);
    void* FindLastWithData(bool (*function)(void* element, void* data), void* data);

protected:
    void* PointerAt(long index) const;
};

template <typename T>
class CPtrArray : public CVoidPtrArray {
public:
    explicit CPtrArray(short growthBlock) : CVoidPtrArray(growthBlock) {}

    CCollaborator* Clone() override
    {
        auto* copy = new CPtrArray<T>(growthBlock_);
        for (long i = 1; i <= count_; ++i)
            copy->Append(GetItem(i));
        return copy;
    }

    void Append(T* item) { CVoidPtrArray::Append(item); }
    void Remove(T* item) { CVoidPtrArray::Remove(item); }
    T* GetItem(long index) const { return static_cast<T*>(CVoidPtrArray::GetItem(index)); }
    T* First() const { return GetItem(1); }
    T* Last() const { return GetItem(count_); }

    // Deletes every object in index order; each slot is emptied before its object is deleted,
    // so an object whose destructor removes itself from this array finds nothing to remove.
    void DeleteAllObjects()
    {
        for (long i = 1; i <= count_; ++i) {
            T* object = GetItem(i);
            void* none = nullptr;
            CopyIntoSlot(&none, i);
            delete object;
            long index = i;
            NotifyObservers(kArrayRemoved, &index);
        }
        count_ = 0;
        if (growthBlock_ < slots_)
            SetCapacity(growthBlock_);
    }
};

template <typename T>
class CList : public CPtrArray<T> {
public:
    explicit CList(short growthBlock) : CPtrArray<T>(growthBlock) {}
};

class CCollaboratorList : public CPtrArray<CCollaborator> {
public:
    explicit CCollaboratorList(short growthBlock) : CPtrArray<CCollaborator>(growthBlock) {}
};

// Walks an array; follows insertions and removals made during the walk.
class CArrayIterator : public CCollaborator {
public:
    // start 0 begins at the front; -1 begins past the end.
    CArrayIterator(CArray* array, long start = 0);
    ~CArrayIterator() override;
    // The next element copied to out; false at the end or once the array is gone.
    bool Next(void* out);
    CArray* GetArray() const { return array_; }
    long GetPosition() const { return position_; }

private:
    friend class CArray;
    CArray* array_;
    long position_;
    CArrayIterator* nextIterator_ = nullptr;
};

template <typename T>
class CPtrArrayIterator : public CArrayIterator {
public:
    explicit CPtrArrayIterator(CPtrArray<T>* array, long start = 0) : CArrayIterator(array, start) {}
    bool Next(T*& out)
    {
        void* raw = nullptr;
        bool more = CArrayIterator::Next(&raw);
        out = static_cast<T*>(raw);
        return more;
    }
};

// The free form of CPtrArray<T>::DeleteAllObjects for an untyped array of framework objects.
void DeleteAllObjects(CPtrArray<CCollaborator>* array);
