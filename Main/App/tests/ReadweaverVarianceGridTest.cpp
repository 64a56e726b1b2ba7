// The bases table's grid and header as a person moves through them: column widths that follow
// their samples when the columns are sorted, the arrow keys in the header strip, Escape pressed
// while a reviewed table is being compared again, and a review refused when nothing is left to review. Each is judged by the X server's pixels
// or by the program still answering.
#include "Main/App/tests/ReadweaverVarianceTableRoad.h"

#include <random>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverVarianceGrid : public ReadweaverVarianceTableRoad {
protected:
    static constexpr const char* kTable = "Compare Bases to Top Sequence";

    // The three-read contig of the cases below: the top sequence, "s2" differing from it at 6 and
    // 31, and a sample with a long name covering the first 20 bases, differing at 11. The columns
    // are top, s2 and the long name, holding 0, 2 and 1 differences.
    void openThreeSampleTable(const std::string& shots)
    {
        const std::string top = "ACGTACGTTTGACCAGGTACCATTGACAGGTAC";
        std::string second = top, third = top.substr(0, 20);
        second[5] = 'T';
        second[30] = 'G';
        third[10] = 'C';
        openTableOver({{"top", top, 0}, {"s2", second, 0}, {kLongName, third, 0}}, shots);
    }
    // The reads saved as the case's contig project, the program started on it (its last read
    // come) and the contig's bases table opened.
    void openTableOver(const std::vector<PlacedRead>& reads, const std::string& shots)
    {
        saveContigProject(project_, reads);
        ASSERT_NO_FATAL_FAILURE(launchOnProject(shots));
        const std::string last = reads.back().name;
        ASSERT_EQ(eventually({"get", "name", "fragment", std::to_string(reads.size()), "of", "contig", "1"}, last), last)
            << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(openTable(kTable));
    }
    // The tool strip's first control, the Review box, clicked: the review editor open, with the
    // reviewed reads' traces. The editor moves into its place above the traces as they first show,
    // which on a busy machine comes well after the editor itself showed: a click taken from the
    // editor's first place would land in the table.
    void startReview()
    {
        xdotool({"windowactivate", "--sync", windowNamed(kTable)});
        clickAt(kTable, 32, 15);
        ASSERT_TRUE(waitForText(log_, "shown \"Contig[0001]\"")) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "shown \"Chromatograms from Contig[0001]\"")) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "shown \"Chromatograms from Contig[0001]\""));
    }
    // The pink of the short sample's header, over the whole header strip.
    int pinkHeaderPixels()
    {
        auto [hx, hy] = contentPoint(log_, kTable, kBasesGrid.left, kBasesGrid.headerTop() + 2);
        return pixelsOf(kPink, hx, hy, 400, 16);
    }
    void quit()
    {
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
    }

    static constexpr const char* kLongName = "partial-sample-with-a-long-name";
    // The buttons under the position and reference columns, below the third row: Width and the
    // columns' sort by count.
    static constexpr int kButtonRowMiddle = kBasesGrid.top + 3 * kBasesGrid.rowHeight + 10;
};

// Width fits each column to its title; sorting the columns by their counts then brings the long
// name from the third column to the second, and its width goes with it (it took the second
// column's narrow width, cutting the name, before the header restored widths from the samples).
TEST_F(ReadweaverVarianceGrid, FittedWidthsFollowTheirSamplesWhenTheColumnsAreSorted)
{
    ASSERT_NO_FATAL_FAILURE(openThreeSampleTable("variance-widths"));
    ASSERT_TRUE(clickAndWait(kTable, 32, kButtonRowMiddle));
    const int fitted = measureUntil([this] { return pinkHeaderPixels(); }, [](int pink) { return pink > 100 * 14; });
    screenshot("variance-widths-1.png");
    // The long name's column is fitted to its title: far wider than the 72 pixels it had.
    ASSERT_GT(fitted, 100 * 14) << readFile(log_);

    ASSERT_TRUE(clickAndWait(kTable, 64 + 17, kButtonRowMiddle));
    // The long name now stands second, right after s2: its pink starts within the first column
    // widths and keeps its size.
    auto [hx, hy] = contentPoint(log_, kTable, kBasesGrid.left, kBasesGrid.headerTop() + 2);
    EXPECT_GT(measureUntil([&, hx = hx, hy = hy] { return pixelsOf(kPink, hx, hy, 80, 16); }, [](int pink) { return pink > 16; }), 16)
        << "the long name did not move to the second column";
    screenshot("variance-widths-2.png");
    EXPECT_NEAR(settledMeasure([this] { return pinkHeaderPixels(); }), fitted, 3 * 16) << "the sorted column lost its fitted width";
    quit();
}

