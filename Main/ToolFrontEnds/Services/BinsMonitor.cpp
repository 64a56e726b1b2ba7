// The multiplex run's monitor window, its bins status table and the status report.
#include "Main/ToolFrontEnds/Services/BinsMonitor.h"

#include "Main/FileFormats/Export/DateTimeFields.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"
#include "Main/Translation/Dialogs/MultiplexStatusReportWriter.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

constexpr long kCommandClose = 100;
// The order is top, left, bottom, right, so the window is 380 high and 770 wide: a margin of 10 on
// both sides of the boxes, which are 750 wide.
const Rect kBinsMonitorBounds{200, 200, 580, 970};
// Positions in a BinStatusRow, which holds the MID, the count, the percentage, the status and the
// log path. They serve as table columns too, so the two orders must stay the same.
constexpr std::size_t kStatusColumn = 3;
constexpr std::size_t kLogColumn = 4;

std::function<std::string()>& ProjectNameSource()
{
    // Created on first use and handed out by reference, so SetProjectNameSource replaces the very
    // object that WriteStatusReport reads.
    static std::function<std::string()> source;
    return source;
}

void ToPascal(const std::string& text, Str255 out)
{
    // A Pascal string keeps its length in one byte, so text beyond 255 characters is cut off.
    StringToPascal(text.substr(0, 255).c_str(), out);
}

// Whether the button takes clicks now (its window need not be in front).
bool Enabled(CButton& button)
{
    return button.GetMacControl() && IsControlActive(button.GetMacControl());
}

SInt16 WidthOf(const std::string& text)
{
    // Measures in the current port's font, so Prepare has to run before widths are computed. The
    // count is a 16-bit value, hence the cap at 32767.
    return TextWidth(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 32767)));
}

// Groups of three digits with the classic locale's ',' (only the grouping differs from it).
struct CommaThousands : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    // The byte with the value 3, not the digit '3': numpunct reads group sizes as character
    // values.
    std::string do_grouping() const override { return "\3"; }
};

BinStatusRow MakeBinStatusRow(const BinSummary& bin, std::int32_t total)
{
    return {bin.mid, FormatReadCount(bin.count), FormatReadPercent(bin.count, total), bin.count > 0 ? "Pending" : "No Reads", ""};
}

// The area grown to the whole cells it touches. The table draws the cells an update touches and
// asks for the parts of them outside the area later; where those parts can never be updated
// whole (under the scroll pane's edge), that asking went on without end and the monitor was
// redrawn in a loop instead of taking clicks.
Rect WholeCellsOf(CTable& table, const Rect& area)
{
    LongRect frameArea;
    table.DrawingToFrameRect(&area, &frameArea);
    // The bottom and right edges lie outside the rectangle, so one is subtracted to stay on the
    // last pixel inside. Otherwise an area ending on a cell boundary would pull in the next cell.
    LongPoint topLeft{frameArea.top, frameArea.left}, bottomRight{frameArea.bottom - 1, frameArea.right - 1};
    Cell first{-1, -1}, last{-1, -1};
    table.PointToCell(&topLeft, &first);
    table.PointToCell(&bottomRight, &last);
    // If either corner lies on no cell, there is nothing to round to and the area is used as it
    // came.
    if (first.v < 0 || first.h < 0 || last.v < 0 || last.h < 0)
        return area;
    // Here the rectangle holds rows and columns instead of pixels, again with an exclusive end,
    // hence the + 1.
    const Rect range{first.v, first.h, SInt16(last.v + 1), SInt16(last.h + 1)};
    LongRect cells;
    if (!table.CellRangeToRect(&range, &cells))
        return area;
    Rect drawing;
    table.FrameToDrawingRect(&cells, &drawing);
    Rect grown;
    UnionRect(&area, &drawing, &grown);
    return grown;
}

} // namespace

std::string FormatReadCount(std::int64_t count)
{
    std::ostringstream out;
    // The locale takes ownership of the facet and deletes it, so the new needs no matching delete.
    // 1234567 comes out as "1,234,567".
    out.imbue(std::locale(std::locale::classic(), new CommaThousands));
    out << count;
    return out.str();
}

