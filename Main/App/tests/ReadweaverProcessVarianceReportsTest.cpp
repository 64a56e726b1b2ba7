// The bases table's reports as a person makes them: the contig's table opened from the Assemble
// menu, its reports dialog opened with Ctrl+P, a report format chosen from the dialog's pop-up and
// its Report or Save as Text button clicked. The XML reports land in the temporary folder, where
// the program hands them to the report viewer; the forensic texts go to a folder chosen in the
// folder dialog. The samples' names are longer than the narrowest column, so a report that cuts
// them to a width the table never had shows "..." instead. The samples' own menu (a right click on
// a name) takes a sample out of the table and sends its frequency reports to the viewer.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

#include <map>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The first file in the folder whose name starts with the prefix, once it has been written whole.
fs::path waitForFileStartingWith(const fs::path& folder, const std::string& prefix)
{
    for (int tries = 0; tries < 300; ++tries) {
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.path().extension() != ".tmp") {
                    EXPECT_TRUE(fileWhole(entry.path())) << entry.path();
                    return entry.path();
                }
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

class ReadweaverVarianceReports : public ReadweaverProcess {
protected:
    // sample1 is the contig's top sequence; sample2 differs from it at 7 (G to C), sample3 at 14
    // (C to G), so each is a population group of its own.
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        temporary_ = folder_ / "tmp";
        saveContigProject(project_, samples());
        fs::create_directories(temporary_);
        launch({"TMPDIR=" + temporary_.string()});
        window_ = projectWindow();
        ASSERT_FALSE(window_.empty()) << readFile(log_);
        table_ = topSequenceTableFrom(window_);
        ASSERT_FALSE(table_.empty()) << readFile(log_);
    }

    virtual std::vector<PlacedRead> samples() const
    {
        return {{"sample1", "ACGTACGTTTGACCA"}, {"sample2", "ACGTACCTTTGACCA"}, {"sample3", "ACGTACGTTTGACGA"}};
    }

    // Ctrl+P on the table: the hint about the reports (dismissed with Return), then the dialog,
    // whose pop-up is set to the format at `item` (1 Variance Table Report, 2 Individual Variance
    // Reports, 3 Variance Detail Report, 4 Population Report).
    void openReportsDialogOn(int item, const std::string& entry)
    {
        const std::size_t dialogsBefore = countOf(readFile(log_), "shown \"" + kDialog + "\"");
        const std::size_t shownBefore = countOf(readFile(log_), "shown \"");
        ASSERT_TRUE(activate(table_, kTable));
        ASSERT_TRUE(keyAndWait(kTable, "ctrl+p"));
        ASSERT_TRUE(waitForMore(log_, "shown \"", shownBefore)) << readFile(log_);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "shown \"" + kDialog + "\"", dialogsBefore)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "shown \"" + kDialog + "\""));
        // The pop-up opens under the pointer with no item active; Down goes to the first item.
        const std::size_t chosenBefore = countOf(readFile(log_), "chose " + entry);
        const std::size_t popped = logMark(log_);
        clickAt(kDialog, 200, 115);
        ASSERT_TRUE(popUpOpenAfter(log_, popped)) << "the format pop-up did not open\n" << readFile(log_);
        for (int press = 0; press < item; ++press)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "chose " + entry, chosenBefore, 100)) << readFile(log_);
        ASSERT_TRUE(programTookInput(log_, popped, "menu \"", "\" chose " + entry));
    }

    // A right click (the control-click) on a sample's name in the column header, `column` counted
    // from the top sequence's (0): the selected sequences' menu pops up for it, and `presses` Downs
    // and Return choose its item `entry`.
    void chooseFromSampleMenu(int column, int presses, const std::string& entry)
    {
        ASSERT_TRUE(activate(table_, kTable));
        // The names: below the tool strip (30) and the description (70), right of the position
        // and reference columns (98), one 72-pixel column a sample.
        const auto [x, y] = contentPoint(log_, kTable, kFirstSampleLeft + column * kSampleWidth + kSampleWidth / 2, kNamesMiddle);
        const std::string opened = "menu \"Selected Sequences\" open";
        const std::size_t openedBefore = countOf(readFile(log_), opened);
        const std::string chosen = "menu \"Selected Sequences\" chose " + entry;
        const std::size_t chosenBefore = countOf(readFile(log_), chosen);
        pointerTo(x, y);
        xdotool({"click", "3"});
        ASSERT_TRUE(waitForMore(log_, opened, openedBefore)) << readFile(log_);
        for (int press = 0; press < presses; ++press)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, chosen, chosenBefore)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, chosen));
    }

    // The samples' names from column `first` to `last` selected as a person selects them: a click
    // on the first, a shift-click on the last.
    void selectSampleNames(int first, int last)
    {
        ASSERT_TRUE(activate(table_, kTable));
        ASSERT_TRUE(clickAndWait(log_, kTable, kFirstSampleLeft + first * kSampleWidth + kSampleWidth / 2, kNamesMiddle));
        const auto [x, y] = contentPoint(log_, kTable, kFirstSampleLeft + last * kSampleWidth + kSampleWidth / 2, kNamesMiddle);
        const std::size_t released = countOf(readFile(log_), "mouse up in \"" + kTable + "\"");
        pointerTo(x, y);
        xdotool({"keydown", "shift"});
        xdotool({"click", "1"});
        xdotool({"keyup", "shift"});
        ASSERT_TRUE(waitForMore(log_, "mouse up in \"" + kTable + "\"", released)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "mouse up in \"" + kTable + "\""));
    }

    // The X server's whole screen, as a person sees it, into the case's screenshot folder.
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }

    void quit()
    {
        xdotool({"windowactivate", "--sync", table_});
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        expectCleanExit();
    }

    static constexpr int kFirstSampleLeft = 98, kSampleWidth = 72, kNamesMiddle = 30 + 70 + 10;
    const std::string kTable = "Compare Bases to Top Sequence";
    const std::string kDialog = "Variance Table Reports";
    fs::path temporary_;
    std::string window_;
    std::string table_;
};

