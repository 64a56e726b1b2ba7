// The translated variance table's reports dialog.
#include "Main/Variance/Windows/TranslationComparisonExportDialog.h"

#include "Main/ContigModel/ProteinExport.h"
#include "Main/Features/ClipboardText.h"
#include "Main/Framework/CControl.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Reports/ReportProjectName.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/SafeSaves.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/Variance/TranslationExport.h"
#include "Main/Variance/Windows/VarianceTableExportDialog.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Menus.h"

#include <algorithm>
#include <sstream>

namespace {

using namespace VarianceDialogItems;
constexpr const char* kOnlyEntry = "Translated Variance Table Report";

// Can run again on a menu that is already filled, as RebuildFormatMenu does: it empties the menu
// first, so the entry is not doubled. Item 1 is deleted each time because the items below move up.
void FillFormatMenu(MenuHandle menu)
{
    while (CountMenuItems(menu) > 0)
        DeleteMenuItem(menu, 1);
    Str255 entry;
    StringToPascal(kOnlyEntry, entry);
    (void)AppendMenuItemText(menu, entry);
}

// Builds the report anew at each call from the adapter's present table view, so the saved and the
// copied text follow the mode and selection of that moment.
std::string ReportText(TranslationComparisonAdapter& adapter, std::int32_t mode, std::int32_t kind)
{
    const TranslationTableView table = adapter.GetTableView();
    std::ostringstream text;
    TranslationExport(table, mode, kind, ReportContext::FromPreferences(ReportProjectName())).WriteReport(text);
    return text.str();
}

} // namespace

// Mode 1 with the stamp "X" gives "TranslatedVarianceSet_X.txt". The selected columns, mode 2,
// share the whole table's name.
std::string TranslatedReportFileName(std::int32_t mode, const std::string& timeStamp)
{
    return std::string(mode == 1 ? "TranslatedVarianceSet_" : "TranslatedVarianceTable_") + timeStamp + ".txt";
}

// ---- the dialog window

TranslationComparisonExportDialog::TranslationComparisonExportDialog(CDirector* supervisor)
    : VarianceReportsDialog(kTranslatedReportsDialog, supervisor, FillFormatMenu)
{
}

// ---- the director

TranslationComparisonExportDoc::TranslationComparisonExportDoc(CDirectorOwner* supervisor, WindowPtr parent, const std::string& title,
                                                               std::int32_t comparisonKind, TranslationComparisonAdapter& adapter)
    : CDialogDirector(supervisor), title_(title), comparisonKind_(comparisonKind), adapter_(adapter)
{
    // Comes before the dialog is built, since it works on the resource and not on a window.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kTranslatedReportsDialog, parent, kPlaceByParent);
    dialog_ = new TranslationComparisonExportDialog(this);
    window_ = dialog_;
    try {
        dialog_->SetTitleFromCString("Translated Variance Table Report");
        CPopUpMenuExt* menu = dialog_->GetFormatMenu();
        // The pop-up is made while the dialog's items are built, so by now it must be there. The
        // exception runs through the handler below, which removes the dialog before passing it on.
        if (!menu)
            throw CException(-108);
        const std::int32_t stored = ThePreferenceTable().GetInteger(kFormatPreference);
        if (stored == 0 || stored == kVarianceTableReportKind)
            menu->SetValue(1);
        // Sends mode commands back into this object's HandleCommand while the constructor is still
        // running. dialog_ must be set by then, because those commands rebuild the format menu
        // through it.
        dialog_->SetUpScope(*this, adapter_);
    } catch (...) {
        // window_ and dialog_ point to the same object, so it is deleted once. Both are cleared
        // because the base class's destructor still runs after this throw and must not find a
        // deleted window.
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw;
    }
}

void TranslationComparisonExportDoc::RebuildFormatMenu(bool selectFirst)
{
    CPopUpMenuExt* popup = dialog_ ? dialog_->GetFormatMenu() : nullptr;
    if (!popup)
        return;
    // Read before the menu is emptied, so that the choice can be put back afterwards.
    const short old = popup->GetValue();
    FillFormatMenu(popup->GetMenu());
    popup->SetMaxValue(1);
    popup->SetValue(selectFirst ? 1 : old);
    popup->InvalidateFrame();
}

std::string TranslationComparisonExportDoc::ClipboardText() const
{
    // The report comes with line feeds, which are turned into carriage returns for the clipboard.
    // SaveAsText writes the same report without this change.
    std::string text = ReportText(adapter_, mode_, comparisonKind_);
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

void TranslationComparisonExportDoc::SaveAsText()
{
    Path path = ChooseSaveFile(MakeTextFileFilters(), ThePreferenceTable().GetMRUforReports(),
                               TranslatedReportFileName(mode_, ReportTimeStamp(false)));
    // An empty path means no file was chosen: nothing is written and the remembered folder stays
    // as it was.
    if (path.empty())
        return;
    path.ensureExtension(".txt");
    // Remembered before the write, so the next save starts in this folder even when this write
    // fails.
    ThePreferenceTable().SetMRUforReports(path.parent());
    // Written under a temporary name and renamed, so a failed write leaves no half report.
    const OSErr result = WriteFileReplacing(path, ReportText(adapter_, mode_, comparisonKind_), FOUR_CHAR_CODE("TEXT"), 0);
    if (result != noErr)
        ReportErrorCode(result);
}

// Save, copy and Report each end by passing command 100 to the base class, after a cancelled or
// failed save too. The three mode commands only set mode_, which ReportText reads later.
void TranslationComparisonExportDoc::HandleCommand(long command)
{
    switch (command) {
    case cmdSaveReportText:
        try {
            SaveAsText();
        } catch (const std::exception& failure) {
            const std::int16_t code = ErrorCodeFromException(&failure);
            // Codes 0 and 1 bring no message. The mask turns a negative code into its unsigned
            // 16-bit form, so -48 becomes 65488 and goes on to the test below, which uses the
            // signed value.
            if ((code & 0xFFFF) != 0 && (code & 0xFFFF) != 1) {
                if (code == -48)
                    ShowMessageAlertString("The folder for the Single Fragment reports already exists and cannot be overwritten.");
                else
                    ReportErrorCode(code);
            }
        }
        CDialogDirector::HandleCommand(100);
        return;
    case cmdCopyReportText:
        CopyStringToClipboard(ClipboardText());
        CDialogDirector::HandleCommand(100);
        return;
    case cmdShowReport:
        CDialogDirector::HandleCommand(100);
        return;
    case cmdWholeTableMode:
        RebuildFormatMenu(false);
        mode_ = 0;
        return;
    case cmdSelectedColumnsMode:
        RebuildFormatMenu(false);
        mode_ = 2;
        return;
    case cmdSelectedRowsMode:
        // Choosing rows puts the pop-up on its first entry, whereas the other two scopes keep the
        // entry it had.
        RebuildFormatMenu(true);
        mode_ = 1;
        return;
    default:
        CDialogDirector::HandleCommand(command);
    }
}
