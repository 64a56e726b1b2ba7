// Free space: blocks handed out and given back in 8-byte units, merged in the free list, and the
// file shortened when its last blocks are freed.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoFreeList.h"
#include "Main/ObjectStore/CNeoFreeSpace.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoMemoryStream.h"
#include "NeoTestDatabase.h"

#include <algorithm>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>

using Blocks = std::vector<std::pair<NeoMark, uint32_t>>;

namespace {

class CNeoFreeListTest : public testing::Test {
protected:
    void SetUp() override
    {
        fDatabase.SetFilePath(fFolder.File("space.rwp"));
        fDatabase.GetStream()->CreateFile();
        fDatabase.NewDatabaseID();
        ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, true), 0);
    }

    // The free blocks, leaf by leaf (read back as the free list's own walks read them).
    Blocks FreeBlocks()
    {
        NeoDatabaseScope scope(&fDatabase);
        NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
        Blocks blocks;
        auto* root = dynamic_cast<CNeoCollection*>(fDatabase.GetFreeListRoot());
        for (CNeoCollection* node = root ? root->FirstLeaf() : nullptr; node; node = CNeoCollection::NextLeaf(node)) {
            auto* leaf = static_cast<CNeoFreeList*>(node);
            for (int16_t i = 0; i < leaf->GetCount(); ++i)
                blocks.emplace_back(leaf->EntryAt(i).mark, leaf->EntryAt(i).length);
        }
        // The summary by length, when it is complete, holds exactly the free list's blocks.
        const NeoFreeBlockIndex& index = fDatabase.GetFreeBlockIndex();
        if (index.fComplete) {
            EXPECT_EQ(index.GetBlockCount(), blocks.size());
            for (const auto& [mark, length] : blocks)
                EXPECT_TRUE(index.Contains(mark, length)) << mark << " " << length;
        }
        return blocks;
    }

    // The blocks the free list's own nodes (leaves and inner nodes) hold, by mark.
    std::map<NeoMark, uint32_t> FreeListNodeBlocks()
    {
        NeoDatabaseScope scope(&fDatabase);
        NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
        struct Visit {
            std::map<NeoMark, uint32_t> blocks;
            CNeoFormat* format;
            static int32_t Node(CNeoPersist* node, void* data, int16_t, int16_t)
            {
                auto* visit = static_cast<Visit*>(data);
                if (node->GetMark() != 0)
                    visit->blocks.emplace(node->GetMark(), NeoBlockLength(node->GetFileLength(visit->format)));
                return 0;
            }
        } visit{{}, fDatabase.GetFormat()};
        if (CNeoPersist* root = fDatabase.GetFreeListRoot())
            (void)root->ForEach(&Visit::Node, &visit, true, 0);
        return visit.blocks;
    }

    enum class ReleaseOrder { kScattered, kInOrder };

    // A free list of several levels, its leaves out of memory between rounds, placed and taken from
    // at random: searches answer from the ends of leaves they do not reach, and a leaf a release
    // merges into or goes into must be searched once, or the block is placed twice and handed out
    // twice. After every round the free list must be an ordered model's: blocks merged where they
    // touch, exact fits taken first, then the front of the lowest block large enough.
    // The releases come at random (kScattered) or in the order of the file (kInOrder), where each
    // lands in the leaf the one before it did or in the next.
    void AgreeWithAModelWhileLeavesComeAndGo(ReleaseOrder order)
    {
        struct SmallBudget {
            size_t saved = NeoGetMemoryBudget();
            SmallBudget() { NeoSetMemoryBudget(256 * 1024); }
            ~SmallBudget() { NeoSetMemoryBudget(saved); }
        } smallBudget;
        std::mt19937 random(5);
        NeoMark lastReleased = 0;
        std::vector<NeoMark> used;
        for (int i = 0; i < 12000; ++i)
            used.push_back(fDatabase.Allocate(8 * static_cast<int32_t>(1 + random() % 3)));
        const NeoMark fence = fDatabase.Allocate(8);  // no freed block reaches the end of the file
        std::map<NeoMark, uint32_t> model;            // free blocks below the fence, merged
        std::map<NeoMark, uint32_t> lengths;          // what each used block took
        {
            NeoMark previous = 0;
            for (NeoMark mark : used) {
                if (previous != 0)
                    lengths[previous] = mark - previous;
                previous = mark;
            }
            lengths[previous] = fence - previous;
        }
        auto freeInModel = [&](NeoMark mark, uint32_t length) {
            auto [at, added] = model.emplace(mark, length);
            ASSERT_TRUE(added);
            if (auto next = std::next(at); next != model.end() && at->first + at->second == next->first) {
                at->second += next->second;
                model.erase(next);
            }
            if (at != model.begin()) {
                auto before = std::prev(at);
                if (before->first + before->second == at->first) {
                    before->second += at->second;
                    model.erase(at);
                }
            }
        };
        auto release = [&](NeoMark mark) {
            const uint32_t length = lengths[mark];
            lengths.erase(mark);
            fDatabase.Free(mark, static_cast<int32_t>(length));
            freeInModel(mark, length);
        };
        // The free list's nodes take blocks of their own: made while the free list is busy, they
        // come from the end of the file, past the fence, but a commit moves the ones it finds at
        // the end of the file down into free space, and a node let go of gives its block back.
        // The model follows them from the tree: a node below the fence may only ever stand on
        // space the model holds free, and leaves it free again when it goes.
        std::map<NeoMark, uint32_t> nodesBelowFence;
        auto followNodes = [&] {
            std::map<NeoMark, uint32_t> now;
            for (const auto& [mark, length] : FreeListNodeBlocks())
                if (mark < fence)
                    now.emplace(mark, length);
            for (const auto& [mark, length] : nodesBelowFence)
                if (auto still = now.find(mark); still == now.end() || still->second != length)
                    freeInModel(mark, length);
            for (const auto& [mark, length] : now) {
                if (auto was = nodesBelowFence.find(mark); was != nodesBelowFence.end() && was->second == length)
                    continue;
                auto holder = model.upper_bound(mark);
                ASSERT_NE(holder, model.begin()) << "a node at " << mark << " stands on space in use";
                --holder;
                const NeoMark start = holder->first;
                const uint32_t held = holder->second;
                ASSERT_LE(uint64_t(mark) + length, uint64_t(start) + held)
                    << "a node at " << mark << " (" << length << " bytes) stands on space in use";
                model.erase(holder);
                if (mark > start)
                    model.emplace(start, mark - start);
                if (uint64_t(mark) + length < uint64_t(start) + held)
                    model.emplace(mark + length, start + held - mark - length);
            }
            nodesBelowFence = std::move(now);
        };
        auto take = [&](uint32_t length) {
            auto chosen = model.end();
            for (auto block = model.begin(); block != model.end(); ++block)
                if (block->second == length) {
                    chosen = block;
                    break;
                }
            if (chosen == model.end())
                chosen = std::find_if(model.begin(), model.end(), [&](const auto& block) { return block.second >= length; });
            if (chosen == model.end())
                return;  // the store would take the space past the fence, which the model leaves out
            const NeoMark expected = chosen->first;
            const uint32_t left = chosen->second - length;
            model.erase(chosen);
            if (left > 0)
                model.emplace(expected + length, left);
            EXPECT_EQ(fDatabase.Allocate(static_cast<int32_t>(length)), expected) << length;
            lengths[expected] = length;
        };
        auto below = [&](const Blocks& blocks) {
            Blocks kept;
            for (const auto& block : blocks)
                if (block.first < fence)
                    kept.push_back(block);
            return kept;
        };

        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(round);
            for (int step = 0; step < 3000; ++step) {
                if (order == ReleaseOrder::kInOrder && !lengths.empty() && (step / 500) % 2 == 0) {
                    // Every other pair of neighbouring blocks, the later of each pair first (as an
                    // object's blob goes before the object), after the last one released: each
                    // release lands against or after the one before it, and the takes that follow
                    // come one after another from the lowest block.
                    auto victim = lengths.upper_bound(lastReleased);
                    if (victim == lengths.end())
                        victim = lengths.begin();
                    auto partner = std::next(victim);
                    const NeoMark first = victim->first;
                    const NeoMark second = partner != lengths.end() ? partner->first : 0;
                    if (second != 0)
                        release(second);
                    release(first);
                    lastReleased = second != 0 ? second : first;
                    if (auto skipped = lengths.upper_bound(lastReleased); skipped != lengths.end())
                        lastReleased = std::next(skipped) != lengths.end() ? std::next(skipped)->first : skipped->first;
                } else if (order == ReleaseOrder::kScattered && random() % 3 != 0 && !lengths.empty()) {
                    auto victim = lengths.begin();
                    std::advance(victim, static_cast<long>(random() % std::min<size_t>(lengths.size(), 64)));
                    if (random() % 2 == 0)
                        victim = lengths.lower_bound(static_cast<NeoMark>(256 + random() % (fence - 256)));
                    if (victim == lengths.end())
                        victim = lengths.begin();
                    release(victim->first);
                } else {
                    take(8 * static_cast<uint32_t>(1 + random() % 3));
                }
            }
            fApp.RunChores(CNeoChore::kFreeSpace);
            ASSERT_NO_FATAL_FAILURE(followNodes());
            ASSERT_EQ(below(FreeBlocks()), Blocks(model.begin(), model.end()));
            ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
            ASSERT_NO_FATAL_FAILURE(followNodes());
            ASSERT_EQ(below(FreeBlocks()), Blocks(model.begin(), model.end())) << "after the commit";
            NeoDatabaseScope scope(&fDatabase);
            int32_t all = 64 << 20;  // every clean leaf out: the next round meets them through their ends
            (void)fDatabase.Purge(all);
        }
    }

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    NeoTemporaryFolder fFolder;
    CNeoDatabase fDatabase;
};

} // namespace

