// Transactions: the dirty objects of a database between two commits.
#include "Main/ObjectStore/CNeoTransaction.h"

#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoStream.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
int32_t gSerialCounter = 0;

// The laundries of live transactions have tags of their own (an object's tag names the laundry
// that took it last); a tag comes back when its transaction goes, and once all are taken a
// laundry goes without one (its objects are then always looked up).
std::vector<uint16_t>& FreeLaundryTags()
{
    static auto* tags = new std::vector<uint16_t>;  // never destroyed: transactions may outlive it
    return *tags;
}
uint16_t gNextLaundryTag = 1;

uint16_t TakeLaundryTag()
{
    std::vector<uint16_t>& tags = FreeLaundryTags();
    if (!tags.empty()) {
        const uint16_t tag = tags.back();
        tags.pop_back();
        return tag;
    }
    return gNextLaundryTag != 0 ? gNextLaundryTag++ : 0;
}
} // namespace

CNeoTransaction::Laundry::Slot* CNeoTransaction::Laundry::Find(const CNeoPersist* object)
{
    if (fCount == 0)
        return nullptr;
    for (size_t i = SlotOf(object);; i = (i + 1) & (fCapacity - 1)) {
        Slot& slot = fSlots[i];
        if (slot.object == object)
            return &slot;
        if (slot.object == nullptr)
            return nullptr;
    }
}

CNeoTransaction::Laundry::Slot* CNeoTransaction::Laundry::FindOrAdd(CNeoPersist* object, uint64_t order, bool& added)
{
    added = false;
    size_t i = 0;
    if (fCapacity != 0) {
        for (i = SlotOf(object);; i = (i + 1) & (fCapacity - 1)) {
            if (fSlots[i].object == object)
                return &fSlots[i];
            if (fSlots[i].object == nullptr)
                break;
        }
    }
    // Kept at most three quarters full: at half, the table of a large change took a megabyte more
    // for no fewer instructions, now that a change of an object the laundry holds (its tag says
    // so) makes no lookup.
    if ((fCount + 1) * 4 > fCapacity * 3) {
        Resize(fCapacity == 0 ? 64 : fCapacity * 2);
        i = SlotOf(object);
        while (fSlots[i].object != nullptr)
            i = (i + 1) & (fCapacity - 1);
    }
    object->Retain();
    Took(object);
    fSlots[i].object = object;
    fSlots[i].order = order;
    ++fCount;
    added = true;
    return &fSlots[i];
}

NeoRef CNeoTransaction::Laundry::Remove(Slot* slot)
{
    LetGo(slot->object);
    NeoRef held = NeoRef::Adopt(slot->object);
    size_t hole = static_cast<size_t>(slot - fSlots.get());
    // Later slots of the same run move back into the hole unless their own slot lies after it.
    for (size_t next = (hole + 1) & (fCapacity - 1); fSlots[next].object != nullptr;
         next = (next + 1) & (fCapacity - 1)) {
        const size_t home = SlotOf(fSlots[next].object);
        const bool stays = hole <= next ? hole < home && home <= next : hole < home || home <= next;
        if (!stays) {
            fSlots[hole] = fSlots[next];
            hole = next;
        }
    }
    fSlots[hole] = Slot{};
    --fCount;
    // A table that held many more (a large change, committed) gives its room back.
    if (fCapacity > 1024 && fCount * 16 < fCapacity)
        Resize(fCapacity / 4);
    return held;
}

void CNeoTransaction::Laundry::Resize(size_t capacity)
{
    // The new table first: a failed allocation leaves the old one as it was.
    std::unique_ptr<Slot[]> old = std::exchange(fSlots, std::make_unique<Slot[]>(capacity));
    const size_t oldCapacity = fCapacity;
    fCapacity = capacity;
    fShift = 64;
    for (size_t rest = capacity; rest > 1; rest >>= 1)
        --fShift;
    for (size_t j = 0; j < oldCapacity; ++j) {
        if (old[j].object == nullptr)
            continue;
        size_t i = SlotOf(old[j].object);
        while (fSlots[i].object != nullptr)
            i = (i + 1) & (fCapacity - 1);
        fSlots[i] = old[j];
    }
}

void CNeoTransaction::Laundry::Clear()
{
    std::unique_ptr<Slot[]> old = std::move(fSlots);
    const size_t oldCapacity = fCapacity;
    fCapacity = 0;
    fCount = 0;
    for (size_t j = 0; j < oldCapacity; ++j)
        if (old[j].object != nullptr) {
            LetGo(old[j].object);
            old[j].object->Release();
        }
}

CNeoTransaction::CNeoTransaction(CNeoDatabase* database, CNeoTransaction* parent, int32_t serial)
    : fSerial(serial != 0 ? serial : ++gSerialCounter), fDatabase(database), fParent(parent),
      fLaundry(TakeLaundryTag())
{
    if (parent == nullptr)
        return;
    CNeoTransaction** link = &parent->fFirstChild;
    while (*link != nullptr)
        link = &(*link)->fNextSibling;
    *link = this;
}

