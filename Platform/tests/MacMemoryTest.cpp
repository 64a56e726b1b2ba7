// Handles and pointers: sizes, growth, locking, state bytes and the errors MemError reports.
#include "Platform/MacMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(Handles, NewHandleIsZeroFilledAndSized)
{
    Handle h = NewHandleClear(16);
    ASSERT_NE(h, nullptr);
    // MemError describes the latest memory call, so it is read before another one can replace the
    // result.
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ((*h)[i], 0);
    DisposeHandle(h);
    EXPECT_EQ(MemError(), noErr);
}

// A handle of length zero still points at a block, unlike one passed to EmptyHandle, whose master
// pointer becomes null. Code that tests *h can tell the two apart.
TEST(Handles, EmptyHandleHasAMasterPointer)
{
    Handle h = NewHandle(0);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(*h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 0);
    DisposeHandle(h);
}

TEST(Handles, GrowingKeepsContentsAndZeroesNewBytes)
{
    Handle h = NewHandle(4);
    std::memcpy(*h, "abcd", 4);
    SetHandleSize(h, 4096);
    ASSERT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 4096);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    EXPECT_EQ((*h)[4095], 0);
    SetHandleSize(h, 2);
    EXPECT_EQ(GetHandleSize(h), 2);
    // Byte 2 held 'c' before the shrink to two bytes. Growing to three must clear it, even when
    // the block never moved and the old byte is still in memory.
    SetHandleSize(h, 3);
    EXPECT_EQ((*h)[2], 0) << "bytes given back by a shrink must not reappear";
    DisposeHandle(h);
}

TEST(Handles, LockedHandleDoesNotMove)
{
    Handle h = NewHandle(8);
    HLock(h);
    char* before = *h;
    // Growing from 8 bytes to 1 MB would need another place, which the lock forbids. The refusal
    // leaves the pointer and the size as they were, so callers holding *h can go on using it.
    SetHandleSize(h, 1 << 20);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(*h, before);
    EXPECT_EQ(GetHandleSize(h), 8);
    SetHandleSize(h, 4);  // shrinking in place is allowed
    EXPECT_EQ(MemError(), noErr);
    HUnlock(h);
    SetHandleSize(h, 1 << 20);
    EXPECT_EQ(MemError(), noErr);
    DisposeHandle(h);
}

TEST(Handles, StateByteRoundTrips)
{
    Handle h = NewHandle(1);
    EXPECT_EQ(HGetState(h), 0);
    HLock(h);
    HPurge(h);
    // Callers save the whole state byte, change single flags and put the byte back later; the
    // steps below follow that pattern and expect both flags to return together.
    SInt8 state = HGetState(h);
    EXPECT_TRUE(state & kHandleLockedMask);
    EXPECT_TRUE(state & kHandlePurgeableMask);
    HUnlock(h);
    HNoPurge(h);
    EXPECT_EQ(HGetState(h), 0);
    HSetState(h, state);
    EXPECT_EQ(HGetState(h), state);
    HSetRBit(h);
    EXPECT_TRUE(HGetState(h) & kHandleIsResourceMask);
    HClrRBit(h);
    EXPECT_FALSE(HGetState(h) & kHandleIsResourceMask);
    DisposeHandle(h);
}

TEST(Handles, MisuseIsReportedNotCrashed)
{
    struct {
        const char* what;
        Size size;
        // Size(1) makes the shift happen in the wider type; shifting a plain int by 50 would be
        // undefined.
        OSErr expected;
    } const sizes[] = {{"negative", -1, memFullErr}, {"absurd", Size(1) << 50, memFullErr}};
    for (const auto& row : sizes) {
        EXPECT_EQ(NewHandle(row.size), nullptr) << row.what;
        EXPECT_EQ(MemError(), row.expected) << row.what;
    }
    // A null handle and a disposed one give different errors: nilHandleErr here, memWZErr for the
    // stale handle below.
    EXPECT_EQ(GetHandleSize(nullptr), 0);
    EXPECT_EQ(MemError(), nilHandleErr);

    Handle h = NewHandle(1);
    // The handle is passed by value, so h keeps its old value after the call and can serve as a
    // stale handle.
    DisposeHandle(h);
    EXPECT_FALSE(IsValidHandle(h));
    DisposeHandle(h);  // a second dispose is refused
    EXPECT_EQ(MemError(), memWZErr);
    SetHandleSize(h, 10);
    EXPECT_EQ(MemError(), memWZErr);
}

