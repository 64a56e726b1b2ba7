// Blobs and strings embedded in persistent objects.
#include "Main/ObjectStore/ENeoBlob.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoFreeSpace.h"
#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "Main/ObjectStore/NeoTextCompare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

ENeoBlob::~ENeoBlob()
{
    if (fFlags & kValid)
        Unload();
    fOwner = nullptr;
}

void ENeoBlob::Init(CNeoPersist* owner, bool inHandle)
{
    fOwner = owner;
    fData = nullptr;
    fMark = 0;
    fSize = 0;
    fFlags = static_cast<uint8_t>(kValid | (inHandle ? kInHandle : 0));
}

bool ENeoBlob::SetLocked(bool locked)
{
    const bool previous = IsLocked();
    fFlags = locked ? (fFlags | kLocked) : (fFlags & ~kLocked);
    return previous;
}

bool ENeoBlob::SetPinned(bool pinned)
{
    const bool previous = IsPinned();
    fFlags = pinned ? (fFlags | kPinned) : (fFlags & ~kPinned);
    return previous;
}

CNeoDatabase* ENeoBlob::GetDatabase() const
{
    return fOwner != nullptr ? fOwner->GetDatabase() : nullptr;
}

void ENeoBlob::SetDirty(bool dirty)
{
    fFlags = dirty ? (fFlags | kDirty) : (fFlags & ~kDirty);
    if (dirty && fOwner != nullptr) {
        NeoDatabaseScope scope(fOwner->GetDatabase());
        fOwner->SetDirty(kNeoChanged);
    }
}

void* ENeoBlob::Lock()
{
    if (fData == nullptr && fMark != 0 && fSize != 0) {
        CNeoDatabase* database = GetDatabase();
        if (database == nullptr || database->GetStream() == nullptr)
            throw CException(kNeoErrNotDatabase);
        NeoBusyGuard busy(fOwner);
        int32_t size = fSize;
        fData = database->GetStream()->ReadBlob(fMark, size, IsInHandle(), kNeoNullTag);
        fSize = size;
    }
    return fData;
}

void ENeoBlob::Unload()
{
    if (fData == nullptr)
        return;
    NeoReleaseResident(static_cast<size_t>(fSize));
    std::free(fData);
    fData = nullptr;
}

void ENeoBlob::SetSize(void* buffer, int32_t n)
{
    LockGuard lock(*this);
    const int32_t oldSize = fSize;
    if (fData != nullptr) {
        if (fData != buffer)
            std::free(fData);
        NeoReleaseResident(static_cast<size_t>(oldSize));
        fData = nullptr;
    }
    bool keptSpace = false;
    if (fMark != 0 && oldSize != 0) {
        if (n == oldSize) {
            keptSpace = true;
        } else {
            FreeFileSpace(fMark, oldSize);
            fMark = 0;
            fSize = 0;
            SetDirty(true);
        }
    }
    try {
        NeoReserveResident(static_cast<size_t>(std::max(n, 0)));
    } catch (...) {
        std::free(buffer);
        fSize = keptSpace ? oldSize : 0;
        throw;
    }
    fData = buffer;
    fSize = n;
    SetDirty(true);
    if (fOwner != nullptr && fOwner->fMark != 0 && !keptSpace && n > 0) {
        CNeoDatabase* database = GetDatabase();
        NeoDatabaseScope scope(database);
        fMark = AllocateFileSpace(n);
    }
}

void ENeoBlob::SetData(const void* source, int32_t n, bool)
{
    void* copy = n > 0 ? ThrowIfNil(std::malloc(static_cast<size_t>(n))) : nullptr;
    if (n > 0)
        std::memcpy(copy, source, static_cast<size_t>(n));
    SetSize(copy, std::max(n, 0));
}

bool ENeoBlob::ReadBytes(int32_t offset, int32_t n, void* destination)
{
    if (fSize <= 0 || offset < 0 || offset >= fSize || n <= 0)
        return false;
    const int32_t count = std::min(n, fSize - offset);
    if (fData != nullptr) {
        std::memcpy(destination, static_cast<const char*>(fData) + offset, static_cast<size_t>(count));
        return true;
    }
    CNeoDatabase* database = GetDatabase();
    if (database == nullptr || database->GetStream() == nullptr)
        return false;
    CNeoStream& stream = *database->GetStream();
    const NeoMark saved = stream.GetMark();
    stream.SetMark(fMark + static_cast<NeoMark>(offset));
    stream.ReadChunk(destination, static_cast<size_t>(count));
    stream.SetMark(saved);
    return true;
}

