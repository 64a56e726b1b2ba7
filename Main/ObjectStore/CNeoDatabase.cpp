// CNeoDatabase: opening, header, commit, revert, conversion, purge and close of database files,
// the ring of open databases and the store's scoped current values.
#include "Main/ObjectStore/CNeoDatabase.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoObjectChore.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoFreeSpace.h"
#include "Main/ObjectStore/CNeoIndexIterator.h"
#include "Main/ObjectStore/CNeoLocation.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/CNeoTransaction.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "Main/ObjectStore/NeoShortString.h"

#include <algorithm>
#include <ctime>

#include <sys/stat.h>

namespace {

CNeoDatabase* gCurrent = nullptr;
CNeoDatabase* gRingHead = nullptr;
CNeoDatabase* gIndexDatabase = nullptr;

constexpr NeoClassID kClassRootClass = 3;
constexpr NeoClassID kFreeListClass = 5;
constexpr NeoClassID kInodeClass = 6;
constexpr NeoMark kHeaderLength = 256;

CNeoApp& Application()
{
    CNeoApp* app = CNeoApp::GetCurrent();
    if (app == nullptr)
        throw CException(kNeoErrNoFormat);  // no application: no formats
    return *app;
}

bool PurgeAllDatabases(int32_t wanted)
{
    return CNeoDatabase::PurgeAll(wanted);
}

// Sets a value (a flag, the purge level) for a scope and restores it.
template <class Value>
class ValueScope {
public:
    ValueScope(Value& value, Value scoped) : fValue(value), fSaved(value) { fValue = scoped; }
    ~ValueScope() { fValue = fSaved; }
    ValueScope(const ValueScope&) = delete;
    ValueScope& operator=(const ValueScope&) = delete;

private:
    Value& fValue;
    Value fSaved;
};
using FlagScope = ValueScope<bool>;

// The room a database at rest keeps free under the memory budget for the next filing, which may
// load nodes but write nothing out, and what a purge at rest frees at least. It was an eighth of
// the budget: the objects then held between six and seven eighths of it, and at 10^6 records,
// whose key index is twice the budget, the eighth left free was key index leaves read back and
// written out again. A sixteenth (512 KiB of the default 8 MiB) is still many times what one
// filing loads; a thirty-second read less again but took the process's peak memory at 10^5
// records to four times SQLite's. A small budget keeps its eighth, up to the smallest purge.
size_t RoomForFiling(size_t budget)
{
    return std::max(budget / 16, std::min(budget / 8, static_cast<size_t>(kNeoMinimumPurge)));
}

// While a round places freed space, the database counts as inside a chore and the
// transaction being committed as busy, whichever way the round ends.
class ChoreRound {
public:
    ChoreRound(int32_t& depth, CNeoTransaction* transaction) : fDepth(depth), fTransaction(transaction)
    {
        ++fDepth;
        if (fTransaction != nullptr)
            fTransaction->SetBusy(true);
    }
    ~ChoreRound()
    {
        --fDepth;
        if (fTransaction != nullptr)
            fTransaction->SetBusy(false);
    }
    ChoreRound(const ChoreRound&) = delete;
    ChoreRound& operator=(const ChoreRound&) = delete;

private:
    int32_t& fDepth;
    CNeoTransaction* fTransaction;
};

// Gives up the database's reference to a tree root.
void DropRoot(CNeoPersist*& root)
{
    if (root != nullptr) {
        root->Release();
        root = nullptr;
    }
}

// Loads a tree root of the given leaf class from mark: an inner node when the stored leaf flag
// is clear. The root's class must be registered with a creator.
CNeoPersist* LoadRoot(NeoMark mark, NeoClassID leafClass, NeoID id)
{
    const NeoClassID classID = NeoIsLeafAt(mark) ? leafClass : kInodeClass;
    CNeoMetaClass* metaClass = GetMetaClass(classID);
    if (metaClass == nullptr || metaClass->GetCreator() == nullptr)
        throw CException(kNeoErrNotDatabase, classID);
    NeoNodeClassScope nodeClass(leafClass);
    CNeoPersist* root = metaClass->GetCreator()();
    try {
        root->fMark = mark;
        root->fID = id;
        CNeoDatabase* database = CNeoDatabase::GetCurrent();
        root->ReadObject(*database->GetStream(), NeoFourCC("obj "));
        root->fID = id;
    } catch (...) {
        root->Release();
        throw;
    }
    return root;
}

} // namespace

CNeoDatabase::CNeoDatabase() : fFreeBlocks(std::make_unique<NeoFreeBlockIndex>())
{
    if (gRingHead == nullptr) {
        fNextDatabase = this;
    } else {
        fNextDatabase = gRingHead->fNextDatabase;
        gRingHead->fNextDatabase = this;
    }
    gRingHead = this;
    NeoSetPurgeFunction(&PurgeAllDatabases);
}

CNeoDatabase::~CNeoDatabase()
{
    try {
        CloseCleanUp();
    } catch (const CException&) {
        // A destructor cannot report; the file keeps its last durable version.
    }
    DropFreeLeafHints();
    ReleaseLinks(true);
    for (CNeoFileStream* stream : {fSaveAsStream.get(), fStream.get()})
        if (stream != nullptr)
            stream->CloseWithoutSaving();
    fSaveAsStream.reset();
    fStream.reset();
    fReadFormat.reset();
    if (fLocation != nullptr)
        fLocation->Release();
    if (gCurrent == this)
        gCurrent = nullptr;
    if (gIndexDatabase == this)
        gIndexDatabase = nullptr;
    // Unlink from the ring.
    if (fNextDatabase == this) {
        gRingHead = nullptr;
    } else {
        CNeoDatabase* previous = this;
        while (previous->fNextDatabase != this)
            previous = previous->fNextDatabase;
        previous->fNextDatabase = fNextDatabase;
        if (gRingHead == this)
            gRingHead = fNextDatabase;
    }
}

CNeoDatabase* CNeoDatabase::GetCurrent() { return gCurrent; }
void CNeoDatabase::SetCurrent(CNeoDatabase* database) { gCurrent = database; }
CNeoDatabase* CNeoDatabase::GetRingHead() { return gRingHead; }

bool CNeoDatabase::IsInRing(const CNeoDatabase* database)
{
    if (database == nullptr || gRingHead == nullptr)
        return false;
    const CNeoDatabase* member = gRingHead;
    do {
        if (member == database)
            return true;
        member = member->fNextDatabase;
    } while (member != nullptr && member != gRingHead);
    return false;
}
CNeoDatabase* CNeoDatabase::GetIndexDatabase() { return gIndexDatabase; }
void CNeoDatabase::SetIndexDatabase(CNeoDatabase* database) { gIndexDatabase = database; }

