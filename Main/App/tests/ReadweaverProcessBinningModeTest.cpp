// The project's grouping (binning) mode across a save and a restart: chosen in the toolbar's
// pop-up, saved with Ctrl+S, and back after the project is opened again, in the document, the
// menu titles and the list, not as "Automatic Binning" with the by-name list header over rows laid
// out without its column.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class BinningMode : public ReadweaverProcess {
protected:
    // The toolbar's binning pop-up, right of the 90-pixel parameters button, opened with a click
    // in the window of that title; `downs` presses of Down (0: none), each once the menu has
    // followed the one before, then Return.
    void chooseInPopUp(const fs::path& log, const std::string& title, int downs)
    {
        const int opened = occurrences(log, "menu \"Binning\" open");
        auto [x, y] = contentPoint(log, title, 4 + 90 + 5 + 80, 4 + 11);
        pointerTo(x, y);
        xdotool({"click", "1"});
        ASSERT_TRUE(waitForMore(log, "menu \"Binning\" open", opened)) << readFile(log);
        ASSERT_TRUE(pressInMenu(log, "Binning", "Down", downs));
        xdotool({"key", "Return"});
    }
};

TEST_F(BinningMode, BinningByNameIsKeptWithTheProject)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    for (int tries = 0; tries < 100 && !fs::exists(runtime / "Readweaver.sock"); ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait for the socket
    EXPECT_EQ(scriptClient(runtime, {"get", "pBMD", "project", "1"}), "pBmS");
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_NO_FATAL_FAILURE(chooseInPopUp(log_, "sample.rwp", 2));
    ASSERT_TRUE(waitForText(log_, "menu \"Binning\" chose Binning by Name")) << readFile(log_);
    EXPECT_EQ(scriptClient(runtime, {"get", "pBMD", "project", "1"}), "pBmN");
    // Ctrl+Q once the window has taken Ctrl+S: it is handled after the save.
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+s"));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    const fs::path second = folder_ / "second.log";
    launchOn(project_, second,
             {"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("binning-reopened").string()});
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    for (int tries = 0; tries < 100 && !fs::exists(runtime / "Readweaver.sock"); ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait for the socket
    EXPECT_EQ(scriptClient(runtime, {"get", "pBMD", "project", "1"}), "pBmN") << "the document's mode after reopening";
    ASSERT_TRUE(waitForText(second, "screenshot written")) << readFile(second);
    // The Assemble menu's first item has the by-name title again; chosen on one item, it asks
    // for a second.
    ASSERT_TRUE(activate(second, shownWindowNamed("sample.rwp"), "sample.rwp"));
    ASSERT_TRUE(clickFirstRowAndWait(second, "sample.rwp"));
    openMenu(second, "sample.rwp", "Assemble");
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(second, "menu \"Assemble\" chose ")) << readFile(second);
    EXPECT_NE(readFile(second).find("menu \"Assemble\" chose Auto Assemble by Name"), std::string::npos)
        << readFile(second);
    // The question answered once it has the activation.
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit(second);
}

} // namespace
