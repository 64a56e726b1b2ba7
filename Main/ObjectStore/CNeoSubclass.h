// Subclass lists: the tree of class IDs hanging off a class entry (class 4, capacity 8), listing
// the classes registered as that class's subclasses, so that walks and searches of a class can go
// on into its subclasses. The list's root has the class node as fParent and the listed class's ID
// as fID.
#pragma once

#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/TNeoValueIndex.h"

class CNeoSubclass : public TNeoValueIndex<NeoIDEntry> {
public:
    static constexpr int16_t kSubclassCapacity = 8;

    int32_t GetFileLength(const CNeoFormat* format) const override
    {
        return CNeoNode::GetFileLength(format) + kSubclassCapacity * NeoIDEntry::GetFileLength(format);
    }
    NeoClassID GetClassID() const override { return kNeoSubclassClassID; }
    int16_t GetCapacity() const override { return kSubclassCapacity; }
    // Entries are class IDs, not objects.
    CNeoPersist* GetEntryObject(int16_t) override { return nullptr; }

    // Runs ForEachClass (with recursion) for every listed class, forward or backward, after
    // `startAfter` when it is given; the first non-zero result ends the walk.
    static int32_t ForEachSubclass(CNeoCollection* root, bool forward, NeoClassID startAfter,
                                   CNeoClass::ClassVisitor visitor, void* data);
    // Runs ScanClass with subclasses for every listed class; the first non-zero result, or 0.
    static int32_t FindInSubclasses(CNeoCollection* root, int16_t keyIndex, CNeoClass::IndexVisitor visitor,
                                    void* data);
    // Appends a class ID at the end of the list; returns a new root when one was made.
    static CNeoCollection* AppendSubclass(CNeoCollection* root, NeoClassID classID);
    // The listed class IDs in list order.
    static std::vector<NeoClassID> ListedClasses(CNeoCollection* root);
};

void NeoRegisterSubclass();
