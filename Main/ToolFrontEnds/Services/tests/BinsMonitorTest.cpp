// The multiplex monitor without a tool: the count, percent and summary texts, the rows the bins
// give, the table's status changes and log links, and a binning that fails (the window then only
// waits for Close). The runs of real tools on bins are in MappingServicesTest.
#include "Main/ToolFrontEnds/Services/BinsMonitor.h"

#include "Main/ToolFrontEnds/Services/BwaMemDialog.h"
#include "Main/ToolFrontEnds/Services/GsnapDialog.h"
#include "Main/ToolFrontEnds/Services/VelvetDialog.h"

#include "BridgeGateWay/Exports.h"
#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct PercentCase {
    std::int32_t count;
    std::int32_t total;
    const char* text;
};

TEST(BinsStatusTexts, CountsAreGroupedAndPercentsKeepTwoDecimals)
{
    // 1 of 20000 is 0.005%, shown as "< 0.01%" so that a bin with reads never looks empty, while 2
    // of 20000 is exactly 0.01%. A total of zero gives "0.00%" without a division. 2 of 3 shows
    // rounding up.
    const PercentCase percents[] = {{1, 20000, "< 0.01%"}, {2, 20000, "0.01%"}, {0, 0, "0.00%"},    {0, 10, "0.00%"},
                                    {1, 8, "12.50%"},      {8, 8, "100.00%"},   {1, 3, "33.33%"},    {2, 3, "66.67%"}};
    for (const PercentCase& c : percents)
        EXPECT_EQ(FormatReadPercent(c.count, c.total), c.text) << c.count << " of " << c.total;
    const std::pair<std::int64_t, const char*> counts[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (const auto& [count, text] : counts)
        EXPECT_EQ(FormatReadCount(count), text);
}

// A row in which only the status matters; the other cells are filler. The cells are MID, count,
// percent, status and log.
BinStatusRow Row(const char* status)
{
    return {"M", "1", "1.00%", status, ""};
}

TEST(BinsStatusTexts, TheSummaryCountsFinishedBinsOnly)
{
    const BinStatusRow unmatched = {"-", "0", "0.00%", "Unmatched", ""};
    struct Case {
        const char* name;
        std::vector<const char*> statuses;
        std::string summary;
    };
    // The sentences come in a fixed order, completed, failed, cancelled, whatever the order of the
    // rows. The completed sentence ends in "\r" even when it stands alone, the cancelled one never
    // does. One bin takes the singular, and a kind with no rows gives no sentence.
    const Case cases[] = {
        {"one completed", {"Completed"}, "Processing of 1 bin completed.\r"},
        {"two cancelled, no line end", {"Cancelled", "Cancelled"}, "Processing of 2 bins cancelled."},
        {"all three kinds in order",
         {"Cancelled", "Failed", "Completed", "Completed", "Completed"},
         "Processing of 3 bins completed.\rProcessing of 1 bin failed.\rProcessing of 1 bin cancelled."},
        {"pending and empty bins count in no sentence", {"Pending", "No Reads"}, ""},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<BinStatusRow> rows;
        for (const char* status : c.statuses)
            rows.push_back(Row(status));
        // The summary leaves out the last row, so each case needs this one at the end; without it
        // the last real status would go uncounted.
        rows.push_back(unmatched);
        EXPECT_EQ(MakeBinsSummaryText(rows), c.summary) << c.name;
    }
    // The last row is the Unmatched one whatever it holds.
    EXPECT_EQ(CountRowsWithStatus({Row("Completed"), Row("Completed")}, "Completed"), 1);
    // With no rows there is no last row to leave out, and the count must still be zero.
    EXPECT_EQ(CountRowsWithStatus({}, "Completed"), 0);
}

// The helpers supply hand-made bins for the table, and options and barcode files for the services,
// so the table can be tested without binning any reads.
class BinsMonitor : public ToolDialogTest {
protected:
    Bins ThreeBins() const
    {
        // The total of 5 is one more than the 3 + 0 + 1 reads in the bins; that difference becomes
        // the Unmatched row.
        return Bins(Path("/tmp/Bins0"), ReadsInput{Path(File("a.fq")), Path(), false}, ".fq", 5,
                    {{"S1", "ACGTAC", 3}, {"S2", "TTTTTT", 0}, {"S3", "GGGGGG", 1}});
    }
    VelvetOptions Options(const Path& reads1, const Path& reads2 = Path()) const
    {
        return VelvetOptions(Path(home.string()), ReadsInput{reads1, reads2, false}, 31, false, 0,
                             ServiceSettings("Velvet", Path(home.string())));
    }
    Path Barcodes(const std::string& text) const
    {
        // The file name is fixed, so a second call in the same test replaces the barcodes of the
        // first.
        std::ofstream(home / "in" / "barcodes.txt") << text;
        return Path((home / "in" / "barcodes.txt").string());
    }
};

TEST_F(BinsMonitor, RowsFollowTheBinsAndTheUnmatchedRowStaysLast)
{
    VelvetBins service(BinnedVelvetOptions(Options(Path(File("a.fq"))), Barcodes("S1\tACGTAC\n")));
    // Building the monitor starts no binning; that waits for Run. The rows below therefore come
    // from SetBins alone, not from the service's barcode file.
    BinsServiceMonitorDialog monitor(app, service, "Assembling MID Data with Velvet");
    BinsStatusTable& table = *monitor.dlg.pane->table;
    table.SetBins(ThreeBins());
    // Percents are of all reads, unmatched ones included: 3 of 5 is 60%, 1 of 5 is 20%. A bin with
    // no reads starts as "No Reads" and not as "Pending".
    const std::vector<BinStatusRow> expected = {{"S1", "3", "60.00%", "Pending", ""},
                                                {"S2", "0", "0.00%", "No Reads", ""},
                                                {"S3", "1", "20.00%", "Pending", ""},
                                                {"-", "1", "20.00%", "Unmatched", ""}};
    EXPECT_EQ(table.Rows(), expected);
    EXPECT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(monitor.dlg.pane->header->Titles(), BinsStatusColumnTitles(false));
    EXPECT_EQ(BinsStatusColumnTitles(true)[1], "# Read Pairs");
    EXPECT_EQ(BinsStatusColumnTitles(true)[2], "% Read Pairs");

    table.SetStatus(0, "Completed");
    table.SetLogFile(0, Path("/tmp/run/BWA.log"));
    EXPECT_EQ(table.LogFileLinkText(0), "Open S1 log file") << "the link names the MID, never the path";
    EXPECT_EQ(table.LogFileLinkText(2), "") << "no link without a log";
    Snapshot(monitor.dlg, "bins-monitor.png");
    // Runs from the given row to the last bin: the completed row 0 before it and the Unmatched row
    // after it keep their status.
    table.CancelFrom(1);
    EXPECT_EQ(table.Rows()[1][3], "Cancelled") << "an empty bin is cancelled too";
    EXPECT_EQ(table.Rows()[2][3], "Cancelled");
    EXPECT_EQ(table.Rows()[3][3], "Unmatched");
    // The empty bin S2 now counts as cancelled, which makes two with S3.
    EXPECT_EQ(MakeBinsSummaryText(table.Rows()), "Processing of 1 bin completed.\rProcessing of 2 bins cancelled.");
}

// A wrong barcode file: the status says why, nothing runs, no report is offered, and the window
// stays until Close.
TEST_F(BinsMonitor, AFailedBinningWaitsForCloseWithoutAReport)
{
    // Both MIDs have the same barcode, so loading the barcodes fails before any read is binned.
    VelvetBins service(BinnedVelvetOptions(Options(Path(File("a.fq"))), Barcodes("S1\tACGTAC\nS2\tACGTAC\n")));
    BinsServiceMonitorDialog monitor(app, service, "Assembling MID Data with Velvet");
    // Both start as true, so the checks for false below fail if the callback never gets as far as
    // reading the buttons.
    bool cancelLive = true, reportLive = true;
    // Run does not return until the window is closed, so the callback has to be in place before
    // it. It answers false until Close becomes live, the sign that the work has ended, then closes
    // the window.
    WhileWaiting close(app, [&] {
        if (!Live(monitor.dlg.close))
            return false;
        // The buttons are read here, while the window still waits, because their state after the
        // close would say nothing.
        cancelLive = Live(monitor.dlg.cancel);
        reportLive = Live(monitor.dlg.report);
        monitor.HandleCommand(kCommandOK);
        return true;
    });
    monitor.Run();
    // The loader's own text is shown after a fixed prefix.
    EXPECT_EQ(monitor.dlg.StatusText(), "Binning of reads failed: Duplicate barcodes found.");
    EXPECT_FALSE(cancelLive);
    EXPECT_FALSE(reportLive);
    EXPECT_TRUE(monitor.dlg.pane->table->Rows().empty());
    // A failed binning leaves the service marked as cancelled, with no results.
    EXPECT_TRUE(service.Cancelled());
    EXPECT_TRUE(service.Results().empty());
}

TEST_F(BinsMonitor, PairedReadsAreCountedInPairs)
{
    VelvetBins service(BinnedVelvetOptions(Options(Path(File("a.fq")), Path(File("b.fq"))), Barcodes("S1\tACGTAC\n")));
    BinsServiceMonitorDialog monitor(app, service, "Assembling MID Data with Velvet");
    // The paired titles are there from construction, before any bins exist: the two read files in
    // the options decide them.
    EXPECT_EQ(monitor.dlg.pane->header->Titles(), BinsStatusColumnTitles(true));
}

// ---- the multiplexed ("with MID") forms of the three dialogs ----

// Each form waits for the barcodes file as well as reads file 1, hides the viewer, makes the
// composite session of its tool, and leaves the viewer preference alone (its "Restore Defaults"
// and its session both).
template <class Dialog>
void CheckMultiplexForm(Dialog& dialog, CControl& accept, ViewResultsBox& viewer, const std::string& tool,
                        const std::string& title, const Path& reads, const Path& barcodes)
{
    // The helper runs once for each tool, so failures are tagged with the tool's name.
    SCOPED_TRACE(tool);
    CentralizedPreferenceManager& preferences = CentralizedPreferenceManager::Instance();
    // A failed ASSERT leaves only this helper, before the null pointer is used; the calling test
    // goes on to its next form.
    ASSERT_NE(dialog.dlg.barcodes, nullptr);
    EXPECT_FALSE(viewer.box.IsVisible()) << "no viewer in the multiplexed form";
    dialog.OnReadsFileChosen(1, reads);
    EXPECT_FALSE(IsControlActive(accept.GetMacControl())) << "reads alone are not enough";
    // The command is sent directly, past the inactive button, and must still not dismiss the
    // dialog: the dismiss command stays 0.
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0);
    dialog.OnBarcodesFileChosen(barcodes);
    EXPECT_TRUE(IsControlActive(accept.GetMacControl()));
    EXPECT_EQ(dialog.dlg.barcodes->GetPath().utf8(), barcodes.utf8());

    // Two different values are used, 0 before Restore Defaults and 1 before the session is made,
    // so code that writes one fixed value cannot pass both checks. The preferences are shared by
    // the whole process, so each check sets its own starting value. All three tools are checked on
    // this same key.
    preferences.SetInteger("ViewGsnapResultsUsing", 0);
    dialog.RestoreDefaults();
    EXPECT_EQ(preferences.GetInteger("ViewGsnapResultsUsing"), 0) << "Restore Defaults keeps the viewer";
    preferences.SetInteger("ViewGsnapResultsUsing", 1);
    std::shared_ptr<BasicDataSession> session = dialog.CreateSession();
    EXPECT_EQ(preferences.GetInteger("ViewGsnapResultsUsing"), 1) << "the session keeps the viewer";
    // The raw pointer is a view into the object that session owns and is valid only while session
    // lives.
    auto* composite = dynamic_cast<CompositeSession*>(session.get());
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->Title(), title);
    // The composite session carries the reads and barcodes as chosen; nothing has been binned yet.
    EXPECT_EQ(composite->GetBinsService().BarcodesFile().utf8(), barcodes.utf8());
    EXPECT_EQ(composite->GetBinsService().MultiplexedReads().firstReadsFile.utf8(), reads.utf8());
    EXPECT_EQ(composite->GetBinsService().ToolName(), tool);
    EXPECT_TRUE(composite->AddsItems());
}

