// The free-space tree's nodes and the merging placement of released blocks.
#include "Main/ObjectStore/CNeoFreeList.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoFreeSpace.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoSelect.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoPreparedKey.h"
#include "Main/ObjectStore/NeoRef.h"

#include "Platform/Endian.h"

#include <algorithm>
#include <cstring>

namespace {

const NeoRegisterClass kFreeListRegistration(CNeoFreeList::kClassID, [] {
    new CNeoMetaClass(CNeoFreeList::kClassID, 0, "CNeoFreeList", &CNeoFreeList::Create, nullptr, kNeoNullTag);
});

uint64_t EndOf(const CNeoFreeList::Entry& entry)
{
    return uint64_t(entry.mark) + entry.length;
}

// Keeps the current database's summary of free blocks in step with an entry leaving or joining.
void Forget(const CNeoFreeList::Entry& entry)
{
    NeoFreeBlockIndex& index = CNeoDatabase::GetCurrent()->GetFreeBlockIndex();
    if (index.fComplete)
        index.Remove(entry.mark, entry.length);
}

void Remember(const CNeoFreeList::Entry& entry)
{
    NeoFreeBlockIndex& index = CNeoDatabase::GetCurrent()->GetFreeBlockIndex();
    if (index.fComplete)
        index.Add(entry.mark, entry.length);
}

// The bytes a mark takes in the stored entries: 4, or 8 when the format's marks are wider (the
// high four then zero, as CNeoStream writes and skips them).
size_t MarkBytes(const CNeoFormat* format)
{
    return format != nullptr && format->fMarkWidth > 4 ? 8 : 4;
}
constexpr size_t kStoredEntriesBytes = 32 * 2 * 8;

// Records a new root of the free-space tree handed back by an insertion or removal.
void RecordRoot(CNeoCollection* newRoot)
{
    if (newRoot != nullptr)
        CNeoDatabase::GetCurrent()->SetFreeListRoot(newRoot);
}

} // namespace

CNeoFreeList::CNeoFreeList(int16_t count) : CNeoNode(count, true, nullptr)
{
    fID = kClassID;
}

int32_t CNeoFreeList::GetFileLength(const CNeoFormat* format) const
{
    const int32_t markWidth = format != nullptr ? format->fMarkWidth : 4;
    return CNeoNode::GetFileLength(format) + 64 * markWidth;
}

void CNeoFreeList::ReadObject(CNeoStream& stream, NeoTag tag)
{
    CNeoNode::ReadObject(stream, tag);
    // The database's length, not the bytes written so far: space handed to objects not yet written
    // lies past those, and so may a block released there before the commit.
    const NeoMark fileLength = std::max(stream.GetLength(), stream.GetPhysicalLength());
    // The file stream gives the entries in one read, as the key indexes' leaves take theirs:
    // a value at a time was two calls a block, some seventy a leaf.
    const bool whole = stream.GetStreamKind() == NeoFourCC("file");
    const size_t markBytes = MarkBytes(stream.GetReadFormat());
    unsigned char bytes[kStoredEntriesBytes];
    if (whole)
        stream.ReadChunk(bytes, static_cast<size_t>(fCount) * 2 * markBytes);
    for (int16_t i = 0; i < fCount; ++i) {
        Entry& entry = fEntries[i];
        if (whole) {
            const unsigned char* stored = bytes + static_cast<size_t>(i) * 2 * markBytes;
            entry.mark = LoadBigEndian32(stored);
            entry.length = LoadBigEndian32(stored + markBytes);
        } else {
            entry.mark = stream.ReadMark();
            entry.length = stream.ReadMark();
        }
        // A free block lies inside the file, after the header, in whole 8-byte blocks, and after
        // the block before it; anything else would hand out space that is in use.
        const bool ordered = i == 0 || entry.mark > EndOf(fEntries[i - 1]);
        if (entry.mark < 256 || entry.length == 0 || entry.length % 8 != 0 || EndOf(entry) > fileLength || !ordered)
            throw CException(kNeoErrNotDatabase, static_cast<int32_t>(fMark));
    }
}

