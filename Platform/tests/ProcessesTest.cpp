// Launching an application through the desktop's opener, with a stand-in opener on PATH that
// writes down the arguments it was given: the file arrives as one argument, however it is named.
#include "Platform/Processes.h"
#include "Platform/LaunchedProcesses.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Gives a test its own temporary folder with a shell script named xdg-open in a bin directory
// placed first on PATH, so a launch finds the script before a real opener. A test makes a
// parameter block with Block, passes it to LaunchApplication and compares Arguments with the path
// it expects. PATH belongs to the whole process, so TearDown has to put the saved value back.
class LaunchThroughOpener : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/rwlaunch-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder / "bin");
        const fs::path opener = folder / "bin" / "xdg-open";
        // The script prints an argument per line in brackets, so a path split at a space would
        // show as two lines. It writes to args.part and then renames it, so a reader that sees
        // args finds it complete.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" << (folder / "args.part").string()
                              << "\"\nmv \"" << (folder / "args.part").string() << "\" \"" << (folder / "args").string() << "\"\n";
        // Without the execute bit a PATH search would pass over the script.
        fs::permissions(opener, fs::perms::owner_all);
        // getenv answers null when PATH is unset, and a std::string must not be built from null.
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::setenv("PATH", ((folder / "bin").string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(folder);
    }
    // What the stand-in wrote, once it has finished (empty after five seconds without it).
    std::string Arguments()
    {
        // The opener runs as a separate process, so its output may not be there yet when
        // LaunchApplication returns.
        for (int i = 0; i < 500 && !fs::exists(folder / "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(folder / "args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The block keeps the pointer it is given, so the spec must outlive the launch. Null is
    // accepted here to build the case without a file.
    LaunchParamBlockRec Block(FSSpec* spec)
    {
        LaunchParamBlockRec block{};
        block.launchBlockID = extendedBlock;
        block.launchEPBLength = extendedBlockLen;
        block.launchControlFlags = launchContinue | launchNoFileFlags | launchUseMinimum | launchDontSwitch | launchInhibitDaemon;
        block.launchAppSpec = spec;
        return block;
    }

    fs::path folder;
    std::string savedPath;
};

TEST_F(LaunchThroughOpener, TheFileIsOneArgumentWhateverItsName)
{
    // Spaces, a semicolon and a command substitution: an unquoted trip through a shell would split
    // this name or run part of it.
    const fs::path application = folder / "Glancer; echo split $(id).app";
    std::ofstream(application) << "x";
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(application.string(), &spec), noErr);
    LaunchParamBlockRec block = Block(&spec);
    // Block leaves the serial number at zero, so a nonzero value is planted to show that the
    // launch overwrites it.
    block.launchProcessSN = ProcessSerialNumber{7, 7};
    ASSERT_EQ(LaunchApplication(&block), noErr);
    EXPECT_EQ(block.launchProcessSN.highLongOfPSN, 0u);
    EXPECT_NE(block.launchProcessSN.lowLongOfPSN, 0u) << "the opener's process";
    EXPECT_EQ(Arguments(), "[" + application.string() + "]\n");
}

TEST_F(LaunchThroughOpener, RefusedLaunches)
{
    FSSpec missing{};
    (void)FSSpecFromPOSIXPath((folder / "absent.app").string(), &missing);
    LaunchParamBlockRec block = Block(&missing);
    block.launchProcessSN = ProcessSerialNumber{7, 7};
    EXPECT_EQ(LaunchApplication(&block), fnfErr) << "no such file";
    EXPECT_EQ(block.launchProcessSN.lowLongOfPSN, 0u) << "zeroed on failure";

    // The file is still the missing one, so paramErr instead of fnfErr shows that the block is
    // checked before the file is looked up.
    LaunchParamBlockRec notExtended = Block(&missing);
    notExtended.launchBlockID = 0;
    EXPECT_EQ(LaunchApplication(&notExtended), paramErr);
    LaunchParamBlockRec noFile = Block(nullptr);
    EXPECT_EQ(LaunchApplication(&noFile), paramErr);
    EXPECT_EQ(LaunchApplication(nullptr), paramErr);

    // A program that is not ours to run is no document either: the opener might run it.
    const struct {
        const char* name;
        const char* contents;
    } programs[] = {
        {"Script.app", "#!/bin/sh\ntouch ran\n"},
        {"Viewer.desktop", "[Desktop Entry]\nExec=touch ran\n"},
    };
    // Both files are written without execute permission, yet they must be refused and not passed
    // on as documents.
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        std::ofstream(folder / program.name) << program.contents;
        FSSpec programSpec{};
        ASSERT_EQ(FSSpecFromPOSIXPath((folder / program.name).string(), &programSpec), noErr);
        LaunchParamBlockRec refused = Block(&programSpec);
        EXPECT_EQ(LaunchApplication(&refused), permErr);
        EXPECT_EQ(refused.launchProcessSN.lowLongOfPSN, 0u);
    }

    // Had a refused program reached the opener, its path could turn up in args in place of this
    // one.
    const fs::path application = folder / "Tool.app";
    std::ofstream(application) << "x";
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(application.string(), &spec), noErr);
    LaunchParamBlockRec document = Block(&spec);
    ASSERT_EQ(LaunchApplication(&document), noErr);
    EXPECT_EQ(Arguments(), "[" + application.string() + "]\n") << "the opener saw the document alone";
    ::setenv("PATH", (folder / "nowhere").string().c_str(), 1);
    // PATH now names a folder that does not exist, so neither the script nor an installed opener
    // can be found.
    LaunchParamBlockRec noOpener = Block(&spec);
    EXPECT_EQ(LaunchApplication(&noOpener), fnfErr) << "no opener installed";
}

} // namespace

