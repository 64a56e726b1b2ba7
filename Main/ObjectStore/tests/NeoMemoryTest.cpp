// The store's resident-object allocator: blocks of freed objects serve the next objects of their
// size, zero-filled, and the budget counts only the blocks in use.
#include "Main/ObjectStore/NeoMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Allocates count blocks of size, each filled with a byte that is not zero.
std::vector<void*> Fill(size_t size, size_t count)
{
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i) {
        void* block = NeoAllocObject(size);
        std::memset(block, 0xA5, size);
        blocks.push_back(block);
    }
    return blocks;
}

bool AllZero(const void* block, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

} // namespace

// A purge frees a thousand index nodes at once and the searches after it make them again: the
// freed blocks of one size (up to a kilobyte) come back to objects of that size, zero-filled as
// new ones are, and larger blocks go back to the system. The rows: an index leaf's size, an inner
// node's, a stored object's, the largest kept size, one past it, and a size between others.
TEST(NeoMemoryTest, FreedBlocksServeTheNextObjectsOfTheirSizeZeroFilled)
{
    struct Row {
        const char* name;
        size_t size;
        bool kept;  // the freed blocks come back
    };
    const Row rows[] = {
        {"an index leaf", 312, true},
        {"an inner node", 592, true},
        {"a small stored object", 72, true},
        {"the largest kept size", 1024, true},
        {"past the largest kept size", 1025, false},
        {"a size that rounds up to eight bytes", 301, true},
    };
    const size_t saved = NeoGetMemoryBudget();
    NeoSetMemoryBudget(64 << 20);  // no purge: nothing here is an object a database holds
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NeoReleaseKeptBlocks();  // what tests before kept would leave no room to keep these
        constexpr size_t kCount = 200;
        const size_t inUse = NeoBytesInUse();
        std::vector<void*> first = Fill(row.size, kCount);
        EXPECT_EQ(NeoBytesInUse(), inUse + kCount * row.size);
        for (void* block : first)
            NeoFreeObject(block, row.size);
        EXPECT_EQ(NeoBytesInUse(), inUse) << "freed blocks still counted";
        std::vector<void*> again;
        for (size_t i = 0; i < kCount; ++i) {
            again.push_back(NeoAllocObject(row.size));
            EXPECT_TRUE(AllZero(again.back(), row.size)) << "block " << i << " not zero-filled";
        }
        EXPECT_EQ(NeoBytesInUse(), inUse + kCount * row.size);
        if (row.kept) {
            EXPECT_EQ(std::set<void*>(again.begin(), again.end()), std::set<void*>(first.begin(), first.end()));
        }
        for (void* block : again)
            NeoFreeObject(block, row.size);
        EXPECT_EQ(NeoBytesInUse(), inUse);
    }
    NeoSetMemoryBudget(saved);
}