std::string FormatReadPercent(std::int32_t count, std::int32_t total)
{
    // Zero is answered first, which also avoids dividing zero by zero when no reads were taken in.
    // Otherwise 1 of 3 gives "33.33%", and 1 of 20000 is 0.005 and gives "< 0.01%" instead of a
    // figure rounded to two places.
    if (count == 0)
        return "0.00%";
    const double percent = double(std::uint32_t(count)) * 100.0 / double(std::uint32_t(total));
    if (percent < 0.01)
        return "< 0.01%";
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << percent << "%";
    return out.str();
}

std::vector<BinStatusRow> MakeBinStatusRows(const Bins& bins)
{
    std::vector<BinStatusRow> rows;
    // Row i belongs to bin i, empty bins included, and the unmatched reads take one extra row at
    // the end. ProcessBins relies on this when it uses the bin index as the row number.
    for (const BinSummary& bin : bins.summaries())
        rows.push_back(MakeBinStatusRow(bin, bins.totalCount()));
    const std::int32_t unmatched = bins.unmatchedCount();
    rows.push_back({"-", FormatReadCount(unmatched), FormatReadPercent(unmatched, bins.totalCount()), "Unmatched", ""});
    return rows;
}

int CountRowsWithStatus(const std::vector<BinStatusRow>& rows, const std::string& status)
{
    if (rows.empty())
        return 0;
    // The last row is left out because it stands for the unmatched reads, not for a bin. The test
    // for an empty list above keeps end() - 1 valid.
    return int(
        std::count_if(rows.begin(), rows.end() - 1, [&](const BinStatusRow& row) { return row[kStatusColumn] == status; }));
}

std::string MakeBinsSummaryText(const std::vector<BinStatusRow>& rows)
{
    std::string text;
    // A status without bins adds nothing. Two completed and one failed give "Processing of 2 bins
    // completed.", a CR, "Processing of 1 bin failed." and another CR.
    const auto sentence = [&](const char* status, const char* ending, bool lineEnd) {
        const int count = CountRowsWithStatus(rows, status);
        if (count <= 0)
            return;
        text += "Processing of " + std::to_string(count) + (count == 1 ? " bin " : " bins ") + ending;
        if (lineEnd)
            text += "\r";
    };
    sentence("Completed", "completed.", true);
    sentence("Failed", "failed.", true);
    sentence("Cancelled", "cancelled.", false);
    return text;
}

BinStatusRow BinsStatusColumnTitles(bool paired)
{
    return {"MID Name", paired ? "# Read Pairs" : "# of Reads", paired ? "% Read Pairs" : "% Total Reads", "Status", "Log File"};
}

// ---- the header ----

BinsStatusTableHeader::BinsStatusTableHeader(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                             std::int32_t h, std::int32_t v, bool paired)
    : CTable(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed), fTitles(BinsStatusColumnTitles(paired))
{
    textInset_.h = BinsStatusTable::kIndent;
    SetDefaultCellSize(width, 16);
    InsertRows(1, 0);
    SetUpColumns(width);
    SetAcceptsClicks(false);
}

void BinsStatusTableHeader::SetUpColumns(SInt16 width)
{
    // Makes the header's port and font current, which the width measurements below depend on.
    Prepare();
    const SInt16 indents = 2 * BinsStatusTable::kIndent;
    // The first four widths come from sample texts or the title, with an indent on both sides. The
    // log column takes what is left of the width, and never less than zero.
    const SInt16 widths[4] = {SInt16(indents + WidthOf("QQQQQQQQQQQQQQQQ")), SInt16(indents + WidthOf("000,000,000")),
                              SInt16(indents + WidthOf(fTitles[2])), SInt16(indents + WidthOf("Processing"))};
    InsertColumns(5, 0);
    SInt16 used = 0;
    for (int column = 0; column < 4; ++column) {
        SetColumnWidth(column, widths[column]);
        used = SInt16(used + widths[column]);
    }
    SetColumnWidth(4, SInt16(std::max(0, width - used)));
}

void BinsStatusTableHeader::Draw(const Rect* area)
{
    if (!area)
        return;
    const Rect whole = WholeCellsOf(*this, *area);
    CTable::Draw(&whole);
}