// A disposed handle must stay recognisably dead even when the C heap hands its address straight
// back for the next block, as glibc does (a stale handle that equalled a fresh one would have
// calls on it change the new block). AddressSanitizer holds freed blocks back in a quarantine
// and so hides that reuse: under it the check runs again in a child without the quarantine.
TEST(Handles, StaleHandlesStayDeadWhenTheHeapReusesAddresses)
{
#ifdef __SANITIZE_ADDRESS__
    // The variable marks the child process, which skips this branch and runs the loop itself
    // instead of forking again.
    if (!std::getenv("RW_HANDLE_REUSE_CHILD")) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const char* inherited = std::getenv("ASAN_OPTIONS");
            // Inherited options stay in front and the two quarantine settings are appended, since
            // a later setting overrides an earlier one.
            std::string options = std::string(inherited ? inherited : "") + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
            ::setenv("RW_HANDLE_REUSE_CHILD", "1", 1);
            const char* filter = "--gtest_filter=Handles.StaleHandlesStayDeadWhenTheHeapReusesAddresses";
            ::execl("/proc/self/exe", "PlatformTests", filter, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed without a quarantine";
        return;
    }
#endif
    // Holds every handle disposed so far as a plain value for comparison; nothing is read through
    // them.
    std::set<Handle> disposed;
    for (int round = 0; round < 2000; ++round) {
        // Sizes run from 0 to 6, and the fresh handle asks for the same size as the one just
        // freed, which makes reuse of the same block likely.
        Size size = round % 7;
        Handle stale = NewHandle(size);
        ASSERT_NE(stale, nullptr);
        DisposeHandle(stale);
        disposed.insert(stale);

        Handle fresh = NewHandle(size);
        ASSERT_NE(fresh, nullptr);
        ASSERT_EQ(disposed.count(fresh), 0u) << "round " << round << ": a fresh handle equals a disposed one";
        EXPECT_FALSE(IsValidHandle(stale));
        // If the two handles shared a master pointer, this lock would show up in the state of the
        // fresh one, which is checked two lines further on.
        HLock(stale);
        EXPECT_EQ(MemError(), memWZErr);
        EXPECT_EQ(HGetState(fresh), 0) << "a call on the stale handle reached the fresh one";
        DisposeHandle(stale);
        EXPECT_EQ(MemError(), memWZErr);
        // The second dispose of the stale handle must not have released the fresh one.
        ASSERT_TRUE(IsValidHandle(fresh));
        DisposeHandle(fresh);
        disposed.insert(fresh);
    }
}

// Memory behind disposed handles is given back page by page; the handles that stay alive on and
// between those pages must keep their master pointers and bytes.
TEST(Handles, SurvivorsKeepTheirBytesWhenNeighboursAreDisposed)
{
    std::vector<Handle> handles;
    for (int i = 0; i < 5000; ++i) {
        Handle h = NewHandle(sizeof(int));
        ASSERT_NE(h, nullptr);
        std::memcpy(*h, &i, sizeof i);
        handles.push_back(h);
    }
    // Every 300th handle survives, from 0 to 4800, which leaves 17 of them scattered among
    // thousands of disposed neighbours.
    for (int i = 0; i < 5000; ++i)
        if (i % 300 != 0)
            DisposeHandle(handles[std::size_t(i)]);
    for (int i = 0; i < 5000; ++i) {
        Handle h = handles[std::size_t(i)];
        EXPECT_EQ(IsValidHandle(h), i % 300 == 0) << i;
        if (i % 300 == 0) {
            // Starts at -1, a value no handle was given, so a copy that brought nothing cannot
            // pass for a match.
            int stored = -1;
            std::memcpy(&stored, *h, sizeof stored);
            EXPECT_EQ(stored, i);
            DisposeHandle(h);
            EXPECT_EQ(MemError(), noErr);
        } else {
            EXPECT_EQ(GetHandleSize(h), 0);
            EXPECT_EQ(MemError(), memWZErr);
        }
    }
}

TEST(Handles, EmptyAndReallocate)
{
    Handle h = NewHandle(10);
    EmptyHandle(h);
    EXPECT_EQ(*h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 0);
    // The handle itself outlives EmptyHandle; only its block is gone, and ReallocateHandle
    // attaches a new one of the given size.
    ReallocateHandle(h, 5);
    ASSERT_NE(*h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 5);
    HLock(h);
    // Emptying would pull the block from under a caller who locked it, so it is refused with
    // memLockedErr.
    EmptyHandle(h);
    EXPECT_EQ(MemError(), memLockedErr);
    HUnlock(h);
    DisposeHandle(h);
}

