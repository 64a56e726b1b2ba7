// CNeoContainerStream: the typed stream over a container of objects (a database file). Values
// are big-endian (CNeoStream's encoding); counted lists keep a 2-byte count before their items;
// stored selects begin with a header of kind code, relations mask and type.
#pragma once

#include "Main/ObjectStore/CNeoStream.h"

class CNeoDatabase;

class CNeoContainerStream : public CNeoStream {
public:
    static constexpr int kMaxOpenLists = 9;

    // Creator, type and length come from the database.
    explicit CNeoContainerStream(CNeoDatabase* database);

    bool IsContainer() const override { return true; }
    virtual bool IsReadOnly() const { return fReadOnly; }
    uint32_t GetCreator() const override { return fCreator; }
    void SetCreator(uint32_t creator) override { fCreator = creator; }
    uint32_t GetFileType() const override { return fFileType; }
    void SetFileType(uint32_t type) override { fFileType = type; }
    void SetLength(NeoMark length, bool physical) override;

    // Lists: a writer's BeginList leaves a 2-byte placeholder that EndList fills with the count
    // of nested lists begun inside it; a reader's BeginList reads the count. At most 9 lists
    // are open at once; a tenth, or an EndList without a list, throws 28787.
    void BeginList() override;
    void EndList() override;
    void EndSelect() override { EndList(); }
    int16_t GetListCount() const override;
    bool ListHasItems() const override { return GetListCount() > 0; }
    bool NextListItem() override;
    NeoTag GetListTag() const override;
    NeoTag PeekTag() override;
    void BeginSelect(int32_t kindCode, int32_t mask, NeoTag type, bool matchAny) override;
    void BeginElement(int32_t kindCode) override;
    bool ReadSelectHeader(int32_t& kindCode, int32_t& mask, NeoTag& type) override;

    void Prefetch(CNeoPersist* object, NeoTag tag = kNeoNullTag) override;
    void SeekObject(CNeoPersist* object, NeoTag tag = kNeoNullTag) override;

    void ReadChunk(void* buffer, size_t count, NeoTag tag = kNeoNullTag) override;
    void WriteChunk(const void* buffer, size_t count, NeoTag tag = kNeoNullTag) override;

    // Positions the stream at position and loads count bytes (0: up to the next 1 KiB
    // boundary past 3 KiB) ahead of reading.
    virtual void FillReadBuffer(NeoMark position, size_t count);
    // Raw bytes at the current mark; the mark is not moved.
    virtual void RawRead(void* buffer, size_t count) = 0;
    virtual void RawWrite(const void* buffer, size_t count) = 0;

protected:
    struct ListEntry {
        int16_t count = 0;
        NeoMark position = 0;
        int16_t index = 0;
        NeoTag tag = NeoFourCC("list");
    };

    bool fReadOnly = false;
    uint32_t fCreator = 0;
    uint32_t fFileType = 0;
    NeoMark fPhysicalLength = 0;
    bool fWriting = false;  // the last transfer was a write: lists begin by writing a count
    int16_t fListTop = 0;
    ListEntry fLists[kMaxOpenLists + 1];
};
