// CNeoTransaction: the set of objects of one database that changed since the last commit (its
// laundry). A commit writes them and a revert reloads them. Children are committed before their
// parent; the store itself makes one top transaction per database.
#pragma once

#include "Main/ObjectStore/NeoRef.h"

#include <cstdint>
#include <unordered_map>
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

    bool IsBusy() const { return fBusy; }
    bool IsCommitting() const { return fCommitting; }
    void SetBusy(bool busy) { fBusy = busy; }
    CNeoTransaction* GetParent() const { return fParent; }
    int32_t GetSerial() const { return fSerial; }
    size_t GetLaundryCount() const { return fLaundry.size(); }
    bool Contains(const CNeoPersist* object) const { return fLaundry.count(object) != 0; }

private:
    bool fBusy = false;
    bool fCommitting = false;
    int32_t fSerial;
    CNeoDatabase* fDatabase;
    CNeoTransaction* fParent;
    CNeoTransaction* fNextSibling = nullptr;
    CNeoTransaction* fFirstChild = nullptr;
    // The dirty objects in the order they were first changed, so commits write in a stable
    // order; keyed by object for the removal a clean mark needs.
    // The commit writes in the order of fNextOrder, so the laundry itself needs no order.
    std::unordered_map<const CNeoPersist*, std::pair<uint64_t, NeoRef>> fLaundry;
    uint64_t fNextOrder = 0;
    // Objects that entered the laundry deleted, for DropDeleted (no reference: each is looked up
    // in the laundry before it is touched).
    std::vector<const CNeoPersist*> fDeleted;
};
