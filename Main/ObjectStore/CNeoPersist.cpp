// CNeoPersist: identity, flags, life in the file, properties and value conversion of stored
// objects.
#include "Main/ObjectStore/CNeoPersist.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoFreeSpace.h"
#include "Main/ObjectStore/CNeoInode.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/CNeoTransaction.h"
#include "Main/ObjectStore/ENeoBlob.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "Main/ObjectStore/NeoShortString.h"

#include <algorithm>
#include <cstring>

namespace {

// Stored objects have a mark (their place in the file, zero when they have none), a reference
// count, and flag bits that include the dirty level. AssignMark gives an object file space, Commit
// or SpillForPurge writes it, ReadObject loads it and DeleteFromFile gives the space back. Changes
// are reported through SetDirty, which hands them to the database, and Release destroys the object
// with its last reference. Properties are read by tag with type conversion, and the ID is the one
// that can be set here.
constexpr NeoTag kID = NeoFourCC("ID  ");
constexpr NeoTag kLeaf = NeoFourCC("NPlf");
constexpr NeoTag kRoot = NeoFourCC("NPrt");
constexpr NeoTag kTemporary = NeoFourCC("NPtm");
constexpr NeoTag kLocal = NeoFourCC("NPlo");
constexpr NeoTag kBusy = NeoFourCC("NPbz");
constexpr NeoTag kBool1 = NeoFourCC("NPb1");
constexpr NeoTag kBool2 = NeoFourCC("NPb2");
constexpr NeoTag kBool3 = NeoFourCC("NPb3");
constexpr NeoTag kDirty = NeoFourCC("NPdy");
constexpr NeoTag kVersion = NeoFourCC("NPvr");
constexpr NeoTag kMarkTag = NeoFourCC("mard");
constexpr NeoTag kRefCnt = NeoFourCC("NPrc");
constexpr NeoTag kParent = NeoFourCC("NPpr");
constexpr NeoTag kFlagsWord = NeoFourCC("NPfl");
constexpr NeoTag kNegatedMark = ~NeoFourCC("mard");  // 0x929E8D9B

constexpr NeoTag kBoolType = NeoFourCC("bool");
constexpr NeoTag kLongType = NeoFourCC("long");
constexpr NeoTag kULongType = NeoFourCC("ulng");
constexpr NeoTag kShortType = NeoFourCC("shor");
constexpr NeoTag kPointerType = NeoFourCC("ptr ");
constexpr NeoTag kMarkType = NeoFourCC("mark");

struct Property {
    NeoTag tag;
    const char* name;
    NeoTag type;
};

// GetProperty also answers kFlagsWord and kNegatedMark, which are not listed here, so the name and
// type lookups do not find them. The length 14 is repeated in GetPropertyTag and must change with
// it.
constexpr Property kProperties[14] = {
    {kID, "fID", kLongType},           {kLeaf, "fLeaf", kBoolType},        {kRoot, "fRoot", kBoolType},
    {kTemporary, "fTemporary", kBoolType}, {kLocal, "fLocal", kBoolType}, {kBusy, "fBusy", kBoolType},
    {kBool1, "fBool1", kBoolType},     {kBool2, "fBool2", kBoolType},      {kBool3, "fBool3", kBoolType},
    {kDirty, "fDirty", kShortType},    {kVersion, "fVersion", kLongType},  {kMarkTag, "fMark", kULongType},
    {kRefCnt, "fRefCnt", kShortType},  {kParent, "fParent", kPointerType},
};

// CNeoPersist is abstract: its metaclass has no creator.
const NeoRegisterClass kRegistration(1, [] { new CNeoMetaClass(1, 0, "CNeoPersist", nullptr, nullptr, kNeoNullTag); });

// Null without a current database; CNeoPersist::GetFileLength takes that as a format without
// object versions.
CNeoFormat* CurrentFormat()
{
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    return database != nullptr ? database->GetFormat() : nullptr;
}

} // namespace

void* CNeoPersist::operator new(size_t size)
{
    return NeoAllocObject(size);
}

