// The dialogs around an assembly run, built from the application's own templates and driven by
// queued keys and clicks: the grouping preview, the completed and detail dialogs over real runs,
// the report's save dialog answered through the responder, and the progress dialog following a
// statistic on the virtual clock.
#include "Main/Assembly/AssemblyDialogs.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/CAssemblyReport.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/Events.h"
#include "Platform/Files.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace AssemblyTest;

namespace {

class AssemblyDialogs : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        project = std::make_unique<Project>();
    }
    void TearDown() override
    {
        project.reset();
        stopApplication();
    }

    static void Key(char c, std::uint8_t keyCode = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    // Queues a press and release in the middle of a dialog item.
    static void Click(CDialog* dialog, std::int32_t item)
    {
        auto* pane = dynamic_cast<CPane*>(dialog->FindSubviewByID(item));
        ASSERT_NE(pane, nullptr) << item;
        LongRect frame;
        pane->GetFrame(&frame);
        Rect global;
        pane->FrameToGlobalRect(&frame, &global);
        for (EventKind what : {mouseDown, mouseUp}) {
            EventRecord e{};
            e.what = what;
            e.where = Point{SInt16((global.top + global.bottom) / 2), SInt16((global.left + global.right) / 2)};
            ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        }
    }
    static bool Shown(CDialog* dialog, std::int32_t item)
    {
        // The pane's own flag: the dialog stays hidden until it runs.
        auto* pane = dynamic_cast<CPane*>(dialog->FindSubviewByID(item));
        return pane && pane->IsVisible();
    }
    // The progress is a dialog of the platform's own: its items are read there.
    static std::string Text(DialogPtr dialog, std::int16_t item)
    {
        DialogItemType type;
        Handle handle;
        Rect box;
        GetDialogItem(dialog, item, &type, &handle, &box);
        Str255 text{};
        if (handle)
            ::GetDialogItemText(handle, text);
        return PStringToString(text);
    }
    static bool Shown(DialogPtr dialog, std::int16_t item)
    {
        return !reinterpret_cast<const DialogItemRecord*>(*dialog->items)[item - 1].hidden;
    }
    // The item's rectangle on the screen.
    static Rect GlobalBox(DialogPtr dialog, std::int16_t item)
    {
        DialogItemType type;
        Handle handle;
        Rect box;
        GetDialogItem(dialog, item, &type, &handle, &box);
        Rect content{};
        EXPECT_EQ(GetWindowBounds(GetDialogWindow(dialog), kWindowContentRgn, &content), noErr);
        OffsetRect(&box, content.left, content.top);
        return box;
    }
    static std::string Cell(CScrollingTable* table, SInt16 row, SInt16 column)
    {
        Str255 text;
        table->GetCellText(::Cell{row, column}, 1000, text);
        return PStringToString(text);
    }
    static std::vector<std::string> Column(CScrollingTable* table, SInt16 column)
    {
        std::vector<std::string> out;
        for (long row = 0; row < table->GetRowCount(); ++row)
            out.push_back(Cell(table, SInt16(row), column));
        return out;
    }

    // Two complete groups and one group of a single read, run by name.
    HXCounted<CAssembler> ByNameRun()
    {
        ItemList selection;
        AddClone(*project, selection, "A01", 0);
        AddClone(*project, selection, "B02", 2500);
        selection.push_back(project->Add("C03_1", SampleReference().substr(3600, 300)));
        auto assembler = NewAssembler(true, &selection);
        assembler->Assemble(nullptr);
        return assembler;
    }

    std::unique_ptr<Project> project;
};

