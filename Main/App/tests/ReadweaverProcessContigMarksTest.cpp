// What the contig editor shows back to a person while they edit, judged by the X server's pixels
// and the contig's bases: a base typed against the other reads is marked as a conflict in the
// base map at once and the mark goes with Undo; after End the horizontal scroll bar's thumb stands
// at the right end of its track; the names column keeps beside its reads when the confidence
// histogram doubles the rows; the reference row's frame, edits and Colour Bases; typing that moves
// on after each base; and the gaps of the selected bases gather at either end from the
// rows' own menu (the right button over the selection).
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigMarks : public ReadweaverContigTraceRoad {
protected:
    // Pixels of an area of the editor's content (left, top from the content's corner) whose
    // colour is wanted, once the count has held for half a second (the rows redraw after a key or
    // a menu), or whatever it was after five.
    int settledPixels(int left, int top, int width, int height, const std::function<bool(int, int, int)>& wanted)
    {
        const auto content = editorContent();
        const auto count = [&] {
            ScreenPixels::XScreen screen;
            if (!screen.open())
                return -1;
            int found = 0;
            for (unsigned long pixel : screen.pixels(ScreenPixels::Area{content[0] + left, content[1] + top, width, height}))
                found += wanted(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF));
            return found;
        };
        int last = count();
        for (int tries = 0; tries < 20; ++tries) {
            std::this_thread::sleep_for(250ms); // the look period of the settling count, not a wait for the program
            const int now = count();
            if (now == last && tries >= 1)
                return now;
            last = now;
        }
        return last;
    }
    int settledDarkPixels(int left, int top, int width, int height)
    {
        return settledPixels(left, top, width, height, [](int r, int g, int b) { return r + g + b < 3 * 110; });
    }
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }
    std::string fragmentBases(int row) { return client({"get", "bases", "fragment", std::to_string(row), "of", "contig", "1"}); }

    // The base map's lines lie between the consensus row and the scroll bar at the window's foot.
    static constexpr int kMapTopAboveBottom = 64, kMapBottomAboveBottom = 18;
    // The horizontal bar is the content's last 16 pixels; its inside lies between its borders.
    static constexpr int kBarInsideAboveBottom = 12, kBarInsideHeight = 8, kArrowsWidth = 24;
    // The names' text starts right of the strand arrow.
    static constexpr int kNamesInkLeft = 18;
};

// Three reads agree at every column; a base typed into the first makes column 6 a conflict, which
// the base map under the consensus row marks without waiting for a redraw of the whole window.
TEST_F(ReadweaverContigMarks, ATypedConflictShowsInTheBaseMapUntilUndone)
{
    const std::string bases = "ACGTACGTTTGACCAGGTACCA";
    ASSERT_FALSE(openContigProject("contig-marks-map", {{"read-1", bases, 0}, {"read-2", bases, 0}, {"read-3", bases, 0}}).empty());
    const int height = editorContent()[3];
    const int column = 6;
    const auto mapInk = [&] {
        return settledDarkPixels(kRowsLeft + column * kCellWidth - 1, height - kMapTopAboveBottom, kCellWidth + 2,
                                 kMapTopAboveBottom - kMapBottomAboveBottom);
    };
    clickCell(1, column);
    const int agreed = mapInk();
    rootShot("contig-marks-map-1");
    xdotool({"type", "t"});
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, "ACGTACTTTTGACCAGGTACCA"), "ACGTACTTTTGACCAGGTACCA")
        << readFile(log_);
    const int conflict = mapInk();
    rootShot("contig-marks-map-2");
    EXPECT_GT(conflict, agreed + 4) << agreed << " dark pixels in the map's column before, " << conflict << " after the conflict";
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, bases), bases) << readFile(log_);
    const int undone = mapInk();
    rootShot("contig-marks-map-3");
    EXPECT_LT(undone, agreed + 4) << agreed << " dark pixels in the map's column before, " << undone << " after Undo";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// A contig longer than the window: a click on a base, then End, brings the rows to the contig's
