// A contig opened from the project list with the clicks of a quick triple click: the second click
// opens the editor over the row, and the third, made before the window was there, must not act on
// it. The project window opens at its saved place, near the top of the screen and far enough right
// that the row lies under the editor's overview (the editors cascade from the top left) and right
// of the frame there that marks the columns of the rows view, where a click picks a read; the
// reads fill the overview, so a click that went through would select one of them, which the
// overview shows by its name drawn inverted.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

constexpr int kReadsInOverview = 12;

std::vector<PlacedRead> overviewFullOfReads()
{
    std::vector<PlacedRead> reads;
    for (int k = 1; k <= kReadsInOverview; ++k) {
        std::string letters;
        for (int c = 0; c < 300; ++c)
            letters.push_back("ACGT"[c % 4]);
        reads.push_back({"read-" + std::to_string(k), letters, 0});
    }
    return reads;
}

// The dark pixels of the overview's read names, as the X server shows them: the names stand at the
// right of the frame that marks the columns the rows view shows, from 330 to 480 pixels in, and
// the twelve rows take the 215 pixels from 40 below the overview's top.
int overviewNamesInk(const std::pair<int, int>& content)
{
    return settledMeasure([&] {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return -1;
        int dark = 0;
        for (unsigned long pixel : screen.pixels(ScreenPixels::Area{content.first + 330, content.second + 40, 150, 215}))
            dark += int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 100;
        return dark;
    });
}

TEST_F(ReadweaverContigRoad, AClickAfterTheOpeningDoubleClickMissesTheEditor)
{
    saveContigProject(project_, overviewFullOfReads(), 0, {}, Rect{100, 480, 500, 1080});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-open-click").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    const std::string last = "read-" + std::to_string(kReadsInOverview);
    ASSERT_EQ(eventually({"get", "name", "fragment", std::to_string(kReadsInOverview), "of", "contig", "1"}, last), last) << readFile(log_);

    xdotool({"windowactivate", "--sync", window_});
    auto [x, y] = contentPoint(log_, "sample.rwp", 25, 74);
    pointerTo(x, y);
    // A click, then a double-click, each a fifth of a second after the one before: one run of
    // three clicks to the program (30 ticks apart at most), and time for the editor to come up
    // under the pointer before the third, which the window system then hands to the editor.
    xdotool({"click", "--repeat", "3", "--delay", "200", "1"});
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kEditorTitle + "\"")) << readFile(log_);
    // The third press lands in the new window's overview (which shows that the editor opened
    // over the row). The overview keeps the program awake, so the release is awaited by its
    // trace, and the socket's next answer comes from the event loop after it.
    const std::string released = std::string("mouse up in \"") + kEditorTitle + "\"";
    ASSERT_TRUE(waitForText(log_, released)) << "the third click did not land in the editor\n" << readFile(log_);
    (void)client({"count", "windows"});
    screenshot("contig-open-click-1.png");

    const int inkAfterOpening = overviewNamesInk(contentPoint(log_, kEditorTitle, 0, 0));
    ASSERT_GT(inkAfterOpening, 0);

    // A click of its own, once the double-click time is past, selects the read under it: its
    // name turns to white on black (a name's box is some 45 by 13 pixels).
    std::this_thread::sleep_for(700ms);  // the double-click time, 30 ticks, measured out by a person
    const std::size_t before = countOf(readFile(log_), released);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForMore(log_, released, before)) << readFile(log_);
    (void)client({"count", "windows"});
    const int inkAfterOwnClick = overviewNamesInk(contentPoint(log_, kEditorTitle, 0, 0));
    EXPECT_GT(inkAfterOwnClick - inkAfterOpening, 250)
        << "the click after the opening double click had already selected the read (names' ink " << inkAfterOpening << ", then "
        << inkAfterOwnClick << ")";
    screenshot("contig-open-click-2.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