TEST_F(CNeoFreeListTest, RequestsAreRoundedToEightByteBlocks)
{
    EXPECT_EQ(NeoBlockLength(1), 8u);
    EXPECT_EQ(NeoBlockLength(8), 8u);
    EXPECT_EQ(NeoBlockLength(9), 16u);
}

TEST_F(CNeoFreeListTest, NeighboursMergeWhateverTheOrderOfRelease)
{
    for (int i = 0; i < 8; ++i)
        fDatabase.Allocate(8);  // 256 ... 312, file length 320
    fDatabase.Free(264, 8);
    fDatabase.Free(256, 8);
    EXPECT_EQ(FreeBlocks(), (Blocks{{256, 16}}));

    fDatabase.Free(280, 8);
    fDatabase.Free(296, 8);
    fDatabase.Free(288, 8);
    EXPECT_EQ(FreeBlocks(), (Blocks{{256, 16}, {280, 24}}));
    fDatabase.Free(272, 8);
    EXPECT_EQ(FreeBlocks(), (Blocks{{256, 48}}));
}

TEST_F(CNeoFreeListTest, TheFileShrinksBackWhenItsLastBlocksAreFreed)
{
    for (int i = 0; i < 4; ++i)
        fDatabase.Allocate(8);  // 256 ... 280
    fDatabase.Free(280, 8);
    EXPECT_EQ(fDatabase.GetLength(), 280u);
    fDatabase.Free(272, 16);
    EXPECT_EQ(fDatabase.GetLength(), 272u);
    EXPECT_TRUE(FreeBlocks().empty()) << "no free-list entry for a block at the end";
}

