// Selects on one 32-bit property value: signed (long), unsigned (unsigned long) and the object ID,
// and the concatenations of a value and an ID by which the value indexes order their entries.
#pragma once

#include "Main/ObjectStore/CNeoComplexSelect.h"
#include "Main/ObjectStore/CNeoDatabase.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

constexpr NeoTag kNeoLongType = NeoFourCC("long");
constexpr NeoTag kNeoULongType = NeoFourCC("ulng");

// A select on one 32-bit value, signed or unsigned by Value, of the value type Kind. Its two
// forms are defined and instantiated in CNeoLongSelect.cpp.
template <class Value, NeoTag Kind>
class TNeoLongSelect : public CNeoTypeSelect {
public:
    explicit TNeoLongSelect(NeoTag tag = kNeoNullTag, Value value = 0);

    uint32_t GetStoredSize(const CNeoFormat* format) const override;
    void ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag tag) override;
    void WriteSelect(CNeoStream& stream, NeoTag tag) const override;
    int16_t Compare(CNeoPersist* target, int16_t index, int16_t& relation) override;
    bool CompareValues(const NeoEntryValues& entry, int16_t& relation, int16_t& match) override;
    bool GetPlainKey(NeoPlainKey& key) const override
    {
        key.form = NeoPlainKey::kValue;
        key.isSigned = std::is_signed_v<Value>;
        key.valueAny = fMatchAny;
        key.mask = fMask;
        key.tag = fType;
        std::memcpy(&key.value, &fValue, sizeof key.value);
        return true;
    }
    NeoTag GetKind() const override { return Kind; }

    Value GetValue() const { return fValue; }
    void SetValue(Value value) { fValue = value; }

protected:
    Value fValue;
};

class CNeoLongSelect : public TNeoLongSelect<int32_t, kNeoLongType> {
public:
    using TNeoLongSelect::TNeoLongSelect;
    CNeoSelect* Copy() const override;
};

class CNeoULongSelect : public TNeoLongSelect<uint32_t, kNeoULongType> {
public:
    using TNeoLongSelect::TNeoLongSelect;
    CNeoSelect* Copy() const override;
};

// A long select on the object ID. ID 0 matches every entry. Most searches make one short-lived
// ID select, so the first one lives in a static slot instead of the heap.
class CNeoIDSelect : public CNeoLongSelect {
public:
    explicit CNeoIDSelect(NeoID id = 0);

    NeoTag GetKind() const override { return kNeoIDTag; }
    CNeoSelect* Copy() const override;

    NeoID GetID() const { return fValue; }
    CNeoIDSelect* AsIDSelect() override { return this; }
    bool GetPlainKey(NeoPlainKey& key) const override
    {
        if (GetType() != kNeoIDTag)
            return false;
        key.form = NeoPlainKey::kID;
        key.isSigned = true;
        key.valueAny = fMatchAny;
        key.mask = fMask;
        key.tag = fType;
        key.id = fValue;
        return true;
    }
    // CompareValues for an ID alone, inline: an ID index's searches make most of the store's compares.
    int16_t CompareID(NeoID id) const
    {
        if (fMatchAny)
            return Resolve(kNeoEqual);
        return Resolve(id == fValue ? kNeoEqual : id < fValue ? kNeoBelow : kNeoAbove);
    }
    void SetID(NeoID id)
    {
        fValue = id;
        fMatchAny = id == 0;
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);
};

