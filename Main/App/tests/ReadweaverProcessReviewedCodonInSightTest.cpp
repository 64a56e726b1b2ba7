// The translated table's review brings the whole reviewed codon into the contig editor's sight,
// judged by the X server's pixels. The codon that differs lies far past the columns the editor
// first shows; review started from the translated table's Review box takes the editor there with
// the codon's three bases marked. Scrolling only until the codon's first base came into sight
// would leave that base in the last column shown and the other two past the edge.
#include "Main/App/tests/ReadweaverVarianceTableRoad.h"

#include <chrono>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverReviewedCodonInSight : public ReadweaverVarianceTableRoad {
protected:
    static constexpr const char* kBasesTable = "Compare Bases to Top Sequence";
    static constexpr const char* kTranslatedTable = "Compare Translation to Top Sequence";
    // The vertical scroll bar at the right of the editor's rows.
    static constexpr int kScrollBarWidth = 16;

    // The columns of an editor row, as the X server shows it, that are part of the marked codon:
    // marked in yellow, or selected (drawn dark over the mark); read until two readings agree.
    std::vector<int> markedColumns(int row, int columns)
    {
        const auto [left, top, width, height] = editorContent();
        const ScreenPixels::Area area{left + kRowsLeft, top + kFirstRowTop + (row - 1) * kCellHeight + 2, columns * kCellWidth,
                                      kCellHeight - 4};
        const auto read = [&] {
            std::vector<int> marked;
            ScreenPixels::XScreen screen;
            if (!screen.open())
                return marked;
            const std::vector<unsigned long> pixels = screen.pixels(area);
            if (pixels.size() != std::size_t(area.width) * std::size_t(area.height))
                return marked;
            for (int column = 0; column < columns; ++column) {
                int yellow = 0, dark = 0;
                for (int y = 0; y < area.height; ++y)
                    for (int x = column * kCellWidth; x < (column + 1) * kCellWidth; ++x) {
                        const unsigned long pixel = pixels[std::size_t(y * area.width + x)];
                        const int red = int(pixel >> 16 & 255), green = int(pixel >> 8 & 255), blue = int(pixel & 255);
                        yellow += red > 0xE0 && green > 0xE0 && blue < 0x70;
                        dark += red < 0x60 && green < 0x60;
                    }
                if (yellow > 10 || dark > 40)
                    marked.push_back(column);
            }
            return marked;
        };
        std::vector<int> last = read();
        for (const auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(200ms);
            std::vector<int> now = read();
            if (now == last)
                return now;
            last = std::move(now);
        }
        return last;
    }
    // The columns of the editor's rows shown whole, left of the scroll bar.
    int wholeColumnsShown()
    {
        const auto [left, top, width, height] = editorContent();
        return (width - kRowsLeft - kScrollBarWidth) / kCellWidth;
    }
};

// Two reads of 600 bases, read-2 differing from the top sequence in the middle base of codon 150
// (bases 448 to 450): the translated table's one row. The editor's first view shows the columns
// from the first, well short of base 448.
TEST_F(ReadweaverReviewedCodonInSight, TheReviewedCodonIsShownWholeWithRoomBeside)
{
    std::string top;
    for (int k = 0; k < 600; ++k)
        top += "ACGT"[(k * 7 + k / 3) % 4];
    // No codon begins with T, so none is a stop codon.
    for (std::size_t k = 0; k + 2 < top.size(); k += 3)
        if (top[k] == 'T')
            top[k] = 'C';
    std::string second = top;
    constexpr std::size_t kCodonFirst = 447; // base 448, the first of codon 150
    second[kCodonFirst + 1] = second[kCodonFirst + 1] == 'A' ? 'C' : 'A';
    saveContigProject(project_, {{"read-1", top, 0}, {"read-2", second, 0}});
    ASSERT_NO_FATAL_FAILURE(launchOnProject("reviewed-codon"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(openTable(kBasesTable));
    // The bases table's button for the translated table.
    clickAt(kBasesTable, 544, 14);
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kTranslatedTable + "\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed(kTranslatedTable), kTranslatedTable));

    // The translated table's Review box, the first control of its tool strip.
    clickAt(kTranslatedTable, 32, 15);
    ASSERT_TRUE(waitForText(log_, "shown \"Contig[0001]\"")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Chromatograms from Contig[0001]\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Chromatograms from Contig[0001]\""));

    screenshot("reviewed-codon-1.png");

    const int shown = wholeColumnsShown();
    ASSERT_GT(shown, 20) << "the editor shows too few columns to judge";
    ASSERT_LT(shown, 440) << "the editor shows the codon without scrolling: the case proves nothing";
    // The marked columns of the first read's row.
    const std::vector<int> marked = markedColumns(1, shown);
    ASSERT_FALSE(marked.empty()) << "no marked codon in sight\n" << readFile(log_);
    EXPECT_EQ(marked.size(), 3u) << "the codon is not shown whole: " << marked.size() << " of its bases, from column " << marked.front();
    EXPECT_EQ(marked.back() - marked.front(), 2) << "the marked bases are not one codon";
    EXPECT_GE(marked.front(), 3) << "the codon stands at the left edge";
    EXPECT_LE(marked.back(), shown - 1 - 3) << "the codon stands at the right edge, column " << marked.back() << " of " << shown;
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
