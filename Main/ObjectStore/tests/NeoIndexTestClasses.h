// Stored classes for the class index tests: an item with a signed "size" and an unsigned "rank",
// a subclass that inherits the size key, and a temporary-flagged variant.
#pragma once

#include <cstring>

#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/CNeoStream.h"

namespace neotest {

// Gives index tests storable objects with one signed and one unsigned value, and describes to the
// store how those objects are keyed. GetProperty hands the values out by tag, the stream methods
// save and restore them, and the subclasses change nothing but the class ID. RegisterTestClasses
// builds a metaclass for each class, with a factory and key entries that use the same tags
// GetProperty answers to.
inline constexpr NeoTag kSizeTag = NeoFourCC("size");
inline constexpr NeoTag kRankTag = NeoFourCC("rank");
inline constexpr NeoClassID kItemClass = 60;
inline constexpr NeoClassID kSubItemClass = 61;
inline constexpr NeoClassID kOtherSubItemClass = 62;

class TestItem : public CNeoPersist {
public:
    explicit TestItem(int32_t size = 0, uint32_t rank = 0) : fSize(size), fRank(rank) {}
    NeoClassID GetClassID() const override { return kItemClass; }
    // The eight extra bytes are fSize and fRank at four bytes each, so this must change together
    // with WriteObject.
    int32_t GetFileLength(const CNeoFormat* format) const override { return CNeoPersist::GetFileLength(format) + 8; }
    bool GetProperty(NeoTag tag, NeoTag type, void* value) const override
    {
        if (tag == kSizeTag) {
            // A request for the stored type is a plain four-byte copy; another type goes through
            // NeoConvertValue. The caller's buffer must have room for the type it asks for.
            if (type == NeoFourCC("long"))
                std::memcpy(value, &fSize, sizeof fSize);
            else
                NeoConvertValue(&fSize, NeoFourCC("long"), value, type);
            return true;
        }
        if (tag == kRankTag) {
            if (type == NeoFourCC("ulng"))
                std::memcpy(value, &fRank, sizeof fRank);
            else
                NeoConvertValue(&fRank, NeoFourCC("ulng"), value, type);
            return true;
        }
        return CNeoPersist::GetProperty(tag, type, value);
    }
    void ReadObject(CNeoStream& stream, NeoTag tag) override
    {
        // The base part comes first, then size, then rank, in the order WriteObject puts them;
        // swapping any two would misread the bytes that follow.
        CNeoPersist::ReadObject(stream, tag);
        fSize = stream.ReadLong();
        fRank = stream.ReadUnsignedLong();
    }
    void WriteObject(CNeoStream& stream, NeoTag tag) override
    {
        CNeoPersist::WriteObject(stream, tag);
        stream.WriteLong(fSize);
        stream.WriteUnsignedLong(fRank);
    }
    void CopyFrom(const CNeoPersist* other) override
    {
        CNeoPersist::CopyFrom(other);
        // The cast is unchecked, so other must be a TestItem or one of its subclasses.
        fSize = static_cast<const TestItem*>(other)->fSize;
        fRank = static_cast<const TestItem*>(other)->fRank;
    }

    int32_t fSize;
    uint32_t fRank;
};

class TestSubItem : public TestItem {
public:
    using TestItem::TestItem;
    NeoClassID GetClassID() const override { return kSubItemClass; }
};

class TestOtherSubItem : public TestItem {
public:
    using TestItem::TestItem;
    NeoClassID GetClassID() const override { return kOtherSubItemClass; }
};

// (Re)registers the three classes: the item keyed by ID and size, the subclasses inheriting the
// size key from the item. `rankKey` gives the item a third key on rank.
inline void RegisterTestClasses(bool rankKey = false, bool sizeKey = true)
{
    auto* item = new CNeoMetaClass(kItemClass, 1, "TestItem", [] () -> CNeoPersist* { return new TestItem; },
                                   nullptr, kNeoNullTag);
    // Appending at fKeyCount keeps the entries already there. With sizeKey false and rankKey true,
    // rank takes the slot that size would have had.
    if (sizeKey)
        item->fKeys[item->fKeyCount++] = {-7, kItemClass, kSizeTag, 1};
    if (rankKey)
        item->fKeys[item->fKeyCount++] = {-8, kItemClass, kRankTag, 1};
    auto* sub = new CNeoMetaClass(kSubItemClass, kItemClass, "TestSubItem",
                                  [] () -> CNeoPersist* { return new TestSubItem; }, nullptr, kNeoNullTag);
    // Repeats the item's size entry, except that the last field is 0 here and 1 in the item. Rank
    // has no such entry in either subclass, even when rankKey is true.
    if (sizeKey)
        sub->fKeys[sub->fKeyCount++] = {-7, kItemClass, kSizeTag, 0};
    auto* other = new CNeoMetaClass(kOtherSubItemClass, kItemClass, "TestOtherSubItem",
                                    [] () -> CNeoPersist* { return new TestOtherSubItem; }, nullptr, kNeoNullTag);
    if (sizeKey)
        other->fKeys[other->fKeyCount++] = {-7, kItemClass, kSizeTag, 0};
}

} // namespace neotest