TEST(TableText, CellsFromLinesAndTabs)
{
    const struct {
        const char* name;
        std::string text;
        long columns;
        bool pack;
        long rows;
        std::vector<std::string> cells;
    } cases[] = {
        {"final empty line does not count", "a\tb\rc\td\r", 2, false, 2, {"a", "b", "c", "d"}},
        {"missing cells are empty", "a\rb\tc\r", 2, false, 2, {"a", "", "b", "c"}},
        {"extra cells are dropped", "a\tb\tc\td\r", 3, false, 1, {"a", "b", "c"}},
        {"no final return", "a\tb", 2, false, 1, {"a", "b"}},
        {"empty text", "", 2, false, 0, {}},
        {"short lines packed out, rows kept", "x too few\ra\tb\ry too few\rc\td\r", 2, true, 4,
         {"a", "b", "c", "d", "", "", "", ""}},
        {"empty cell between tabs", "a\t\tc\r", 3, false, 1, {"a", "", "c"}},
    };
    for (const auto& c : cases) {
        const TableCells cells = SplitTableText(c.text, c.columns, c.pack);
        EXPECT_EQ(cells.rows, c.rows) << c.name;
        EXPECT_EQ(cells.cells, c.cells) << c.name;
    }
    std::string many;
    for (int i = 0; i < 600; ++i)
        many += "h\t" + std::to_string(i) + "\r";
    EXPECT_EQ(SplitTableText(many, 2, false).rows, 500) << "at most 500 lines";
}

TEST(TableText, RepeatedHandlesShowOnTheirFirstLine)
{
    // A partial group of two contigs and three fragments, then another group.
    TableCells cells = SplitTableText("D04\tD04\tContig of 2\rD04\tD04[0001]\tContig of 3\rD04\tD04_3\tFragment\r"
                                      "D04\tD04_4\tFragment\rD04\tD04_5\tFragment\rE05\tE05_1\tFragment\r",
                                      3, false);
    BlankRepeatedFirstCells(cells);
    std::vector<std::string> firsts;
    for (long row = 0; row < cells.rows; ++row)
        firsts.push_back(cells.cells[std::size_t(row * 3)]);
    EXPECT_EQ(firsts, (std::vector<std::string>{"D04", "", "", "", "", "E05"}));
    EXPECT_EQ(cells.cells[4], "D04[0001]") << "other columns keep their text";
}

TEST(FormatElapsedTime, HoursMinutesSeconds)
{
    EXPECT_EQ(FormatElapsedTime(0), "00:00:00");
    EXPECT_EQ(FormatElapsedTime(3725), "01:02:05");
    EXPECT_EQ(FormatElapsedTime(59), "00:00:59");
    EXPECT_EQ(FormatElapsedTime(100 * 3600), "100:00:00");
}

TEST_F(AssemblyDialogs, PreviewListsGroupsWithEnoughItems)
{
    ItemList selection;
    AddClone(*project, selection, "A01", 0);
    selection.push_back(project->Add("B02_1", "ACGTACGTAA"));
    selection.push_back(project->Add("plain", "ACGTACGTAA"));
    AssemblyPreviewFromChunker source(NewChunker(true, 0, selection, false), nullptr);
    CAssemblyPreview preview(app, source);
    CDialog* dialog = preview.GetDialog();
    EXPECT_EQ(GetDialogItemText(dialog, 3), "Assemble by " + source.GetHandleName());
    EXPECT_EQ(GetDialogItemText(dialog, 4), "Items selected: 5");
    EXPECT_EQ(GetDialogItemText(dialog, 5), "Unique Handles Selected: 2");
    EXPECT_FALSE(Shown(dialog, 6)) << "no reference";
    CPreviewTable* table = preview.GetPreviewTable();
    ASSERT_NE(table, nullptr);
    // "A01\t3 fragments" and the too-few line of B02: one row shown, two rows in all.
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"A01", ""}));
    EXPECT_EQ(Cell(table, 0, 1), "3 fragments");

    Key(13);
    EXPECT_EQ(preview.RunModal(100), 100);
    Key(27, 53);
    EXPECT_EQ(preview.RunModal(100), 101) << "Cancel ends the command";
}

