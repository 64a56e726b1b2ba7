// Selects on signed and unsigned 32-bit property values and on the object ID.
#include "Main/ObjectStore/CNeoLongSelect.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoStream.h"

namespace {

// Compares one 32-bit value or object ID with an object or an index entry, and streams that value.
// Compare fetches the value through the target, while CompareValues works on values already taken
// from an entry and returns false when it cannot answer. Both pass the raw order through Resolve.
// ID selects also share one static memory slot.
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

// Orders the entry relative to the key: entry 3 against key 5 gives kNeoBelow. Comparing rather
// than subtracting avoids overflow, and Value decides the signedness: the bits 0xFFFFFFFF fall
// below 0 when signed, above it when unsigned.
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

template <class Value, NeoTag Kind>
TNeoLongSelect<Value, Kind>::TNeoLongSelect(NeoTag tag, Value value) : CNeoTypeSelect(tag), fValue(value)
{
}

template <class Value, NeoTag Kind>
uint32_t TNeoLongSelect<Value, Kind>::GetStoredSize(const CNeoFormat* format) const
{
    return CNeoTypeSelect::GetStoredSize(format) + 4;
}

template <class Value, NeoTag Kind>
void TNeoLongSelect<Value, Kind>::ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag tag)
{
    CNeoTypeSelect::ReadSelect(stream, type, mask, tag);
    // A select that matches anything reads no value, so the stream must not be advanced for one.
    if (!fMatchAny) {
        if constexpr (std::is_signed_v<Value>)
            fValue = stream.ReadLong(kValueTag);
        else
            fValue = stream.ReadUnsignedLong(kValueTag);
    }
}

template <class Value, NeoTag Kind>
void TNeoLongSelect<Value, Kind>::WriteSelect(CNeoStream& stream, NeoTag) const
{
    if (WriteTypedHeader(stream)) {
        // The guard's scope ends before EndSelect runs, so the list is finished first.
        NeoListGuard list(stream);
        if constexpr (std::is_signed_v<Value>)
            stream.WriteLong(fValue, kValueTag);
        else
            stream.WriteUnsignedLong(fValue, kValueTag);
    }
    stream.EndSelect();
}

template <class Value, NeoTag Kind>
int16_t TNeoLongSelect<Value, Kind>::Compare(CNeoPersist* target, int16_t index, int16_t& relation)
{
    int16_t raw = kNeoEqual;
    // With fMatchAny set the target is not read at all and counts as equal.
    if (!fMatchAny)
        raw = Order(FetchValue<Value>(target, index, fType, Kind), fValue);
    relation = Resolve(raw);
    return relation;
}

template <class Value, NeoTag Kind>
bool TNeoLongSelect<Value, Kind>::CompareValues(const NeoEntryValues& entry, int16_t& relation, int16_t& match)
{
    // The value as the entry's GetProperty gives it: the ID under "ID  ", the key under the current
    // key tag, nothing (0) for any other tag, unless the objects hold the other properties.
    Value value = 0;
    if (!fMatchAny) {
        // The ID is tested before the key tag, so an ID select never depends on which key is
        // current.
        if (fType == kNeoIDTag) {
            std::memcpy(&value, &entry.id, sizeof value);
        } else if (entry.keyType != 0 && fType == CNeoDatabase::GetCurrentKeyTag()) {
            // An unsigned select meeting a long key, for example, stops here with relation and
            // match left unset.
            if (entry.keyType != Kind)
                return false;  // converted between types: Compare does it
            std::memcpy(&value, &entry.key, sizeof value);
        } else if (entry.objectsHoldRest) {
            return false;
        }
    }
    // When no branch above supplied a value, 0 is compared: a wanted 5 then gives kNeoBelow.
    relation = Resolve(fMatchAny ? int16_t(kNeoEqual) : Order(value, fValue));
    match = relation;
    return true;
}

// The member templates are defined only in this file, so other files link against these two
// instantiations. Another value type needs its own line here.
template class TNeoLongSelect<int32_t, kNeoLongType>;
template class TNeoLongSelect<uint32_t, kNeoULongType>;

CNeoSelect* CNeoLongSelect::Copy() const
{
    auto* copy = new CNeoLongSelect(fType, fValue);
    CopyBaseTo(copy);
    return copy;
}

CNeoSelect* CNeoULongSelect::Copy() const
{
    auto* copy = new CNeoULongSelect(fType, fValue);
    CopyBaseTo(copy);
    return copy;
}

CNeoIDSelect::CNeoIDSelect(NeoID id) : CNeoLongSelect(kNeoIDTag, id)
{
    // ID 0 is the wildcard; SetID keeps the same rule.
    fMatchAny = id == 0;
}

CNeoSelect* CNeoIDSelect::Copy() const
{
    auto* copy = new CNeoIDSelect(fValue);
    CopyBaseTo(copy);
    return copy;
}

void* CNeoIDSelect::operator new(std::size_t size)
{
    // The size test sends a larger derived class to the heap, since the slot fits exactly one
    // CNeoIDSelect.
    if (size == sizeof(CNeoIDSelect) && !gStaticSlotInUse) {
        gStaticSlotInUse = true;
        return gStaticSlot;
    }
    return ::operator new(size);
}

void CNeoIDSelect::operator delete(void* memory, std::size_t size)
{
    // The address tells where the memory came from. The slot must not reach the heap's delete;
    // clearing the flag lets the next select use it.
    if (memory == gStaticSlot) {
        gStaticSlotInUse = false;
        return;
    }
    ::operator delete(memory, size);
}