void CNeoDatabase::ResetFields()
{
    fKeepObjects = 0;
    fDeleteTemporaries = true;
    fHeaderDirty = false;
    fCommitting = false;
    fDeferChanges = false;
    fPendingAdds = 0;
    fPendingRemoves = 0;
    fCurrentChore = nullptr;
    fIsNew = false;
    fPurgePolicy = 0;
    fPendingFrees = 0;
    fChoreDepth = 0;
    fDefaultLength = kHeaderLength;
    fDirtyCount = 0;
    fFileKind = 3;
    fFreeListMark = 0;
    fClassRootMark = 0;
    fClassCount = 0;
    fNextID = 1;
    fDatabaseID = 0;
    fFormatVersion = 0x502;
    fConvertOnOpen = true;
    fFreeBlocks->Clear();
    DropHeldNodeSpace(*this);
}

void CNeoDatabase::SetFilePath(const std::string& path)
{
    if (!fStream) {
        fStream = std::make_unique<CNeoFileStream>(this);
        fStream->SetFilePath(path);
        return;
    }
    if (fSaveAsStream) {
        if (fSaveAsStream->GetFilePath() != path)
            fSaveAsStream->SetFilePath(path);
        return;
    }
    if (fStream->GetFilePath() == path)
        return;
    if (fStream->IsOpen()) {
        fSaveAsStream = std::make_unique<CNeoFileStream>(this);
        fSaveAsStream->SetFilePath(path);
    } else {
        fStream->SetFilePath(path);
    }
}

void CNeoDatabase::SetFileSpec(const FSSpec& fsSpec)
{
    // A file that does not exist yet (-43) still has a path: it is about to be created.
    std::string path;
    const OSErr error = FSSpecToPOSIXPath(&fsSpec, &path);
    if (error != noErr && error != fnfErr)
        ThrowIfOSErr(error);
    SetFilePath(path);
}

CNeoStream* CNeoDatabase::GetTargetStream() const
{
    if (fSaveAsStream)
        return fSaveAsStream.get();
    return fStream.get();
}

void CNeoDatabase::NewDatabaseID()
{
    fIsNew = true;
    const int64_t seconds = static_cast<int64_t>(std::time(nullptr)) - 2082758400LL;
    fDatabaseID = static_cast<int32_t>(static_cast<uint32_t>(seconds));
}

void CNeoDatabase::Flush(bool flushVolume)
{
    if (CNeoStream* stream = GetTargetStream())
        stream->Flush(flushVolume);
}

CNeoFormat* CNeoDatabase::GetFormat()
{
    if (CNeoStream* stream = GetTargetStream(); stream != nullptr && stream->GetWriteFormat() != nullptr)
        return stream->GetWriteFormat();
    if (fStream) {
        CNeoFormat* format = Application().GetFormat(fStream.get(), false, fFormatVersion, Application().GetFormatKind(this));
        fStream->SetWriteFormat(format);
        return format;
    }
    if (fPendingFormat != nullptr)
        return fPendingFormat;
    return CNeoApp::GetCurrent() != nullptr ? Application().GetFormat(nullptr, false, fFormatVersion, fFileKind) : nullptr;
}

NeoMark CNeoDatabase::GetLength() const
{
    return fStream ? fStream->GetLength() : fDefaultLength;
}

NeoMark CNeoDatabase::GetPhysicalLength() const
{
    return fStream ? fStream->GetPhysicalLength() : kHeaderLength;
}

bool CNeoDatabase::IsReadOnly() const
{
    if (fSaveAsStream)
        return fSaveAsStream->IsReadOnly();
    return fStream ? fStream->IsReadOnly() : true;
}

bool CNeoDatabase::IsOpen() const
{
    return fStream && fStream->IsOpen();
}

NeoID CNeoDatabase::NextID(int32_t count)
{
    const NeoID id = fNextID;
    fNextID += count;
    fHeaderDirty = true;
    return id;
}

void CNeoDatabase::SetLength(NeoMark length)
{
    if (fStream)
        fStream->SetLength(length, fCommitting);
    else
        fDefaultLength = length;
    fHeaderDirty = true;
}

void CNeoDatabase::SetMark(NeoMark mark)
{
    if (fStream)
        fStream->SetMark(mark);
}

NeoMark CNeoDatabase::Allocate(int32_t length)
{
    NeoDatabaseScope scope(this);
    return AllocateFileSpace(length);
}

void CNeoDatabase::Free(NeoMark mark, int32_t length)
{
    NeoDatabaseScope scope(this);
    FreeFileSpace(mark, length);
}

int16_t CNeoDatabase::Open(int16_t permission, bool create)
{
    SetCurrent(this);
    const uint32_t kind = Application().GetFormatKind(this);
    if (!fStream)
        throw CException(kNeoErrParam);

    if (fSaveAsStream) {
        fSaveAsStream->Open(permission);
        fSaveAsStream->SetLength(0, true);
        if (fSaveAsStream->GetWriteFormat() == nullptr)
            fSaveAsStream->SetWriteFormat(Application().GetFormat(fSaveAsStream.get(), false, fFormatVersion, kind));
        fSaveAsStream->SetReadFormat(fSaveAsStream->GetWriteFormat());
        ConvertFormat();
        fIsNew = false;
        return 0;
    }

    const NeoMark notedLength = fStream->GetLength();
    fStream->Open(permission);
    if (fIsNew && fStream->GetLength() < kHeaderLength) {
        if (!create) {
            fStream->Close();
            return kNeoErrNotDatabase;
        }
        fStream->SetLength(0, true);
        fStream->SetLength(notedLength, false);
        if (fStream->GetWriteFormat() == nullptr)
            fStream->SetWriteFormat(Application().GetFormat(fStream.get(), false, fFormatVersion, kind));
        fStream->SetReadFormat(Application().GetFormat(fStream.get(), false, fFormatVersion, fFileKind));
        fHeaderDirty = true;
        ConvertFormat();
        fIsNew = false;
        return 0;
    }

    try {
        ReadHeader(create);
    } catch (const CException& error) {
        fStream->Close();
        if (error.code != 0)
            return error.code;
    }

    if (!fConvertOnOpen || fStream->IsReadOnly()) {
        fStream->SetWriteFormat(Application().GetFormat(fStream.get(), false, fFormatVersion, fNewFileKind));
    } else {
        if (fStream->GetWriteFormat() == nullptr)
            fStream->SetWriteFormat(Application().GetFormat(fStream.get(), false, fFormatVersion, kind));
        // A file written by a newer format than ours is refused: converting it down would lose
        // what we do not understand.
        if (fStream->GetWriteFormat() == nullptr ||
            fStream->GetReadFormat()->Compare(*fStream->GetWriteFormat()) == CNeoFormat::kNewer) {
            fStream->Close();
            return kNeoErrNotDatabase;
        }
        ConvertFormat();
    }
    // A read-only open changes nothing, not even by dropping temporary objects it could not save.
    if (fDeleteTemporaries && !fStream->IsReadOnly())
        DeleteTemporaries(false);
    fIsNew = false;
    return 0;
}