TEST_F(AssemblyDialogs, PreviewWithoutHandleValuesShowsAnEmptyTable)
{
    ItemList selection{project->Add("plain", "ACGTACGT"), project->Add("other", "ACGTACGT")};
    Project::Item reference = project->Add("ref_1", "ACGTACGTACGT");
    AssemblyPreviewFromChunker source(NewChunker(true, 0, selection, false), reference.Get());
    CAssemblyPreview preview(app, source);
    CDialog* dialog = preview.GetDialog();
    EXPECT_EQ(GetDialogItemText(dialog, 4), "Items selected: 2");
    EXPECT_EQ(GetDialogItemText(dialog, 5), "Unique Handles Selected: 0") << "a zero count is written";
    EXPECT_EQ(GetDialogItemText(dialog, 6), "Assemble to Reference: ref_1");
    for (long row = 0; row < preview.GetPreviewTable()->GetRowCount(); ++row)
        EXPECT_EQ(Cell(preview.GetPreviewTable(), SInt16(row), 0), "") << row;
}

TEST_F(AssemblyDialogs, CompletedDialogOfAPlainRun)
{
    ItemList selection;
    AddClone(*project, selection, "E05", 1000);
    auto assembler = NewAssembler(false, &selection);
    assembler->Assemble(nullptr);
    CAssemblyCompletedDialog completed(app, assembler);
    CDialog* dialog = completed.GetDialog();
    EXPECT_EQ(GetDialogItemText(dialog, 3), "Time Elapsed: " + FormatElapsedTime(assembler->GetElapsedSeconds()));
    EXPECT_EQ(GetDialogItemText(dialog, 4), "Items Selected: 3");
    EXPECT_EQ(GetDialogItemText(dialog, 5), "Comparisons Performed: 8");
    EXPECT_EQ(GetDialogItemText(dialog, 7), "Assemble by Name: Off");
    EXPECT_EQ(GetDialogItemText(dialog, 8), "Number of Contigs: " + std::to_string(assembler->GetContigCount()));
    EXPECT_EQ(GetDialogItemText(dialog, 9), "Number of Fragments: " + std::to_string(assembler->GetFragmentCount()));
    EXPECT_FALSE(Shown(dialog, 2));
    EXPECT_FALSE(Shown(dialog, 6));
    // Item 1 sits in the middle of the window.
    const auto global = [](CPane* pane) {
        LongRect frame;
        pane->GetFrame(&frame);
        Rect out;
        pane->FrameToGlobalRect(&frame, &out);
        return out;
    };
    const Rect button = global(dynamic_cast<CPane*>(dialog->FindSubviewByID(1)));
    const Rect contents = global(dialog->GetContents());
    EXPECT_LE(std::abs((button.left + button.right) - (contents.left + contents.right)), 1);
    // The one button shown is the default the project window runs the report with.
    auto* done = dynamic_cast<CButton*>(dialog->FindSubviewByID(1));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetClickCommand(), kCommandSkipDetails);
    Key(13);
    EXPECT_EQ(completed.RunModal(kCommandSkipDetails), kCommandSkipDetails);
    EXPECT_EQ(dialog->GetDefaultButton(), done);
}

