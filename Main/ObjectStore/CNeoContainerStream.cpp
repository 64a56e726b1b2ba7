// Lists, select headers and chunk transfers of container streams.
#include "Main/ObjectStore/CNeoContainerStream.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoPersist.h"

// Tracks the mark, the transfer direction and a stack of open lists over the raw reads and writes
// a derived class supplies. The direction flag decides whether BeginList leaves a placeholder or
// reads a count, so it must be right before a list begins. Chunk transfers advance the mark, and
// EndList jumps back to fill in the count. Without a database, creator, type and lengths stay
// zero.
CNeoContainerStream::CNeoContainerStream(CNeoDatabase* database)
{
    if (database != nullptr) {
        fCreator = database->GetCreator();
        fFileType = database->GetFileType();
        fLength = database->GetLength();
        fPhysicalLength = fLength;
    }
}

void CNeoContainerStream::SetLength(NeoMark length, bool physical)
{
    fLength = length;
    if (physical)
        fPhysicalLength = length;
}

void CNeoContainerStream::BeginList()
{
    if (fListTop >= kMaxOpenLists)
        throw CException(kNeoErrNotDatabase);
    // A writer counts a nested list as one item of its parent. A reader does not: the count it
    // read is what NextListItem walks, and raising it would never let the walk end.
    if (fListTop > 0 && fWriting)
        ++fLists[fListTop].count;
    // Slot 0 is never used: a top of 0 means no open list, and nine lists fill slots 1 to 9.
    ListEntry& entry = fLists[++fListTop];
    entry = ListEntry{};
    if (fWriting) {
        entry.position = fMark;
        WriteShort(0);
    } else {
        entry.count = ReadShort();
        if (entry.count < 0)
            throw CException(kNeoErrNotDatabase, static_cast<int32_t>(fMark));
    }
}

void CNeoContainerStream::EndList()
{
    if (fListTop <= 0)
        throw CException(kNeoErrNotDatabase);
    // The list is closed before its count is written, so a failed write cannot leave it open.
    const ListEntry entry = fLists[fListTop--];
    // A count of zero needs no second write, since the placeholder already holds 0.
    if (fWriting && entry.count > 0) {
        const NeoMark saved = fMark;
        SetMark(entry.position);
        try {
            WriteShort(entry.count);
        } catch (...) {
            SetMark(saved);
            throw;
        }
        // Returns to the end of the list's contents; otherwise the next write would land just
        // behind the count and overwrite the items.
        SetMark(saved);
    }
}

int16_t CNeoContainerStream::GetListCount() const
{
    return fListTop > 0 ? fLists[fListTop].count : 0;
}

bool CNeoContainerStream::NextListItem()
{
    if (fListTop <= 0)
        return false;
    ListEntry& entry = fLists[fListTop];
    // Advances before testing, so the caller handles the first item before calling: with a count
    // of 3 the answers are true, true, false.
    ++entry.index;
    return entry.index < entry.count;
}

NeoTag CNeoContainerStream::GetListTag() const
{
    return fListTop > 0 ? fLists[fListTop].tag : kNeoNullTag;
}

NeoTag CNeoContainerStream::PeekTag()
{
    const NeoMark saved = fMark;
    const NeoTag tag = ReadTag();
    // Remembered for GetListTag, which otherwise answers "list"; the mark goes back, so the tag
    // can be read again.
    if (fListTop > 0)
        fLists[fListTop].tag = tag;
    SetMark(saved);
    return tag;
}

void CNeoContainerStream::BeginSelect(int32_t kindCode, int32_t mask, NeoTag type, bool matchAny)
{
    const bool flag = matchAny || mask == 7;
    // Must precede BeginList, which would otherwise try to read a count here.
    fWriting = true;
    WriteLong(kindCode);
    WriteLong(mask);
    WriteLong(static_cast<int32_t>(type));
    BeginList();
    WriteBoolean(flag);
}

void CNeoContainerStream::BeginElement(int32_t kindCode)
{
    fWriting = true;
    WriteLong(kindCode);
    WriteLong(2);
    WriteLong(kindCode);
}

// Takes the fields in the order BeginSelect writes them and leaves the list open for the caller to
// end. Failures arrive as exceptions, not as a false result.
bool CNeoContainerStream::ReadSelectHeader(int32_t& kindCode, int32_t& mask, NeoTag& type)
{
    fWriting = false;
    kindCode = ReadLong();
    mask = ReadLong();
    type = ReadTag();
    BeginList();
    return true;
}

void CNeoContainerStream::Prefetch(CNeoPersist* object, NeoTag)
{
    fWriting = false;
    FillReadBuffer(object->fMark, 0);
}

void CNeoContainerStream::SeekObject(CNeoPersist* object, NeoTag)
{
    fWriting = true;
    SetMark(object->fMark);
}

// Only positions the stream; a derived class that buffers can override it to load ahead.
void CNeoContainerStream::FillReadBuffer(NeoMark position, size_t)
{
    SetMark(position);
}

void CNeoContainerStream::ReadChunk(void* buffer, size_t count, NeoTag)
{
    // Set even for an empty transfer, so a zero-byte read still switches the direction for the
    // next BeginList.
    fWriting = false;
    if (count == 0)
        return;
    RawRead(buffer, count);
    fMark += static_cast<NeoMark>(count);
}

void CNeoContainerStream::WriteChunk(const void* buffer, size_t count, NeoTag)
{
    fWriting = true;
    if (count == 0)
        return;
    RawWrite(buffer, count);
    // Moves only once the raw write has returned, so a write that throws leaves the mark where it
    // was.
    fMark += static_cast<NeoMark>(count);
}