// The key of a value index: a value select and an ID select, compared in that order, so entries
// with equal values are ordered by ID. Both terms live inside the concatenation.
template <class ValueSelect, class Value>
class TNeoConcatSelect : public CNeoAndSelect {
public:
    TNeoConcatSelect(NeoTag tag, Value value, NeoID id) : fValueTerm(tag, value), fIDTerm(id)
    {
        AddTerm(&fValueTerm);
        AddTerm(&fIDTerm);
        SetPrefixCount(2);
        SetReorder(false);
    }
    ~TNeoConcatSelect() override
    {
        // The terms are members: take them out before the AND select destroys its terms.
        RemoveTerm();
        RemoveTerm();
    }
    CNeoSelect* Copy() const override
    {
        auto* copy = new TNeoConcatSelect(fValueTerm.GetType(), fValueTerm.GetValue(), fIDTerm.GetID());
        copy->SetMask(fMask);
        return copy;
    }
    // Only the form CompareValues compares inline below; the key tag is the search's to check.
    bool GetPlainKey(NeoPlainKey& key) const override
    {
        if (fTermCount != 2 || fTerms[0] != &fValueTerm || fTerms[1] != &fIDTerm || fMask != kNeoEqual ||
            fValueTerm.GetMask() != kNeoEqual || fIDTerm.GetMask() != kNeoEqual || fValueTerm.GetType() == kNeoIDTag)
            return false;
        key.form = NeoPlainKey::kValueAndID;
        key.isSigned = std::is_signed_v<Value>;
        key.valueAny = fValueTerm.MatchesAny();
        key.idAny = fIDTerm.MatchesAny();
        key.orderByID = GetPrefixCount() >= 2;
        key.mask = kNeoEqual;
        key.tag = fValueTerm.GetType();
        const Value wanted = fValueTerm.GetValue();
        std::memcpy(&key.value, &wanted, sizeof key.value);
        key.id = fIDTerm.GetID();
        return true;
    }
    ValueSelect& GetValueTerm() { return fValueTerm; }
    CNeoIDSelect& GetIDTerm() { return fIDTerm; }

    // Every filing and removal of an object makes one of these for each value index it passes,
    // through the index's key factory, and destroys it before the next: the select takes a slot
    // of its own while that is free (as CNeoIDSelect does), where each was an allocation and a
    // release of memory. One made while the slot is taken comes from the heap.
    static void* operator new(std::size_t size)
    {
        static_assert(sizeof(TNeoConcatSelect) <= kSlotBytes && alignof(TNeoConcatSelect) <= alignof(std::max_align_t));
        if (size == sizeof(TNeoConcatSelect) && !sSlotInUse) {
            sSlotInUse = true;
            return sSlot;
        }
        return ::operator new(size);
    }
    static void operator delete(void* memory, std::size_t size)
    {
        if (memory == sSlot) {
            sSlotInUse = false;
            return;
        }
        ::operator delete(memory, size);
    }

    // The key as filing and finding by key make it (the two member terms, each wanting equality,
    // the value under the current key tag) is compared here without a call per term; any other
    // form as an AND select compares it.
    bool CompareValues(const NeoEntryValues& entry, int16_t& relation, int16_t& match) override
    {
        constexpr NeoTag kind = std::is_signed_v<Value> ? kNeoLongType : kNeoULongType;
        if (fTermCount != 2 || fTerms[0] != &fValueTerm || fTerms[1] != &fIDTerm || fMask != kNeoEqual ||
            fValueTerm.GetMask() != kNeoEqual || fIDTerm.GetMask() != kNeoEqual || entry.keyType != kind ||
            fValueTerm.GetType() == kNeoIDTag || fValueTerm.GetType() != CNeoDatabase::GetCurrentKeyTag())
            return CNeoAndSelect::CompareValues(entry, relation, match);
        int16_t termMatch = kNeoEqual;
        if (!fValueTerm.MatchesAny()) {
            Value key = 0;
            std::memcpy(&key, &entry.key, sizeof key);
            const Value wanted = fValueTerm.GetValue();
            termMatch = key == wanted ? kNeoEqual : key < wanted ? kNeoBelow : kNeoAbove;
        }
        int16_t ordered = termMatch;
        if (termMatch == kNeoEqual) {
            if (!fIDTerm.MatchesAny()) {
                const NeoID wanted = fIDTerm.GetID();
                termMatch = entry.id == wanted ? kNeoEqual : entry.id < wanted ? kNeoBelow : kNeoAbove;
            }
            if (GetPrefixCount() >= 2)
                ordered = termMatch;
        }
        relation = ordered;
        match = termMatch;
        return true;
    }

private:
    ValueSelect fValueTerm;
    CNeoIDSelect fIDTerm;

    static constexpr std::size_t kSlotBytes = 256;
    alignas(std::max_align_t) static inline unsigned char sSlot[kSlotBytes];
    static inline bool sSlotInUse = false;
};

using CNeoLongConcatSelect = TNeoConcatSelect<CNeoLongSelect, int32_t>;
using CNeoULongConcatSelect = TNeoConcatSelect<CNeoULongSelect, uint32_t>;