void CNeoDatabase::ReadHeader(bool create)
{
    CNeoFileStream& stream = *fStream;
    uint32_t kind = 0;
    if (stream.IsOpen() && stream.GetLength() > 255) {
        stream.SetMark(0);
        kind = stream.ReadUnsignedLong();
        const NeoMark freeListMark = stream.ReadUnsignedLong();
        const NeoMark classRootMark = stream.ReadUnsignedLong();
        const int32_t classCount = stream.ReadLong();
        const NeoID nextID = stream.ReadLong();
        uint32_t version = stream.ReadUnsignedLong();
        if ((version >> 16) == 0x0301)
            version = 0x301;
        // Everything the header names must lie inside the file.
        const NeoMark length = stream.GetLength();
        auto badMark = [&](NeoMark mark) { return mark != 0 && (mark < kHeaderLength || mark >= length); };
        if (!NeoIsKnownFormatVersion(version) || badMark(freeListMark) || badMark(classRootMark) ||
            classCount < 0 || classCount > kNeoRegistrySlots || nextID < 1)
            throw CException(kNeoErrNotDatabase);
        fFileKind = kind;
        fFreeListMark = freeListMark;
        fClassRootMark = classRootMark;
        fClassCount = classCount;
        fNextID = nextID;
        fFormatVersion = version;
    } else if (create) {
        kind = Application().GetFormatKind(this);
        fFileKind = fNewFileKind = kind;
        fFreeListMark = fClassRootMark = 0;
        fClassCount = 0;
        fNextID = 1;
        if (stream.GetReadFormat() == nullptr) {
            CNeoFormat* format = Application().GetFormat(&stream, false, fFormatVersion, kind);
            if (format == nullptr)
                throw CException(kNeoErrNoFormat);
            stream.SetReadFormat(format);
        }
        SetLength(static_cast<NeoMark>(stream.GetReadFormat()->fHeaderLength));
    } else {
        throw CException(kNeoErrNotDatabase);
    }

    DropRoot(fClassRoot);
    DropFreeLeafHints();
    DropRoot(fFreeListRoot);
    fFreeBlocks->Clear();
    fHeaderDirty = false;

    if (!stream.IsOpen() || stream.GetLength() <= 255)
        return;
    const bool modern = fFormatVersion > 0x4FF;
    int16_t markWidth = 4;
    if (modern) {
        markWidth = stream.ReadShort();
        if (markWidth != 4 && markWidth != 8)
            throw CException(kNeoErrNotDatabase);
        if (markWidth > 4) {
            (void)stream.ReadLong();
            (void)stream.ReadLong();
        }
        fDatabaseID = stream.ReadLong();
    }
    // The record read below describes this file alone: read it into a format of our own, never
    // into the application's format that every database of the kind shares. The file's version
    // decides the layout (an application that hands out formats by kind, ignoring the version,
    // would otherwise read an old file with the newest layout).
    CNeoFormat* shared = Application().CNeoApp::GetFormat(&stream, false, fFormatVersion, fFileKind);
    if (shared == nullptr)
        throw CException(kNeoErrNotDatabase);
    fReadFormat = std::make_unique<CNeoFormat>(*shared);
    fReadFormat->fKind = fFileKind;
    fReadFormat->fVersion = fFormatVersion;
    fReadFormat->fMarkWidth = markWidth;
    stream.SetReadFormat(fReadFormat.get());
    if (modern) {
        fReadFormat->Read(stream);
        if (stream.GetMark() > static_cast<NeoMark>(fReadFormat->fHeaderLength))
            throw CException(kNeoErrNotDatabase);
    }
}

void CNeoDatabase::WriteHeader()
{
    if (!fHeaderDirty)
        return;
    CNeoStream* stream = GetTargetStream();
    CNeoFormat* format = GetFormat();
    if (stream == nullptr || format == nullptr)
        throw CException(kNeoErrNoFormat);
    stream->SetMark(0);
    stream->WriteUnsignedLong(format->fKind);
    stream->WriteUnsignedLong(fFreeListMark);
    stream->WriteUnsignedLong(fClassRootMark);
    stream->WriteLong(fClassCount);
    stream->WriteLong(fNextID);
    stream->WriteUnsignedLong(format->fVersion);
    if (format->fVersion > 0x4FF) {
        stream->WriteShort(static_cast<int16_t>(format->fMarkWidth));
        if (format->fMarkWidth > 4) {
            stream->WriteLong(0);
            stream->WriteLong(0);
        }
        stream->WriteLong(fDatabaseID);
        format->Write(*stream);
    }
    fHeaderDirty = false;
}

bool CNeoDatabase::IsFileKind(uint32_t kind)
{
    const bool wasOpen = IsOpen();
    FlagScope noTemporaries(fDeleteTemporaries, false);
    bool answer = false;
    try {
        if (!wasOpen) {
            const int16_t error = Open(kReadPermission, false);
            if (error != 0)
                throw CException(error);
        }
        answer = kind != 0 ? fFileKind == kind : NeoIsKnownFormatVersion(fFormatVersion);
    } catch (const CException& error) {
        if (error.code == 0)
            throw;
        answer = false;
    }
    if (!wasOpen && IsOpen())
        Close(0);
    return answer;
}

CNeoPersist* CNeoDatabase::GetClassRoot(bool create)
{
    if (fClassRoot != nullptr)
        return fClassRoot;
    NeoDatabaseScope scope(this);
    if (fClassRootMark != 0) {
        fClassRoot = LoadRoot(fClassRootMark, kClassRootClass, kClassRootClass);
    } else if (create) {
        CNeoMetaClass* metaClass = GetMetaClass(kClassRootClass);
        if (metaClass == nullptr || metaClass->GetCreator() == nullptr)
            throw CException(kNeoErrNotDatabase, kClassRootClass);
        fClassRoot = metaClass->GetCreator()();
        fClassRoot->fID = kClassRootClass;
    }
    return fClassRoot;
}

CNeoPersist* CNeoDatabase::GetFreeListRoot()
{
    if (fFreeListRoot == nullptr && fFreeListMark != 0) {
        NeoDatabaseScope scope(this);
        fFreeListRoot = LoadRoot(fFreeListMark, kFreeListClass, kFreeListClass);
    }
    return fFreeListRoot;
}

// The two roots follow the trees' reference rules: a root handed over by the tree (grown,
// collapsed or relocated) carries the database's reference with it, so it is adopted without
// retaining it and the old root is not released; an empty root is dropped and released.
void CNeoDatabase::SetFreeLeafHint(bool release, CNeoPersist* leaf)
{
    CNeoPersist*& slot = fFreeLeafHints[release ? 0 : 1];
    if (slot == leaf)
        return;
    if (leaf != nullptr)
        leaf->Retain();
    CNeoPersist* old = slot;
    slot = leaf;
    if (old != nullptr)
        old->Release();
}

