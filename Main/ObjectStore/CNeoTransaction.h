// CNeoTransaction: the set of objects of one database that changed since the last commit (its
// laundry). A commit writes them and a revert reloads them. Children are committed before their
// parent; the store itself makes one top transaction per database.
#pragma once

#include "Main/ObjectStore/NeoRef.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNeoDatabase;
class CNeoStream;

class CNeoTransaction {
public:
    // A serial of 0 takes the next value of the store-wide counter (first value 1).
    CNeoTransaction(CNeoDatabase* database, CNeoTransaction* parent, int32_t serial = 0);
    CNeoTransaction(const CNeoTransaction&) = delete;
    CNeoTransaction& operator=(const CNeoTransaction&) = delete;
    // Releases its objects, deletes its children and leaves its parent's list.
    virtual ~CNeoTransaction();

    // Applies a change of dirty level: objects that become dirty join the laundry (with a
    // reference), objects made clean leave it; the database's dirty count follows.
    void AddToTransaction(CNeoPersist* object, int16_t level);
    // Writes (or, reverting, reverts) every object of the laundry; false when the transaction
    // was busy or a busy object stayed dirty (it stays in the laundry).
    bool CommitTransaction(CNeoStream& stream, int32_t option, bool force, bool relocate, bool revert);

    // Lets go of deleted objects (not index nodes) that only the laundry still holds: they left
    // the file, so a commit writes nothing of them and a revert finds them in the file again.
    // Returns how many.
    size_t DropDeleted();
    // DropDeleted for one object, as its last holder outside the laundry lets go of it (see
    // CNeoPersist::Release): true when it went.
    bool DropDeletedObject(CNeoPersist* object);

    bool IsBusy() const { return fBusy; }
    bool IsCommitting() const { return fCommitting; }
    void SetBusy(bool busy) { fBusy = busy; }
    CNeoTransaction* GetParent() const { return fParent; }
    int32_t GetSerial() const { return fSerial; }
    size_t GetLaundryCount() const { return fLaundry.Size(); }
    bool Contains(const CNeoPersist* object) const
    {
        return fLaundry.SurelyHolds(object) || fLaundry.Find(object) != nullptr;
    }
    // True when the object's tag says the laundry holds it; false says nothing.
    bool SurelyContains(const CNeoPersist* object) const { return fLaundry.SurelyHolds(object); }
    // Visits every object the laundry holds; the visit must change nothing of the transaction.
    template <class Visit>
    void ForEachHeld(Visit visit) const
    {
        fLaundry.ForEach([&](const auto& slot) { visit(slot.object); });
    }

private:
    bool fBusy = false;
    bool fCommitting = false;
    int32_t fSerial;
    CNeoDatabase* fDatabase;
    CNeoTransaction* fParent;
    CNeoTransaction* fNextSibling = nullptr;
    CNeoTransaction* fFirstChild = nullptr;
    // The dirty objects, keyed by object, with the order they were first changed in: commits
    // write in that order, so the table itself needs none. Open addressing with linear probing:
    // every change of an object's dirty level and every spill ahead of the commit looks an object
    // up here, and a table of linked entries would take a twentieth of filing and removing in a
    // store larger than its budget, mostly in waiting for the entry after the bucket.
    class Laundry {
    public:
        // Sixteen bytes, four to a cache line: the table is larger than the caches in a large
        // change, and the probes of a lookup ran over more lines with the reference in the slot.
        // The slot's object is held by one reference, taken when the slot is made (FindOrAdd) and
        // handed back at Remove.
        struct Slot {
            CNeoPersist* object = nullptr;  // null: free
            uint64_t order = 0;
        };
        explicit Laundry(uint16_t tag) : fTag(tag) {}
        // The tag the laundry marks its objects with (fLaundryTag), 0 for none.
        uint16_t Tag() const { return fTag; }
        // True when the object's tag says this laundry holds it (false says nothing).
        bool SurelyHolds(const CNeoPersist* object) const { return fTag != 0 && object->fLaundryTag == fTag; }
        Slot* Find(const CNeoPersist* object);
        const Slot* Find(const CNeoPersist* object) const { return const_cast<Laundry*>(this)->Find(object); }
        // The object's slot; one made for it with its order and a reference when it was not held
        // yet (added tells which), found with the same probes.
        Slot* FindOrAdd(CNeoPersist* object, uint64_t order, bool& added);
        // Takes the slot's object out; the reference it held is handed back, so that the caller
        // lets go of it only once the table is whole again (releasing may reach the laundry).
        NeoRef Remove(Slot* slot);
        size_t Size() const { return fCount; }
        bool Empty() const { return fCount == 0; }
        // The held objects' slots, for walks that change nothing while they run.
        template <class Visit>
        void ForEach(Visit visit) const
        {
            for (size_t i = 0; i < fCapacity; ++i)
                if (fSlots[i].object != nullptr)
                    visit(fSlots[i]);
        }
        // Drops every object (each reference released after the table is empty).
        void Clear();

    private:
        // The product's top bits: objects allocated one after the other then fall into slots
        // apart (bits from its middle left them in runs, with an extra probe for every lookup).
        size_t SlotOf(const CNeoPersist* object) const
        {
            return static_cast<size_t>((reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull >> fShift);
        }
        void Resize(size_t capacity);

        // Marks an object taken in or let go of: a tag names the laundry that holds the object
        // whichever others took it before.
        void Took(CNeoPersist* object) const { object->fLaundryTag = fTag; }
        void LetGo(CNeoPersist* object) const
        {
            if (object->fLaundryTag == fTag)
                object->fLaundryTag = 0;
        }

        const uint16_t fTag;
        std::unique_ptr<Slot[]> fSlots;
        size_t fCapacity = 0;  // a power of two, or 0
        unsigned fShift = 63;  // 64 less the capacity's power of two
        size_t fCount = 0;
    };
    Laundry fLaundry;
    uint64_t fNextOrder = 0;
    // Objects that entered the laundry deleted, for DropDeleted (no reference: each is looked up
    // in the laundry before it is touched).
    std::vector<const CNeoPersist*> fDeleted;
};
