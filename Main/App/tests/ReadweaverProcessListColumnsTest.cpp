// The item list's columns from the Display menu, as a person hides and shows them: Display >
// Columns > Size, walked to with the arrow keys, hides the Size column (its width goes to the
// columns' preference at once) and the same item shows it again at its old width. The columns
// had no menu before: only a header drag could narrow one.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ListColumns : public ReadweaverProcess {
protected:
    std::string columnSettings()
    {
        const std::string bytes = readFile(preferenceFile());
        const std::string key = "<element key=\"ProjectWindowColumnSettings\"";
        const std::size_t at = bytes.find(key);
        if (at == std::string::npos)
            return "(none)";
        const std::size_t start = bytes.find('>', at) + 1;
        return bytes.substr(start, bytes.find("</element>", start) - start);
    }
    // Display > Columns (the fourth item) > the item `downs` below the submenu's first.
    void chooseColumn(const std::string& window, int downs, const std::string& item, const std::string& shot)
    {
        xdotool({"windowactivate", "--sync", window});
        const int before = occurrences(log_, "chose " + item);
        openMenu("sample.rwp", "Display");
        std::this_thread::sleep_for(300ms);
        for (int press = 0; press < 4; ++press)
            xdotool({"key", "Down"});
        xdotool({"key", "Right"});
        std::this_thread::sleep_for(300ms);
        for (int press = 0; press < downs; ++press)
            xdotool({"key", "Down"});
        screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "chose " + item, before)) << readFile(log_);
        std::this_thread::sleep_for(500ms);
    }
    // The program quit with Ctrl+Q over the window.
    void quit(const std::string& window)
    {
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        expectCleanExit();
    }
};

TEST_F(ListColumns, DisplayColumnsHidesAndShowsAColumn)
{
    ASSERT_NO_FATAL_FAILURE(runOnceForThePreferenceFile());
    const std::string shown = columnSettings();

    launch({"RW_SCREENSHOT=" + screenshotPath("list-columns").string()});
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(chooseColumn(window, 1, "Size", "list-columns-1.png"));
    screenshot("list-columns-2.png");
    ASSERT_NO_FATAL_FAILURE(quit(window));
    const std::string hidden = columnSettings();
    EXPECT_NE(hidden, shown) << "hiding the Size column is kept";

    // The next start shows the list without it; the item brings it back as it was.
    launch({"RW_SCREENSHOT=" + screenshotPath("list-columns-again").string()});
    window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(chooseColumn(window, 1, "Size", "list-columns-again-1.png"));
    screenshot("list-columns-again-2.png");
    ASSERT_NO_FATAL_FAILURE(quit(window));
    EXPECT_EQ(columnSettings(), shown);
}

} // namespace