// The first constructor argument picks the form: 2 gives the multiplexed one, 0 the single one
// checked at the end. Each dialog has its own block, so it is destroyed before the next is built.
TEST_F(BinsMonitor, TheMultiplexedFormsMakeCompositeSessions)
{
    const Path reads(File("a.fq"));
    const Path barcodes = Barcodes("S1\tACGTAC\n");
    {
        BwaMemDialog dialog(2, app,
                            BwaMemOptions(Path((home / "in").string()), Path(), ReadsInput{}, 1, 4, 6, 1, 10, 1,
                                          ServiceSettings("BWA", Path(home.string()))),
                            reference);
        // Taken before the check changes the dialog, so the picture shows the form as it opens.
        Snapshot(dialog.dlg, "bwa-mem-with-mid.png");
        CheckMultiplexForm(dialog, dialog.dlg.align, dialog.dlg.viewResultsBox, "BWA", "Aligning MID Data with BWA-MEM", reads,
                           barcodes);
    }
    {
        GsnapDialog dialog(2, app,
                           GsnapOptions(Path((home / "in").string()), Path(), ReadsInput{}, Path(), 1, 2, 0, 0, 10,
                                        ServiceSettings("GSNAP", Path(home.string()))),
                           reference);
        Snapshot(dialog.dlg, "gsnap-with-mid.png");
        CheckMultiplexForm(dialog, dialog.dlg.align, dialog.dlg.viewResultsBox, "GSNAP", "Aligning MID Data with GSNAP", reads,
                           barcodes);
    }
    {
        VelvetDialog dialog(2, app, Options(Path()));
        Snapshot(dialog.dlg, "velvet-with-mid.png");
        // Checked for Velvet alone, apart from the shared helper: its multiplexed form hides the
        // check box for paired reads.
        EXPECT_FALSE(dialog.dlg.pairedCheckBox.IsVisible());
        CheckMultiplexForm(dialog, dialog.dlg.assemble, dialog.dlg.viewResultsBox, "Velvet", "Assembling MID Data with Velvet",
                           reads, barcodes);
    }
    // The counterpart: without MIDs the barcodes control is not made at all, and the viewer choice
    // is visible again.
    BwaMemDialog single(0, app,
                        BwaMemOptions(Path((home / "in").string()), Path(), ReadsInput{}, 1, 4, 6, 1, 10, 1,
                                      ServiceSettings("BWA", Path(home.string()))),
                        reference);
    EXPECT_EQ(single.dlg.barcodes, nullptr) << "the singleplex form has no barcodes";
    EXPECT_TRUE(single.dlg.viewResultsBox.box.IsVisible());
}

