// Arrays in one relocatable block, their notices and their iterators.
#include "Main/Framework/CArray.h"

#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"

#include <algorithm>
#include <cstring>

CCollaborator* CCollection::Clone()
{
    auto* copy = new CCollection;
    copy->count_ = count_;
    return copy;
}

CArray::CArray(long elementSize, short growthBlock) : growthBlock_(growthBlock), elementSize_(elementSize)
{
    if (elementSize_ != 0) {
        items_ = NewHandleClear(elementSize_);  // the spare slot
        if (!items_)
            throw CException(-108);
    }
}

CArray::CArray(const CArray& other)
    : CCollection(), growthBlock_(other.growthBlock_), slots_(other.slots_), elementSize_(other.elementSize_)
{
    count_ = other.count_;
    if (other.items_) {
        items_ = other.items_;
        OSErr error = HandToHand(&items_);
        if (error != noErr) {
            items_ = nullptr;
            throw CException(error);
        }
    }
}

CArray::~CArray()
{
    long zero = 0;
    NotifyObservers(kArrayDestroyed, &zero);
    for (CArrayIterator* it = iterators_; it;) {
        CArrayIterator* next = it->nextIterator_;
        it->array_ = nullptr;
        it->position_ = 0;
        it->nextIterator_ = nullptr;
        it = next;
    }
    iterators_ = nullptr;
    DisposeHandle(items_);
    items_ = nullptr;
}

CCollaborator* CArray::Clone() { return new CArray(*this); }

void CArray::SetGrowthBlock(short growthBlock) { growthBlock_ = growthBlock; }

void CArray::OpenSlot(long* index)
{
    if (locked_)
        return;
    if (count_ >= slots_)
        GrowCapacity();
    if (*index > count_ || *index < 1) {
        *index = count_ + 1;
    } else if (items_) {
        BlockMove(SlotAddress(*index), SlotAddress(*index + 1), (count_ - *index + 1) * elementSize_);
    }
    ++count_;
}

void CArray::AdjustIterators(long index, long delta)
{
    for (CArrayIterator* it = iterators_; it; it = it->nextIterator_)
        if (it->position_ >= index)
            it->position_ += delta;
}

void CArray::InsertAt(const void* item, long index)
{
    bool wasLocked = locked_;
    OpenSlot(&index);
    if (wasLocked) {
        // Nothing moved: an element in range is overwritten, anything else is not stored.
        if (index < 1 || index > count_)
            return;
        CopyIntoSlot(item, index);
        NotifyObservers(kArrayInserted, &index);
        return;
    }
    CopyIntoSlot(item, index);
    NotifyObservers(kArrayInserted, &index);
    AdjustIterators(index, +1);
}

void CArray::AppendItem(const void* item) { InsertAt(item, count_ + 1); }

void CArray::RemoveAt(long index)
{
    if (locked_ || index < 1 || index > count_)
        return;
    --count_;
    if (items_ && index <= count_)
        BlockMove(SlotAddress(index + 1), SlotAddress(index), (count_ - index + 1) * elementSize_);
    // One block is given back when more than one block of free slots remains.
    if (count_ + growthBlock_ < slots_)
        SetCapacity(slots_ - growthBlock_);
    NotifyObservers(kArrayRemoved, &index);
    AdjustIterators(index, -1);
}

void CArray::MoveItem(long fromIndex, long toIndex)
{
    if (fromIndex == toIndex || fromIndex < 1 || fromIndex > count_ || toIndex < 1 || toIndex > count_)
        return;
    SaveToSpare(fromIndex);
    if (items_) {
        if (fromIndex < toIndex)
            BlockMove(SlotAddress(fromIndex + 1), SlotAddress(fromIndex), (toIndex - fromIndex) * elementSize_);
        else
            BlockMove(SlotAddress(toIndex), SlotAddress(toIndex + 1), (fromIndex - toIndex) * elementSize_);
    }
    RestoreFromSpare(toIndex);
    SInt32 indexes[2] = {SInt32(fromIndex), SInt32(toIndex)};
    NotifyObservers(kArrayMoved, indexes);
}

void CArray::WriteAt(const void* item, long index)
{
    if (index < 1 || index > count_)
        return;
    CopyIntoSlot(item, index);
    NotifyObservers(kArrayReplaced, &index);
}

void CArray::ReadAt(void* dest, long index)
{
    if (index >= 1 && index <= count_)
        CopyOutOfSlot(dest, index);
}

void CArray::WriteItem(const void* item, long index) { WriteAt(item, index); }
void CArray::ReadItem(void* dest, long index) { ReadAt(dest, index); }

void CArray::SwapItems(long a, long b)
{
    if (a < 1 || a > count_ || b < 1 || b > count_)
        return;
    SaveToSpare(a);
    if (items_)
        BlockMove(SlotAddress(b), SlotAddress(a), elementSize_);
    RestoreFromSpare(b);
    NotifyObservers(kArrayReplaced, &a);
    NotifyObservers(kArrayReplaced, &b);
}

long CArray::FindIndex(long key, int (*compare)(long key, const void* element))
{
    if (count_ == 0 || !items_ || !compare)
        return -1;
    SInt8 state = HGetState(items_);
    HLock(items_);
    long found = -1;
    for (long i = 1; i <= count_; ++i)
        if (compare(key, SlotAddress(i)) == 0) {
            found = i;
            break;
        }
    HSetState(items_, state);
    return found;
}