void CNeoDatabase::DropFreeLeafHints()
{
    ++fFreeLeafHintDrops;
    SetFreeLeafHint(true, nullptr);
    SetFreeLeafHint(false, nullptr);
}

void CNeoDatabase::SetFreeListRoot(CNeoPersist* collection)
{
    DropFreeLeafHints();
    fHeaderDirty = true;
    if (collection == nullptr) {
        DropRoot(fFreeListRoot);
        fFreeListMark = 0;
        fFreeBlocks->Clear();
        return;
    }
    auto* node = NeoAsCollection(collection);
    if (node != nullptr && node->GetCount() == 0) {
        const NeoMark mark = collection->fMark;
        if (mark != 0) {
            const uint32_t length = NeoRoundToBlock(static_cast<uint32_t>(collection->GetFileLength(GetFormat())));
            if (uint64_t(mark) + length >= GetLength())
                SetLength(mark);
            else
                QueueFreeSpace(this, mark, static_cast<int32_t>(length));
        }
        collection->fMark = 0;
        collection->SetDirtyBits(kNeoClean);
        if (fFreeListRoot == collection)
            fFreeListRoot = nullptr;
        fFreeListMark = 0;
        collection->Release();
        return;
    }
    fFreeListRoot = collection;
    collection->fID = kFreeListClass;
    fFreeListMark = collection->fMark;
}

void CNeoDatabase::SetClassRoot(CNeoPersist* collection, bool keep)
{
    fHeaderDirty = true;
    if (collection == nullptr) {
        DropRoot(fClassRoot);
        fClassRootMark = 0;
        return;
    }
    auto* node = NeoAsCollection(collection);
    if (keep || node == nullptr || node->GetCount() > 0) {
        fClassRoot = collection;
        collection->fID = kClassRootClass;
        fClassRootMark = collection->fMark;
        return;
    }
    if (collection->fMark != 0)
        collection->DeleteFromFile();
    if (fClassRoot == collection)
        fClassRoot = nullptr;
    fClassRootMark = 0;
    collection->Release();
}

void CNeoDatabase::SetDirty(CNeoPersist* object, int16_t level)
{
    // A placed object that changes stays placed: when the laundry holds it already, nothing
    // changes. Every entry filed in a new leaf comes here.
    if (level == kNeoChanged && object->GetDirty() == kNeoPlaced && !fCommitting && fCurrentTransaction != nullptr &&
        fCurrentTransaction->SurelyContains(object))
        return;
    NeoDatabaseScope scope(this);
    if (fCommitting) {
        object->SetDirtyBits(level);
        return;
    }
    if (fCurrentTransaction == nullptr) {
        fTopTransaction = new CNeoTransaction(this, nullptr);
        fCurrentTransaction = fTopTransaction;
    }
    fCurrentTransaction->AddToTransaction(object, level);
}

bool CNeoDatabase::CanSpill() const
{
    return fStream && fStream->IsOpen() && !IsReadOnly() && !fSaveAsStream && !fCommitting && !fDeferChanges &&
           fCurrentChore == nullptr && fChoreDepth == 0 && fTopTransaction != nullptr &&
           fCurrentTransaction == fTopTransaction && !fTopTransaction->IsBusy() && !fTopTransaction->IsCommitting();
}

bool CNeoDatabase::Commit(bool saveAs, int32_t option, CNeoTransaction* transaction)
{
    NeoDatabaseScope scope(this);
    NeoNodeClassScope nodeClass(GetCurrentNodeClass());
    CNeoFileStream* target = fSaveAsStream ? fSaveAsStream.get() : fStream.get();
    if (fCommitting || !IsOpen() || IsReadOnly() || target == nullptr)
        return false;
    DropFreeLeafHints();
    const bool hasFreeList = fFreeListMark != 0 || fFreeListRoot != nullptr;
    const bool force = fSaveAsStream != nullptr || (saveAs && hasFreeList);
    const bool relocate = saveAs && !fSaveAsStream && hasFreeList;
    if (transaction == nullptr)
        transaction = fTopTransaction;
    if (transaction != nullptr && transaction->IsBusy())
        return false;

    // The databases that hold objects of this one's classes are committed first: this file then
    // never names objects they do not hold. (The two files are committed one after the other, not
    // as one atomic change.)
    for (size_t d = 0; d < fLinks.size(); ++d) {
        CNeoDatabase* linked = fLinks[d].database;
        if (!IsInRing(linked) || !linked->IsOpen() || linked->IsReadOnly() || !linked->IsDirty())
            continue;
        if (!linked->Commit(false, option, nullptr))
            return false;
    }

    // The free list is not walked during a purge (as the queued releases below): held blocks
    // then wait for the next commit, free in the file all the same.
    if (!NeoGetPurgeState().purging)
        ReleaseHeldNodeSpace();
    CNeoAppAlone* app = NeoGetAppAlone();
    auto runFreeSpaceChores = [&] {
        const int32_t rounds = fPendingFrees;
        for (int32_t round = 0; round < rounds && fPendingFrees > 0; ++round) {
            ChoreRound inChore(fChoreDepth, transaction);
            app->RunChores(CNeoChore::kFreeSpace);
        }
    };
    if (app != nullptr && !NeoGetPurgeState().purging) {
        runFreeSpaceChores();
        // Index nodes placed while the store grew or gave space back sit at the end of the file;
        // moved down, they let that space go (each round may free blocks a next one can use).
        if (!saveAs && !fSaveAsStream) {
            const bool topTransaction = transaction == fTopTransaction;
            for (int round = 0; round < 64 && SettlePlacedNodes(*this); ++round) {
                ReleaseHeldNodeSpace();
                if (topTransaction)
                    transaction = fTopTransaction;  // a move may have begun it
                runFreeSpaceChores();
            }
            // Leaves change blocks in the transaction the whole file commits, never in a nested one.
            if (topTransaction && OrderPlacedLeaves(*this))
                transaction = fTopTransaction;  // a moved leaf may have begun it
        }
    }

    FlagScope committing(fCommitting, true);
    bool complete = true;
    try {
        target->SetLength(GetLength(), true);
        bool writeRoots = saveAs;
        if (transaction != nullptr) {
            if (transaction->CommitTransaction(*target, option, force, relocate, false)) {
                if (transaction == fTopTransaction) {
                    fTopTransaction = nullptr;
                    fCurrentTransaction = nullptr;
                } else if (transaction == fCurrentTransaction) {
                    fCurrentTransaction = transaction->GetParent();
                }
                delete transaction;
            } else {
                complete = false;
                writeRoots = true;
            }
        }
        bool rootMoved = false;
        if (writeRoots) {
            if (fIndexUnderConstruction != nullptr)
                fIndexUnderConstruction->Commit(*target, false, false, true);
            // A save-as writes every root, so it loads the ones not in memory. Under its node class
            // the root is fetched and committed; the free space it released is placed after.
            auto commitRoot = [&](NeoClassID rootClass, auto fetchRoot, NeoMark& mark) {
                {
                    NeoNodeClassScope rootNodes(rootClass);
                    CNeoPersist* root = fetchRoot();
                    if (root != nullptr && root->Commit(*target, force, relocate, true)) {
                        mark = root->fMark;
                        fHeaderDirty = true;
                        rootMoved = true;
                    }
                }
                if (app != nullptr && !NeoGetPurgeState().purging)
                    app->RunChores(CNeoChore::kFreeSpace);
            };
            commitRoot(kClassRootClass, [&] { return fSaveAsStream ? GetClassRoot(false) : fClassRoot; },
                       fClassRootMark);
            commitRoot(kFreeListClass, [&] { return fSaveAsStream ? GetFreeListRoot() : fFreeListRoot; },
                       fFreeListMark);
        }
        if (relocate && fFreeListRoot != nullptr) {
            NeoNodeClassScope freeNodes(kFreeListClass);
            fFreeListRoot->Commit(*target, false, false, true);
        }
        if (target != fStream.get())
            fHeaderDirty = true;
        if (fSaveAsStream) {
            fStream = std::move(fSaveAsStream);
            target = fStream.get();
        }
        WriteHeader();
        if (rootMoved)
            target->SetLength(GetLength(), true);
        target->Flush(true);
        fHeaderDirty = false;
        ++fCommitSerial;
    } catch (...) {
        // The file keeps its previous version (the stream put it back, or its journal will), while
        // the stream keeps what this commit wrote as pending changes: the objects it wrote are
        // clean now and may be purged and read again, so they must read back as they are in
        // memory. The next commit writes it all; a close without one drops it.
        target->RestoreDurableVersion();
        fHeaderDirty = true;
        throw;
    }
    return complete;
}