void CNeoPersist::operator delete(void* memory, size_t size)
{
    NeoFreeObject(memory, size);
}

CNeoPersist::~CNeoPersist()
{
    fParent = nullptr;
}

// The copy is made through the metaclass, so it has this object's real class; a class without a
// creator gives null. If CopyFrom throws, the half-filled copy is released before the exception
// goes on.
CNeoPersist* CNeoPersist::Clone()
{
    CNeoMetaClass* metaClass = GetMetaClass(GetClassID());
    if (metaClass == nullptr || metaClass->GetCreator() == nullptr)
        return nullptr;
    CNeoPersist* copy = metaClass->GetCreator()();
    try {
        copy->CopyFrom(this);
    } catch (...) {
        copy->Release();
        throw;
    }
    return copy;
}

CNeoDatabase* CNeoPersist::GetDatabase() const
{
    // An inner node answers as this does (its class is final and keeps this answer), so a change
    // deep in a tree asks past the inner nodes above it without a call for each.
    const CNeoPersist* holder = fParent;
    while (holder != nullptr && holder->fNodeKind == kInnerNode)
        holder = holder->fParent;
    return holder != nullptr ? holder->GetDatabase() : CNeoDatabase::GetCurrent();
}

int32_t CNeoPersist::GetFileLength(const CNeoFormat* format) const
{
    // Two bytes of flags, and four of version if the format has object versions. These are the
    // bytes ReadObject and WriteObject handle, so all three must change together.
    return format != nullptr && format->fObjectVersions ? 6 : 2;
}

NeoTag CNeoPersist::GetPropertyTag(int32_t& index) const
{
    if (index >= 0 && index < 14)
        return kProperties[index].tag;
    // An index past this table is lowered by its length so that the caller can go on into its own
    // table: 16 comes back as 2.
    index -= 14;
    return kNeoNullTag;
}

bool CNeoPersist::GetPropertyName(NeoTag tag, unsigned char* name) const
{
    for (const Property& property : kProperties) {
        if (property.tag == tag) {
            ShortStringFromC(name, property.name);
            return true;
        }
    }
    return false;
}

NeoTag CNeoPersist::GetPropertyType(NeoTag tag) const
{
    for (const Property& property : kProperties)
        if (property.tag == tag)
            return property.type;
    return kNeoNullTag;
}

// Only the class's first key is used: its index class makes the select from this object's values.
// Null if the class has no key or the index class has no key factory.
CNeoSelect* CNeoPersist::MakeKeySelect()
{
    CNeoMetaClass* metaClass = GetMetaClass(GetClassID());
    if (metaClass == nullptr || metaClass->GetKeyCount() == 0)
        return nullptr;
    CNeoMetaClass* indexClass = GetMetaClass(metaClass->GetKey(0).indexClassID);
    if (indexClass == nullptr || indexClass->GetKeyFactory() == nullptr)
        return nullptr;
    return static_cast<CNeoSelect*>(indexClass->GetKeyFactory()(NeoFourCC("ngky"), this, nullptr, nullptr));
}