TEST_F(BinsMonitor, TheReferencePopUpJoinsAndLeavesAnotherView)
{
    BwaMemDialog dialog(0, app,
                        BwaMemOptions(Path((home / "in").string()), Path(), ReadsInput{}, 1, 4, 6, 1, 10, 1,
                                      ServiceSettings("BWA", Path(home.string()))),
                        reference);
    CView& view = dialog.dlg.inputBox;
    // A view without subviews may have no list at all, which counts as zero here; after AddTo the
    // list must exist.
    const long before = view.GetSubviews() ? view.GetSubviews()->GetCount() : 0;
    dialog.dlg.referenceMenu.AddTo(view);
    ASSERT_NE(view.GetSubviews(), nullptr);
    EXPECT_EQ(view.GetSubviews()->GetCount(), before + 2);
    // The list counts from one, so before + 1 is the first item added. It holds untyped pointers:
    // the cast to CView comes first because the address of a base part can differ from that of the
    // whole object.
    EXPECT_EQ(view.GetSubviews()->GetItem(before + 1), static_cast<void*>(static_cast<CView*>(dialog.dlg.referenceMenu.menu.get()))) << "the menu first";
    EXPECT_EQ(view.GetSubviews()->GetItem(before + 2), static_cast<void*>(static_cast<CView*>(&dialog.dlg.referenceMenu.label)));
    dialog.dlg.referenceMenu.RemoveFrom(view);
    // Removal must take out both the menu and its label, so the count is back where it began.
    EXPECT_EQ(view.GetSubviews()->GetCount(), before);
}


