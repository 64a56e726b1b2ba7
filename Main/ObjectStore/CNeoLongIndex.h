// The long index (class -7): a class's objects ordered by one signed 32-bit property, ties broken
// by ID.
#pragma once

#include "Main/ObjectStore/TNeoValueIndex.h"

class CNeoLongIndex : public TNeoValueIndex<NeoLongEntry> {
public:
    NeoClassID GetClassID() const override { return kNeoLongIndexClassID; }
    bool GetEnds(NeoNodeEnds& ends) const override { return FillEnds<CNeoLongIndex>(ends); }
};

// "ngky" makes the concatenated (value, ID) select of an object under the current key tag, none
// when the object has no such value; "ncsp" answers how many leading terms of a select it serves.
void* NeoLongKeyFactory(NeoTag request, void* subject, void* argument1, void* argument2);

// Registers the class's metaclass (the store does it at start-up for every node class).
void NeoRegisterLongIndex();
