// CNeoDatabase: one object-store database file: a 256-byte header, the class index and the free
// list, and the persistent objects they lead to. It owns the file's streams, hands out object
// IDs, counts dirty objects and queued chores, and offers open, commit, revert, convert, purge
// and close. All databases form a ring; one of them is current, and objects act on it by default.
//
// Header at offset 0 (big-endian): file kind (4), free-list root mark (4), class-index root mark
// (4), class count (4), next ID (4), format version (4); from version 0x500 on: mark width (2),
// 8 zero bytes when that width exceeds 4, database ID (4) and the 20-byte format record.
//
// Commits are atomic: before the first byte of the file is overwritten, the bytes about to
// change are saved in a rollback journal beside the file ("<file>-journal"), which is synced
// first; the journal is deleted once the commit is durable, and replayed by the next open when
// a crash or a failed write left it behind. The file bytes themselves are those of the format.
#pragma once

#include "Main/ObjectStore/NeoTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/NeoMemory.h"

#include "Platform/Files.h"

class CNeoAppAlone;
class CNeoFileStream;
class CNeoFormat;
class CNeoMetaClass;
class CNeoPersist;
class CNeoSelect;
class CNeoStream;
class CNeoTransaction;
class CNeoChore;
class CNeoCollection;
class CNeoIterator;
class CNeoLocation;
class NeoFreeBlockIndex;

// The purge level of a close, past the levels of NeoPurgeState: a tree goes whole, in one walk,
// and a clean object that nothing else holds goes without being asked (see NeoEntryRef::Purge).
// A node that code outside holds stays, and it and what hangs below it purge at level 3, as at
// any other time.
inline constexpr int16_t kNeoPurgeClosing = 4;

// Sets the purge level for a scope.
class NeoPurgeLevelScope {
public:
    explicit NeoPurgeLevelScope(int16_t level) : fState(NeoGetPurgeState()), fSaved(fState.level)
    {
        fState.level = level;
    }
    NeoPurgeLevelScope(const NeoPurgeLevelScope&) = delete;
    NeoPurgeLevelScope& operator=(const NeoPurgeLevelScope&) = delete;
    ~NeoPurgeLevelScope() { fState.level = fSaved; }

private:
    NeoPurgeState& fState;
    int16_t fSaved;
};

class CNeoDatabase {
public:
    // Database open permissions.
    enum : int16_t { kReadPermission = 1, kWritePermission = 2, kReadWritePermission = 3 };
    // Flags of CloseDatabase.
    enum : int16_t { kCloseClose = 1, kCloseDelete = 2, kCloseCommit = 4, kCloseSaveAs = 8 };

    // Links the database into the ring as its head.
    CNeoDatabase();
    CNeoDatabase(const CNeoDatabase&) = delete;
    CNeoDatabase& operator=(const CNeoDatabase&) = delete;
    // The closing clean-up, then the streams go; unlinked from the ring.
    virtual ~CNeoDatabase();

