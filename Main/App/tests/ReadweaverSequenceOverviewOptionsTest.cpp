// The options of a read's overview, changed as a person changes them in the read's own window:
// the Overview button, then the overview row's Options button opens the options dialog over the
// window. Its boxes are clicked, Cancel leaves everything as it was, OK draws the overview anew
// and the preference file keeps the choice. A read has no contig selection, so the three boxes
// of the coverage labels and the position ticks are not offered; and the left label column,
// offered while any label is on, is dropped on OK unless names or positions are shown.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverSequenceOverviewOptions : public ReadweaverToolProcess {
protected:
    static constexpr const char* kOptionsTitle = "Overview Options";
    // Box rows of the dialog (their tops; the boxes are 16 high and start 15 in): OK and Cancel
    // sit at 285.
    static constexpr int kLegendTop = 41, kLabelTextsTop = 93, kNamesTop = 119, kLabelColumnTop = 171,
                         kCoverageLabelsTop = 197;

    // The Options button of the overview's row (after Bases, 10 to 80).
    void openOptions()
    {
        ASSERT_TRUE(activate(windowNamed("read-1"), "read-1"));
        const int before = occurrences(log_, "shown \"" + std::string(kOptionsTitle) + "\"");
        clickAt("read-1", 123, 15);
        ASSERT_TRUE(waitForMore(log_, "shown \"" + std::string(kOptionsTitle) + "\"", std::size_t(before))) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "shown \"" + std::string(kOptionsTitle) + "\""));
        ASSERT_TRUE(activate(windowNamed(kOptionsTitle), kOptionsTitle));
    }
    // The dialog's own loop: each click is waited for as it comes to the dialog.
    bool clickInOptions(int h, int v)
    {
        const std::size_t mark = logMark(log_);
        clickAt(kOptionsTitle, h, v);
        return inputArrived(log_, mark, "mouse up in \"" + std::string(kOptionsTitle) + "\"");
    }
    bool clickBox(int top) { return clickInOptions(top == kLabelColumnTop ? 42 : 22, top + 8); }

    ScreenPixels::Area dialogArea(int h, int v, int width, int height)
    {
        const auto [x, y] = contentPoint(log_, kOptionsTitle, h, v);
        return ScreenPixels::Area{x, y, width, height};
    }
    ScreenPixels::Area overviewArea()
    {
        // Under the strip (30) and the header (16).
        const auto [x, y] = contentPoint(log_, "read-1", 0, 30 + 16 + 4);
        return ScreenPixels::Area{x, y, 600, 150};
    }
    // The screen's pixels of the area once they differ from `before`, or as they are after ten
    // seconds.
    std::vector<unsigned long> pixelsOnceChanged(ScreenPixels::XScreen& screen, const ScreenPixels::Area& area,
                                                 const std::vector<unsigned long>& before)
    {
        std::vector<unsigned long> now = screen.pixels(area);
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (now == before && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
            now = screen.pixels(area);
        }
        return now;
    }
    // The darkest channel value the area shows: black ink where a box is offered, grey at the
    // lightest where it is dimmed.
    static unsigned darkestInk(const std::vector<unsigned long>& pixels)
    {
        unsigned darkest = 0xFF;
        for (const unsigned long pixel : pixels)
            darkest = std::min(darkest, unsigned(std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF})));
        return darkest;
    }
    // The area's darkest ink once it is on the given side of 0x60 (dimmed or not), or as it is
    // after ten seconds.
    unsigned inkOnceSettled(ScreenPixels::XScreen& screen, const ScreenPixels::Area& area, bool dimmed)
    {
        unsigned ink = darkestInk(screen.pixels(area));
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while ((ink >= 0x60) != dimmed && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
            ink = darkestInk(screen.pixels(area));
        }
        return ink;
    }
    std::uint32_t savedOverviewWord()
    {
        const std::string bytes = readFile(preferenceFile());
        EXPECT_GT(bytes.size(), 1956u) << "no preference file under " << (folder_ / "config");
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4 && 1952 + k < bytes.size(); ++k)
            word = (word << 8) | static_cast<unsigned char>(bytes[1952 + k]);
        return word;
    }
};

