// The translated variance table's reports dialog ('DLOG' 4006): the translated variance report of
// the whole table, its selected rows or its selected columns, saved as a text file or copied as
// text. The table has no other report form, so the Report button writes nothing.
//
// Modes: 0 the whole table, 1 the selected rows, 2 the selected columns (when both rows and
// columns are selected, the columns win). Saved reports start in the folder last used
// ("MRUforReports"), and the copied text holds carriage returns, never line feeds.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Variance/Windows/VarianceDialogItems.h"
#include "Main/Variance/TranslationComparisonAdapter.h"

#include <cstdint>
#include <string>

class CPopUpMenuExt;

inline constexpr SInt16 kTranslatedReportsDialog = 4006;

class TranslationComparisonExportDialog : public VarianceReportsDialog {
public:
    explicit TranslationComparisonExportDialog(CDirector* supervisor);
};

class TranslationComparisonExportDoc : public CDialogDirector {
public:
    // Builds the dialog over the table's adapter (not owned), placed by the parent window.
    TranslationComparisonExportDoc(CDirectorOwner* supervisor, WindowPtr parent, const std::string& title, std::int32_t comparisonKind,
                                   TranslationComparisonAdapter& adapter);

    void HandleCommand(long command) override;

    std::int32_t GetMode() const { return mode_; }
    TranslationComparisonExportDialog* GetExportDialog() const { return dialog_; }
    // The report of the current mode as the clipboard gets it.
    std::string ClipboardText() const;

private:
    void SaveAsText();
    void RebuildFormatMenu(bool selectFirst);

    std::int32_t mode_ = 0;
    std::string title_;
    std::int32_t comparisonKind_;
    TranslationComparisonAdapter& adapter_;
    TranslationComparisonExportDialog* dialog_ = nullptr;
};

// "TranslatedVarianceSet_" for the selected rows, else "TranslatedVarianceTable_", then the time
// stamp and ".txt".
std::string TranslatedReportFileName(std::int32_t mode, const std::string& timeStamp);