void ENeoBlob::ReadFrom(CNeoStream& stream, NeoTag tag)
{
    if (stream.IsContainer()) {
        Unload();
        fMark = stream.ReadMark(NeoFourCC("BBmk"));
        fSize = stream.ReadLong(NeoFourCC("BBIn"));
        // A reference from the file: negative sizes and bytes past the end are damage.
        if (fSize < 0 || (fMark == 0 && fSize != 0) ||
            uint64_t(fMark) + uint64_t(fSize) > uint64_t(stream.GetPhysicalLength())) {
            const NeoMark badMark = fMark;
            fMark = 0;
            fSize = 0;
            throw CException(kNeoErrNotDatabase, static_cast<int32_t>(badMark));
        }
        fFlags &= ~kDirty;
        return;
    }
    int32_t size = fSize;
    void* bytes = stream.ReadBlob(fMark, size, IsInHandle(), tag);
    if (bytes != nullptr) {
        NeoReleaseResident(static_cast<size_t>(size));  // SetSize counts them again
        SetSize(bytes, size);
    }
}

void ENeoBlob::WriteTo(CNeoStream& stream, NeoTag tag)
{
    if (stream.IsContainer()) {
        stream.WriteMark(fMark, NeoFourCC("BBmk"));
        stream.WriteLong(fSize, NeoFourCC("BBIn"));
        if (!IsDirty())
            return;
    }
    void* bytes = Lock();
    if (bytes == nullptr)
        return;
    if (fMark != 0 || !stream.IsContainer()) {
        LockGuard lock(*this);
        stream.WriteChunkAt(bytes, fMark, static_cast<size_t>(fSize), tag);
        if (stream.IsContainer())
            fFlags &= ~kDirty;
    }
}

bool ENeoBlob::Commit(bool force, bool relocate)
{
    if (IsLocked() || fMark == 0 || (!force && !IsDirty()))
        return false;
    if (force) {
        Lock();
        fFlags |= kDirty;
    }
    LockGuard lock(*this);
    if (relocate) {
        const NeoMark found = FindFreeSpace(fSize, fMark, kFirstFit);
        if (found != 0) {
            FreeFileSpace(fMark, fSize);
            fMark = found;
            fFlags |= kDirty;
            return true;
        }
    }
    return false;
}

void ENeoBlob::AssignMark()
{
    if (IsPinned() || fData == nullptr)
        return;
    NeoBusyGuard busy(fOwner);
    if (fMark == 0 && fSize > 0)
        fMark = AllocateFileSpace(fSize);
    fFlags |= kDirty;
}

uint32_t ENeoBlob::SpaceWanted() const
{
    if (IsPinned() || fData == nullptr || fMark != 0 || fSize <= 0)
        return 0;
    return NeoRoundToBlock(static_cast<uint32_t>(fSize));
}

void ENeoBlob::AssignMarkAt(NeoMark mark)
{
    fMark = mark;
    fFlags |= kDirty;
}

void ENeoBlob::DeleteSharedSpace()
{
    Lock();
    fMark = 0;
}

void ENeoBlob::DeleteFromFile()
{
    if (IsPinned() || fMark == 0)
        return;
    Lock();
    FreeFileSpace(fMark, fSize);
    fMark = 0;
}

void ENeoBlob::Revert()
{
    fFlags &= ~kDirty;
    if (fMark != 0) {
        Unload();
        fSize = 0;
    }
}

void ENeoBlob::CopyFrom(const ENeoBlob& other)
{
    auto& source = const_cast<ENeoBlob&>(other);
    const void* sourceBytes = source.Lock();
    const int32_t size = source.GetSize();
    if (size == fSize && size > 0) {
        void* bytes = Lock();
        if (bytes != nullptr && sourceBytes != nullptr && bytes != sourceBytes)
            std::memmove(bytes, sourceBytes, static_cast<size_t>(size));
        SetDirty(true);
        return;
    }
    SetSize(nullptr, 0);
    if (size <= 0 || sourceBytes == nullptr)
        return;
    void* copy = ThrowIfNil(std::malloc(static_cast<size_t>(size)));
    std::memcpy(copy, sourceBytes, static_cast<size_t>(size));
    SetSize(copy, size);
}