// The report has no Cancel button: Return, Escape and command-period all end it without details.
TEST_F(AssemblyDialogs, CompletedDialogEndsOnItsKeys)
{
    struct Case {
        const char* name;
        char character;
        std::uint8_t keyCode;
        EventModifiers modifiers;
    };
    const Case cases[] = {
        {"Return", 13, 36, 0},
        {"Enter", 3, 76, 0},
        {"Escape", 27, 53, 0},
        {"command-period", '.', 47, cmdKey},
    };
    for (const Case& c : cases) {
        ItemList selection;
        AddClone(*project, selection, std::string("K") + c.name, 600);
        auto assembler = NewAssembler(false, &selection);
        assembler->Assemble(nullptr);
        CAssemblyCompletedDialog completed(app, assembler);
        EventRecord e{};
        e.what = keyDown;
        e.modifiers = c.modifiers;
        e.message = UInt32(static_cast<unsigned char>(c.character)) | (UInt32(c.keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        EXPECT_EQ(completed.RunModal(kCommandSkipDetails), kCommandSkipDetails) << c.name;
    }
}

TEST_F(AssemblyDialogs, CompletedAndDetailDialogsOfAByNameRun)
{
    auto assembler = ByNameRun();
    {
        CAssemblyCompletedDialog completed(app, assembler);
        CDialog* dialog = completed.GetDialog();
        EXPECT_EQ(GetDialogItemText(dialog, 7), "Assembled by " + assembler->GetHandleName());
        EXPECT_EQ(GetDialogItemText(dialog, 8), "Assembled Completely: 2");
        EXPECT_EQ(GetDialogItemText(dialog, 9), "Assembled Incompletely: 0");
        EXPECT_TRUE(Shown(dialog, 2));
        Click(dialog, 1);
        EXPECT_EQ(completed.RunModal(kCommandSkipDetails), kCommandSkipDetails) << "the details are skipped";
        EXPECT_EQ(completed.GetAssembler(), assembler.Get());
    }
    {
        CAssemblyCompletedDialog completed(app, assembler);
        Click(completed.GetDialog(), 2);
        EXPECT_NE(completed.RunModal(kCommandSkipDetails), kCommandSkipDetails) << "the details are asked for";
    }
    CAssemblyDetailDialog detail(app, assembler);
    EXPECT_EQ(Column(detail.GetCompleteTable(), 0), (std::vector<std::string>{"A01", "B02"}));
    EXPECT_EQ(Cell(detail.GetCompleteTable(), 1, 1), "3 fragments");
    EXPECT_EQ(detail.GetIncompleteTable()->GetRowCount(), 0);
    Key(13);
    EXPECT_EQ(detail.RunModal(100), 100);
}

TEST_F(AssemblyDialogs, DetailDialogShowsPartialGroupsAndSavesTheReport)
{
    ItemList selection;
    const std::string genome = SampleReference();
    selection.push_back(project->Add("D04_1", genome.substr(0, 600)));
    selection.push_back(project->Add("D04_2", genome.substr(400, 600)));
    selection.push_back(project->Add("D04_3", genome.substr(3000, 600)));
    auto assembler = NewAssembler(true, &selection);
    assembler->Assemble(nullptr);
    CAssemblyDetailDialog detail(app, assembler);
    CIncompleteTable* partial = detail.GetIncompleteTable();
    EXPECT_EQ(Column(partial, 0), (std::vector<std::string>{"D04", ""}));
    EXPECT_EQ(Column(partial, 1), (std::vector<std::string>{"D04", "D04_3"}));

    char folder[] = "/tmp/rw-assembly-report-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string chosen = std::string(folder) + "/Plate 7 report";
    // The folder is remembered in the preference store, where the next start finds it.
    const std::unique_ptr<ExtendedAttributeStore> store = ExtendedAttributeStore::FromText("");
    ThePreferenceTable().SetUserStore(store.get());
    // Taken back however the case ends: the table must not keep a store that is gone.
    const std::shared_ptr<void> storeBack(nullptr, [](void*) { ThePreferenceTable().SetUserStore(nullptr); });

    Platform::SetResponderScript("save dialog -> cancel\nsave dialog -> \"" + chosen + "\"\n");
    detail.HandleCommand(kCommandSaveAssemblyReport);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing written on cancel";
    EXPECT_FALSE(store->Has("MRUforReports"));

    detail.HandleCommand(kCommandSaveAssemblyReport);
    std::ifstream in(chosen + ".txt", std::ios::binary);
    ASSERT_TRUE(in) << "the name gains .txt";
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), CAssemblyReport(assembler).GetText() + "\n");
    EXPECT_EQ(ThePreferenceTable().GetFolder("MRUforReports").asString(), std::string(folder));
    FSSpec spec;
    ASSERT_EQ(FSSpecFromPOSIXPath(chosen + ".txt", &spec), noErr);
    FInfo info{};
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("TEXT"));
    EXPECT_EQ(info.fdCreator, FOUR_CHAR_CODE("ttxt"));
    ASSERT_FALSE(Platform::ResponderLog().empty());
    EXPECT_NE(Platform::ResponderLog().back().find("Assembly_Report_"), std::string::npos)
        << Platform::ResponderLog().back();
    std::filesystem::remove_all(folder);
}