// last columns, and the horizontal bar at the window's foot shows its thumb at the track's right
// end. The thumb is the black part of the white track, looked for in the track's two halves; drawn
// under the rows' clip it stayed at the left.
TEST_F(ReadweaverContigMarks, AfterEndTheScrollBarsThumbStandsAtTheRight)
{
    std::string read(3000, 'A');
    for (std::size_t k = 0; k < read.size(); ++k)
        read[k] = "ACGT"[(k * 7 + k / 5) % 4];
    ASSERT_FALSE(openContigProject("contig-marks-end", {{"read-1", read, 0}, {"read-2", read.substr(0, 2000), 0}}).empty());
    const auto content = editorContent();
    const int width = content[2], height = content[3];
    // The thumb is the only dark fill of the bar's inside; its borders and arrows are left out.
    const auto thumbInk = [&](bool rightHalf) {
        const int inside = width - 2 * kArrowsWidth, half = inside / 2;
        return settledDarkPixels(kArrowsWidth + (rightHalf ? half : 0), height - kBarInsideAboveBottom, half, kBarInsideHeight);
    };
    const int startLeft = thumbInk(false), startRight = thumbInk(true);
    rootShot("contig-marks-end-1");
    EXPECT_GT(startLeft, startRight + 40) << "at the start the thumb stands left: " << startLeft << " dark pixels left, " << startRight << " right";
    clickCell(1, 3);
    ASSERT_TRUE(keyAndWait(kEditorTitle, "End"));
    const int endLeft = thumbInk(false), endRight = thumbInk(true);
    rootShot("contig-marks-end-2");
    EXPECT_GT(endRight, endLeft + 40) << "after End the thumb stands right: " << endLeft << " dark pixels left, " << endRight << " right";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The selected bases' gaps gathered at the right end, and after Undo at the left, from the menu
// the right button opens over the selection (from its foot: Add to Motifs, Export Selected Bases…,
// Deselect All, Select as Consensus Columns, Select to the End and to the Start, the two gap
// insertions and the two deletions, then Gather Gaps at the Right and at the Left).
TEST_F(ReadweaverContigMarks, TheRowsMenuGathersTheSelectedGaps)
{
    ASSERT_FALSE(openContigProject("contig-marks-gather", {{"read-1", "AC:G:TACGT", 0}, {"read-2", "ACAGATACGT", 0}}).empty());
    int shots = 0; // the program numbers its pictures after the first
    const auto gather = [&](int ups, const std::string& item) {
        clickCell(1, 1);
        clickCell(1, 5, true);
        auto [x, y] = cellPoint(1, 3);
        chooseFromContigMenuAt(x, y, ups, item, "contig-marks-gather-" + std::to_string(++shots) + ".png");
    };
    ASSERT_NO_FATAL_FAILURE(gather(11, "Gather Gaps at the Right"));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, "ACGT::ACGT"), "ACGT::ACGT") << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, "AC:G:TACGT"), "AC:G:TACGT") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(gather(12, "Gather Gaps at the Left"));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, "A::CGTACGT"), "A::CGTACGT") << readFile(log_);
    EXPECT_EQ(fragmentBases(2), "ACAGATACGT");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Display > Confidence Histogram doubles the fragment rows for the bars over the letters, and the
// names column doubles with them: the third read's name stands beside the third doubled row,
// where before the names kept their single rows and sat beside other reads.
TEST_F(ReadweaverContigMarks, TheNamesFollowTheDoubledRowsOfTheHistogram)
{
    const std::string bases = "ACGTACGTTTGACCAGGTACCA";
    ASSERT_FALSE(openContigProject("contig-marks-histogram", {{"read-1", bases, 0}, {"read-2", bases, 0}, {"read-3", bases, 0}}).empty());
    const auto band = [&](int left, int width, int rowHeight, int row) {
        return settledDarkPixels(left, kFirstRowTop + (row - 1) * rowHeight, width, rowHeight);
    };
    const int namesWidth = kRowsLeft - kNamesInkLeft - 6, basesWidth = int(bases.size()) * kCellWidth;
    EXPECT_EQ(band(kNamesInkLeft, namesWidth, 2 * kCellHeight, 3), 0) << "nothing below the three single rows";
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Confidence Histogram")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Confidence Histogram"));
    const int thirdName = band(kNamesInkLeft, namesWidth, 2 * kCellHeight, 3);
    const int thirdBases = band(kRowsLeft, basesWidth, 2 * kCellHeight, 3);
    rootShot("contig-marks-histogram");
    EXPECT_GT(thirdBases, 40) << "the third read's bases are not in the third doubled row";
    EXPECT_GT(thirdName, 15) << "the third read's name is not beside its doubled row";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The base rows' own marks, each counted in its colour on the X server: the reference sequence's
