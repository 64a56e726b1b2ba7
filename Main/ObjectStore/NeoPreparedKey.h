// A search's select as plain values compared inline with the entries of the index nodes that keep
// plain values (the ID index, the value indexes, the free list), both in the leaves and in the
// end entries inner nodes keep of their children (see NeoPlainKey and NeoNodeEnds).
#pragma once

#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoSelect.h"

#include <cassert>
#include <cstdint>

// A prepared key whose compares with entries are those of plain unsigned integers: an ID, a value,
// or a value and then an ID (ordered by the ID, or any ID), wanted equal and with the value (or ID)
// not "any", so that relation and match are alike. An
// entry's bits, their sign bits turned over and the halves the key does not compare masked off,
// order as NeoCompareEntry orders them (the value in the high half, the ID in the low, both of
// which compare signed or as the key's own type). The searches make millions of these compares,
// and the layout's switch and checks at each were most of their instructions.
struct NeoOrderedKey {
    uint64_t flip = 0;
    uint64_t mask = 0;
    uint64_t key = 0;
    bool valid = false;

    [[gnu::always_inline]] uint64_t Of(uint64_t entry) const { return (entry ^ flip) & mask; }
    [[gnu::always_inline]] int16_t RelationOf(uint64_t entry) const
    {
        const uint64_t ordered = Of(entry);
        return ordered == key ? int16_t(kNeoEqual) : ordered < key ? int16_t(kNeoBelow) : int16_t(kNeoAbove);
    }
};

// A search's key prepared once for the kept ends of one node class (see NeoPlainKey): the ends of
// an ID index, a value index or the free list hold their entries' bytes, which these compare as
// the class's own LocateInEnds does, without its calls and checks at every end. Each search step
// compares a dozen ends or more, and the calls and checks were most of a lookup's instructions.
struct NeoPreparedKey {
    enum Layout : uint8_t { kGeneral, kID, kValue, kValueAndID, kReleasedBlock };
    Layout layout = kGeneral;
    int16_t leafClass = 0;  // the node class the layout was chosen for
    NeoPlainKey key;
    NeoOrderedKey ordered;  // the key as one integer compare, where it allows (see NeoOrderKey)
};

inline NeoOrderedKey NeoOrderKey(const NeoPreparedKey& prepared)
{
    NeoOrderedKey ordered;
    const NeoPlainKey& key = prepared.key;
    if (key.mask != kNeoEqual || key.valueAny)
        return ordered;
    constexpr uint64_t kLowSign = 0x80000000u;
    const uint64_t highSign = key.isSigned ? kLowSign << 32 : 0;
    const uint64_t value = (uint64_t(key.value) << 32) ^ highSign;
    const uint64_t id = uint64_t(static_cast<uint32_t>(key.id)) ^ kLowSign;
    switch (prepared.layout) {
    case NeoPreparedKey::kID:
        ordered = NeoOrderedKey{kLowSign, 0xFFFFFFFFu, id, true};
        break;
    case NeoPreparedKey::kValue:
        ordered = NeoOrderedKey{highSign, ~uint64_t(0) << 32, value, true};
        break;
    case NeoPreparedKey::kValueAndID:
        // Without the ID's order equal values relate alike but match by ID: not one compare.
        if (key.idAny)
            ordered = NeoOrderedKey{highSign, ~uint64_t(0) << 32, value, true};
        else if (key.orderByID)
            ordered = NeoOrderedKey{highSign | kLowSign, ~uint64_t(0), value | id, true};
        break;
    default:
        break;
    }
    return ordered;
}

inline NeoPreparedKey NeoPrepareKey(CNeoSelect* select, NeoClassID leafClass)
{
    NeoPreparedKey prepared;
    if (!select || !select->GetPlainKey(prepared.key))
        return prepared;
    const NeoPlainKey& key = prepared.key;
    prepared.leafClass = static_cast<int16_t>(leafClass);
    const bool valueLeaf = leafClass == kNeoLongIndexClassID || leafClass == kNeoULongIndexClassID;
    // A value index's entries give their key under the current key tag only, in its own type.
    const bool keyOfLeaf = valueLeaf && key.isSigned == (leafClass == kNeoLongIndexClassID) &&
                           key.tag != kNeoIDTag && key.tag == CNeoDatabase::GetCurrentKeyTag();
    switch (key.form) {
    case NeoPlainKey::kID:
        if (leafClass == kNeoIDIndexClassID)
            prepared.layout = NeoPreparedKey::kID;
        break;
    case NeoPlainKey::kValue:
        // A free block's entry, and the ends kept of a free-list leaf, give its mark (the high half
        // of its bits) as "mard".
        if (keyOfLeaf || (leafClass == kNeoFreeListTreeCode && !key.isSigned && key.tag == NeoFourCC("mard")))
            prepared.layout = NeoPreparedKey::kValue;
        break;
    case NeoPlainKey::kValueAndID:
        if (keyOfLeaf)
            prepared.layout = NeoPreparedKey::kValueAndID;
        break;
    case NeoPlainKey::kReleasedBlock:
        if (leafClass == kNeoFreeListTreeCode)
            prepared.layout = NeoPreparedKey::kReleasedBlock;
        break;
    default:
        break;
    }
    prepared.ordered = NeoOrderKey(prepared);
    return prepared;
}

