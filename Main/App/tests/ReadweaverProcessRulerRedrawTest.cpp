// The ruler of a sequence window when a larger font pushes the line past the printed page: the
// measure finds the right margin off the page while it draws, moves it back and stops drawing;
// the program draws the measure again once that drawing is over, with the page's edge and both
// margin markers. Judged by the X server's pixels of the measure's band: the page's edge (a
// double line over its height) and the right marker.
#include "Main/App/tests/ReadweaverWindowRoad.h"


namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class RulerRedraw : public ReadweaverWindowRoad {
protected:
    // Under the 30-pixel strip and the 16-pixel header lies the 26-pixel ruler, whose last 12 rows
    // are the measure; its baseline is the measure's row 10, the darkest row thereabouts.
    static constexpr int kRulerTop = 30 + 16, kMeasureRows = 12, kBaselineRow = 10;

    struct Band {
        int width = 0;
        std::vector<bool> marked;
        bool at(int x, int row) const { return marked[std::size_t(row * width + x)]; }
        bool full(int x) const
        {
            for (int row = 0; row < kMeasureRows; ++row)
                if (!at(x, row))
                    return false;
            return true;
        }
        // The page's edge: the rightmost two neighbouring columns marked from top to bottom (a
        // double line), -1 when the measure does not show it.
        int pageEdge() const
        {
            for (int x = width - 2; x >= 0; --x)
                if (full(x) && full(x + 1))
                    return x;
            return -1;
        }
        // The right marker's tallest column (its sixth, rows 0 to 10): the rightmost mark of the
        // band's top row that is not a line over the whole band, -1 for none.
        int rightMarker() const
        {
            for (int x = width - 1; x >= 0; --x)
                if (at(x, 0) && !full(x))
                    return x;
            return -1;
        }
    };
    Band band(const std::string& title)
    {
        Band result;
        const int rows = kRulerTop + 40;
        std::vector<unsigned long> pixels = topRows(title, rows, &result.width);
        if (pixels.size() < std::size_t(rows * result.width))
            return result;
        // The measure draws in black on grey (and the markers on white).
        std::vector<bool> dark;
        for (unsigned long pixel : pixels)
            dark.push_back(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 0x60);
        int baseline = -1, darkest = 0;
        for (int y = kRulerTop + kBaselineRow; y < rows - (kMeasureRows - kBaselineRow); ++y) {
            int count = 0;
            for (int x = 0; x < result.width; ++x)
                count += dark[std::size_t(y * result.width + x)];
            if (count > darkest)
                darkest = count, baseline = y;
        }
        if (baseline < 0)
            return result;
        const std::size_t top = std::size_t((baseline - kBaselineRow) * result.width);
        const std::size_t end = top + std::size_t(kMeasureRows * result.width);
        result.marked.assign(dark.begin() + std::ptrdiff_t(top), dark.begin() + std::ptrdiff_t(end));
        return result;
    }
    // Looks at the band until `wanted` holds of it, for up to ten seconds.
    template <class Wanted>
    Band bandOnce(const std::string& title, Wanted wanted)
    {
        Band now;
        for (int tries = 0; tries < 50; ++tries) {
            now = band(title);
            if (!now.marked.empty() && wanted(now))
                break;
            std::this_thread::sleep_for(200ms);
        }
        return now;
    }
};

TEST_F(RulerRedraw, ALargerFontRedrawsTheMeasure)
{
    std::string bases;
    for (int repeat = 0; repeat < 20; ++repeat)
        bases += "ACGTACGTTTGACCAGGTACCATTGACA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("ruler-redraw", "read-1", bases, editor));
    // Wide enough for the whole page's measure.
    xdotool({"windowsize", editor, "1000", "420"});
    // The strip's Ruler box shows the ruler over the bases.
    clickAt("read-1", 345, 15);
    const Band first = bandOnce("read-1", [](const Band& b) { return b.pageEdge() > 0 && b.rightMarker() > 0; });
    rootShot("ruler-redraw-1.png");
    const int edge = first.pageEdge();
    ASSERT_GT(edge, 0) << "the measure shows the page's edge";
    const int marker = first.rightMarker();
    ASSERT_GT(marker, 0) << "and the right margin's marker";

    // The right marker dragged to the page's edge: the lines grow as long as the page allows.
    {
        const auto [fromX, fromY] = contentPoint(log_, "read-1", marker - 3, kRulerTop + 19);
        const auto [toX, toY] = contentPoint(log_, "read-1", edge - 2, kRulerTop + 19);
        pointerTo(fromX, fromY);
        xdotool({"mousedown", "1"});
        for (int x = fromX + 4; x < toX; x += 4)
            pointerTo(x, toY);
        pointerTo(toX, toY);
        xdotool({"mouseup", "1"});
    }
    // Dropped on the page's edge, the marker goes to the last column there (covering the edge
    // when that column ends at it).
    const Band widened = bandOnce("read-1", [&](const Band& b) { return b.rightMarker() > edge - 20; });
    rootShot("ruler-redraw-2.png");
    ASSERT_GT(widened.rightMarker(), edge - 20) << "the right marker lies at the page's edge";

    // The ruler's font pop-up (x 275 to 290): its sixth item, the first family's largest size. The
    // lines are now wider than the page: the measure finds the margin off the page as it draws,
    // moves it back and leaves the edge and the markers to the drawing that follows.
    const int opened = occurrences(log_, "menu \"Font\" open");
    clickAt("read-1", 282, kRulerTop + 7);
    ASSERT_TRUE(waitForMore(log_, "menu \"Font\" open", opened)) << readFile(log_);
    for (int press = 0; press < 6; ++press)
        xdotool({"key", "Down"});
    ASSERT_TRUE(waitForText(log_, "menu \"Font\" at Monaco, 18")) << readFile(log_);
    const int chosen = occurrences(log_, "menu \"Font\" chose ");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Font\" chose ", chosen)) << readFile(log_);

    const Band after = bandOnce("read-1", [&](const Band& b) {
        return b.pageEdge() == edge && b.rightMarker() > 0 && b.rightMarker() < widened.rightMarker();
    });
    rootShot("ruler-redraw-3.png");
    EXPECT_EQ(after.pageEdge(), edge) << "the page's edge is drawn again";
    EXPECT_GT(after.rightMarker(), 0) << "and the right marker";
    EXPECT_LT(after.rightMarker(), widened.rightMarker()) << "back on the page, at the last whole column";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