// row framed in grey over the contig's columns, a typed base in bold magenta once the selection has
// left it (on a magenta cell with Display > Alternative Base Drawing), and Display > Colour Bases
// painting the letters in their ambiguity colours.
TEST_F(ReadweaverContigMarks, TheBaseRowsFrameTheReferenceMarkEditsAndColourBases)
{
    const std::string bases = "ACGTACGTTTGACCAGGTACCA";
    ASSERT_FALSE(openContigProject("contig-marks-rows", {{"reference", bases, 0}, {"read-2", bases, 0}}, 1).empty());
    const int width = editorContent()[2];
    const int rowsWidth = width - kRowsLeft - 20;
    const auto rowPixels = [&](int row, const std::function<bool(int, int, int)>& wanted) {
        return settledPixels(kRowsLeft - 1, kFirstRowTop + (row - 1) * kCellHeight, rowsWidth, kCellHeight, wanted);
    };
    const auto frameGrey = [](int r, int g, int b) { return r == 0x7F && g == 0x7F && b == 0x7F; };
    const auto magenta = [](int r, int g, int b) { return r > 160 && g < 100 && b > 160; };
    const auto coloured = [](int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 80; };

    // The frame's top and bottom lines run over the contig's columns.
    EXPECT_GT(rowPixels(1, frameGrey), 2 * int(bases.size()) * kCellWidth - 10) << "the reference row has no frame";
    EXPECT_LT(rowPixels(2, frameGrey), 20) << "a read's row is framed";

    // The edited cell: its letter in magenta on white, and with Display > Alternative Base Drawing
    // a white letter on a magenta cell.
    const auto editedCell = [&](const std::function<bool(int, int, int)>& wanted) {
        return settledPixels(kRowsLeft + 3 * kCellWidth, kFirstRowTop + kCellHeight + 2, kCellWidth, kCellHeight - 4, wanted);
    };
    const auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    const int cellArea = kCellWidth * (kCellHeight - 4);
    const int plainEdits = rowPixels(2, magenta);
    clickCell(2, 3);
    xdotool({"type", "g"});
    ASSERT_EQ(eventually({"get", "bases", "fragment", "2", "of", "contig", "1"}, "ACGGACGTTTGACCAGGTACCA"), "ACGGACGTTTGACCAGGTACCA")
        << readFile(log_);
    clickCell(1, 15);
    const int edits = rowPixels(2, magenta);
    const int letterInk = editedCell(magenta), background = editedCell(white);
    rootShot("contig-marks-rows-1");
    EXPECT_GT(edits, plainEdits + 5) << plainEdits << " magenta pixels before the edit, " << edits << " after";
    // A bold letter takes about a quarter of its cell, the cell's fill more than half.
    EXPECT_LT(letterInk, cellArea * 2 / 5) << letterInk << " magenta pixels: the edited cell is filled with magenta";
    EXPECT_GT(background, cellArea / 2) << background << " white pixels: the edited letter does not stand on white";
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Alternative Base Drawing")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Alternative Base Drawing"));
    const int filled = editedCell(magenta);
    rootShot("contig-marks-rows-alternative");
    EXPECT_GT(filled, letterInk + 10) << filled << " magenta pixels against the letter's " << letterInk
                                      << ": Alternative Base Drawing does not fill the edited cell with magenta";
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Alternative Base Drawing")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Alternative Base Drawing"));

    const int plainColours = rowPixels(2, coloured) + rowPixels(1, coloured);
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Colour Bases")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Colour Bases"));
    const int colours = rowPixels(2, coloured) + rowPixels(1, coloured);
    rootShot("contig-marks-rows-2");
    EXPECT_GT(colours, plainColours + 2 * int(bases.size()) * 5) << plainColours << " coloured pixels before, " << colours << " after";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Display > Typing Replaces and Moves On: each typed base replaces the selected one and the
