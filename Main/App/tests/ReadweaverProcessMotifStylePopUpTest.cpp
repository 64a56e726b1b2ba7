// The default motif style chosen as a person chooses it: Preferences, the Feature, Motif page, the
// "Default Style" pop-up opened with a click and Underline, then Lower Case, chosen with the arrow
// keys and Return. Each choice shows in the page's example: an underline under the sample, the
// sample's letters lower. The two switches once turned back as soon as they were chosen, so
// nothing changed. Judged by the X server's pixels of the example.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class MotifStylePopUp : public ReadweaverPreferencesRoad {
protected:
    // The category list's rows are 18 high from 11 down; Feature, Motif is the fourteenth. The
    // page area starts at 180, 10; the pop-up (item 7) lies at 20, 32 to 260, 52 of the page,
    // its box right of the "Default Style" label; the example (item 8) at 20, 62 to 400, 90.
    static constexpr int kFeatureRowMiddle = 11 + 13 * 18 + 9;
    static constexpr int kPopUpH = 180 + 200, kPopUpV = 10 + 42;
    static constexpr int kExampleLeft = 180 + 20, kExampleTop = 10 + 62, kExampleWidth = 380, kExampleHeight = 28;

    // Dark pixels of each row of the example, inside its frame.
    std::vector<int> exampleRows()
    {
        ScreenPixels::XScreen screen;
        EXPECT_TRUE(screen.open());
        const auto [x, y] = contentPoint(log_, "Preferences", kExampleLeft, kExampleTop);
        const std::vector<unsigned long> pixels = screen.pixels({x, y, kExampleWidth, kExampleHeight});
        std::vector<int> rows(std::size_t(kExampleHeight), 0);
        if (pixels.size() != std::size_t(kExampleWidth * kExampleHeight))
            return rows;
        for (int row = 2; row < kExampleHeight - 2; ++row)
            for (int column = 2; column < kExampleWidth - 2; ++column) {
                const unsigned long pixel = pixels[std::size_t(row * kExampleWidth + column)];
                if (int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 300)
                    ++rows[std::size_t(row)];
            }
        return rows;
    }
    static int lastInkedRow(const std::vector<int>& rows)
    {
        for (int row = int(rows.size()) - 1; row >= 0; --row)
            if (rows[std::size_t(row)] > 0)
                return row;
        return -1;
    }
    static int firstInkedRow(const std::vector<int>& rows)
    {
        for (int row = 0; row < int(rows.size()); ++row)
            if (rows[std::size_t(row)] > 0)
                return row;
        return -1;
    }
    // The pop-up opened with a click and the item chosen with the arrow keys and Return; whether
    // the program took the choice.
    bool chooseStyle(const std::string& item)
    {
        const int opened = occurrences(log_, "menu \"Style\" open");
        clickAt("Preferences", kPopUpH, kPopUpV);
        if (!waitForMore(log_, "menu \"Style\" open", opened))
            return false;
        if (!walkMenuTo(log_, "Style", item))
            return false;
        const int chosen = occurrences(log_, "menu \"Style\" chose " + item);
        xdotool({"key", "Return"});
        return waitForMore(log_, "menu \"Style\" chose " + item, chosen);
    }
    // The example's rows once they stay as they are after a change from `before`.
    std::vector<int> exampleRowsAfter(const std::vector<int>& before)
    {
        std::vector<int> now = exampleRows();
        for (int tries = 0; tries < 50 && now == before; ++tries) {
            std::this_thread::sleep_for(100ms);
            now = exampleRows();
        }
        return now;
    }
};

TEST_F(MotifStylePopUp, UnderlineAndLowerCaseShowInTheExample)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("motif-style").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(openPreferencesAt(window, kFeatureRowMiddle)) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    const std::vector<int> plain = exampleRows();
    ASSERT_GT(lastInkedRow(plain), 0) << "no example drawn";
    screenshot("motif-style-1.png");

    ASSERT_TRUE(chooseStyle("Underline")) << readFile(log_);
    const std::vector<int> underlined = exampleRowsAfter(plain);
    screenshot("motif-style-2.png");
    // The line under the sample is below every letter, ten letters long.
    EXPECT_GT(lastInkedRow(underlined), lastInkedRow(plain)) << "no underline";
    EXPECT_GT(underlined[std::size_t(std::max(0, lastInkedRow(underlined)))], 30) << "no underline";

    ASSERT_TRUE(chooseStyle("Lower Case")) << readFile(log_);
    const std::vector<int> lower = exampleRowsAfter(underlined);
    screenshot("motif-style-3.png");
    // The capitals' tops are left to the flanks' eight X and the t's stems.
    const int top = firstInkedRow(underlined);
    ASSERT_GE(top, 0);
    EXPECT_LT(lower[std::size_t(top)] + lower[std::size_t(top + 1)],
              underlined[std::size_t(top)] + underlined[std::size_t(top + 1)])
        << "the sample's letters did not turn lower case";
    EXPECT_EQ(lastInkedRow(lower), lastInkedRow(underlined)) << "the underline stays";

    // The menu opened again, for a look at its check marks in the picture.
    const int opened = occurrences(log_, "menu \"Style\" open");
    clickAt("Preferences", kPopUpH, kPopUpV);
    ASSERT_TRUE(waitForMore(log_, "menu \"Style\" open", opened)) << readFile(log_);
    screenshot("motif-style-4.png");
    xdotool({"key", "Escape"});

    xdotool({"windowactivate", "--sync", windowNamed("Preferences")});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
