// The program's allocation operators hand out zero-filled blocks.
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoBlob.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "Main/UIExtensions/allocator/ZeroFillingAllocator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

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

namespace {

// A heap that has no block for the next `failures` requests, then gives them again.
int gFailuresLeft = 0;
int gRequests = 0;
void* RunningDryHeap(std::size_t size)
{
    ++gRequests;
    if (gFailuresLeft > 0) {
        --gFailuresLeft;
        return nullptr;
    }
    return std::calloc(1, size);
}

class DryHeap {
public:
    explicit DryHeap(int failures) : fPrevious(InstallZeroFilledHeap(RunningDryHeap))
    {
        gFailuresLeft = failures;
        gRequests = 0;
    }
    ~DryHeap() { InstallZeroFilledHeap(fPrevious); }
    DryHeap(const DryHeap&) = delete;
    DryHeap& operator=(const DryHeap&) = delete;

private:
    ZeroFilledHeap fPrevious;
};

} // namespace

// The store's handler must be reachable, not passed over by operators that throw at once. An
// allocation that fails once has the store purge its clean resident objects and succeeds on
// the retry; without a handler it still fails at once.
TEST(ZeroFillingAllocatorTest, AFailedAllocationPurgesTheStoreAndIsRetried)
{
    CNeoAppAlone app(0xA447454C, 0xA4365072);
    const auto folder = std::filesystem::temp_directory_path() / ("rw-alloc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        CNeoDatabase database;
        database.SetFilePath((folder / "purge.rwp").string());
        database.GetStream()->CreateFile();
        database.NewDatabaseID();
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
        NeoDatabaseScope scope(&database);
        const std::string bytes(20000, 'x');
        for (int i = 0; i < 20; ++i) {
            NeoRef blob = NeoRef::Adopt(new CNeoBlob);
            static_cast<CNeoBlob*>(blob.Get())->GetBlob().SetData(bytes.data(), int32_t(bytes.size()), false);
            database.AddObject(blob.Get(), false, nullptr);
        }
        ASSERT_TRUE(database.Commit(false, 1, nullptr));
        const size_t resident = NeoBytesInUse();
        ASSERT_GE(resident, 20u * 20000u);

        int* numbers = nullptr;
        {
            DryHeap dry(1);
            numbers = new int[16];
            EXPECT_EQ(gRequests, 2) << "one refused request, one retry";
        }
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(numbers[i], 0);
        delete[] numbers;
        EXPECT_LT(NeoBytesInUse(), resident) << "the store purged to make room";

        // A heap that stays dry: the purge frees nothing more and the request fails.
        {
            DryHeap dry(1000);
            EXPECT_THROW((void)::operator new(64), std::bad_alloc);
            EXPECT_EQ(::operator new(64, std::nothrow), nullptr);
        }
        (void)database.Close(0);
    }
    std::filesystem::remove_all(folder);

    const std::new_handler installed = std::set_new_handler(nullptr);
    {
        DryHeap dry(1);
        EXPECT_THROW((void)::operator new(64), std::bad_alloc);
        EXPECT_EQ(gRequests, 1) << "no handler: no retry";
    }
    std::set_new_handler(installed);
}
