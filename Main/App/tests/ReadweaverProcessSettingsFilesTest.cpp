// A settings file opened as the desktop opens a document (here over the scripting socket): a
// sounds file becomes the program's sounds file, and the next start opens it again. Before, every
// settings file opened or dropped on the project window got only a line in the notice window
// saying that it does not load.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Files.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, AnOpenedSoundsFileBecomesTheSoundsFile)
{
    // A copy of the program's own sounds, under a name of its own and with the sounds file type
    // (as a copy from another machine carries it), away from the program.
    const fs::path chimes = folder_ / "lab sounds" / "Chimes";
    fs::create_directories(chimes.parent_path());
    fs::copy_file(fs::path(kProgram).parent_path() / "Readweaver Sounds", chimes);
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(chimes.string(), &spec), noErr);
    FInfo info{};
    info.fdType = FOUR_CHAR_CODE("\xA4Snd");
    info.fdCreator = FOUR_CHAR_CODE("\xA4" "DAZ");
    ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);

    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_FALSE(projectWindow().empty()) << readFile(log_);
    for (int tries = 0; tries < 100 && !fs::exists(runtime / "Readweaver.sock"); ++tries)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(processHoldsOpen(program_.pid, chimes, false));
    EXPECT_EQ(scriptClient(runtime, {"open", chimes.string()}), "");
    EXPECT_TRUE(processHoldsOpen(program_.pid, chimes)) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "shown \"Notices\""), 0) << "nothing to say about it\n" << readFile(log_);
    EXPECT_EQ(scriptClient(runtime, {"count", "fragments"}), "1") << "nothing came into the project";
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();

    const fs::path second = folder_ / "second.log";
    launchOn(project_, second);
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    EXPECT_TRUE(processHoldsOpen(program_.pid, chimes)) << "the opened file is the sounds file again\n" << readFile(second);
    xdotool({"windowactivate", "--sync", windowNamed("sample.rwp")});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);
}

} // namespace