    virtual int32_t Close(int32_t keepObjects);
    virtual void NewDatabaseID();
    virtual void Flush(bool flushVolume);
    // 0 on success, else the code of the store exception raised while reading the header (the
    // stream is then closed). Other failures propagate.
    [[nodiscard]] virtual int16_t Open(int16_t permission, bool create);
    [[nodiscard]] virtual int16_t DeleteFile();
    virtual bool FileExists() const;
    virtual void GetName(unsigned char* name) const;
    virtual std::string GetPath() const;
    virtual NeoID NextID(int32_t count);
    virtual bool IsDirty() const { return fHeaderDirty || fDirtyCount > 0; }
    virtual void SetLength(NeoMark length);
    virtual void SetMark(NeoMark mark);
    virtual void AddObject(CNeoPersist* object, bool indexOnly, CNeoPersist* owner);
    // Files an object of another database in this one's key indexes, recording a location of its
    // file there, so that this file finds it again after reopening. The object stays in its own
    // file; when its ID may collide with one this file hands out, it is given one free in both.
    virtual void AddObjectFromDatabase(CNeoPersist* object);
    // An object this file names by ID only, kept in one of the files it records a location of:
    // the first of them that has it, with a reference for the caller; null when none has it.
    CNeoPersist* FindInLinkedFiles(NeoClassID classID, NeoID id);
    // The first object of the class (and subclasses) that the select matches, with a reference
    // for the caller, or null.
    virtual CNeoPersist* FindObject(NeoClassID classID, CNeoSelect* select, bool subclasses, int32_t option1,
                                    int32_t option2, int32_t option3);
    CNeoPersist* FindObjectByID(NeoClassID classID, NeoID id, bool subclasses, int32_t option1 = 0,
                                int32_t option2 = 0, int32_t option3 = -1);
    virtual void RemoveObject(CNeoPersist* object, bool indexOnly);
    virtual void RemoveObjectHere(CNeoPersist* object);
    virtual void DeleteTemporaries(bool all);
    virtual bool AddClass(CNeoMetaClass* metaClass);
    virtual int32_t GetClassCount() const { return fClassCount; }
    virtual int32_t CountObjects(NeoClassID classID, bool subclasses);
    virtual void SetTemporary(NeoClassID classID, bool value);
    virtual int32_t ForEach(int32_t (*function)(CNeoPersist*, void*, int16_t, int16_t), void* data, bool loadAll,
                            int16_t depth);
    // Records a change of an object's dirty level in the current transaction.
    virtual void SetDirty(CNeoPersist* object, int16_t level);
    // Writes every dirty object and the header atomically. Returns true when the commit ran
    // and everything was written, false when it did nothing (a commit already running, the
    // database closed or read-only, the transaction busy) or left busy objects dirty.
    [[nodiscard]] virtual bool Commit(bool saveAs, int32_t option, CNeoTransaction* transaction);
    virtual void Revert(int32_t option, CNeoTransaction* transaction);
    virtual void ConvertFormat();
    // Rebuilds the key indexes of every class whose keys no longer match its metaclass.
    virtual void RepairKeys();
    // A new iterator over the class's objects (and its subclasses'), owned by the caller.
    virtual CNeoIterator* NewIterator(NeoClassID classID, CNeoSelect* select, int32_t option1 = 0,
                                      int32_t option2 = 0, int32_t option3 = -1);
    // The database that holds the objects of a class: the one its class entry names as home (else
    // as target), opened through its location when needed; for class 0, or a class without one,
    // the external location's database; null when there is none.
    virtual CNeoDatabase* GetDatabaseForClass(NeoClassID classID);
    // The database a stored location object of this database names, opened (created when its
    // file is missing) and remembered, so that commits reach it; null when the location is
    // missing or its file carries another database identity.
    CNeoDatabase* ResolveLocation(NeoID locationID);
    NeoID GetExternalLocationID() const { return fExternalLocation; }
    // With class 0: the database of the external parts becomes the given one (a location of it
    // stored in this database), or none when it is this database or null. Databases for single
    // classes are kept by the class index and not set here.
    virtual void SetDatabaseForClass(CNeoDatabase* database, NeoClassID classID, bool subclasses);
    // The location of this database's file (made on first use, owned by the database).
    CNeoLocation* GetLocation();
    virtual bool Purge(int32_t& wanted);

