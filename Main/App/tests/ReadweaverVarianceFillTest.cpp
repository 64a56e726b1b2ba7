// "Fill every cell, not only the differences" as a person turns it on: the bases table's Options
// button opens the preferences at the Variance Table page, the box is ticked and OK clicked. The
// table then shows the reference's base in the cells of samples that agree with it (blank before),
// and the Population Report, made from the reports dialog (Ctrl+P, the format pop-up, Report),
// writes a base in every group's cell. The report goes to the temporary folder for the viewer.
// "Hide large gap insertions (10 or more bases)", ticked the same way, takes the rows of a sample's
// twelve extra bases out of the open table, and "List ambiguities that include the reference base"
// adds the row of a position where the reference is ambiguous, as the saved text shows.
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "Main/App/tests/RoadWaits.h"
#include "Main/App/tests/ReadweaverVarianceTableRoad.h"

namespace {

using namespace ReadweaverProcessTesting;

// In the Preferences dialog's content: the page stands at (180, 10), the box's row from 62 to 80
// down in it, 20 across; OK at (550, 395). In the reports dialog's: the format pop-up at (200, 115),
// Report at (370, 170).
constexpr int kFillBoxH = 180 + 30, kFillBoxV = 10 + 71;
// The ambiguities' box, from 14 to 32 down in the page, and the large gaps', from 38 to 56.
constexpr int kAmbiguitiesBoxV = 10 + 23, kLargeGapsBoxV = 10 + 47;

// The rows of a saved variance table text: its lines that begin with a position.
int VarianceTextRows(const std::string& text)
{
    std::istringstream lines(text);
    int rows = 0;
    for (std::string line; std::getline(lines, line);)
        rows += !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]));
    return rows;
}

class ReadweaverVarianceFill : public ReadweaverVarianceTableRoad {
protected:
    // Grey ink in a cell of the grid (an unchanged cell's letter, smoothed at its edges).
    int greyInk(const std::string& title, int row, int column)
    {
        return cellPixelsWhere(title, kBasesGrid, row, column, [](const Rgb& pixel) {
            return std::abs(pixel.red - pixel.green) < 12 && std::abs(pixel.green - pixel.blue) < 12 && pixel.red > 80 && pixel.red < 230;
        });
    }
};

