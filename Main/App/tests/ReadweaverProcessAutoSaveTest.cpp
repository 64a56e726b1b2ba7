// Autosave that asks first, with nobody at the machine: the question counts down and chooses Save
// by itself a minute later, so the changed project is saved and the program goes on; the question
// must not stay up for ever with nothing saved.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// Fields of the preference record as the program writes it (big-endian).
constexpr std::size_t kAutoSaveOn = 1304, kAutoSaveInterval = 1306, kAutoSaveIdle = 1310, kAutoSaveMode = 1378,
                      kAutoSaveAsk = 1384;

TEST_F(ReadweaverProcess, AnUnansweredAutosaveQuestionSavesByItselfAfterAMinute)
{
    // The first run writes the preference file; autosave is then switched on in it, asking
    // first, every five seconds (a stored interval can be shorter than the page's minutes) once
    // the user has been idle for a second, so that the question comes soon after the next start.
    ASSERT_NO_FATAL_FAILURE(runOnceForThePreferenceFile());
    setPreferenceField(kAutoSaveOn, 1, 2);
    setPreferenceField(kAutoSaveMode, 1, 2);
    setPreferenceField(kAutoSaveInterval, 5 * 60, 4);
    setPreferenceField(kAutoSaveIdle, 60, 4);
    setPreferenceField(kAutoSaveAsk, 1, 2);

    // The project is changed over the scripting socket, as another program would; the person
    // then leaves the machine.
    const fs::path runtime = privateRuntime();
    const fs::path second = folder_ / "second.log";
    launchOn(project_, second,
             {"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("autosave").string()});
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    for (int tries = 0; tries < 100 && !fs::exists(runtime / "Readweaver.sock"); ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait for the socket
    EXPECT_EQ(scriptClient(runtime, {"set", "comment", "left unattended", "fragment", "lone read"}), "");

    ASSERT_TRUE(waitForText(second, "shown \"Autosave\"")) << readFile(second);
    const auto asked = std::chrono::steady_clock::now();
    // The question is to stay up while nobody answers: it is still there two seconds on.
    std::this_thread::sleep_for(2s);
    const std::string question = windowNamed("Autosave");
    ASSERT_FALSE(question.empty());
    screenshot(second, "autosave-1.png");

    // Nobody answers: a minute later the question has gone by itself.
    bool gone = false;
    while (!gone && std::chrono::steady_clock::now() - asked < 90s) {
        int status = -1;
        gone = run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Autosave$"}, &status).empty();
        if (!gone)
            std::this_thread::sleep_for(250ms); // the look period of this wait for the product's own timeout
    }
    ASSERT_TRUE(gone) << "the question is still up after 90 seconds\n" << readFile(second);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, 55s) << "the question stayed up for its minute first";

    // Saved: quitting asks nothing, and the file holds the change.
    xdotool({"windowactivate", "--sync", windowNamed("sample.rwp")});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);
    HXCounted<CProject> saved = savedProject();
    CPersistentAlignment* root = saved ? saved->GetRootFolder() : nullptr;
    ASSERT_NE(root, nullptr);
    std::string notes;
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
        if (root->GetChild(index)->GetName() == "lone read")
            notes = root->GetChild(index)->GetData()->GetNotes();
    EXPECT_EQ(notes, "left unattended");
}

} // namespace
