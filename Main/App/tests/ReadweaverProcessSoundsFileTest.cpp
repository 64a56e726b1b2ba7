// The sounds file from the application menu, as a person chooses it: Readweaver > Choose Sounds
// File… with a file that holds no sounds says "Could not open sound file." and keeps the sounds
// there were; the program's own "Readweaver Sounds" is taken without a word; Play Test Sound then
// plays. Neither command had a menu item before.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class SoundsFile : public ReadweaverProcess {
protected:
    // Readweaver > the item `downs` enabled items from the top (About Readweaver, About
    // BrindleWorks, Preferences, Choose Sounds File, Play Test Sound).
    void chooseFromApplicationMenu(const std::string& window, int downs, const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window});
        const int before = occurrences(log_, "menu \"Readweaver\" chose " + item);
        openMenu("sample.rwp", "Readweaver");
        std::this_thread::sleep_for(300ms);
        for (int press = 0; press < downs; ++press)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "menu \"Readweaver\" chose " + item, before)) << readFile(log_);
    }
};

TEST_F(SoundsFile, TheApplicationMenuChoosesTheSoundsFileAndPlaysTheTestSound)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("sounds-file").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    const fs::path notSounds = folder_ / "notes.txt";
    std::ofstream(notSounds) << "no sounds in here\n";
    const std::string message = "shown \"\"";
    int alerts = occurrences(log_, message);
    ASSERT_NO_FATAL_FAILURE(chooseFromApplicationMenu(window, 4, "Choose Sounds File\xE2\x80\xA6"));
    answerFileDialog(log_, "open", notSounds);
    ASSERT_TRUE(waitForMore(log_, message, alerts)) << readFile(log_);
    std::this_thread::sleep_for(800ms);
    screenshot("sounds-file-1.png");
    xdotool({"key", "Return"});
    std::this_thread::sleep_for(500ms);

    // The program's own sounds file: taken, nothing said.
    alerts = occurrences(log_, message);
    const int dialogs = occurrences(log_, "file dialog open open");
    ASSERT_NO_FATAL_FAILURE(chooseFromApplicationMenu(window, 4, "Choose Sounds File\xE2\x80\xA6"));
    ASSERT_TRUE(waitForMore(log_, "file dialog open open", dialogs)) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    answerFileDialog(log_, "open", fs::path(kProgram).parent_path() / "Readweaver Sounds");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(occurrences(log_, message), alerts) << readFile(log_);

    // The test sound plays at the volume there is (not 0), so nothing asks about the volume.
    ASSERT_NO_FATAL_FAILURE(chooseFromApplicationMenu(window, 5, "Play Test Sound"));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(occurrences(log_, message), alerts) << readFile(log_);

    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
