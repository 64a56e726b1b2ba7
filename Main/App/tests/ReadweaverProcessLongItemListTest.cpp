// The project window's item list far down a list of 20,000 reads, as a person goes there: the
// scroll thumb dragged to the bottom, End, or a read's name typed to jump to it. Every row the list
// shows there is drawn on the screen, and a click on a row selects that read, which Project > Get
// Info then names.
//
// The rows lie 320,000 pixels deep. The list once placed and hit-tested them in 16 bits: past
// 32,767 pixels down it drew nothing, and a click there selected no read.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class LongItemListRoad : public ReadweaverProcess {
protected:
    static constexpr int kReads = 20000;
    // The list's first row starts below the window's tool pane (30), its status band (16) and the
    // column header (20); rows are 16 high (the row spacing a new user has), names start 38 from
    // the left, and the horizontal scroll bar (16) closes the list at the window's bottom.
    static constexpr int kListTop = 30 + 16 + 20, kRowHeight = 16, kNameLeft = 38, kBarHeight = 16;
    static constexpr const char* kTitle = "sample.rwp";

    static std::string readName(int index)
    {
        char name[16];
        std::snprintf(name, sizeof name, "read-%05d", index);
        return name;
    }

    void start(const std::string& shot)
    {
        std::mt19937 random(2027);
        ASSERT_NO_FATAL_FAILURE(saveFilledProject(project_, [&](CProject& project, CPersistentAlignment& root) {
            for (int index = 0; index < kReads; ++index)
                (void)addRead(project, root, readName(index), RandomBases(random, 40));
        }));
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, shot);
        ASSERT_FALSE(window_.empty()) << readFile(log_);
        ASSERT_EQ(scriptClient(runtime_, {"count", "fragments"}, false, 120s), std::to_string(kReads)) << readFile(log_);
        ASSERT_TRUE(activate(window_, kTitle));
    }

    // The content's height as the program last placed the window.
    int contentHeight() { return lastContentOf(readFile(log_), kTitle)[3]; }
    // The bottom of the list's rows in the window's content.
    int listBottom() { return contentHeight() - kBarHeight; }

    // The dark pixels of the row whose top lies `top` down the content, from `from` and `width`
    // wide (the name column at first), as the X server shows them, once they have settled.
    int rowInk(int top, int from = kNameLeft, int width = 60)
    {
        const auto [left, contentTop] = contentPoint(log_, kTitle, 0, 0);
        return settledMeasure([&, left = left, contentTop = contentTop] {
            ScreenPixels::XScreen screen;
            if (!screen.open())
                return -1;
            int dark = 0;
            const ScreenPixels::Area band{left + from, contentTop + top + 2, width, kRowHeight - 4};
            for (unsigned long pixel : screen.pixels(band))
                dark += int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 100;
            return dark;
        });
    }

    // Every whole row between the two heights of the content shows its name (or, `across` the
    // columns, any of its texts).
    void expectNamesInRows(int firstTop, int bottom, const std::string& where, bool across = false)
    {
        int rows = 0;
        for (int top = firstTop; top + kRowHeight <= bottom; top += kRowHeight, ++rows)
            EXPECT_GT(across ? rowInk(top, 20, 500) : rowInk(top), 15)
                << where << ": the row " << (top - firstTop) / kRowHeight + 1 << " of the list's screen shows nothing";
        EXPECT_GT(rows, 5) << where << ": the list shows too few rows to judge";
    }

    void rootShot(const std::string& name)
    {
        run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()});
    }

    // A click on the name of the row whose middle lies `middle` down the content selects `read`
    // (and no other of the named reads), and Get Info opens on it.
    void clickSelects(int middle, const std::string& read, const std::vector<std::string>& others)
    {
        ASSERT_TRUE(activate(window_, kTitle));
        ASSERT_TRUE(clickAndWait(kTitle, kNameLeft + 12, middle)) << readFile(log_);
        EXPECT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", read}), "true") << "the click selected another row";
        for (const std::string& other : others)
            EXPECT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", other}), "false") << other;
        const std::string info = "Get Info - " + read;
        const int shown = occurrences(log_, "shown \"" + info + "\"");
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kTitle, "Project", "Get Info"));
        EXPECT_TRUE(waitForMore(log_, "shown \"" + info + "\"", shown)) << "Get Info does not name " << read << "\n"
                                                                          << readFile(log_);
    }

    void quit()
    {
        scriptClient(runtime_, {"quit", "discard"});
        expectCleanExit();
    }

    fs::path runtime_;
    std::string window_;
};