// The headings of the XML reports name the samples, as the table's columns do on screen.
TEST_F(ReadweaverVarianceReports, TheXmlReportsNameTheSamplesInTheirHeadings)
{
    struct Case {
        int item;
        const char* entry;
        const char* prefix;
    };
    for (const Case& report : {Case{1, "Variance Table Report", "VarianceTable_"}, Case{4, "Population Report", "PopulationReport_"},
                               Case{2, "Individual Variance Reports", "VarianceReport_"}}) {
        SCOPED_TRACE(report.entry);
        openReportsDialogOn(report.item, report.entry);
        clickAt(kDialog, 370, 170);
        const fs::path written = waitForFileStartingWith(temporary_, report.prefix);
        ASSERT_FALSE(written.empty()) << readFile(log_);
        const std::string xml = readFile(written);
        EXPECT_EQ(xml.find(">...<"), std::string::npos) << xml;
        for (const char* name : {"sample2", "sample3"})
            EXPECT_NE(xml.find(std::string(">") + name + "<"), std::string::npos) << name << "\n" << xml;
        ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);
    }
    quit();
}

// Each sample's forensic text: the reference's base under "Ref", the sample's under "Con".
TEST_F(ReadweaverVarianceReports, TheForensicTextsPutTheReferenceUnderRef)
{
    const fs::path reports = folder_ / "reports";
    fs::create_directories(reports);
    openReportsDialogOn(2, "Individual Variance Reports");
    clickAt(kDialog, 72, 170);
    answerFileDialog(log_, "folder", reports);
    const fs::path text = waitForFileStartingWith(reports, "sample2_");
    ASSERT_FALSE(text.empty()) << readFile(log_);
    const std::string saved = readFile(text);
    ASSERT_NE(saved.find("      Pos   Ref  Con  Required Edit\n"), std::string::npos) << saved;
    std::istringstream lines(saved);
    std::string line, position, ref, con;
    bool found = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        if (words >> position >> ref >> con && position == "7") {
            found = true;
            EXPECT_EQ(ref, "G") << "sample1's base, the table's reference\n" << saved;
            EXPECT_EQ(con, "C") << "sample2's own base\n" << saved;
        }
    }
    EXPECT_TRUE(found) << saved;
    quit();
}

// Return in the dialog takes its text action: the table's report saved as text, which asks where.
TEST_F(ReadweaverVarianceReports, ReturnInTheDialogSavesTheReportAsText)
{
    const fs::path saved = folder_ / "table.txt";
    openReportsDialogOn(1, "Variance Table Report");
    xdotool({"key", "Return"});
    answerFileDialog(log_, "save", saved);
    for (int tries = 0; tries < 100 && readFile(saved).find("sample2") == std::string::npos; ++tries)
        std::this_thread::sleep_for(100ms);
    EXPECT_NE(readFile(saved).find("sample2"), std::string::npos) << readFile(saved);
    EXPECT_EQ(readFile(log_).find("VarianceTable_"), std::string::npos) << "an XML report was written";
    quit();
}

