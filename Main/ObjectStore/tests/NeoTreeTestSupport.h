// Test helpers for index trees held in memory: a stream with counted lists, a holder that files
// and removes value entries the way the class index does, and a structural check of a tree.
#pragma once

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoInode.h"
#include "Main/ObjectStore/CNeoIterator.h"
#include "Main/ObjectStore/CNeoLongIndex.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/CNeoULongIndex.h"

namespace neotest {

// Lets tests build, store and inspect value index trees without a database file. ValueTree holds
// the root and sends each insert or removal through the tree's own locate and change calls, then
// adopts whatever root comes back. Entries and Check walk the result, one along the leaves and the
// other down from the root. ListStream carries the stored form of lists, and FoundIDs runs the
// class index search on a real database. IndexTraits lets the same tree code serve signed and
// unsigned keys.
inline constexpr NeoTag kKeyTag = NeoFourCC("size");

// A byte-vector stream whose counted lists behave like the database file's.
class ListStream : public CNeoStream {
public:
    ListStream() = default;
    // A stream built from bytes starts in reading mode; the default one starts in writing mode.
    explicit ListStream(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)), fWriting(false) {}

    NeoTag GetStreamKind() const override { return NeoFourCC("memo"); }
    NeoMark GetPhysicalLength() const override { return static_cast<NeoMark>(fBytes.size()); }
    bool IsContainer() const override { return true; }
    void ReadChunk(void* buffer, size_t count, NeoTag = kNeoNullTag) override
    {
        if (fMark + count > fBytes.size())
            throw CException(-39);
        if (count)
            std::memcpy(buffer, fBytes.data() + fMark, count);
        fMark += static_cast<NeoMark>(count);
    }
    void WriteChunk(const void* buffer, size_t count, NeoTag = kNeoNullTag) override
    {
        if (fMark + count > fBytes.size())
            fBytes.resize(fMark + count);
        if (count)
            std::memcpy(fBytes.data() + fMark, buffer, count);
        fMark += static_cast<NeoMark>(count);
    }
    void BeginList() override
    {
        // A nested list counts as one entry of the list around it. Slot 0 stands for being outside
        // any list and is never counted.
        if (fTop > 0)
            ++fLists[fTop].count;
        ++fTop;
        fLists[fTop] = List{};
        if (fWriting) {
            // The count is not known yet, so a zero holds its place and the position is kept for
            // EndList to fill in.
            fLists[fTop].position = fMark;
            WriteShort(0);
        } else {
            fLists[fTop].count = ReadShort();
        }
    }
    void EndList() override
    {
        // An empty list needs no second write, because the placeholder is already zero.
        if (fWriting && fLists[fTop].count > 0) {
            const NeoMark mark = fMark;
            fMark = fLists[fTop].position;
            WriteShort(fLists[fTop].count);
            // Writing must go on after the list's contents. For a list begun at mark 4 and ended
            // at mark 30, the count goes in at 4 and the mark returns to 30.
            fMark = mark;
        }
        --fTop;
    }
    void EndSelect() override { EndList(); }
    int16_t GetListCount() const override { return fLists[fTop].count; }
    NeoTag GetListTag() const override { return fTop > 0 ? NeoFourCC("list") : kNeoNullTag; }
    // Rewinds to read back what was just written. Every list must have been ended first, since the
    // nesting level is not reset.
    void StartReading()
    {
        fWriting = false;
        fMark = 0;
    }

    std::vector<uint8_t> fBytes;

private:
    struct List {
        int16_t count = 0;
        NeoMark position = 0;
    };
    bool fWriting = true;
    // Lists use slots 1 to 9, so they may be nested nine deep.
    List fLists[10];
    int fTop = 0;
};

// A folder of its own for one test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        fPath = std::filesystem::temp_directory_path() / ("neo-index-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(fPath);
        std::filesystem::create_directories(fPath);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(fPath); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    std::string File(const std::string& name) const { return (fPath / name).string(); }

private:
    std::filesystem::path fPath;
};

