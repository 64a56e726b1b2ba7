// The highlighter in the bases variance table as a person switches it on: the table opened from
// the Assemble menu, Display > Motif Manager… over it, the motif manager's Style pop-up's last item
// (Highlighter Settings…), "Highlight bases" and "The base is ambiguous" ticked, OK. The table's
// cell holding an ambiguity code then shows the highlight colour on the X server; before, none.
#include "Main/App/tests/ReadweaverVarianceTableRoad.h"

namespace {

using namespace ReadweaverProcessTesting;

// In the Highlighter Settings dialog's content: "Highlight bases" from (16, 12), "The base is
// ambiguous" from (32, 68), OK from (262, 228).
constexpr int kHighlightBoxH = 24, kHighlightBoxV = 21, kAmbiguousBoxH = 40, kAmbiguousBoxV = 77;

class ReadweaverVarianceHighlight : public ReadweaverVarianceTableRoad {
protected:
    // Pixels of about the default highlight colour (0x8A00, 0x2B00, 0xE200) in a cell.
    int highlightPixels(const std::string& table, int row, int column)
    {
        return cellPixelsWhere(table, kBasesGrid, row, column, [](const Rgb& pixel) {
            return std::abs(pixel.red - 0x8A) <= 24 && std::abs(pixel.green - 0x2B) <= 24 && std::abs(pixel.blue - 0xE2) <= 24;
        });
    }
};

TEST_F(ReadweaverVarianceHighlight, TheAmbiguousCellTakesTheHighlightColour)
{
    // sample2 reads R at 7 where sample1 has G, and C for T at 12.
    saveContigProject(project_, {{"sample1", "ACGTACGTTTGACCA", 0}, {"sample2", "ACGTACRTTTGCCCA", 0}, {"sample3", "ACGTACGTTTGACCA", 0}});
    ASSERT_NO_FATAL_FAILURE(launchOnProject("variance-highlight"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "sample3"), "sample3") << readFile(log_);
    const std::string table = "Compare Bases to Top Sequence";
    ASSERT_NO_FATAL_FAILURE(openTable(table));
    EXPECT_EQ(highlightPixels(table, 0, 1), 0) << "highlighted before the highlighter is on";

    ASSERT_TRUE(chooseNamedInWindow(table, "Display", "Motif Manager\u2026")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(openHighlighterSettingsFromTheMotifManager());
    ASSERT_TRUE(clickAndWait("Highlighter Settings", kHighlightBoxH, kHighlightBoxV));
    ASSERT_TRUE(clickAndWait("Highlighter Settings", kAmbiguousBoxH, kAmbiguousBoxV));

    screenshot("variance-highlight-1.png");
    clickAt("Highlighter Settings", 297, 238);
    EXPECT_TRUE(windowGone("Highlighter Settings")) << readFile(log_);

    xdotool({"windowactivate", "--sync", windowNamed(table)});
    const int lit = settledMeasure([&] { return highlightPixels(table, 0, 1); });
    screenshot("variance-highlight-2.png");
    EXPECT_GT(lit, 100) << "the ambiguous cell is not highlighted";
    EXPECT_EQ(highlightPixels(table, 1, 1), 0) << "a plain change is highlighted too";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
