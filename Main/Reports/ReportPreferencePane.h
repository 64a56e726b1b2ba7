// The Report page of the Preferences dialog: the page margins that printed documents start from
// (in inches on the page, 1/144 inch in the preference record), the header and footer texts of
// printed pages, a paper preview over the application's printer that follows the fields while
// the user types, and the page setup.
//
// Margins and texts are written when the page is left or destroyed; a margin field whose text is
// not a length in inches keeps the stored margin, and the preview is told that the margins are not
// all valid. The page lives here rather than with the other pages because its fields and its
// preview are the printing library's; InstallReportPreferencePane registers it for the dialog.
#pragma once

#include "Main/Preferences/PreferencePanes.h"

#include <memory>

class CChore;
class CInchesText;
class CPrinter;
class CSimuPaperPane;

class CReportPane : public CPrefPane {
public:
    static constexpr long cmdPageSetup = 11622;
    // The preview's header and footer bands, in paper pixels (half of each is the band).
    static constexpr SInt16 kPreviewHeader = 100, kPreviewFooter = 50;

    CReportPane();
    ~CReportPane() override;

    void SetUpItems() override;
    void ShowValues() override;
    void StoreValues() override;
    void Deactivate() override;
    void HandleCommand(long command) override;
    CPane* MakeEditTextItem(const PrefItem& item) override;
    CPane* MakeUserItem(const PrefItem& item) override;

    // What the idle time does: the five fields, parsed in the order left, right, top, bottom,
    // binding up to the first that does not parse, handed to the preview.
    void UpdatePreview();
    CSimuPaperPane* Preview() const { return preview_; }
    CInchesText* MarginField(std::int32_t item);

private:
    CSimuPaperPane* preview_ = nullptr;
    std::unique_ptr<CChore> idle_;
};

// The printer object the preview shows and the page setup changes: the preference manager's.
CPrinter* ReportPanePrinter();
// Registers the page as the dialog's "Report" category.
void InstallReportPreferencePane();
