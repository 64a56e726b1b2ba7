// The variance table window over a real contig: the grids' cells (names with their help tags,
// counts per sequence and per position, positions with their reference bases, the bases), the
// description as the window shows it, sorting by the table's buttons, the selection handed to the
// adapter, removing columns, the "No Differences" message, the window closing with the project,
// and the manager that keeps one bases table open (replacing it for the same comparison, asking
// for another).
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/TranslationComparisonDoc.h"
#include "Main/Variance/Windows/TranslationComparisonExportDialog.h"
#include "Main/Variance/Windows/VarianceDoc.h"
#include "Main/Variance/Windows/VarianceTable.h"
#include "Main/Variance/Windows/VarianceTableAdapters.h"
#include "Main/Variance/Windows/VarianceTableExportDialog.h"
#include "Main/Variance/Windows/VarianceTableFilterDialog.h"
#include "Main/Chromatograms/CMultiTraceDoc.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/ContigEditorWindows.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Reports/ReportProjectName.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/Framework/CApplication.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Main/UIExtensions/ModelBound/CTableHeaders.h"
#include "Main/Variance/tests/ReportTestSupport.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/BaseComposition.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/ToolFrontEnds/Services/BlastSearch.h"
#include "Main/Framework/tests/ClickItem.h"
#include "Platform/Events.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <array>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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
        if (VarianceDoc* open = CVarianceReviewMgr::Instance().GetTranslatedTable())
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
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + picture));
        }
        return screen.texts();
    }

    // A report handed to the viewer: where it was written and what the file held then.
    struct SentReport {
        std::string path;
        std::string text;
    };
    // The viewer takes the reports into sent and is never started; an alert it would show fails
    // the test. SetReportViewerCalls({}) lets go of it. The file, written to the system's
    // temporary folder for the viewer, goes once it has been read, as the viewer's would.
    static void CatchReportsFor(std::vector<SentReport>& sent)
    {
        ReportViewerCalls viewer;
        viewer.launch = [] { return OSErr(noErr); };
        viewer.setFront = [](const ProcessSerialNumber&) { return OSErr(noErr); };
        viewer.send = [&sent](const Path& path) {
            {
                std::ifstream in(path.utf8(), std::ios::binary);
                sent.push_back({path.utf8(), std::string(std::istreambuf_iterator<char>(in), {})});
            }
            std::error_code ignored;
            std::filesystem::remove(path.utf8(), ignored);
            return true;
        };
        viewer.alert = [](const std::string& text) { ADD_FAILURE() << text; };
        SetReportViewerCalls(viewer);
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
    CVarianceAdapter& adapter = *document->GetAdapter();
    auto firstPosition = [&] { return adapter.GetPosition(0); };
    auto lastPosition = [&] { return adapter.GetPosition(adapter.GetPositionCount() - 1); };
    CWindow* tableWindow = document->GetWindow();
    if (!tableWindow->IsVisible())
        tableWindow->Show();
    EventRecord pending{};
    if (!tableWindow->IsActive()) {
        tableWindow->Select();
        for (int round = 0; round < 50 && EventAvail(everyEvent, &pending); ++round)
            gApplication->ProcessOneEvent();
    }
    for (int press = 0; press < 3; ++press) {
        // Pressed with the mouse: the press and the release reach the button through the window.
        ASSERT_NO_FATAL_FAILURE(PostClick(pane->GetTitleButton()));
        for (int round = 0; round < 50 && EventAvail(everyEvent, &pending); ++round)
            gApplication->ProcessOneEvent();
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
    EXPECT_NE(Asked().find("The table cannot be reviewed, because:  The table is empty."), std::string::npos) << Asked();
}

// Each kind of table keeps its window's rectangle between sessions: a window moved and sized
// keeps it when it closes, the next window of that kind opens there, the other kind does not,
// and a kept rectangle that lies on no screen is not used.
TEST_F(VarianceWindow, EachKindOfTableOpensWhereItsLastWindowClosed)
{
    Table table("ATGAAACCCGGGTTT", {{"ATGAAACTCGGGTTT", 0}, {"ATGAAGCCCGGGTGT", 0}});
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    auto contentOf = [](VarianceDoc* document) {
        Rect frame{};
        GetWindowBounds(document->GetWindow()->GetMacWindow(), kWindowContentRgn, &frame);
        return std::array<SInt16, 4>{frame.top, frame.left, frame.bottom, frame.right};
    };
    struct Kind {
        const char* name;
        bool translated;
        const char* key;
        VarianceDoc* (CVarianceReviewMgr::*slot)() const;
    };
    const Kind kinds[] = {{"bases", false, "VarianceBasesSolo", &CVarianceReviewMgr::GetBasesTable},
                          {"translated", true, "TranslationSolo", &CVarianceReviewMgr::GetTranslatedTable}};
    for (const Kind& kind : kinds) {
        ASSERT_TRUE(manager.OpenTable(1, Reads(table), kind.translated, false)) << kind.name;
        VarianceDoc* first = (manager.*kind.slot)();
        const std::array<SInt16, 4> ownPlace = contentOf(first);
        first->RequestClose(false);
        EXPECT_FALSE(store->Has(kind.key)) << kind.name << ": a window left where it opened keeps nothing";

        ASSERT_TRUE(manager.OpenTable(1, Reads(table), kind.translated, false)) << kind.name;
        VarianceDoc* second = (manager.*kind.slot)();
        second->GetWindow()->MoveTo(70, 90);
        second->GetWindow()->ChangeSize(500, 300);
        const std::array<SInt16, 4> moved = contentOf(second);
        second->RequestClose(false);
        EXPECT_TRUE(store->Has(kind.key)) << kind.name;

        ASSERT_TRUE(manager.OpenTable(1, Reads(table), kind.translated, false)) << kind.name;
        VarianceDoc* third = (manager.*kind.slot)();
        EXPECT_EQ(contentOf(third), moved) << kind.name;
        third->RequestClose(false);

        const Rect offScreen{-10000, -10000, -500, -500};
        ThePreferenceTable().SetRecord(kind.key, &offScreen, sizeof offScreen);
        ASSERT_TRUE(manager.OpenTable(1, Reads(table), kind.translated, false)) << kind.name;
        VarianceDoc* fourth = (manager.*kind.slot)();
        EXPECT_EQ(contentOf(fourth), ownPlace) << kind.name << ": off every screen";
        fourth->RequestClose(false);
    }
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
    std::vector<SentReport> sent;
    CatchReportsFor(sent);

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
    EXPECT_NE(sent[0].path.find("/VarianceTable_"), std::string::npos) << sent[0].path;
    EXPECT_NE(sent[0].text.find("<title>Variance Table Report</title>"), std::string::npos);
    EXPECT_NE(sent[0].text.find(">s2<"), std::string::npos) << "the selected column";
    EXPECT_EQ(sent[0].text.find(">s1<"), std::string::npos) << "only the selected column";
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
    EXPECT_NE(sent[1].path.find("/VarianceDetailReport_"), std::string::npos) << sent[1].path;
    EXPECT_NE(sent[1].text.find("<title>Variance Detail Report</title>"), std::string::npos);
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
    EXPECT_NE(sent[2].path.find("/VarianceDetailReport_"), std::string::npos) << sent[2].path;
    SetReportViewerCalls({});
}

// The translated table over a contig with planted codon changes against its reference sequence
// (M K P G F): s1 changes codon 3 (CCC to CTC, P to L); s2 changes codon 2 without changing its
// amino acid (AAA to AAG) and codon 5 (TTT to TGT, F to C). Only amino-acid positions 3 and 5 are
// rows; at each the other sample keeps its codon in grey; the row header shows the base position
// above the amino-acid position; the counts, the window's description, its reports dialog (scope
// by selection, Copy with carriage returns, Save as Text under the mode's name) and its button to
// the bases table over the same data all follow.
TEST_F(VarianceWindow, TheTranslatedTableShowsTheChangedCodonsOnly)
{
    Table table("ATGAAACCCGGGTTT", {{"ATGAAACTCGGGTTT", 0}, {"ATGAAGCCCGGGTGT", 0}});
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), true, false));
    EXPECT_FALSE(manager.HasBasesTable()) << "the translated table has its own slot";
    auto* document = dynamic_cast<TranslationComparisonDoc*>(manager.GetTranslatedTable());
    ASSERT_NE(document, nullptr);
    Str255 title{};
    document->GetWindow()->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Compare Translation to Reference Sequence");

    VarianceTableBase* pane = document->GetTable();
    const std::int16_t style = GetAminoAcidNameStyle();
    const auto cell = [style](const std::string& codon, const std::string& oneLetter, const std::string& threeLetters) {
        return codon + "\r" + (style == 3 ? threeLetters : oneLetter);
    };
    EXPECT_EQ(Cells(*pane->GetDataTable()->GetAdapter()),
              (std::vector<std::string>{cell("CTC", "L", "Leu") + "|" + cell("CCC", "P", "Pro"),
                                        cell("TTT", "F", "Phe") + "|" + cell("TGT", "C", "Cys")}));
    EXPECT_EQ(Cells(*pane->GetRowHeader()->GetAdapter()),
              (std::vector<std::string>{TranslationPositionLabel(CPosition{7}, CPosition{3}) + "|" + cell("CCC", "P", "Pro"),
                                        TranslationPositionLabel(CPosition{13}, CPosition{5}) + "|" + cell("TTT", "F", "Phe")}));
    EXPECT_EQ(Cells(*pane->GetRowFooter()->GetAdapter()), (std::vector<std::string>{"\r1", "\r1"}));
    EXPECT_EQ(Cells(*pane->GetColumnFooter()->GetAdapter()), std::vector<std::string>{"1|1"});
    EXPECT_EQ(pane->GetRowHeader()->GetDefaultRowHeight(), TranslationComparisonTable::kRowHeight);
    auto* grid = dynamic_cast<CVarianceDataAdapter*>(pane->GetDataTable()->GetAdapter());
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->IsAgreeing({0, 0}));
    EXPECT_TRUE(grid->IsAgreeing({0, 1})) << "s2 keeps the reference's codon at position 3";
    EXPECT_TRUE(grid->IsAgreeing({1, 0}));
    EXPECT_FALSE(grid->IsAgreeing({1, 1}));
    EXPECT_NE(document->GetShownDescription().find("<b>Amino Acid Positions:</b> 1..5"), std::string::npos)
        << document->GetShownDescription();

    const std::vector<std::string> drawn = Drawn(document->GetWindow(), "translated-variance-table.png");
    for (const char* text : {"s1", "s2", "Reference", "CTC", "TGT", "Translation Range...", "Variance Table"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text << " not drawn; drawn: " << ::testing::PrintToString(drawn);

    // The reports dialog: nothing selected, the whole table; a column, the selected columns; a
    // row, the selected rows and the set's file name.
    {
        TranslationComparisonExportDoc reports(app, nullptr, document->GetTitle(), 1, *document->GetTranslationAdapter());
        EXPECT_EQ(reports.GetMode(), 0);
        reports.GetExportDialog()->Show();
        reports.GetExportDialog()->Select();
        const std::vector<std::string> shown = Drawn(reports.GetExportDialog(), "translated-reports-dialog.png");
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Translated Variance Table Report"), shown.end()) << ::testing::PrintToString(shown);
        const std::string whole = reports.ClipboardText();
        EXPECT_EQ(whole.find('\n'), std::string::npos);
        EXPECT_NE(whole.find("CTC"), std::string::npos) << whole;
        EXPECT_NE(whole.find("TGT"), std::string::npos) << whole;
    }
    pane->GetDataTable()->SelectColumn(1, false);
    {
        TranslationComparisonExportDoc reports(app, nullptr, document->GetTitle(), 1, *document->GetTranslationAdapter());
        EXPECT_EQ(reports.GetMode(), 2);
        const std::string columns = reports.ClipboardText();
        EXPECT_NE(columns.find("s2"), std::string::npos) << columns;
        EXPECT_EQ(columns.find("CTC"), std::string::npos) << "s1's codon is outside the selection: " << columns;
    }
    pane->ClearSelection();
    pane->GetDataTable()->SelectRow(1, false);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rw-translated-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        TranslationComparisonExportDoc reports(app, nullptr, document->GetTitle(), 1, *document->GetTranslationAdapter());
        EXPECT_EQ(reports.GetMode(), 1);
        const std::string rows = reports.ClipboardText();
        EXPECT_NE(rows.find("TGT"), std::string::npos) << rows;
        EXPECT_EQ(rows.find("CTC"), std::string::npos) << "row 3 is outside the selection: " << rows;
        Platform::SetResponderScript("save dialog -> " + (folder / "rows").string() + "\n");
        reports.HandleCommand(cmdSaveReportText);
    }
    std::ifstream saved(folder / "rows.txt", std::ios::binary);
    const std::string savedText{std::istreambuf_iterator<char>(saved), {}};
    EXPECT_NE(savedText.find("TGT"), std::string::npos) << savedText;
    EXPECT_NE(savedText.find('\n'), std::string::npos) << "the file keeps its line feeds";
    EXPECT_EQ(TranslatedReportFileName(1, "261218-0700"), "TranslatedVarianceSet_261218-0700.txt");
    EXPECT_EQ(TranslatedReportFileName(2, "261218-0700"), "TranslatedVarianceTable_261218-0700.txt");
    std::filesystem::remove_all(folder);

    // Printing explains Save as Text and opens the reports dialog, whose default button is Save as
    // Text; a cancelled save panel writes nothing and still closes the dialog.
    Platform::SetResponderScript("alert * -> 1\nsave dialog -> cancel\n");
    EventRecord key{};
    key.what = keyDown;
    key.message = 13;
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    document->HandleCommand(9);
    EXPECT_NE(Asked().find("The Save as Text button on the Translated Variance Table Reports dialog"), std::string::npos) << Asked();

    // The button to the bases table opens it over the same comparison, beside this one.
    document->HandleCommand(cmdVarianceTranslated);
    ASSERT_TRUE(manager.HasBasesTable());
    EXPECT_EQ(manager.GetBasesTable()->GetComparisonKind(), 1);
    EXPECT_EQ(manager.GetBasesTable()->GetAdapter()->GetSequenceCount(), 2);
    EXPECT_EQ(manager.GetTranslatedTable(), document);

    // A comparison without a reference says why and leaves the open table alone.
    HXCounted<CPersistentAlignment> loose = ContigTest::ItemOf("ACGT");
    CAlignmentList outside;
    outside.Append(loose.Get());
    manager.askToReplace = [](const std::string&) { return true; };
    EXPECT_FALSE(manager.OpenTable(1, outside, true, false));
    EXPECT_NE(Asked().find("There is no reference sequence defined."), std::string::npos) << Asked();
    EXPECT_EQ(manager.GetTranslatedTable(), document);
}