TEST_F(ReadweaverVarianceFill, FillingEveryCellShowsInTheTableAndThePopulationReport)
{
    // sample2 differs from sample1 at 7 (G to C), sample3 at 14 (C to G): three groups.
    saveContigProject(project_, {{"sample1", "ACGTACGTTTGACCA", 0}, {"sample2", "ACGTACCTTTGACCA", 0}, {"sample3", "ACGTACGTTTGACGA", 0}});
    const fs::path temporary = folder_ / "tmp";
    fs::create_directories(temporary);
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "TMPDIR=" + temporary.string(),
            "RW_SCREENSHOT=" + screenshotPath("variance-fill").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    windowTitle_ = "sample.rwp";
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "sample3"), "sample3") << readFile(log_);
    const std::string table = "Compare Bases to Top Sequence";
    ASSERT_NO_FATAL_FAILURE(openTable(table));
    EXPECT_EQ(greyInk(table, 0, 2), 0) << "sample3's cell at 7 shows a base before the box is ticked";

    clickAt(table, 284, 15);
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
    ASSERT_TRUE(clickAndWait("Preferences", kFillBoxH, kFillBoxV));
    screenshot("variance-fill-1.png");
    clickAt("Preferences", 550, 395);
    EXPECT_TRUE(windowGone("Preferences")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed(table), table));
    screenshot("variance-fill-2.png");
    // sample3's G at 7, drawn grey as a cell without a change (the first cell is the selected one).
    EXPECT_GT(settledMeasure([&] { return greyInk(table, 0, 2); }), 15) << "sample3's cell at 7 is still blank";

    // Population Report is the format pop-up's fourth entry.
    const std::string dialog = "Variance Table Reports";
    ASSERT_NO_FATAL_FAILURE(openReportsDialog(table, dialog));
    const std::size_t popped = logMark(log_);
    clickAt(dialog, 200, 115);
    ASSERT_TRUE(popUpOpenAfter(log_, popped)) << "the format pop-up did not open\n" << readFile(log_);
    for (int press = 0; press < 4; ++press)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "chose Population Report")) << readFile(log_);
    ASSERT_TRUE(programTookInput(log_, popped, "menu \"", "\" chose Population Report"));
    clickAt(dialog, 370, 170);
    fs::path written;
    for (int tries = 0; tries < 300 && written.empty(); ++tries) {
        for (const auto& entry : fs::directory_iterator(temporary))
            if (entry.path().filename().string().rfind("PopulationReport_", 0) == 0 && entry.path().extension() != ".tmp")
                written = entry.path();
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(written.empty()) << readFile(log_);
    EXPECT_TRUE(fileWhole(written)) << written;
    const std::string xml = readFile(written);

    // Each variant row names a base for every group: at 7 the reference's G, then sample2's C and
    // the G of the two groups that agree with the reference (left empty without the box).
    const std::size_t row = xml.find(">7<");
    ASSERT_NE(row, std::string::npos) << xml;
    const std::string rowText = xml.substr(row, xml.find("</tr>", row) - row);
    EXPECT_EQ(countOf(rowText, ">G<"), 3u) << rowText;
    EXPECT_EQ(countOf(rowText, ">C<"), 1u) << rowText;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// A box of the Variance Table page ticked from the open table's Options button, OK: the table is
// compared again with it, as its saved text shows (rows and the description's words).
struct VarianceOptionBox {
    const char* name;
    int boxV;                          // the box's row in the Preferences dialog's content
    std::vector<PlacedRead> reads;
    const char* before, *after;        // the description's words before and after
    int rowsGone;                      // rows the box takes out (negative: adds)
};

class ReadweaverVarianceOptionBoxes : public ReadweaverVarianceFill, public testing::WithParamInterface<VarianceOptionBox> {};

TEST_P(ReadweaverVarianceOptionBoxes, TickedFromTheTableChangeItsRows)
{
    const VarianceOptionBox& box = GetParam();
    saveContigProject(project_, box.reads);
    ASSERT_NO_FATAL_FAILURE(launchOnProject(std::string("variance-box-") + box.name));
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "sample3"), "sample3") << readFile(log_);
    const std::string table = "Compare Bases to Top Sequence";
    const std::string dialog = "Variance Table Reports";
    ASSERT_NO_FATAL_FAILURE(openTable(table));
    ASSERT_NO_FATAL_FAILURE(openReportsDialog(table, dialog));
    const std::string before = saveReportAsText(folder_ / "before.txt");
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    EXPECT_NE(before.find(box.before), std::string::npos) << before;

    ASSERT_TRUE(activate(windowNamed(table), table));
    clickAt(table, 284, 15);
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
    ASSERT_TRUE(clickAndWait("Preferences", kFillBoxH, box.boxV));
    screenshot(std::string("variance-box-") + box.name + "-1.png");
    clickAt("Preferences", 550, 395);
    EXPECT_TRUE(windowGone("Preferences")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed(table), table));
    screenshot(std::string("variance-box-") + box.name + "-2.png");

    ASSERT_NO_FATAL_FAILURE(openReportsDialog(table, dialog));
    const std::string after = saveReportAsText(folder_ / "after.txt");
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    EXPECT_NE(after.find(box.after), std::string::npos) << after;
    EXPECT_EQ(VarianceTextRows(before) - VarianceTextRows(after), box.rowsGone) << "before:\n" << before << "\nafter:\n" << after;
    EXPECT_GE(VarianceTextRows(after), 1) << "sample3's change stays\n" << after;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Large gaps: sample2 carries twelve bases the others lack (gaps in them). Ambiguities: every
// sample has R (A or G) at 3, the reference's own code, which is no difference until the box asks
// for the positions where the reference is ambiguous. In both, sample3 differs at its last C but
// one (C to G).
const std::string kTwelveGaps(12, ':');
INSTANTIATE_TEST_SUITE_P(
    Boxes, ReadweaverVarianceOptionBoxes,
    testing::Values(VarianceOptionBox{"LargeGaps", kLargeGapsBoxV,
                                      {{"sample1", "ACGTAC" + kTwelveGaps + "GTTTGACCA", 0},
                                       {"sample2", "ACGTACTTTTTTTTTTTTGTTTGACCA", 0},
                                       {"sample3", "ACGTAC" + kTwelveGaps + "GTTTGACGA", 0}},
                                      "Large gap insertions (10 or more bases) included.",
                                      "Large gap insertions (10 or more bases) excluded.", 12},
                    VarianceOptionBox{"Ambiguities", kAmbiguitiesBoxV,
                                      {{"sample1", "ACRTACGTTTGACCA", 0}, {"sample2", "ACRTACGTTTGACCA", 0}, {"sample3", "ACRTACGTTTGACGA", 0}},
                                      "Matches to ambiguous reference positions excluded.",
                                      "Matches to ambiguous reference positions included.", -1}),
    [](const testing::TestParamInfo<VarianceOptionBox>& info) { return std::string(info.param.name); });

} // namespace
