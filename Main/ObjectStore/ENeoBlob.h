// ENeoBlob: variable-length bytes embedded in a persistent object. The owner's stored form holds
// only a reference (mark in the format's mark width, then the size as a long); the bytes live in
// a block of their own (the size rounded up to 8), loaded on first use, counted against the
// store's memory budget, written back when changed and freed when the owner leaves the file.
//
// States: empty (size 0) -> resident only (bytes, no mark) -> AssignMark -> stored (mark, maybe
// resident, clean or dirty). Locked bytes cannot be purged or moved; pinned space cannot be
// freed or taken.
#pragma once

#include "Main/ObjectStore/NeoTypes.h"

#include <cstdint>

class CNeoDatabase;
class CNeoFormat;
class CNeoPersist;
class CNeoStream;

class ENeoBlob {
public:
    enum : uint8_t { kValid = 1, kPinned = 2, kInHandle = 4, kDirty = 8, kLocked = 16 };

    ENeoBlob() = default;
    ENeoBlob(const ENeoBlob&) = delete;
    ENeoBlob& operator=(const ENeoBlob&) = delete;
    ~ENeoBlob();

    void Init(CNeoPersist* owner, bool inHandle);

    int32_t GetSize() const { return fSize; }
    NeoMark GetMark() const { return fMark; }
    bool IsDirty() const { return (fFlags & kDirty) != 0; }
    bool IsLocked() const { return (fFlags & kLocked) != 0; }
    bool IsPinned() const { return (fFlags & kPinned) != 0; }
    bool IsInHandle() const { return (fFlags & kInHandle) != 0; }
    bool IsResident() const { return fData != nullptr; }
    bool SetLocked(bool locked);
    bool SetPinned(bool pinned);
    CNeoPersist* GetOwner() const { return fOwner; }
    CNeoDatabase* GetDatabase() const;
    // Marks the bytes changed and the owner changed (level 2).
    void SetDirty(bool dirty);

    // The bytes, loaded from the file when needed; null when there are none.
    void* Lock();
    void Unload();
    // Adopts buffer (from malloc) as the blob's n bytes; frees or keeps file space as needed.
    void SetSize(void* buffer, int32_t n);
    // Copies n bytes from source into a new block and adopts it.
    void SetData(const void* source, int32_t n, bool sourceIsHandle);
    // Copies up to n bytes from offset without loading the whole blob; false when size is 0 or
    // offset is at or past the end.
    bool ReadBytes(int32_t offset, int32_t n, void* destination);
    // The reference from a container stream (bytes stay on disk), or the bytes inline.
    void ReadFrom(CNeoStream& stream, NeoTag tag);
    // The reference, then the bytes at the blob's mark when they changed. Bytes are written even
    // while the blob is locked: leaving them out made a save report success without them.
    void WriteTo(CNeoStream& stream, NeoTag tag);
    // Forces or relocates the bytes; true when they were moved lower in the file.
    bool Commit(bool force, bool relocate);
    void AssignMark();
    // The rounded length AssignMark would allocate now; 0 when it would allocate nothing.
    uint32_t SpaceWanted() const;
    // AssignMark with space its owner allocated together with its own (CNeoPersist::AssignMarkWithBlob).
    void AssignMarkAt(NeoMark mark);
    void DeleteFromFile();
    // DeleteFromFile when the owner gives back the block the two share: the bytes are loaded and
    // the mark forgotten, the space freed by the owner.
    void DeleteSharedSpace();
    void Revert();
    void CopyFrom(const ENeoBlob& other);
    bool Purge(int32_t& wanted);
    static int32_t GetReferenceLength(const CNeoFormat* format);

    // Sets the locked or pinned bit for a scope and restores it at the end.
    class LockGuard {
    public:
        explicit LockGuard(ENeoBlob& blob) : fBlob(blob), fWas(blob.SetLocked(true)) {}
        ~LockGuard() { fBlob.SetLocked(fWas); }
        LockGuard(const LockGuard&) = delete;
        LockGuard& operator=(const LockGuard&) = delete;

    private:
        ENeoBlob& fBlob;
        bool fWas;
    };
    class PinGuard {
    public:
        explicit PinGuard(ENeoBlob& blob) : fBlob(blob), fWas(blob.SetPinned(true)) {}
        ~PinGuard() { fBlob.SetPinned(fWas); }
        PinGuard(const PinGuard&) = delete;
        PinGuard& operator=(const PinGuard&) = delete;

    private:
        ENeoBlob& fBlob;
        bool fWas;
    };

protected:
    CNeoPersist* fOwner = nullptr;  // not counted
    uint8_t fFlags = 0;
    NeoMark fMark = 0;
    int32_t fSize = 0;
    void* fData = nullptr;
};

// ENeoString: a blob holding a NUL-terminated text; size = text length + 1, or 0 when empty.
class ENeoString : public ENeoBlob {
public:
    explicit ENeoString(CNeoPersist* owner = nullptr) { Init(owner, false); }
    explicit ENeoString(const char* text);

    void Assign(const char* text);
    void Assign(const ENeoString& other);
    void Append(char character);
    void Append(const char* text);
    void Append(const ENeoString& other);
    // The text (loading it), or "" when empty.
    const char* CString();
    char* TextAt(int32_t offset);
    bool IsEqual(ENeoString& other);
};

// A heap block of max(na,0)+max(nb,0)+1 bytes holding a then b and a zero byte; null when empty.
char* ConcatBytes(const void* a, int32_t na, const void* b, int32_t nb, int32_t& n);
int CompareTexts(const void* a, int32_t na, const void* b, int32_t nb);