CNeoTransaction::~CNeoTransaction()
{
    fLaundry.Clear();
    if (fLaundry.Tag() != 0)
        FreeLaundryTags().push_back(fLaundry.Tag());
    while (fFirstChild != nullptr)
        delete fFirstChild;  // the child unlinks itself
    if (fParent != nullptr) {
        CNeoTransaction** link = &fParent->fFirstChild;
        while (*link != nullptr && *link != this)
            link = &(*link)->fNextSibling;
        if (*link == this)
            *link = fNextSibling;
    }
}

void CNeoTransaction::AddToTransaction(CNeoPersist* object, int16_t level)
{
    const bool wasBusy = fBusy;
    fBusy = true;
    const int16_t present = object->GetDirty();
    if (level == kNeoClean) {
        object->SetDirtyBits(kNeoClean);
        if (Laundry::Slot* found = fLaundry.Find(object)) {
            fLaundry.Remove(found).Reset();  // may release the object: nothing touches it afterwards
            fDatabase->AdjustDirtyCount(-1);
        }
    } else {
        // A placed object that changes stays "placed": it still has never been written.
        const int16_t next = (present == kNeoPlaced && level == kNeoChanged) ? int16_t(kNeoPlaced) : level;
        object->SetDirtyBits(next);
        bool added = false;
        if (!fLaundry.SurelyHolds(object))
            fLaundry.FindOrAdd(object, fNextOrder, added);
        if (added) {
            ++fNextOrder;
            fDatabase->AdjustDirtyCount(1);
        }
        if (next == kNeoDeleted)
            fDeleted.push_back(object);
    }
    fBusy = wasBusy;
}

size_t CNeoTransaction::DropDeleted()
{
    if (fBusy || fCommitting)
        return 0;
    size_t dropped = 0;
    std::vector<const CNeoPersist*> kept;
    for (const CNeoPersist* candidate : fDeleted) {
        Laundry::Slot* found = fLaundry.Find(candidate);
        if (found == nullptr)
            continue;
        CNeoPersist* object = found->object;
        if (object->GetDirty() != kNeoDeleted || object->fMark != 0 || object->IsBusy())
            continue;
        // An index node that a merge or collapse took out of its tree is emptied first, and once
        // only the laundry holds it no tree names it: it goes too, without telling the node that
        // was its parent (kept, a removal of half a large store would hold every such node
        // resident until the commit and stop with -108). A node still holding entries stays.
        CNeoCollection* node = object->AsCollection();
        if (node != nullptr && node->GetCount() != 0)
            continue;
        if (object->fRefCnt != 1) {
            kept.push_back(candidate);
            continue;
        }
        if (node != nullptr)
            node->fParent = nullptr;
        object->SetDirtyBits(kNeoClean);
        fLaundry.Remove(found).Reset();  // releases the object
        fDatabase->AdjustDirtyCount(-1);
        ++dropped;
    }
    fDeleted = std::move(kept);
    return dropped;
}

bool CNeoTransaction::DropDeletedObject(CNeoPersist* object)
{
    // As DropDeleted decides, for an object that is no index node.
    if (fBusy || fCommitting || !fLaundry.SurelyHolds(object) || object->GetDirty() != kNeoDeleted ||
        object->fMark != 0 || object->IsBusy() || object->fRefCnt != 1 || object->AsCollection() != nullptr)
        return false;
    Laundry::Slot* found = fLaundry.Find(object);
    if (found == nullptr)
        return false;
    // Most often the object entered the laundry last: its place in the list goes too.
    if (!fDeleted.empty() && fDeleted.back() == object)
        fDeleted.pop_back();
    object->SetDirtyBits(kNeoClean);
    fLaundry.Remove(found).Reset();  // releases the object
    fDatabase->AdjustDirtyCount(-1);
    return true;
}

bool CNeoTransaction::CommitTransaction(CNeoStream& stream, int32_t option, bool force, bool relocate, bool revert)
{
    if (fBusy)
        return false;
    fCommitting = true;
    bool complete = true;
    for (CNeoTransaction* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        complete = child->CommitTransaction(stream, option, force, relocate, revert) && complete;

    std::vector<std::pair<uint64_t, NeoRef>> ordered;
    ordered.reserve(fLaundry.Size());
    fLaundry.ForEach([&](const Laundry::Slot& slot) { ordered.emplace_back(slot.order, NeoRef(slot.object)); });
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    try {
        for (auto& [order, reference] : ordered) {
            CNeoPersist* object = reference.Get();
            if (revert) {
                object->Revert();
            } else if (!object->IsBusy()) {
                if (object->fMark != 0)
                    object->WriteObject(stream, NeoFourCC("obj "));
                object->SetDirtyBits(kNeoClean);
            }
            if (object->IsDirty()) {
                complete = false;
                continue;
            }
            if (Laundry::Slot* slot = fLaundry.Find(object)) {
                fLaundry.Remove(slot).Reset();
                fDatabase->AdjustDirtyCount(-1);
            }
        }
    } catch (...) {
        fCommitting = false;
        throw;
    }
    fCommitting = false;
    if (fLaundry.Empty())
        fDeleted.clear();
    return complete;
}