bool ENeoBlob::Purge(int32_t& wanted)
{
    if (fData == nullptr)
        return true;
    if (IsDirty() || IsLocked() || IsPinned())
        return false;
    Unload();
    const NeoPurgeState& state = NeoGetPurgeState();
    const size_t wantedBytes = wanted > 0 ? static_cast<size_t>(wanted) : 0;
    if (state.levelAtStart >= wantedBytes && state.levelAtStart - wantedBytes >= NeoBytesInUse())
        wanted = 0;
    return true;
}

int32_t ENeoBlob::GetReferenceLength(const CNeoFormat* format)
{
    return (format != nullptr ? format->fMarkWidth : 4) + 4;
}

char* ConcatBytes(const void* a, int32_t na, const void* b, int32_t nb, int32_t& n)
{
    na = std::max(na, 0);
    nb = std::max(nb, 0);
    n = na + nb;
    if (n == 0)
        return nullptr;
    auto* block = static_cast<char*>(ThrowIfNil(std::malloc(static_cast<size_t>(n) + 1)));
    if (na > 0 && a != nullptr)
        std::memcpy(block, a, static_cast<size_t>(na));
    if (nb > 0 && b != nullptr)
        std::memcpy(block + na, b, static_cast<size_t>(nb));
    block[n] = '\0';
    return block;
}

int CompareTexts(const void* a, int32_t na, const void* b, int32_t nb)
{
    if (na <= 0 && nb <= 0)
        return 0;
    if (na <= 0)
        return -1;
    if (nb <= 0)
        return 1;
    return NeoCompareText(a, static_cast<size_t>(na), b, static_cast<size_t>(nb));
}

ENeoString::ENeoString(const char* text)
{
    Init(nullptr, false);
    if (text != nullptr && *text != '\0')
        Assign(text);
}

namespace {

// The text length of a string's bytes (size - 1), or 0 when empty.
int32_t TextLength(ENeoString& string)
{
    return string.GetSize() > 0 ? string.GetSize() - 1 : 0;
}

} // namespace

void ENeoString::Assign(const char* text)
{
    int32_t n = 0;
    char* block = ConcatBytes(text, text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0, nullptr, 0, n);
    SetSize(block, block != nullptr ? n + 1 : 0);
}

void ENeoString::Assign(const ENeoString& other)
{
    auto& source = const_cast<ENeoString&>(other);
    int32_t n = 0;
    char* block = ConcatBytes(source.CString(), TextLength(source), nullptr, 0, n);
    SetSize(block, block != nullptr ? n + 1 : 0);
}

void ENeoString::Append(char character)
{
    int32_t n = 0;
    char* block = ConcatBytes(CString(), TextLength(*this), &character, 1, n);
    SetSize(block, block != nullptr ? n + 1 : 0);
}

void ENeoString::Append(const char* text)
{
    int32_t n = 0;
    char* block = ConcatBytes(CString(), TextLength(*this), text,
                              text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0, n);
    SetSize(block, block != nullptr ? n + 1 : 0);
}

void ENeoString::Append(const ENeoString& other)
{
    auto& source = const_cast<ENeoString&>(other);
    int32_t n = 0;
    char* block = ConcatBytes(CString(), TextLength(*this), source.CString(), TextLength(source), n);
    SetSize(block, block != nullptr ? n + 1 : 0);
}

const char* ENeoString::CString()
{
    if (fSize <= 0)
        return "";
    const auto* text = static_cast<const char*>(Lock());
    return text != nullptr ? text : "";
}

char* ENeoString::TextAt(int32_t offset)
{
    return static_cast<char*>(Lock()) + offset;
}

bool ENeoString::IsEqual(ENeoString& other)
{
    if (fSize != other.fSize)
        return false;
    LockGuard lockThis(*this);
    LockGuard lockOther(other);
    return CompareTexts(CString(), TextLength(*this), other.CString(), TextLength(other)) == 0;
}