TEST_F(CNeoFreeListTest, AllocationTakesExactFitsFirstThenTheFrontOfALargerBlock)
{
    for (int i = 0; i < 10; ++i)
        fDatabase.Allocate(8);  // 256 ... 328, length 336
    fDatabase.Free(256, 32);     // 256-288 free
    fDatabase.Free(304, 16);     // 304-320 free
    EXPECT_EQ(fDatabase.Allocate(16), 304u) << "the exact block, though a larger one comes earlier";
    EXPECT_EQ(FreeBlocks(), (Blocks{{256, 32}}));
    EXPECT_EQ(fDatabase.Allocate(16), 256u);
    EXPECT_EQ(FreeBlocks(), (Blocks{{272, 16}}));
    EXPECT_EQ(fDatabase.Allocate(16), 272u);
    EXPECT_TRUE(FreeBlocks().empty());
    EXPECT_EQ(fDatabase.Allocate(8), 336u) << "then the file grows";
}

TEST_F(CNeoFreeListTest, ManyScatteredReleasesSplitTheTreeAndStayOrdered)
{
    std::vector<NeoMark> marks;
    for (int i = 0; i < 400; ++i)
        marks.push_back(fDatabase.Allocate(8));
    fDatabase.Allocate(8);  // keep the freed blocks away from the end of the file
    for (size_t i = 0; i < marks.size(); i += 2)
        fDatabase.Free(marks[i], 8);
    Blocks blocks = FreeBlocks();
    ASSERT_EQ(blocks.size(), 200u);
    for (size_t i = 1; i < blocks.size(); ++i)
        ASSERT_LT(blocks[i - 1].first + blocks[i - 1].second, blocks[i].first);
    for (size_t i = 1; i < marks.size(); i += 2)
        fDatabase.Free(marks[i], 8);
    // Whatever the free list's own nodes took, the released range is one block again.
    blocks = FreeBlocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front(), (std::pair<NeoMark, uint32_t>{256, 400 * 8}));
}

TEST_F(CNeoFreeListTest, AReleaseDuringAnotherIsQueuedAndRunLater)
{
    for (int i = 0; i < 6; ++i)
        fDatabase.Allocate(8);
    NeoDatabaseScope scope(&fDatabase);
    fDatabase.Free(256, 8);
    // While the free list is being searched, a release becomes a chore.
    QueueFreeSpace(&fDatabase, 264, 8);
    EXPECT_EQ(fDatabase.GetPendingFrees(), 1);
    EXPECT_EQ(fApp.GetChoreCount(), 1);
    fApp.RunChores(CNeoChore::kFreeSpace);
    EXPECT_EQ(fDatabase.GetPendingFrees(), 0);
    EXPECT_EQ(FreeBlocks(), (Blocks{{256, 16}}));
}

