// The project window's context menus and renaming in place, as a person uses them: a right-click
// on the empty list, on one item and on two shows the menu for that selection; "Put into
// Refrigerator" from the two-item menu makes a refrigerator, whose last item a script names as
// fragment -1; a second click on the one selected name opens a framed field over it, which takes
// no empty name (Return on an emptied field leaves it open), and the typed name is the item's.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ProjectContextMenus : public ReadweaverProcess {
protected:
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        // A second top-level read, listed after the lone one.
        makeProject(project_, {{"second read", "GACCAGTTTTAC"}});
    }
    std::string client(std::vector<std::string> words) { return scriptClient(runtime_, std::move(words), false); }
    // A click of `button` on row `row` (from 1) of the list, `h` pixels into the content; the row
    // height is 18 and the first row's middle lies 74 down.
    void clickRow(int row, int h, const std::string& button = "1", const std::string& modifier = "")
    {
        auto [x, y] = contentPoint(log_, "sample.rwp", h, 74 + 18 * (row - 1));
        pointerTo(x, y);
        if (!modifier.empty())
            xdotool({"keydown", modifier});
        xdotool({"click", button});
        if (!modifier.empty())
            xdotool({"keyup", modifier});
    }
    // Right-clicks there and waits for the menu of that title to say it is open.
    void contextMenuAt(int row, int h, const std::string& title)
    {
        const int before = occurrences(log_, "menu \"" + title + "\" open");
        clickRow(row, h, "3");
        ASSERT_TRUE(waitForMore(log_, "menu \"" + title + "\" open", before)) << readFile(log_);
    }

    // Whether the screen shows a dark line at least 200 pixels long across the second row: the
    // name field's frame (the field is 30 letters wide), which no row of names has.
    bool nameFieldFramed()
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return false;
        const auto [x, y] = contentPoint(log_, "sample.rwp", 0, 74 + 18 - 12);
        const ScreenPixels::Area band{x, y, 420, 24};
        const std::vector<unsigned long> pixels = screen.pixels(band);
        if (pixels.empty())
            return false;
        for (int row = 0; row < band.height; ++row) {
            int run = 0;
            for (int column = 0; column < band.width; ++column) {
                const unsigned long pixel = pixels[std::size_t(row) * std::size_t(band.width) + std::size_t(column)];
                const bool dark = ((pixel >> 16) & 0xFF) < 80 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) < 80;
                run = dark ? run + 1 : 0;
                if (run >= 200)
                    return true;
            }
        }
        return false;
    }

    // The X server's pixels of the whole screen, kept in the folder RW_KEEP_ROOTSHOTS names, when
    // it names one.
    void rootShot(const std::string& name)
    {
        const char* keep = std::getenv("RW_KEEP_ROOTSHOTS");
        if (!keep || !*keep)
            return;
        int status = -1;
        (void)run({(fs::path(RW_BINARY_DIR) / "tools" / "rwrootshot").string(), (fs::path(keep) / name).string()}, &status);
        EXPECT_EQ(status, 0) << name;
    }

    fs::path runtime_;
};

TEST_F(ProjectContextMenus, EachSelectionHasItsMenuAndItemsAreRenamedInPlace)
{
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("context-menus").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    for (int tries = 0; tries < 100 && !fs::exists(runtime_ / "Readweaver.sock"); ++tries)
        std::this_thread::sleep_for(100ms);
    xdotool({"windowactivate", "--sync", window});
    // Contigs count their reads from the end too.
    EXPECT_EQ(client({"get", "name", "fragment", "-1", "of", "contig", "1"}), "read-2");
    EXPECT_EQ(client({"get", "name", "fragment", "-2", "of", "contig", "1"}), "read-1");

    // Below the rows nothing is selected: the project's own menu; Escape closes it.
    contextMenuAt(8, 200, "Project Items");
    screenshot("context-menus-1.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitForText(log_, "menu \"Project Items\" closed without a choice")) << readFile(log_);

    // One contig, then one read.
    clickRow(1, 25);
    contextMenuAt(1, 25, "Contig");
    xdotool({"key", "Escape"});
    clickRow(2, 25);
    contextMenuAt(2, 25, "Item");
    screenshot("context-menus-2.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitForText(log_, "menu \"Item\" closed without a choice")) << readFile(log_);

    // Both reads, the second added with Shift; the menu of several items puts them away.
    const std::size_t added = logMark(log_);
    clickRow(3, 25, "1", "shift");
    ASSERT_TRUE(programTookInput(log_, added, "mouse up in \"sample.rwp\"", {}));
    EXPECT_EQ(client({"get", "selected", "fragment", "lone read"}), "true");
    EXPECT_EQ(client({"get", "selected", "fragment", "second read"}), "true");
    EXPECT_EQ(client({"get", "selected", "contig", "1"}), "false");
    contextMenuAt(2, 25, "Items");
    screenshot("context-menus-3.png");
    for (int press = 0; press < 3; ++press)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Items\" chose Put into Refrigerator")) << readFile(log_);
    // The name question: its field holds the proposed name, selected; Return takes it.
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Items\" chose Put into Refrigerator"));
    xdotool({"key", "Return"});
    ASSERT_EQ(client({"count", "refrigerators"}), "1") << readFile(log_);
    const std::string first = client({"get", "name", "fragment", "1", "of", "refrigerator", "1"});
    const std::string last = client({"get", "name", "fragment", "2", "of", "refrigerator", "1"});
    EXPECT_EQ(std::set<std::string>({first, last}), (std::set<std::string>{"lone read", "second read"}));
    EXPECT_EQ(client({"get", "name", "fragment", "-1", "of", "refrigerator", "1"}), last);
    EXPECT_NE(client({"get", "name", "fragment", "0", "of", "refrigerator", "1"}), last) << "0 names nothing";

    // Rename in place: the refrigerator is now the second row. A click selects it, a second
    // click on its name opens the field; the typed name and Return rename it.
    const std::string refrigerator = client({"get", "name", "refrigerator", "1"});
    ASSERT_FALSE(refrigerator.empty());
    xdotool({"windowactivate", "--sync", windowNamed("sample.rwp")});
    clickRow(2, 25);
    // Waits out the double-click time, so that the next click is a click of its own (the test).
    std::this_thread::sleep_for(1s);
    clickRow(2, 45);
    // The field opens once the double-click time has passed without another click: the
    // program's own wait, which it sleeps through in steps, so it shows nothing to wait on.
    std::this_thread::sleep_for(1500ms);
    // The whole name comes selected: Backspace empties the field, and Return on an empty name
    // leaves the field open for another (the item is never left nameless); what is typed next
    // goes into the field still.
    const std::size_t emptied = logMark(log_);
    xdotool({"key", "BackSpace"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(programTookInput(log_, emptied, "key down in \"sample.rwp\"", {}, 20s, 2));
    screenshot("context-menus-4.png");
    rootShot("context-menus-empty-field.png");
    EXPECT_TRUE(nameFieldFramed()) << "the open name field shows no frame";
    xdotool({"type", "--delay", "40", "Cold Room"});
    screenshot("context-menus-5.png");
    rootShot("context-menus-typed-field.png");
    xdotool({"key", "Return"});
    std::string renamed;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         (renamed = client({"get", "name", "refrigerator", "1"})) != "Cold Room" && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(renamed, "Cold Room") << readFile(log_);
    // The field and its frame go with the edit.
    bool framed = true;
    for (const auto deadline = std::chrono::steady_clock::now() + 5s; (framed = nameFieldFramed()) && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(framed) << "the name field's frame stayed after the edit";

    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
