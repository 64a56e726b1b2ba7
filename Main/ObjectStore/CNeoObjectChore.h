// The deferred additions (reason -13) and removals (reason -21) of objects: a database that is
// already filing or unfiling an object queues the next change instead of nesting it.
#pragma once

#include "Main/ObjectStore/CNeoChore.h"
#include "Main/ObjectStore/NeoRef.h"

class CNeoDatabase;

class CNeoAddObjectChore : public CNeoChore {
public:
    // Holds the object and raises the database's count of pending additions.
    CNeoAddObjectChore(CNeoDatabase* database, CNeoPersist* object, bool indexOnly, CNeoPersist* owner);
    int16_t GetReason() const override { return kAddObject; }
    // Not yet (false) while the database defers changes; otherwise adds the object.
    bool Run(int32_t& allowance) override;

private:
    CNeoDatabase* fDatabase;
    NeoRef fObject;
    bool fIndexOnly;
    CNeoPersist* fOwner;
};

class CNeoRemoveObjectChore : public CNeoChore {
public:
    CNeoRemoveObjectChore(CNeoDatabase* database, CNeoPersist* object, bool indexOnly);
    int16_t GetReason() const override { return kRemoveObject; }
    bool Run(int32_t& allowance) override;

private:
    CNeoDatabase* fDatabase;
    NeoRef fObject;
    bool fIndexOnly;
};
