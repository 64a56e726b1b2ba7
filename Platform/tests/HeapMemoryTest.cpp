// The heap's arena cap and the release of freed pages.
#include "Platform/HeapMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Under AddressSanitizer its own allocator stands in for the GNU one: no arenas, no trim.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define RW_GNU_HEAP 1
#endif

#if defined(RW_GNU_HEAP)
// The process's resident pages, in bytes (the second figure of /proc/self/statm).
long long residentBytesOfProcess()
{
    long long size = 0;
    long long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Sets or clears MALLOC_ARENA_MAX for one case and puts back what the process had.
class ArenaVariable {
public:
    explicit ArenaVariable(const char* value)
    {
        if (const char* old = std::getenv("MALLOC_ARENA_MAX"))
            fOld = old;
        if (value)
            ::setenv("MALLOC_ARENA_MAX", value, 1);
        else
            ::unsetenv("MALLOC_ARENA_MAX");
    }
    ~ArenaVariable()
    {
        if (fOld)
            ::setenv("MALLOC_ARENA_MAX", fOld->c_str(), 1);
        else
            ::unsetenv("MALLOC_ARENA_MAX");
    }

private:
    std::optional<std::string> fOld;
};
#endif

TEST(HeapMemory, TheUsersArenaSettingStands)
{
#if defined(RW_GNU_HEAP)
    struct Case {
        const char* environment;
        bool capped;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"8", false}, Case{"", false}}) {
        ArenaVariable variable(c.environment);
        EXPECT_EQ(Platform::LimitHeapArenas(2), c.capped) << (c.environment ? c.environment : "(unset)");
    }
#else
    GTEST_SKIP() << "the arena cap is the GNU allocator's, which this build does not use";
#endif
}

TEST(HeapMemory, FreedSmallBlocksGiveTheirPagesBack)
{
#if defined(RW_GNU_HEAP)
    // 64 MB of blocks below the allocator's own mapping threshold, all freed but the last, which
    // keeps the heap's top in place so that freeing alone gives nothing back.
    constexpr std::size_t kBlock = 1024;
    constexpr std::size_t kBlocks = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(kBlocks);
    for (std::size_t k = 0; k < kBlocks; ++k) {
        blocks.emplace_back(new char[kBlock]);
        for (std::size_t b = 0; b < kBlock; b += 256)
            blocks.back()[b] = char(k + b);
    }
    for (std::size_t k = 0; k + 1 < kBlocks; ++k)
        blocks[k].reset();
    const long long freed = residentBytesOfProcess();
    Platform::ReleaseFreeHeapPages();
    const long long released = residentBytesOfProcess();
    EXPECT_GT(freed - released, 32LL << 20) << "resident " << freed << " before, " << released << " after";
#else
    GTEST_SKIP() << "the release is the GNU allocator's, which this build does not use";
#endif
}

}  // namespace

#undef RW_GNU_HEAP
