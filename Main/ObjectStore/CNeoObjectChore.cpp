// Deferred additions and removals of objects.
#include "Main/ObjectStore/CNeoObjectChore.h"

#include "Main/ObjectStore/CNeoDatabase.h"

// Each chore holds one object and counts itself among the database's pending additions or removals
// when built. A Run that goes through makes the change, lets go of the object and takes the count
// back down.
CNeoAddObjectChore::CNeoAddObjectChore(CNeoDatabase* database, CNeoPersist* object, bool indexOnly,
                                       CNeoPersist* owner)
    : fDatabase(database), fObject(object), fIndexOnly(indexOnly), fOwner(owner)
{
    fDatabase->AdjustPendingAdds(1);
}

bool CNeoAddObjectChore::Run(int32_t&)
{
    // Tested before anything is touched: on false the object is still held and still counted, so
    // Run can be called again later.
    if (fDatabase->DefersChanges())
        return false;
    CNeoDatabase::CurrentChoreScope current(fDatabase, this);
    fDatabase->AddObject(fObject.Get(), fIndexOnly, fOwner);
    fObject.Reset();
    fDatabase->AdjustPendingAdds(-1);
    return true;
}

CNeoRemoveObjectChore::CNeoRemoveObjectChore(CNeoDatabase* database, CNeoPersist* object, bool indexOnly)
    : fDatabase(database), fObject(object), fIndexOnly(indexOnly)
{
    fDatabase->AdjustPendingRemoves(1);
}

bool CNeoRemoveObjectChore::Run(int32_t&)
{
    if (fDatabase->DefersChanges())
        return false;
    CNeoDatabase::CurrentChoreScope current(fDatabase, this);
    fDatabase->RemoveObject(fObject.Get(), fIndexOnly);
    fObject.Reset();
    fDatabase->AdjustPendingRemoves(-1);
    return true;
}
