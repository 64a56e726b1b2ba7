// Stored queries (class -9): a select kept with up to four part lists of the objects it found and
// a flag saying whether subclasses are searched. Its select travels with it as a select record.
//
// Stored form after the persistent object: the part-list count (16-bit, at most 4), the deep flag,
// from format 0x501 on the home database's location ID, the part lists in use, then the select
// record, or the code "null" when there is none.
#pragma once

#include <array>
#include <memory>

#include "Main/ObjectStore/ENeoPartMgr.h"
#include "Main/ObjectStore/NeoRef.h"

class CNeoDatabase;
class CNeoLocation;
class CNeoSelect;

// A part list of a query: object IDs ordered by ID (the ID list, class 11).
class ENeoQueryList : public ENeoPartMgr {
public:
    explicit ENeoQueryList(CNeoPersist* owner) : ENeoPartMgr(owner, 11, kNeoNullTag, 1, false, false) {}
    // The found objects are numbered by the database searched: without a list location of its
    // own, the list's parts are looked up in the query's home database.
    CNeoDatabase* GetListDatabase() const override;
};

class CNeoQuery : public CNeoPersist {
public:
    static constexpr NeoClassID kClassID = -9;
    static constexpr int16_t kMaxPartLists = 4;

    // A query over `objectClass` (and its subclasses when `deep`); the query owns its select when
    // `ownsSelect` is set.
    explicit CNeoQuery(NeoClassID objectClass = 1, bool deep = true, CNeoSelect* select = nullptr,
                       bool ownsSelect = true);
    ~CNeoQuery() override;

    NeoClassID GetClassID() const override { return kClassID; }
    int32_t GetFileLength(const CNeoFormat* format) const override;
    bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep) override;
    // Throws CException 28787 for a part-list count the query cannot hold.
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;
    int32_t ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth) override;
    bool RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot) override;
    void AssignMark() override;
    void DeleteFromFile() override;
    bool Revert() override;
    void SetID(NeoID id) override;
    // Copies the other query's lists and flags and a select of its own (the old store shared one
    // select object between both queries, and both destroyed it).
    void CopyFrom(const CNeoPersist* other) override;
    NeoMark ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat) override;
    bool CanPurge(int32_t& wanted) override;
    bool Purge(int32_t& wanted) override;

    // Replaces the select; every part list is emptied first, since its results no longer hold.
    void SetSelect(CNeoSelect* select, bool owns);
    CNeoSelect* GetSelect() const { return fSelect; }
    bool OwnsSelect() const { return fOwnsSelect; }
    bool IsDeep() const { return fDeep; }
    void SetDeep(bool deep) { fDeep = deep; }
    int16_t GetPartListCount() const { return fPartListCount; }
    // Part list i (0-3); using one past the count puts it in use.
    ENeoQueryList& GetPartList(int16_t i);
    NeoID GetHomeDatabaseID() const { return fHomeDatabase; }
    // The query refers to database (through a location object stored in the query's own
    // database) when it is given and is not the query's own; otherwise to its own. A query in
    // no database yet keeps the location in memory: it is stored when the query gets its place
    // in a file (AssignMark), and stored again when the query has moved to another file.
    void SetHomeDatabase(CNeoDatabase* database);
    // The database referred to, opened through its location when needed; without a reference the
    // query's own database (the current one for a query outside any).
    CNeoDatabase* GetHomeDatabase() const;

private:
    void DestroySelect();
    // Stores the home reference as a location object of the current database when the stored
    // ID belongs to another file (or to none).
    void RebuildHomeReference();
    bool HoldsHomeReference(CNeoDatabase* database) const;
    // The location the home reference designates, loaded from the file whose ID it is.
    CNeoLocation* HomeLocation() const;

    bool fNotifying = false;
    bool fDeep;
    bool fOwnsSelect;
    int16_t fPartListCount = 0;
    CNeoSelect* fSelect;
    // The location object of another database the query refers to; 0 for its own.
    NeoID fHomeDatabase = 0;
    // In memory: the home database's location, and the database in which fHomeDatabase is an ID
    // (it follows the database through a save under another name).
    NeoRef fHomeLocation;
    CNeoDatabase* fHomeReferenceIn = nullptr;
    std::array<std::unique_ptr<ENeoQueryList>, kMaxPartLists> fLists;
};

void NeoRegisterQuery();
