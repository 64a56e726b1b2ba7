// "Fill every cell, not only the differences" as a person turns it on: the bases table's Options
// button opens the preferences at the Variance Table page, the box is ticked and OK clicked. The
// table then shows the reference's base in the cells of samples that agree with it (blank before),
// and the Population Report, made from the reports dialog (Ctrl+P, the format pop-up, Report),
// writes a base in every group's cell. The report goes to the temporary folder for the viewer.
#include "Main/App/tests/ReadweaverVarianceTableRoad.h"
#include "Main/App/tests/RoadWaits.h"

namespace {

using namespace ReadweaverProcessTesting;

// In the Preferences dialog's content: the page stands at (180, 10), the box's row from 62 to 80
// down in it, 20 across; OK at (550, 395). In the reports dialog's: the format pop-up at (200, 115),
// Report at (370, 170).
constexpr int kFillBoxH = 180 + 30, kFillBoxV = 10 + 71;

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

} // namespace