// The selected sequences' menu, a right click on a sample's name: Remove from Table takes that
// sample out of the table, and the table's report then holds the others only; with every
// sample selected it would leave no sample to compare, and is refused.
TEST_F(ReadweaverVarianceReports, RemoveFromTableInTheSamplesMenuTakesItOutOfTheReport)
{
    // The table's report saved as text, as its reports dialog saves it.
    const auto savedReport = [&](const fs::path& saved) {
        openReportsDialogOn(1, "Variance Table Report");
        xdotool({"key", "Return"});
        answerFileDialog(log_, "save", saved);
        for (int tries = 0; tries < 100 && readFile(saved).find("sample3") == std::string::npos; ++tries)
            std::this_thread::sleep_for(100ms);
        return readFile(saved);
    };
    chooseFromSampleMenu(1, 6, "Remove from Table");
    rootShot("variance-remove-1");
    std::string text = savedReport(folder_ / "table.txt");
    EXPECT_NE(text.find("sample3"), std::string::npos) << text;
    EXPECT_EQ(text.find("sample2"), std::string::npos) << "the removed sample is still reported\n" << text;

    // Every sample selected: the table refuses to empty itself and keeps what it showed. Search
    // the Web is dimmed for more than one sample, so Remove from Table is one Down nearer.
    ASSERT_NO_FATAL_FAILURE(selectSampleNames(0, 1));
    chooseFromSampleMenu(0, 5, "Remove from Table");
    ASSERT_TRUE(waitForText(log_, "alert says \"OK | Cannot remove all columns from the table.\"")) << readFile(log_);
    rootShot("variance-remove-2");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    text = savedReport(folder_ / "table-again.txt");
    EXPECT_NE(text.find("sample1"), std::string::npos) << text;
    EXPECT_NE(text.find("sample3"), std::string::npos) << text;
    quit();
}

// A label from the table window's own Project menu: sample2's and sample3's names clicked and
// shift-clicked, Project > Label, the first named label; the saved project gives those two reads
// that label and leaves sample1 without one.
TEST_F(ReadweaverVarianceReports, TheProjectMenusLabelMarksTheSelectedSamples)
{
    ASSERT_NO_FATAL_FAILURE(selectSampleNames(1, 2));
    ASSERT_TRUE(activate(table_, kTable));
    ASSERT_NO_FATAL_FAILURE(openMenu(kTable, "Project"));
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "Project", "Label", &why)) << why << "\n" << readFile(log_);
    ASSERT_TRUE(openSubmenu(log_, "Label"));
    // Past None and New Label, the first named label.
    ASSERT_TRUE(pressInMenu(log_, "Label", "Down", 2));
    rootShot("variance-label-1");
    const std::string chose = "menu \"Project\" chose ";
    const int chosen = occurrences(log_, chose);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, chose, chosen)) << readFile(log_);
    const std::string text = readFile(log_);
    const std::size_t at = text.rfind(chose) + chose.size();
    const std::string label = text.substr(at, text.find('\n', at) - at);
    ASSERT_FALSE(label.empty());
    ASSERT_TRUE(programIdleAfter(log_, chose + label));

    ASSERT_TRUE(activate(window_, "sample.rwp"));
    ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+s"));
    quit();
    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    std::map<std::string, std::string> labels;
    const std::function<void(CPersistentAlignment&)> gather = [&](CPersistentAlignment& item) {
        for (std::int32_t index = 1; index <= item.CountChildren(); ++index) {
            CPersistentAlignment& child = *item.GetChild(index);
            if (child.CountChildren() > 0) {
                gather(child);
                continue;
            }
            std::string given;
            std::int16_t value = 0;
            child.GetLabel(&given, &value);
            labels[child.GetName()] = given;
        }
    };
    gather(*project->GetRootFolder());
    EXPECT_EQ(labels["sample1"], "") << readFile(log_);
    EXPECT_EQ(labels["sample2"], label);
    EXPECT_EQ(labels["sample3"], label);
}