    // Gives the database its file: the stream's, or, while the stream is open on another file,
    // the save-as stream's (the next commit writes there).
    void SetFilePath(const std::string& path);
    void SetFileSpec(const FSSpec& fsSpec);
    // The creator and type given to a file this database creates (none here).
    virtual uint32_t GetCreator() const { return 0; }
    virtual uint32_t GetFileType() const { return 0; }
    CNeoFileStream* GetStream() const { return fStream.get(); }
    CNeoStream* GetTargetStream() const;
    bool IsFileKind(uint32_t kind);
    void ReadHeader(bool create);
    void WriteHeader();
    CNeoPersist* GetClassRoot(bool create);
    CNeoPersist* GetFreeListRoot();
    void SetFreeListRoot(CNeoPersist* collection);
    // The summary of the free list's blocks by length (see CNeoFreeSpace.h).
    NeoFreeBlockIndex& GetFreeBlockIndex() { return *fFreeBlocks; }
    // The free-list leaf the last release (or the last allocation) ended in, held with a
    // reference, or none: a hint that CNeoFreeSpace.cpp checks before each use. Dropped whenever
    // the free list may be let go of or rebuilt (purges, commits, reverts, a new root).
    CNeoPersist* GetFreeLeafHint(bool release) const { return fFreeLeafHints[release ? 0 : 1]; }
    void SetFreeLeafHint(bool release, CNeoPersist* leaf);
    void DropFreeLeafHints();
    // The blocks of index nodes taken out of their trees since the last commit, by length, that
    // no free-list search has seen yet (see HoldNodeSpace in CNeoFreeSpace.h).
    struct HeldBlocks {
        uint32_t length;
        std::vector<NeoMark> marks;
    };
    std::vector<HeldBlocks>& GetHeldNodeBlocks() { return fHeldNodeBlocks; }
    size_t fHeldNodeBlockCount = 0;
    // The length of the release that left the release hint where it is (see FreeFileSpace).
    uint32_t GetReleaseHintLength() const { return fReleaseHintLength; }
    void SetReleaseHintLength(uint32_t length) { fReleaseHintLength = length; }
    // How many times the hints were dropped: a hint kept aside is good only while this stands.
    uint32_t GetFreeLeafHintDrops() const { return fFreeLeafHintDrops; }
    // Where the class index's root, while it is a single leaf, held the class entry found last
    // (CNeoClass::FindClassEntry), or -1: every filing and removal looks its class up more than
    // once, and the entry is checked before it is taken.
    int16_t GetClassEntryHint() const { return fClassEntryHint; }
    void SetClassEntryHint(int16_t index) { fClassEntryHint = index; }
    void SetClassRoot(CNeoPersist* collection, bool keep);
    CNeoFormat* GetFormat();
    NeoMark GetLength() const;
    NeoMark GetPhysicalLength() const;
    bool IsReadOnly() const;
    bool IsOpen() const;
    bool IsCommitting() const { return fCommitting; }
    // Whether changed objects may be written to the stream ahead of the commit, so that a purge
    // can drop them rather than keep every new or changed object resident until the save. Only
    // while nothing else is at work on the file: it is open for writing, without a save-as
    // stream, and no commit, filing, chore or transaction change is in progress.
    bool CanSpill() const;
    NeoMark Allocate(int32_t length);
    void Free(NeoMark mark, int32_t length);
    void SetNewFileKind(uint32_t kind) { fNewFileKind = kind; }
    // One more user of the database found through a location (CloseDatabase lets go of one).
    void AddUser() { ++fOpenCount; }
    int16_t GetOpenCount() const { return fOpenCount; }
    void SetCloseFlags(int16_t flags) { fCloseFlags = flags; }
    uint32_t GetFileKind() const { return fFileKind; }
    uint32_t GetFormatVersion() const { return fFormatVersion; }
    void SetFormatVersion(uint32_t version) { fFormatVersion = version; }
    int32_t GetDatabaseID() const { return fDatabaseID; }
    int32_t GetDirtyCount() const { return fDirtyCount; }
    void AdjustDirtyCount(int32_t delta) { fDirtyCount += delta; }
    void MarkHeaderDirty() { fHeaderDirty = true; }
    bool IsHeaderDirty() const { return fHeaderDirty; }
    CNeoTransaction* GetTopTransaction() const { return fTopTransaction; }
    CNeoTransaction* GetCurrentTransaction() const { return fCurrentTransaction; }
    bool DefersChanges() const { return fDeferChanges; }
    int32_t GetPendingFrees() const { return fPendingFrees; }
    void AdjustPendingFrees(int32_t delta) { fPendingFrees = static_cast<int16_t>(fPendingFrees + delta); }
    // How many commits have finished: what was queued at the current count was changed since the
    // last commit.
    uint32_t GetCommitSerial() const { return fCommitSerial; }
    int32_t GetChoreDepth() const { return fChoreDepth; }
    int32_t GetPendingAdds() const { return fPendingAdds; }
    int32_t GetPendingRemoves() const { return fPendingRemoves; }
    void AdjustPendingAdds(int32_t delta) { fPendingAdds += delta; }
    void AdjustPendingRemoves(int32_t delta) { fPendingRemoves += delta; }
    void SetDeferChanges(bool defer) { fDeferChanges = defer; }