bool CNeoPersist::GetProperty(NeoTag tag, NeoTag type, void* value) const
{
    // The property's natural value, held in the widest form it needs.
    int32_t longValue = 0;
    uint32_t ulongValue = 0;
    int16_t shortValue = 0;
    uint8_t boolValue = 0;
    const void* pointerValue = nullptr;
    const void* natural = nullptr;
    NeoTag naturalType = kNeoNullTag;

    // Reduces a flag bit to exactly 0 or 1, whatever its place in the flags word.
    auto asBool = [&](uint16_t bit) {
        boolValue = (fFlags & bit) != 0;
        natural = &boolValue;
        naturalType = kBoolType;
    };
    switch (tag) {
    case kID: longValue = fID; natural = &longValue; naturalType = kLongType; break;
    case kLeaf: asBool(kNeoLeaf); break;
    case kRoot: asBool(kNeoRoot); break;
    case kTemporary: asBool(kNeoTemporary); break;
    case kLocal:
        boolValue = IsLocal();
        natural = &boolValue;
        naturalType = kBoolType;
        break;
    case kBusy: asBool(kNeoBusy); break;
    case kBool1: asBool(kNeoBool1); break;
    case kBool2: asBool(kNeoBool2); break;
    case kBool3: asBool(kNeoBool3); break;
    case kDirty: shortValue = GetDirty(); natural = &shortValue; naturalType = kShortType; break;
    case kVersion: longValue = static_cast<int32_t>(fVersion); natural = &longValue; naturalType = kLongType; break;
    case kMarkTag: ulongValue = fMark; natural = &ulongValue; naturalType = kMarkType; break;
    // The two's complement of the mark: 0x100 reads as 0xFFFFFF00, and zero stays zero.
    case kNegatedMark: ulongValue = 0u - fMark; natural = &ulongValue; naturalType = kMarkType; break;
    case kRefCnt: shortValue = fRefCnt; natural = &shortValue; naturalType = kShortType; break;
    case kFlagsWord: shortValue = static_cast<int16_t>(fFlags); natural = &shortValue; naturalType = kShortType; break;
    case kParent: pointerValue = fParent; natural = &pointerValue; naturalType = kPointerType; break;
    default: return false;
    }

    if (naturalType == kMarkType) {
        // All three types take the same four bytes, so no conversion is needed.
        if (type == kLongType || type == kULongType || type == kMarkType) {
            std::memcpy(value, &ulongValue, 4);
            return true;
        }
        // The conversion knows no 'mark' type.
        throw CException(kNeoErrUnknownType);
    }
    // An ID may also be read as unsigned, bit for bit: -1 reads as 0xFFFFFFFF.
    if (type == naturalType || (tag == kID && type == kULongType)) {
        // The caller's buffer must hold this many bytes: 1 for a flag, 2 for a short, a full
        // pointer for fParent and 4 for the rest.
        const size_t size = naturalType == kBoolType ? 1 : naturalType == kShortType ? 2
                            : naturalType == kPointerType ? sizeof(void*) : 4;
        std::memcpy(value, natural, size);
        return true;
    }
    NeoConvertValue(natural, naturalType, value, type);
    return true;
}

bool CNeoPersist::SetProperty(NeoTag tag, NeoTag type, const void* value)
{
    if (tag != kID)
        return false;
    uint32_t newID = 0;
    if (type == kLongType || type == kULongType)
        std::memcpy(&newID, value, 4);
    else
        NeoConvertValue(value, type, &newID, kULongType);
    // For a stored object this also refiles it in the database, so it costs more than a plain
    // assignment.
    SetID(static_cast<NeoID>(newID));
    SetDirty(kNeoChanged);
    return true;
}

// The answer tells whether the object moved in the file, not whether it was written: a rewrite in
// place returns false. A busy object is left alone and keeps its dirty level.
bool CNeoPersist::Commit(CNeoStream& stream, bool force, bool relocate, bool /*deep*/)
{
    if (IsBusy())
        return false;
    if (fMark == 0 || (!IsDirty() && !force)) {
        SetDirtyBits(kNeoClean);
        return false;
    }
    bool relocated = false;
    if (relocate) {
        CNeoDatabase* database = CNeoDatabase::GetCurrent();
        const auto length = GetFileLength(database != nullptr ? database->GetFormat() : nullptr);
        if (database != nullptr)
            database->Flush(false);
        const NeoMark newMark = FindFreeSpace(length, fMark, kFirstFit);
        if (newMark != 0) {
            // Keeps the object alive while SetMark frees the old space, which is work in the
            // database that could let go of it.
            NeoRef self(this);
            // The mark was not zero at the top, but it is tested again because the flush or the
            // search may have changed it. If the object has left the file meanwhile, the space
            // just found is handed to QueueFreeSpace instead of being taken.
            if (fMark != 0)
                SetMark(newMark);
            else
                QueueFreeSpace(database, newMark, length);
            relocated = true;
            if (fMark == 0) {
                SetDirtyBits(kNeoClean);
                return true;
            }
        }
    }
    // Busy while it is written, so that CanPurge and Purge refuse it.
    NeoBusyGuard guard(this);
    if ((force || IsDirty() || relocated) && !guard.WasBusy()) {
        WriteObject(stream, NeoFourCC("obj "));
        SetDirtyBits(kNeoClean);
    }
    return relocated;
}

