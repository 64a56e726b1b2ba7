// The variance tables as a person sees and moves through them: the bases table's pink header and
// crossed cells for a sample that does not cover the whole comparison, the arrow keys with and
// without Option (which jumps to the next compared change and beeps at the edge, keeping the
// cell), the Width button's column widths, a translated table's selected cell marking its two codons in the open contig editor, and
// the editor's confidence bars under a read placed along its contig. Each is judged by the X
// server's pixels.
#include "Main/App/tests/ReadweaverVarianceTableRoad.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <functional>


namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

constexpr Rgb kCodonYellow{0xFF, 0xFF, 0x33};

class ReadweaverVarianceTableDrawing : public ReadweaverVarianceTableRoad {};

// sample2 differs from the top sequence at 6 and 31, sample3 (the first 20 bases) at 11: the rows
// are 6, 11 and 31, the columns sample1, sample2 and sample3, and sample3 was not compared at 31.
TEST_F(ReadweaverVarianceTableDrawing, ShortSamplesAndOptionArrow)
{
    const std::string top = "ACGTACGTTTGACCAGGTACCATTGACAGGTAC";
    std::string second = top, third = top.substr(0, 20);
    second[5] = 'T';
    second[30] = 'G';
    third[10] = 'C';
    saveContigProject(project_, {{"sample1", top, 0}, {"sample2", second, 0}, {"sample3", third, 0}});
    ASSERT_NO_FATAL_FAILURE(launchOnProject("variance-drawing"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "sample3"), "sample3") << readFile(log_);

    const std::string table = "Compare Bases to Top Sequence";
    ASSERT_NO_FATAL_FAILURE(openTable(table));
    screenshot("variance-drawing-1.png");

    // sample3's header is pink, the full samples' are not; its cell at 31 is crossed in pink.
    auto [hx, hy] = contentPoint(log_, table, kBasesGrid.left, kBasesGrid.headerTop() + 2);
    EXPECT_GT(pixelsOf(kPink, hx + 2 * kBasesGrid.columnWidth + 2, hy, kBasesGrid.columnWidth - 4, 16), 300);
    EXPECT_EQ(pixelsOf(kPink, hx + 2, hy, 2 * kBasesGrid.columnWidth - 4, 16), 0);
    EXPECT_GT(cellPixels(table, kBasesGrid, kPink, 2, 2), 20) << "the uncompared cell is not crossed";
    EXPECT_EQ(cellPixels(table, kBasesGrid, kPink, 1, 2), 0);
    EXPECT_EQ(cellPixels(table, kBasesGrid, kPink, 2, 1), 0);

    // sample2's cell at 6; Down goes to 11 (no change there), Option-Down from 6 to 31.
    clickCell(table, kBasesGrid, 0, 1);
    EXPECT_GT(darkPixels(table, kBasesGrid, 0, 1), 400) << "the clicked cell is not selected";
    key("Down");
    EXPECT_GT(darkPixels(table, kBasesGrid, 1, 1), 400);
    key("Up");
    key("alt+Down");
    screenshot("variance-drawing-2.png");
    EXPECT_GT(darkPixels(table, kBasesGrid, 2, 1), 400) << "Option-Down did not jump to the next change";
    EXPECT_LT(darkPixels(table, kBasesGrid, 1, 1), 100);
    // Past the last change the selection stays.
    key("alt+Down");
    EXPECT_GT(darkPixels(table, kBasesGrid, 2, 1), 400);
    // Across the row: sample3 was not compared at 31, so Option-Right finds nothing and stays.
    key("alt+Right");
    EXPECT_GT(darkPixels(table, kBasesGrid, 2, 1), 400);
    EXPECT_LT(darkPixels(table, kBasesGrid, 2, 2), 100);
    screenshot("variance-drawing-3.png");
    // Refresh compares again; the selected cell is selected again.
    ASSERT_TRUE(clickAndWait(table, 119, 14));
    EXPECT_GT(darkPixels(table, kBasesGrid, 2, 1), 400) << "the refreshed table lost its cell";

    // The Width button (under the position column, below the last row) takes every column to the
    // mode after the first column's: fitted to the titles, then narrow (room for an "M"), where
    // sample3's pink header ends within the first 100 pixels of the columns.
    const int widthButtonMiddle = kBasesGrid.top + 3 * kBasesGrid.rowHeight + 10;
    for (int click = 0; click < 2; ++click) {
        ASSERT_TRUE(clickAndWait(table, 32, widthButtonMiddle));
    }
    screenshot("variance-drawing-4.png");
    std::tie(hx, hy) = contentPoint(log_, table, kBasesGrid.left, kBasesGrid.headerTop() + 2);
    EXPECT_GT(pixelsOf(kPink, hx, hy, 100, 16), 50) << "the narrow columns do not bring sample3 left";
    EXPECT_EQ(pixelsOf(kPink, hx + 100, hy, 3 * kBasesGrid.columnWidth - 100, 16), 0);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The top sequence codes M K P G F, the second read M K R G F: the translated table's one row is
// amino acid 3, and selecting the second read's cell marks CCC and CGC in the contig editor.
TEST_F(ReadweaverVarianceTableDrawing, ACellMarksItsCodons)
{
    const std::string editor = openContigProject("codon-marking", {{"read-1", "ATGAAACCCGGGTTT", 0}, {"read-2", "ATGAAACGCGGGTTT", 0}});
    ASSERT_FALSE(editor.empty());
    windowTitle_ = "sample.rwp";
    const auto [left, top, width, height] = editorContent();
    ASSERT_GT(width, 0);
    EXPECT_EQ(pixelsOf(kCodonYellow, left, top, width, height), 0);

    const std::string table = "Compare Translation to Top Sequence";
    ASSERT_NO_FATAL_FAILURE(openTable(table));
    screenshot("codon-marking-1.png");
    clickCell(table, kCodonGrid, 0, 1);
    ASSERT_TRUE(activate(editor, kEditorTitle));
    // The editor's pixels once it shows what is asked (it draws as its loop comes round).
    const auto yellowOnceItHolds = [&](const std::function<bool(int)>& holds) {
        int yellow = 0;
        for (const auto deadline = std::chrono::steady_clock::now() + 10s;
             !holds(yellow = pixelsOf(kCodonYellow, left, top, width, height)) && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(100ms);
        return yellow;
    };
    // Three bases of each read stand on yellow (the letters cover part of each 5 by 17 cell).
    const int marked = yellowOnceItHolds([](int yellow) { return yellow > 6 * 5 * 5; });
    screenshot("codon-marking-2.png");
    EXPECT_GT(marked, 6 * 5 * 5) << "no codon is marked in the editor";
    EXPECT_LT(marked, 6 * 5 * 17);

    // The row's other cell has a codon too (read-1 against itself): the marks move to read-1's
    // three bases alone, the second read's go.
    xdotool({"windowactivate", "--sync", windowNamed(table)});
    clickCell(table, kCodonGrid, 0, 0);
    ASSERT_TRUE(activate(editor, kEditorTitle));
    const int moved = yellowOnceItHolds([marked](int yellow) { return yellow > 3 * 5 * 5 && yellow < marked * 3 / 4; });
    EXPECT_GT(moved, 3 * 5 * 5);
    EXPECT_LT(moved, marked * 3 / 4);
    screenshot("codon-marking-3.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The contig editor's confidence bars, from Display > Confidence Histogram: read-2 (with
// confidences, placed 6 columns in) draws grey bars from its own first column on; read-1 has no
// confidences and draws none.
TEST_F(ReadweaverVarianceTableDrawing, ConfidenceBarsStandUnderTheReadsBases)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCAGGTA", 0}, {"read-2", "CGTTTGACCAGGTA", 6}}, 0, [](CPersistentAlignment& contig) {
        const std::vector<std::uint8_t> confidences{10, 20, 30, 40, 50, 60, 60, 60, 60, 60, 60, 60, 60, 60};
        contig.GetChild(2)->GetRecord()->SetConfidences(confidences.data(), std::int32_t(confidences.size()));
    });
    ASSERT_NO_FATAL_FAILURE(launchOnProject("confidence-bars"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);
    const auto [left, top, width, height] = editorContent();
    constexpr Rgb kBarGrey{0x8F, 0x8F, 0x8F};
    const int rowsLeft = left + kRowsLeft, firstBar = rowsLeft + 6 * kCellWidth;
    EXPECT_EQ(pixelsOf(kBarGrey, firstBar, top, 14 * kCellWidth, height), 0);

    chooseFromMenu(kEditorTitle, "Display", "Confidence Histogram");
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Confidence Histogram"));

    screenshot("confidence-bars-1.png");
    // The bars' columns: none left of read-2's first base, and one bar a base from there on.
    EXPECT_EQ(pixelsOf(kBarGrey, rowsLeft, top, firstBar - rowsLeft, height), 0) << "bars before the read's first base";
    EXPECT_GT(pixelsOf(kBarGrey, firstBar, top, 14 * kCellWidth, height), 14 * kCellWidth) << "no confidence bars";
    EXPECT_EQ(pixelsOf(kBarGrey, firstBar + 14 * kCellWidth, top, 30 * kCellWidth, height), 0) << "bars past the read's end";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