namespace {

// A program file is started itself, not through the opener: the serial number names the program's
// own process, SetFrontProcess finds it while it runs and refuses it once it has ended.
TEST_F(LaunchThroughOpener, AProgramFileRunsItselfAndIsWatched)
{
    // The script records its own process id through $$, again by rename, then sleeps for a second
    // so that it is still alive for the first SetFrontProcess call.
    const fs::path program = folder / "Viewer";
    std::ofstream(program) << "#!/bin/sh\necho $$ > \"" << (folder / "pid.part").string() << "\"\nmv \""
                           << (folder / "pid.part").string() << "\" \"" << (folder / "pid").string() << "\"\nsleep 1\n";
    // Script.app in the refusal test has no such permission; this file does and is run directly.
    fs::permissions(program, fs::perms::owner_all);
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(program.string(), &spec), noErr);
    LaunchParamBlockRec block = Block(&spec);
    ASSERT_EQ(LaunchApplication(&block), noErr);
    for (int i = 0; i < 500 && !fs::exists(folder / "pid"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(folder / "pid");
    // Starting from 0 makes the comparison below fail cleanly if the file never appeared.
    UInt32 pid = 0;
    in >> pid;
    EXPECT_EQ(block.launchProcessSN.lowLongOfPSN, pid) << "the program's own process";
    EXPECT_FALSE(fs::exists(folder / "args")) << "the opener was not used";
    EXPECT_EQ(SetFrontProcess(&block.launchProcessSN), noErr);
    // Waits for the script's sleep to end, because the next call expects the process to be gone.
    for (int i = 0; i < 500 && Platform::ProcessIsRunning(block.launchProcessSN); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(SetFrontProcess(&block.launchProcessSN), procNotFound) << "ended and reaped";
    const ProcessSerialNumber self{0, 2};
    EXPECT_EQ(SetFrontProcess(&self), noErr);
    EXPECT_EQ(SetFrontProcess(nullptr), paramErr);
}

TEST(LaunchEventSockets, OnePrivatePathPerProcess)
{
    std::string error;
    const std::string path = Platform::ProcessAppleEventSocketPath(4242, &error);
    // This has to stop the test on an empty path, since the substr below would then start out of
    // range.
    ASSERT_FALSE(path.empty()) << error;
    // The suffix "/psn-4242.sock" is 14 characters long.
    EXPECT_EQ(path.substr(path.size() - 14), "/psn-4242.sock");
    EXPECT_NE(path, Platform::ProcessAppleEventSocketPath(4243, nullptr));
}

} // namespace
