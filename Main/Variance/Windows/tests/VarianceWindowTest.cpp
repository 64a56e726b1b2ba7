// The variance table window over a real contig: the grids' cells (names with their help tags,
// counts per sequence and per position, positions with their reference bases, the bases), the
// description as the window shows it, sorting by the table's buttons, the selection handed to the
// adapter, removing columns, the "No Differences" message, the window closing with the project,
// and the manager that keeps one bases table open (replacing it for the same comparison, asking
// for another).
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/VarianceDoc.h"
#include "Main/Variance/Windows/VarianceTable.h"
#include "Main/Variance/Windows/VarianceTableAdapters.h"
#include "Main/Variance/Windows/VarianceTableExportDialog.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/Framework/CApplication.h"
#include "Main/UIExtensions/EnhancedControls.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/ModelBound/CTableHeaders.h"
#include "Main/Variance/tests/ReportTestSupport.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using namespace VarianceTest;

CAlignmentList Reads(const Table& table)
{
    CAlignmentList list;
    for (std::size_t i = 1; i < table.items.size(); ++i)
        list.Append(table.items[i].Get());
    return list;
}

// Every question the responder logged, one a line.
std::string Asked()
{
    std::string text;
    for (const std::string& line : Platform::ResponderLog())
        text += line + "\n";
    return text;
}

// The cells of a grid, row by row, "|" between columns.
std::vector<std::string> Cells(const CDataAdapter& adapter)
{
    std::vector<std::string> rows;
    for (std::int16_t row = 0; row < adapter.GetRowCount(); ++row) {
        std::string line;
        for (std::int16_t column = 0; column < adapter.GetColumnCount(); ++column)
            line += (column ? "|" : "") + adapter.GetCellText({row, column});
        rows.push_back(line);
    }
    return rows;
}

TEST(VarianceTableAdapters, CellsOfTheFiveGrids)
{
    Table table = TwoSamples();
    // The names are taken when the columns are made.
    table.items[2]->SetLabel("Batch 7", 2, false);
    table.adapter = std::make_unique<CVarianceAdapter>(*table.collection);
    CVTColumnHeaderAdapter names(*table.adapter);
    CVTColumnFooterAdapter sequenceCounts(*table.adapter);
    CVTBasesRowHeaderAdapter positions(*table.adapter);
    CVTRowFooterAdapter positionCounts(*table.adapter);
    CVTBasesMainTableAdapter bases(*table.adapter);

    EXPECT_EQ(Cells(names), std::vector<std::string>{"s1|s2"});
    const std::vector<std::string> rows = Cells(positions);
    ASSERT_EQ(rows.size(), std::size_t(table.adapter->GetPositionCount()));
    // s1 differs at 3 and 17, s2 has an insertion at 10.1 and a deletion at 13; the insertion
    // column has no reference base, so its cell is empty.
    EXPECT_EQ(rows, (std::vector<std::string>{"3|G", "10.1|", "13|A", "17|A"}));

    // Counts: each row's count is the number of sequences that differ there; each column's the
    // differences of that sequence; the bases grid holds a letter where a sequence differs.
    const std::vector<std::string> grid = Cells(bases);
    const std::vector<std::string> perRow = Cells(positionCounts);
    for (std::size_t row = 0; row < grid.size(); ++row) {
        const std::string& cells = grid[row];
        const int filled = int(cells.front() != '|') + int(cells.back() != '|');
        EXPECT_EQ(perRow[row], std::to_string(filled)) << rows[row] << ": " << cells;
    }
    EXPECT_EQ(Cells(sequenceCounts),
              std::vector<std::string>{std::to_string(table.adapter->GetSequenceDifferenceCount(0)) + "|" +
                                       std::to_string(table.adapter->GetSequenceDifferenceCount(1))});

    // Help tags: two lines, three with a label.
    const CSequenceInfo& first = table.adapter->GetSequenceInfo(0);
    EXPECT_EQ(names.GetHelpText({0, 0}), "s1\r" + first.contentsText + ", " + first.kindText);
    const std::string labelled = names.GetHelpText({0, 1});
    EXPECT_EQ(std::count(labelled.begin(), labelled.end(), '\r'), 2) << labelled;
    EXPECT_EQ(labelled.substr(labelled.rfind('\r') + 1), "Batch 7");

    // A change of the comparison reaches every grid that is still open, and no grid that closed.
    int told = 0;
    names.AddListener([&told] { ++told; });
    {
        CVTRowFooterAdapter closed(*table.adapter);
        closed.AddListener([] { FAIL() << "a closed grid was told"; });
    }
    table.adapter->SortPositionsByCount(true);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(FormatCount(-3), "-3");
}

class VarianceWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        CVarianceReviewMgr::Instance().SetOwners(app, &project);
    }
    void TearDown() override
    {
        if (VarianceDoc* open = CVarianceReviewMgr::Instance().GetBasesTable())
            open->RequestClose(false);
        CVarianceReviewMgr::Instance().askToReplace = nullptr;
        CVarianceReviewMgr::Instance().SetOwners(nullptr, nullptr);
        ThePreferenceTable().SetUserStore(nullptr);
        stopApplication();
    }
    // What the window draws, kept as a picture where RW_SCREENSHOT_DIR says.
    std::vector<std::string> Drawn(CWindow* window, const std::string& picture)
    {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 1000, 1000});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        screen.clear();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR"))
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + picture));
        return screen.texts();
    }

    CCollaborator project; // stands for the project document: it announces its closing
    std::unique_ptr<ExtendedAttributeStore> store;
};

TEST_F(VarianceWindow, ShowsTheComparisonAndDescribesIt)
{
    Table table = TwoSamples();
    table.items[0]->Rename("ref <1> & co", false);
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    ASSERT_NE(document, nullptr);
    Str255 title{};
    document->GetWindow()->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Compare Bases to Reference Sequence");
    EXPECT_EQ(document->GetShownDescription(),
              "<html><div><b>Description:</b> 2 sequences compared to Reference ref &lt;1&gt; &amp; co of contig Contig[0001].</div>"
              "<div><b>Comparison Range:</b> Unfiltered</div><div><b>Base Positions:</b> " +
                  FormatRangeListText(document->GetAdapter()->GetCollection().GetBaseRanges(), 1, true) +
                  "</div><div><b>Display Options:</b> Large gap insertions (10 or more bases) included.  Matches to ambiguous "
                  "reference positions excluded.</div></html>");

    const std::vector<std::string> drawn = Drawn(document->GetWindow(), "variance-table-window.png");
    for (const char* text : {"s1", "s2", "Reference", "Review", "Refresh", "17", "10.1"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text << " not drawn; drawn: " << ::testing::PrintToString(drawn);

    // The title button sorts by position: descending, ascending, descending.
    VarianceTableBase* pane = document->GetTable();
    CVarianceAdapter& adapter = pane->GetAdapter();
    auto firstPosition = [&] { return adapter.GetPosition(0); };
    auto lastPosition = [&] { return adapter.GetPosition(adapter.GetPositionCount() - 1); };
    for (int press = 0; press < 3; ++press) {
        document->HandleCommand(pane->GetTitleButton()->GetClickCommand());
        if (press == 1)
            EXPECT_LT(firstPosition(), lastPosition()) << "press " << press;
        else
            EXPECT_GT(firstPosition(), lastPosition()) << "press " << press;
    }
    EXPECT_EQ(pane->GetRowHeader()->GetCellText(Cell{0, 0}), adapter.GetPositionText(0)) << "the row header follows the sort";

    // Whole rows win over whole columns in the adapter's selection; columns alone go there.
    pane->GetDataTable()->SelectRow(0, false);
    pane->GetDataTable()->SelectRow(2, true);
    pane->GetDataTable()->SelectColumn(1, true);
    pane->SyncSelectionToAdapter();
    EXPECT_EQ(adapter.selectedPositions(), (std::vector<std::int32_t>{0, 2}));
    EXPECT_FALSE(adapter.HasSingleSequenceSelected());
    pane->ClearSelection();
    pane->GetDataTable()->SelectColumn(1, false);
    pane->SyncSelectionToAdapter();
    EXPECT_TRUE(adapter.selectedPositions().empty());
    EXPECT_TRUE(adapter.HasSingleSequenceSelected());

    // Removing the selected column leaves one sequence, and the description says so.
    document->HandleCommand(cmdVarianceRemoveColumns);
    EXPECT_EQ(document->GetAdapter()->GetSequenceCount(), 1);
    EXPECT_NE(document->GetShownDescription().find("1 sequence compared"), std::string::npos) << document->GetShownDescription();
    EXPECT_EQ(pane->GetColumnHeader()->GetCellText(Cell{0, 0}), "s1");

    // The project closing closes the window and empties the manager's slot.
    project.NotifyObservers(10072, nullptr);
    EXPECT_FALSE(manager.HasBasesTable());
}

TEST_F(VarianceWindow, AnEqualComparisonShowsNoDifferences)
{
    Table table("ACGTACGTAC", {{"ACGTACGTAC", 0}});
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(0, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    VarianceTableBase* pane = document->GetTable();
    EXPECT_TRUE(pane->IsShowingMessage());
    EXPECT_FALSE(pane->GetDataTable()->IsVisible());
    const std::vector<std::string> drawn = Drawn(document->GetWindow(), "variance-table-empty.png");
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "No Differences"), drawn.end()) << ::testing::PrintToString(drawn);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "0"), drawn.end()) << "the corner's total";
    EXPECT_NE(document->GetShownDescription().find("1 sequence compared to consensus of contig Contig[0001]."), std::string::npos);

    // The Review box on an empty table says why and stays cleared.
    Platform::SetResponderScript("alert * -> 1\n");
    document->HandleCommand(cmdVarianceReview);
    EXPECT_NE(Asked().find("The table cannot be reviewed. The table is empty."), std::string::npos) << Asked();
}