void BinsStatusTableHeader::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect || cell.h < 0 || cell.h > 4)
        return;
    // The port may come from the table below: the header's own text style first.
    Prepare();
    // The text colour is saved and put back around the gray background, so the title is drawn in
    // the colour that was set before.
    RGBColor saved;
    GetForeColor(&saved);
    const RGBColor gray{0xE000, 0xE000, 0xE000};
    RGBForeColor(&gray);
    PaintRect(rect);
    RGBForeColor(&saved);
    const std::string& title = fTitles[std::size_t(cell.h)];
    // Half the title's width is taken off the middle of the cell, which centres the title.
    const SInt16 centre = SInt16((rect->left + rect->right) / 2);
    MoveTo(SInt16(centre - WidthOf(title) / 2), SInt16(rect->top + textInset_.v));
    DrawText(title.data(), 0, SInt16(title.size()));
}

void BinsStatusTableHeader::GetCellText(Cell cell, SInt16, Str255 text)
{
    ToPascal(cell.h >= 0 && cell.h <= 4 ? fTitles[std::size_t(cell.h)] : std::string(), text);
}

// ---- the table ----

BinsStatusTable::BinsStatusTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                 std::int32_t v, BinsStatusTableHeader& header)
    : CTable(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    textInset_.h = kIndent;
    // Columns and widths are copied from the header, so the header must be built first; this keeps
    // the titles above their columns.
    InsertColumns(header.GetColumnCount(), 0);
    for (long column = 0; column < header.GetColumnCount(); ++column)
        SetColumnWidth(column, SInt16(header.GetColumnWidth(column)));
    SetAcceptsClicks(true);
}

void BinsStatusTable::SetBins(const Bins& bins)
{
    // The old rows go first, then the texts are replaced, and only then are new rows inserted.
    // Thus the table never has a row without an entry in fRows.
    if (GetRowCount() > 0)
        DeleteRows(GetRowCount(), 0);
    fRows = MakeBinStatusRows(bins);
    InsertRows(long(fRows.size()), 0);
}

void BinsStatusTable::Redraw(std::size_t row, short column)
{
    InvalidateCell(Cell{SInt16(row), column});
}

void BinsStatusTable::SetStatus(std::size_t row, const std::string& status)
{
    // A row outside the list is ignored, so the callers need no test of their own.
    if (row >= fRows.size())
        return;
    fRows[row][kStatusColumn] = status;
    Redraw(row, kStatusColumn);
}

void BinsStatusTable::SetLogFile(std::size_t row, const Path& path)
{
    if (row >= fRows.size())
        return;
    fRows[row][kLogColumn] = path.utf8();
    Redraw(row, kLogColumn);
}

void BinsStatusTable::CancelFrom(std::size_t row)
{
    // Stops before the last row, so "Unmatched" stays. Writing row + 1 < size also works for an
    // empty list, where size - 1 would wrap around. Rows marked "No Reads" from this row on become
    // "Cancelled" as well.
    for (; row + 1 < fRows.size(); ++row)
        SetStatus(row, "Cancelled");
}

std::string BinsStatusTable::LogFileLinkText(std::size_t row) const
{
    // Empty text means that no link is shown, as for a bin that has not been run. The cell itself
    // holds the path; this text is only what is drawn for it.
    if (row >= fRows.size() || fRows[row][kLogColumn].empty())
        return std::string();
    return "Open " + fRows[row][0] + " log file";
}

void BinsStatusTable::HandleClick(Point drawingPoint, EventModifiers, UInt32)
{
    LongPoint framePoint;
    DrawingToFramePoint(drawingPoint, &framePoint);
    Cell cell{-1, -1};
    PointToCell(&framePoint, &cell);
    // Only the log column reacts to a click, and only on an existing row; PointToCell starts from
    // -1, so a point that sets no cell is dropped too.
    if (cell.h != SInt16(kLogColumn) || cell.v < 0 || std::size_t(cell.v) >= fRows.size())
        return;
    const std::string path = fRows[std::size_t(cell.v)][kLogColumn];
    if (path.empty())
        return;
    // A failure to open the file ends in an alert that shows the path, so it does not leave the
    // click handler and disturb the monitor.
    try {
        BridgeCallGuard guard;
        BridgeOpenExternalFile(path);
        guard.End();
    } catch (const std::exception&) {
        ShowMessageAlertString("Unable to open the log file:\r" + path);
    }
}