TEST_F(CNeoFreeListTest, TheFreeListSurvivesACommitAndReopening)
{
    for (int i = 0; i < 6; ++i)
        fDatabase.Allocate(8);
    fDatabase.Free(264, 16);
    ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
    fDatabase.Close(0);
    ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, false), 0);
    EXPECT_EQ(FreeBlocks(), (Blocks{{264, 16}}));
    EXPECT_EQ(fDatabase.Allocate(16), 264u);
}

TEST_F(CNeoFreeListTest, ReleasesAndAllocationsAgreeWithAModelWhileLeavesComeAndGo)
{
    AgreeWithAModelWhileLeavesComeAndGo(ReleaseOrder::kScattered);
}

// Objects removed in the order they were made, and as many added again: nearly every release and
// allocation lands in the leaf of the one before, which the free list remembers; a leaf split,
// merged, emptied or purged meanwhile must not be taken for the place.
TEST_F(CNeoFreeListTest, ReleasesInTheFileOrderAgreeWithAModelWhileLeavesComeAndGo)
{
    AgreeWithAModelWhileLeavesComeAndGo(ReleaseOrder::kInOrder);
}

TEST(CNeoFreeListNodeTest, StoredEntriesThatCannotBeFreeSpaceAreRefused)
{
    CNeoFormat format(3, 0x502, true, true, true, true, 16, 6, 4, 4, 4);
    struct Case {
        const char* name;
        std::vector<uint32_t> entries;  // mark, length pairs
    };
    const std::vector<Case> cases = {
        {"InsideTheHeader", {8, 8}},
        {"LengthNotABlock", {256, 12}},
        {"PastTheEnd", {256, 0x10000}},
        {"OutOfOrder", {512, 8, 256, 8}},
        {"Touching", {256, 8, 264, 8}},
    };
    for (const Case& c : cases) {
        NeoMemoryStream stream;
        stream.SetWriteFormat(&format);
        stream.SetReadFormat(&format);
        const unsigned char flags[2] = {0x03, 0x0C};
        stream.WriteBits(flags, 2);
        stream.WriteUnsignedLong(1);
        stream.WriteShort(static_cast<int16_t>(c.entries.size() / 2));
        for (uint32_t value : c.entries)
            stream.WriteMark(value);
        stream.fBytes.resize(2048, 0);
        stream.SetMark(0);
        auto* node = new CNeoFreeList(0);
        try {
            node->ReadObject(stream, NeoFourCC("obj "));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const CException& error) {
            EXPECT_EQ(error.code, 28787) << c.name;
        }
        node->Release();
    }
}

// The file stream takes a free-list leaf's entries in one piece each way, other streams value by
// value: the bytes must be the same either way, in the format's 4-byte and 8-byte marks alike (an
// 8-byte mark is its 4 bytes and 4 zeros), for an empty leaf, one block and a full leaf, and what
// the file stream reads back must be what was written, checked as any stored leaf is.
TEST_F(CNeoFreeListTest, AFileStreamStoresALeafAsAStreamOfValuesDoes)
{
    struct Case {
        const char* name;
        int32_t markWidth;
        int16_t count;
    };
    for (const Case& c : {Case{"Empty", 4, 0}, Case{"OneBlock", 4, 1}, Case{"Full", 4, 32}, Case{"WideOneBlock", 8, 1},
                          Case{"WideFull", 8, 32}}) {
        SCOPED_TRACE(c.name);
        CNeoFormat format(3, 0x502, true, true, true, true, 16, 6, c.markWidth, 4, 4);
        // The leaf as a stream of values stores it: flags, version, count, then mark and length.
        NeoMemoryStream values;
        values.SetWriteFormat(&format);
        values.SetReadFormat(&format);
        const unsigned char flags[2] = {0x03, 0x0C};
        values.WriteBits(flags, 2);
        values.WriteUnsignedLong(1);
        values.WriteShort(c.count);
        for (int16_t i = 0; i < c.count; ++i) {
            values.WriteMark(static_cast<NeoMark>(256 + 24 * i));
            values.WriteMark(static_cast<uint32_t>(8 + 8 * (i % 2)));
        }
        const std::vector<unsigned char> expected = values.fBytes;
        values.fBytes.resize(2048, 0);  // the blocks lie inside the stream
        values.SetMark(0);
        NeoRef written = NeoRef::Adopt(new CNeoFreeList(0));
        written->ReadObject(values, NeoFourCC("obj "));

        NeoDatabaseScope scope(&fDatabase);
        CNeoFileStream& stream = *fDatabase.GetStream();
        CNeoFormat* const readFormat = stream.GetReadFormat();
        CNeoFormat* const writeFormat = stream.GetWriteFormat();
        stream.SetReadFormat(&format);
        stream.SetWriteFormat(&format);
        written->fMark = fDatabase.Allocate(written->GetFileLength(&format));
        (void)fDatabase.Allocate(2048);  // and inside the file
        written->WriteObject(stream, NeoFourCC("obj "));
        std::vector<unsigned char> stored(expected.size());
        stream.SetMark(written->fMark);
        stream.ReadChunk(stored.data(), stored.size());
        EXPECT_EQ(stored, expected);

        NeoRef read = NeoRef::Adopt(new CNeoFreeList(0));
        read->fMark = written->fMark;
        read->ReadObject(stream, NeoFourCC("obj "));
        stream.SetReadFormat(readFormat);
        stream.SetWriteFormat(writeFormat);
        NeoMemoryStream again;
        again.SetWriteFormat(&format);
        read->WriteObject(again, NeoFourCC("obj "));
        EXPECT_EQ(again.fBytes, expected);
    }
}