// The Translation Range dialog over the reference's features: the key list puts "CDS" before
// "gene" and starts on it, its ranges are listed, and OK with a range restricts the next refresh
// to its codons (only the planted change inside it is left); a group of overlapping exons is
// refused with its message and changes nothing; a reference without features gets the message
// instead of the dialog.
TEST_F(VarianceWindow, TheTranslationRangeDialogRestrictsTheTable)
{
    Table table("ATGAAACCCGGGTTT", {{"ATGAAACTCGGGTTT", 0}, {"ATGAAGCCCGGGTGT", 0}});
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), true, false));
    auto* document = dynamic_cast<TranslationComparisonDoc*>(manager.GetTranslatedTable());
    ASSERT_NE(document, nullptr);

    Platform::SetResponderScript("alert * -> 1\n");
    document->HandleCommand(cmdTranslationRange);
    EXPECT_NE(Asked().find(NoFeaturesToFilterMessage(true)), std::string::npos) << Asked();

    auto annotate = [&](const std::string& key, const std::string& name, std::int32_t first, std::int32_t last) {
        HXCounted<CFeature> feature = table.items[0]->GetFeatureList()->NewFeature();
        feature->SetKeyByName(key);
        feature->SetName(name);
        feature->SetStart(first, false);
        feature->SetEnd(last, false);
    };
    annotate("gene", "whole", 0, 14);
    annotate("CDS", "tail", 9, 14);
    annotate("exon", "exon [1]", 0, 8);
    annotate("exon", "exon [2]", 6, 14);
    EXPECT_EQ(CollectFeatureKeyNames({table.items[0].Get()}), (std::vector<std::string>{"CDS", "exon", "gene"}));
    {
        VarianceTableFilterDoc filter(app, nullptr, *document->GetAdapterBase(), document->ChosenRanges(), document->RangeOptions(),
                                      1, 1);
        ASSERT_TRUE(filter.HasFeatureKeys());
        VarianceTableFilterDialog* dialog = filter.GetFilterDialog();
        EXPECT_EQ(dialog->GetKeyChooser()->GetSelectedKey()->GetName(), "CDS");
        ComparisonRangeTable* ranges = dialog->GetRangeTable();
        ASSERT_EQ(ranges->GetRowCount(), 1);
        EXPECT_EQ(ranges->CellText(0), "tail, 10..15");
        EXPECT_EQ(ranges->SelectedRows(), std::vector<long>{0});
        dialog->Show();
        dialog->Select();
        const std::vector<std::string> drawn = Drawn(dialog, "translation-range-dialog.png");
        for (const char* text : {"Translate Entire Sequence", "Filter Translation by:", "tail, 10..15"})
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text << ": " << ::testing::PrintToString(drawn);
        ClickItem(dialog, 6);
        EXPECT_TRUE(static_cast<CPane*>(ranges)->IsEnabled()) << "the filter's controls come on with its radio button";
        filter.HandleCommand(100);
    }
    ASSERT_EQ(document->GetChosenRanges().GetEntries().size(), 1u);
    document->HandleCommand(cmdVarianceRefresh);
    EXPECT_TRUE(document->GetTranslationOptions().filtered);
    VarianceTableBase* pane = document->GetTable();
    const std::vector<std::string> rows = Cells(*pane->GetDataTable()->GetAdapter());
    ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
    EXPECT_NE(rows[0].find("TGT"), std::string::npos) << rows[0];
    // The status line and the report name the range the table was built over.
    EXPECT_NE(document->GetShownDescription().find("<b>Comparison Range:</b> Filtered by tail</div>"), std::string::npos)
        << document->GetShownDescription();
    {
        TranslationComparisonExportDoc reports(app, nullptr, document->GetTitle(), 1, *document->GetTranslationAdapter());
        const std::string text = reports.ClipboardText();
        EXPECT_NE(text.find("Comparison Range:\tFiltered by tail\r"), std::string::npos) << text;
    }

    // Overlapping exons cannot be translated: refused, the choice kept, the dialog still open.
    {
        VarianceTableFilterDoc filter(app, nullptr, *document->GetAdapterBase(), document->ChosenRanges(), document->RangeOptions(),
                                      1, 1);
        EXPECT_EQ(filter.GetFilterDialog()->GetKeyChooser()->GetSelectedKey()->GetName(), "CDS") << "the choice is shown again";
        filter.GetFilterDialog()->GetKeyChooser()->SelectKey(&CFeatureManager::Instance().FindKey("exon"));
        ComparisonRangeTable* ranges = filter.GetFilterDialog()->GetRangeTable();
        ASSERT_EQ(ranges->GetRowCount(), 1);
        EXPECT_NE(ranges->HelpTextOfRow(0).find("This feature's ranges overlap."), std::string::npos) << ranges->HelpTextOfRow(0);
        filter.HandleCommand(100);
        EXPECT_NE(Asked().find("Your chosen feature's ranges overlap. They cannot be translated."), std::string::npos) << Asked();
        EXPECT_EQ(document->GetChosenRanges().GetEntries().front()->name, "tail");
        // Back to the whole sequence: the range table is disabled with the other filter controls,
        // as a pane, so that it is drawn dimmed (its SetEnabled once hid the pane's).
        ClickItem(filter.GetFilterDialog(), 5);
        EXPECT_FALSE(static_cast<CPane*>(ranges)->IsEnabled());
        EXPECT_FALSE(ranges->IsEnabled());
        filter.HandleCommand(100);
    }
    EXPECT_TRUE(document->GetChosenRanges().GetEntries().empty());
    document->HandleCommand(cmdVarianceRefresh);
    EXPECT_FALSE(document->GetTranslationOptions().filtered);
    EXPECT_EQ(Cells(*pane->GetDataTable()->GetAdapter()).size(), 2u);
}