void BinsStatusTable::SelectCell(Cell cell, bool extend, bool redraw)
{
    // The range covers all columns of the cell's row, so choosing any cell selects the whole row.
    const Rect row{cell.v, 0, SInt16(cell.v + 1), SInt16(GetColumnCount())};
    SelectRect(&row, extend, redraw);
}

void BinsStatusTable::Draw(const Rect* area)
{
    if (!area)
        return;
    const Rect whole = WholeCellsOf(*this, *area);
    CTable::Draw(&whole);
}

void BinsStatusTable::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect || cell.v < 0 || std::size_t(cell.v) >= fRows.size() || cell.h < 0 || cell.h > 4)
        return;
    EraseRect(rect);
    const BinStatusRow& row = fRows[std::size_t(cell.v)];
    const SInt16 baseline = SInt16(rect->top + textInset_.v);
    // The count and the percentage are set against the right edge, so that their digits line up.
    if (cell.h == 1 || cell.h == 2) {
        const std::string& text = row[std::size_t(cell.h)];
        if (text.empty())
            return;
        MoveTo(SInt16(rect->right - kIndent - WidthOf(text)), baseline);
        DrawText(text.data(), 0, SInt16(text.size()));
        return;
    }
    if (cell.h == SInt16(kLogColumn)) {
        const std::string link = LogFileLinkText(std::size_t(cell.v));
        if (link.empty())
            return;
        RGBColor saved;
        GetForeColor(&saved);
        const RGBColor blue{0, 0, 0xF000};
        RGBForeColor(&blue);
        // Underline and blue are set for the link only and are undone after it, because the cells
        // drawn next use the same port.
        TextFace(underline);
        MoveTo(SInt16(rect->left + kIndent), baseline);
        DrawText(link.data(), 0, SInt16(link.size()));
        TextFace(normal);
        RGBForeColor(&saved);
        return;
    }
    CTable::DrawCell(cell, rect);
}

void BinsStatusTable::GetCellText(Cell cell, SInt16, Str255 text)
{
    if (cell.v < 0 || std::size_t(cell.v) >= fRows.size() || cell.h < 0 || cell.h > 4) {
        // A zero length byte is the empty Pascal string, so the caller gets valid text for a cell
        // outside the list.
        text[0] = 0;
        return;
    }
    // For the log column this gives the stored path, not the link text that DrawCell shows.
    ToPascal(fRows[std::size_t(cell.v)][std::size_t(cell.h)], text);
}

// ---- the pane ----

BinsStatusPane::BinsStatusPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                               std::int32_t v, bool paired)
{
    InitScrollPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed, false, true, false);
    SetBorder(new CPaneBorder(kBorderFrame));
    // Both tables lie inside the border and left of the scroll bar. A table whose cells reach
    // under the border is never drawn whole, and the table then asks for the rest of those cells
    // again after every update: the window was redrawn without end.
    LongRect interior;
    // Read after the border is set, so that the interior already allows for it.
    GetInterior(&interior);
    const SInt16 tableWidth = SInt16(interior.right - interior.left);
    // The header is 17 high, and the table begins 17 lower and is shorter by the same amount. Both
    // constructors get the same width, and the table needs the finished header for its columns.
    header = new BinsStatusTableHeader(this, supervisor, tableWidth, 17, interior.left, interior.top, paired);
    table = new BinsStatusTable(this, supervisor, tableWidth, SInt16(interior.bottom - interior.top - 17), interior.left,
                                interior.top + 17, *header);
    // Only the table is the scrolled panorama, so the titles stay in place while the rows move.
    SetPanorama(table);
}

void BinsStatusPane::DoMouseWheel(long delta)
{
    table->DoMouseWheel(delta);
}

void BinsStatusPane::WriteReport(MultiplexStatusReportWriter& writer) const
{
    // The report is written from the rows on display, so it shows the same counts and statuses as
    // the window.
    writer.WriteFinalStatus(MakeBinsSummaryText(table->Rows()));
    writer.WriteColumnHeadings(header->Titles());
    for (const BinStatusRow& row : table->Rows())
        writer.WriteBinRow(row);
}