template <class Value>
[[gnu::always_inline]] inline int16_t NeoOrderOf(Value entry, Value key)
{
    return entry == key ? int16_t(kNeoEqual) : entry < key ? int16_t(kNeoBelow) : int16_t(kNeoAbove);
}

[[gnu::always_inline]] inline int16_t NeoResolveUnder(int16_t relation, int32_t mask)
{
    if (mask == kNeoEqual)
        return (relation & kNeoEqual) != 0 ? int16_t(kNeoEqual) : relation;
    return NeoResolve(relation, mask);
}

// One end entry's relation and match, as the select compares it in its leaf.
[[gnu::always_inline]] inline void NeoCompareEntry(const NeoPreparedKey& prepared, uint64_t end, int16_t& relation,
                                             int16_t& match)
{
    const NeoPlainKey& key = prepared.key;
    const auto low = static_cast<uint32_t>(end), high = static_cast<uint32_t>(end >> 32);
    switch (prepared.layout) {
    case NeoPreparedKey::kID: {
        const auto id = static_cast<NeoID>(low);
        relation = match = NeoResolveUnder(key.valueAny ? int16_t(kNeoEqual) : NeoOrderOf(id, key.id), key.mask);
        return;
    }
    case NeoPreparedKey::kValue: {
        int16_t raw = kNeoEqual;
        if (!key.valueAny)
            raw = key.isSigned ? NeoOrderOf(static_cast<int32_t>(high), static_cast<int32_t>(key.value))
                               : NeoOrderOf(high, key.value);
        relation = match = NeoResolveUnder(raw, key.mask);
        return;
    }
    default: {
        // The value index's entry: its ID in the low half, its key in the high.
        int16_t termMatch = kNeoEqual;
        if (!key.valueAny)
            termMatch = key.isSigned ? NeoOrderOf(static_cast<int32_t>(high), static_cast<int32_t>(key.value))
                                     : NeoOrderOf(high, key.value);
        int16_t ordered = termMatch;
        if (termMatch == kNeoEqual) {
            if (!key.idAny)
                termMatch = NeoOrderOf(static_cast<NeoID>(low), key.id);
            if (key.orderByID)
                ordered = termMatch;
        }
        relation = ordered;
        match = termMatch;
        return;
    }
    }
}

// NeoCompareEntry through the key's integer form, which it must have (checked in debug builds).
[[gnu::always_inline]] inline void NeoCompareOrdered(const NeoPreparedKey& prepared, uint64_t entry, int16_t& relation,
                                                     int16_t& match)
{
    relation = match = prepared.ordered.RelationOf(entry);
#ifndef NDEBUG
    int16_t checkRelation = kNeoBetween, checkMatch = kNeoBetween;
    NeoCompareEntry(prepared, entry, checkRelation, checkMatch);
    assert(checkRelation == relation && checkMatch == match);
#endif
}

// NeoCompareEntry through the key's integer form where it has one.
[[gnu::always_inline]] inline void NeoCompareByKey(const NeoPreparedKey& prepared, uint64_t end, int16_t& relation,
                                                   int16_t& match)
{
    if (prepared.ordered.valid)
        NeoCompareOrdered(prepared, end, relation, match);
    else
        NeoCompareEntry(prepared, end, relation, match);
}

// What the class's LocateInEnds answers for a leaf of count entries whose end entries are first
// and last, through a prepared key with a layout (the steps of NeoLocateBetweenEndsBy, and the free
// list's own for a released block).
struct NeoEndsAnswer {
    int16_t index = 0;
    int16_t relation = kNeoBetween;
    int16_t match = kNeoBetween;
    bool answered = false;
    bool compared = false;  // relation and match hold the first end's compare
};

[[gnu::always_inline]] inline NeoEndsAnswer NeoAnswerFromEnds(uint64_t first, uint64_t last, int16_t count,
                                                        const NeoPreparedKey& prepared)
{
    NeoEndsAnswer answer;
    if (prepared.layout == NeoPreparedKey::kReleasedBlock) {
        // The free list's blocks: the mark in the high half, the length in the low.
        const uint64_t end = uint64_t(prepared.key.value) + prepared.key.length;
        if (end < (first >> 32)) {
            answer.relation = answer.match = kNeoAbove;
            answer.answered = answer.compared = true;
        } else if ((last >> 32) + static_cast<uint32_t>(last) < prepared.key.value) {
            answer.relation = answer.match = kNeoBelow;
            answer.index = count;
            answer.answered = answer.compared = true;
        }
        return answer;
    }
    answer.compared = true;
    NeoCompareByKey(prepared, first, answer.relation, answer.match);
    if (answer.relation != kNeoBelow) {
        answer.answered = true;
        return answer;
    }
    if (count == 1) {
        answer.index = 1;
        answer.answered = true;
        return answer;
    }
    int16_t lastRelation = kNeoBetween, lastMatch = kNeoBetween;
    NeoCompareByKey(prepared, last, lastRelation, lastMatch);
    if (lastRelation == kNeoAbove)
        return answer;
    answer.index = lastRelation == kNeoEqual ? static_cast<int16_t>(count - 1) : count;
    answer.relation = lastRelation;
    answer.match = lastMatch;
    answer.answered = true;
    return answer;
}