// A click on a header selects its column; Right moves the selection to the next column's header
// and Left back, and Left again at the first column keeps it (it beeps).
TEST_F(ReadweaverVarianceGrid, ArrowKeysMoveTheSelectedHeader)
{
    ASSERT_NO_FATAL_FAILURE(openThreeSampleTable("variance-header-keys"));
    ASSERT_TRUE(clickAndWait(kTable, kBasesGrid.left + kBasesGrid.columnWidth / 2, kBasesGrid.headerTop() + 10));
    ASSERT_GT(measureUntil([this] { return darkPixels(kTable, kBasesGrid, 0, 0); }, [](int dark) { return dark > 400; }), 400)
        << "the header click did not select the column";
    screenshot("variance-header-keys-1.png");
    EXPECT_GT(darkPixels(kTable, kBasesGrid, 2, 0), 400);

    // Each key once the program has handled it, its drawing once the X server shows it.
    const auto dark = [this](int row, int column) {
        return measureUntil([this, row, column] { return darkPixels(kTable, kBasesGrid, row, column); }, [](int pixels) { return pixels > 400; });
    };
    key("Right");
    EXPECT_GT(dark(0, 1), 400) << "Right did not select the second column";
    EXPECT_GT(dark(2, 1), 400);
    EXPECT_LT(darkPixels(kTable, kBasesGrid, 0, 0), 100) << "Right left the first column selected";
    screenshot("variance-header-keys-2.png");

    key("Left");
    key("Left");
    EXPECT_GT(dark(1, 0), 400) << "Left did not come back to the first column";
    EXPECT_LT(settledMeasure([this] { return darkPixels(kTable, kBasesGrid, 1, 1); }), 100);
    quit();
}

// Escape while a reviewed table is compared again (its Refresh button) cancels the comparison
// quietly: the table and the review stay as they were, no message is left on the screen, and the
// program goes on (the cancel used to escape every handler and end the program).
// Enough bases for the comparison to take a while on any machine: 40 reads of 30,000, each differing from the
// first read at one place of its own.
std::vector<PlacedRead> slowToCompareReads()
{
    std::mt19937 random(55);
    std::string first(30000, 'A');
    for (char& base : first)
        base = "ACGT"[random() % 4];
    std::vector<PlacedRead> reads{{"read-01", first, 0}};
    for (int read = 2; read <= 40; ++read) {
        std::string copy = first;
        char& changed = copy[std::size_t(100 + 97 * read)];
        changed = changed == 'A' ? 'C' : 'A';
        reads.push_back({(read < 10 ? "read-0" : "read-") + std::to_string(read), copy, 0});
    }
    return reads;
}