void CNeoDatabase::Revert(int32_t, CNeoTransaction* transaction)
{
    NeoDatabaseScope scope(this);
    DropFreeLeafHints();
    if (transaction == nullptr)
        transaction = fCurrentTransaction;
    // Releases queued since the commit were of space the changes gave up; the reverted database
    // holds its objects there again (an emptied free-list root going back to its node, say).
    if (CNeoAppAlone* app = NeoGetAppAlone())
        app->AbandonChoresOnRevert(this);
    DropHeldNodeSpace(*this);
    // The stream drops its pending changes first (objects written out ahead of the commit to
    // free memory, or by a commit that failed), so that changed objects read their stored state.
    if (fStream)
        fStream->Rollback();
    if (transaction != nullptr && IsOpen()) {
        CNeoStream* stream = GetTargetStream();
        transaction->CommitTransaction(*stream, 0, false, false, true);
    } else {
        CloseCleanUp();
    }
    if (fStream)
        SetLength(fStream->GetPhysicalLength());
    ReadHeader(false);
}

void CNeoDatabase::ConvertFormat()
{
    if (!IsOpen() || IsReadOnly())
        return;
    CNeoFormat* stored = fStream->GetReadFormat();
    CNeoFormat* target = fSaveAsStream ? fSaveAsStream->GetWriteFormat() : fStream->GetWriteFormat();
    if (stored == nullptr || target == nullptr)
        return;
    NeoDatabaseScope scope(this);
    const int16_t savedPolicy = fPurgePolicy;
    fPurgePolicy = 2;
    NeoNodeClassScope nodeClass(kClassRootClass);
    bool told = false;
    bool resized = false;
    CNeoApp& app = Application();
    try {
        const bool layoutDiffers = stored->fObjectVersions != target->fObjectVersions ||
                                   stored->fIDWidth != target->fIDWidth || stored->fTagWidth != target->fTagWidth ||
                                   stored->fMarkWidth != target->fMarkWidth ||
                                   stored->fNodeCapacity != target->fNodeCapacity;
        if (layoutDiffers) {
            app.Notify(256);
            told = true;
            NeoNodeClassScope freeNodes(kFreeListClass);
            if (CNeoPersist* freeRoot = GetFreeListRoot()) {
                const NeoMark mark = freeRoot->ResizeForFormat(stored, target);
                if (mark != 0) {
                    fFreeListMark = mark;
                    resized = true;
                }
            }
        }
        const bool identical = stored->Compare(*target) == CNeoFormat::kSame && !layoutDiffers &&
                               stored->fEntriesPerNode == target->fEntriesPerNode &&
                               stored->fKeySlots == target->fKeySlots;
        if (!identical) {
            if (!told) {
                app.Notify(256);
                told = true;
            }
            if (CNeoPersist* classRoot = GetClassRoot(false)) {
                const NeoMark mark = classRoot->ResizeForFormat(stored, target);
                if (mark != 0) {
                    fClassRootMark = mark;
                    resized = true;
                }
            }
        }
        if (resized) {
            fHeaderDirty = true;
            (void)Commit(false, 1, nullptr);
        }
        fStream->SetReadFormat(target);
        fFormatVersion = target->fVersion;
        if (!identical)
            fHeaderDirty = true;  // the header names the new version at the next commit
    } catch (...) {
        fPurgePolicy = savedPolicy;
        if (told)
            app.Notify(257);
        throw;
    }
    fPurgePolicy = savedPolicy;
    if (told)
        app.Notify(257);
}

namespace {

// Offers a tree root to the purge. The database's slot is empty while the root purges itself,
// and takes the root back if it stays. A changed root stays, but when changed objects may be
// written out ahead of the commit, what hangs below it is offered all the same. Otherwise a
// changed root keeps its whole tree: filing changes it, and holds its nodes meanwhile.
void PurgeRoot(CNeoPersist*& slot, int32_t& wanted, bool canSpill)
{
    CNeoPersist* root = slot;
    if (wanted <= 0 || root == nullptr || (root->IsDirty() && !canSpill))
        return;
    root->Retain();
    slot = nullptr;
    if (root->Purge(wanted))
        root->Release();
    else
        slot = root;
    if (slot == root)
        root->Release();
}

} // namespace