TEST_F(ReadweaverSequenceOverviewOptions, TheOverviewsOptionsButtonChangesHowTheReadIsDrawn)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("overview-options", "read-1 first read",
                                           "ACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCAGGTACCATTGACAACGT", editor));
    ASSERT_TRUE(activate(editor, "read-1"));
    // The Overview button ends the row (546 to 626).
    ASSERT_TRUE(clickAndWait("read-1", 585, 15));
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const std::vector<unsigned long> firstOverview = screen.pixels(overviewArea());
    screenshot("overview-options-1.png");

    // The dialog: the legend's box has its ink, the rows of the three contig-only boxes none.
    ASSERT_NO_FATAL_FAILURE(openOptions());
    screenshot("overview-options-2.png");
    EXPECT_GT(screen.colours(dialogArea(15, kLegendTop, 200, 16), 1), 1) << "the Legend box is drawn";
    EXPECT_EQ(screen.colours(dialogArea(15, kCoverageLabelsTop, 290, 265 - kCoverageLabelsTop), 1), 1)
        << "a read's overview offers the coverage labels and ticks";

    // Names off: no label is left, so the left column's box is drawn dim, and a click on it is
    // not taken; Cancel keeps the names.
    const ScreenPixels::Area column = dialogArea(35, kLabelColumnTop, 270, 16);
    EXPECT_LT(inkOnceSettled(screen, column, false), 0x60u) << "the left column's box is offered under names";
    ASSERT_TRUE(clickBox(kNamesTop));
    EXPECT_GE(inkOnceSettled(screen, column, true), 0x60u) << "the left column's box is not dimmed without labels";
    const std::vector<unsigned long> dimmedColumn = screen.pixels(column);
    ASSERT_TRUE(clickBox(kLabelColumnTop));
    ASSERT_TRUE(programIdleAfter(log_, "mouse up in \"" + std::string(kOptionsTitle) + "\""));
    EXPECT_EQ(screen.pixels(column), dimmedColumn) << "the dimmed box took the click";
    screenshot("overview-options-3.png");
    ASSERT_TRUE(clickInOptions(180, 295));
    ASSERT_TRUE(windowGone(kOptionsTitle)) << readFile(log_);
    ASSERT_TRUE(activate(editor, "read-1"));
    // The dialog lay over the overview: what it uncovers is drawn again as it was.
    std::vector<unsigned long> afterCancel = screen.pixels(overviewArea());
    const auto redrawn = std::chrono::steady_clock::now() + 10s;
    while (afterCancel != firstOverview && std::chrono::steady_clock::now() < redrawn) {
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        afterCancel = screen.pixels(overviewArea());
    }
    EXPECT_EQ(afterCancel, firstOverview) << "Cancel changed the overview";

    // Names off and label texts on, the left column asked for, the legend off; OK.
    ASSERT_NO_FATAL_FAILURE(openOptions());
    ASSERT_TRUE(clickBox(kNamesTop));
    ASSERT_TRUE(clickBox(kLabelTextsTop));
    EXPECT_LT(inkOnceSettled(screen, column, false), 0x60u) << "the left column's box is not offered again with label texts";
    ASSERT_TRUE(clickBox(kLabelColumnTop));
    ASSERT_TRUE(clickBox(kLegendTop));
    screenshot("overview-options-4.png");
    ASSERT_TRUE(clickInOptions(265, 295));
    ASSERT_TRUE(windowGone(kOptionsTitle)) << readFile(log_);
    ASSERT_TRUE(activate(editor, "read-1"));
    EXPECT_NE(pixelsOnceChanged(screen, overviewArea(), firstOverview), firstOverview) << "the overview is not drawn anew";
    screenshot("overview-options-5.png");

    // The preference word keeps the choice: set, label texts and fitting on, names, the legend and
    // the left column (no names or positions to put there) off.
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    const std::uint32_t word = savedOverviewWord();
    EXPECT_NE(word & 0x80000000u, 0u) << std::hex << word;
    EXPECT_EQ(word & (1u << 30), 0u) << "names " << std::hex << word;
    EXPECT_NE(word & (1u << 29), 0u) << "label texts " << std::hex << word;
    EXPECT_EQ(word & (1u << 28), 0u) << "the left column " << std::hex << word;
    EXPECT_EQ(word & (1u << 27), 0u) << "the legend " << std::hex << word;
    EXPECT_NE(word & (1u << 25), 0u) << "fitting to the window " << std::hex << word;
}

} // namespace