// Ticking Review compares the table again first; Escape during that comparison leaves the table as
// it was, without a review editor, and the program answering (before, the cancel escaped the
// review's start and the program stopped answering).
TEST_F(ReadweaverVarianceGrid, EscapeWhileReviewStartsLeavesTheTableUnreviewed)
{
    ASSERT_NO_FATAL_FAILURE(openTableOver(slowToCompareReads(), "variance-review-cancel"));
    xdotool({"windowactivate", "--sync", windowNamed(kTable)});
    auto [bx, by] = contentPoint(log_, kTable, 32, 15);
    pointerTo(bx, by);
    // The box pressed, Escape once the program has the press, and the box let go: the comparison
    // that the release starts finds Escape among the queued keys at its first look. (Sent once the
    // wait notice was up, or right behind the click, Escape came after the end of a comparison this
    // fast on a loaded machine, and the review started.)
    const std::size_t pressed = logMark(log_);
    xdotool({"mousedown", "1"});
    ASSERT_TRUE(programGotInput(log_, pressed, "mouse down at ", std::string(" in \"") + kTable + "\""));
    const std::size_t typed = logMark(log_);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(programGotInput(log_, typed, "key down in \"", {}));
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(programTookInput(log_, typed, "mouse up in \"", {}, 60s));
    EXPECT_EQ(eventually({"get", "name", "fragment", "40", "of", "contig", "1"}, "read-40", 20s), "read-40")
        << "the program did not survive the cancel\n"
        << readFile(log_);
    EXPECT_FALSE(windowNamed(kTable).empty()) << readFile(log_);
    EXPECT_TRUE(shownWindowNamed("Contig[0001]", 10s).empty()) << "the cancelled start still opened the review editor\n" << readFile(log_);
    quit();
}

TEST_F(ReadweaverVarianceGrid, EscapeDuringAReviewedRefreshCancelsQuietly)
{
    ASSERT_NO_FATAL_FAILURE(openTableOver(slowToCompareReads(), "variance-cancel"));
    ASSERT_NO_FATAL_FAILURE(startReview());
    ASSERT_TRUE(activate(windowNamed(kTable), kTable));

    // Refresh, and Escape pressed while its wait notice shows with the keyboard in the table, where
    // the click left it (put there past the window manager, which used to hand it to the notice a
    // moment after it showed): Qt dropped that key as one of a window the notice held, and the
    // refresh ran to its end. Then until the program has dealt with both.
    auto [rx, ry] = contentPoint(log_, kTable, 119, 14);
    pointerTo(rx, ry);
    const int notices = occurrences(log_, "notice says \"");
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForMore(log_, "notice says \"", notices)) << "no wait notice\n" << readFile(log_);
    const std::size_t mark = logMark(log_);
    xdotool({"windowfocus", "--sync", windowNamed(kTable)});
    xdotool({"key", "Escape"});
    EXPECT_TRUE(programTookInput(log_, mark, "key down in \"", {}, 60s));
    screenshot("variance-cancel-1.png");
    EXPECT_EQ(eventually({"get", "name", "fragment", "40", "of", "contig", "1"}, "read-40", 10s), "read-40")
        << "the program did not survive the cancel\n"
        << readFile(log_);
    EXPECT_FALSE(windowNamed(kTable).empty()) << readFile(log_);
    EXPECT_FALSE(windowNamed("Contig[0001]").empty()) << "the cancel ended the review";
    quit();
}

