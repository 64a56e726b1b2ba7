// The contig editor's overview as a person uses it: a project with a contig of three reads opened
// with a double click, the strip's Overview button clicked, and the third read dragged with Ctrl
// (the command key) one row up and some columns right in the overview; the contig's length and
// its rows' order are read back over the scripting socket, Ctrl+Z undoes and redoes the move, and
// the saved project holds the moved read's place and column; while the read is dragged the band
// at the overview's top says what moves, judged by the X server's pixels. Return in the overview takes the
// rows behind it to the read clicked there.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

// Read 1 over all 400 columns, read 2 from column 200 and read 3 from column 250, all in one phase
// of ACGT, so they agree wherever they overlap.
void makeLongContigProject(const fs::path& path)
{
    auto read = [](const char* name, std::int32_t offset, std::int32_t length) {
        std::string letters;
        for (std::int32_t k = 0; k < length; ++k)
            letters.push_back("ACGT"[(offset + k) % 4]);
        return PlacedRead{name, letters, offset};
    };
    saveContigProject(path, {read("read-1", 0, 400), read("read-2", 200, 150), read("read-3", 250, 150)});
}

class ReadweaverContigOverviewProcess : public ReadweaverContigRoad {
protected:
    // The overview stands under the 30-pixel strip; its rows start 10 pixels in from its left
    // edge and end 10 pixels short of its vertical scroll bar (15 wide), so 400 columns share the
    // window's width - 15 - 20 pixels. Row r's arrow runs 10 + 17 r - 3 pixels below the
    // overview's top, with the name above it; a point 4 pixels above the arrow takes the row.
    static constexpr int kStrip = 30, kLeft = 10, kColumns = 400, kRowHeight = 17;
    // The pixels the 400 columns share.
    int rowsWidth()
    {
        (void)contentPoint(log_, "Contig[0001]", 0, 0);  // once the window has settled
        const std::string marker = "content \"Contig[0001]\" at ", text = readFile(log_);
        std::istringstream line(text.substr(text.rfind(marker) + marker.size()));
        int x = 0, y = 0, width = 0;
        std::string size;
        line >> x >> y >> size >> width;
        return width - 15 - 20;
    }
    std::pair<int, int> overviewPoint(int row, int column)
    {
        return contentPoint(log_, "Contig[0001]", kLeft + column * rowsWidth() / kColumns, kStrip + 10 + kRowHeight * row - 3 - 4);
    }

    // The program on the case's 400-base contig, its pictures named after `shot`: the contig's
    // editor, its strip's second button (75 to 155, 6 to 26; the first hides the strip) pressed,
    // so that the overview stands in place of the rows; "" when the editor did not come.
    std::string openOverview(const std::string& shot)
    {
        runtime_ = privateRuntime();
        launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath(shot).string()});
        window_ = projectWindow();
        if (window_.empty() || eventually({"get", "length", "contig", "1"}, "400") != "400") {
            ADD_FAILURE() << "no project of a 400-base contig\n" << readFile(log_);
            return {};
        }
        const std::string editor = openFirstContig();
        if (editor.empty()) {
            ADD_FAILURE() << readFile(log_);
            return {};
        }
        clickStrip(115);
        return HasFatalFailure() ? std::string() : editor;
    }
};