// No read carries a listed barcode: the binning completes, the table shows the empty bins and the
// Unmatched row, no tool runs, the summary is empty and the report is offered.
TEST_F(BinsMonitor, WhenNoReadMatchesNoToolRuns)
{
    // Four-base barcodes can never exceed four mismatches, so a read longer than that stays
    // unmatched here through a tie, for example four mismatches against both GGGG and TTTT.
    // Changing one barcode could give the read a nearest bin and start a tool.
    VelvetBins service(BinnedVelvetOptions(Options(Path(File("a.fq"))), Barcodes("S1\tGGGG\nS2\tTTTT\n")));
    BinsServiceMonitorDialog monitor(app, service, "Assembling MID Data with Velvet");
    bool reportLive = false;
    // Counts the callback's calls, to show that Run did wait for the user.
    int idles = 0;
    WhileWaiting close(app, [&] {
        ++idles;
        if (!Live(monitor.dlg.close))
            return false;
        reportLive = Live(monitor.dlg.report);
        monitor.HandleCommand(kCommandOK);
        return true;
    });
    monitor.Run();
    EXPECT_GT(idles, 0);
    EXPECT_TRUE(reportLive);
    // "No Reads" and "Unmatched" give no sentence, so the summary is empty although the run
    // succeeded.
    EXPECT_EQ(monitor.dlg.StatusText(), "");
    const std::vector<BinStatusRow>& rows = monitor.dlg.pane->table->Rows();
    // Two bins and the Unmatched row; the ASSERT guards the indexing that follows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][3], "No Reads");
    EXPECT_EQ(rows[1][3], "No Reads");
    // Compares only count, percent and status: the single read is all of the input, so 100% is
    // unmatched.
    EXPECT_EQ((BinStatusRow{rows[2][1], rows[2][2], rows[2][3]}), (BinStatusRow{"1", "100.00%", "Unmatched"}));
    EXPECT_FALSE(service.BinsFolder().exists()) << "nothing was written";
    EXPECT_TRUE(service.Results().empty());
}

