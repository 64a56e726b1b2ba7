// A plain list of object IDs in ascending order (class 11): the default part list.
#pragma once

#include "Main/ObjectStore/TNeoValueIndex.h"

class CNeoIDList : public TNeoValueIndex<NeoIDEntry> {
public:
    NeoClassID GetClassID() const override { return kNeoIDListClassID; }
};

// The key callback shared by the ID index and the ID list: "ngky" makes an ID select for the
// object given, "ncsp" answers how many leading terms of a select the index serves.
void* NeoIDKeyFactory(NeoTag request, void* subject, void* argument1, void* argument2);

// Registers the class's metaclass (the store does it at start-up for every node class).
void NeoRegisterIDList();