// Copy is never offered in the table window, with samples selected or not: the window's Edit
// menu, walked with the arrow key, has no enabled Copy.
TEST_F(ReadweaverVarianceReports, TheTablesEditMenuNeverOffersCopy)
{
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "samples selected" : "nothing selected");
        if (selected) {
            ASSERT_NO_FATAL_FAILURE(selectSampleNames(0, 2));
        }
        ASSERT_TRUE(activate(table_, kTable));
        ASSERT_NO_FATAL_FAILURE(openMenu(kTable, "Edit"));
        std::string why;
        EXPECT_FALSE(walkMenuTo(log_, "Edit", "Copy", &why)) << "Copy is offered\n" << readFile(log_);
        const std::size_t closed = countOf(readFile(log_), "menu \"Edit\" closed");
        xdotool({"key", "Escape"});
        (void)waitForMore(log_, "menu \"Edit\" closed", closed, 50);
        ASSERT_TRUE(programIdleAfter(log_, "menu \"Edit\""));
    }
    quit();
}

// Get Info in the menu with every sample selected (the first name clicked, the last one
// shift-clicked): an info window for each, without the question that more than three items would
// bring.
TEST_F(ReadweaverVarianceReports, GetInfoInTheSamplesMenuOpensAWindowForEachSelectedSample)
{
    ASSERT_NO_FATAL_FAILURE(selectSampleNames(0, 2));
    const std::size_t asked = countOf(readFile(log_), "alert says");
    chooseFromSampleMenu(0, 1, "Get Info");
    for (const char* sample : {"sample1", "sample2", "sample3"})
        EXPECT_TRUE(waitForText(log_, std::string("shown \"Get Info - ") + sample + "\"")) << sample << "\n" << readFile(log_);
    EXPECT_EQ(countOf(readFile(log_), "alert says"), asked) << "three windows asked first\n" << readFile(log_);
    rootShot("variance-get-info-1");
    quit();
}

// The menu's two frequency reports go to the viewer for the clicked sample alone.
TEST_F(ReadweaverVarianceReports, TheSamplesMenusFrequencyReportsHoldThatSampleOnly)
{
    struct Case {
        int column, presses;
        const char* entry;
        const char* prefix;
        const char* sample; // as the report names it
        const char* other;
    };
    for (const Case& report : {Case{2, 2, "Base Frequency Report", "FrequencyDetailReport_", ">sample3<", "sample2"},
                               Case{1, 3, "Frequency Histogram Report", "FrequencyHistogramReport_", "<FrequencyHistogram> 1 7 sample2 ", "sample3"}}) {
        SCOPED_TRACE(report.entry);
        chooseFromSampleMenu(report.column, report.presses, report.entry);
        const fs::path written = waitForFileStartingWith(temporary_, report.prefix);
        ASSERT_FALSE(written.empty()) << readFile(log_);
        const std::string xml = readFile(written);
        EXPECT_NE(xml.find(std::string("<title>") + report.entry + "</title>"), std::string::npos) << xml.substr(0, 400);
        EXPECT_NE(xml.find(report.sample), std::string::npos) << xml;
        EXPECT_EQ(xml.find(report.other), std::string::npos) << "another sample is reported\n" << xml;
    }
    quit();
}