bool CNeoDatabase::Purge(int32_t& wanted)
{
    if (wanted < kNeoMinimumPurge)
        wanted = kNeoMinimumPurge;
    // A purge that may write changed objects out frees the room filing keeps at once: filing
    // (which can load a node's worth of children and may write nothing out) then finds room.
    const bool canSpill = CanSpill();
    const size_t room = RoomForFiling(NeoGetMemoryBudget());
    if (canSpill && static_cast<size_t>(wanted) < room)
        wanted = static_cast<int32_t>(std::min<size_t>(room, 0x7FFFFFFF));
    // The hinted leaves may go like any other.
    DropFreeLeafHints();
    const size_t before = NeoBytesInUse();
    const int32_t asked = wanted;
    NeoDatabaseScope scope(this);
    NeoPurgeState& state = NeoGetPurgeState();
    state.purgedCount = 0;
    state.levelAtStart = before;
    if (fPurgePolicy == 1 || (fPurgePolicy == 2 && state.failedAllocations > 3)) {
        FlagScope purging(state.purging, true);
        (void)Commit(false, 1, nullptr);
    }
    if (canSpill && fTopTransaction->DropDeleted() > 0)
        fHeaderDirty = true;  // the database stays changed until the next commit
    if (fIndexUnderConstruction != nullptr)
        fIndexUnderConstruction->Purge(wanted);
    {
        // A first round at level 2, where inner nodes stay: they go only when dropping every leaf
        // and object that can go was not enough. They are a small part of a tree, every search
        // passes them, and they keep the edges of their children (see CNeoInode::FindChildEdges),
        // which a node read again must find anew. So for the free-space tree, which every release
        // and allocation searches.
        ValueScope<int16_t> firstRound(state.level, std::min<int16_t>(state.level, 2));
        PurgeRoot(fFreeListRoot, wanted, canSpill);
        PurgeRoot(fClassRoot, wanted, canSpill);
    }
    PurgeRoot(fFreeListRoot, wanted, canSpill);
    PurgeRoot(fClassRoot, wanted, canSpill);
    // Memory is short and the allocator keeps failing: the other databases this one reached are
    // let go of, unless they hold unsaved changes (they are opened again when next needed).
    if (wanted > 0 && state.failedAllocations > 4)
        ReleaseLinks(false);
    return before >= NeoBytesInUse() + static_cast<size_t>(asked);
}

bool CNeoDatabase::PurgeAll(int32_t wanted)
{
    CNeoDatabase* start = gCurrent != nullptr ? gCurrent : gRingHead;
    if (start == nullptr)
        return false;
    CNeoDatabase* database = start;
    do {
        int32_t remaining = wanted;
        if (database->Purge(remaining))
            return true;
        database = database->fNextDatabase;
    } while (database != nullptr && database != start);
    return false;
}

void CNeoDatabase::CloseDatabase(CNeoDatabase* database, int16_t flags)
{
    if (database == nullptr)
        return;
    if (flags == 0)
        flags = database->fCloseFlags;
    if (--database->fOpenCount > 0)
        return;
    if (flags & kCloseCommit)
        (void)database->Commit((flags & kCloseCommit) && (flags & kCloseSaveAs), 1, nullptr);
    if (flags & kCloseClose)
        database->Close(0);
    if ((flags & kCloseClose) && (flags & kCloseDelete))
        delete database;
}

void CNeoDatabase::CloseCleanUp()
{
    NeoDatabaseScope scope(this);
    if (IsOpen() && fDeleteTemporaries && !IsReadOnly())
        DeleteTemporaries(false);
    if (CNeoAppAlone* app = NeoGetAppAlone()) {
        for (int round = 0; round < 1000 && fPendingFrees > 0; ++round)
            app->RunChores(CNeoChore::kFreeSpace);
    }
    DropHeldNodeSpace(*this);
    delete fTopTransaction;
    fTopTransaction = nullptr;
    fCurrentTransaction = nullptr;
    fDirtyCount = 0;
    if (fKeepObjects == 0) {
        if (fClassRoot != nullptr) {
            // The trees go whole, in one walk. It is a purge all the same, so what code outside
            // holds stays, and a node it holds lets go of what it holds clean as at any purge.
            // Nothing is written out: the transactions are gone.
            DropFreeLeafHints();
            NeoPurgeLevelScope closing(kNeoPurgeClosing);
            NeoPurgeState& state = NeoGetPurgeState();
            state.purgedCount = 0;
            state.levelAtStart = NeoBytesInUse();
            int32_t wanted = 0x7FFFFFFF;
            PurgeRoot(fFreeListRoot, wanted, false);
            PurgeRoot(fClassRoot, wanted, false);
            DropRoot(fClassRoot);
        }
        DropFreeLeafHints();
        DropRoot(fFreeListRoot);
    }
}

int32_t CNeoDatabase::Close(int32_t keepObjects)
{
    if (!IsOpen())
        return 0;
    fKeepObjects = keepObjects;
    CloseCleanUp();
    // Whatever was not committed is dropped: pending pages here come only from a commit that
    // failed, and the file must reopen as the last commit that succeeded.
    fStream->CloseWithoutSaving();
    if (fSaveAsStream)
        fSaveAsStream->CloseWithoutSaving();
    fSaveAsStream.reset();
    ReleaseLinks(true);
    ResetFields();
    return 0;
}

int16_t CNeoDatabase::DeleteFile()
{
    return fStream ? fStream->DeleteFile() : static_cast<int16_t>(kNeoErrNotFound);
}

bool CNeoDatabase::FileExists() const
{
    return fStream && fStream->FileExists();
}

void CNeoDatabase::GetName(unsigned char* name) const
{
    ShortStringClear(name);
    if (!fStream)
        return;
    const std::string& path = fStream->GetFilePath();
    const size_t slash = path.find_last_of('/');
    ShortStringFromC(name, path.c_str() + (slash == std::string::npos ? 0 : slash + 1));
}

std::string CNeoDatabase::GetPath() const
{
    return fStream ? fStream->GetFilePath() : std::string();
}

int32_t CNeoDatabase::ForEach(int32_t (*function)(CNeoPersist*, void*, int16_t, int16_t), void* data, bool loadAll,
                              int16_t depth)
{
    NeoDatabaseScope scope(this);
    CNeoPersist* classRoot = loadAll ? GetClassRoot(false) : fClassRoot;
    if (classRoot != nullptr) {
        NeoNodeClassScope nodeClass(kClassRootClass);
        if (const int32_t result = classRoot->ForEach(function, data, loadAll, depth))
            return result;
    }
    CNeoPersist* freeRoot = loadAll ? GetFreeListRoot() : fFreeListRoot;
    if (freeRoot != nullptr) {
        NeoNodeClassScope nodeClass(kFreeListClass);
        return freeRoot->ForEach(function, data, loadAll, depth);
    }
    return 0;
}

// Adding, removing and finding objects: the class index files them in the key indexes of
// their class; changes that arrive while one is in progress are queued as chores.