// The bases table's Comparison Range: a gene over the reference's first five bases keeps only the
// planted difference at 3; its flanking bases widen the range to take in 10.1 and 13 but not 17.
TEST_F(VarianceWindow, TheComparisonRangeDialogRestrictsTheBasesTable)
{
    Table table = TwoSamples();
    HXCounted<CFeature> feature = table.items[0]->GetFeatureList()->NewFeature();
    feature->SetKeyByName("gene");
    feature->SetName("g1");
    feature->SetStart(0, false);
    feature->SetEnd(4, false);
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    auto positions = [&] {
        std::vector<std::string> texts;
        for (std::int32_t row = 0; row < document->GetAdapter()->GetPositionCount(); ++row)
            texts.push_back(document->GetAdapter()->GetPositionText(row));
        return texts;
    };
    ASSERT_EQ(positions(), (std::vector<std::string>{"3", "10.1", "13", "17"}));
    for (const std::int32_t flanking : {0, 10}) {
        VarianceTableFilterDoc filter(app, nullptr, *document->GetAdapterBase(), document->ChosenRanges(), document->RangeOptions(), 1,
                                      0);
        VarianceTableFilterDialog* dialog = filter.GetFilterDialog();
        EXPECT_EQ(dialog->GetKeyChooser()->GetSelectedKey()->GetName(), "gene");
        ASSERT_EQ(dialog->GetRangeTable()->GetRowCount(), 1);
        ClickItem(dialog, 6);
        EXPECT_EQ(dialog->GetRangeTable()->HelpTextOfRow(0), "g1: 1..5");
        auto* field = dynamic_cast<CIntegerText*>(dialog->FindSubviewByID(11));
        ASSERT_NE(field, nullptr);
        field->SetValue(flanking);
        filter.HandleCommand(100);
        document->HandleCommand(cmdVarianceRefresh);
        if (flanking == 0)
            EXPECT_EQ(positions(), std::vector<std::string>{"3"});
        else
            EXPECT_EQ(positions(), (std::vector<std::string>{"3", "10.1", "13"}));
    }
    EXPECT_NE(document->GetShownDescription().find("<b>Comparison Range:</b> Filtered by g1 plus 10 flanking bases</div>"),
              std::string::npos)
        << document->GetShownDescription();

    // The translated table opened with the same data starts over the same range (without the
    // flanking bases); the bases table opened back from it gets them again.
    document->HandleCommand(cmdVarianceTranslated);
    auto* translated = dynamic_cast<TranslationComparisonDoc*>(manager.GetTranslatedTable());
    ASSERT_NE(translated, nullptr);
    ASSERT_EQ(translated->GetChosenRanges().GetEntries().size(), 1u);
    EXPECT_EQ(translated->GetChosenRanges().GetEntries().front()->name, "g1");
    EXPECT_EQ(translated->GetRangeOptions().flankingBases, 0);
    EXPECT_TRUE(translated->GetTranslationOptions().filtered) << "the first run is restricted already";
    EXPECT_EQ(manager.GetStoredRange().flankingBases, 10);
    translated->HandleCommand(cmdVarianceTranslated);
    document = manager.GetBasesTable();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetRangeOptions().flankingBases, 10);
    EXPECT_EQ(positions(), (std::vector<std::string>{"3", "10.1", "13"})) << "restricted from the start";
}

} // namespace