TEST_F(AssemblyDialogs, ProgressRefreshesAtMostThreeTimesASecond)
{
    CAssemblyStatistic statistic;
    statistic.SetByName(true);
    statistic.SetGroupCount(4);
    CAssemblyHandle handle(0, "A01", "A01");
    statistic.MarkStart();
    statistic.StartGroup(&handle);
    statistic.NextPass();
    CAssembleByNameProgress progress(true);
    DialogPtr dialog = progress.GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Shown(dialog, 5));
    EXPECT_TRUE(IsWindowVisible(GetDialogWindow(dialog)));
    progress.Refresh();
    EXPECT_EQ(Text(dialog, 8), "") << "no subject, nothing happens";

    statistic.Attach(&progress);
    progress.SetSubject(&statistic);
    statistic.Notify();
    EXPECT_EQ(Text(dialog, 8), "Group " + std::to_string(statistic.GetGroupIndex()) + " of 4")
        << "the first notification refreshes at once";
    EXPECT_EQ(Text(dialog, 7), "Time Elapsed: 00:00:00");
    EXPECT_EQ(Text(dialog, 3), "Pass # 1");
    EXPECT_EQ(Text(dialog, 2), "Automatically assembling for A01");
    EXPECT_EQ(Text(dialog, 4), "Comparing...");

    Platform::AdvanceVirtualClock(19);
    statistic.NextPass();
    statistic.SetAdjustingGaps();
    statistic.Notify();
    EXPECT_EQ(Text(dialog, 3), "Pass # 1") << "within 20 ticks nothing changes";
    Platform::AdvanceVirtualClock(1 + 60 * 65);
    statistic.Notify();
    EXPECT_EQ(Text(dialog, 3), "Pass # 2");
    EXPECT_EQ(Text(dialog, 4), "Adjusting Gap Positions...");
    EXPECT_EQ(Text(dialog, 7), "Time Elapsed: 00:01:05");
}

TEST_F(AssemblyDialogs, PlainProgressBarShowsThePassAsAPercentage)
{
    CAssemblyStatistic statistic;
    statistic.MarkStart();
    statistic.NextPass();
    CAssembleByNameProgress progress(false);
    DialogPtr dialog = progress.GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Shown(dialog, 8));
    EXPECT_EQ(Text(dialog, 5), LoadDefaultStatusText());
    EXPECT_FALSE(LoadDefaultStatusText().empty());
    statistic.Attach(&progress);
    progress.SetSubject(&statistic);

    statistic.StartPass(0);
    statistic.Notify();
    EXPECT_EQ(progress.GetPercentage(), 0.0) << "a pass without planned comparisons leaves the bar";
    EXPECT_EQ(Text(dialog, 2), "Automatically assembling...");

    statistic.StartPass(200);
    for (int i = 0; i < 50; ++i)
        statistic.CountComparison();
    Platform::AdvanceVirtualClock(20);
    const std::size_t before = screen.ops.size();
    statistic.Notify();
    EXPECT_DOUBLE_EQ(progress.GetPercentage(), 25.0);

    // The fill reaches a quarter of the bar's width, in the fill colour.
    const Rect global = GlobalBox(dialog, 6);
    const Platform::DrawOp* fill = nullptr;
    for (std::size_t i = before; i < screen.ops.size(); ++i)
        if (screen.ops[i].kind == Platform::DrawKind::PaintRect)
            fill = &screen.ops[i];
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->global.left, global.left + 1);
    EXPECT_EQ(fill->global.right, global.left + (global.right - global.left) / 4);
    EXPECT_EQ(fill->fore.red, 0x4444);

    // The same value again paints nothing new.
    Platform::AdvanceVirtualClock(20);
    const std::size_t again = screen.ops.size();
    statistic.Notify();
    for (std::size_t i = again; i < screen.ops.size(); ++i)
        EXPECT_NE(screen.ops[i].kind, Platform::DrawKind::PaintRect);

    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        WindowPtr window = GetDialogWindow(dialog);
        Rect frame{};
        ASSERT_EQ(GetWindowBounds(window, kWindowStructureRgn, &frame), noErr);
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(frame);
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        GrafPtr saved;
        GetPort(&saved);
        SetPort(GrafPtr(GetDialogPort(dialog)));
        DrawDialog(dialog);
        progress.Draw(progress.GetPercent(), CModalProgress::kDrawFrame | CModalProgress::kDrawProgress);
        SetPort(saved);
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/assembly-progress.png"));
    }
    statistic.Detach(&progress);
}