bool CArray::SetLocked(bool locked)
{
    bool previous = locked_;
    locked_ = locked;
    return previous;
}

void CArray::SetCapacity(long slots)
{
    slots = std::max(0L, slots);
    if (items_) {
        SetHandleSize(items_, (slots + 1) * elementSize_);
        if (OSErr error = MemError(); error != noErr)
            throw CException(error);
    }
    slots_ = slots;
    count_ = std::min(count_, slots_);
    long zero = 0;
    NotifyObservers(kArrayResized, &zero);
}

void CArray::GrowCapacity() { SetCapacity(slots_ + std::max<short>(growthBlock_, 1)); }

void CArray::CopyIntoSlot(const void* item, long index)
{
    if (elementSize_ <= 0 || !items_ || !item || index < 1 || index > slots_ + 1)
        return;
    std::memcpy(SlotAddress(index), item, std::size_t(elementSize_));
}

void CArray::CopyOutOfSlot(void* dest, long index)
{
    if (elementSize_ <= 0 || !items_ || !dest || index < 1 || index > slots_ + 1)
        return;
    std::memcpy(dest, SlotAddress(index), std::size_t(elementSize_));
}

void CArray::SaveToSpare(long index)
{
    if (items_)
        BlockMove(SlotAddress(index), SlotAddress(count_ + 1), elementSize_);
    spareInUse_ = true;
}

void CArray::RestoreFromSpare(long index)
{
    if (items_)
        BlockMove(SlotAddress(count_ + 1), SlotAddress(index), elementSize_);
    spareInUse_ = false;
}

void CArray::RemoveAll()
{
    SetCapacity(0);
    count_ = 0;
}

// ---- pointer arrays

void* CVoidPtrArray::PointerAt(long index) const
{
    void* pointer = nullptr;
    std::memcpy(&pointer, SlotAddress(index), sizeof pointer);
    return pointer;
}

void CVoidPtrArray::AppendItem(const void* pointer) { InsertAt(&pointer, count_ + 1); }

void CVoidPtrArray::WriteAt(const void* pointer, long index) { CArray::WriteAt(&pointer, index); }

void CVoidPtrArray::Remove(void* pointer)
{
    if (long index = IndexOf(pointer); index > 0)
        RemoveAt(index);
}

long CVoidPtrArray::IndexOf(const void* pointer) const
{
    for (long i = 1; i <= count_; ++i)
        if (PointerAt(i) == pointer)
            return i;
    return 0;
}

void* CVoidPtrArray::GetItem(long index) const
{
    if (index < 1 || index > count_)
        return nullptr;
    return PointerAt(index);
}

void CVoidPtrArray::BringToFront(void* pointer) { MoveTo(pointer, 1); }

void CVoidPtrArray::MoveTo(void* pointer, long index)
{
    long from = IndexOf(pointer);
    if (from > 0 && from != index)
        MoveItem(from, index);
}

namespace {

// Locks the array for a walk and restores the previous flag, also when the walk throws.
class WalkLock {
public:
    explicit WalkLock(CArray& array) : array_(array), previous_(array.SetLocked(true)) {}
    ~WalkLock() { array_.SetLocked(previous_); }
    WalkLock(const WalkLock&) = delete;
    WalkLock& operator=(const WalkLock&) = delete;

private:
    CArray& array_;
    bool previous_;
};

}  // namespace

void CVoidPtrArray::ForEach(void (*function)(void* element))
{
    WalkLock lock(*this);
    for (long i = 1; i <= count_; ++i)
        function(PointerAt(i));
}

void CVoidPtrArray::ForEachWithData(void (*function)(void* element, void* data), void* data)
{
    WalkLock lock(*this);
    for (long i = 1; i <= count_; ++i)
        function(PointerAt(i), data);
}

void* CVoidPtrArray::FindFirst(bool (*function)(void* element))
{
    WalkLock lock(*this);
    for (long i = 1; i <= count_; ++i)
        if (void* element = PointerAt(i); function(element))
            return element;
    return nullptr;
}

void* CVoidPtrArray::FindFirstWithData(bool (*function)(void* element, void* data), void* data)
{
    WalkLock lock(*this);
    for (long i = 1; i <= count_; ++i)
        if (void* element = PointerAt(i); function(element, data))
            return element;
    return nullptr;
}

void* CVoidPtrArray::FindLastWithData(bool (*function)(void* element, void* data), void* data)
{
    WalkLock lock(*this);
    for (long i = count_; i >= 1; --i)
        if (void* element = PointerAt(i); function(element, data))
            return element;
    return nullptr;
}

// ---- iterators

CArrayIterator::CArrayIterator(CArray* array, long start) : array_(array), position_(0)
{
    if (!array_)
        return;
    position_ = start == -1 ? array_->GetCount() : std::max(0L, start);
    nextIterator_ = array_->iterators_;
    array_->iterators_ = this;
}

CArrayIterator::~CArrayIterator()
{
    if (!array_)
        return;
    for (CArrayIterator** link = &array_->iterators_; *link; link = &(*link)->nextIterator_)
        if (*link == this) {
            *link = nextIterator_;
            break;
        }
}

bool CArrayIterator::Next(void* out)
{
    if (!array_ || position_ >= array_->GetCount())
        return false;
    ++position_;
    array_->CopyOutOfSlot(out, position_);
    return true;
}

void DeleteAllObjects(CPtrArray<CCollaborator>* array)
{
    if (array)
        array->DeleteAllObjects();
}