TEST_F(ReadweaverContigOverviewProcess, ACtrlDragInTheOverviewMovesAReadUpAndAlongTheContig)
{
    makeLongContigProject(project_);
    const std::string editor = openOverview("contig-overview");
    ASSERT_FALSE(editor.empty());
    screenshot("contig-overview-1.png");

    // Read 3 pressed with Ctrl at its column 320 (right of the frame that marks the columns the
    // hidden rows show), moved 15 pixels up (one row) and about 6 columns right, released.
    auto [fromX, fromY] = overviewPoint(3, 320);
    const int right = std::max(8, 6 * rowsWidth() / kColumns + 1);
    const int toX = fromX + right, toY = fromY - 15;
    // While the read is dragged, the band along the overview's top (12 pixels under the strip)
    // says what moves where, in black; it is blank before and after.
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const auto [bandLeft, bandTop] = contentPoint(log_, kEditorTitle, 0, kStrip + 1);
    const ScreenPixels::Area band{bandLeft, bandTop, rowsWidth(), 10};
    const auto bandInk = [&] {
        int dark = 0;
        for (const unsigned long pixel : screen.pixels(band))
            dark += (pixel >> 16 & 255) < 100 && (pixel >> 8 & 255) < 100 && (pixel & 255) < 100;
        return dark;
    };
    const auto bandInkBecomes = [&](const std::function<bool(int)>& wanted) {
        int ink = bandInk();
        for (int tries = 0; tries < 50 && !wanted(ink); ++tries) {
            std::this_thread::sleep_for(100ms); // the look period of this five-second wait
            ink = bandInk();
        }
        return ink;
    };
    EXPECT_LT(bandInk(), 5) << "the band is not blank before the drag";
    pointerTo(fromX, fromY);
    xdotool({"keydown", "ctrl"});
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 8; ++step)
        pointerTo(fromX + step * right / 8, fromY - step * 15 / 8);
    pointerTo(toX, toY);
    const int inkWhileDragging = bandInkBecomes([](int ink) { return ink > 40; });
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("contig-overview-dragging").string()});
    xdotool({"mouseup", "1"});
    xdotool({"keyup", "ctrl"});
    EXPECT_GT(inkWhileDragging, 40) << "no line in the band while the read was dragged";
    // The columns moved depend on the overview's width on this screen (about 6): whatever they
    // are, read 3 ends the contig, so the length tells how far it went.
    std::string moved = "400";
    for (int wait = 0; wait < 100 && moved == "400"; ++wait) {
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
        moved = client({"get", "length", "contig", "1"});
    }
    const int shift = std::atoi(moved.c_str()) - 400;
    EXPECT_LT(bandInkBecomes([](int ink) { return ink < 5; }), 5) << "the band kept its line after the drag";
    EXPECT_GE(shift, 4) << readFile(log_);
    EXPECT_LE(shift, 9);
    EXPECT_EQ(client({"get", "name", "fragment", "2", "of", "contig", "1"}), "read-3");
    EXPECT_EQ(client({"get", "name", "fragment", "3", "of", "contig", "1"}), "read-2");
    screenshot("contig-overview-2.png");

    // Ctrl+Z puts the read back in its row and column, and again moves it once more.
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "400"), "400") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "fragment", "3", "of", "contig", "1"}), "read-3");
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, moved), moved) << readFile(log_);

    // Read 3, now in row 2, clicked in the overview and Return pressed: the rows behind the
    // overview go to its first column (250 and a few), away from the contig's start where they
    // stood. Back in the rows, a click near their left edge falls on a base of read 1 that far in.
    // The drag's press was on the same read: a click within the double-click time would make a
    // double click of the two and open the read's own window.
    std::this_thread::sleep_for(700ms);  // the double-click time, 30 ticks, measured out by a person
    auto [readX, readY] = overviewPoint(2, 330);
    pointerTo(readX, readY);
    const std::string released = std::string("mouse up in \"") + kEditorTitle + "\"";
    const std::size_t releases = countOf(readFile(log_), released);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForMore(log_, released, releases)) << readFile(log_);
    (void)client({"count", "windows"});
    // The overview keeps the program awake: the key is awaited by its trace and by the socket's
    // next answer, which the event loop gives after it.
    ASSERT_TRUE(keyReceived(log_, kEditorTitle, "Return"));
    (void)client({"count", "windows"});
    showTheBases();
    const std::size_t clicked = logMark(log_);
    auto [cellX, cellY] = contentPoint(log_, kEditorTitle, kRowsLeft + 2 * kCellWidth + kCellWidth / 2, kFirstRowTop + kCellHeight / 2);
    pointerTo(cellX, cellY);
    xdotool({"click", "1"});
    const std::string says = "status says \"Fragment base #";
    int baseNumber = 0;
    for (int wait = 0; wait < 100 && baseNumber == 0; ++wait) {
        const std::string text = readFile(log_);
        if (const std::size_t at = text.find(says, clicked); at != std::string::npos)
            baseNumber = std::atoi(text.c_str() + at + says.size());
        else
            std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
    }
    screenshot("contig-overview-3.png");
    EXPECT_GT(baseNumber, 50) << "Return in the overview did not take the rows to the selected read: " << readFile(log_);
    EXPECT_LE(baseNumber, 250 + shift + 3);

    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_EQ(root->CountChildren(), 1);
    CPersistentAlignment* contig = root->GetChild(1);
    ASSERT_EQ(contig->CountChildren(), 3);
    EXPECT_EQ(contig->GetChild(2)->GetName(), "read-3");
    EXPECT_EQ(contig->GetChild(2)->GetData()->GetOffset(), 250 + shift);
    EXPECT_EQ(contig->GetChild(3)->GetName(), "read-2");
    EXPECT_EQ(contig->GetChild(3)->GetData()->GetOffset(), 200);
    CPersistentAlignmentData& data = *contig->GetData();
    EXPECT_EQ(data.GetStoredLength(false), 400 + shift);
    const std::vector<std::uint8_t> stored = data.GetKeptBases();
    data.RecomputeConsensus(0, data.GetStoredLength(false));
    EXPECT_EQ(data.GetKeptBases(), stored) << "the saved consensus is a full recomputation's";
}

