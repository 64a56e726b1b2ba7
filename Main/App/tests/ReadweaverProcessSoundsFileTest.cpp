// The sounds file from the application menu, as a person chooses it: Readweaver > Choose Sounds
// File… with a file that holds no sounds says "Could not open sound file." and keeps the sounds
// there were; the program's own "Readweaver Sounds" is taken without a word; Play Test Sound then
// plays. Neither command had a menu item before.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>


namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class SoundsFile : public ReadweaverProcess {
protected:
    // Readweaver > the item `downs` enabled items from the top (About Readweaver, About
    // BrindleWorks, Preferences, Choose Sounds File, Play Test Sound).
    void chooseFromApplicationMenu(const std::string& window, int downs, const std::string& item)
    {
        ASSERT_TRUE(activate(window, "sample.rwp"));
        const int before = occurrences(log_, "menu \"Readweaver\" chose " + item);
        openMenu("sample.rwp", "Readweaver");
        ASSERT_TRUE(pressInMenu(log_, "Readweaver", "Down", downs));
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "menu \"Readweaver\" chose " + item, before)) << readFile(log_);
    }
    bool holdsOpen(const fs::path& file, bool wait = true) { return processHoldsOpen(program_.pid, file, wait); }
};

TEST_F(SoundsFile, TheApplicationMenuChoosesTheSoundsFileAndPlaysTheTestSound)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("sounds-file").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    const fs::path notSounds = folder_ / "notes.txt";
    std::ofstream(notSounds) << "no sounds in here\n";
    int alerts = alertsSaying(log_);
    ASSERT_NO_FATAL_FAILURE(chooseFromApplicationMenu(window, 4, "Choose Sounds File\xE2\x80\xA6"));
    answerFileDialog(log_, "open", notSounds);
    ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "alert says \""));
    screenshot("sounds-file-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // The program's own sounds file: taken, nothing said.
    alerts = alertsSaying(log_);
    const int dialogs = occurrences(log_, "file dialog open open");
    ASSERT_NO_FATAL_FAILURE(chooseFromApplicationMenu(window, 4, "Choose Sounds File\xE2\x80\xA6"));
    ASSERT_TRUE(waitForMore(log_, "file dialog open open", dialogs)) << readFile(log_);
    answerFileDialog(log_, "open", fs::path(kProgram).parent_path() / "Readweaver Sounds");
    // The choice taken: a message about it would be shown by now.
    ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose "));
    EXPECT_EQ(alertsSaying(log_), alerts) << readFile(log_);

    // The test sound plays at the volume there is (not 0), so nothing asks about the volume.
    ASSERT_NO_FATAL_FAILURE(chooseFromApplicationMenu(window, 5, "Play Test Sound"));
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Readweaver\" chose Play Test Sound"));
    EXPECT_EQ(alertsSaying(log_), alerts) << readFile(log_);

    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

// The chosen sounds file is the one the next start opens: without the program's own file beside it,
// a file chosen elsewhere is open again after a restart; before, every start looked only for the
// program's own file, and the choice was lost.
TEST_F(SoundsFile, TheChosenSoundsFileIsOpenedAtTheNextStart)
{
    programFile_ = mirrorProgram();
    fs::remove(programFile_.parent_path() / "Readweaver Sounds");
    const fs::path chimes = folder_ / "lab sounds" / "Chimes";
    fs::create_directories(chimes.parent_path());
    fs::copy_file(fs::path(kProgram).parent_path() / "Readweaver Sounds", chimes);

    launch({"RW_SCREENSHOT=" + screenshotPath("sounds-chosen").string()});
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    EXPECT_FALSE(holdsOpen(chimes, false));
    ASSERT_NO_FATAL_FAILURE(chooseFromApplicationMenu(window, 4, "Choose Sounds File\xE2\x80\xA6"));
    answerFileDialog(log_, "open", chimes);
    // holdsOpen looks for five seconds.
    EXPECT_TRUE(holdsOpen(chimes)) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    const fs::path second = folder_ / "second.log";
    launchOn(project_, second);
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    window = windowNamed("sample.rwp");
    EXPECT_TRUE(holdsOpen(chimes)) << "the chosen file is open again\n" << readFile(second);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);
}

} // namespace
