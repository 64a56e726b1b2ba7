// Selects on signed and unsigned 32-bit property values and on the object ID.
#include "Main/ObjectStore/CNeoLongSelect.h"

#include <new>

#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoStream.h"

namespace {

constexpr NeoTag kValueTag = NeoFourCC("obj2");

// Fetches the compared value: from the object itself for a negative index, else from the entry.
template <class Value>
Value FetchValue(CNeoPersist* target, int16_t index, NeoTag tag, NeoTag type)
{
    Value value = 0;
    if (index < 0)
        target->GetProperty(tag, type, &value);
    else
        static_cast<CNeoCollection*>(target)->GetEntryValue(index, tag, type, &value);
    return value;
}

template <class Value>
int16_t Order(Value entry, Value key)
{
    if (entry == key)
        return kNeoEqual;
    return entry < key ? kNeoBelow : kNeoAbove;
}

alignas(CNeoIDSelect) unsigned char gStaticSlot[sizeof(CNeoIDSelect)];
bool gStaticSlotInUse = false;

} // namespace

CNeoLongSelect::CNeoLongSelect(NeoTag tag, int32_t value) : CNeoTypeSelect(tag), fValue(value) {}

uint32_t CNeoLongSelect::GetStoredSize(const CNeoFormat* format) const
{
    return CNeoTypeSelect::GetStoredSize(format) + 4;
}

void CNeoLongSelect::ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag tag)
{
    CNeoTypeSelect::ReadSelect(stream, type, mask, tag);
    if (!fMatchAny)
        fValue = stream.ReadLong(kValueTag);
}

void CNeoLongSelect::WriteSelect(CNeoStream& stream, NeoTag) const
{
    if (WriteTypedHeader(stream))
        stream.WriteLong(fValue, kValueTag);
    stream.EndSelect();
}

int16_t CNeoLongSelect::Compare(CNeoPersist* target, int16_t index, int16_t& relation)
{
    int16_t raw = kNeoEqual;
    if (!fMatchAny)
        raw = Order(FetchValue<int32_t>(target, index, fType, kNeoLongType), fValue);
    relation = Resolve(raw);
    return relation;
}

CNeoSelect* CNeoLongSelect::Copy() const
{
    auto* copy = new CNeoLongSelect(fType, fValue);
    CopyBaseTo(copy);
    return copy;
}

CNeoULongSelect::CNeoULongSelect(NeoTag tag, uint32_t value) : CNeoTypeSelect(tag), fValue(value) {}

uint32_t CNeoULongSelect::GetStoredSize(const CNeoFormat* format) const
{
    return CNeoTypeSelect::GetStoredSize(format) + 4;
}

void CNeoULongSelect::ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag tag)
{
    CNeoTypeSelect::ReadSelect(stream, type, mask, tag);
    if (!fMatchAny)
        fValue = stream.ReadUnsignedLong(kValueTag);
}

void CNeoULongSelect::WriteSelect(CNeoStream& stream, NeoTag) const
{
    if (WriteTypedHeader(stream))
        stream.WriteUnsignedLong(fValue, kValueTag);
    stream.EndSelect();
}

int16_t CNeoULongSelect::Compare(CNeoPersist* target, int16_t index, int16_t& relation)
{
    int16_t raw = kNeoEqual;
    if (!fMatchAny)
        raw = Order(FetchValue<uint32_t>(target, index, fType, kNeoULongType), fValue);
    relation = Resolve(raw);
    return relation;
}

CNeoSelect* CNeoULongSelect::Copy() const
{
    auto* copy = new CNeoULongSelect(fType, fValue);
    CopyBaseTo(copy);
    return copy;
}

CNeoIDSelect::CNeoIDSelect(NeoID id) : CNeoLongSelect(kNeoIDTag, id)
{
    fMatchAny = id == 0;
}

void CNeoIDSelect::WriteSelect(CNeoStream& stream, NeoTag tag) const
{
    CNeoLongSelect::WriteSelect(stream, tag);
}

CNeoSelect* CNeoIDSelect::Copy() const
{
    auto* copy = new CNeoIDSelect(fValue);
    CopyBaseTo(copy);
    return copy;
}

void* CNeoIDSelect::operator new(std::size_t size)
{
    if (size == sizeof(CNeoIDSelect) && !gStaticSlotInUse) {
        gStaticSlotInUse = true;
        return gStaticSlot;
    }
    return ::operator new(size);
}

void CNeoIDSelect::operator delete(void* memory, std::size_t size)
{
    if (memory == gStaticSlot) {
        gStaticSlotInUse = false;
        return;
    }
    ::operator delete(memory, size);
}