namespace {

Rect ContentOf(CDocument* document)
{
    Rect rect{};
    GetDocumentContentRect(document, &rect);
    return rect;
}

Rect StructureOf(CDocument* document)
{
    Rect rect{};
    (void)GetWindowBounds(document->GetWindow()->GetMacWindow(), kWindowStructureRgn, &rect);
    return rect;
}

bool SameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Replacing the table under review by another comparison (Yes to the question) ends the review
// first: the editor goes with it and the new table is not reviewed.
TEST_F(VarianceWindow, ReplacingTheReviewedTableEndsTheReview)
{
    InstallContigEditorWindows();
    InstallMultiTraceWindow();
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    manager.askToReplace = [](const std::string&) { return true; };
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    manager.GetBasesTable()->HandleCommand(cmdVarianceReview);
    ASSERT_TRUE(manager.IsReviewing(0));
    ASSERT_NE(manager.GetReviewEditor(), nullptr);

    ASSERT_TRUE(manager.OpenTable(0, Reads(table), false, false));
    EXPECT_FALSE(manager.IsReviewing(0));
    EXPECT_EQ(manager.GetReviewEditor(), nullptr);
    manager.GetBasesTable()->RequestClose(false);
}

// Review beside the chromatograms: the editor opens on the selected cell's contig with the
// chromatogram window below it, both right of the table (the default layout); the layout is saved
// for one table (not for two) and brought back after the windows moved; a feature made at the
// reviewed position is undone from the table; ending the review closes both windows and puts the
// table back where it was.
TEST_F(VarianceWindow, ReviewShowsTheChromatogramsAndKeepsItsLayout)
{
    InstallContigEditorWindows();
    InstallMultiTraceWindow();
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    const Rect before = ContentOf(document);

    document->HandleCommand(cmdVarianceReview);
    ASSERT_TRUE(manager.IsReviewing(0));
    auto* editor = dynamic_cast<CConcensusDoc*>(manager.GetReviewEditor());
    ASSERT_NE(editor, nullptr);
    CDocument* traces = manager.GetChromatogramWindow();
    ASSERT_NE(traces, nullptr) << "the chromatogram window opens with the review";
    EXPECT_EQ(traces, CMultiTraceDoc::Current());

    // The default layout: the table at the screen's left below the menu bar, the editor 6 pixels
    // right of it, the chromatograms 6 pixels below the editor.
    const Rect screen = Platform::ScreenBounds();
    const Rect tableFrame = StructureOf(document), editorFrame = StructureOf(editor), tracesFrame = StructureOf(traces);
    EXPECT_EQ(tableFrame.left, screen.left);
    EXPECT_EQ(tableFrame.top, screen.top + Platform::kMenuBarHeight);
    EXPECT_EQ(editorFrame.left, tableFrame.right + 6);
    EXPECT_EQ(editorFrame.right, screen.right);
    EXPECT_EQ(tracesFrame.top, editorFrame.bottom + 6);
    EXPECT_EQ(tracesFrame.left, editorFrame.left);

    // Saving: the one-table layout only.
    EXPECT_TRUE(manager.CanSaveReviewLayout(CVarianceReviewMgr::cmdSaveOneTableLayout));
    EXPECT_FALSE(manager.CanSaveReviewLayout(CVarianceReviewMgr::cmdSaveTwoTableLayout));
    EXPECT_FALSE(manager.SaveReviewLayout(CVarianceReviewMgr::cmdSaveTwoTableLayout));
    // Somewhere else first, so that the saved layout differs from the default one.
    MoveWindow(editor->GetWindow()->GetMacWindow(), 300, 200, false);
    const Rect savedEditor = ContentOf(editor);
    ASSERT_TRUE(manager.SaveReviewLayout(CVarianceReviewMgr::cmdSaveOneTableLayout));
    Rect storedEditor{}, storedTraces{}, storedTable{};
    ThePreferenceTable().GetVarianceReviewLayout(storedEditor, storedTraces, storedTable);
    EXPECT_TRUE(SameRect(storedEditor, savedEditor));
    EXPECT_TRUE(SameRect(storedTraces, ContentOf(traces)));
    EXPECT_TRUE(SameRect(storedTable, ContentOf(document)));
    MoveWindow(editor->GetWindow()->GetMacWindow(), 50, 400, false);
    manager.ArrangeWindows();
    EXPECT_TRUE(SameRect(ContentOf(editor), savedEditor)) << "the saved layout is used";

    // A feature at the reviewed position, made and undone.
    CPersistentAlignment* sample = table.items[1].Get();
    const std::int32_t featuresBefore = sample->GetFeatureList() ? sample->GetFeatureList()->Size() : 0;
    ASSERT_TRUE(manager.CreateReviewFeature([](FeatureNamingRecord&) { return 100L; }));
    ASSERT_NE(sample->GetFeatureList(), nullptr);
    EXPECT_EQ(sample->GetFeatureList()->Size(), featuresBefore + 1);
    document->HandleCommand(cmdUndo);
    EXPECT_EQ(sample->GetFeatureList()->Size(), featuresBefore) << "undone from the table";
    EXPECT_FALSE(manager.CreateReviewFeature([](FeatureNamingRecord&) { return 0L; })) << "cancelled";

    // The chromatogram window closed during the review: Show Chromatogram brings it back.
    traces->RequestClose(false);
    ASSERT_EQ(manager.GetChromatogramWindow(), nullptr);
    ASSERT_TRUE(manager.IsReviewing(0)) << "the review goes on without its chromatograms";
    document->HandleCommand(cmdVarianceStep);
    EXPECT_NE(manager.GetChromatogramWindow(), nullptr);
    EXPECT_EQ(manager.GetReviewEditor(), editor) << "the same editor";

    // The Review box off: editor and chromatograms close, the table goes back.
    document->HandleCommand(cmdVarianceReview);
    EXPECT_FALSE(manager.IsReviewing(0));
    EXPECT_EQ(manager.GetReviewEditor(), nullptr);
    EXPECT_EQ(manager.GetChromatogramWindow(), nullptr);
    EXPECT_TRUE(SameRect(ContentOf(document), before));
    EXPECT_FALSE(manager.CanSaveReviewLayout(CVarianceReviewMgr::cmdSaveOneTableLayout));
}

// The reviewed cell stays marked while the user works in the contig editor and the table's window
// is inactive, and is marked once, not inverted back, when the table is in front again.
TEST_F(VarianceWindow, TheReviewedCellIsMarkedWhetherTheTableIsInFrontOrNot)
{
    InstallContigEditorWindows();
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    CSelectTable* grid = document->GetTable()->GetDataTable();
    grid->SelectCell(Cell{1, 1}, false, true);
    document->HandleCommand(cmdVarianceReview);
    ASSERT_TRUE(manager.IsReviewing(0));
    ASSERT_NE(manager.GetReviewEditor(), nullptr);
    const auto pump = [this] {
        EventRecord next{};
        for (int round = 0; round < 50 && EventAvail(everyEvent, &next); ++round)
            app->ProcessOneEvent();
    };
    // How many inversions cover the middle of the selected cell when the whole window is drawn.
    const auto inversionsOverSelection = [&](const char* picture) {
        Cell selected{0, 0};
        EXPECT_TRUE(grid->FindSelectedCell(true, &selected));
        grid->Prepare();
        LongRect cell{};
        grid->GetCellRect(selected, &cell);
        Rect global{};
        grid->FrameToGlobalRect(&cell, &global);
        const Point middle{SInt16((global.top + global.bottom) / 2), SInt16((global.left + global.right) / 2)};
        (void)Drawn(document->GetWindow(), picture);
        int inversions = 0;
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::InvertRect)
                for (const Rect& part : op.visible)
                    if (PtInRect(middle, &part))
                        ++inversions;
        return inversions;
    };
    // The review brings the table to the front last; the user then works in the editor.
    pump();
    manager.GetReviewEditor()->GetWindow()->Select();
    pump();
    ASSERT_FALSE(grid->IsActive()) << "the editor is in front";
    EXPECT_EQ(inversionsOverSelection("variance-review-table-behind.png"), 1);

    document->GetWindow()->Select();
    pump();
    ASSERT_TRUE(grid->IsActive());
    EXPECT_EQ(inversionsOverSelection("variance-review-table-in-front.png"), 1);
    document->HandleCommand(cmdVarianceReview);
}

// A review starts from the contig as it is now: a base changed in a sample after the table was
// built is a difference of the reviewed table; of several selected cells the first is reviewed,
// and stays selected where the new comparison puts its row.
TEST_F(VarianceWindow, AReviewComparesTheTableAgainFirst)
{
    InstallContigEditorWindows();
    InstallMultiTraceWindow();
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    const std::int32_t before = document->GetAdapter()->GetPositionCount();
    // s1's first base (reference A) becomes a C.
    const std::uint8_t c = 2;
    ASSERT_TRUE(table.items[1]->WriteBases(&c, 0, 1, false));
    CSelectTable* grid = document->GetTable()->GetDataTable();
    grid->SelectCell(Cell{1, 0}, false, true);
    grid->SelectCell(Cell{2, 1}, true, true);
    document->HandleCommand(cmdVarianceReview);
    ASSERT_TRUE(manager.IsReviewing(0));
    EXPECT_EQ(document->GetAdapter()->GetPositionCount(), before + 1) << "compared again";
    EXPECT_EQ(document->GetAdapter()->GetPositionText(0), "1") << "the new difference at position 1";
    // The first cell's position and sample stay selected: the new row above moved them down one.
    Cell cell{0, 0};
    ASSERT_TRUE(grid->FindSelectedCell(true, &cell));
    EXPECT_EQ(cell.v, 2);
    EXPECT_EQ(cell.h, 0);
    EXPECT_FALSE(grid->IsCellSelected(Cell{3, 1})) << "one cell left";
    document->HandleCommand(cmdVarianceReview);
    EXPECT_FALSE(manager.IsReviewing(0));
}