    // Makes a chore the database's current one for a scope.
    class CurrentChoreScope {
    public:
        CurrentChoreScope(CNeoDatabase* database, CNeoChore* chore)
            : fDatabase(database), fSaved(database->fCurrentChore)
        {
            database->fCurrentChore = chore;
        }
        ~CurrentChoreScope() { fDatabase->fCurrentChore = fSaved; }
        CurrentChoreScope(const CurrentChoreScope&) = delete;
        CurrentChoreScope& operator=(const CurrentChoreScope&) = delete;

    private:
        CNeoDatabase* fDatabase;
        CNeoChore* fSaved;
    };

    static CNeoDatabase* GetCurrent();
    static void SetCurrent(CNeoDatabase* database);
    static CNeoDatabase* GetRingHead();
    // Whether database is one of the live databases (a destroyed one has left the ring).
    static bool IsInRing(const CNeoDatabase* database);
    // Asks the current database, then the rest of the ring, to purge until one freed enough.
    static bool PurgeAll(int32_t wanted);
    // Lowers the open count; at 0 commits (4), closes (1) and deletes (1|2) as the flags ask.
    static void CloseDatabase(CNeoDatabase* database, int16_t flags);
    // The open database whose file is the location's, with one more use counted; null if none.
    static CNeoDatabase* FindOpenDatabase(CNeoLocation* location);
    // The position of keyTag among the keys of the class's entry, or -1 (also for class 0 and
    // for 'null').
    static int16_t FindKeyIndex(CNeoDatabase* database, NeoClassID classID, NeoTag keyTag);
    // The class index's scan of key index keyIndex of a class, with database current.
    static int32_t ScanClassInDatabase(CNeoDatabase* database, CNeoPersist* startObject, NeoClassID classID,
                                       int16_t keyIndex, bool withSubclasses,
                                       int32_t (*visitor)(CNeoCollection*, int16_t, int16_t, void*), void* data);

    // Store-wide scoped values, restored by their scope guards also when an exception passes.
    static CNeoDatabase* GetIndexDatabase();
    static void SetIndexDatabase(CNeoDatabase* database);
    // Inline: every step of a search asks them.
    static NeoClassID GetCurrentObjectClass() { return sObjectClass; }
    static void SetCurrentObjectClass(NeoClassID classID) { sObjectClass = classID; }
    static NeoClassID GetCurrentNodeClass() { return sNodeClass; }
    static void SetCurrentNodeClass(NeoClassID classID) { sNodeClass = classID; }
    static NeoTag GetCurrentKeyTag() { return sKeyTag; }
    static void SetCurrentKeyTag(NeoTag tag) { sKeyTag = tag; }

    CNeoDatabase* fNextDatabase = nullptr;

private:
    static inline NeoClassID sObjectClass = 0;
    static inline NeoClassID sNodeClass = 0;
    static inline NeoTag sKeyTag = kNeoNullTag;

protected:
    void CloseCleanUp();
    // Runs the queued chores of a reason until none is pending or a round performs none.
    void RunPendingChores(int16_t reason, const int32_t& pending);
    void ResetFields();
    // Filing may load and change a node's worth of children at every level of a tree, and may
    // write nothing out meanwhile: it starts with an eighth of the budget free, written out ahead
    // of the commit when need be (an addition or removal that met a budget full of changed index
    // nodes would stop with -108 half-way through).
    void MakeRoomForFiling();
    size_t fFilingRoomTriedAt = 0;  // bytes in use after a room-making purge that fell short

