// The window helpers: type-ahead buffer, separators, rectangle fitting and flag packing.
#include "Main/Assembly/SmallUtilities.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

TEST(InsertSeparators, GroupsOfFour)
{
    char buffer[16] = "ACGTACGTAC";
    // Separators go in after letters 4 and 8, so 10 letters become 12; the text grows in place and
    // the buffer needs room for it.
    EXPECT_EQ(InsertSeparators(buffer, 10, 4, ' '), 12);
    EXPECT_EQ(std::string(buffer, 12), "ACGT ACGT AC");
    char unchanged[8] = "ACGT";
    // A group size of 0 leaves the text and its length as they were.
    EXPECT_EQ(InsertSeparators(unchanged, 4, 0, ' '), 4);
    EXPECT_EQ(std::string(unchanged, 4), "ACGT");
    // With no buffer only the new length is worked out: 8 letters in two groups need one
    // separator.
    EXPECT_EQ(InsertSeparators(nullptr, 8, 4, ' '), 9) << "no separator at the end";
}

TEST(TypeSelectKey, BufferFollowsKeysAndPauses)
{
    // buffer[0] holds the number of letters and the letters follow from buffer[1]; the first
    // argument, 3, is the most it takes.
    std::uint8_t buffer[8] = {0};
    std::uint32_t last = 0;
    EXPECT_TRUE(TypeSelectKey(3, buffer, last, 'a', 10, 30));
    EXPECT_TRUE(TypeSelectKey(3, buffer, last, 'b', 20, 30));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 1), buffer[0]), "ab");
    // The last key came at 20, so the pause is 80, more than 2 * 30, and the buffer starts afresh
    // with this letter.
    EXPECT_TRUE(TypeSelectKey(3, buffer, last, 'c', 100, 30)) << "a pause longer than two double-clicks";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 1), buffer[0]), "c");
    EXPECT_TRUE(TypeSelectKey(3, buffer, last, 8, 101, 30));
    EXPECT_FALSE(TypeSelectKey(3, buffer, last, 8, 102, 30)) << "backspace on an empty buffer";
    for (char c : std::string("xyz"))
        EXPECT_TRUE(TypeSelectKey(3, buffer, last, c, 103, 30));
    EXPECT_FALSE(TypeSelectKey(3, buffer, last, 'w', 104, 30)) << "full";
    // Return (13) is not taken as a letter: it empties the buffer and the call answers false.
    EXPECT_FALSE(TypeSelectKey(3, buffer, last, 13, 105, 30));
    EXPECT_EQ(buffer[0], 0);
}

TEST(FitRectKeepingAspect, InsetsTheLongerSide)
{
    // Edges are top, left, bottom, right, and the last row and column belong to the rectangle.
    // Halved to fit 100 x 100, it covers rows 37 to 62, with 37 rows free above and below.
    UtilityRect wide{0, 0, 49, 199};   // 200 x 50
    FitRectKeepingAspect(wide, UtilityRect{0, 0, 99, 99});
    EXPECT_EQ(wide, (UtilityRect{37, 0, 62, 99}));
    UtilityRect tall{0, 0, 199, 49};
    FitRectKeepingAspect(tall, UtilityRect{0, 0, 99, 99});
    EXPECT_EQ(tall, (UtilityRect{0, 37, 99, 62}));
}

TEST(PackFlags, BitsFromThirtyOneDown)
{
    bool flags[12] = {true, false, false, false, false, false, false, false, false, false, false, true};
    // flags[0] lands in bit 31 and flags[11] in bit 20: 0x80000000 + 0x00100000.
    EXPECT_EQ(PackFlags(flags), 0x80100000u);
    // 0x1B00 has bits 8, 9, 11 and 12 set, and all four count; bit 10 alone, 0x0400, counts as
    // none.
    EXPECT_EQ(CountOptionBits(0x1B00), 4);
    EXPECT_EQ(CountOptionBits(0x0400), 0);
}

// The tool items launch through the platform's launch call; a stand-in opener on PATH records the
// file it was asked to open.
TEST(LaunchApplicationFile, LaunchesThroughTheOpenerAndZeroesOnFailure)
{
    EXPECT_EQ(launchContinue | launchNoFileFlags | launchUseMinimum | launchDontSwitch | launchInhibitDaemon, 0x4E80);
    namespace fs = std::filesystem;
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/rw-launch-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    fs::create_directories(folder / "bin");
    // The script writes to opened.part and then renames it, so the wait below cannot find a
    // half-written file.
    std::ofstream(folder / "bin" / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (folder / "opened.part").string()
                                              << "\"\nmv \"" << (folder / "opened.part").string() << "\" \"" << (folder / "opened").string()
                                              << "\"\n";
    fs::permissions(folder / "bin" / "xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((folder / "bin").string() + ":" + savedPath).c_str(), 1);

    const fs::path tool = folder / "Glancer.app";
    std::ofstream(tool) << "x";
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(tool.string(), &spec), noErr);
    ProcessSerialNumber process{3, 3};
    EXPECT_EQ(LaunchApplicationFile(spec, process), noErr);
    EXPECT_NE(process.lowLongOfPSN, 0u);
    // The opener runs as a process of its own and may finish after the launch call returns; this
    // waits up to 500 * 10 ms, five seconds.
    for (int i = 0; i < 500 && !fs::exists(folder / "opened"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream opened(folder / "opened");
    std::string text;
    std::getline(opened, text);
    EXPECT_EQ(text, tool.string());

    FSSpec missing{};
    (void)FSSpecFromPOSIXPath((folder / "absent.app").string(), &missing);
    // Set to nonzero values again, so that the zeroes below can only come from the failed launch.
    process = ProcessSerialNumber{3, 3};
    EXPECT_EQ(LaunchApplicationFile(missing, process), fnfErr);
    EXPECT_EQ(process.highLongOfPSN, 0u);
    EXPECT_EQ(process.lowLongOfPSN, 0u);

    ::setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(folder);
}

} // namespace