// The reviewed contig cut in two under the table: the review ends, its editor and chromatograms
// close, and the table says why it cannot be refreshed.
TEST_F(VarianceWindow, ASplitOfTheReviewedContigEndsTheReview)
{
    InstallContigEditorWindows();
    InstallMultiTraceWindow();
    Table table("ACGTACGTAC", {{"ACGTACGTAC", 5}, {"GTACGTACGT", 30}, {"ACGTACGTAC", 35}});
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    document->HandleCommand(cmdVarianceReview);
    ASSERT_TRUE(manager.IsReviewing(0));
    ASSERT_NE(manager.GetReviewEditor(), nullptr);

    HXCounted<CPersistentAlignment> root = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(nullptr, 1, false));
    bool changed = false;
    (void)table.contig->SplitAtCoverageBreaks(*root, changed);
    ASSERT_TRUE(changed);
    EXPECT_FALSE(manager.IsReviewing(0));
    EXPECT_EQ(manager.GetReviewEditor(), nullptr);
    EXPECT_EQ(manager.GetChromatogramWindow(), nullptr);
    EXPECT_FALSE(document->GetController()->IsValid());
    EXPECT_EQ(document->GetController()->GetInvalidReason(), "The Contig has been split.");
    root->ReleaseTree();
}

// The translated table drives the review as the bases table does: the editor opens on the
// contig of its selected cell, Refresh keeps the review with its editor, and the Review box ends it.
TEST_F(VarianceWindow, TheTranslatedTableCanBeReviewed)
{
    InstallContigEditorWindows();
    InstallMultiTraceWindow();
    Table table("ATGAAACCCGGGTTT", {{"ATGAAACTCGGGTTT", 0}, {"ATGAAGCCCGGGTGT", 0}});
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), true, false));
    VarianceDoc* document = manager.GetTranslatedTable();
    ASSERT_NE(document, nullptr);
    Platform::SetResponderScript("alert * -> 1\n");
    document->HandleCommand(cmdVarianceReview);
    EXPECT_EQ(Asked().find("not available"), std::string::npos) << Asked();
    ASSERT_TRUE(manager.IsReviewing(1));
    EXPECT_EQ(manager.GetActiveTable(), document);
    auto* editor = dynamic_cast<CConcensusDoc*>(manager.GetReviewEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetContig(), table.contig.Get());

    document->HandleCommand(cmdVarianceRefresh);
    EXPECT_TRUE(manager.IsReviewing(1));
    EXPECT_NE(manager.GetReviewEditor(), nullptr) << "the refreshed table is followed again";

    document->HandleCommand(cmdVarianceReview);
    EXPECT_FALSE(manager.IsReviewing(1));
    EXPECT_EQ(manager.GetReviewEditor(), nullptr);
}

// A read added to the reviewed contig renumbers its bases under the table: following the
// table's selection then says so and closes the editor instead of selecting a base the table no
// longer names; Refresh brings the editor back.
TEST_F(VarianceWindow, ARenumberedContigIsNotFollowed)
{
    InstallContigEditorWindows();
    InstallMultiTraceWindow();
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    document->HandleCommand(cmdVarianceReview);
    ASSERT_TRUE(manager.IsReviewing(0));
    ASSERT_NE(manager.GetReviewEditor(), nullptr);

    // A read far beyond the contig's end lengthens it.
    const HXCounted<CPersistentAlignment> extra = Read(std::string(20, 'A'), 200, "s9");
    table.contig->AddChild(extra.Get(), 100000, false);
    (void)table.contig->GetChildExtent();
    ASSERT_TRUE(document->GetController()->HasNumberingChanged(table.contig.Get()));
    Platform::SetResponderScript("alert * -> 1\n");
    manager.FollowSelection();
    EXPECT_NE(Asked().find("Base numbering has changed on the selected contig.  Click the Refresh button to update the table."),
              std::string::npos)
        << Asked();
    EXPECT_TRUE(manager.IsReviewing(0)) << "the review goes on without an editor";
    EXPECT_EQ(manager.GetReviewEditor(), nullptr);
    EXPECT_EQ(manager.GetChromatogramWindow(), nullptr);

    document->HandleCommand(cmdVarianceRefresh);
    EXPECT_FALSE(document->GetController()->HasNumberingChanged(table.contig.Get()));
    EXPECT_NE(manager.GetReviewEditor(), nullptr);
    manager.StopReview();
}

// A table opened while review runs joins the review and drives it; when it closes, the other
// table is the active one again.
TEST_F(VarianceWindow, ATableOpenedDuringReviewJoinsIt)
{
    InstallContigEditorWindows();
    InstallMultiTraceWindow();
    Table table("ATGAAACCCGGGTTT", {{"ATGAAACTCGGGTTT", 0}, {"ATGAAGCCCGGGTGT", 0}});
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* bases = manager.GetBasesTable();
    bases->HandleCommand(cmdVarianceReview);
    ASSERT_TRUE(manager.IsReviewing(0));
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), true, false));
    VarianceDoc* translated = manager.GetTranslatedTable();
    ASSERT_NE(translated, nullptr);
    EXPECT_TRUE(manager.IsReviewing(1));
    EXPECT_EQ(manager.GetActiveTable(), translated);
    EXPECT_NE(manager.GetReviewEditor(), nullptr);
    ASSERT_NE(translated->GetButtons(), nullptr);
    CButton* box = translated->GetButtons()->FindButtonById(kVarianceReviewCheckBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->CControl::GetValue(), 1) << "its Review box is on";
    manager.StopReview();
    translated->RequestClose(false);
    EXPECT_EQ(manager.GetActiveTable(), bases);
}

// Each kind of table opens where that kind was last left: a window moved and closed keeps its
// rectangle for the next table of its kind (not for the other kind); a window closed where it was
// placed, or under review, keeps nothing.
TEST_F(VarianceWindow, ATableOpensWhereItsKindWasLeft)
{
    ThePreferenceTable().SetVarianceBasesSolo(Rect{0, 0, 0, 0});
    ThePreferenceTable().SetTranslationSolo(Rect{0, 0, 0, 0});
    Table table("ATGAAACCCGGGTTT", {{"ATGAAACTCGGGTTT", 0}, {"ATGAAGCCCGGGTGT", 0}});
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    manager.GetBasesTable()->RequestClose(false);
    EXPECT_EQ(ThePreferenceTable().GetVarianceBasesSolo().right, 0) << "not moved: nothing kept";

    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    MoveWindow(document->GetWindow()->GetMacWindow(), 240, 180, false);
    const Rect left = ContentOf(document);
    document->RequestClose(false);
    EXPECT_TRUE(SameRect(ThePreferenceTable().GetVarianceBasesSolo(), left));
    EXPECT_EQ(ThePreferenceTable().GetTranslationSolo().right, 0);

    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    EXPECT_TRUE(SameRect(ContentOf(manager.GetBasesTable()), left)) << "opened where it was left";
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), true, false));
    EXPECT_FALSE(SameRect(ContentOf(manager.GetTranslatedTable()), left)) << "the other kind keeps its own place";
    manager.GetTranslatedTable()->RequestClose(false);
    manager.GetBasesTable()->RequestClose(false);
    ThePreferenceTable().SetVarianceBasesSolo(Rect{0, 0, 0, 0});
}

// What the application asks of the active table: the reviewed contig is known only while review
// runs; the frame is the one the table had before the review arranged the windows.
TEST_F(VarianceWindow, TheActiveTableAnswersForItsContig)
{
    InstallContigEditorWindows();
    InstallMultiTraceWindow();
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    Rect frame{};
    EXPECT_FALSE(manager.GetActiveTableFrame(&frame)) << "no table";
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    Rect before{};
    GetDocumentContentRect(document, &before);
    ASSERT_TRUE(manager.GetActiveTableFrame(&frame));
    EXPECT_TRUE(SameRect(frame, before));
    EXPECT_TRUE(manager.ActiveTableRefersTo(table.contig.Get()));
    EXPECT_FALSE(manager.ActiveTableRefersTo(table.items[1].Get()));
    EXPECT_FALSE(manager.IsReviewedContig(table.contig.Get())) << "not under review";

    document->HandleCommand(cmdVarianceReview);
    ASSERT_TRUE(manager.IsReviewing(0));
    EXPECT_TRUE(manager.IsReviewedContig(table.contig.Get()));
    EXPECT_FALSE(manager.IsReviewedContig(table.items[1].Get()));
    Rect during{};
    GetDocumentContentRect(document, &during);
    ASSERT_FALSE(SameRect(during, before)) << "the review moved the table";
    ASSERT_TRUE(manager.GetActiveTableFrame(&frame));
    EXPECT_TRUE(SameRect(frame, before));
    manager.StopReview();
    EXPECT_FALSE(manager.IsReviewedContig(table.contig.Get()));
}

