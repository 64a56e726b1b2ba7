// The item list's columns from the Display menu, as a person hides and shows them: Display >
// Columns > Size, walked to with the arrow keys, hides the Size column (its width goes to the
// columns' preference at once) and the same item shows it again at its old width. The columns
// had no menu before: only a header drag could narrow one.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <set>
#include <sstream>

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
    // Opens Display > Columns, walking to each by name; what the submenu said it checks.
    std::set<std::string> openColumns(const std::string& window)
    {
        xdotool({"windowactivate", "--sync", window});
        const int opened = occurrences(log_, "menu \"Columns\" open");
        const std::size_t from = readFile(log_).size();
        openMenu("sample.rwp", "Display");
        std::string why;
        EXPECT_TRUE(walkMenuTo(log_, "Display", "Columns", &why)) << why << readFile(log_);
        xdotool({"key", "Right"});
        // The submenu says its checked items before it says it is open.
        EXPECT_TRUE(waitForMore(log_, "menu \"Columns\" open", opened)) << readFile(log_);
        std::set<std::string> checked;
        std::istringstream lines(readFile(log_).substr(from));
        const std::string mark = "menu \"Columns\" checks ";
        for (std::string line; std::getline(lines, line);)
            if (line.find(mark) != std::string::npos)
                checked.insert(line.substr(line.find(mark) + mark.size()));
        return checked;
    }
    // Display > Columns > the item, with Return.
    void chooseColumn(const std::string& window, const std::string& item, const std::string& shot)
    {
        const int before = occurrences(log_, "chose " + item);
        (void)openColumns(window);
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, "Columns", item, &why)) << why << readFile(log_);
        screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "chose " + item, before)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "chose " + item));
    }
    // The submenu and the menu closed with Escape, until the menu says it closed.
    void closeMenus()
    {
        const std::string closed = "menu \"Display\" closed without a choice";
        const int before = occurrences(log_, closed);
        xdotool({"key", "Escape"});
        xdotool({"key", "Escape"});
        EXPECT_TRUE(ProcessDriver::waitForMore(log_, closed, before, 10s)) << readFile(log_);
    }
    // The toolbar's binning pop-up (right of the 90-pixel parameters button), the mode chosen by
    // name.
    void chooseBinning(const std::string& mode)
    {
        const int opened = occurrences(log_, "menu \"Binning\" open");
        auto [x, y] = contentPoint(log_, "sample.rwp", 4 + 90 + 5 + 80, 4 + 11);
        pointerTo(x, y);
        xdotool({"click", "1"});
        ASSERT_TRUE(waitForMore(log_, "menu \"Binning\" open", opened)) << readFile(log_);
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, "Binning", mode, &why)) << why << readFile(log_);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Binning\" chose " + mode)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "menu \"Binning\" chose " + mode));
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
    ASSERT_NO_FATAL_FAILURE(chooseColumn(window, "Size", "list-columns-1.png"));
    screenshot("list-columns-2.png");
    ASSERT_NO_FATAL_FAILURE(quit(window));
    const std::string hidden = columnSettings();
    EXPECT_NE(hidden, shown) << "hiding the Size column is kept";

    // The next start shows the list without it; the item brings it back as it was.
    launch({"RW_SCREENSHOT=" + screenshotPath("list-columns-again").string()});
    window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(chooseColumn(window, "Size", "list-columns-again-1.png"));
    screenshot("list-columns-again-2.png");
    ASSERT_NO_FATAL_FAILURE(quit(window));
    EXPECT_EQ(columnSettings(), shown);
}

// The MID and Handle items are checked when the binning mode shows their column, and choosing one
// leaves the column as the mode has it.
TEST_F(ListColumns, MidAndHandleFollowTheBinningMode)
{
    const fs::path runtime = privateRuntime();
    const std::string window = launchWithSocket(runtime, "list-columns-binning");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::set<std::string> plain{"Size", "Quality", "Kind", "Label", "Modified", "Comments"};
    EXPECT_EQ(openColumns(window), plain) << readFile(log_);
    closeMenus();

    ASSERT_NO_FATAL_FAILURE(chooseBinning("Binning by Name"));
    std::set<std::string> byName = plain;
    byName.insert("Handle");
    EXPECT_EQ(openColumns(window), byName) << readFile(log_);
    screenshot("list-columns-binning-1.png");
    closeMenus();
    ASSERT_NO_FATAL_FAILURE(chooseColumn(window, "MID", "list-columns-binning-2.png"));
    EXPECT_EQ(openColumns(window), byName) << "the menu does not change what the mode shows";
    closeMenus();

    ASSERT_NO_FATAL_FAILURE(chooseBinning("Multiplex Binning (MID)"));
    std::set<std::string> byMid = plain;
    byMid.insert("MID");
    EXPECT_EQ(openColumns(window), byMid) << readFile(log_);
    closeMenus();
    // The changed mode is a change of the project, which is not kept.
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
