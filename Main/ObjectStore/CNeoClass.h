// The class index: one tree per database whose CNeoClass leaves hold a class entry per registered
// persistent class, ordered by class ID. A class entry anchors what the database knows of one
// class: its object count, whether its objects are temporary, which databases hold them, the root
// of its subclass list and the roots of up to six key indexes in which its objects are filed.
//
// This header also declares the operations built on the class index: class registration and key
// maintenance (CNeoClassKeys.cpp), filing objects in key indexes (CNeoClassFiling.cpp) and
// class-wide searches (CNeoClassSearch.cpp).
//
// Stored entry, formats 0x501 and later (27 bytes plus 16 per key record): temporary (boolean),
// home and target database location IDs, subclass count, key count, class ID, object count,
// subclass-list mark, reserved mark, then per key: index class, root mark, key owner, key tag.
// Older formats leave fields out (see ReadObject); 0x200 and earlier always store four keys.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Main/ObjectStore/CNeoNode.h"

class CNeoDatabase;
class CNeoIndexIterator;
class CNeoMetaClass;
class CNeoSelect;

class CNeoClass : public CNeoNode {
public:
    static constexpr int16_t kCapacity = 16;
    static constexpr int16_t kMaxKeys = 6;

    struct KeyRecord {
        NeoClassID indexClassID = 0;
        // The class that defines the key; an inherited key's index lives in the owner's record.
        NeoClassID keyOwnerID = 0;
        NeoMark rootMark = 0;
        NeoTag keyTag = kNeoNullTag;
        CNeoCollection* root = nullptr; // loaded root, one reference
        int16_t sharers = -1;           // classes filed in this index; -1 not computed
        bool unusable = false;          // to be rebuilt: not for searching
    };

    struct Entry {
        NeoClassID classID = 0;
        int32_t objectCount = 0;
        bool temporary = false;
        // Location objects (stored in this database) naming other database files, 0 for none:
        // the file that holds the objects of this class filed through this database, and the
        // file new objects of the class go to (SetClassDatabase).
        NeoID homeDatabase = 0;
        NeoID targetDatabase = 0;
        uint8_t subclassCount = 0;
        NeoMark subclassListMark = 0;
        CNeoCollection* subclassList = nullptr; // loaded list root, one reference
        uint8_t keyCount = 0;
        KeyRecord keys[kMaxKeys];
        NeoMark reservedMark = 0; // stored and reloaded unchanged
    };

    CNeoClass();
    ~CNeoClass() override;