void CNeoFreeList::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoNode::WriteObject(stream, tag);
    // As read: a purge spills a free-list leaf in one write to the file stream. Other streams
    // take the values one by one, as they may name each.
    if (stream.GetStreamKind() != NeoFourCC("file")) {
        for (int16_t i = 0; i < fCount; ++i) {
            stream.WriteMark(fEntries[i].mark);
            stream.WriteMark(fEntries[i].length);
        }
        return;
    }
    // A mark wider than 4 bytes is its 4 bytes and zeros, as CNeoStream::WriteMark writes it.
    static_assert(sizeof fEntries / sizeof fEntries[0] * 2 * 8 <= kStoredEntriesBytes);
    const size_t markBytes = MarkBytes(stream.GetWriteFormat());
    unsigned char bytes[kStoredEntriesBytes] = {};
    for (int16_t i = 0; i < fCount; ++i) {
        unsigned char* stored = bytes + static_cast<size_t>(i) * 2 * markBytes;
        StoreBigEndian32(stored, fEntries[i].mark);
        StoreBigEndian32(stored + markBytes, fEntries[i].length);
    }
    stream.WriteChunk(bytes, static_cast<size_t>(fCount) * 2 * markBytes);
}

bool CNeoFreeList::GetEntryValue(int16_t index, NeoTag tag, NeoTag type, void* value)
{
    if (tag != NeoFourCC("mard") || index < 0 || index >= fCount)
        return false;
    const uint32_t mark = fEntries[index].mark;
    if (type == NeoFourCC("ulng") || type == NeoFourCC("long")) {
        std::memcpy(value, &mark, 4);
        return true;
    }
    NeoConvertValue(&mark, NeoFourCC("ulng"), value, type);
    return true;
}

void CNeoFreeList::SetEntry(int16_t index, const void* source, bool)
{
    std::memcpy(&fEntries[index], source, sizeof(Entry));
}

CNeoCollection* CNeoFreeList::InsertEntry(int16_t index, const void* entry, bool fromObject)
{
    constexpr int16_t capacity = sizeof fEntries / sizeof fEntries[0];
    if (fCount >= capacity || GetIterators() != nullptr || index < 0 || index > fCount || GetCapacity() != capacity)
        return CNeoNode::InsertEntry(index, entry, fromObject);
    // As CNeoNode::InsertEntry without a split: the entries move up, the cursor with them, and
    // the leaf is changed while busy.
    NeoBusyGuard busy(this);
    const auto newCount = static_cast<int16_t>(fCount + 1);
    std::memmove(&fEntries[index + 1], &fEntries[index], sizeof(Entry) * static_cast<size_t>(fCount - index));
    std::memcpy(&fEntries[index], entry, sizeof(Entry));
    fCount = static_cast<uint8_t>(newCount);
    if (newCount != 1 && index <= fCursor && fCursor < newCount - 1)
        ++fCursor;
    SetDirty(kNeoChanged);
    return nullptr;
}

CNeoCollection* CNeoFreeList::RemoveEntry(int16_t index)
{
    // Left with fewer than two entries, or below half full where a neighbour may take them in,
    // the node's own removal decides (merging, emptying, dropping the leaf).
    const auto remaining = static_cast<int16_t>(fCount - 1);
    if (GetIterators() != nullptr || index < 0 || index >= fCount || remaining < 2 ||
        (!GetFlag(kNeoRoot) && remaining < (GetCapacity() + 1) / 2))
        return CNeoNode::RemoveEntry(index);
    {
        NeoBusyGuard busy(this);
        std::memmove(&fEntries[index], &fEntries[index + 1], sizeof(Entry) * static_cast<size_t>(remaining - index));
        fCount = static_cast<uint8_t>(remaining);
        if (index <= fCursor && fCursor != 0)
            --fCursor;
    }
    SetDirty(kNeoChanged);
    return nullptr;
}

