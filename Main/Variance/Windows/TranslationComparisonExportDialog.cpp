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

constexpr std::int16_t kPlaceByParent = 6;
constexpr SInt16 kFormatMenu = 4002;
constexpr SInt16 kWholeTableItem = 4, kSelectedColumnsItem = 5, kFormatItem = 7, kSelectedRowsItem = 8;
constexpr const char* kFormatPreference = "VarianceTableExportFormat";
constexpr const char* kReportsFolderPreference = "MRUforReports";
constexpr const char* kOnlyEntry = "Translated Variance Table Report";

void FillFormatMenu(MenuHandle menu)
{
    while (CountMenuItems(menu) > 0)
        DeleteMenuItem(menu, 1);
    Str255 entry;
    StringToPascal(kOnlyEntry, entry);
    (void)AppendMenuItemText(menu, entry);
}

CView* Item(CDialog* dialog, SInt16 item)
{
    return dialog ? dialog->FindSubviewByID(item) : nullptr;
}

void SetItemValue(CDialog* dialog, SInt16 item, short value)
{
    if (auto* control = dynamic_cast<CControl*>(Item(dialog, item)))
        control->SetValue(value);
}

std::string ReportText(TranslationComparisonAdapter& adapter, std::int32_t mode, std::int32_t kind)
{
    const TranslationTableView table = adapter.GetTableView();
    std::ostringstream text;
    TranslationExport(table, mode, kind, ReportContext::FromPreferences(ReportProjectName())).WriteReport(text);
    return text.str();
}

} // namespace

std::string TranslatedReportFileName(std::int32_t mode, const std::string& timeStamp)
{
    return std::string(mode == 1 ? "TranslatedVarianceSet_" : "TranslatedVarianceTable_") + timeStamp + ".txt";
}

// ---- the dialog window

TranslationComparisonExportDialog::TranslationComparisonExportDialog(CDirector* supervisor)
{
    InitDLOGDialog(kTranslatedReportsDialog, supervisor);
}

CPane* TranslationComparisonExportDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    if (GetCurrentItem() != kFormatItem)
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    const Str255 noTitle = {0};
    MenuHandle menu = NewMenu(kFormatMenu, noTitle);
    FillFormatMenu(menu);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    formatMenu_ = new CPopUpMenuExt(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, menu,
                                    kFormatMenu);
    return formatMenu_;
}

// ---- the director

TranslationComparisonExportDoc::TranslationComparisonExportDoc(CDirectorOwner* supervisor, WindowPtr parent, const std::string& title,
                                                               std::int32_t comparisonKind, TranslationComparisonAdapter& adapter)
    : CDialogDirector(supervisor), title_(title), comparisonKind_(comparisonKind), adapter_(adapter)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kTranslatedReportsDialog, parent, kPlaceByParent);
    dialog_ = new TranslationComparisonExportDialog(this);
    window_ = dialog_;
    try {
        dialog_->SetTitleFromCString("Translated Variance Table Report");
        CPopUpMenuExt* menu = dialog_->GetFormatMenu();
        if (!menu)
            throw CException(-108);
        const std::int32_t stored = ThePreferenceTable().GetInteger(kFormatPreference);
        if (stored == 0 || stored == kVarianceTableReportKind)
            menu->SetValue(1);
        SetItemValue(dialog_, kWholeTableItem, 1);
        if (!adapter_.AllPositionsSelected() && !adapter_.AllSequencesSelected()) {
            if (!adapter_.selectedPositions().empty()) {
                SetItemValue(dialog_, kSelectedRowsItem, 1);
                HandleCommand(cmdSelectedRowsMode);
            } else if (CView* rows = Item(dialog_, kSelectedRowsItem)) {
                rows->Deactivate();
            }
            if (!adapter_.GetSelectedSequences().empty()) {
                SetItemValue(dialog_, kSelectedColumnsItem, 1);
                HandleCommand(cmdSelectedColumnsMode);
            } else if (CView* columns = Item(dialog_, kSelectedColumnsItem)) {
                columns->Deactivate();
            }
        }
    } catch (...) {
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
    const short old = popup->GetValue();
    FillFormatMenu(popup->GetMenu());
    popup->SetMaxValue(1);
    popup->SetValue(selectFirst ? 1 : old);
    popup->InvalidateFrame();
}

std::string TranslationComparisonExportDoc::ClipboardText() const
{
    std::string text = ReportText(adapter_, mode_, comparisonKind_);
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

void TranslationComparisonExportDoc::SaveAsText()
{
    Path path = ChooseSaveFile(MakeTextFileFilters(), ThePreferenceTable().GetFolder(kReportsFolderPreference),
                               TranslatedReportFileName(mode_, ReportTimeStamp(false)));
    if (path.empty())
        return;
    path.ensureExtension(".txt");
    ThePreferenceTable().SetPath(kReportsFolderPreference, path.parent());
    // Written under a temporary name and renamed, so a failed write leaves no half report.
    const OSErr result = WriteFileReplacing(path, ReportText(adapter_, mode_, comparisonKind_), FOUR_CHAR_CODE("TEXT"), 0);
    if (result != noErr)
        ReportErrorCode(result);
}

void TranslationComparisonExportDoc::HandleCommand(long command)
{
    switch (command) {
    case cmdSaveReportText:
        try {
            SaveAsText();
        } catch (const std::exception& failure) {
            const std::int16_t code = ErrorCodeFromException(&failure);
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
        RebuildFormatMenu(true);
        mode_ = 1;
        return;
    default:
        CDialogDirector::HandleCommand(command);
    }
}
