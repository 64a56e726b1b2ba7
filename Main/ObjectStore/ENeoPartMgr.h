// ENeoPartMgr: a list of other persistent objects (parts) embedded in an owner. The parts live in
// an index tree of their own (a part list, an ID list by default) whose root hangs off the owner
// and is stored by mark. CNeoPartMgr (class 10) is a persistent object that is only an owner with
// an embedded manager.
//
// Stored form after the owner's fields: count (4), list mark (mark width), list class (4, when the
// format stores part classes), key tag (4, when it stores part key tags), part class (4, when it
// stores part order), unordered and duplicates flags (1 each, 0x500 on), the list location's ID
// (4, above 0x500).
#pragma once

#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoPersist.h"

#include <cstdint>

class CNeoCollection;
class CNeoIterator;
class CNeoLocation;
class CNeoSelect;
class CNeoFormat;
class CNeoStream;

class ENeoPartMgr {
public:
    enum : uint8_t { kChanging = 1, kDuplicates = 2, kUnordered = 4 };

    // A manager with key tag 'null' and list class 11 orders its parts by 'ID  '.
    ENeoPartMgr(CNeoPersist* owner, NeoClassID listClass = 11, NeoTag keyTag = kNeoNullTag,
                NeoClassID partClass = 1, bool duplicates = false, bool unordered = false);
    ENeoPartMgr(const ENeoPartMgr&) = delete;
    ENeoPartMgr& operator=(const ENeoPartMgr&) = delete;
    virtual ~ENeoPartMgr();

    // Calls ForEach on the part list's root (loaded when loadAll is set); 0 without a root.
    virtual int32_t ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth);

    int32_t GetFileLength(const CNeoFormat* format) const;
    // Reads the stored form; a count, mark or class that cannot be a part list's is refused
    // with 28787.
    void Read(CNeoStream& stream);
    void Write(CNeoStream& stream) const;

    // The resident root; else the node read from the list mark; else, with create, a new one.
    CNeoCollection* LoadRoot(bool create);
    bool RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot);
    void AddPart(CNeoPersist* part);
    void RemovePart(CNeoPersist* part);
    void RemovePartAt(CNeoCollection* node, int16_t index, CNeoPersist* part);
    void InsertPartAt(CNeoPersist* part, CNeoCollection* node, int16_t index);
    // A new iterator over the parts in the owner's database, owned by the caller.
    CNeoIterator* NewIterator(CNeoSelect* select, int32_t option1 = 0, int32_t option2 = 0);
    bool AssignMark();
    void DeleteFromFile();
    bool Revert();
    void CopyFrom(ENeoPartMgr& other);
    void DeleteParts();
    bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep);
    bool Purge(int32_t& wanted);
    void ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat);
    bool SetChanging(bool changing);
    bool IsChanging() const { return (fFlags & kChanging) != 0; }

    int32_t GetCount() const { return fCount; }
    NeoMark GetListMark() const { return fListMark; }
    NeoClassID GetListClass() const { return fListClass; }
    NeoClassID GetPartClass() const { return fPartClass; }
    NeoTag GetKeyTag() const { return fKeyTag; }
    bool AllowsDuplicates() const { return (fFlags & kDuplicates) != 0; }
    bool IsUnordered() const { return (fFlags & kUnordered) != 0; }
    NeoID GetListLocationID() const { return fListLocationID; }
    CNeoPersist* GetOwner() const { return fOwner; }
    // The owner's database, else the current one: the list's nodes are stored there.
    CNeoDatabase* GetOwnerDatabase() const;
    // The database that holds the parts: the one the list location names, else the owner's.
    virtual CNeoDatabase* GetListDatabase() const;
    // The list location names `location` when that is another database than the owner's (a
    // location object stored in the owner's database); otherwise it is cleared.
    void UpdateLocation(CNeoLocation* location);
    CNeoCollection* GetResidentRoot() const { return fListRoot; }
    // Whether RemovePart finds a part of this unordered list by its ID instead of walking the list:
    // true while the list's IDs are known to rise from its first part to its last.
    bool SearchesByID() const;

    // Sets the store's current values for an operation on the list (the owner's database, the
    // part class, the list class, the key tag and, when asked, the index database), restoring
    // them at its end. Walks of the list's nodes run inside one.
    class ListScope {
    public:
        ListScope(const ENeoPartMgr& manager, bool setIndexDatabase);
        ListScope(const ListScope&) = delete;
        ListScope& operator=(const ListScope&) = delete;

    private:
        // Holds the database current; constructed first so that the others see it.
        class DatabaseHolder {
        public:
            explicit DatabaseHolder(CNeoDatabase* database) : fDatabase(database), fScope(database) {}
            CNeoDatabase* Get() const { return fDatabase; }

        private:
            CNeoDatabase* fDatabase;
            NeoDatabaseScope fScope;
        };
        DatabaseHolder fDatabase;
        NeoObjectClassScope fObjectClass;
        NeoNodeClassScope fNodeClass;
        NeoKeyTagScope fKeyTag;
        NeoIndexDatabaseScope fIndexDatabase;
    };

