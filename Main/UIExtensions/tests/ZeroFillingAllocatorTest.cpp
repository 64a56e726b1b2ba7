// The program's allocation operators hand out zero-filled blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// Under AddressSanitizer a refused allocation must come back as null (then bad_alloc), as it
// does from the plain C heap, instead of ending the test.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace {

// Fields left to the allocator, as the program's constructors do.
struct LeftToTheAllocator {
    LeftToTheAllocator() {}  // NOLINT: deliberately initialises nothing
    int counter;
    void* pointer;
    bool flag;
    char padding[61];
};

} // namespace

TEST(ZeroFillingAllocatorTest, EveryByteOfEveryBlockIsZero)
{
    for (size_t size : {size_t(1), size_t(7), size_t(64), size_t(4096), size_t(1) << 20}) {
        // Dirty the heap first so that a reused block would show old bytes.
        void* dirty = std::malloc(size);
        std::memset(dirty, 0xA5, size);
        std::free(dirty);

        auto* block = static_cast<unsigned char*>(::operator new(size));
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(block[i], 0) << "size " << size << " byte " << i;
        ::operator delete(block);

        auto* array = new unsigned char[size];
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(array[i], 0);
        delete[] array;
    }
}

TEST(ZeroFillingAllocatorTest, ConstructorsFindTheirFieldsZero)
{
    auto object = std::make_unique<LeftToTheAllocator>();
    EXPECT_EQ(object->counter, 0);
    EXPECT_EQ(object->pointer, nullptr);
    EXPECT_FALSE(object->flag);
    for (char byte : object->padding)
        EXPECT_EQ(byte, 0);
}

TEST(ZeroFillingAllocatorTest, ZeroSizedRequestsGetDistinctBlocks)
{
    void* first = ::operator new(0);
    void* second = ::operator new(0);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
    ::operator delete(first);
    ::operator delete(second);
    ::operator delete(nullptr);
}

TEST(ZeroFillingAllocatorTest, AnExhaustedHeapThrowsBadAlloc)
{
    EXPECT_THROW((void)::operator new(std::size_t(-1) / 2), std::bad_alloc);
    EXPECT_EQ(::operator new(std::size_t(-1) / 2, std::nothrow), nullptr);
}

TEST(ZeroFillingAllocatorTest, OverAlignedBlocksAreZeroAndAligned)
{
    struct alignas(64) Wide {
        unsigned char bytes[100];
    };
    auto* wide = new Wide;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    for (unsigned char byte : wide->bytes)
        EXPECT_EQ(byte, 0);
    delete wide;
}