// ---- the monitor ----

BinsServiceMonitorDialog::Dlg::Dlg(CDirector* controller, bool paired, const std::string& title)
    : Dialog(controller, kBinsMonitorBounds, title),
      statusBox(GetContents(), this, 750, 100, 10, 10, kSizeFixed, kSizeFixed),
      cancel(GetContents(), this, 100, 20, 10 + 750 - 110, 10 + 65, "Cancel", nullptr),
      buttonBox(GetContents(), this, 750, 40, 10, 330, kSizeFixed, kSizeFixed),
      report(GetContents(), this, 100, 20, 20, 340, "Report", nullptr)
{
    statusBox.SetTitle("");
    statusText.InitStaticText(GetContents(), this, 630, 80, 20, 20, kSizeFixed, kSizeFixed, -1);
    pane = new BinsStatusPane(GetContents(), this, 750, 200, 10, 120, paired);
    Str255 buttonTitle;
    close.InitButton(GetContents(), this, 100, 20, 10 + 750 - 110, 340, PascalTitle("Close", buttonTitle), true, pushButProc);
    close.SetClickCommand(kCommandClose);
    // Close starts dim and is enabled when the run is over, cancelled, or has failed while
    // binning.
    close.Deactivate();
    SetAcceptsClicks(true);
}

void BinsServiceMonitorDialog::Dlg::SetStatusText(const std::string& text)
{
    statusText.SetTextPtr(text.data(), long(text.size()));
}

std::string BinsServiceMonitorDialog::Dlg::StatusText()
{
    return statusText.GetTextAsString();
}

void BinsServiceMonitorDialog::Dlg::ShowSummary()
{
    SetStatusText(MakeBinsSummaryText(pane->table->Rows()));
}

void BinsServiceMonitorDialog::Dlg::DoMouseWheel(long delta)
{
    pane->DoMouseWheel(delta);
}

BinsServiceMonitorDialog::BinsServiceMonitorDialog(CDirectorOwner* supervisor, BasicBinsService& service,
                                                   const std::string& title)
    : DialogController(supervisor), fService(service), dlg(this, bool(service.MultiplexedReads().secondReadsFile), title)
{
    SetWindow(&dlg);
}

BinsServiceMonitorDialog::~BinsServiceMonitorDialog() = default;

void BinsServiceMonitorDialog::SetProjectNameSource(std::function<std::string()> source)
{
    ProjectNameSource() = std::move(source);
}

void BinsServiceMonitorDialog::DoMouseWheel(long delta)
{
    dlg.DoMouseWheel(delta);
}

void BinsServiceMonitorDialog::Run()
{
    MakeWindowModal();
    dlg.SetInModalLoop(true);
    BeginDialog();
    dlg.Show();
    DisableMenuBar();
    // The cleanup sits in a destructor, so the modal state and the menu bar are restored even when
    // a step throws.
    struct Restore {
        BinsServiceMonitorDialog& dialog;
        ~Restore()
        {
            dialog.dlg.SetInModalLoop(false);
            dialog.RestoreMenuBar();
        }
    } restore{*this};

    // Set before the work starts, because both steps run inside this call and the button has to
    // answer during them.
    dlg.cancel.SetAction([this] { OnCancel(); });
    BinReadsStep();
    ProcessBins();
    dlg.cancel.ClearAction();
    dlg.close.Activate();
    // The work is done by now; the loop only keeps the window open so the user can read the table
    // and ask for the report, until a command dismisses it.
    while (GetDismissCommand() == 0) {
        // Told to quit: nothing runs any more, so the window goes as if closed.
        if (!gApplication || !gApplication->IsRunning())
            break;
        gApplication->ProcessOneEvent();
    }
}