    NeoClassID GetClassID() const override { return kNeoClassTreeCode; }
    CNeoDatabase* GetDatabase() const override { return fDatabase; }
    int32_t GetFileLength(const CNeoFormat* format) const override;
    bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep) override;
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;
    int32_t ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth) override;
    void ReleaseChild(CNeoPersist* child) override;
    void ReleaseEntry(int32_t index) override;
    bool RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot) override;
    bool Revert() override;
    NeoMark ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat) override;
    bool Purge(int32_t& wanted) override;

    void* GetEntry(int16_t index) override { return &fEntries[index]; }
    bool GetEntryValue(int16_t index, NeoTag tag, NeoTag type, void* value) override;
    int16_t GetCapacity() const override { return kCapacity; }
    int32_t DeleteTemporaries(bool all) override;
    void AdoptEntry(int16_t index) override;
    void SetEntry(int16_t index, const void* source, bool fromObject) override;

    Entry& EntryAt(int16_t index) { return fEntries[index]; }

    // Entry operations (node is the class node, i the entry, k the key).
    // The class node holding classID's entry (i set), or none when the class is not registered;
    // with `create`, an empty class index is made when the database has none.
    static CNeoClass* FindClassEntry(NeoClassID classID, int16_t& i, bool create);
    static CNeoCollection* GetKeyRoot(CNeoClass* node, int16_t i, int16_t k, bool create);
    static void SetKeyRoot(CNeoClass* node, int16_t i, int16_t k, CNeoCollection* root, bool keepEmpty);
    static void SetSubclassRoot(CNeoClass* node, int16_t i, CNeoCollection* root);
    static CNeoCollection* GetSubclassRoot(CNeoClass* node, int16_t i, bool create);
    static int16_t FindKeyRecord(CNeoClass* node, int16_t i, NeoClassID indexClassID, NeoTag keyTag);
    static int16_t GetKeySharers(CNeoClass* node, int16_t i, int16_t k);

    // Registration and key maintenance.
    static bool RegisterClass(CNeoMetaClass* metaClass);
    static int32_t CountObjects(NeoClassID classID, bool withSubclasses);
    static void SetTemporary(NeoClassID classID, bool flag);
    // New objects of the class (and of every class below it, with withSubclasses) go to database:
    // the entry's target names it through a location stored in the current database; none, or the
    // current database, clears the target. An unregistered class is registered first.
    static void SetClassDatabase(CNeoDatabase* database, NeoClassID classID, bool withSubclasses);
    static void AddSubclass(CNeoClass* node, int16_t i, NeoClassID subclassID);
    static bool UpdateKeys(NeoClassID classID, bool withSubclasses);
    static int16_t GetKeySharersOf(NeoClassID classID, NeoClassID indexClassID, NeoTag keyTag);

    // Filing.
    static void FileObject(CNeoPersist* object, CNeoDatabase* database);
    static void UnfileObject(CNeoPersist* object);
    static CNeoCollection* FileInIndex(CNeoCollection* root, CNeoPersist* object);
    static CNeoCollection* RemoveFromIndex(CNeoCollection* node, int16_t index, CNeoPersist* object);
    static int32_t DiscardNode(CNeoPersist* node, void* data, int16_t loadAll, int16_t depth);

    // Class-wide searches. A class visitor gets (class node, entry, parent class or 0, data); an
    // index visitor (index node, entry, depth, data). Non-zero ends a walk and is its result.
    using ClassVisitor = int32_t (*)(CNeoClass* node, int16_t i, NeoClassID parentClass, void* data);
    using IndexVisitor = int32_t (*)(CNeoCollection* node, int16_t index, int16_t depth, void* data);
    static int32_t ForEachClass(NeoClassID classID, NeoClassID parentClass, bool forward, bool recurse,
                                ClassVisitor visitor, void* data);
    static int32_t ApplyToClass(NeoClassID classID, ClassVisitor visitor, void* data);
    static int32_t ForEachSubclassOf(CNeoClass* node, int16_t i, bool forward, NeoClassID startAfter,
                                     ClassVisitor visitor, void* data);
    // Visits every entry of key k's index of a class (from startObject's position when given),
    // then of its subclasses when asked.
    static int32_t ScanClass(CNeoPersist* startObject, NeoClassID classID, int16_t keyIndex, bool withSubclasses,
                             IndexVisitor visitor, void* data);
    static int32_t ScanIndex(CNeoCollection* root, CNeoPersist* startObject, IndexVisitor visitor, void* data);
    // Scans key 0 of entry i's class in the file its entry names as home (none: 0), from
    // startObject when that object is kept there.
    // With key 0's root of the class in the file homeReference names (a location object of the
    // current database), that file current and the class's scoped values set: visit's result; 0
    // when there is no such file, class or root. The home file's own routing is not followed.
    using HomeRootVisitor = std::function<int32_t(CNeoDatabase* home, CNeoCollection* root)>;
    static int32_t VisitHomeKeyZero(NeoID homeReference, NeoClassID classID, const HomeRootVisitor& visit);
    // Walks key 0 of entry i's class in the file its entry names as home (loading what is not
    // loaded, opening that file when needed).
    int32_t ForEachInHome(int16_t i, NeoForEachFunction function, void* data, bool loadAll, int16_t depth);
    static int32_t ScanClassInHome(CNeoClass* node, int16_t i, CNeoPersist* startObject, IndexVisitor visitor,
                                   void* data);
    // Calls visitor on every matching entry and returns the first non-zero result; without a
    // visitor, appends the matching objects (each retained) to `list`, or, without a list,
    // returns the first matching object (retained) as the result.
    static intptr_t FindObjects(NeoClassID classID, CNeoSelect* select, bool withSubclasses, IndexVisitor visitor,
                                void* data, std::vector<CNeoPersist*>* list, int16_t depth);
    static bool ChooseKey(CNeoClass* node, int16_t i, const NeoClassID* searched, int16_t searchedCount,
                          CNeoSelect* select, int16_t& keyIndex, NeoClassID& ownerClass);
    static NeoClassID FindSharedKeyClass(NeoClassID searchedClass, NeoClassID owner, NeoClassID indexClassID,
                                         NeoTag keyTag, int16_t sharers);

    // Marks a class as being walked for a scope. A stored class hierarchy that lists a class below
    // itself (only a damaged file can) would otherwise be walked without end: Entered() is false
    // when the class is on the walk already, or the walk is deeper than any hierarchy can be.
    class WalkGuard {
    public:
        explicit WalkGuard(NeoClassID classID);
        ~WalkGuard();
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
        bool Entered() const { return fEntered; }

    private:
        bool fEntered;
    };

    // Starts a walk of its own for a scope (a search nested inside another walk), so that classes
    // of the walk outside are not taken for a loop.
    class WalkFrame {
    public:
        WalkFrame();
        ~WalkFrame();
        WalkFrame(const WalkFrame&) = delete;
        WalkFrame& operator=(const WalkFrame&) = delete;

    private:
        size_t fOuterStart;  // where the walk outside began
    };

private:
    void ReadEntryFields(Entry& entry, CNeoStream& stream, const CNeoFormat* format);
    void WriteEntryFields(const Entry& entry, CNeoStream& stream, const CNeoFormat* format) const;
    void ReleaseLoaded(Entry& entry);

    CNeoDatabase* fDatabase;
    Entry fEntries[kCapacity];
};

// Registers the class index's metaclass.
void NeoRegisterClassIndex();
