// The window of a multiplex run: the reads binned by barcode, then the tool run on one bin after
// the other, with a status line, a table of one row per bin (and a last row for the reads that
// matched no barcode), Cancel during the run, and afterwards a status report shown in Glancer.
//
// Row texts: "Pending" / "No Reads" after binning, then "Processing", "Completed", "Failed" or
// "Cancelled"; the Unmatched row never changes. Counts are grouped with ',' every three digits.
// A bin's failed tool run marks its row "Failed" and the other bins still run; only Close ends the
// window, which waits for it after the last step (also after a failed binning).
//
// Not supported: sorting the table; the report's project name comes from the hook the
// application installs (empty without one).
#pragma once

#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTable.h"
#include "Main/Framework/CText.h"
#include "Main/ToolFrontEnds/Services/BinsServices.h"
#include "Main/ToolFrontEnds/Services/FunctionControls.h"
#include "Main/UIExtensions/DialogKit.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MultiplexStatusReportWriter;

using BinStatusRow = std::array<std::string, 5>; // MID, count, percent, status, log file

// 1234567 -> "1,234,567".
std::string FormatReadCount(std::int64_t count);
// "0.00%" for no reads (also of none), "< 0.01%" below a hundredth of a percent, else two decimals.
std::string FormatReadPercent(std::int32_t count, std::int32_t total);
std::vector<BinStatusRow> MakeBinStatusRows(const Bins& bins);
// Rows with this status, the last (Unmatched) row left out.
int CountRowsWithStatus(const std::vector<BinStatusRow>& rows, const std::string& status);
// Up to three sentences: completed and failed ones end in a carriage return, cancelled does not.
std::string MakeBinsSummaryText(const std::vector<BinStatusRow>& rows);
// The five column titles; a paired run counts read pairs.
BinStatusRow BinsStatusColumnTitles(bool paired);

class BinsStatusTableHeader : public CTable {
public:
    BinsStatusTableHeader(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                          std::int32_t v, bool paired);
    void Draw(const Rect* area) override;
    void DrawCell(Cell cell, const Rect* rect) override;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    const BinStatusRow& Titles() const { return fTitles; }

private:
    void SetUpColumns(SInt16 width);
    BinStatusRow fTitles;
};

class BinsStatusTable : public CTable {
public:
    static constexpr int kIndent = 6;

    BinsStatusTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                    BinsStatusTableHeader& header);
    void SetBins(const Bins& bins);
    void SetStatus(std::size_t row, const std::string& status);
    void SetLogFile(std::size_t row, const Path& path);
    // "Cancelled" from the row on, the Unmatched row left as it is.
    void CancelFrom(std::size_t row);
    const std::vector<BinStatusRow>& Rows() const { return fRows; }

    // A click on a row's log file link opens the log with the system's viewer for it.
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    // Whole rows are selected.
    void SelectCell(Cell cell, bool extend, bool redraw) override;
    void Draw(const Rect* area) override;
    void DrawCell(Cell cell, const Rect* rect) override;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    // The link's text for a row that has a log file, else empty.
    std::string LogFileLinkText(std::size_t row) const;

private:
    void Redraw(std::size_t row, short column);
    std::vector<BinStatusRow> fRows;
};

class BinsStatusPane : public CScrollPane {
public:
    BinsStatusPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                   bool paired);
    void DoMouseWheel(long delta) override;
    void WriteReport(MultiplexStatusReportWriter& writer) const;

    BinsStatusTableHeader* header; // owned by the pane as its subviews
    BinsStatusTable* table;
};

class BinsServiceMonitorDialog : public DialogController {
public:
    BinsServiceMonitorDialog(CDirectorOwner* supervisor, BasicBinsService& service, const std::string& title);
    ~BinsServiceMonitorDialog() override;

    // Bins the reads, runs every bin, then waits for Close.
    void Run();
    void HandleCommand(long command) override;
    void DoMouseWheel(long delta) override;
    // Writes the multiplex status report into the temporary folder and answers its path.
    Path WriteStatusReport();

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, bool paired, const std::string& title);
        void SetStatusText(const std::string& text);
        std::string StatusText();
        void ShowSummary();
        void DoMouseWheel(long delta) override;

        CGroupBox statusBox;
        CStaticText statusText;
        FunctionButton cancel; // live while the run can be cancelled
        BinsStatusPane* pane; // owned by the window's contents
        CBlankPane buttonBox;
        FunctionButton report; // live once the run has ended
        CButton close;
    };

    // Where the report's "Project Name:" comes from (the application installs the open project's).
    static void SetProjectNameSource(std::function<std::string()> source);

private:
    void BinReadsStep();
    void ProcessBins();
    void OnCancel();
    void ShowReport();

    BasicBinsService& fService;

public:
    Dlg dlg;
};