// The summary by length against a plain ordered model, over marks that fall in many 64 KiB runs
// and in the same one: a mark added twice is held once, a removal of a mark it lacks leaves it
// incomplete, and the lowest block of a length (and the first fit) is the lowest over every run.
// Two mixes: a few lengths of many blocks each, and many lengths of a block or two each (merged
// neighbours give one block a length of its own), which a set of one mark keeps apart.
TEST(CNeoFreeBlockIndexTest, FindsWhatAnOrderedModelHolds)
{
    struct Mix {
        const char* name;
        uint32_t lengthCount;  // lengths 8, 16, 72, 4096, then 24, 32, ... in eights
        uint32_t addOneIn;     // a step removes one time in this many (when the length has blocks)
        // Marks added in the file's order and the lowest removed, as objects removed in the order
        // they were made and added again give and take their blocks: nearly every change falls in
        // the run and the length of the one before, and runs empty and come again while the index
        // remembers them.
        bool inFileOrder = false;
    } const mixes[] = {{"FewLengthsManyBlocks", 4, 3},
                       {"ManyLengthsFewBlocks", 256, 2},
                       {"InTheFileOrder", 2, 2, true}};
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        NeoFreeBlockIndex index;
        index.fComplete = true;
        std::map<uint32_t, std::set<NeoMark>> model;
        std::mt19937 random(37);
        std::vector<uint32_t> lengths = {8, 16, 72, 4096};
        for (uint32_t length = 24; lengths.size() < mix.lengthCount; length += 8)
            if (length != 72)
                lengths.push_back(length);
        NeoMark nextInOrder = 256;
        auto markFrom = [&] {
            if (mix.inFileOrder) {
                // Up to 32 KiB apart: some runs get one block, some many.
                nextInOrder += 8 * (1 + random() % 4096);
                return nextInOrder;
            }
            // Half of them crowd into three runs, the rest spread over 16 MiB.
            const uint32_t unit = random() % 2 == 0 ? random() % 24576 : random() % 2097152;
            return NeoMark(256 + unit * 8);
        };
        for (int step = 0; step < 20000; ++step) {
            const uint32_t length = lengths[random() % lengths.size()];
            if (random() % mix.addOneIn != 0 || model[length].empty()) {
                const NeoMark mark = markFrom();
                index.Add(mark, length);
                model[length].insert(mark);
            } else {
                // A mark it holds, usually; now and then the lowest, as an allocation takes it.
                auto& marks = model[length];
                auto at = mix.inFileOrder ? marks.begin() : marks.lower_bound(markFrom());
                if (at == marks.end() || random() % 4 == 0)
                    at = marks.begin();
                index.Remove(*at, length);
                marks.erase(at);
            }
            if (step % 97 != 0)
                continue;
            size_t count = 0;
            for (const uint32_t want : lengths) {
                const auto& marks = model[want];
                count += marks.size();
                ASSERT_EQ(index.FindExact(want, 0), marks.empty() ? 0 : *marks.begin()) << step;
                NeoMark fit = 0;
                for (const uint32_t other : lengths)
                    if (other >= want && !model[other].empty() && (fit == 0 || *model[other].begin() < fit))
                        fit = *model[other].begin();
                ASSERT_EQ(index.FindFirstFit(want, 0), fit) << step;
                if (fit != 0) {
                    // A limit at the fit keeps it; one below finds nothing, though a shorter
                    // length may hold a lower block.
                    ASSERT_EQ(index.FindFirstFit(want, fit), fit) << step;
                    ASSERT_EQ(index.FindFirstFit(want, fit - 8), 0u) << step;
                }
                if (!marks.empty()) {
                    EXPECT_TRUE(index.Contains(*marks.rbegin(), want));
                    EXPECT_EQ(index.Contains(*marks.begin() + 8, want), marks.count(*marks.begin() + 8) != 0);
                    EXPECT_EQ(index.FindExact(want, *marks.begin() - 8), 0u);  // beyond the limit
                }
            }
            ASSERT_EQ(index.GetBlockCount(), count) << step;
        }
        EXPECT_TRUE(index.fComplete);
        // Held once, whether the length has many blocks (8) or had none (4104).
        for (const uint32_t length : {8u, 4104u}) {
            index.fComplete = true;
            index.Add(256, length);
            index.Add(256, length);
            index.Remove(256, length);
            EXPECT_FALSE(index.Contains(256, length)) << length;
            EXPECT_TRUE(index.fComplete) << length;
            index.Remove(256, length);
            EXPECT_FALSE(index.fComplete) << length;
        }
    }
}