// The run's progress is the progress dialog of long operations: by name without a bar, in a window
// 50 pixels shorter with the elapsed time moved up; plain with the bar, whose value setter answers
// once the pass's comparisons are all done and never fills past the bar, and which comes back at
// the current value when the window is uncovered.
TEST_F(AssemblyDialogs, ProgressIsTheModalProgressWithTheRunsBar)
{
    {
        CAssembleByNameProgress byName(true);
        DialogPtr dialog = byName.GetDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(byName.IsBarShown());
        Rect bounds{};
        GetWindowPortBounds(GetDialogWindow(dialog), &bounds);
        EXPECT_EQ(bounds.bottom - bounds.top, 130);
        DialogItemType type;
        Handle handle;
        Rect elapsed;
        GetDialogItem(dialog, 7, &type, &handle, &elapsed);
        EXPECT_EQ(elapsed.top, 75);
    }
    CAssembleByNameProgress plain(false);
    DialogPtr dialog = plain.GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(plain.IsBarShown());
    plain.SetMaximum(200);
    struct Row {
        std::uint32_t value;
        bool reached;
        double percentage;
    };
    for (const Row& row : {Row{50, false, 25.0}, Row{199, false, 99.5}, Row{200, true, 100.0}, Row{260, true, 100.0}}) {
        EXPECT_EQ(plain.SetValue(row.value), row.reached) << row.value;
        EXPECT_DOUBLE_EQ(plain.GetPercentage(), row.percentage) << row.value;
    }
    plain.SetValue(100);

    WindowPtr window = GetDialogWindow(dialog);
    EventRecord pending{};
    for (int guard = 0; guard < 50 && EventAvail(everyEvent, &pending); ++guard)
        (void)plain.Poll();
    Rect bounds{};
    GetWindowPortBounds(window, &bounds);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GrafPtr(GetDialogPort(dialog)));
    InvalWindowRect(window, &bounds);
    SetPort(saved);
    const std::size_t before = screen.ops.size();
    EXPECT_EQ(plain.Poll(), 0);
    const Rect global = GlobalBox(dialog, 6);
    const Platform::DrawOp* fill = nullptr;
    for (std::size_t i = before; i < screen.ops.size(); ++i)
        if (screen.ops[i].kind == Platform::DrawKind::PaintRect && screen.ops[i].fore.red == 0x4444)
            fill = &screen.ops[i];
    ASSERT_NE(fill, nullptr) << "the uncovered bar is filled again";
    EXPECT_EQ(fill->global.left, global.left + 1);
    EXPECT_EQ(fill->global.right, global.left + (global.right - global.left) / 2) << "at the current value, not the highest";
}

} // namespace