// The selected columns' commands: both frequency reports of the selected sequences go to the
// viewer, and a label menu item labels each of them. Nothing selected, nothing is written.
// Where a panorama shows its content: (h, v) of its top-left.
LongPoint ScrollPosition(CPanorama* panorama)
{
    std::int32_t h = 0, v = 0;
    panorama->GetPosition(&h, &v);
    return LongPoint{v, h};
}

// 20 samples of 240 bases, each differing from the reference at every fourth base: 60 rows and
// 20 columns, more than the window shows either way.
Table LongAndWideTable()
{
    std::string reference;
    for (int i = 0; i < 60; ++i)
        reference += "ACGT";
    std::string sample = reference;
    for (std::size_t i = 1; i < sample.size(); i += 4)
        sample[i] = 'T';
    std::vector<std::pair<std::string, std::int32_t>> reads(20, {sample, 0});
    return Table(reference, reads);
}

// The grid scrolls by the row footer's vertical bar and the column footer's horizontal bar,
// pressed as a person presses them (through the event queue and the application's loop), and by
// the wheel; the headers and footers stay with the grid, and a bar's thumb follows the grid when
// the grid scrolls by itself (to a selected cell). A grid that fits is as large as its content.
TEST_F(VarianceWindow, TheBarsAndTheWheelScrollTheGrid)
{
    Table table = LongAndWideTable();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    VarianceTableBase* pane = document->GetTable();
    ASSERT_EQ(document->GetAdapter()->GetPositionCount(), 60);
    CSelectTable* grid = pane->GetDataTable();
    CScrollBar* rows = pane->GetRowScroller()->GetVerticalBar();
    CScrollBar* columns = pane->GetColumnScroller()->GetHorizontalBar();
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(pane->GetRowScroller()->GetHorizontalBar(), nullptr);
    EXPECT_EQ(pane->GetColumnScroller()->GetVerticalBar(), nullptr);
    (void)Drawn(document->GetWindow(), "variance-table-scroll-bars.png");

    std::int32_t extentH = 0, extentV = 0;
    grid->GetExtent(&extentH, &extentV);
    SInt16 spanH = 0, spanV = 0;
    grid->GetFrameSpan(&spanH, &spanV);
    ASSERT_GT(extentV, spanV) << "more rows than the window shows";
    ASSERT_GT(extentH, spanH) << "more columns than the window shows";
    EXPECT_EQ(GetControlMaximum(rows->GetMacControl()), extentV - spanV) << "the bar spans exactly the grid's rows";
    // The other bar spans the sequences' columns (the grid's blank column after them is not
    // scrolled to).
    std::int32_t footerH = 0, footerV = 0;
    pane->GetColumnFooter()->GetExtent(&footerH, &footerV);
    EXPECT_EQ(footerH, 20 * grid->GetColumnWidth(0));
    EXPECT_EQ(GetControlMaximum(columns->GetMacControl()), footerH - spanH) << "and the other bar its columns";

    // A press on an arrow of a bar, as the mouse gives it.
    auto press = [&](CScrollBar* bar, bool vertical) {
        LongRect frame{};
        bar->GetFrame(&frame);
        Rect global{};
        bar->FrameToGlobalRect(&frame, &global);
        const Point at = vertical ? Point{SInt16(global.bottom - 7), SInt16((global.left + global.right) / 2)}
                                  : Point{SInt16((global.top + global.bottom) / 2), SInt16(global.right - 7)};
        EventRecord event{};
        event.what = mouseDown;
        event.where = at;
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        event.what = mouseUp;
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        EventRecord next{};
        for (int round = 0; round < 50 && EventAvail(everyEvent, &next); ++round)
            app->ProcessOneEvent();
    };
    const SInt16 rowHeight = SInt16(grid->GetRowHeight(0));
    const SInt16 columnWidth = SInt16(grid->GetColumnWidth(0));
    press(rows, true);
    EXPECT_EQ(ScrollPosition(grid).v, rowHeight) << "one row down";
    EXPECT_EQ(ScrollPosition(pane->GetRowHeader()).v, rowHeight) << "the positions follow";
    EXPECT_EQ(ScrollPosition(pane->GetRowFooter()).v, rowHeight) << "the counts follow";
    EXPECT_EQ(GetControlValue(rows->GetMacControl()), rowHeight);
    press(columns, false);
    EXPECT_EQ(ScrollPosition(grid).h, columnWidth) << "one column right";
    EXPECT_EQ(ScrollPosition(pane->GetColumnHeader()).h, columnWidth) << "the names follow";
    EXPECT_EQ(ScrollPosition(pane->GetColumnFooter()).h, columnWidth) << "the counts follow";
    EXPECT_EQ(ScrollPosition(grid).v, rowHeight) << "the rows stay";

    // The wheel: towards the user scrolls down a row, away up a row, never above the first.
    document->GetWindow()->DoMouseWheel(-1);
    EXPECT_EQ(ScrollPosition(grid).v, 2 * rowHeight);
    EXPECT_EQ(ScrollPosition(pane->GetRowHeader()).v, 2 * rowHeight);
    for (int turn = 0; turn < 4; ++turn)
        document->GetWindow()->DoMouseWheel(1);
    EXPECT_EQ(ScrollPosition(grid).v, 0);
    EXPECT_EQ(GetControlValue(rows->GetMacControl()), 0);

    // The grid scrolled to its last row by the selection: both thumbs show where it is.
    grid->SelectCell(Cell{59, 19}, false, true);
    grid->ScrollToSelection();
    EXPECT_EQ(ScrollPosition(grid).v, extentV - spanV);
    EXPECT_EQ(GetControlValue(rows->GetMacControl()), extentV - spanV);
    EXPECT_EQ(GetControlValue(columns->GetMacControl()), ScrollPosition(grid).h);
    EXPECT_GT(ScrollPosition(grid).h, columnWidth);

    // Fewer columns: the horizontal bar measures the grid again.
    pane->ClearSelection();
    for (int column = 0; column < 15; ++column)
        grid->SelectColumn(column, column > 0);
    document->HandleCommand(cmdVarianceRemoveColumns);
    ASSERT_EQ(document->GetAdapter()->GetSequenceCount(), 5);
    grid->GetExtent(&extentH, &extentV);
    pane->GetColumnFooter()->GetExtent(&footerH, &footerV);
    EXPECT_EQ(footerH, 5 * grid->GetColumnWidth(0));
    // The five columns fit: the grid is as wide as they are, the counts stand beside the last
    // one and the horizontal bar has nothing left to scroll.
    auto globalFrame = [](CPane* of) {
        LongRect frame{};
        of->GetFrame(&frame);
        Rect global{};
        of->FrameToGlobalRect(&frame, &global);
        return global;
    };
    EXPECT_EQ(globalFrame(grid).right - globalFrame(grid).left, footerH);
    EXPECT_EQ(globalFrame(pane->GetRowFooter()).left, globalFrame(grid).right);
    EXPECT_EQ(GetControlMaximum(columns->GetMacControl()), 0);
}

// Runs the application's loop until its queue is empty, as the event loop would.
void Pump(CApplication* application)
{
    EventRecord next{};
    for (int round = 0; round < 100 && EventAvail(everyEvent, &next); ++round)
        application->ProcessOneEvent();
}

// The global point of a pane's frame point.
Point GlobalOf(CPane* pane, SInt16 h, SInt16 v)
{
    LongRect frame{};
    pane->GetFrame(&frame);
    Rect global{};
    pane->FrameToGlobalRect(&frame, &global);
    return Point{SInt16(global.top + v), SInt16(global.left + h)};
}

// The pop-up menu the platform was last asked to show, and the item the test chooses in it (0:
// none), as the menu host answers for the person at the mouse.
struct PopUpChoice {
    static inline SInt16 shownMenu = 0;
    static inline SInt16 chosenItem = 0;
    static long Choose(MenuHandle menu, SInt16, SInt16, SInt16)
    {
        shownMenu = menu ? (**menu).menuID : 0;
        return chosenItem == 0 ? 0 : (long(shownMenu) << 16) | chosenItem;
    }
};

