// The sequence window's scroll bar counts whole lines of bases, as a person sees it: a click on
// its down arrow moves the bases up by a line (one more for each repeat while it is held), a click
// in the bar's page area below the thumb by as many whole lines as the window shows, and the up
// arrow moves them back line by line until they are as they were. Judged by the X server's pixels: the rows after each click are the
// rows before, moved by whole lines.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverSequenceScrollSteps : public ReadweaverToolProcess {
protected:
    // The rows' area: under the strip (30) and the header (16), left of the bar, above the box.
    static constexpr int kRowsTop = 30 + 16, kBarWidth = 16;

    ScreenPixels::Area rowsArea()
    {
        const std::array<int, 4> content = lastContentOf(readFile(log_), "read-1");
        // Short of the foot, where a line is cut (and the box and the bar's end lie).
        return ScreenPixels::Area{content[0], content[1] + kRowsTop, content[2] - kBarWidth - 4, content[3] - kRowsTop - 2 * kBarWidth - 24};
    }
    // How many pixel rows the picture moved up from `before` to `after` (a negative count: down),
    // the smallest such move under which the rows both pictures still show agree and hold ink
    // (a page leaves only a part of a line in both); 0 when none explains it.
    static int movedBy(const std::vector<unsigned long>& before, const std::vector<unsigned long>& after, int width, int height)
    {
        const auto at = [width](const std::vector<unsigned long>& picture, int x, int y) {
            return picture[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        };
        // The dashed rule where a printed page ends is laid on the window's pattern grid: moved
        // by a line that is no multiple of the pattern, it may show its dashes a pixel along. Its
        // rows (a quarter of them black, where a row of letters has far fewer) are left out.
        const auto ruled = [&](const std::vector<unsigned long>& picture, int y) {
            int black = 0;
            for (int x = 0; x < width; ++x)
                black += at(picture, x, y) == 0 ? 1 : 0;
            return black > width / 4;
        };
        const auto same = [&](int shift) {
            const int from = std::max(0, shift), to = std::min(height, height + shift);
            bool ink = false;
            for (int y = from; y < to; ++y) {
                if (ruled(before, y) || ruled(after, y - shift))
                    continue;
                for (int x = 0; x < width; ++x) {
                    if (at(after, x, y - shift) != at(before, x, y))
                        return false;
                    ink = ink || at(before, x, y) != 0xFFFFFF;
                }
            }
            return ink;
        };
        for (int shift = 1; shift < height - 2; ++shift) {
            if (same(shift))
                return shift;
            if (same(-shift))
                return -shift;
        }
        return 0;
    }
    // A click on the bar, once the program has handled it and drawn what it moved.
    bool clickBar(int h, int v)
    {
        return clickAndWait("read-1", h, v) && programIdleAfter(log_, "mouse up in \"read-1\"");
    }
    // The rows once they differ from `before` (or after ten seconds).
    std::vector<unsigned long> rowsOnceChanged(ScreenPixels::XScreen& screen, const std::vector<unsigned long>& before)
    {
        std::vector<unsigned long> now = screen.pixels(rowsArea());
        for (const auto limit = std::chrono::steady_clock::now() + 10s; now == before && std::chrono::steady_clock::now() < limit;) {
            std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
            now = screen.pixels(rowsArea());
        }
        // Drawn whole: the same twice in a row.
        for (std::vector<unsigned long> again = screen.pixels(rowsArea()); again != now; again = screen.pixels(rowsArea())) {
            now = again;
            std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        }
        return now;
    }
};

TEST_F(ReadweaverSequenceScrollSteps, ArrowsMoveOneLineAndThePageAreaTheWholeLinesTheWindowShows)
{
    std::mt19937 random(20270101);
    const std::string bases = RandomBases(random, 3000);
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-scroll", "read-1 a long read", bases, editor));
    ASSERT_TRUE(activate(editor, "read-1"));
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const ScreenPixels::Area area = rowsArea();
    const std::array<int, 4> content = lastContentOf(readFile(log_), "read-1");
    const int barX = content[2] - kBarWidth / 2, downArrowY = content[3] - kBarWidth - kBarWidth / 2;
    screenshot("sequence-scroll-1.png");

    // An arrow held scrolls on line after line, and a loaded machine may hand the program the
    // release late: a click can move several lines. Every move must still be whole lines, so the
    // line's height is the greatest common divisor of the moves, and a single step among them
    // shows it.
    int line = 0;
    const auto noteMove = [&](int moved) { line = std::gcd(line, std::abs(moved)); };

    // The down arrow: the rows move up.
    std::vector<unsigned long> before = rowsOnceChanged(screen, {});
    ASSERT_TRUE(clickBar(barX, downArrowY));
    std::vector<unsigned long> after = rowsOnceChanged(screen, before);
    const int down = movedBy(before, after, area.width, area.height);
    ASSERT_GT(down, 0) << "the down arrow did not move the bases up";
    noteMove(down);
    screenshot("sequence-scroll-2.png");

    // The page area under the thumb; then the up arrow, clicked until the rows are back as they
    // were before the page, each time moving them down. A click held long enough to repeat can
    // carry them past those rows: then the page is what the clicks moved less what they moved too
    // far. (Not back to the read's start instead: the insertion point blinks there.)
    before = after;
    ASSERT_TRUE(clickBar(barX, downArrowY - 3 * kBarWidth));
    after = rowsOnceChanged(screen, before);
    screenshot("sequence-scroll-3.png");
    int page = 0, clicks = 0;
    for (std::vector<unsigned long> now = after; now != before && clicks < 80; ++clicks) {
        if (const int past = movedBy(before, now, area.width, area.height); past < 0) {
            page += past;
            break;
        }
        ASSERT_TRUE(clickBar(barX, kRowsTop + kBarWidth / 2));
        const std::vector<unsigned long> previous = now;
        now = rowsOnceChanged(screen, now);
        const int up = movedBy(previous, now, area.width, area.height);
        ASSERT_LT(up, 0) << "the up arrow did not move the bases down, after " << clicks << " clicks";
        noteMove(up);
        page -= up;
    }
    screenshot("sequence-scroll-4.png");
    // A line of letters is between 8 and 40 rows high; the page is whole lines, as many as the
    // rows' height holds whole, less at most the one it cuts.
    EXPECT_GE(line, 8) << "moves of " << line << " rows are no whole lines";
    EXPECT_LE(line, 40);
    EXPECT_EQ(page % std::max(line, 1), 0) << page << " rows";
    const int lines = page / std::max(line, 1), rowsHeight = content[3] - kRowsTop;
    EXPECT_GE(lines, 5) << "a page of " << lines << " lines";
    EXPECT_LE(lines * line, rowsHeight) << lines << " lines of " << line << " rows do not fit into " << rowsHeight;
    EXPECT_GT((lines + 2) * line, rowsHeight) << "a page of " << lines << " lines leaves more than a line unshown";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