inline std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        // High half first: 0x4F gives "4" and then "F".
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The IDs of the objects the class index finds in `database`, sorted.
inline std::vector<NeoID> FoundIDs(CNeoDatabase& database, NeoClassID classID, CNeoSelect* select,
                                   bool withSubclasses)
{
    // FindObjects is not passed a database, so the scope has to be in place before the call.
    NeoDatabaseScope scope(&database);
    std::vector<CNeoPersist*> found;
    CNeoClass::FindObjects(classID, select, withSubclasses, nullptr, nullptr, &found, -1);
    std::vector<NeoID> ids;
    for (CNeoPersist* object : found) {
        // The ID is read before Release, which may end the object's life.
        ids.push_back(object->fID);
        object->Release();
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// One (key, id) pair of a value index, in index order.
template <class Value>
struct Pair {
    Value key;
    NeoID id;
    // The ID breaks ties between equal keys, so (5, 2) sorts before (5, 9).
    bool operator<(const Pair& other) const { return key != other.key ? key < other.key : id < other.id; }
    bool operator==(const Pair& other) const { return key == other.key && id == other.id; }
};

// Maps a key's value type to the leaf, select and entry types that belong to it. There is no
// general definition, so a ValueTree of another value type does not compile.
template <class Value>
struct IndexTraits;
template <>
struct IndexTraits<int32_t> {
    static constexpr NeoClassID kClassID = kNeoLongIndexClassID;
    using Leaf = CNeoLongIndex;
    using Select = CNeoLongSelect;
    using Entry = NeoLongEntry;
    using Concat = CNeoLongConcatSelect;
};
template <>
struct IndexTraits<uint32_t> {
    static constexpr NeoClassID kClassID = kNeoULongIndexClassID;
    using Leaf = CNeoULongIndex;
    using Select = CNeoULongSelect;
    using Entry = NeoULongEntry;
    using Concat = CNeoULongConcatSelect;
};

// A value index tree held by the test, as a class entry holds a key index: inserts go where the
// (key, id) select locates them, removals go through RemoveAt, new roots replace the held one.
template <class Value>
class ValueTree {
public:
    using Traits = IndexTraits<Value>;

    ValueTree() : fKeyTag(kKeyTag), fNodeClass(Traits::kClassID)
    {
        // A store application that ended released every metaclass; bring them back.
        NeoCompleteClassRegistry();
        fRoot = new typename Traits::Leaf;
        fRoot->fID = Traits::kClassID;
    }
    ~ValueTree()
    {
        if (fRoot)
            fRoot->Release();
    }
    ValueTree(const ValueTree&) = delete;
    ValueTree& operator=(const ValueTree&) = delete;

    CNeoCollection* Root() const { return fRoot; }

    void Insert(Value key, NeoID id)
    {
        typename Traits::Concat select(kKeyTag, key, id);
        int16_t index = 0;
        int16_t relation = 0;
        int16_t match = 0;
        // The select carries the ID as well as the key, so entries with equal keys still have a
        // definite place. When no leaf is found, the entry goes into the root.
        CNeoCollection* leaf = fRoot->Locate(&select, index, relation, match);
        if (!leaf)
            leaf = fRoot;
        typename Traits::Entry entry;
        entry.id = id;
        entry.key = key;
        // An insert can give the tree a new root, so the result must be adopted or later calls
        // would start from the wrong node.
        Adopt(leaf->InsertEntry(index, &entry, false));
    }

    bool Remove(Value key, NeoID id)
    {
        typename Traits::Concat select(kKeyTag, key, id);
        int16_t index = 0;
        // Both key and ID must match. Without such an entry the tree is left untouched and the
        // caller gets false.
        CNeoCollection* leaf = CNeoCollection::LocateExact(fRoot, &select, index);
        if (!leaf)
            return false;
        Adopt(leaf->RemoveAt(index));
        return true;
    }

    // Every (key, id) in leaf order.
    std::vector<Pair<Value>> Entries() const
    {
        std::vector<Pair<Value>> out;
        // A small tree is a single leaf that is also the root; only a root with children has to be
        // asked for its first leaf.
        CNeoCollection* leaf = fRoot->GetFlag(kNeoLeaf) ? fRoot : fRoot->FirstLeaf();
        while (leaf) {
            for (int16_t i = 0; i < leaf->GetCount(); ++i) {
                auto* entry = static_cast<typename Traits::Entry*>(leaf->GetEntry(i));
                out.push_back({entry->key, entry->id});
            }
            leaf = CNeoCollection::NextLeaf(leaf);
        }
        return out;
    }

    // Checks parent links, positions, capacities and equal leaf depth; returns the depth.
    int Check() const
    {
        // -1 means no leaf has been reached yet. The first leaf sets the depth that the others
        // must share: 0 when the root is a leaf, 1 with one inner level above the leaves.
        int leafDepth = -1;
        CheckNode(fRoot, nullptr, 0, leafDepth);
        return leafDepth;
    }

    // Both scopes last as long as the tree. They are set up before the constructor body makes the
    // root, and end after the destructor body has released it.
    NeoKeyTagScope fKeyTag;
    NeoNodeClassScope fNodeClass;

private:
    void Adopt(CNeoCollection* newRoot)
    {
        // A null result or the same node means that the held root stays.
        if (newRoot && newRoot != fRoot)
            fRoot = newRoot; // the reference moved to the new root with it
    }

    // The ASSERT macros return from the function they are in, which must therefore be void; that
    // is why the depth travels by reference. A failure ends the check of that node only, and
    // callers up the tree go on.
    void CheckNode(CNeoCollection* node, CNeoCollection* parent, int depth, int& leafDepth) const
    {
        ASSERT_LE(node->GetCount(), node->GetCapacity());
        if (parent) {
            ASSERT_EQ(node->fParent, parent);
            ASSERT_FALSE(node->GetFlag(kNeoRoot));
            // Only the root may be empty.
            ASSERT_GE(node->GetCount(), 1);
        } else {
            ASSERT_TRUE(node->GetFlag(kNeoRoot));
            ASSERT_EQ(node->fID, fRoot->fID);
        }
        if (node->GetFlag(kNeoLeaf)) {
            if (leafDepth < 0)
                leafDepth = depth;
            ASSERT_EQ(depth, leafDepth) << "leaves at different depths";
            return;
        }
        auto* inner = static_cast<CNeoInode*>(node);
        for (int16_t i = 0; i < inner->GetCount(); ++i) {
            CNeoCollection* child = inner->GetLoadedChild(i);
            ASSERT_NE(child, nullptr);
            // Below the root, a node's ID is its position in the parent, so inserts and removals
            // have to renumber the children that move.
            ASSERT_EQ(child->fID, i);
            CheckNode(child, node, depth + 1, leafDepth);
        }
    }

    CNeoCollection* fRoot;
};

} // namespace neotest