// The vertical scroll bar's thumb dragged to the bottom takes the list to its last rows: they show
// their names, and a click on the last one selects the last read.
TEST_F(LongItemListRoad, TheLastRowsShowAndTakeClicksAfterTheThumbIsDraggedDown)
{
    ASSERT_NO_FATAL_FAILURE(start("long-item-list-end"));
    ASSERT_TRUE(clickFirstRowAndWait(log_, kTitle));
    ASSERT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", readName(0)}), "true") << readFile(log_);
    expectNamesInRows(kListTop, listBottom(), "at the top");

    // The thumb sits under the bar's up arrow at the list's right edge; it is let go over the
    // down arrow, farther than the thumb can follow.
    const int barMiddle = lastContentOf(readFile(log_), kTitle)[2] - kBarHeight / 2;
    const auto from = contentPoint(log_, kTitle, barMiddle, kListTop + kBarHeight + kBarHeight / 2);
    const auto to = contentPoint(log_, kTitle, barMiddle, contentHeight() - 20);
    ASSERT_TRUE(dragAndWait(kTitle, from, to));
    // The last row ends where the list ends; the rows above it follow it up.
    const int bottom = listBottom();
    const int lastTop = bottom - kRowHeight;
    const int firstWholeTop = lastTop - (lastTop - kListTop) / kRowHeight * kRowHeight;
    expectNamesInRows(firstWholeTop, bottom, "at the bottom");
    rootShot("long-item-list-end-screen");
    screenshot("long-item-list-end-1.png");

    ASSERT_NO_FATAL_FAILURE(clickSelects(lastTop + kRowHeight / 2, readName(kReads - 1), {readName(0), readName(kReads - 2)}));
    // The row above it, too: the rows' places hold all the way down.
    const int rowsUp = 5;
    ASSERT_NO_FATAL_FAILURE(
        clickSelects(lastTop - rowsUp * kRowHeight + kRowHeight / 2, readName(kReads - 1 - rowsUp), {readName(kReads - 1)}));
    screenshot("long-item-list-end-2.png");
    quit();
}

// End takes the list to its last rows and to its right edge, past the titles' last column: the
// rows show there, and the program rests once it has drawn them. The titles, scrolled by part of a
// column, once drew themselves for ever, and the program never slept after End.
TEST_F(LongItemListRoad, EndShowsTheLastRowsAndTheProgramRests)
{
    ASSERT_NO_FATAL_FAILURE(start("long-item-list-end-key"));
    ASSERT_TRUE(clickFirstRowAndWait(log_, kTitle));
    ASSERT_TRUE(keyAndWait(kTitle, "End"));
    const int bottom = listBottom();
    const int lastTop = bottom - kRowHeight;
    expectNamesInRows(lastTop - (lastTop - kListTop) / kRowHeight * kRowHeight, bottom, "after End", true);
    rootShot("long-item-list-end-key-screen");
    // End moves the view, not the selection.
    EXPECT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", readName(0)}), "true");
    quit();
}

// The name of a read in the middle typed into the list: the list jumps there, 160,000 pixels down,
// its rows show their names, and a click on the row below the typed one selects the next read.
TEST_F(LongItemListRoad, TheMiddleRowsShowAndTakeClicksAfterTypingAName)
{
    ASSERT_NO_FATAL_FAILURE(start("long-item-list-middle"));
    const std::string typedRead = readName(kReads / 2);
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "40", typedRead});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"sample.rwp\"", {}, 60s, int(typedRead.size())));
    ASSERT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", typedRead}), "true") << readFile(log_);
    // The typed read's row comes to the list's top.
    expectNamesInRows(kListTop, listBottom(), "at the typed read");
    rootShot("long-item-list-middle-screen");
    screenshot("long-item-list-middle-1.png");

    ASSERT_NO_FATAL_FAILURE(clickSelects(kListTop + kRowHeight + kRowHeight / 2, readName(kReads / 2 + 1), {typedRead}));
    ASSERT_NO_FATAL_FAILURE(clickSelects(kListTop + kRowHeight / 2, typedRead, {readName(kReads / 2 + 1)}));
    screenshot("long-item-list-middle-2.png");
    quit();
}

} // namespace
