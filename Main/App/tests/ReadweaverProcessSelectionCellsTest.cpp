// The selection in a sequence window covers its letters whole: the plasmid NC_005816
// from Biopython's test data opened from the project window, Project > Find Bases…, GAATTC typed
// and Return (Find Next), Escape (Done); the match, bases 546 to 551, is selected and drawn
// inverted, across the blank column between two groups of ten. On the X server's screen every
// letter of that row stands in its own cell: the band holds its six letters (its last, C, whole)
// and nothing in the blank column inside it, and the blank columns of the row outside the band
// hold no ink either. Letters that drift right of their cells along each group of ten (a run of
// fixed-pitch letters measured by its fractional advance) would put the tenth of a group into the
// blank column after it, the band's letters off its cells, and its edge through a letter.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// The inverted band of a selection as the screen shows it, and the cells of its row.
struct Band {
    int left = 0, right = -1, top = 0, bottom = 0; // screen pixels, inclusive
    int cell = 0;                                  // a letter cell's width
};

class SelectionCells : public ReadweaverToolProcess {
protected:
    static bool dark(unsigned long pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF) < 100; }
    static int shade(unsigned long pixel) { return int((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)); }

    // The first filled dark rectangle `cells` cells wide in the window's content (a button's
    // outline is dark only at its edges; the band's inside is dark but for its letters).
    Band findBand(const std::string& title, int cells)
    {
        Band band;
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        if (!screen.open() || !screen.place(screen.find(title), &area))
            return band;
        const auto [left, top] = contentPoint(log_, title, 0, 0);
        const ScreenPixels::Area content{left, top, area.x + area.width - left, area.y + area.height - top};
        if (content.width <= 0 || content.height <= 0)
            return band;
        pixels_ = screen.pixels(content);
        origin_ = content;
        const auto at = [&](int x, int y) { return pixels_[std::size_t(y) * std::size_t(content.width) + std::size_t(x)]; };
        for (int y = 0; y + 1 < content.height; ++y)
            for (int x = 0, run = 0; x <= content.width; ++x) {
                if (x < content.width && dark(at(x, y))) {
                    ++run;
                    continue;
                }
                const int width = run, from = x - run;
                run = 0;
                if (width < 4 * cells || width > 12 * cells || width % cells != 0)
                    continue;
                // The band's bottom edge: the next row dark all along, within a line's height.
                for (int below = y + 2; below < std::min(content.height, y + 24); ++below) {
                    int darkAlong = 0;
                    for (int i = from; i < from + width; ++i)
                        darkAlong += dark(at(i, below));
                    if (darkAlong != width)
                        continue;
                    int darkInside = 0;
                    for (int row = y + 1; row < below; ++row)
                        for (int i = from; i < from + width; ++i)
                            darkInside += dark(at(i, row));
                    if (2 * darkInside < width * (below - y - 1))
                        break;
                    band = Band{from, from + width - 1, y, below, width / cells};
                    return band;
                }
            }
        return band;
    }
    // How many of the pixels in columns [from, to) of the band's rows (between its edges) are
    // letter ink: light inside the band, dark outside it.
    int inkIn(const Band& band, int from, int to, bool insideBand) const
    {
        int ink = 0;
        for (int y = band.top + 1; y < band.bottom; ++y)
            for (int x = std::max(from, 0); x < std::min(to, origin_.width); ++x) {
                const int value = shade(pixels_[std::size_t(y) * std::size_t(origin_.width) + std::size_t(x)]);
                ink += insideBand ? value > 300 : value < 500;
            }
        return ink;
    }

    void screenDump(const std::string& name)
    {
        run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()});
    }

    std::vector<unsigned long> pixels_;
    ScreenPixels::Area origin_;
};

} // namespace

TEST_F(SelectionCells, TheFoundMatchsBandAndItsRowKeepEachLetterInItsCell)
{
    const fs::path packed = "/usr/share/doc/python-biopython-doc/Tests/GenBank/NC_005816.fna.gz";
    ASSERT_TRUE(fs::exists(packed)) << "Biopython's test data are missing (python-biopython-doc)";
    const fs::path fasta = folder_ / "NC_005816.fna";
    int status = -1;
    const std::string text = run({"/usr/bin/gzip", "-dc", packed.string()}, &status);
    ASSERT_EQ(status, 0);
    std::ofstream(fasta) << text;
    ASSERT_NO_FATAL_FAILURE(launchForTools("selection-cells"));
    std::string name;
    ASSERT_NO_FATAL_FAILURE(openImportedWindow(fasta, name));
    openMenu(name, "Project");
    for (int step = 0; step < 3; ++step)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Find Bases")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Find Bases\"")) << readFile(log_);
    xdotool({"type", "--delay", "40", "gaattc"});
    xdotool({"key", "Return"});
    xdotool({"key", "Escape"});
    (void)client({"count", "windows"});
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Find Bases\""));

    // Bases 546 to 550 end a group of ten in the row of 521 (forty bases in four groups), 551
    // starts the next: the band is seven cells wide, its sixth (index 5) the blank column between.
    constexpr int kCells = 7, kBlankInBand = 5, kBandColumn = 27;
    const Band band = [&] {
        Band found;
        for (int tries = 0; tries < 100 && found.right < found.left; ++tries) {
            found = findBand(name, kCells);
            if (found.right < found.left)
                std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        }
        return found;
    }();
    screenDump("selection-cells");
    ASSERT_GE(band.right, band.left) << "no selection band on the screen\n" << readFile(log_);
    for (int cell = 0; cell < kCells; ++cell) {
        const int ink = inkIn(band, band.left + cell * band.cell, band.left + (cell + 1) * band.cell, true);
        if (cell == kBlankInBand)
            EXPECT_EQ(ink, 0) << "a letter reaches into the blank column inside the band";
        else
            EXPECT_GT(ink, 0) << "cell " << cell << " of the band shows no letter";
    }
    // The row's other blank columns, after its first and second groups: nothing of the letters
    // before them reaches in.
    const int rowLeft = band.left - kBandColumn * band.cell;
    for (const int blank : {10, 21})
        EXPECT_EQ(inkIn(band, rowLeft + blank * band.cell, rowLeft + (blank + 1) * band.cell, false), 0)
            << "ink in the blank column " << blank << " of the row";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}