    int32_t fKeepObjects = 0;
    bool fDeleteTemporaries = true;
    bool fHeaderDirty = false;
    bool fCommitting = false;
    bool fDeferChanges = false;
    int32_t fPendingAdds = 0;
    int32_t fPendingRemoves = 0;
    CNeoChore* fCurrentChore = nullptr;
    bool fIsNew = false;
    int16_t fCloseFlags = 0;
    int16_t fPurgePolicy = 0;
    int16_t fPendingFrees = 0;
    uint32_t fCommitSerial = 0;
    int32_t fChoreDepth = 0;
    CNeoPersist* fFreeListRoot = nullptr;
    CNeoPersist* fClassRoot = nullptr;
    NeoMark fDefaultLength = 256;
    int32_t fDirtyCount = 0;
    int16_t fOpenCount = 1;
    uint32_t fFileKind = 3;
    uint32_t fNewFileKind = 3;
    NeoMark fFreeListMark = 0;
    NeoMark fClassRootMark = 0;
    int32_t fClassCount = 0;
    NeoID fNextID = 1;
    int32_t fDatabaseID = 0;
    uint32_t fFormatVersion = 0x502;
    std::unique_ptr<CNeoFileStream> fSaveAsStream;
    bool fConvertOnOpen = true;
    CNeoPersist* fIndexUnderConstruction = nullptr;
    std::unique_ptr<CNeoFileStream> fStream;
    CNeoFormat* fPendingFormat = nullptr;
    std::unique_ptr<NeoFreeBlockIndex> fFreeBlocks;
    std::vector<HeldBlocks> fHeldNodeBlocks;
    CNeoPersist* fFreeLeafHints[2] = {};  // one reference each (see GetFreeLeafHint)
    uint32_t fReleaseHintLength = 0;
    uint32_t fFreeLeafHintDrops = 0;
    int16_t fClassEntryHint = -1;
    CNeoLocation* fLocation = nullptr;  // one reference
    NeoID fExternalLocation = 0;        // the location object of the external parts' database
    // Databases reached through this one's locations (objects of some classes live there), each
    // with its location object, held so that a purge cannot let go of a database in use. A commit
    // commits them first, so that this file never names objects they do not hold; closing lets
    // go of them.
    struct Link {
        CNeoDatabase* database;
        CNeoLocation* location;  // one reference
    };
    std::vector<Link> fLinks;
    // Lets go of the linked databases (all, or only those without unsaved changes).
    void ReleaseLinks(bool all);
    // The format record read from this file, kept apart from the application's shared format.
    std::unique_ptr<CNeoFormat> fReadFormat;
    CNeoTransaction* fTopTransaction = nullptr;
    CNeoTransaction* fCurrentTransaction = nullptr;
};

// Makes a database current for its lifetime.
class NeoDatabaseScope {
public:
    explicit NeoDatabaseScope(CNeoDatabase* database) : fSaved(CNeoDatabase::GetCurrent())
    {
        CNeoDatabase::SetCurrent(database);
    }
    NeoDatabaseScope(const NeoDatabaseScope&) = delete;
    NeoDatabaseScope& operator=(const NeoDatabaseScope&) = delete;
    ~NeoDatabaseScope() { CNeoDatabase::SetCurrent(fSaved); }

private:
    CNeoDatabase* fSaved;
};

// Sets one of the store's scoped values for a scope.
template <typename T, T (*Get)(), void (*Set)(T)>
class NeoScopedValue {
public:
    explicit NeoScopedValue(T value) : fSaved(Get()) { Set(value); }
    NeoScopedValue(const NeoScopedValue&) = delete;
    NeoScopedValue& operator=(const NeoScopedValue&) = delete;
    ~NeoScopedValue() { Set(fSaved); }

private:
    T fSaved;
};

using NeoIndexDatabaseScope =
    NeoScopedValue<CNeoDatabase*, &CNeoDatabase::GetIndexDatabase, &CNeoDatabase::SetIndexDatabase>;
using NeoObjectClassScope =
    NeoScopedValue<NeoClassID, &CNeoDatabase::GetCurrentObjectClass, &CNeoDatabase::SetCurrentObjectClass>;
using NeoNodeClassScope =
    NeoScopedValue<NeoClassID, &CNeoDatabase::GetCurrentNodeClass, &CNeoDatabase::SetCurrentNodeClass>;
using NeoKeyTagScope = NeoScopedValue<NeoTag, &CNeoDatabase::GetCurrentKeyTag, &CNeoDatabase::SetCurrentKeyTag>;