// The overview's legend and reading-frame band as a person sees them: the overview opens with its
// legend under the strip (the options' first state), Control-Option-S (Super+Alt+S) adds the band
// of the three reading frames between them, and the preference file keeps the choice for the next
// run: the record's overview word has the initialised bit, the legend's and the band's.
TEST_F(ReadweaverContigOverviewProcess, TheBandOfReadingFramesComesWithAKeyAndIsKeptForTheNextRun)
{
    // Start and stop codons in all three frames, every read cut from the one sequence.
    std::string sequence;
    while (sequence.size() < 400)
        sequence += "ATGAAACCCGGGTTTTAGCCCATGGCATAAGGCTGACCATG";
    sequence.resize(400);
    saveContigProject(project_, {{"read-1", sequence, 0}, {"read-2", sequence.substr(200, 150), 200},
                                 {"read-3", sequence.substr(250, 150), 250}});
    const std::string editor = openOverview("contig-overview-band");
    ASSERT_FALSE(editor.empty());
    screenshot("contig-overview-band-1.png");

    ASSERT_TRUE(activate(editor, kEditorTitle));
    ASSERT_TRUE(keyAndWait(kEditorTitle, "super+alt+s"));
    screenshot("contig-overview-band-2.png");

    EXPECT_EQ(eventually({"quit", "save"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    std::string bytes;
    bytes = readFile(preferenceFile());
    ASSERT_GT(bytes.size(), 1956u) << "no preference file under " << (folder_ / "config");
    std::uint32_t word = 0;
    for (int k = 0; k < 4; ++k)
        word = (word << 8) | static_cast<unsigned char>(bytes[std::size_t(1952 + k)]);
    EXPECT_NE(word & 0x80000000u, 0u) << std::hex << word;
    EXPECT_NE(word & (1u << 27), 0u) << "the legend " << std::hex << word;
    EXPECT_NE(word & (1u << 26), 0u) << "the reading-frame band " << std::hex << word;
}

// A feature of the contig as the overview draws it: the mouse resting on its bar shows the
// feature's name and its positions in a help tag, the tag goes when the mouse rests beside the
// bar, and the X server shows the tag over the overview; a strip button shows its own tag.
TEST_F(ReadweaverContigOverviewProcess, TheMouseRestingOnAFeatureBarShowsItsNameAndPositions)
{
    const auto letters = [](std::int32_t offset, std::int32_t length) {
        std::string bases;
        for (std::int32_t k = 0; k < length; ++k)
            bases.push_back("ACGT"[(offset + k) % 4]);
        return bases;
    };
    saveContigProject(project_, {{"read-1", letters(0, 400), 0}, {"read-2", letters(200, 150), 200}}, 0,
                      [](CPersistentAlignment& contig) {
                          HXCounted<CFeature> feature = contig.GetData()->GetFeatureList()->NewFeature();
                          feature->SetName("gene A");
                          feature->SetStart(100, false);
                          feature->SetEnd(300, false);
                          feature->SetColor(2);
                          feature->SetShown(true);
                      });
    const std::string editor = openOverview("contig-overview-tag");
    ASSERT_FALSE(editor.empty());
    screenshot("contig-overview-tag-1.png");

    // The feature's bar, in red, is the first red below the rows in the column of base 200.
    const auto [columnX, rowsTop] = overviewPoint(0, 200);
    const auto [left, top] = contentPoint(log_, kEditorTitle, 0, 0);
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const ScreenPixels::Area column{columnX, rowsTop, 1, 400};
    const std::vector<unsigned long> down = screen.pixels(column);
    ASSERT_EQ(down.size(), 400u);
    int barY = -1;
    for (int row = 0; row < 400 && barY < 0; ++row) {
        const unsigned long pixel = down[std::size_t(row)];
        if ((pixel >> 16 & 255) > 150 && (pixel >> 8 & 255) < 100 && (pixel & 255) < 100)
            barY = rowsTop + row;
    }
    ASSERT_GE(barY, 0) << "no red feature bar under the rows";
    const ScreenPixels::Area tagPlace{columnX - 4, barY + 5, 170, 40};
    pointerTo(left + 5, top - 30);
    const std::vector<unsigned long> bare = screen.pixels(tagPlace);
    ASSERT_FALSE(bare.empty());
    const auto changed = [&] {
        const std::vector<unsigned long> now = screen.pixels(tagPlace);
        std::size_t count = 0;
        for (std::size_t at = 0; at < now.size() && at < bare.size(); ++at)
            count += now[at] != bare[at];
        return count;
    };
    const auto settles = [&](bool shown) {
        for (int tries = 0; tries < 50; ++tries) {
            const std::size_t count = changed();
            if (shown ? count > 800 : count < 300)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };

    std::size_t seen = countOf(readFile(log_), "help tag \"gene A  ");
    pointerTo(columnX, barY + 3);
    ASSERT_TRUE(waitForMore(log_, "help tag \"gene A  ", seen, 100)) << readFile(log_);
    const std::string text = readFile(log_);
    const std::size_t at = text.rfind("help tag \"gene A  ");
    EXPECT_EQ(text.substr(at, text.find('"', at + 10) - at + 1), "help tag \"gene A  101 to 301\"");
    EXPECT_TRUE(settles(true)) << "no tag on the screen";
    screenshot("contig-overview-tag-2.png");

    // Beside the bar, below it, no tag.
    seen = countOf(readFile(log_), "help tag hidden");
    pointerTo(columnX, barY + 12);
    ASSERT_TRUE(waitForMore(log_, "help tag hidden", seen, 100)) << readFile(log_);
    EXPECT_TRUE(settles(false)) << "the tag stayed on the screen";

    // A strip button carries its own tag, which comes before the window's.
    seen = countOf(readFile(log_), "help tag \"Shows the bases.\"");
    const auto [basesX, basesY] = contentPoint(log_, kEditorTitle, 110, kStripMiddle);
    pointerTo(basesX, basesY);
    EXPECT_TRUE(waitForMore(log_, "help tag \"Shows the bases.\"", seen, 100)) << readFile(log_);
    screenshot("contig-overview-tag-3.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
