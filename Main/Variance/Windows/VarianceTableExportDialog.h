// The variance table's reports dialog ('DLOG' 4002): four report kinds (the variance table, the
// individual variance reports, the detail report, the population report) over the whole table,
// its selected rows or its selected columns, saved as text, copied as text, or written as report
// XML into the temporary folder and shown in the report viewer.
//
// Modes: 0 the whole table, 1 the selected rows (only the variance table and the detail report),
// 2 the selected columns. The kind last used is remembered ("VarianceTableExportFormat"); saved
// reports start in the folder last used ("MRUforReports"). Reports over their size limits are
// refused with the alert that says how to make them smaller.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Variance/Windows/VarianceDialogItems.h"
#include "Main/Variance/VarianceAdapter.h"

#include <cstdint>
#include <string>

struct ReportContext;

class CPopUpMenuExt;

inline constexpr SInt16 kVarianceReportsDialog = 4002;
inline constexpr std::int32_t kVarianceTableReportKind = 2558, kIndividualReportsKind = 2559,
                              kPopulationReportKind = 2563, kDetailReportKind = 2564;
inline constexpr long cmdSaveReportText = 102, cmdCopyReportText = 103, cmdShowReport = 104,
                      cmdWholeTableMode = 2560, cmdSelectedColumnsMode = 2561, cmdSelectedRowsMode = 2562;

class CVarianceTableExportDialog : public VarianceReportsDialog {
public:
    explicit CVarianceTableExportDialog(CDirector* supervisor);
    void Activate() override;
};

class CVarianceTableExportDoc : public CDialogDirector {
public:
    // Builds the dialog over the table's adapter (not owned), placed by the parent window. The
    // reports name the range settings the adapter's comparison was made under.
    CVarianceTableExportDoc(CDirectorOwner* supervisor, WindowPtr parent, const std::string& title, std::int32_t comparisonKind,
                            CVarianceAdapter& adapter);

    void HandleCommand(long command) override;

    std::int32_t GetMode() const { return mode_; }
    // The kind the format menu shows, read as the mode reads it.
    std::int32_t SelectedKind();
    CVarianceTableExportDialog* GetExportDialog() const { return dialog_; }

    void SetReportKindMenu(bool allKinds);
    void UpdateActionButtons(std::int32_t kind);

private:
    void SaveVarianceTableText();
    void CopyVarianceTableText();
    void SaveIndividualReportsText();
    void CopyIndividualReportsText();
    void ShowVarianceTableReport();
    void ShowIndividualReports();
    void ShowPopulationReport();
    void ShowVarianceDetailReport();
    void AlertReportTooLarge();
    // The preferences as they are now, the project's name and the comparison's range settings.
    ReportContext CurrentReportContext() const;
    // Runs a report's work: its failures become error codes, shown unless silent.
    void Guarded(void (CVarianceTableExportDoc::*work)());

    std::int32_t mode_ = 0;
    std::string title_;
    std::int32_t comparisonKind_;
    CVarianceAdapter& adapter_;
    CVarianceTableExportDialog* dialog_ = nullptr;
};

// The menu entries of the full report kind menu, in order.
const char* const* ReportKindEntries();
// "YYMMDD-HHmm" (or with seconds) of the local time now.
std::string ReportTimeStamp(bool withSeconds);