TEST_F(VarianceWindow, OneBasesTableIsKept)
{
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    std::vector<std::string> asked;
    bool answer = false;
    manager.askToReplace = [&](const std::string& question) {
        asked.push_back(question);
        return answer;
    };
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* first = manager.GetBasesTable();

    // The same comparison: replaced without a question.
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    EXPECT_TRUE(asked.empty());
    VarianceDoc* second = manager.GetBasesTable();
    EXPECT_NE(second, nullptr);
    (void)first;

    // Another comparison: asked; No keeps the open table.
    EXPECT_FALSE(manager.OpenTable(0, Reads(table), false, false));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "You already have a variance table open. Do you wish to close it and create a new one based on the current selection?");
    EXPECT_EQ(manager.GetBasesTable(), second);
    EXPECT_EQ(manager.GetBasesTable()->GetComparisonKind(), 1);
    answer = true;
    EXPECT_TRUE(manager.OpenTable(0, Reads(table), false, false));
    EXPECT_EQ(manager.GetBasesTable()->GetComparisonKind(), 0);
    EXPECT_EQ(ReplaceTableQuestion(true, true),
              "You already have a translation variance table open. Do you wish to close it and create a new one based on the current data?");

    // A comparison that cannot be made says why and leaves no window.
    manager.GetBasesTable()->RequestClose(false);
    HXCounted<CPersistentAlignment> loose = ContigTest::ItemOf("ACGT");
    CAlignmentList outside;
    outside.Append(loose.Get());
    Platform::SetResponderScript("alert * -> 1\n");
    EXPECT_FALSE(manager.OpenTable(1, outside, false, false));
    EXPECT_FALSE(manager.HasBasesTable());
    EXPECT_NE(Asked().find("There is no reference sequence defined."), std::string::npos) << Asked();
}