void CNeoPersist::ReadObject(CNeoStream& stream, NeoTag)
{
    stream.Prefetch(this, kNeoNullTag);
    // The low byte is stored first whatever the machine's byte order: bytes 0x34 0x12 give 0x1234.
    unsigned char flagBytes[2] = {};
    stream.ReadBits(flagBytes, 2, kFlagsWord);
    uint16_t flags = static_cast<uint16_t>(flagBytes[0] | (flagBytes[1] << 8));
    const CNeoFormat* format = stream.GetReadFormat();
    if (format != nullptr && format->fObjectVersions)
        fVersion = stream.ReadUnsignedLong(NeoFourCC("vers"));
    // The count is overwritten, so a caller that reads into an object others already hold must
    // save and restore it, as Revert does.
    fRefCnt = 1;
    // A freshly read object is clean, not busy, and holds one reference.
    flags &= static_cast<uint16_t>(kNeoLeaf | kNeoRoot | kNeoTemporary | kNeoPlacementMask | kNeoBool1 | kNeoBool2 | kNeoBool3);
    flags |= kNeoAlwaysSet;
    fFlags = flags;
}

void CNeoPersist::WriteObject(CNeoStream& stream, NeoTag)
{
    stream.SeekObject(this, kNeoNullTag);
    // The flags go out as they stand, with the busy bit that Commit has just set; ReadObject masks
    // such passing state off again.
    const unsigned char flagBytes[2] = {static_cast<unsigned char>(fFlags & 0xFF), static_cast<unsigned char>(fFlags >> 8)};
    stream.WriteBits(flagBytes, 2, kFlagsWord);
    const CNeoFormat* format = stream.GetWriteFormat();
    if (format != nullptr && format->fObjectVersions)
        stream.WriteUnsignedLong(fVersion, NeoFourCC("vers"));
}

int32_t CNeoPersist::ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth)
{
    return function(this, data, static_cast<int16_t>(loadAll), depth);
}

void CNeoPersist::ReleaseChild(CNeoPersist* child)
{
    child->fParent = nullptr;
}

void CNeoPersist::AssignMark()
{
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (database == nullptr)
        throw CException(kNeoErrParam);
    const int32_t length = GetFileLength(database->GetFormat());
    const NeoMark mark = AllocateFileSpace(length);
    try {
        // If this or NextID throws, the space just allocated is given back and the mark returns to
        // zero, so no file space is lost.
        SetDirty(kNeoPlaced);
        fMark = mark;
        // Zero means no ID yet; one given earlier is kept.
        if (fID == 0)
            fID = database->NextID(1);
    } catch (...) {
        FreeFileSpace(mark, length);
        fMark = 0;
        throw;
    }
}

// Places the object and its blob with a single allocation, the blob right behind the object's
// rounded length: with 64 bytes for the object, a mark of 1024 puts the blob at 1088.
// DeleteFromFileWithBlob recognises the pair by just this spacing.
void CNeoPersist::AssignMarkWithBlob(ENeoBlob& blob)
{
    const uint32_t blobLength = blob.SpaceWanted();
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (blobLength == 0 || database == nullptr) {
        // The qualified call goes straight to the base version, past an override that may itself
        // have called this method. Without a current database it throws.
        CNeoPersist::AssignMark();
        blob.AssignMark();
        return;
    }
    const uint32_t ownLength = NeoRoundToBlock(static_cast<uint32_t>(GetFileLength(database->GetFormat())));
    NeoMark mark = 0;
    {
        // As the blob's own AssignMark: the owner stays out of a purge that the allocation starts.
        NeoBusyGuard busy(this);
        mark = AllocateFileSpace(static_cast<int32_t>(ownLength + blobLength));
    }
    try {
        SetDirty(kNeoPlaced);
        fMark = mark;
        if (fID == 0)
            fID = database->NextID(1);
    } catch (...) {
        FreeFileSpace(mark, static_cast<int32_t>(ownLength + blobLength));
        fMark = 0;
        throw;
    }
    blob.AssignMarkAt(mark + ownLength);
}