// A press and release at a global point through the queue and the application's loop, a while
// after the last one (so never a double click).
void ClickThrough(CApplication* application, Point at, EventModifiers modifiers)
{
    Platform::AdvanceVirtualClock(120);
    EventRecord event{};
    event.what = mouseDown;
    event.where = at;
    event.modifiers = modifiers;
    event.when = TickCount();
    ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    event.what = mouseUp;
    ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    Pump(application);
}

// A Control-click at a global point whose menu is answered with item `item` (1-based; 0 none);
// the menu shown, or 0.
SInt16 ControlClickAndChoose(CApplication* application, Point at, SInt16 item)
{
    PopUpChoice::shownMenu = 0;
    PopUpChoice::chosenItem = item;
    ClickThrough(application, at, controlKey);
    PopUpChoice::chosenItem = 0;
    return PopUpChoice::shownMenu;
}

// The Control-click's context menu: on a sequence's name (which selects the sequence) the menu
// of the selected sequences, whose Add Shuffled Copies item puts a copy at the project's top
// level; on a cell of the grid the table's menu, whose first item selects every sequence. A plain
// click in the description band clears the selection; a Control-click there keeps it.
TEST_F(VarianceWindow, AControlClickPopsUpTheMenuForTheSelection)
{
    // TwoSamples' contig in a project folder whose records live in a database, as a project's do.
    CHXNeoDatabase* database = ScratchProjectDatabase();
    Item root = Item::Adopt(new CPersistentAlignment(database, 1, false));
    root->Rename("Project", false);
    Item contig = Item::Adopt(new CPersistentAlignment(database, 2, false));
    contig->Rename("Contig[0001]", false);
    CAlignmentList reads;
    const std::pair<const char*, std::pair<const char*, std::int32_t>> letters[] = {
        {"reference", {"ACGTACGTAC:GTACGTACGT", 0}}, {"s1", {"ACTTACGTAC:GTACGTTCGT", 0}}, {"s2", {"GTACGTACAGT:C", 2}}};
    std::vector<Item> held;
    for (const auto& [name, read] : letters) {
        held.push_back(Item::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(database, read.first, read.second).Get())));
        held.back()->Rename(name, false);
        contig->AddChild(held.back().Get(), 100000, false);
        if (held.size() == 1)
            held.back()->SetAsReference(true);
        else
            reads.Append(held.back().Get());
    }
    (void)contig->GetChildExtent();
    root->AppendChild(contig.Get(), false, true);
    SetAssemblyProjectRoot(root.Get());
    struct ClearRoot {
        ~ClearRoot() { SetAssemblyProjectRoot(nullptr); }
    } clearRoot;
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, reads, false, false));
    VarianceDoc* document = manager.GetBasesTable();
    VarianceTableBase* pane = document->GetTable();
    document->GetWindow()->Update();
    ASSERT_EQ(root->CountChildren(), 1);
    Platform::MenuHost host;
    host.popUpMenuSelect = &PopUpChoice::Choose;
    Platform::SetMenuHost(&host);
    struct RemoveHost {
        ~RemoveHost() { Platform::SetMenuHost(nullptr); }
    } removeHost;

    // s2's name, then the fourth item of the sequences' menu.
    const std::int32_t s2 = document->GetAdapter()->GetSequence(1)->GetName() == "s2" ? 1 : 0;
    const Point name = GlobalOf(pane->GetColumnHeader(), SInt16(s2 * pane->GetDataTable()->GetColumnWidth(0) + 20), 10);
    EXPECT_EQ(ControlClickAndChoose(app, name, 4), kVarianceSequencesMenu);
    EXPECT_EQ(pane->GetSelectedSequenceIndices(), std::vector<std::int32_t>{s2});
    ASSERT_EQ(root->CountChildren(), 2) << "a shuffled copy at the top level";
    CPersistentAlignment* copy = root->GetChild(2);
    EXPECT_EQ(copy->GetName(), ShuffledName("s2"));
    EXPECT_EQ(contig->CountChildren(), 3) << "the contig keeps its reads";

    // A cell of the grid: the table's menu; its first item selects every sequence.
    const Point cell = GlobalOf(pane->GetDataTable(), 20, 5);
    EXPECT_EQ(ControlClickAndChoose(app, cell, 1), kVarianceTableMenu);
    EXPECT_EQ(pane->GetSelectedSequenceIndices(), (std::vector<std::int32_t>{0, 1}));

    // On a name again with both selected: nothing chosen, the selection kept.
    EXPECT_EQ(ControlClickAndChoose(app, name, 0), kVarianceSequencesMenu);
    EXPECT_EQ(root->CountChildren(), 2);

    // The description band: a Control-click keeps the selection, a click clears it.
    const Point text = GlobalOf(pane, 40, SInt16(-20));
    pane->SelectAllSequences();
    EXPECT_EQ(ControlClickAndChoose(app, text, 0), kVarianceSequencesMenu);
    EXPECT_TRUE(pane->AnySequenceSelected()) << "the Control-click is the menu's";
    ClickThrough(app, text, 0);
    EXPECT_FALSE(pane->AnySequenceSelected());
    EXPECT_FALSE(pane->AnyPositionSelected());

    document->RequestClose(false);
    root->ReleaseTree();
}

// What the window offers for each selection: the sequences' commands only with sequences selected
// (the web search with exactly one), Copy never, the feature at the reviewed position only in review.
TEST_F(VarianceWindow, TheWindowEnablesTheCommandsOfItsSelection)
{
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    VarianceTableBase* pane = document->GetTable();
    const struct {
        const char* name;
        std::vector<std::int32_t> columns;
        std::vector<long> enabled, disabled;
    } cases[] = {
        {"nothing selected", {}, {10000, 10001, 11400, 9, 10151, 10153, 99999, 10155},
         {19, 1029, 15030, 10154, 10160, 10161, 11201, 11177, 11178, 11179, 6080, 18987, 11550}},
        {"one sequence", {1}, {11201, 11177, 11178, 11179, 6080, 18987}, {19, 11550}},
        {"two sequences", {0, 1}, {11201, 11177, 11178, 11179, 18987}, {6080, 19}},
    };
    // What the document enables and disables, last word kept per command.
    struct RecordingBartender : CBartender {
        RecordingBartender() : CBartender(0) {}
        void EnableCommand(long command) override { enabled[command] = true; }
        void DisableCommand(long command) override { enabled[command] = false; }
        std::map<long, bool> enabled;
    };
    CBartender* saved = gBartender;
    for (const auto& c : cases) {
        pane->ClearSelection();
        for (std::size_t i = 0; i < c.columns.size(); ++i)
            pane->GetDataTable()->SelectColumn(c.columns[i], i > 0);
        RecordingBartender bar;
        gBartender = &bar;
        document->EnableCommands();
        gBartender = saved;
        for (long command : c.enabled)
            EXPECT_TRUE(bar.enabled[command]) << c.name << ": " << command;
        for (long command : c.disabled)
            EXPECT_FALSE(bar.enabled[command]) << c.name << ": " << command;
    }
}

