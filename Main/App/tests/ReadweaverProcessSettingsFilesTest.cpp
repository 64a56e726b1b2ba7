// A settings file opened as the desktop opens a document (here over the scripting socket): a
// sounds file becomes the program's sounds file, and the next start opens it again; an ambiguity
// set file, saved from the Ambiguity Codes dialog, becomes the project's set. Before, every
// settings file opened or dropped on the project window got only a line in the notice window
// saying that it does not load.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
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

TEST_F(ReadweaverProcess, AnOpenedAmbiguitySetBecomesTheProjectsSet)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("ambiguity-set").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    for (int tries = 0; tries < 100 && !fs::exists(runtime / "Readweaver.sock"); ++tries)
        std::this_thread::sleep_for(100ms);

    // Display > Ambiguity Codes: "A or C" (row 5) gets the letter Q, the set is saved into a file
    // with the dialog's Save… button, and Cancel leaves the project's own set as it was.
    ASSERT_FALSE(dialogFromMenu(window, "Display", "Ambiguity Codes", "Ambiguity Codes").empty()) << readFile(log_);
    clickAt("Ambiguity Codes", 60, 44 + 4 * 13 + 6);
    clickAt("Ambiguity Codes", 303, 116);
    xdotool({"type", "--delay", "20", "q"});
    const fs::path set = folder_ / "lab codes.amb";
    const int dialogs = occurrences(log_, "file dialog save open");
    clickAt("Ambiguity Codes", 123, 21);
    ASSERT_TRUE(waitForMore(log_, "file dialog save open", dialogs)) << readFile(log_);
    answerFileDialog(log_, "save", set);
    for (int tries = 0; tries < 50 && !fs::exists(set); ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::exists(set)) << readFile(log_);
    clickAt("Ambiguity Codes", 282, 306);
    ASSERT_TRUE(windowGone("Ambiguity Codes")) << readFile(log_);

    EXPECT_EQ(scriptClient(runtime, {"open", set.string()}), "");
    // Ctrl+S handled after the open (the program takes its events in turn): notices the open
    // left are shown by then.
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(keyAndWait("sample.rwp", "ctrl+s"));
    EXPECT_EQ(occurrences(log_, "shown \"Notices\""), 0) << readFile(log_);
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");

    expectCleanExit();

    EXPECT_EQ(savedAmbiguityLetter(3), 'Q') << readFile(log_);
}

} // namespace