bool CNeoFreeList::MovePlainEntries(CNeoCollection* source, int16_t sourceIndex, int16_t targetIndex, int16_t count)
{
    CNeoFreeList* from = source->AsFreeList();
    if (from == nullptr)
        return false;
    std::memmove(&fEntries[targetIndex], &from->fEntries[sourceIndex], sizeof(Entry) * static_cast<size_t>(count));
    return true;
}

namespace {

uint64_t PackEnd(const CNeoFreeList::Entry& entry)
{
    return uint64_t(entry.mark) << 32 | entry.length;
}

CNeoFreeList::Entry UnpackEnd(uint64_t end)
{
    return {static_cast<NeoMark>(end >> 32), static_cast<uint32_t>(end)};
}

} // namespace

bool CNeoFreeList::GetEnds(NeoNodeEnds& ends) const
{
    if (fCount == 0)
        return false;
    ends = NeoNodeEnds::Of(PackEnd(fEntries[0]), PackEnd(fEntries[fCount - 1]), fCount, kClassID, &LocateInEnds);
    return true;
}

bool CNeoFreeList::LocateInEnds(const NeoNodeEnds& ends, CNeoSelect* select, int16_t& index, int16_t& relation,
                                int16_t& match)
{
    const Entry first = UnpackEnd(ends.first), last = UnpackEnd(ends.last);
    if (auto* released = select->AsFreeSpaceSelect()) {
        // As Locate's own first two answers; a block touching either end merges in the leaf.
        const uint64_t end = uint64_t(released->GetValue()) + released->GetLength();
        index = 0;
        if (end < first.mark) {
            relation = match = kNeoAbove;
            return true;
        }
        if (EndOf(last) < released->GetValue()) {
            relation = match = kNeoBelow;
            index = ends.count;
            return true;
        }
        return false;
    }
    // A search by mark names the mark as its tag; its kind is its value's type. Asking the kind
    // left every probe of that search to read the leaf (finding a fit in a half-empty file read a
    // free-list leaf at each level of the tree, as many as there were probes).
    if (select->GetType() != NeoFourCC("mard"))
        return false;
    NeoEndsProbe<CNeoFreeList> held;
    CNeoFreeList& probe = held.Get();
    probe.fCount = 2;
    probe.fEntries[0] = first;
    probe.fEntries[1] = last;
    return NeoLocateBetweenEnds(probe, ends.count, select, index, relation, match);
}