// selection moves to the next, so two keys change two bases in a row; Typing Replaces Bases
// then keeps the selection where it is.
TEST_F(ReadweaverContigMarks, TypingThatMovesOnReplacesOneBaseAfterAnother)
{
    ASSERT_FALSE(openContigProject("contig-marks-advance", {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}}).empty());
    clickCell(1, 3);
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Typing Replaces and Moves On")) << readFile(log_);
    xdotool({"type", "--delay", "150", "gg"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, "ACGGGCGTTTGACCA"), "ACGGGCGTTTGACCA") << readFile(log_);
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Typing Replaces Bases")) << readFile(log_);
    xdotool({"type", "--delay", "150", "ct"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, "ACGGGTGTTTGACCA"), "ACGGGTGTTTGACCA") << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Command-down and Command-up in the rows step the selected base to the last and to the first
// column the contig's chromatogram window shows: two copies of a real trace assembled, a base of
// the second selected, Display > Show Chromatogram, then Ctrl+Down (Ctrl is the command key here)
// and a typed N, which lands past the base first clicked; Ctrl+Up steps back before it.
TEST_F(ReadweaverContigMarks, CommandArrowsStepThroughTheColumnsTheChromatogramsShow)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    fs::copy_file(trace, folder_ / "read-a.ab1");
    fs::copy_file(trace, folder_ / "read-b.ab1");
    const std::string editor = assembleTracesAndOpenEditor("contig-marks-traces", {folder_ / "read-a.ab1", folder_ / "read-b.ab1"});
    ASSERT_FALSE(editor.empty());
    const std::string original = client({"get", "bases", "fragment", "2", "of", "contig", "1"});
    ASSERT_FALSE(original.empty());

    const int clicked = 60;
    clickCell(2, clicked);
    ASSERT_TRUE(chooseInWindow(kEditorTitle, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
    const std::string title = std::string("Chromatograms from ") + kEditorTitle;
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
    // The keys once the chromatograms have settled in their place (the editor moves beside them)
    // and the editor has the activation back.
    ASSERT_TRUE(programIdleAfter(log_, "shown \"" + title + "\""));
    (void)contentPoint(log_, title, 0, 0);
    ASSERT_TRUE(activate(editor, kEditorTitle));
    // Where a typed N went, once the program has handled it, as an index of the second read's
    // bases; -1 when it went nowhere.
    const auto typedAt = [&](const std::string& before) {
        EXPECT_TRUE(keyAndWait(kEditorTitle, "n"));
        const std::string after = client({"get", "bases", "fragment", "2", "of", "contig", "1"});
        for (std::size_t k = 0; k < std::min(before.size(), after.size()); ++k)
            if (before[k] != after[k])
                return int(k);
        return -1;
    };
    ASSERT_TRUE(keyAndWait(kEditorTitle, "ctrl+Down"));
    rootShot("contig-marks-traces-1");
    const int down = typedAt(original);
    ASSERT_GE(down, 0) << readFile(log_);
    // The window shows some twenty bases around the selection, three kept clear at each edge.
    EXPECT_GT(down, clicked + 3) << "Ctrl+Down stayed at the clicked base";
    const std::string stepped = client({"get", "bases", "fragment", "2", "of", "contig", "1"});
    ASSERT_TRUE(keyAndWait(kEditorTitle, "ctrl+Up"));
    rootShot("contig-marks-traces-2");
    const int up = typedAt(stepped);
    EXPECT_GE(up, 0);
    EXPECT_LT(up, down) << "Ctrl+Up did not step back";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