// What CNeoCollection::Locate answers in a leaf of count entries (at least one), entryBits(i)
// giving entry i's bytes as the leaf's ends keep them, compare(bits, relation, match) comparing
// one as the select would.
template <class EntryBits, class CompareEntry>
void NeoLocateInLeafBy(int16_t count, EntryBits&& entryBits, CompareEntry&& compare, int16_t& index, int16_t& relation,
                       int16_t& match)
{
    index = 0;
    compare(entryBits(0), relation, match);
    if (relation != kNeoBelow)
        return;  // the key lies at or before the first entry
    if (count == 1) {
        index = 1;
        return;
    }
    index = static_cast<int16_t>(count - 1);
    compare(entryBits(index), relation, match);
    if (relation == kNeoEqual)
        return;
    if (relation != kNeoAbove) {
        index = count;
        return;
    }
    relation = kNeoBetween;
    match = kNeoBetween;
    if (count == 2) {
        index = 1;
        return;
    }
    int16_t low = 1;
    int16_t high = static_cast<int16_t>(count - 1);
    for (;;) {
        const auto middle = static_cast<int16_t>((low + high) / 2);
        index = middle;
        int16_t probeRelation = kNeoBetween, probeMatch = kNeoBetween;
        compare(entryBits(middle), probeRelation, probeMatch);
        if (probeRelation == kNeoBetween)
            return;
        if (probeRelation == kNeoEqual) {
            relation = kNeoEqual;
            match = kNeoEqual;
            return;
        }
        if (probeRelation == kNeoBelow) {
            low = static_cast<int16_t>(middle + 1);
            if (high <= low) {
                index = static_cast<int16_t>(middle + 1);
                return;
            }
        } else {
            high = middle;
            if (middle <= low)
                return;
        }
    }
}

// NeoLocateInLeafBy through a prepared key whose layout compares entries (not the released block's,
// which the free list places itself), as plain integers where the key allows.
template <class EntryBits>
void NeoLocateInLeaf(int16_t count, EntryBits&& entryBits, const NeoPreparedKey& prepared, int16_t& index,
                     int16_t& relation, int16_t& match)
{
    // The choice made once for the leaf, not at every entry.
    if (prepared.ordered.valid) {
        const auto compare = [&prepared](uint64_t entry, int16_t& entryRelation,
                                         int16_t& entryMatch) __attribute__((always_inline)) {
            NeoCompareOrdered(prepared, entry, entryRelation, entryMatch);
        };
        NeoLocateInLeafBy(count, entryBits, compare, index, relation, match);
        return;
    }
    const auto compare = [&prepared](uint64_t entry, int16_t& entryRelation,
                                     int16_t& entryMatch) __attribute__((always_inline)) {
        NeoCompareEntry(prepared, entry, entryRelation, entryMatch);
    };
    NeoLocateInLeafBy(count, entryBits, compare, index, relation, match);
}

// A leaf's Locate through a key prepared for the leaf's class when its layout compares the leaf's
// entries, checked in debug builds against the compares through the select; false when the select
// must compare. A search down a tree prepares its key once for all the levels it passes.
template <class EntryBits>
bool NeoLocateInLeafByPrepared(CNeoCollection& leaf, int16_t count, EntryBits&& entryBits, CNeoSelect* select,
                               const NeoPreparedKey& prepared, int16_t& index, int16_t& relation, int16_t& match)
{
    if (!select || count <= 0)
        return false;
    if (prepared.layout == NeoPreparedKey::kGeneral || prepared.layout == NeoPreparedKey::kReleasedBlock)
        return false;
    (void)leaf;
#ifndef NDEBUG
    assert(prepared.leafClass == leaf.GetClassID());
    int16_t checkIndex = index, checkRelation = relation, checkMatch = match;
    leaf.CNeoCollection::Locate(select, checkIndex, checkRelation, checkMatch);
#endif
    NeoLocateInLeaf(count, entryBits, prepared, index, relation, match);
#ifndef NDEBUG
    assert(checkIndex == index && checkRelation == relation && checkMatch == match);
#endif
    return true;
}

// As NeoLocateInLeafByPrepared, the key prepared here.
template <class EntryBits>
bool NeoLocateInLeafByKey(CNeoCollection& leaf, int16_t count, EntryBits&& entryBits, CNeoSelect* select,
                          int16_t& index, int16_t& relation, int16_t& match)
{
    if (!select || count <= 0)
        return false;
    return NeoLocateInLeafByPrepared(leaf, count, entryBits, select, NeoPrepareKey(select, leaf.GetClassID()), index,
                                     relation, match);
}