void CNeoPersist::DeleteFromFileWithBlob(ENeoBlob& blob)
{
    const uint32_t ownLength = NeoRoundToBlock(static_cast<uint32_t>(std::max(GetFileLength(CurrentFormat()), 0)));
    // The two are freed as one range only if the blob starts exactly where the object's rounded
    // length ends. The sum is made in 64 bits because in 32 bits 0xFFFFFFC0 + 64 would wrap to
    // zero.
    const bool shared = fMark != 0 && !blob.IsPinned() && blob.GetMark() != 0 && blob.GetSize() > 0 &&
                        uint64_t(blob.GetMark()) == uint64_t(fMark) + ownLength;
    if (!shared) {
        blob.DeleteFromFile();
        CNeoPersist::DeleteFromFile();
        return;
    }
    // Worked out before DeleteSharedSpace touches the blob; the single FreeFileSpace below then
    // covers both ranges.
    const uint32_t blobLength = NeoRoundToBlock(static_cast<uint32_t>(blob.GetSize()));
    blob.DeleteSharedSpace();
    NeoBusyGuard guard(this);
    FreeFileSpace(fMark, static_cast<int32_t>(ownLength + blobLength));
    SetDirty(kNeoDeleted);
    fMark = 0;
}

void CNeoPersist::SetMark(NeoMark newMark)
{
    // Only an object that already has file space can be moved; a first mark comes from AssignMark.
    if (fMark == 0)
        return;
    const NeoMark oldMark = fMark;
    fMark = newMark;
    SetDirty(kNeoChanged);
    // Freed last, so that whatever the freeing sets off already sees the object at its new mark.
    FreeFileSpace(oldMark, GetFileLength(CurrentFormat()));
}

void CNeoPersist::DeleteFromFile()
{
    NeoBusyGuard guard(this);
    if (fMark != 0) {
        const int32_t length = GetFileLength(CurrentFormat());
        // A plain object's space is freed at once. A node's space is first offered to
        // HoldNodeSpace and freed here only if that declines it.
        if (fNodeKind == kPlainObject || !HoldNodeSpace(fMark, length))
            FreeFileSpace(fMark, length);
    }
    // Comes before the mark is cleared, because SetDirty ignores even levels once the mark is
    // zero.
    SetDirty(kNeoDeleted);
    fMark = 0;
}

bool CNeoPersist::Revert()
{
    if (CNeoCollection* node = AsCollection())
        CNeoInode::ForgetEdgesAround(node);
    // Read before the object is made clean, since the choice between reading back and dropping the
    // mark depends on the old level.
    int16_t level = GetDirty();
    SetDirty(kNeoClean);
    CNeoDatabase* database = GetDatabase();
    // An object placed since the commit, written out ahead of it and changed again counts as
    // changed, yet the file it would be read back from ends before it: it is new, as a placed one
    // is (read back, a revert after a large change would stop reading past the end with -39).
    if (level == kNeoChanged && fMark != 0 && database != nullptr && database->GetStream() != nullptr &&
        uint64_t(fMark) + uint64_t(std::max(GetFileLength(CurrentFormat()), 0)) >
            uint64_t(database->GetStream()->GetPhysicalLength()))
        level = kNeoPlaced;
    if (fMark != 0 && fRefCnt >= 2 && level != kNeoPlaced && database != nullptr && database->GetStream() != nullptr) {
        // ReadObject sets the count to one, which would forget the other holders: an object with
        // three references must still have three afterwards.
        const int16_t references = fRefCnt;
        ReadObject(*database->GetStream(), NeoFourCC("obj "));
        fRefCnt = references;
    } else if (level == kNeoPlaced) {
        // A newly placed object has no earlier stored state to return to, so it simply loses its
        // mark, and false tells the caller so.
        fMark = 0;
        return false;
    } else if (IsDirty()) {
        // Clears the dirty level in the top four bits directly, without SetDirty, so the
        // database's count of dirty objects is lowered by hand.
        fFlags &= 0x0FFF;
        if (CNeoDatabase* current = CNeoDatabase::GetCurrent())
            current->AdjustDirtyCount(-1);
    }
    return fMark != 0 && fRefCnt > 1;
}

