// A contig opened from the project list with the clicks of a quick triple click: the second click
// opens the editor over the row, and the third, made before the window was there, must not act on
// it. The project window opens at its saved place, near the top of the screen and far enough right
// that the row lies under the editor's overview (the editors cascade from the top left) and right
// of the frame there that marks the columns of the rows view, where a click picks a read; the
// reads fill the overview, so a click that went through would select one of them, which the
// overview shows by its name drawn inverted.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <iostream>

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
    // A click, then a double-click, a seventh of a second apart, and the third press as soon as
    // the editor is on the screen: one run of three clicks to the program (30 ticks apart at most),
    // the third made where the editor now covers the row. The window system hands that press to
    // the editor only once the editor is there; where it came too late for the run (a slow build
    // on a busy machine), the editor is closed and the run made again.
    const std::string shown = std::string("shown \"") + kEditorTitle + "\"";
    const std::string released = std::string("mouse up in \"") + kEditorTitle + "\"";
    bool thirdInTheEditor = false;
    for (int attempt = 0; attempt < 4 && !thirdInTheEditor; ++attempt) {
        const int shownBefore = occurrences(log_, shown);
        const std::size_t releasedBefore = countOf(readFile(log_), released);
        xdotool({"click", "--repeat", "2", "--delay", "140", "1"});
        const auto second = std::chrono::steady_clock::now();
        while (occurrences(log_, shown) == shownBefore && std::chrono::steady_clock::now() - second < 350ms)
            std::this_thread::sleep_for(10ms);
        const bool inTime = occurrences(log_, shown) > shownBefore;
        if (inTime)
            xdotool({"click", "1"});
        ASSERT_TRUE(waitForText(log_, shown)) << readFile(log_);
        // The third press landed in the new window's overview when the editor's trace has its
        // release; the overview keeps the program awake, so the release is awaited by its trace,
        // and the socket's next answer comes from the event loop after it.
        thirdInTheEditor = inTime && waitForMore(log_, released, releasedBefore, 50);
        if (thirdInTheEditor)
            break;
        std::cout << "the editor came too late for the run's third click (try " << attempt + 1 << ")\n";
        xdotool({"windowactivate", "--sync", windowNamed(kEditorTitle)});
        xdotool({"key", "--clearmodifiers", "ctrl+w"});
        ASSERT_TRUE(windowGone(kEditorTitle)) << readFile(log_);
        std::this_thread::sleep_for(700ms);  // past the double-click time: the next run is a new one
        xdotool({"windowactivate", "--sync", window_});
        pointerTo(x, y);
    }
    ASSERT_TRUE(thirdInTheEditor) << "the third click never landed in the editor\n" << readFile(log_);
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
