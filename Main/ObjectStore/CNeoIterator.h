// Iterators over index trees: walk the entries of one tree forward or backward, optionally filtered
// by a select, and stay on their entry while the tree changes under them.
//
// Every leaf keeps the list of iterators standing in it; the node operations move them along when
// entries move (CNeoCollection::MoveEntries) and step them off an entry before it is removed
// (CNeoCollection::RemoveAt). States: 0 in range, 1 past the last entry (in walking order),
// 2 before the first, 3 no tree.
//
//   Reset ──▶ in range ──Step past the end──▶ past end (1) / before start (2)
//                ▲                                  │ NextMatch from 2, PreviousMatch from 1
//                └──────────────────────────────────┘
//   RemoveAt that cannot move an iterator off its entry ──▶ no tree (3)
#pragma once

#include <cstdint>

#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"

class CNeoSelect;

enum : int16_t {
    kNeoIterInRange = 0,
    kNeoIterPastEnd = 1,
    kNeoIterBeforeStart = 2,
    kNeoIterNoTree = 3,
};

// Visitor of an iterator walk: (leaf, position, depth, data); non-zero ends the walk.
using NeoEntryVisitor = int32_t (*)(CNeoCollection* node, int16_t index, int16_t depth, void* data);

class CNeoIterator {
public:
    CNeoIterator(CNeoDatabase* database, CNeoCollection* collection, CNeoSelect* select,
                 bool forward = true, int16_t depth = -1, bool reset = true);
    virtual ~CNeoIterator();
    CNeoIterator(const CNeoIterator&) = delete;
    CNeoIterator& operator=(const CNeoIterator&) = delete;

    virtual NeoTag GetKind() const;
    virtual CNeoSelect* GetSelect() const { return fSelect; }
    virtual NeoID GetObjectClass() const { return 0; }
    virtual NeoID GetNodeClass() const { return 0; }
    virtual void SetSelect(CNeoSelect* select) { fSelect = select; }
    virtual CNeoCollection* InsertAfterCurrent(CNeoPersist* object);
    virtual bool NextClass(bool forward);
    virtual CNeoPersist* CurrentObject();
    virtual int32_t ForEach(NeoEntryVisitor function, void* data);
    virtual bool Skip(int32_t count);
    virtual bool IsValid() const;
    virtual CNeoPersist* Next();
    virtual CNeoPersist* Previous();
    virtual CNeoCollection* RemoveCurrent();
    virtual void Reset();
    virtual void ObjectReplaced(CNeoPersist*, CNeoPersist*) {}
    virtual bool Step(int16_t direction);
    virtual int32_t Advance(int32_t count);

    // Moves to `node` (an inner node means its first leaf walking forward, its last otherwise) at
    // `position`, linking the iterator into the leaf's list and holding one reference to it.
    void MoveTo(CNeoCollection* node, int16_t position = 0);
    void MoveOne(int16_t direction);
    void* CurrentEntry();
    void* NextMatch();
    void* PreviousMatch();
    // Moves off the current entry before it goes away; true when that was impossible.
    bool StepOffCurrent();
    void SettleOnMatch(bool forward);
    CNeoCollection* LocateStart(CNeoCollection* root, int16_t& position, int16_t& relation);
    // Stands on the first match in `root`'s tree: by scanning, or where the select's key range
    // starts. False when the key range holds no entry to settle on.
    bool StartInTree(CNeoCollection* root);

    CNeoCollection* GetLeaf() const { return fLeaf; }
    int16_t GetPosition() const { return fPosition; }
    int16_t GetState() const { return fState; }
    bool GetForward() const { return fForward; }
    void SetForward(bool forward) { fForward = forward; }
    bool GetScan() const { return fScan; }
    void SetScan(bool scan) { fScan = scan; }
    uint32_t GetSerial() const { return fSerial; }
    CNeoDatabase* GetDatabase() const { return fDatabase; }
    void SetIndexDatabase(CNeoDatabase* database) { fIndexDatabase = database; }
    void SetNodeClass(NeoClassID nodeClass) { fNodeClass = nodeClass; }
    // Leaves the tree: the iterator stands nowhere and releases its leaf.
    void Detach();

protected:
    // Makes the iterator's database, index database and node class current for one operation.
    class Scope;
    int16_t WalkDirection() const { return fForward ? 1 : -1; }
    // The state for leaving the tree by a move in ascending direction `direction`.
    int16_t EndState(int16_t direction) const;

    bool InRange() const { return fState == kNeoIterInRange; }
    bool TestCurrent();
    // NextMatch and PreviousMatch: one match on in `direction`, back into the range from `edge`.
    void* StepToMatch(int16_t edge, int16_t direction);

    bool fForward;
    bool fScan = true;
    bool fValid = false;
    int16_t fState = kNeoIterInRange;
    int16_t fPosition = 0;
    uint32_t fSerial;
    CNeoSelect* fSelect;
    CNeoDatabase* fDatabase;
    CNeoDatabase* fIndexDatabase = nullptr;
    CNeoCollection* fLeaf = nullptr;
    // The leaf class of the tree walked: the current node class while the iterator works, so
    // that inner nodes load their leaves as the right class. 0 leaves the current one alone.
    NeoClassID fNodeClass = 0;
    // The current object class and key tag while the iterator works (0 and "null": left alone).
    NeoClassID fObjectClass = 0;
    NeoTag fKeyTag = kNeoNullTag;
    CNeoIterator* fNext = nullptr;
    CNeoIterator* fPrevious = nullptr;

    friend class CNeoCollection;
};

// An iterator over exactly one collection, placed on one entry; node code uses it to keep track
// of a position while entries move.
class CNeoTempIterator : public CNeoIterator {
public:
    CNeoTempIterator(CNeoCollection* collection, int16_t index);
};

// Makes an iterator's database and scoped values current for one operation and restores them.
class CNeoIterator::Scope {
public:
    explicit Scope(const CNeoIterator& iterator)
        : fDatabase(CNeoDatabase::GetCurrent()), fIndexDatabase(CNeoDatabase::GetIndexDatabase()),
          fNodeClass(CNeoDatabase::GetCurrentNodeClass()), fObjectClass(CNeoDatabase::GetCurrentObjectClass()),
          fKeyTag(CNeoDatabase::GetCurrentKeyTag())
    {
        if (iterator.fDatabase)
            CNeoDatabase::SetCurrent(iterator.fDatabase);
        if (iterator.fIndexDatabase)
            CNeoDatabase::SetIndexDatabase(iterator.fIndexDatabase);
        if (iterator.fNodeClass)
            CNeoDatabase::SetCurrentNodeClass(iterator.fNodeClass);
        if (iterator.fObjectClass)
            CNeoDatabase::SetCurrentObjectClass(iterator.fObjectClass);
        if (iterator.fKeyTag != kNeoNullTag)
            CNeoDatabase::SetCurrentKeyTag(iterator.fKeyTag);
    }
    ~Scope()
    {
        CNeoDatabase::SetCurrent(fDatabase);
        CNeoDatabase::SetIndexDatabase(fIndexDatabase);
        CNeoDatabase::SetCurrentNodeClass(fNodeClass);
        CNeoDatabase::SetCurrentObjectClass(fObjectClass);
        CNeoDatabase::SetCurrentKeyTag(fKeyTag);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    CNeoDatabase* fDatabase;
    CNeoDatabase* fIndexDatabase;
    NeoClassID fNodeClass;
    NeoClassID fObjectClass;
    NeoTag fKeyTag;
};