namespace {

// Defers changes and marks the header changed for a scope, also when a failure passes.
class ChangeScope {
public:
    ChangeScope(CNeoDatabase* database, bool& deferFlag) : fDatabase(database), fDefer(deferFlag), fSaved(deferFlag)
    {
        fDefer = true;
    }
    ~ChangeScope()
    {
        fDefer = fSaved;
        fDatabase->MarkHeaderDirty();
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    CNeoDatabase* fDatabase;
    bool& fDefer;
    bool fSaved;
};

} // namespace

CNeoPersist* CNeoDatabase::FindObject(NeoClassID classID, CNeoSelect* select, bool subclasses, int32_t, int32_t,
                                      int32_t)
{
    // A search can load an object whose index entry has no mark, which searches again by ID. A
    // damaged file can make that loop (an entry found through itself): nesting is bounded.
    static int depth = 0;
    constexpr int kMaxNesting = 32;
    if (depth >= kMaxNesting)
        throw CException(kNeoErrNotDatabase, classID);
    struct Nesting {
        Nesting() { ++depth; }
        ~Nesting() { --depth; }
    } nesting;
    // A class routed to another file is searched there by the class search itself, after what
    // this file holds of it.
    NeoDatabaseScope scope(this);
    NeoIndexDatabaseScope indexDatabase(GetIndexDatabase() != nullptr ? GetIndexDatabase() : this);
    return reinterpret_cast<CNeoPersist*>(
        CNeoClass::FindObjects(classID != 0 ? classID : 1, select, subclasses, nullptr, nullptr, nullptr, 0));
}

CNeoPersist* CNeoDatabase::FindObjectByID(NeoClassID classID, NeoID id, bool subclasses, int32_t option1,
                                          int32_t option2, int32_t option3)
{
    CNeoIDSelect select(id);
    return FindObject(classID, &select, subclasses, option1, option2, option3);
}

void CNeoDatabase::AddObject(CNeoPersist* object, bool indexOnly, CNeoPersist* owner)
{
    if (object->fID == 0)
        object->fID = NextID(1);
    if (fDeferChanges) {
        if (CNeoAppAlone* app = NeoGetAppAlone()) {
            app->AddChore(new CNeoAddObjectChore(this, object, indexOnly, owner));
            return;
        }
    }
    {
        NeoDatabaseScope scope(this);
        MakeRoomForFiling();
        ChangeScope change(this, fDeferChanges);
        CNeoClass::FileObject(object, this);
    }
    if (fCurrentChore == nullptr)
        RunPendingChores(CNeoChore::kAddObject, fPendingAdds);
}

void CNeoDatabase::RemoveObject(CNeoPersist* object, bool indexOnly)
{
    CNeoDatabase* home = object->GetDatabase();
    if (home != nullptr && home != this) {
        RemoveObjectHere(object);
        home->RemoveObject(object, indexOnly);
        return;
    }
    if (fDeferChanges) {
        if (CNeoAppAlone* app = NeoGetAppAlone()) {
            app->AddChore(new CNeoRemoveObjectChore(this, object, indexOnly));
            return;
        }
    }
    {
        NeoDatabaseScope scope(this);
        MakeRoomForFiling();
        ChangeScope change(this, fDeferChanges);
        CNeoClass::UnfileObject(object);
    }
    if (!fDeferChanges && fCurrentChore == nullptr)
        RunPendingChores(CNeoChore::kRemoveObject, fPendingRemoves);
}

void CNeoDatabase::MakeRoomForFiling()
{
    const size_t budget = NeoGetMemoryBudget(), headroom = RoomForFiling(budget), inUse = NeoBytesInUse();
    if (inUse + headroom <= budget || !CanSpill())
        return;
    // Held objects cannot go: after a purge that fell short, try again only once as much more
    // is in use, or every filing would walk the resident trees.
    if (fFilingRoomTriedAt != 0 && inUse < fFilingRoomTriedAt + headroom)
        return;
    int32_t wanted = static_cast<int32_t>(std::min<size_t>(headroom, 0x7FFFFFFF));
    try {
        (void)Purge(wanted);
    } catch (const CException&) {
        // Nothing was freed this time; the filing meets the allocator's own purge.
    }
    fFilingRoomTriedAt = NeoBytesInUse() + headroom > budget ? NeoBytesInUse() : 0;
}

void CNeoDatabase::RunPendingChores(int16_t reason, const int32_t& pending)
{
    CNeoAppAlone* app = NeoGetAppAlone();
    if (app == nullptr)
        return;
    // Each round performs every queued chore of the reason; a round that performs none (the
    // database still defers) stops the loop.
    for (int32_t before = pending + 1; pending > 0 && pending < before;) {
        before = pending;
        app->RunChores(reason);
    }
}

void CNeoDatabase::AddObjectFromDatabase(CNeoPersist* object)
{
    NeoRef hold(object);
    CNeoDatabase* home = object->GetDatabase();
    NeoDatabaseScope scope(this);
    // This file names the object's database, so that a later session can find it again: the
    // index entry holds only the ID, which a lookup then asks that database for.
    if (home != nullptr && home != this && object->fMark != 0) {
        if (CNeoLocation* location = home->GetLocation())
            (void)ResolveLocation(NeoRef::Adopt(InternLocation(location, this))->fID);
        // An ID below this file's next one may name one of its own objects, now or once it is
        // handed out (the lookup would answer the host's object of the same ID, and after
        // reopening the walk would fail with -43). The object then takes an ID that is free in both
        // files; its own file re-files it under that ID.
        if (object->fID < fNextID) {
            const NeoID fresh = std::max(fNextID, home->fNextID);
            home->fNextID = fresh + 1;
            home->fHeaderDirty = true;
            NeoDatabaseScope homeScope(home);
            object->SetID(fresh);
        }
        if (object->fID >= fNextID)
            fNextID = object->fID + 1;
    }
    ChangeScope change(this, fDeferChanges);
    CNeoClass::FileObject(object, nullptr);
    fHeaderDirty = true;
}

namespace {

int32_t CollectLocationID(CNeoCollection* node, int16_t index, int16_t, void* data)
{
    NeoID id = 0;
    if (node->GetEntryValue(index, kNeoIDTag, NeoFourCC("long"), &id) && id != 0)
        static_cast<std::vector<NeoID>*>(data)->push_back(id);
    return 0;
}

} // namespace

CNeoPersist* CNeoDatabase::FindInLinkedFiles(NeoClassID classID, NeoID id)
{
    NeoDatabaseScope scope(this);
    std::vector<NeoID> locations;
    CNeoClass::ScanClass(nullptr, CNeoLocation::kClassID, 0, true, &CollectLocationID, &locations);
    for (const NeoID locationID : locations) {
        // A lookup only reads: a location whose file is gone (or that a damaged file names) is
        // passed over, where resolving it would create the file.
        {
            NeoRef found = NeoRef::Adopt(FindObjectByID(CNeoLocation::kClassID, locationID, true));
            auto* location = dynamic_cast<CNeoContainerLocation*>(found.Get());
            struct stat status {};
            if (location == nullptr || ::stat(location->GetFilePath().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
                continue;
        }
        CNeoDatabase* other = ResolveLocation(locationID);
        if (other == nullptr || other == this)
            continue;
        NeoIndexDatabaseScope indexDatabase(other);
        if (CNeoPersist* found = other->FindObjectByID(classID, id, true))
            return found;
    }
    return nullptr;
}

void CNeoDatabase::RemoveObjectHere(CNeoPersist* object)
{
    NeoDatabaseScope scope(this);
    ChangeScope change(this, fDeferChanges);
    CNeoClass::UnfileObject(object);
}

void CNeoDatabase::DeleteTemporaries(bool all)
{
    NeoDatabaseScope scope(this);
    NeoNodeClassScope nodeClass(kClassRootClass);
    if (auto* root = NeoAsCollection(GetClassRoot(false))) {
        NeoRef hold(root);
        root->DeleteTemporaries(all);
    }
}

bool CNeoDatabase::AddClass(CNeoMetaClass* metaClass)
{
    NeoDatabaseScope scope(this);
    const bool added = CNeoClass::RegisterClass(metaClass);
    if (added) {
        ++fClassCount;
        fHeaderDirty = true;
    }
    return added;
}

int32_t CNeoDatabase::CountObjects(NeoClassID classID, bool subclasses)
{
    NeoDatabaseScope scope(this);
    const int32_t count = CNeoClass::CountObjects(classID != 0 ? classID : 1, subclasses);
    return count > 0 ? count : 0;
}

void CNeoDatabase::SetTemporary(NeoClassID classID, bool value)
{
    NeoDatabaseScope scope(this);
    CNeoClass::SetTemporary(classID, value);
}

void CNeoDatabase::RepairKeys()
{
    NeoDatabaseScope scope(this);
    const int16_t savedPolicy = fPurgePolicy;
    fPurgePolicy = 1;
    CNeoApp& app = Application();
    app.Notify(512);
    try {
        if (CNeoClass::UpdateKeys(1, true))
            fHeaderDirty = true;
    } catch (...) {
        fPurgePolicy = savedPolicy;
        app.Notify(513);
        throw;
    }
    fPurgePolicy = savedPolicy;
    app.Notify(513);
}

CNeoIterator* CNeoDatabase::NewIterator(NeoClassID classID, CNeoSelect* select, int32_t, int32_t, int32_t)
{
    return new CNeoIndexIterator(this, classID, select);
}

CNeoLocation* CNeoDatabase::GetLocation()
{
    if (fLocation == nullptr && fStream) {
        FSSpec fsSpec{};
        const OSErr error = FSSpecFromPOSIXPath(fStream->GetFilePath(), &fsSpec);
        if (error != noErr && error != fnfErr)
            return nullptr;
        auto* location = new CNeoFileLocation(GetFileType(), 0);
        location->SetFileSpec(fsSpec);
        location->fTargetIdentity = fDatabaseID;
        fLocation = location;
    }
    return fLocation;
}

CNeoDatabase* CNeoDatabase::GetDatabaseForClass(NeoClassID classID)
{
    NeoDatabaseScope scope(this);
    NeoID locationID = fExternalLocation;
    if (classID != 0) {
        int16_t i = 0;
        if (CNeoClass* node = CNeoClass::FindClassEntry(classID, i, false); node != nullptr) {
            const CNeoClass::Entry& entry = node->EntryAt(i);
            if (entry.homeDatabase != 0 || entry.targetDatabase != 0)
                locationID = entry.homeDatabase != 0 ? entry.homeDatabase : entry.targetDatabase;
        }
    }
    return locationID != 0 ? ResolveLocation(locationID) : nullptr;
}

CNeoDatabase* CNeoDatabase::ResolveLocation(NeoID locationID)
{
    NeoDatabaseScope scope(this);
    NeoRef found = NeoRef::Adopt(FindObjectByID(CNeoLocation::kClassID, locationID, true));
    auto* location = dynamic_cast<CNeoContainerLocation*>(found.Get());
    if (location == nullptr)
        return nullptr;
    CNeoDatabase* database = location->GetCheckedDatabase();
    if (database == nullptr || database == this)
        return database;
    const bool known = std::any_of(fLinks.begin(), fLinks.end(), [&](const Link& link) { return link.database == database; });
    if (!known) {
        location->Retain();
        fLinks.push_back({database, location});
    }
    return database;
}

void CNeoDatabase::ReleaseLinks(bool all)
{
    for (auto link = fLinks.begin(); link != fLinks.end();) {
        // Changed objects pin a database; a header marked dirty by opening it does not.
        const bool inUse = IsInRing(link->database) && link->database->GetDirtyCount() > 0;
        if (!all && inUse) {
            ++link;
            continue;
        }
        // The location lets go of a database it opened (closing it) once it is released; one that
        // was open already only loses the use the location counted.
        if (auto* container = dynamic_cast<CNeoContainerLocation*>(link->location))
            container->ForgetDatabase();
        link->location->Release();
        link = fLinks.erase(link);
    }
}

CNeoDatabase* CNeoDatabase::FindOpenDatabase(CNeoLocation* location)
{
    auto* container = dynamic_cast<CNeoContainerLocation*>(location);
    if (container == nullptr || gRingHead == nullptr)
        return nullptr;
    const std::string path = container->GetFilePath();
    CNeoDatabase* database = gRingHead;
    do {
        if (!path.empty() && database->GetPath() == path) {
            database->AddUser();
            return database;
        }
        database = database->fNextDatabase;
    } while (database != nullptr && database != gRingHead);
    return nullptr;
}

int16_t CNeoDatabase::FindKeyIndex(CNeoDatabase* database, NeoClassID classID, NeoTag keyTag)
{
    if (classID == 0 || keyTag == kNeoNullTag || database == nullptr)
        return -1;
    NeoDatabaseScope scope(database);
    int16_t i = 0;
    CNeoClass* node = CNeoClass::FindClassEntry(classID, i, false);
    if (node == nullptr)
        return -1;
    const auto& entry = node->EntryAt(i);
    for (int16_t k = 0; k < entry.keyCount; ++k)
        if (entry.keys[k].keyTag == keyTag)
            return k;
    return -1;
}

void CNeoDatabase::SetDatabaseForClass(CNeoDatabase* database, NeoClassID classID, bool subclasses)
{
    if (classID != 0) {
        NeoDatabaseScope scope(this);
        CNeoClass::SetClassDatabase(database, classID, subclasses);
        return;
    }
    if (database == nullptr || database == this) {
        fExternalLocation = 0;
        fHeaderDirty = true;
        return;
    }
    CNeoLocation* location = database->GetLocation();
    if (location == nullptr)
        throw CException(kNeoErrParam);
    NeoRef stored = NeoRef::Adopt(InternLocation(location, this));
    fExternalLocation = stored->fID;
    fHeaderDirty = true;
}

int32_t CNeoDatabase::ScanClassInDatabase(CNeoDatabase* database, CNeoPersist* startObject, NeoClassID classID,
                                          int16_t keyIndex, bool withSubclasses,
                                          int32_t (*visitor)(CNeoCollection*, int16_t, int16_t, void*), void* data)
{
    NeoDatabaseScope scope(database);
    return CNeoClass::ScanClass(startObject, classID, keyIndex, withSubclasses, visitor, data);
}