void BinsServiceMonitorDialog::BinReadsStep()
{
    dlg.SetStatusText("Binning reads by barcode...");
    try {
        fService.BinReads();
        if (fService.Cancelled()) {
            dlg.SetStatusText("Binning of reads cancelled.");
            return;
        }
        dlg.SetStatusText("Binning of reads completed.");
        // The table is filled only after a completed binning; after a cancel or a failure it stays
        // empty.
        dlg.pane->table->SetBins(fService.GetBins());
        dlg.pane->InvalidateFrame();
    } catch (const std::exception& e) {
        dlg.SetStatusText(std::string("Binning of reads failed: ") + e.what());
        dlg.cancel.ClearAction();
        dlg.close.Activate();
        // The failure is turned into a cancel, so that ProcessBins finds the flag set and returns
        // without running a tool.
        fService.Cancel();
    }
}

void BinsServiceMonitorDialog::ProcessBins()
{
    if (fService.Cancelled())
        return;
    BinsStatusTable& table = *dlg.pane->table;
    // The first bin with reads need not be row 0, so the row comes from the cursor.
    std::size_t row = fService.GetBins().currentIndex();
    while (fService.GetBins().hasCurrent()) {
        try {
            dlg.SetStatusText(fService.GetBins().progressText());
            table.SetStatus(row, "Processing");
            fService.RunCurrentBin();
            // A cancelled run may return normally or throw, so the flag is tested on both paths.
            // Either way this bin and the ones after it are marked "Cancelled", not "Completed" or
            // "Failed".
            if (fService.Cancelled()) {
                table.CancelFrom(row);
            } else {
                fService.CollectResults();
                // Set only after the results were collected, so a failure while collecting also
                // marks the bin "Failed". The error ends with that bin, and the loop goes on to
                // the next.
                table.SetStatus(row, "Completed");
                table.SetLogFile(row, fService.CurrentLogFile());
            }
        } catch (const std::exception&) {
            if (fService.Cancelled()) {
                table.CancelFrom(row);
            } else {
                table.SetStatus(row, "Failed");
                table.SetLogFile(row, fService.CurrentLogFile());
            }
        }
        fService.NextBin();
        // Taken from the cursor again because NextBin may pass over empty bins: after row 0, with
        // row 1 empty, the next row is 2. Those rows keep "No Reads".
        row = fService.GetBins().currentIndex();
        if (fService.Cancelled())
            break;
    }
    dlg.ShowSummary();
    // The report becomes available only here, when the rows have their final status. If binning
    // failed or was cancelled, this line is not reached.
    dlg.report.SetAction([this] { ShowReport(); });
}

void BinsServiceMonitorDialog::OnCancel()
{
    // Once only: the button goes dim at once, the step in progress sees the flag when it returns.
    dlg.cancel.ClearAction();
    // Close is enabled at once, although the current step may still be on its way back; the event
    // loop in Run reads the dismiss command after the steps have returned.
    dlg.close.Activate();
    fService.Cancel();
}

void BinsServiceMonitorDialog::HandleCommand(long command)
{
    // Close is dim while the run goes on; a click or Return that still arrives is ignored.
    if (command == kCommandClose && !Enabled(dlg.close))
        return;
    DialogController::HandleCommand(command);
}

Path BinsServiceMonitorDialog::WriteStatusReport()
{
    DateTimeFields now;
    now.SetToNow();
    // The time in the name goes down to the second, so reports written in different seconds of a
    // day get files of their own.
    const Path file = TemporaryFolderPath() / ("MultiplexStatusReport_" + now.FormatWithPattern("YYMMDD-HHmmss") + ".xml");
    std::ofstream stream(file.toFilesystemPath(), std::ios::binary | std::ios::trunc);
    {
        // The inner block ends the writer's life before the stream is closed, so the stream is
        // still open when its destructor runs.
        MultiplexStatusReportWriter writer(stream);
        // Without a registered source the header gets an empty project name; calling an empty
        // std::function would throw.
        writer.WriteHeader(ProjectNameSource() ? ProjectNameSource()() : std::string());
        const ReadsInput reads = fService.MultiplexedReads();
        writer.WriteReadsFiles(reads.firstReadsFile, reads.secondReadsFile);
        writer.WriteBarcodesFile(fService.BarcodesFile());
        dlg.pane->WriteReport(writer);
    }
    stream.close();
    return file;
}

void BinsServiceMonitorDialog::ShowReport()
{
    ShowReportInViewer(WriteStatusReport());
}