void CNeoPersist::SetID(NeoID id)
{
    CNeoDatabase* database = fMark != 0 ? GetDatabase() : nullptr;
    if (database == nullptr) {
        fID = id;
        return;
    }
    // The object must leave the indexes under its old ID and come back under the new one. Were fID
    // changed first, the old entries could no longer be found by the ID they were filed under.
    database->RemoveObject(this, false);
    fID = id;
    database->AddObject(this, false, nullptr);
}

void CNeoPersist::CopyFrom(const CNeoPersist* other)
{
    // Only these flags come from the other object; the busy state, dirty level and placement bits
    // stay this object's own.
    constexpr uint16_t copied = kNeoRoot | kNeoLeaf | kNeoTemporary | kNeoBool1 | kNeoBool2 | kNeoBool3;
    fFlags = static_cast<uint16_t>((fFlags & ~copied) | (other->fFlags & copied));
    SetID(other->fID);
    if (fVersion != other->fVersion)
        SetDirty(kNeoChanged);
}

NeoMark CNeoPersist::ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat)
{
    NeoRef self(this);
    if (fMark == 0)
        return 0;
    const int32_t oldLength = GetFileLength(oldFormat);
    const int32_t newLength = GetFileLength(newFormat);
    // Lengths are compared after rounding: if the old and the new form fill the same blocks, the
    // object stays put and zero says that it did not move.
    if (NeoRoundToBlock(static_cast<uint32_t>(oldLength)) == NeoRoundToBlock(static_cast<uint32_t>(newLength)))
        return 0;
    // Given back before the new allocation, so the old space may be used again for it.
    FreeFileSpace(fMark, oldLength);
    fMark = AllocateFileSpace(newLength);
    SetDirty(kNeoChanged);
    return fMark;
}

bool CNeoPersist::CanPurge(int32_t&)
{
    // One reference is the one Purge itself gives up; a second means somebody else still uses the
    // object.
    return !IsBusy() && fRefCnt < 2;
}

bool CNeoPersist::SpillForPurge()
{
    const int16_t level = GetDirty();
    // Exactly two references are expected, one of them held by the top transaction, whose Contains
    // is asked below. A third would mean the object is in use, and its bytes might still change.
    if ((level != kNeoPlaced && level != kNeoChanged) || fMark == 0 || IsBusy() || fRefCnt != 2)
        return false;
    CNeoDatabase* database = GetDatabase();
    if (database == nullptr || !database->CanSpill() || !database->GetTopTransaction()->Contains(this))
        return false;
    {
        NeoDatabaseScope scope(database);
        NeoBusyGuard busy(this);
        WriteObject(*database->GetStream(), NeoFourCC("obj "));
    }
    // The database stays changed until a commit makes the written bytes durable.
    database->MarkHeaderDirty();
    // Made clean only after the write: if WriteObject throws, the object stays dirty and its
    // change is not lost.
    SetDirty(kNeoClean);
    return true;
}

bool CNeoPersist::Purge(int32_t& wanted)
{
    if (IsDirty() || IsBusy() || fRefCnt != 1)
        return false;
    // This was the only reference, so the object is gone; from here on only the argument and the
    // shared purge state are used.
    Release();
    NeoPurgeState& state = NeoGetPurgeState();
    ++state.purgedCount;
    // Memory is measured at the 200th purge, and at 250, 300 and so on unless the count restarts.
    // With a starting level of 50000 and 1000 bytes wanted, 49000 or less in use sets wanted to
    // zero; otherwise the count restarts and the next check is 200 purges away.
    if (state.purgedCount >= 200 && (state.purgedCount - 200) % 50 == 0) {
        const size_t wantedBytes = wanted > 0 ? static_cast<size_t>(wanted) : 0;
        if (NeoBytesInUse() + wantedBytes <= state.levelAtStart)
            wanted = 0;
        else if (wanted != 0)
            state.purgedCount = 0;
    }
    return true;
}