// The dialog's scope buttons, clicked as a person clicks them: with sample3's name clicked the
// dialog opens on "Selected Columns" and the text it saves holds sample3 only; "Whole Table"
// clicked in the same dialog puts sample2 back. With a position's row clicked it opens on
// "Selected Rows" and the text holds that position only.
TEST_F(ReadweaverVarianceReports, TheScopeButtonsChooseWhichSamplesTheSavedTextHolds)
{
    // The table's report saved as text with Return, once it is written.
    const auto savedReport = [&](const fs::path& saved) {
        xdotool({"key", "Return"});
        answerFileDialog(log_, "save", saved);
        for (int tries = 0; tries < 100 && readFile(saved).find("sample3") == std::string::npos; ++tries)
            std::this_thread::sleep_for(100ms);
        return readFile(saved);
    };
    ASSERT_TRUE(activate(table_, kTable));
    ASSERT_TRUE(clickAndWait(log_, kTable, kFirstSampleLeft + 2 * kSampleWidth + kSampleWidth / 2, kNamesMiddle));
    openReportsDialogOn(1, "Variance Table Report");
    rootShot("variance-scope-1");
    std::string text = savedReport(folder_ / "column.txt");
    EXPECT_NE(text.find("sample3"), std::string::npos) << text;
    EXPECT_EQ(text.find("sample2"), std::string::npos) << "a sample outside the selected column is reported\n" << text;

    // "Whole Table" (the first of the scope buttons, 20 to 250 across, 16 to 32 down).
    openReportsDialogOn(1, "Variance Table Report");
    ASSERT_TRUE(clickAndWait(log_, kDialog, 60, 24));
    rootShot("variance-scope-2");
    text = savedReport(folder_ / "whole.txt");
    EXPECT_NE(text.find("sample2"), std::string::npos) << text;
    EXPECT_NE(text.find("sample3"), std::string::npos) << text;
    EXPECT_NE(text.find("\n7\t"), std::string::npos) << text;

    // Position 14's row clicked in the positions column (its second row, 16 high from 120 down):
    // the dialog opens on "Selected Rows" and the text holds that row only.
    ASSERT_TRUE(activate(table_, kTable));
    ASSERT_TRUE(clickAndWait(log_, kTable, 32, 120 + 16 + 8));
    openReportsDialogOn(1, "Variance Table Report");
    rootShot("variance-scope-3");
    text = savedReport(folder_ / "row.txt");
    EXPECT_NE(text.find("\n14\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n7\t"), std::string::npos) << "a position outside the selected row is reported\n" << text;

    // Over the selected row the pop-up holds two formats; Variance Detail Report, its second,
    // stays chosen when "Whole Table" is clicked, so Return (Report, the default button once no
    // text can be made) shows the detail report of the whole table, not the table as text.
    openReportsDialogOn(2, "Variance Detail Report");
    ASSERT_TRUE(clickAndWait(log_, kDialog, 60, 24));
    rootShot("variance-scope-4");
    xdotool({"key", "Return"});
    const fs::path detail = waitForFileStartingWith(temporary_, "VarianceDetailReport_");
    ASSERT_FALSE(detail.empty()) << readFile(log_);
    EXPECT_TRUE(windowGone(kDialog)) << readFile(log_);
    for (const auto& entry : fs::directory_iterator(temporary_))
        EXPECT_NE(entry.path().filename().string().rfind("VarianceTable_", 0), 0u) << "the table's report was made too";
    quit();
}

// Four samples: sample4 differs from sample1 at 3 (G to T).
class ReadweaverVarianceFourSamples : public ReadweaverVarianceReports {
protected:
    std::vector<PlacedRead> samples() const override
    {
        std::vector<PlacedRead> reads = ReadweaverVarianceReports::samples();
        reads.push_back({"sample4", "ACTTACGTTTGACCA"});
        return reads;
    }
};

// Get Info over four selected samples asks first ("Open Windows", the question with its "Don't
// show this again" box): Cancel opens nothing, Open an info window for each.
TEST_F(ReadweaverVarianceFourSamples, GetInfoForFourSamplesAsksFirst)
{
    const std::string question = "Open Windows";
    // Get Info from the samples' menu, then the question's button at `h` in its content (Cancel
    // 265, Open 365, 100 down), once the program has handled the click.
    const auto getInfoAnswering = [&](int h, const std::string& shot) {
        const std::size_t asked = countOf(readFile(log_), "shown \"" + question + "\"");
        chooseFromSampleMenu(0, 1, "Get Info");
        ASSERT_TRUE(waitForMore(log_, "shown \"" + question + "\"", asked)) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(question), question));
        rootShot(shot);
        const std::size_t mark = logMark(log_);
        clickAt(question, h, 100);
        ASSERT_TRUE(programTookInput(log_, mark, "mouse down at ", " in \"" + question + "\""));
        ASSERT_TRUE(windowGone(question)) << readFile(log_);
    };
    ASSERT_NO_FATAL_FAILURE(selectSampleNames(0, 3));
    ASSERT_NO_FATAL_FAILURE(getInfoAnswering(265, "variance-get-info-4-1"));
    EXPECT_EQ(countOf(readFile(log_), "shown \"Get Info - "), 0u) << "Cancel opened windows\n" << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(getInfoAnswering(365, "variance-get-info-4-2"));
    for (const char* sample : {"sample1", "sample2", "sample3", "sample4"})
        EXPECT_TRUE(waitForText(log_, std::string("shown \"Get Info - ") + sample + "\"")) << sample << "\n" << readFile(log_);
    rootShot("variance-get-info-4-3");
    quit();
}

} // namespace