// The reports dialog: the scope follows the table's selection (one column: the selected columns;
// a row: the selected rows with the two-entry menu), Report writes the chosen report into the
// temporary folder and hands it to the viewer, the kind used is remembered, and the window's
// Reports button runs the dialog modally.
TEST_F(VarianceWindow, TheReportsDialogWritesTheChosenReportForTheViewer)
{
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    VarianceTableBase* pane = document->GetTable();
    std::vector<std::string> sent;
    ReportViewerCalls viewer;
    viewer.launch = [] { return OSErr(noErr); };
    viewer.setFront = [](const ProcessSerialNumber&) { return OSErr(noErr); };
    viewer.send = [&](const Path& path) {
        std::ifstream in(path.utf8(), std::ios::binary);
        sent.push_back(path.utf8() + "\n" + std::string(std::istreambuf_iterator<char>(in), {}));
        return true;
    };
    viewer.alert = [](const std::string& text) { ADD_FAILURE() << text; };
    SetReportViewerCalls(viewer);

    // One column selected: the selected columns, the full menu.
    pane->GetDataTable()->SelectColumn(1, false);
    {
        CVarianceTableExportDoc reports(app, nullptr, document->GetTitle(), 1, *document->GetAdapter());
        EXPECT_EQ(reports.GetMode(), 2);
        CPopUpMenuExt* menu = reports.GetExportDialog()->GetFormatMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->CountItems(), 4);
        EXPECT_EQ(reports.SelectedKind(), kVarianceTableReportKind);
        // Shown and brought in front by the modal run otherwise.
        reports.GetExportDialog()->Show();
        reports.GetExportDialog()->Select();
        const std::vector<std::string> drawn = Drawn(reports.GetExportDialog(), "variance-reports-dialog.png");
        for (const char* text : {"Whole Table", "Selected Columns", "Selected Rows", "Variance Table Report", "Report", "Save as Text"})
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text << ": " << ::testing::PrintToString(drawn);
        reports.HandleCommand(cmdShowReport);
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("/VarianceTable_"), std::string::npos) << sent[0].substr(0, 200);
    EXPECT_NE(sent[0].find("<title>Variance Table Report</title>"), std::string::npos);
    EXPECT_NE(sent[0].find(">s2<"), std::string::npos) << "the selected column";
    EXPECT_EQ(sent[0].find(">s1<"), std::string::npos) << "only the selected column";
    EXPECT_EQ(ThePreferenceTable().GetInteger("VarianceTableExportFormat"), kVarianceTableReportKind);

    // A row selected: the selected rows; the detail report is entry 2 of the short menu.
    pane->ClearSelection();
    pane->GetDataTable()->SelectRow(0, false);
    {
        CVarianceTableExportDoc reports(app, nullptr, document->GetTitle(), 1, *document->GetAdapter());
        EXPECT_EQ(reports.GetMode(), 1);
        CPopUpMenuExt* menu = reports.GetExportDialog()->GetFormatMenu();
        EXPECT_EQ(menu->CountItems(), 2);
        menu->SetValue(2);
        EXPECT_EQ(reports.SelectedKind(), kDetailReportKind);
        // Back to the whole table: the detail report stays chosen, as entry 3.
        reports.HandleCommand(cmdWholeTableMode);
        EXPECT_EQ(menu->CountItems(), 4);
        EXPECT_EQ(menu->GetValue(), 3);
        EXPECT_EQ(reports.SelectedKind(), kDetailReportKind);
        // The detail report has no text form: the dialog says so and stays.
        Platform::SetResponderScript("alert * -> 1\n");
        reports.HandleCommand(cmdSaveReportText);
        EXPECT_NE(Asked().find("Copy as Text and Save as Text are not supported for this report format."), std::string::npos) << Asked();
        reports.HandleCommand(cmdShowReport);
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("/VarianceDetailReport_"), std::string::npos) << sent[1].substr(0, 200);
    EXPECT_NE(sent[1].find("<title>Variance Detail Report</title>"), std::string::npos);
    EXPECT_EQ(ThePreferenceTable().GetInteger("VarianceTableExportFormat"), kDetailReportKind);

    // The window's Reports button: the dialog opens with the kind last used and Report writes it.
    pane->ClearSelection();
    // Return presses the default button, which is Report for the detail report.
    EventRecord key{};
    key.what = keyDown;
    key.message = 13;
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    document->HandleCommand(cmdVarianceReports);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[2].find("/VarianceDetailReport_"), std::string::npos) << sent[2].substr(0, 200);
    SetReportViewerCalls({});
}

} // namespace
