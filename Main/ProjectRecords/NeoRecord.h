// TNeoRecord: what every stored project record does the same way over the object store. A record
// class names its blobs and part lists and gives its layout (RecordLayouts.h); this base reads and
// writes the layout of the record version (the kind of the stream's format: 1, 2 or 3), answers
// the stream length from the same layout, and hands every storage event (placing, committing,
// deleting, reverting, purging) to each blob and part list.
//
// A record class provides:
//   template <class Io> void Transfer(Io& io, int version);   its fields after the header
//   template <class F> void ForEachBlob(F f);                  every blob field, in layout order
//   template <class F> void ForEachPartList(F f);              every part list
//   std::uint32_t Reserve(int version) const;                  bytes reserved beyond the fields
//   void AfterRead(int version); void BeforeWrite(int version);
#pragma once

#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/ENeoBlob.h"
#include "Main/ObjectStore/NeoRef.h"
#include "Main/ProjectRecords/NeoRecordIo.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <cstdint>
#include <string>

// All of a blob's bytes; none when it cannot be read.
inline std::string BlobBytes(ENeoBlob& blob)
{
    std::string bytes(std::size_t(std::max(blob.GetSize(), 0)), '\0');
    if (!bytes.empty() && !blob.ReadBytes(0, blob.GetSize(), bytes.data()))
        bytes.clear();
    return bytes;
}

// Up to `count` bytes of a blob from `offset`, as many as it holds; nothing for a range that
// starts outside it.
inline void ReadBlobRange(ENeoBlob& blob, std::int32_t offset, std::int32_t count, void* out)
{
    if (offset < 0 || count <= 0 || offset >= blob.GetSize())
        return;
    (void)blob.ReadBytes(offset, std::min(count, blob.GetSize() - offset), out);
}

// The record version a format stands for: its kind (the project kind of the database).
inline int RecordVersionOf(const CNeoFormat* format)
{
    return format ? static_cast<int>(format->fKind) : 0;
}

template <class Derived>
class TNeoRecord : public CNeoPersist {
public:
    int32_t GetFileLength(const CNeoFormat* format) const override
    {
        auto& self = const_cast<Derived&>(static_cast<const Derived&>(*this));
        const int version = RecordVersionOf(format);
        LengthCounter counter(static_cast<std::uint32_t>(ENeoBlob::GetReferenceLength(format)),
                              Derived::PartListLength(format));
        self.Transfer(counter, version);
        return CNeoPersist::GetFileLength(format) + static_cast<int32_t>(counter.Length())
               + static_cast<int32_t>(self.Reserve(version));
    }

    void ReadObject(CNeoStream& stream, NeoTag tag) override
    {
        CNeoPersist::ReadObject(stream, tag);
        const int version = RecordVersionOf(stream.GetReadFormat());
        NeoRecordIo::Reader reader(stream);
        Self().Transfer(reader, version);
        Self().AfterRead(version);
    }

    void WriteObject(CNeoStream& stream, NeoTag tag) override
    {
        const int version = RecordVersionOf(stream.GetWriteFormat());
        Self().BeforeWrite(version);
        CNeoPersist::WriteObject(stream, tag);
        NeoRecordIo::Writer writer(stream);
        Self().Transfer(writer, version);
    }

    // A part list's tree that gains or loses a level names its new root to the list's owner, this
    // record; the list must hear of it, or it keeps the old root, which the tree then frees.
    bool RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot) override
    {
        bool taken = false;
        Self().ForEachPartList([&](auto& list) { taken = taken || list.RootReplaced(oldRoot, newRoot); });
        return taken || CNeoPersist::RootReplaced(oldRoot, newRoot);
    }

    bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep) override
    {
        bool moved = false;
        Self().ForEachBlob([&](ENeoBlob& blob) { moved = blob.Commit(force, relocate) || moved; });
        Self().ForEachPartList([&](auto& list) { moved = list.Commit(stream, force, relocate, deep) || moved; });
        return CNeoPersist::Commit(stream, force || moved, relocate, deep) || moved;
    }

    void AssignMark() override
    {
        CNeoPersist::AssignMark();
        Self().ForEachBlob([](ENeoBlob& blob) { blob.AssignMark(); });
        Self().ForEachPartList([](auto& list) { list.AssignMark(); });
    }

    void DeleteFromFile() override
    {
        Self().ForEachBlob([](ENeoBlob& blob) {
            blob.Lock();
            blob.DeleteFromFile();
        });
        Self().ForEachPartList([](auto& list) { list.DeleteFromFile(); });
        CNeoPersist::DeleteFromFile();
    }

    bool Revert() override
    {
        Self().ForEachBlob([](ENeoBlob& blob) { blob.Revert(); });
        Self().ForEachPartList([](auto& list) { list.Revert(); });
        return CNeoPersist::Revert();
    }

    void SetID(NeoID id) override
    {
        if (fMark == 0) {
            CNeoPersist::SetID(id);
            return;
        }
        // Refiling a stored record under a new ID must not move or free its blobs' bytes.
        std::vector<std::pair<ENeoBlob*, bool>> pinned;
        Self().ForEachBlob([&](ENeoBlob& blob) { pinned.emplace_back(&blob, blob.SetPinned(true)); });
        try {
            CNeoPersist::SetID(id);
        } catch (...) {
            for (auto& [blob, was] : pinned)
                blob->SetPinned(was);
            throw;
        }
        for (auto& [blob, was] : pinned)
            blob->SetPinned(was);
    }

    bool CanPurge(int32_t& wanted) override { return PurgeParts(wanted) && CNeoPersist::CanPurge(wanted); }
    bool Purge(int32_t& wanted) override { return PurgeParts(wanted) && CNeoPersist::Purge(wanted); }

    // No part lists unless the record class says otherwise.
    template <class F> void ForEachPartList(F) {}
    static std::uint32_t PartListLength(const CNeoFormat*) { return 0; }
    std::uint32_t Reserve(int) const { return 0; }
    void AfterRead(int) {}
    void BeforeWrite(int) {}

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    bool PurgeParts(int32_t& wanted)
    {
        bool all = true;
        Self().ForEachBlob([&](ENeoBlob& blob) { all = blob.Purge(wanted) && all; });
        Self().ForEachPartList([&](auto& list) { all = list.Purge(wanted) && all; });
        return all;
    }
};

// The stored record of class Record::kClassID with the ID, or the first one stored when the ID is
// 0, held; empty without a database or such a record, or when what is found is not a Record.
template <class Record>
TNeoRef<Record> FindStoredRecord(CNeoDatabase* database, NeoID id = 0)
{
    if (!database)
        return {};
    CNeoPersist* found = id != 0 ? database->FindObjectByID(Record::kClassID, id, false)
                                 : database->FindObject(Record::kClassID, nullptr, false, 0, 0, -1);
    if (auto* record = dynamic_cast<Record*>(found))
        return TNeoRef<Record>::Adopt(record);
    if (found)
        found->Release();
    return {};
}
