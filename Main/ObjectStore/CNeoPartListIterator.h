// An iterator over the parts of one part manager: walks, inserts into and removes from the
// manager's part list with the manager's class, node class and key tag as the current values.
#pragma once

#include "Main/ObjectStore/CNeoIterator.h"

class ENeoPartMgr;

class CNeoPartListIterator : public CNeoIterator {
public:
    // Walks the manager's list as it stands (no list is made for it); the manager's owner is held
    // while the iterator refers to it.
    CNeoPartListIterator(CNeoDatabase* database, ENeoPartMgr* manager, CNeoSelect* select, bool forward = true,
                         int16_t depth = -1, bool reset = true);
    ~CNeoPartListIterator() override;

    NeoTag GetKind() const override;
    NeoClassID GetObjectClass() const override;
    NeoClassID GetNodeClass() const override;
    CNeoCollection* InsertAfterCurrent(CNeoPersist* object) override;
    CNeoPersist* CurrentObject() override;
    bool Skip(int32_t count) override;
    bool Step(int16_t direction) override;
    CNeoCollection* RemoveCurrent() override;
    void Reset() override;
    void ObjectReplaced(CNeoPersist* oldObject, CNeoPersist* newObject) override;

    ENeoPartMgr* GetManager() const { return fManager; }

private:
    void TakeManagerValues();

    ENeoPartMgr* fManager;
    CNeoPersist* fOwner;
};