void CNeoPersist::Release()
{
    if (--fRefCnt != 0) {
        // The one reference left may be that of the laundry. A deleted object without file space
        // has nothing left to write, so it need not wait there for the commit.
        if (fRefCnt == 1 && fLaundryTag != 0 && GetDirty() == kNeoDeleted && fMark == 0)
            DropFromLaundry();  // may destroy the object
        return;
    }
    // Told while the object is still whole, so the parent can drop its link before the memory
    // goes.
    if (fParent != nullptr)
        fParent->ReleaseChild(this);
    delete this;
}

void CNeoPersist::DropFromLaundry()
{
    // Removing half of a store's records kept every removed one, its bytes loaded, until a purge
    // let go of them: at 10^5 records of 64 bytes that was most of the 8 MiB budget, and the
    // purges it made wrote out index leaves and new records early to make room. Only while the
    // database is at rest (as for spills): in the middle of filing or a commit the object may
    // still be in use by whoever removed it.
    CNeoDatabase* database = GetDatabase();
    if (database == nullptr || !database->CanSpill())
        return;
    // This may release the last reference, so nothing of the object is touched afterwards; the
    // database pointer is a local for that reason.
    if (database->GetTopTransaction()->DropDeletedObject(this))
        database->MarkHeaderDirty();  // the database stays changed until the next commit
}

void CNeoPersist::SetDirty(int16_t level)
{
    // Every change of an index node comes here: the edges inner nodes keep of their children must
    // not outlive it. Made clean, a node holds what it held (written out ahead of its commit), or
    // is reverted, which forgets them itself.
    if (level != kNeoClean)
        if (CNeoCollection* node = AsCollection())
            CNeoInode::ForgetEdgesAround(node);
    // An object without file space takes only odd levels, so level 2 is dropped for it. Setting
    // the level it already has does nothing, which keeps repeated changes cheap.
    if ((fMark == 0 && (level & 1) == 0) || GetDirty() == level)
        return;
    CNeoDatabase* database = GetDatabase();
    if (database == nullptr) {
        // With no database to tell, the level is kept in the object's own flags alone.
        SetDirtyBits(level);
        return;
    }
    database->SetDirty(this, level);
}

CNeoPersist* NeoFindByID(CNeoDatabase* database, NeoClassID classID, NeoID id, bool subclasses, int32_t option1,
                         int32_t option2, int32_t option3)
{
    // A null database stands for the current one; if there is none either, the answer is null, not
    // an exception.
    if (database == nullptr)
        database = CNeoDatabase::GetCurrent();
    if (database == nullptr)
        return nullptr;
    return database->FindObjectByID(classID, id, subclasses, option1, option2, option3);
}

CNeoPersist* NeoFind(CNeoDatabase* database, NeoClassID classID, CNeoSelect* select, bool subclasses,
                     int32_t option1, int32_t option2, int32_t option3)
{
    if (database == nullptr)
        database = CNeoDatabase::GetCurrent();
    if (database == nullptr)
        return nullptr;
    return database->FindObject(classID, select, subclasses, option1, option2, option3);
}

bool NeoIsLeafAt(NeoMark mark)
{
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (database == nullptr || database->GetStream() == nullptr)
        throw CException(kNeoErrNotDatabase);
    CNeoFileStream* stream = database->GetStream();
    // Looks only at the stored flags, the first two bytes of an object, without building the node.
    // The low byte comes first, so 0x80 in the first byte is bit 0x0080 of the flags word: bytes
    // 0x80 0x00 answer true.
    stream->FillReadBuffer(mark, 0);
    unsigned char bytes[2] = {};
    stream->ReadChunk(bytes, 2);
    return (bytes[0] & 0x80) != 0;
}