// The summary remembers the run and the length it changed last; a run or a length that empties
// goes, and the next block of that run or length must go into a set that is still there (a run
// remembered after it went took the next block of its 64 KiB into freed memory, a length's set
// after it went to the spares took the next block of that length out of the summary).
TEST(CNeoFreeBlockIndexTest, ARunOrALengthEmptiedAndUsedAgainHoldsItsBlocks)
{
    struct Step {
        bool add;
        NeoMark mark;
        uint32_t length;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Blocks held;  // what the summary holds after them, by mark
    };
    // One length's only block goes and comes again far more often than there are lengths, beside
    // another length that holds its blocks throughout.
    std::vector<Step> comingAndGoing = {{true, 0x50000, 8}, {true, 0x50100, 8}};
    for (NeoMark mark = 256; mark < 256 + 8 * 300; mark += 8) {
        comingAndGoing.push_back({true, mark, 16});
        comingAndGoing.push_back({false, mark, 16});
    }
    comingAndGoing.push_back({false, 0x50000, 8});
    comingAndGoing.push_back({true, 0x40000, 16});
    const Case cases[] = {
        {"ALengthThatComesAndGoesAgainAndAgain", comingAndGoing, {{0x40000, 16}, {0x50100, 8}}},
        {"ARunEmptiedAndFilledAgain",
         {{true, 336, 8}, {true, 0x20000, 8}, {false, 336, 8}, {true, 344, 8}},
         {{344, 8}, {0x20000, 8}}},
        {"ALengthEmptiedAndUsedAgain", {{true, 512, 24}, {false, 512, 24}, {true, 1024, 24}}, {{1024, 24}}},
        {"ALengthEmptiedBesideAnother",
         {{true, 512, 24}, {true, 4096, 40}, {false, 512, 24}, {true, 600, 24}, {true, 0x30000, 24}},
         {{600, 24}, {4096, 40}, {0x30000, 24}}},
        {"ALengthEmptiedWhileItsRunsCameAndWent",
         {{true, 256, 16}, {true, 0x10000, 16}, {true, 0x20000, 16}, {false, 0x10000, 16}, {false, 256, 16},
          {false, 0x20000, 16}, {true, 0x10008, 16}, {true, 264, 16}},
         {{264, 16}, {0x10008, 16}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        NeoFreeBlockIndex index;
        index.fComplete = true;
        for (const Step& step : row.steps) {
            if (step.add)
                index.Add(step.mark, step.length);
            else
                index.Remove(step.mark, step.length);
        }
        EXPECT_TRUE(index.fComplete);
        EXPECT_EQ(index.GetBlockCount(), row.held.size());
        std::map<uint32_t, NeoMark> lowest;
        for (const auto& [mark, length] : row.held) {
            EXPECT_TRUE(index.Contains(mark, length)) << mark << " " << length;
            lowest.emplace(length, mark);
        }
        for (const auto& [length, mark] : lowest) {
            EXPECT_EQ(index.FindExact(length, 0), mark) << length;
            NeoMark fit = 0;
            for (const auto& [held, heldLength] : row.held)
                if (heldLength >= length && (fit == 0 || held < fit))
                    fit = held;
            EXPECT_EQ(index.FindFirstFit(length, 0), fit) << length;
        }
    }
}

// Removing half of a large store's records frees a block for each, all of one length, in the
// file's order, and the summary holds every one of them until the records added again take them
// back: its bytes a block are what the store holds beside its budget for them (half a million at
// 10^6 records). Whole marks in runs that doubled as they grew took 6 to 8 bytes a block.
TEST(CNeoFreeBlockIndexTest, HoldsALargeReleaseInAFewBytesABlock)
{
    struct Spacing {
        const char* name;
        uint32_t apart;  // bytes from one released block to the next
    } const spacings[] = {{"EveryBlockOfTheFile", 8}, {"EveryOtherRecord", 120}, {"EveryFourthRecord", 240}};
    constexpr uint32_t kBlocks = 200000;
    constexpr double kMostBytesABlock = 3.5;
    for (const Spacing& spacing : spacings) {
        SCOPED_TRACE(spacing.name);
        auto index = std::make_unique<NeoFreeBlockIndex>();
        index->fComplete = true;
        const size_t before = mallinfo2().uordblks;
        for (uint32_t i = 0; i < kBlocks; ++i)
            index->Add(256 + i * spacing.apart, 56);
        const size_t held = mallinfo2().uordblks - before;
        EXPECT_LE(double(held) / kBlocks, kMostBytesABlock) << held << " bytes";
        // Still every block, the lowest first, as the records added again take them.
        ASSERT_EQ(index->GetBlockCount(), kBlocks);
        for (uint32_t i = 0; i < kBlocks; i += 997) {
            ASSERT_EQ(index->FindExact(56, 0), 256 + i * spacing.apart) << i;
            for (uint32_t taken = i; taken < std::min(i + 997, kBlocks); ++taken)
                index->Remove(256 + taken * spacing.apart, 56);
        }
        EXPECT_EQ(index->GetBlockCount(), 0u);
        EXPECT_TRUE(index->fComplete);
    }
}

namespace {

// The free blocks of database in order, leaf by leaf.
Blocks FreeBlocksOf(CNeoDatabase& database)
{
    NeoDatabaseScope scope(&database);
    NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
    Blocks blocks;
    auto* root = dynamic_cast<CNeoCollection*>(database.GetFreeListRoot());
    for (CNeoCollection* node = root ? root->FirstLeaf() : nullptr; node; node = CNeoCollection::NextLeaf(node)) {
        auto* leaf = static_cast<CNeoFreeList*>(node);
        for (int16_t i = 0; i < leaf->GetCount(); ++i)
            blocks.emplace_back(leaf->EntryAt(i).mark, leaf->EntryAt(i).length);
    }
    return blocks;
}

// A release as the free list must take it: merged with the free blocks it touches.
void ReleaseInModel(std::map<NeoMark, uint32_t>& model, NeoMark mark, uint32_t length)
{
    auto at = model.emplace(mark, length).first;
    if (auto next = std::next(at); next != model.end() && at->first + at->second == next->first) {
        at->second += next->second;
        model.erase(next);
    }
    if (at != model.begin()) {
        if (auto before = std::prev(at); before->first + before->second == at->first) {
            before->second += at->second;
            model.erase(at);
        }
    }
}

} // namespace

// The free list remembers the leaf the last release went into, and the next release goes there
// without a search of the tree where that leaf can take it as the tree would: between two of its
// blocks, against its last block, or after it and clear of the next leaf's first block. Whatever
// leaf it lands in, the blocks come out merged where they touch, across leaves too; and a release
// that lands in a leaf leaves the hint there (one placed between two blocks of a leaf left it
// where an earlier release had put it, and such releases searched the tree nearly every time),
// but for a release of another length than the one that hinted the leaf, which the hinted leaf
// does not take: that one leaves the hint where it was (an index node let go of between the
// releases of two records' blocks sent the second to the tree).
// Each row runs on a free list of several leaves with room in each (blocks of 8 bytes, 24 bytes
// apart, released from the last), the leaves in memory, and read back after a purge, where the
// next leaf's first block is known only from the ends kept of it.
TEST(CNeoFreeListHintTest, AReleaseAfterAnotherLandsAndMergesAsTheTreeWouldPlaceIt)
{
    // Blocks are 8 bytes at 256 + 8 * slot, every fourth slot free. A is the second leaf, B the
    // third; a, b and z the slots of A's first and last block and of the free list's last. The
    // release before each row's merges into A's second block, which hints A.
    struct Layout {
        int aFirst, aLast, last;
    };
    enum Where { kInsideA, kAgainstALast, kAfterALast, kAgainstBFirst, kBridgingAToB, kPastBFirst, kOtherLengthPastBFirst, kBeforeA, kAfterAll };
    struct Row {
        const char* name;
        Where where;
        int hintedLeaf;  // the leaf, counted from 0, that holds the released bytes and is hinted (-1: the last)
        bool keepsHint = false;  // the hint stays on A, the bytes go elsewhere
    };
    const Row rows[] = {
        {"between two blocks of the hinted leaf", kInsideA, 1},
        {"against the hinted leaf's last block", kAgainstALast, 1},
        {"after the hinted leaf's last block, clear of the next leaf", kAfterALast, 1},
        {"against the next leaf's first block", kAgainstBFirst, 2},
        {"against the hinted leaf's last block and the next leaf's first", kBridgingAToB, 1},
        {"past the next leaf's first block", kPastBFirst, 2},
        {"of another length past the next leaf's first block", kOtherLengthPastBFirst, 1, true},
        {"before the hinted leaf's first block", kBeforeA, 1},
        {"after every block of the free list", kAfterAll, -1},
    };
    const auto markOf = [](int slot) { return static_cast<NeoMark>(256 + 8 * slot); };
    const auto slotOf = [](NeoMark mark) { return static_cast<int>((mark - 256) / 8); };
    for (const bool purged : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (purged ? ", leaves read back" : ", leaves in memory"));
            CNeoAppAlone app(0xA447454C, 0xA4365072);
            NeoTemporaryFolder folder;
            CNeoDatabase database;
            database.SetFilePath(folder.File("hint.rwp"));
            database.GetStream()->CreateFile();
            database.NewDatabaseID();
            ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
            for (int slot = 0; slot < 800; ++slot)
                ASSERT_EQ(database.Allocate(8), markOf(slot));
            (void)database.Allocate(8);  // no released block reaches the end of the file
            std::map<NeoMark, uint32_t> model;
            for (int slot = 796; slot >= 0; slot -= 4) {
                database.Free(markOf(slot), 8);
                ReleaseInModel(model, markOf(slot), 8);
            }
            Layout layout{};
            size_t leafCount = 0;
            {
                NeoDatabaseScope scope(&database);
                NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
                auto* root = dynamic_cast<CNeoCollection*>(database.GetFreeListRoot());
                ASSERT_NE(root, nullptr);
                std::vector<CNeoFreeList*> leaves;
                for (CNeoCollection* node = root->FirstLeaf(); node; node = CNeoCollection::NextLeaf(node))
                    leaves.push_back(static_cast<CNeoFreeList*>(node));
                ASSERT_GE(leaves.size(), 4u);
                ASSERT_LT(leaves[1]->GetCount(), 30) << "the rows want room in the leaves";
                ASSERT_GT(leaves[1]->GetCount(), 3);
                layout.aFirst = slotOf(leaves[1]->EntryAt(0).mark);
                layout.aLast = slotOf(leaves[1]->EntryAt(static_cast<int16_t>(leaves[1]->GetCount() - 1)).mark);
                ASSERT_EQ(leaves[2]->EntryAt(0).mark, markOf(layout.aLast + 4));
                layout.last = 796;
                leafCount = leaves.size();
            }
            if (purged) {
                ASSERT_TRUE(database.Commit(false, 1, nullptr));
                NeoDatabaseScope scope(&database);
                int32_t all = 64 << 20;
                (void)database.Purge(all);
            }
            database.Free(markOf(layout.aFirst + 5), 8);
            ReleaseInModel(model, markOf(layout.aFirst + 5), 8);
            int slot = 0, slots = 1;
            switch (row.where) {
            case kInsideA: slot = layout.aFirst + 10; break;
            case kAgainstALast: slot = layout.aLast + 1; break;
            case kAfterALast: slot = layout.aLast + 2; break;
            case kAgainstBFirst: slot = layout.aLast + 3; break;
            case kBridgingAToB: slot = layout.aLast + 1, slots = 3; break;
            case kPastBFirst: slot = layout.aLast + 6; break;
            case kOtherLengthPastBFirst: slot = layout.aLast + 6, slots = 2; break;
            case kBeforeA: slot = layout.aFirst - 2; break;
            case kAfterAll: slot = layout.last + 2; break;
            }
            const auto length = static_cast<uint32_t>(8 * slots);
            database.Free(markOf(slot), static_cast<int32_t>(length));
            ReleaseInModel(model, markOf(slot), length);
            EXPECT_EQ(FreeBlocksOf(database), Blocks(model.begin(), model.end()));
            {
                NeoDatabaseScope scope(&database);
                NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
                auto* hinted = dynamic_cast<CNeoFreeList*>(database.GetFreeLeafHint(true));
                ASSERT_NE(hinted, nullptr) << "no leaf hinted";
                bool holds = false;
                for (int16_t i = 0; i < hinted->GetCount(); ++i)
                    holds = holds || (hinted->EntryAt(i).mark <= markOf(slot) &&
                                      markOf(slot) + length <= hinted->EntryAt(i).mark + hinted->EntryAt(i).length);
                EXPECT_EQ(holds, !row.keepsHint) << "the hinted leaf and the released block";
                int ordinal = 0;
                auto* root = dynamic_cast<CNeoCollection*>(database.GetFreeListRoot());
                for (CNeoCollection* node = root->FirstLeaf(); node && node != hinted; node = CNeoCollection::NextLeaf(node))
                    ++ordinal;
                EXPECT_EQ(ordinal, row.hintedLeaf >= 0 ? row.hintedLeaf : static_cast<int>(leafCount) - 1);
            }
            ASSERT_TRUE(database.Commit(false, 1, nullptr));
            database.Close(0);
            ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
            EXPECT_EQ(FreeBlocksOf(database), Blocks(model.begin(), model.end())) << "read back";
        }
    }
}