CNeoCollection* CNeoFreeList::Locate(CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match)
{
    auto* released = select != nullptr ? select->AsFreeSpaceSelect() : nullptr;
    if (released == nullptr) {
        // Finding a block by its mark compares the marks inline (see NeoPreparedKey).
        const auto bits = [this](int16_t at) { return PackEnd(fEntries[at]); };
        if (NeoLocateInLeafByKey(*this, fCount, bits, select, index, relation, match))
            return this;
        return CNeoNode::Locate(select, index, relation, match);
    }

    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    const NeoMark b = released->GetValue();
    const uint32_t a = released->GetLength();
    const uint64_t e = uint64_t(b) + a;
    relation = kNeoBelow;
    match = kNeoBelow;
    index = 0;
    if (fCount == 0)
        return this;
    if (e < fEntries[0].mark) {
        relation = kNeoAbove;
        match = kNeoAbove;
        return this;
    }
    if (EndOf(fEntries[fCount - 1]) < b) {
        index = fCount;
        return this;
    }

    relation = kNeoEqual;
    match = kNeoEqual;
    int16_t low = 0;
    int16_t high = static_cast<int16_t>(fCount - 1);
    int16_t h = 0;
    bool merged = false;
    NeoRef self(this);  // merges may remove entries and restructure the tree around this leaf
    while (low <= high) {
        h = static_cast<int16_t>(low + (high - low + 1) / 2);
        Entry& entry = fEntries[h];
        if (entry.mark == e) {
            // The block lies just before entry h; the neighbour before may end at b.
            CNeoFreeList* before = this;
            int16_t beforeIndex = static_cast<int16_t>(h - 1);
            if (h == 0) {
                before = static_cast<CNeoFreeList*>(PreviousLeaf(this));
                beforeIndex = before != nullptr ? static_cast<int16_t>(before->fCount - 1) : -1;
            }
            if (IsBusy() || (before != nullptr && before->IsBusy())) {
                QueueFreeSpace(database, b, static_cast<int32_t>(a));
            } else {
                Forget(entry);
                entry.mark = b;
                entry.length += a;
                if (before != nullptr && beforeIndex >= 0 && EndOf(before->fEntries[beforeIndex]) == b) {
                    Forget(before->fEntries[beforeIndex]);
                    entry.mark = before->fEntries[beforeIndex].mark;
                    entry.length += before->fEntries[beforeIndex].length;
                    if (before == this && beforeIndex < h)
                        --h;
                    const Entry merged = entry;
                    RecordRoot(before->RemoveEntry(beforeIndex));
                    Remember(merged);
                } else {
                    Remember(entry);
                }
            }
            merged = true;
            break;
        }
        if (EndOf(entry) == b) {
            // The block lies just after entry h; the neighbour after may start at its end.
            CNeoFreeList* after = this;
            int16_t afterIndex = static_cast<int16_t>(h + 1);
            if (h == fCount - 1) {
                after = static_cast<CNeoFreeList*>(NextLeaf(this));
                afterIndex = 0;
            }
            if (IsBusy() || (after != nullptr && after->IsBusy())) {
                QueueFreeSpace(database, b, static_cast<int32_t>(a));
            } else {
                Forget(entry);
                entry.length += a;
                if (after != nullptr && afterIndex < after->fCount && after->fEntries[afterIndex].mark == e) {
                    Forget(after->fEntries[afterIndex]);
                    entry.length += after->fEntries[afterIndex].length;
                    const Entry merged = entry;
                    RecordRoot(after->RemoveEntry(afterIndex));
                    Remember(merged);
                } else {
                    Remember(entry);
                }
            }
            merged = true;
            break;
        }
        if (b <= entry.mark)
            high = static_cast<int16_t>(h - 1);
        else
            low = static_cast<int16_t>(h + 1);
    }

    if (merged) {
        index = h;
        if (h < fCount) {
            if (EndOf(fEntries[h]) < database->GetLength()) {
                SetDirty(kNeoChanged);
            } else {
                Forget(fEntries[h]);
                database->SetLength(fEntries[h].mark);
                RecordRoot(RemoveEntry(h));
            }
        }
        // The next release most likely lands here too (see FreeFileSpace); hinted while this
        // leaf is surely held, as a merge may have taken it out of the tree.
        if (fCount > 0)
            database->SetFreeLeafHint(true, this);
        return this;
    }

    // No neighbour touches the block.
    if (e >= database->GetLength()) {
        database->SetLength(b);
        return this;
    }
    if (IsBusy()) {
        QueueFreeSpace(database, b, static_cast<int32_t>(a));
        return this;
    }
    index = fEntries[h].mark < b ? static_cast<int16_t>(h + 1) : h;
    const Entry inserted{b, a};
    RecordRoot(InsertEntry(index, &inserted, false));
    Remember(inserted);
    // As after a merge: the next release most likely lands here too. A block placed between two
    // free blocks of this leaf (the blocks of objects removed in the order they were made, with
    // the objects left between them) left the hint where an earlier release had put it, and nine
    // releases in ten of such a removal searched the tree.
    if (fCount > 0)
        database->SetFreeLeafHint(true, this);
    return this;
}
