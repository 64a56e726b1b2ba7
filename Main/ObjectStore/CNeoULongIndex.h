// The unsigned long index (class -8): a class's objects ordered by one unsigned 32-bit property,
// ties broken by ID.
#pragma once

#include "Main/ObjectStore/TNeoValueIndex.h"

class CNeoULongIndex : public TNeoValueIndex<NeoULongEntry> {
public:
    NeoClassID GetClassID() const override { return kNeoULongIndexClassID; }
    bool GetEnds(NeoNodeEnds& ends) const override { return FillEnds<CNeoULongIndex>(ends); }
};

void* NeoULongKeyFactory(NeoTag request, void* subject, void* argument1, void* argument2);

// Registers the class's metaclass (the store does it at start-up for every node class).
void NeoRegisterULongIndex();