// Under review, a base typed into read-2's difference cell (C over its T at 6) changes the read,
// and Ctrl+Z in the table takes it back; Backspace in the same cell puts a gap in the base's place
// (a read is never shortened from the table), and Ctrl+Z brings the T back. The read is read back
// over the scripting socket after each key.
TEST_F(ReadweaverVarianceGrid, ABaseTypedIntoADifferenceCellUnderReviewIsAnUndoableEdit)
{
    const std::string top = "ACGTACGTTTGACCAGGTACCATTGACAGGTAC";
    std::string second = top;
    second[5] = 'T';
    ASSERT_NO_FATAL_FAILURE(openTableOver({{"read-1", top, 0}, {"read-2", second, 0}, {"read-3", top, 0}}, "variance-edit"));
    ASSERT_NO_FATAL_FAILURE(startReview());
    const std::vector<std::string> read2{"get", "bases", "fragment", "2", "of", "contig", "1"};
    ASSERT_EQ(eventually(read2, second), second) << readFile(log_);

    ASSERT_TRUE(activate(windowNamed(kTable), kTable));
    ASSERT_NO_FATAL_FAILURE(clickCell(kTable, kBasesGrid, 0, 1));
    ASSERT_TRUE(keyAndWait(kTable, "c"));
    EXPECT_EQ(eventually(read2, top), top) << "the typed base did not reach the read\n" << readFile(log_);
    screenshot("variance-edit-1.png");
    ASSERT_TRUE(keyAndWait(kTable, "ctrl+z"));
    EXPECT_EQ(eventually(read2, second), second) << "Undo left the typed base\n" << readFile(log_);

    ASSERT_TRUE(activate(windowNamed(kTable), kTable));
    ASSERT_NO_FATAL_FAILURE(clickCell(kTable, kBasesGrid, 0, 1));
    ASSERT_TRUE(keyAndWait(kTable, "BackSpace"));
    std::string gapped;
    for (int tries = 0; tries < 100 && (gapped = client(read2)) == second; ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
    ASSERT_EQ(gapped.size(), second.size()) << gapped;
    EXPECT_EQ(gapped.substr(0, 5) + gapped.substr(6), second.substr(0, 5) + second.substr(6)) << gapped;
    EXPECT_EQ(std::string("ACGTN").find(gapped[5]), std::string::npos) << "no gap at 6: " << gapped;
    screenshot("variance-edit-2.png");
    ASSERT_TRUE(keyAndWait(kTable, "ctrl+z"));
    EXPECT_EQ(eventually(read2, second), second) << "Undo left the gap\n" << readFile(log_);
    quit();
}

// Under review, the third read taken out of the contig in the review editor (its name clicked,
// Ctrl+K, Return) stays in the table until it is refreshed; selecting its cell then says that the
// fragment has been removed from its contig, and the review editor closes (the cell was followed
// into nothing before: no word, the editor left on the old place).
TEST_F(ReadweaverVarianceGrid, AFragmentRemovedFromItsContigIsSaidSoUnderReview)
{
    const std::string top = "ACGTACGTTTGACCAGGTACCATTGACAGGTAC";
    std::string second = top, third = top;
    second[5] = 'T';
    third[10] = 'C';
    ASSERT_NO_FATAL_FAILURE(openTableOver({{"read-1", top, 0}, {"read-2", second, 0}, {"read-3", third, 0}}, "variance-removed"));
    ASSERT_NO_FATAL_FAILURE(startReview());

    xdotool({"windowactivate", "--sync", windowNamed(kEditorTitle)});
    // One answer over the socket: the program has taken the activation before the click comes.
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);
    // Ctrl+K once the program has selected the read the click names.
    ASSERT_TRUE(clickAndWait(kEditorTitle, 30, kFirstRowTop + 2 * kCellHeight + kCellHeight / 2));
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForText(log_, "shown \"Remove Fragments\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Remove Fragments"), "Remove Fragments"));
    xdotool({"key", "Return"});
    EXPECT_TRUE(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "") != "read-3") << readFile(log_);

    // read-3's cell at 11, pressed: the message comes while the button is still down, and the
    // release, made over the table the message holds, is the window system's to drop. The press
    // must still end there: the table went on following the pointer after the message, as though
    // the button were held, and the program answered nothing more.
    ASSERT_TRUE(activate(windowNamed(kTable), kTable));
    const int alerts = alertsSaying(log_);
    const auto [cellX, cellY] = contentPoint(log_, kTable, kBasesGrid.left + 2 * kBasesGrid.columnWidth + kBasesGrid.columnWidth / 2,
                                             kBasesGrid.top + kBasesGrid.rowHeight + kBasesGrid.rowHeight / 2);
    pointerTo(cellX, cellY);
    xdotool({"mousedown", "1"});
    ASSERT_TRUE(waitForAlert(log_, alerts)) << "no message came\n" << readFile(log_);
    xdotool({"mouseup", "1"});
    screenshot("variance-removed-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(eventually({"count", "contigs"}, "1", 20s), "1") << "the press on the cell never ended\n" << readFile(log_);
    EXPECT_TRUE(windowGone(kEditorTitle)) << readFile(log_);
    screenshot("variance-removed-2.png");
    quit();
}