TEST(Handles, CopyingHelpers)
{
    Handle h = nullptr;
    ASSERT_EQ(PtrToHand("abc", &h, 3), noErr);
    ASSERT_EQ(PtrAndHand("de", h, 2), noErr);
    EXPECT_EQ(GetHandleSize(h), 5);
    EXPECT_EQ(std::memcmp(*h, "abcde", 5), 0);

    Handle copy = h;
    // HandToHand takes the address of the variable and replaces the handle in it by a new one with
    // the same bytes; h still names the original.
    ASSERT_EQ(HandToHand(&copy), noErr);
    EXPECT_NE(copy, h);
    // Source and destination are the same handle here. Growing may move the block, so the bytes to
    // append must be found again after the resize; 5 bytes become 10.
    ASSERT_EQ(HandAndHand(copy, copy), noErr);
    EXPECT_EQ(std::memcmp(*copy, "abcdeabcde", 10), 0);
    ASSERT_EQ(HandAndHand(h, copy), noErr);
    EXPECT_EQ(GetHandleSize(copy), 15);
    // PtrToXHand replaces the contents instead of appending, so the size drops from 5 to 1.
    ASSERT_EQ(PtrToXHand("z", h, 1), noErr);
    EXPECT_EQ(GetHandleSize(h), 1);
    DisposeHandle(h);
    DisposeHandle(copy);
}

// A handle built by many small appends (a recorded picture) holds exactly what was appended,
// byte for byte, with zeros where it later grows; growing in place keeps a locked handle's refusal.
TEST(Handles, ManyAppendsKeepTheirBytesAndSize)
{
    Handle h = NewHandle(0);
    ASSERT_NE(h, nullptr);
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string chunk = std::to_string(i) + ",";
        ASSERT_EQ(PtrAndHand(chunk.data(), h, long(chunk.size())), noErr);
        expected += chunk;
        // Sizes are compared at i = 0, 997, 1994 and so on, so a size that drifts is noticed long
        // before the final check.
        if (i % 997 == 0) {
            ASSERT_EQ(GetHandleSize(h), Size(expected.size()));
        }
    }
    ASSERT_EQ(GetHandleSize(h), Size(expected.size()));
    EXPECT_EQ(std::string(*h, expected.size()), expected);
    SetHandleSize(h, Size(expected.size() + 8));
    ASSERT_EQ(MemError(), noErr);
    EXPECT_EQ(std::string(*h + expected.size(), 8), std::string(8, '\0')) << "grown bytes are zero";
    // The first four bytes are "0,1,". Bytes 4 and 5 held "2," before the shrink and must come
    // back as zeros.
    SetHandleSize(h, 4);
    SetHandleSize(h, 6);
    EXPECT_EQ(std::string(*h, 6), std::string("0,1,") + std::string(2, '\0')) << "shrunk then grown: zeros again";
    HLock(h);
    std::string large(1 << 20, 'x');
    EXPECT_NE(PtrAndHand(large.data(), h, long(large.size())), noErr) << "a locked handle cannot move to grow";
    EXPECT_EQ(GetHandleSize(h), 6);
    HUnlock(h);
    DisposeHandle(h);
}

TEST(Pointers, FixedBlocks)
{
    Ptr p = NewPtrClear(32);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetPtrSize(p), 32);
    EXPECT_EQ(p[31], 0);
    SetPtrSize(p, 16);
    EXPECT_EQ(MemError(), noErr);
    // A pointer block cannot move, because the caller holds its address directly. 64 bytes exceed
    // the 32 it was made with, so the call fails and the size stays 16.
    SetPtrSize(p, 64);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(GetPtrSize(p), 16);
    SetPtrSize(p, 32);  // regrowing into its own room is fine
    EXPECT_EQ(MemError(), noErr);
    DisposePtr(p);
    // Disposing a null pointer has to be harmless.
    DisposePtr(nullptr);
}

TEST(BlockMoves, OverlappingCopies)
{
    char text[] = "abcdef";
    // The destination starts inside the source. A simple forward copy would read bytes it had
    // already overwritten and give "ababab".
    BlockMove(text, text + 2, 4);
    EXPECT_STREQ(text, "ababcd");
    // The overlap now runs the other way, with the destination in front of the source.
    BlockMoveData(text + 2, text, 4);
    EXPECT_STREQ(text, "abcdcd");
    BlockZero(text, 2);
    EXPECT_EQ(text[0], 0);
}

}  // namespace