protected:
    // Puts `part` at `index` of `node`, adopting a grown root, and counts it.
    void AddToList(CNeoCollection* node, int16_t index, CNeoPersist* part);
    // Removes the part that a search of the list under `root` by the part's own key finds, if any;
    // false when the part gives no key to search by.
    bool RemoveFoundByKey(CNeoCollection* root, CNeoPersist* part);

    // Whether the IDs of an unordered ID list rise from its first part to its last, each above 0.
    // Such a list is searched by ID as a keyed one is, instead of walked from its first part: the
    // project's top level takes every imported read and every contig in the order they get their
    // IDs, and a walk for each read a join moved away would grow with the square of the reads
    // (1.4 s of a 28,000-read assembly). Kept in memory only, never stored: a list read back or
    // reverted is walked once to learn it.
    enum class IDOrder : uint8_t { kUnknown, kRising, kNotRising };
    // The order once `id` is appended after the last part of `lastLeaf`.
    IDOrder OrderAfterAppending(CNeoCollection* root, CNeoCollection* lastLeaf, NeoID id) const;
    // The order of the list under `root`, from a walk of its parts.
    IDOrder ReadIDOrder(CNeoCollection* root) const;

    uint8_t fFlags = 0;
    NeoTag fTag = NeoFourCC("part");
    NeoClassID fPartClass;
    int32_t fCount = 0;
    NeoMark fListMark = 0;
    NeoClassID fListClass;
    NeoTag fKeyTag;
    // The location object naming the database of the parts when it is not the owner's (0: the
    // owner's), set when the first part comes from another database.
    NeoID fListLocationID = 0;
    CNeoCollection* fListRoot = nullptr;  // one reference
    CNeoPersist* fOwner;
    IDOrder fIDOrder = IDOrder::kRising;  // an empty list's
};

class CNeoPartMgr : public CNeoPersist {
public:
    static constexpr NeoClassID kClassID = 10;

    CNeoPartMgr() : fParts(this) {}
    static CNeoPersist* Create() { return new CNeoPartMgr; }

    NeoClassID GetClassID() const override { return kClassID; }
    int32_t GetFileLength(const CNeoFormat* format) const override;
    // 'part' yields a pointer to the embedded manager, whatever the type.
    bool GetProperty(NeoTag tag, NeoTag type, void* value) const override;
    bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep) override;
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;
    int32_t ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth) override;
    bool RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot) override;
    void AssignMark() override;
    void DeleteFromFile() override;
    bool Revert() override;
    void SetID(NeoID id) override;
    void CopyFrom(const CNeoPersist* other) override;
    NeoMark ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat) override;
    bool CanPurge(int32_t& wanted) override;
    bool Purge(int32_t& wanted) override;

    ENeoPartMgr& GetParts() { return fParts; }

private:
    ENeoPartMgr fParts;
};
