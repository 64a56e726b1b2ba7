// An iterator over the objects of a class, and optionally of its subclasses: it walks each class
// through the key index that best serves its select, one class after another, depth first. A key
// index shared by several classes is walked once for all the classes it covers, through a class
// filter added to the caller's select.
#pragma once

#include <memory>
#include <vector>

#include "Main/ObjectStore/CNeoIterator.h"

class CNeoAndSelect;
class CNeoClassSelect;

class CNeoIndexIterator : public CNeoIterator {
public:
    CNeoIndexIterator(CNeoDatabase* database, NeoClassID classID, CNeoSelect* select, bool withSubclasses = true,
                      bool forward = true, int16_t depth = -1, bool reset = true);
    ~CNeoIndexIterator() override;

    NeoTag GetKind() const override;
    // The caller's select (not the class filter the iterator may have put around it).
    CNeoSelect* GetSelect() const override { return fCallerSelect; }
    NeoClassID GetObjectClass() const override { return fStartClass; }
    NeoClassID GetNodeClass() const override { return fNodeClass; }
    void SetSelect(CNeoSelect* select) override;
    // Adds the object to the iterator's database (it is filed where its keys put it).
    CNeoCollection* InsertAfterCurrent(CNeoPersist* object) override;
    bool NextClass(bool forward) override;
    CNeoPersist* CurrentObject() override;
    // Removes the current object from the database; the iterator moves on to the next object.
    CNeoCollection* RemoveCurrent() override;
    void Reset() override;
    bool Step(int16_t direction) override;
    int32_t Advance(int32_t count) override;

    NeoClassID GetCurrentClass() const;

    // One class in the file that holds it: a class routed to another file is walked in this file
    // and then in that one.
    struct ClassStep {
        NeoClassID classID;
        CNeoDatabase* database;
        bool operator==(const ClassStep&) const = default;
    };

private:
    struct Coverage {
        NeoClassID owner;
        NeoClassID indexClassID;
        NeoTag keyTag;
        NeoClassID coveringClass;
        bool withSubclasses;
        CNeoDatabase* database; // each file has its own indexes
    };

    // Positions the iterator in the index of the class at fClassIndex; false when the class has
    // nothing to walk there (no index, or its objects were walked already in a shared index).
    bool StartClass();
    void DropFilter();

    NeoClassID fStartClass;
    bool fWithSubclasses;
    CNeoSelect* fCallerSelect;
    std::vector<ClassStep> fClasses; // the walk's classes, in walking order
    CNeoDatabase* fStartDatabase;     // the database the walk was asked of
    CNeoDatabase* fStartIndexDatabase = nullptr;
    size_t fClassIndex = 0;
    std::vector<Coverage> fCovered;
    std::unique_ptr<CNeoAndSelect> fFilter;
    CNeoClassSelect* fFilterClass = nullptr;
};
