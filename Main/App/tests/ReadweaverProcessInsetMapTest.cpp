// The sequence window's cut map strip as a person uses it on the sample reference: the strip's
// box shows it over the bases, a click on an enzyme's name in it boxes that enzyme's sites in the
// text, and its grab bar is dragged down and up, the strip keeping between 41 and 123 pixels high
// and the bases following its edge. All of it judged by the X server's pixels.
#include "Main/App/tests/ReadweaverWindowRoad.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverInsetMap : public ReadweaverWindowRoad {
protected:
    static constexpr const char* kWindow = "read-1";
    // The view buttons' strip is 30 high; the cut map strip starts under it.
    static constexpr int kStripTop = 30, kRows = 520;

    static std::string sampleBases()
    {
        std::ifstream in(fs::path(RW_SOURCE_DIR) / "samples" / "reference.fasta");
        std::string line, bases;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '>')
                bases += line;
        return bases;
    }

    struct Look {
        int width = 0;
        // The cut map strip's height as its grab bar shows it (0: no bar to be seen).
        int insetHeight = 0;
        // The blue pixels of the sites boxed over the bases, and the row of the highest.
        int blue = 0, firstBlueRow = -1;
    };
    Look look()
    {
        Look seen;
        const std::vector<unsigned long> rows = topRows(kWindow, kRows, &seen.width);
        const int w = seen.width;
        if (rows.empty() || w < 100)
            return seen;
        const auto at = [&](int x, int y) { return rows[std::size_t(y * w + x)]; };
        // The bar: two black lines across the strip, 1 and 3 pixels above its bottom edge, and
        // the handle filling its last 4 rows at the right.
        for (int bottom = kStripTop + 8; bottom < kRows && !seen.insetHeight; ++bottom) {
            bool bar = true;
            for (int k = 1; k <= 4; ++k)
                bar = bar && at(w - 8, bottom - k) == 0;
            bar = bar && at(w / 2, bottom - 2) == 0 && at(w / 2, bottom - 4) == 0 && at(w / 2, bottom - 1) == 0xFFFFFF &&
                  at(w / 2, bottom - 3) == 0xFFFFFF && at(w / 2, bottom) != 0;
            if (bar)
                seen.insetHeight = bottom - kStripTop;
        }
        // Below the strip: the name chosen in it is framed in blue too.
        for (int y = kStripTop + seen.insetHeight; y < kRows; ++y)
            for (int x = 0; x < w - 20; ++x) {
                const unsigned long pixel = at(x, y);
                const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
                if (b > r + 80 && b > g + 80) {
                    ++seen.blue;
                    if (seen.firstBlueRow < 0)
                        seen.firstBlueRow = y;
                }
            }
        return seen;
    }
    // The look once `done` holds of it, or the last seen after ten seconds.
    template <typename Done> Look lookUntil(Done done)
    {
        Look seen = look();
        for (int tries = 0; tries < 100 && !done(seen); ++tries) {
            std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
            seen = look();
        }
        return seen;
    }
    // The grab bar's handle pressed, moved `distance` pixels down (up when negative) a few pixels
    // at a time and let go.
    void dragBar(int width, int height, int distance)
    {
        auto [x, y] = contentPoint(log_, kWindow, width - 8, kStripTop + height - 2);
        pointerTo(x, y);
        xdotool({"mousedown", "1"});
        const int step = distance < 0 ? -4 : 4;
        for (int moved = step; std::abs(moved) < std::abs(distance); moved += step)
            pointerTo(x, y + moved);
        pointerTo(x, y + distance);
        xdotool({"mouseup", "1"});
    }
};

TEST_F(ReadweaverInsetMap, TheGrabBarSizesTheCutMapAndItsEnzymeIsBoxedInTheBases)
{
    const std::string bases = sampleBases();
    ASSERT_EQ(bases.size(), 5000u);
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("inset-map", "read-1 sample reference", bases, editor));

    const Look before = look();
    EXPECT_EQ(before.insetHeight, 0);
    EXPECT_EQ(before.blue, 0);

    // The Cut Map box, right of the Restriction Map button: the strip comes under the buttons,
    // 82 pixels high, nothing boxed yet.
    clickAt(kWindow, 150, 15);
    Look shown = lookUntil([](const Look& seen) { return seen.insetHeight != 0; });
    EXPECT_EQ(shown.insetHeight, 82) << readFile(log_);
    EXPECT_EQ(shown.blue, 0);
    rootShot("inset-map-shown.png");

    // BamHI's name, the first row's: its two sites (801 and 4817) are boxed in blue over the
    // bases; the first is in the 21st line, the last line of the window's first screen.
    clickAt(kWindow, 15, kStripTop + 17);
    const Look boxed = lookUntil([](const Look& seen) { return seen.blue > 0; });
    ASSERT_GT(boxed.blue, 20) << readFile(log_);
    EXPECT_GT(boxed.firstBlueRow, kStripTop + 82);
    rootShot("inset-map-boxed.png");

    // Dragged 20 pixels down the strip is 102 high; the bases move down with its edge.
    dragBar(shown.width, 82, 20);
    const Look taller = lookUntil([](const Look& seen) { return seen.insetHeight == 102; });
    EXPECT_EQ(taller.insetHeight, 102) << readFile(log_);
    EXPECT_EQ(taller.firstBlueRow, boxed.firstBlueRow + 20);
    // 60 more stop at 123.
    dragBar(shown.width, 102, 60);
    const Look tallest = lookUntil([](const Look& seen) { return seen.insetHeight == 123; });
    EXPECT_EQ(tallest.insetHeight, 123) << readFile(log_);
    EXPECT_EQ(tallest.firstBlueRow, boxed.firstBlueRow + 41);
    rootShot("inset-map-tallest.png");
    // Dragged up to the window's top, it stops at 41.
    dragBar(shown.width, 123, -150);
    const Look lowest = lookUntil([](const Look& seen) { return seen.insetHeight == 41; });
    EXPECT_EQ(lowest.insetHeight, 41) << readFile(log_);
    EXPECT_EQ(lowest.firstBlueRow, boxed.firstBlueRow - 41);
    rootShot("inset-map-lowest.png");

    // Hidden, the strip takes its enzyme's boxes with it and the bases come back up under the
    // buttons; shown again it keeps the height it was given.
    clickAt(kWindow, 150, 15);
    const Look hidden = lookUntil([](const Look& seen) { return seen.insetHeight == 0 && seen.blue == 0; });
    EXPECT_EQ(hidden.insetHeight, 0);
    EXPECT_EQ(hidden.blue, 0);
    clickAt(kWindow, 150, 15);
    const Look again = lookUntil([](const Look& seen) { return seen.insetHeight != 0; });
    EXPECT_EQ(again.insetHeight, 41);
    EXPECT_EQ(again.blue, 0);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