// The one changed read taken out of the contig in its editor (its name clicked, Ctrl+K, Return)
// while the table still lists its change: ticking Review compares the table again, finds nothing
// to review and says so in a message; after Return the box is clear again, no review editor came
// and the table is drawn as compared.
TEST_F(ReadweaverVarianceGrid, ReviewOfATableLeftWithoutChangesIsRefused)
{
    const std::string top = "ACGTACGTTTGACCAGGTACCATTGACAGGTAC";
    std::string second = top;
    second[5] = 'T';
    ASSERT_NO_FATAL_FAILURE(openTableOver({{"read-1", top, 0}, {"read-2", second, 0}, {"read-3", top, 0}}, "variance-review-refused"));
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);
    // Ctrl+K once the program has selected the read the click names.
    ASSERT_TRUE(clickAndWait(kEditorTitle, 30, kFirstRowTop + kCellHeight + kCellHeight / 2));
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForText(log_, "shown \"Remove Fragments\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Remove Fragments"), "Remove Fragments"));
    xdotool({"key", "Return"});
    EXPECT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);

    const int editors = occurrences(log_, std::string("shown \"") + kEditorTitle + "\"");
    const int alerts = alertsSaying(log_);
    ASSERT_TRUE(activate(windowNamed(kTable), kTable));
    clickAt(kTable, 32, 15);
    ASSERT_TRUE(waitForAlert(log_, alerts)) << "no message came\n" << readFile(log_);
    screenshot("variance-review-refused-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    // (The box below is measured once the screen has settled.)
    screenshot("variance-review-refused-2.png");
    // The box's inside (13 to 20 across, 10 to 18 down) holds no cross.
    auto [bx, by] = contentPoint(log_, kTable, 13, 10);
    EXPECT_EQ(settledMeasure([&, bx = bx, by = by] {
                  return pixelsWhere([](const Rgb& pixel) { return pixel.red + pixel.green + pixel.blue < 3 * 100; }, bx, by, 7, 8);
              }),
              0)
        << "the Review box stayed ticked";
    EXPECT_EQ(occurrences(log_, std::string("shown \"") + kEditorTitle + "\""), editors) << "a review editor came";
    // The table shows what the refused review compared: its description, header and grid look as
    // the Refresh button then draws them (before, the parts the message had not covered kept the
    // old table: "3 sequences", read-2's column beside the new grid).
    const auto tableLook = [&] {
        auto [left, top] = contentPoint(log_, kTable, 0, 40);
        return settledMeasure([&, left = left, top = top] {
            return pixelsWhere([](const Rgb& pixel) { return pixel.red + pixel.green + pixel.blue < 3 * 100; }, left, top, 420, 180);
        });
    };
    const int refused = tableLook();
    ASSERT_TRUE(clickAndWait(kTable, 136, 15));
    screenshot("variance-review-refused-3.png");
    EXPECT_EQ(tableLook(), refused) << "the refused review left pieces of the old table";
    quit();
}