// A click on a row's log link asks the system to open the log; when that cannot be done the user
// is told which file. A click anywhere else, or on a row without a log, does nothing.
TEST_F(BinsMonitor, TheLogLinkOpensTheLogOrSaysWhichFileItCouldNotOpen)
{
    VelvetBins service(BinnedVelvetOptions(Options(Path(File("a.fq"))), Barcodes("S1\tACGTAC\n")));
    BinsServiceMonitorDialog monitor(app, service, "Assembling MID Data with Velvet");
    BinsStatusTable& table = *monitor.dlg.pane->table;
    table.SetBins(ThreeBins());
    // A path that does not exist forces the open to fail, so the test never starts another
    // program.
    table.SetLogFile(0, Path("/nonexistent/run/Velvet.log"));
    monitor.dlg.Show();
    // Finds a cell by its zero-based row and column and clicks just inside its corner. The cell's
    // rectangle comes in the table's frame coordinates and has to be converted, since HandleClick
    // takes drawing coordinates. Prepare comes before the click so that the table is the view in
    // focus.
    const auto clickCell = [&](short row, short column) {
        LongRect cell;
        table.GetCellRect(Cell{row, column}, &cell);
        Rect drawing;
        table.FrameToDrawingRect(&cell, &drawing);
        table.Prepare();
        table.HandleClick(Point{SInt16(drawing.top + 2), SInt16(drawing.left + 2)}, 0, 0);
    };
    // Answers every alert with its first item. It must be set before the clicks, or an alert would
    // have no one to dismiss it.
    Platform::SetResponderScript("always alert * -> item 1\n");
    // Row 2 is S3, which has no log; the next click is on S1, which has one, but in the status
    // column.
    clickCell(2, 4);
    clickCell(0, 3);
    EXPECT_TRUE(Platform::ResponderLog().empty()) << "no link there";
    clickCell(0, 4);
    // Exactly one alert in the log, so the refused open is reported once; the ASSERT also guards
    // the indexing below.
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("Unable to open the log file:"), std::string::npos) << Platform::ResponderLog()[0];
    EXPECT_NE(Platform::ResponderLog()[0].find("/nonexistent/run/Velvet.log"), std::string::npos) << Platform::ResponderLog()[0];
    // Without a companion session the refused call's own code stays in the library, unread, and
    // would be taken for the next test's failure.
    (void)dllOperationFailed();
}

} // namespace