// The selected sequences' information windows: three open without a question; four ask first
// (No opens none), and a question switched off is not asked again. The web search hands the
// first selected sequence's query to the desktop's opener (a stand-in on PATH notes it).
TEST_F(VarianceWindow, InformationWindowsAskForFourAndTheWebSearchOpensTheQuery)
{
    Table table("ACGTACGTACGTACGTACGT", {{"ACTTACGTACGTACGTACGT", 0}, {"ACGAACGTACGTACGTACGT", 0},
                                         {"ACGTTCGTACGTACGTACGT", 0}, {"ACGTAAGTACGTACGTACGT", 0}});
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    VarianceTableBase* pane = document->GetTable();
    auto select = [&](int count) {
        pane->ClearSelection();
        for (int i = 0; i < count; ++i)
            pane->GetDataTable()->SelectColumn(i, i > 0);
    };
    // Each information window asked for is noted by name (no window is made).
    std::vector<std::string> opened;
    ASSERT_FALSE(CDataToUIInterface::HasWindowMaker(ItemWindowKind::Info));
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::Info, [&](CPersistentAlignment& item, CDirector*&, const ItemWindowRequest&) {
        opened.push_back(item.GetName());
    });
    struct RemoveMaker {
        ~RemoveMaker() { CDataToUIInterface::InstallWindowMaker(ItemWindowKind::Info, {}); }
    } removeMaker;
    auto asked = [&] {
        // The question, wrapped to the dialog's width (each line keeps its blank).
        std::string drawn;
        for (const std::string& text : screen.texts())
            drawn += text;
        return drawn.find("Do you want to open an info window for each of the 4 selected items?") != std::string::npos;
    };
    auto key = [](unsigned char character) {
        EventRecord event{};
        event.what = keyDown;
        // Escape comes with its key code, as from a keyboard.
        event.message = character == kEscapeCharCode ? UInt32(character) | (53u << 8) : character;
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    };
    select(3);
    screen.clear();
    document->HandleCommand(cmdInformationWindows);
    EXPECT_FALSE(asked());
    EXPECT_EQ(opened.size(), 3u) << "three open without a question";

    select(4);
    opened.clear();
    screen.clear();
    key(kEscapeCharCode);
    document->HandleCommand(cmdInformationWindows);
    EXPECT_TRUE(asked());
    EXPECT_TRUE(opened.empty()) << "cancelled: none";
    screen.clear();
    key(kReturnCharCode);
    document->HandleCommand(cmdInformationWindows);
    EXPECT_TRUE(asked());
    EXPECT_EQ(opened, (std::vector<std::string>{"s1", "s2", "s3", "s4"}));
    ThePreferenceTable().SetDontShowAgainOpenMultipleWindows();
    opened.clear();
    screen.clear();
    document->HandleCommand(cmdInformationWindows);
    EXPECT_FALSE(asked()) << "switched off";
    EXPECT_EQ(opened.size(), 4u);

    // The web search.
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("rw-variance-opener-" + std::to_string(::getpid()));
    fs::create_directories(folder / "bin");
    std::ofstream(folder / "bin" / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (folder / "opened.part").string()
                                               << "\"\nmv \"" << (folder / "opened.part").string() << "\" \""
                                               << (folder / "opened").string() << "\"\n";
    fs::permissions(folder / "bin" / "xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((folder / "bin").string() + ":" + savedPath).c_str(), 1);
    select(0);
    pane->GetDataTable()->SelectColumn(2, false);
    CPersistentAlignment* chosen = document->SelectedSequences().at(0);
    document->HandleCommand(cmdSearchSequenceOnWeb);
    std::string query;
    for (int wait = 0; wait < 100 && !fs::exists(folder / "opened"); ++wait)
        usleep(20000);
    {
        std::ifstream in(folder / "opened");
        query.assign(std::istreambuf_iterator<char>(in), {});
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(folder);
    EXPECT_EQ(query, BlastSearch(*chosen).QueryUrl());
    EXPECT_NE(query.find("QUERY="), std::string::npos) << query;
}

// A change of the preferences (11602) rebuilds the table only when a comparison preference changed:
// a base changed in a sample since the table was built shows up only then; otherwise the window
// is redrawn, its display options following the preferences as they are.
TEST_F(VarianceWindow, APreferenceChangeRebuildsOnlyForTheComparisonsPreferences)
{
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    const std::int32_t before = document->GetAdapter()->GetPositionCount();
    // s1's first base (reference A) becomes a C.
    const std::uint8_t c = 2;
    ASSERT_TRUE(table.items[1]->WriteBases(&c, 0, 1, false));
    const struct {
        const char* name;
        const char* key;
        bool rebuilds;
    } cases[] = {
        {"an unrelated preference", "SummaryCompareReference", false},
        {"large gaps hidden", "VarianceHideLargeGaps", true},
    };
    for (const auto& c : cases) {
        ThePreferenceTable().SetFlag(c.key, true);
        document->HandleCommand(11602);
        EXPECT_EQ(document->GetAdapter()->GetPositionCount(), c.rebuilds ? before + 1 : before) << c.name;
        if (c.rebuilds) {
            EXPECT_NE(document->GetShownDescription().find("Large gap insertions (10 or more bases) excluded."), std::string::npos)
                << document->GetShownDescription();
        }
    }
}

// Keys reach the table's grid: the window's target is the grid (the table pane passes targeting
// on), so the arrow keys move the selected cell as a person types them.
TEST_F(VarianceWindow, TheArrowKeysMoveTheSelectedCell)
{
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    CSelectTable* grid = document->GetTable()->GetDataTable();
    Pump(app);
    EXPECT_EQ(gTarget, static_cast<CBureaucrat*>(grid));
    grid->SelectCell(Cell{0, 1}, false, true);
    EventRecord key{};
    key.what = keyDown;
    key.message = UInt32(kDownArrowCharCode) | (125u << 8);
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    Pump(app);
    Cell cell{0, 0};
    ASSERT_TRUE(grid->FindSelectedCell(true, &cell));
    EXPECT_EQ(cell.v, 1) << "a row down";
    EXPECT_EQ(cell.h, 1);
}

TEST_F(VarianceWindow, TheSelectedSequencesCommands)
{
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    VarianceTableBase* pane = document->GetTable();
    std::vector<SentReport> sent;
    CatchReportsFor(sent);

    document->HandleCommand(cmdBaseFrequencyReport);
    EXPECT_TRUE(sent.empty()) << "nothing selected";
    pane->GetDataTable()->SelectColumn(1, false);
    const std::vector<CPersistentAlignment*> selected = document->SelectedSequences();
    ASSERT_EQ(selected.size(), 1u);
    const std::string name = selected[0]->GetName();
    document->HandleCommand(cmdBaseFrequencyReport);
    document->HandleCommand(cmdFrequencyHistogram);
    SetReportViewerCalls({});
    ASSERT_EQ(sent.size(), 2u);
    for (const SentReport& report : sent) {
        EXPECT_NE(report.text.find(name), std::string::npos) << report.text.substr(0, 400);
    }
    const std::string other = document->GetAdapterBase()->GetSequence(0)->GetName();
    ASSERT_NE(other, name);
    EXPECT_NE(sent[1].text.find("<FrequencyHistogram> 1 " + std::to_string(name.size()) + " " + name + " "), std::string::npos)
        << "the histogram holds the selected sequence only: " << sent[1].text.substr(0, 600);

    document->ApplyLabel("Checked", 3);
    std::string text;
    std::int16_t colour = 0;
    selected[0]->GetLabel(&text, &colour);
    EXPECT_EQ(text, "Checked");
    EXPECT_EQ(colour, 3);
}

} // namespace

// The Options button opens the preferences at their Variance Table page; pressed again while the
// preferences are open it only brings them forward, at the page they show.
TEST_F(VarianceWindow, TheOptionsButtonOpensTheVarianceTablePreferences)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rw-variance-options-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    CreatePreferenceManager(folder.string());
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    document->HandleCommand(cmdVarianceOptions);
    CPreferenceDlg* dialog = ThePreferenceDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->CurrentCategory(), 16);
    dialog->ShowCategory(1);
    document->HandleCommand(cmdVarianceOptions);
    EXPECT_EQ(ThePreferenceDialog(), dialog);
    EXPECT_EQ(dialog->CurrentCategory(), 1);
    EXPECT_TRUE(dialog->RequestClose(true));
    ReleasePreferenceManager();
    std::filesystem::remove_all(folder);
}

// The bases table's saved text report names the project and states the display options the table
// was compared under; before, the reports dialog passed neither, so a table compared without large
// gaps was reported as "included" and the project line was missing.
TEST_F(VarianceWindow, TheSavedReportStatesTheProjectAndTheTablesOptions)
{
    SetReportProjectNameSource([] { return std::string("Case 12"); });
    ThePreferenceTable().SetFlag("VarianceHideLargeGaps", true);
    Table table = TwoSamples();
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    ASSERT_TRUE(manager.OpenTable(1, Reads(table), false, false));
    VarianceDoc* document = manager.GetBasesTable();
    EXPECT_NE(document->GetShownDescription().find("Large gap insertions (10 or more bases) excluded."), std::string::npos)
        << document->GetShownDescription();
    const std::filesystem::path saved =
        std::filesystem::temp_directory_path() / ("rw-variance-report-" + std::to_string(::getpid()) + ".txt");
    {
        CVarianceTableExportDoc reports(app, nullptr, document->GetTitle(), 1, *document->GetAdapter());
        Platform::SetResponderScript("save dialog -> " + saved.string() + "\n");
        reports.HandleCommand(cmdSaveReportText);
    }
    std::ifstream in(saved, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("Project Name:\tCase 12\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Options:\tLarge gap insertions (10 or more bases) excluded."), std::string::npos) << text;
    std::filesystem::remove(saved);
    SetReportProjectNameSource({});
}