// Both tables open and review started from the bases table: the editor stands at position 8, the
// bases table's one row. A click in the translated table's cell (read-2 at amino acid 3) hands the
// review to that table, and the editor goes to the codon's first base, 7, in read-2's row (the click was ignored
// while the bases table stayed the reviewed one, and a reviewed translated row took its amino
// acid's number, 3, for a base position).
TEST_F(ReadweaverVarianceGrid, AClickInTheOtherTableMovesTheReviewThere)
{
    ASSERT_NO_FATAL_FAILURE(openTableOver({{"read-1", "ATGAAACCCGGGTTT", 0}, {"read-2", "ATGAAACGCGGGTTT", 0}}, "variance-two-tables"));
    const std::string translated = "Compare Translation to Top Sequence";
    clickAt(kTable, 544, 14);
    ASSERT_TRUE(waitForText(log_, "shown \"" + translated + "\"")) << readFile(log_);
    ASSERT_FALSE(windowBroughtForward(translated).empty()) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(startReview());
    screenshot("variance-two-tables-1.png");

    // A row of the editor (the first unless told): the selected column is drawn dark (black, or
    // deep blue over the codon's marks).
    const auto darkAtColumn = [this](int column, int row = 1) {
        const auto [left, top, width, height] = editorContent();
        return pixelsWhere([](const Rgb& pixel) { return pixel.red < 0x60 && pixel.green < 0x60; },
                           left + kRowsLeft + column * kCellWidth, top + kFirstRowTop + (row - 1) * kCellHeight + 2, kCellWidth,
                           kCellHeight - 4);
    };
    // A selected base is drawn inverted (more than 40 dark pixels), a plain letter has about 10.
    ASSERT_GT(darkAtColumn(7), 40) << "the review did not start at position 8\n" << readFile(log_);

    ASSERT_TRUE(activate(windowNamed(translated), translated));
    clickCell(translated, kCodonGrid, 0, 1);
    EXPECT_FALSE(windowNamed(kEditorTitle).empty()) << readFile(log_);
    // The editor as the X server shows it once the program has followed the click.
    EXPECT_GT(measureUntil([&] { return darkAtColumn(6, 2); }, [](int dark) { return dark > 40; }), 40)
        << "the editor is not at the codon's first base, 7, of read-2";
    EXPECT_LT(settledMeasure([&] { return darkAtColumn(7); }), 25) << "the editor stayed at the bases table's cell";
    screenshot("variance-two-tables-2.png");
    quit();
}

} // namespace

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverCodonMarks : public ReadweaverVarianceGrid {
protected:
    static constexpr const char* kTranslated = "Compare Translation to Top Sequence";
    static constexpr Rgb kCodonMarkYellow{0xFF, 0xFF, 0x33};
    // The codon-mark yellow of one column of an editor row (the first row 1).
    int yellowAt(int column, int row)
    {
        const auto [left, top, width, height] = editorContent();
        return pixelsOf(kCodonMarkYellow, left + kRowsLeft + column * kCellWidth, top + kFirstRowTop + (row - 1) * kCellHeight + 2,
                        kCellWidth, kCellHeight - 4);
    }
};

// The contig's editor open beside its translated table: a click in read-2's cell of the one row
// (amino acid 3, CCC against CGC) marks the three bases of that codon, 7 to 9, in yellow in both
// reads' rows of the editor, and no base beside them.
TEST_F(ReadweaverCodonMarks, ACodonCellMarksItsThreeBasesInTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(openTableOver({{"read-1", "ATGAAACCCGGGTTT", 0}, {"read-2", "ATGAAACGCGGGTTT", 0}}, "codon-marks"));
    clickAt(kTable, 544, 14);
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kTranslated + "\"")) << readFile(log_);
    ASSERT_FALSE(windowBroughtForward(kTranslated).empty()) << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);
    for (int row = 1; row <= 2; ++row)
        for (int column = 0; column < 15; ++column)
            ASSERT_EQ(yellowAt(column, row), 0) << "row " << row << " column " << column << " is marked before any click";

    ASSERT_TRUE(activate(windowNamed(kTranslated), kTranslated));
    clickCell(kTranslated, kCodonGrid, 0, 1);
    ASSERT_TRUE(activate(editor, kEditorTitle));
    screenshot("codon-marks-1.png");
    for (int row = 1; row <= 2; ++row)
        for (int column = 0; column < 15; ++column) {
            const bool marked = column >= 6 && column <= 8;
            const int yellow = settledMeasure([&] { return yellowAt(column, row); });
            if (marked)
                EXPECT_GT(yellow, 10) << "row " << row << " column " << column << " is not marked";
            else
                EXPECT_EQ(yellow, 0) << "row " << row << " column " << column << " is marked";
        }
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
