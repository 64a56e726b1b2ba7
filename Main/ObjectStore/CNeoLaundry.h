// The laundry: a memory-only tree (class -2) of the objects a transaction has changed. Every change
// of an object's change state passes through UpdateLaundry, whose state table decides whether the
// object enters or leaves the laundry; committing walks the laundry to write or revert them.
//
// The change state is four bits of an object's flags: its dirty level (0 clean, 1 placed, 2
// changed, 3 deleted) above the two flag bits just below it. A change request is 0 to 7: the
// dirty level wanted, with bit 2 as a modifier. Entries hold one counted reference each.
#pragma once

#include "Main/ObjectStore/CNeoNode.h"

class CNeoLaundry : public CNeoNode {
public:
    static constexpr int16_t kCapacity = 32;

    CNeoLaundry();
    // Every object still in it has its change state cleared and is released.
    ~CNeoLaundry() override;

    NeoClassID GetClassID() const override { return kNeoLaundryClassID; }
    void ReleaseEntry(int32_t index) override;
    void* GetEntry(int16_t index) override { return &fEntries[index]; }
    CNeoPersist* GetEntryObject(int16_t index) override;
    void SetEntry(int16_t index, const void* source, bool fromObject) override;

    // Applies change request `request` to `object`: sets its dirty level from the state table
    // and enters it into, or takes it out of, the laundry rooted at `root`. Returns the laundry's
    // root to record when it changed (a new root, or the root itself when it became empty, for
    // the holder to drop), else none. A new root carries the holder's reference.
    static CNeoCollection* UpdateLaundry(CNeoCollection* root, CNeoPersist* object, int16_t request);
    // The change state of an object: its dirty level above the two flag bits below it.
    static int16_t ChangeState(const CNeoPersist* object);

protected:
    CNeoPersist* PeekEntryObject(int16_t index) override { return fEntries[index]; }

private:
    CNeoPersist* fEntries[kCapacity] = {};
};

void NeoRegisterLaundry();
