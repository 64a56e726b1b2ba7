// The variance table's reports dialog.
#include "Main/Variance/Windows/VarianceTableExportDialog.h"

#include "Main/ContigModel/ProteinExport.h"
#include "Main/Features/ClipboardText.h"
#include "Main/Features/TextConversions.h"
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
#include "Main/Variance/DifferenceReport.h"
#include "Main/Variance/PopulationReport.h"
#include "Main/Variance/ReportXmlWriterSink.h"
#include "Main/Variance/TranslationComparison.h"
#include "Main/Variance/VarianceDetailReport.h"
#include "Main/Variance/VarianceTableExport.h"
#include "Main/Variance/VarianceTableReport.h"
#include "Platform/UI/Menus.h"
#include "Platform/PascalStrings.h"

#include <algorithm>
#include <ctime>
#include <sstream>

namespace {

using namespace VarianceDialogItems;
// Item numbers passed to Item() in UpdateActionButtons; they have to agree with the dialog's item
// list.
constexpr SInt16 kTextActionOne = 1, kTextActionTwo = 2, kReportItem = 9;

// The project's name and the display options the table was compared under (the table compares
// again whenever they change), so that a report never states other options than its table's.
const char* const kEntries[] = {"Variance Table Report", "Individual Variance Reports", "Variance Detail Report", "Population Report", nullptr};

void AppendEntry(MenuHandle menu, const char* text)
{
    Str255 entry;
    StringToPascal(text, entry);
    // Taken as it is, never read as the menu manager's item syntax.
    (void)AppendMenuItemText(menu, entry);
}

// Fills the menu with the kEntries texts in order. The resulting item numbers 1 to 4 are what the
// constructor and SelectedKind translate to and from report kinds, so the order of the array
// cannot change alone.
void FillReportKindMenu(MenuHandle menu)
{
    // Item 1 is deleted again and again because the items after it move up by one each time.
    while (CountMenuItems(menu) > 0)
        DeleteMenuItem(menu, 1);
    for (const char* const* entry = kEntries; *entry; ++entry)
        AppendEntry(menu, *entry);
}

// The kind last stored by HandleCommand. The constructor treats 0 as no stored choice.
std::int32_t StoredKind()
{
    return ThePreferenceTable().GetInteger(kFormatPreference);
}

} // namespace

// The array ends with a null pointer and has static storage, so a caller walks it to the null and
// frees nothing.
const char* const* ReportKindEntries()
{
    return kEntries;
}

// Gives the local time as year, month and day in two digits each, a hyphen, then hours and
// minutes, with seconds on request. That is 11 or 13 characters, well inside the buffer, and none
// of them is a slash or a colon, so the stamp can be part of a file name.
std::string ReportTimeStamp(bool withSeconds)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, withSeconds ? "%y%m%d-%H%M%S" : "%y%m%d-%H%M", &local);
    return text;
}

// ---- the dialog window

CVarianceTableExportDialog::CVarianceTableExportDialog(CDirector* supervisor)
    : VarianceReportsDialog(kVarianceReportsDialog, supervisor, FillReportKindMenu)
{
}

// The default button is chosen after the base class has activated the dialog, so this choice comes
// last. The population and detail kinds have no text form, which leaves showing the report as
// their main action.
void CVarianceTableExportDialog::Activate()
{
    VarianceReportsDialog::Activate();
    const std::int32_t kind = StoredKind();
    if (kind == kPopulationReportKind || kind == kDetailReportKind)
        SetDefaultButtonByCommand(cmdShowReport);
}

// ---- the director

CVarianceTableExportDoc::CVarianceTableExportDoc(CDirectorOwner* supervisor, WindowPtr parent, const std::string& title,
                                                 std::int32_t comparisonKind, CVarianceAdapter& adapter)
    : CDialogDirector(supervisor), title_(title), comparisonKind_(comparisonKind), adapter_(adapter)
{
    // The resource is positioned first because the dialog is built from it on the next line.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kVarianceReportsDialog, parent, kPlaceByParent);
    dialog_ = new CVarianceTableExportDialog(this);
    window_ = dialog_;
    try {
        dialog_->SetTitleFromCString("Variance Table Reports");
        CPopUpMenuExt* menu = dialog_->GetFormatMenu();
        if (!menu)
            throw CException(-108);
        const std::int32_t stored = StoredKind();
        // Translates the stored kind into its menu item. An unknown kind gives 0, and the menu
        // then keeps the value it was created with.
        const short value = stored == kVarianceTableReportKind ? 1 : stored == kIndividualReportsKind ? 2 : stored == kDetailReportKind ? 3
                            : stored == kPopulationReportKind                                          ? 4
                                                                                                       : 0;
        if (value)
            menu->SetValue(value);
        UpdateActionButtons(stored ? stored : kVarianceTableReportKind);
        dialog_->SetUpScope(*this, adapter_);
    } catch (...) {
        // When a constructor throws, its own destructor does not run, so the dialog is deleted
        // here. window_ and dialog_ point to the same object: one delete, and both are cleared so
        // that neither is left dangling while the exception goes on.
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw;
    }
}

// Reads the menu in the light of mode_, because the same item number means different kinds in the
// two menus. Item 2 is the detail report in the short menu for selected rows (mode 1), but the
// individual reports in the full menu. The menu's contents and mode_ must therefore change
// together.
std::int32_t CVarianceTableExportDoc::SelectedKind()
{
    const short value = dialog_ && dialog_->GetFormatMenu() ? dialog_->GetFormatMenu()->GetValue() : 1;
    if (mode_ == 1)
        return value == 2 ? kDetailReportKind : kVarianceTableReportKind;
    switch (value) {
    case 2:
        return kIndividualReportsKind;
    case 3:
        return kDetailReportKind;
    case 4:
        return kPopulationReportKind;
    default:
        return kVarianceTableReportKind;
    }
}

// Swaps between the full menu of four kinds and the short one for selected rows, which offers just
// the table report and the detail report, and carries the choice across by kind instead of by item
// number.
void CVarianceTableExportDoc::SetReportKindMenu(bool allKinds)
{
    CPopUpMenuExt* popup = dialog_ ? dialog_->GetFormatMenu() : nullptr;
    if (!popup)
        return;
    const short old = popup->GetValue();
    MenuHandle menu = popup->GetMenu();
    // The old menu is recognised by its length, which must be read before the items are replaced.
    const bool wasShort = CountMenuItems(menu) == 2;
    if (allKinds) {
        FillReportKindMenu(menu);
        popup->SetMaxValue(CountMenuItems(menu));
        // The detail report is item 2 in the short menu and item 3 in the full one. Item 1 is the
        // table report in both, and a menu that was already full keeps its value. The kind thus
        // stays the same, and the buttons need no update here.
        popup->SetValue(wasShort && old == 2 ? 3 : old);
    } else {
        while (CountMenuItems(menu) > 0)
            DeleteMenuItem(menu, 1);
        AppendEntry(menu, kEntries[0]);
        AppendEntry(menu, kEntries[2]);
        popup->SetMaxValue(2);
        // Coming from the full menu, item 3 (detail) becomes item 2; the individual and population
        // reports are not offered for selected rows, so they fall back to the table report.
        popup->SetValue(old == 3 ? 2 : 1);
        // The kind can change here, so the buttons have to follow. It is passed outright because
        // HandleCommand sets mode_ only after this method returns: with the old mode, SelectedKind
        // would take the new item 2 for the individual reports.
        UpdateActionButtons(old == 3 ? kDetailReportKind : kVarianceTableReportKind);
    }
    popup->InvalidateFrame();
}

// Brings the buttons in line with a kind: the two text actions are active just for the kinds that
// HandleCommand can save or copy as text, and the default button is the first text action for
// those, or the report button for the others.
void CVarianceTableExportDoc::UpdateActionButtons(std::int32_t kind)
{
    CView* first = Item(dialog_, kTextActionOne);
    CView* second = Item(dialog_, kTextActionTwo);
    CView* report = Item(dialog_, kReportItem);
    if (kind == kPopulationReportKind || kind == kDetailReportKind) {
        if (first)
            first->Deactivate();
        if (second)
            second->Deactivate();
        dialog_->SetDefaultButton(dynamic_cast<CButton*>(report));
        // The ring is drawn with the button, and the button is not drawn again by itself: the
        // ring would show on no button until something else redrew the dialog.
        if (auto* pane = dynamic_cast<CPane*>(report))
            pane->InvalidateFrame();
    } else {
        if (first)
            first->Activate();
        if (second)
            second->Activate();
        if (report) {
            report->Deactivate();
            report->Activate();
        }
        dialog_->SetDefaultButton(dynamic_cast<CButton*>(first));
    }
}

// Built afresh for each report. It starts from the preferences, then takes the filter state and
// its description from the options the adapter was compared with, so the report's filter statement
// matches the table's contents.
ReportContext CVarianceTableExportDoc::CurrentReportContext() const
{
    ReportContext context = ReportContext::FromPreferences(ReportProjectName());
    const ComparisonOptions& options = adapter_.GetComparisonOptions();
    context.filtered = options.IsFiltered();
    context.filterDescription = options.FilterDescription();
    return context;
}

void CVarianceTableExportDoc::HandleCommand(long command)
{
    // Read before the switch, while menu and mode_ still agree; the mode commands below change
    // both.
    const std::int32_t kind = SelectedKind();
    switch (command) {
    // Command 0 changes nothing but the buttons, which are set for the kind now chosen in the
    // menu.
    case 0:
        UpdateActionButtons(kind);
        return;
    case cmdSaveReportText:
    case cmdCopyReportText: {
        const bool save = command == cmdSaveReportText;
        if (kind == kIndividualReportsKind)
            save ? SaveIndividualReportsText() : CopyIndividualReportsText();
        else if (kind == kVarianceTableReportKind)
            save ? Guarded(&CVarianceTableExportDoc::SaveVarianceTableText) : CopyVarianceTableText();
        else {
            ShowMessageAlertString("Copy as Text and Save as Text are not supported for this report format.");
            return;
        }
        // The kind is remembered once the action has returned. A kind without a text form has left
        // above, so it is neither stored here nor followed by the command to the base class.
        ThePreferenceTable().SetInteger(kFormatPreference, kind);
        CDialogDirector::HandleCommand(100);
        return;
    }
    case cmdShowReport:
        switch (kind) {
        case kIndividualReportsKind:
            ShowIndividualReports();
            break;
        case kPopulationReportKind:
            Guarded(&CVarianceTableExportDoc::ShowPopulationReport);
            break;
        case kDetailReportKind:
            Guarded(&CVarianceTableExportDoc::ShowVarianceDetailReport);
            break;
        default:
            Guarded(&CVarianceTableExportDoc::ShowVarianceTableReport);
        }
        ThePreferenceTable().SetInteger(kFormatPreference, kind);
        CDialogDirector::HandleCommand(100);
        return;
    // The three scopes set mode_: 0 is the whole table, 1 the selected rows, 2 the selected
    // columns. The same number goes to the reports and the counting functions. The menu is changed
    // before mode_, an order SetReportKindMenu relies on.
    case cmdWholeTableMode:
        SetReportKindMenu(true);
        mode_ = 0;
        return;
    case cmdSelectedColumnsMode:
        SetReportKindMenu(true);
        mode_ = 2;
        return;
    case cmdSelectedRowsMode:
        SetReportKindMenu(false);
        mode_ = 1;
        return;
    default:
        CDialogDirector::HandleCommand(command);
    }
}

// Runs one of the save or show methods and turns what it throws into an alert. It handles standard
// exceptions, through their error code, and thrown strings, which are shown word for word; an
// exception of another type passes through to the caller.
void CVarianceTableExportDoc::Guarded(void (CVarianceTableExportDoc::*work)())
{
    try {
        (this->*work)();
    } catch (const std::exception& failure) {
        const std::int16_t code = ErrorCodeFromException(&failure);
        // Codes 0 and 1 end the action without an alert. The mask compares the low 16 bits as an
        // unsigned number, so -48 counts as 65488 here and goes on to the message below.
        if ((code & 0xFFFF) == 0 || (code & 0xFFFF) == 1)
            return;
        if (code == -48)
            ShowMessageAlertString("The folder for the Single Fragment reports already exists and cannot be overwritten.");
        else
            ReportErrorCode(code);
    } catch (const std::string& text) {
        ShowMessageAlertString(text);
    }
}

void CVarianceTableExportDoc::AlertReportTooLarge()
{
    ShowMessageAlertString(kReportTooLargeMessage);
}

void CVarianceTableExportDoc::SaveVarianceTableText()
{
    // Selected rows are saved as a "VarianceSet_" file; the whole table and selected columns share
    // the "VarianceTable_" prefix.
    const std::string name = std::string(mode_ == 1 ? "VarianceSet_" : "VarianceTable_") + ReportTimeStamp(false) + ".txt";
    Path path = ChooseSaveFile(MakeTextFileFilters(), ThePreferenceTable().GetMRUforReports(), name);
    // An empty path means that no file was chosen; the remembered folder then stays as it was.
    if (path.empty())
        return;
    path.ensureExtension(".txt");
    ThePreferenceTable().SetMRUforReports(path.parent());
    // The whole report is composed in memory before the file is written, so an exception while
    // composing leaves a file already at that path untouched.
    std::ostringstream text;
    CDifferenceReport(adapter_, mode_, std::uint32_t(comparisonKind_), CurrentReportContext()).Write(text);
    const OSErr result = WriteFileReplacing(path, text.str(), FOUR_CHAR_CODE("TEXT"), 0);
    if (result != noErr)
        ReportErrorCode(result);
}

void CVarianceTableExportDoc::CopyVarianceTableText()
{
    CopyStringToClipboard(VarianceTableClipboardText(adapter_, mode_, std::uint32_t(comparisonKind_), CurrentReportContext()));
}

// Writes one text file per sequence into a chosen folder. It handles failures itself, sequence by
// sequence, which is why HandleCommand calls it without Guarded.
void CVarianceTableExportDoc::SaveIndividualReportsText()
{
    const Path folder = ChooseFolder(ThePreferenceTable().GetMRUforReports());
    if (folder.empty())
        return;
    ThePreferenceTable().SetMRUforReports(folder);
    // One register serves the whole loop. The time stamp is only exact to the minute, so two
    // sequences of the same name would otherwise ask for the same file.
    UniqueFileNameRegister names;
    for (std::int32_t column = 0; column < adapter_.GetSequenceCount(); ++column) {
        // Only the selected-columns scope leaves sequences out. Mode 1 does not occur here,
        // because SelectedKind never gives the individual reports for selected rows.
        if (mode_ == 2 && !adapter_.IsSequenceSelected(column))
            continue;
        // The try block is inside the loop so that a report that fails is announced and the
        // remaining ones are still written.
        try {
            char stamp[64];
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            std::strftime(stamp, sizeof stamp, "%Y_%m%d_%H%M", &local);
            const std::string name = names.MakeUniqueFileName(adapter_.GetRowName(column) + "_" + stamp) + ".txt";
            std::ostringstream text;
            CReadweaverForensicsDifferenceReport(adapter_, column, CurrentReportContext()).WriteReport(text);
            // The name is converted from Mac Roman to UTF-8 for the path; the report's text is
            // passed on as it was composed.
            const OSErr result = WriteFileReplacing(folder / MacRomanToUtf8(name), text.str(), FOUR_CHAR_CODE("TEXT"), 0);
            if (result != noErr)
                ReportErrorCode(result);
        } catch (const std::exception& failure) {
            ReportErrorCode(ErrorCodeFromException(&failure));
        }
    }
}

void CVarianceTableExportDoc::CopyIndividualReportsText()
{
    CopyStringToClipboard(IndividualReportsText(adapter_, mode_, CurrentReportContext()));
}

void CVarianceTableExportDoc::ShowVarianceTableReport()
{
    // The size is judged from the number of cells in the chosen scope before any of the report is
    // built, so a table that is too large costs no more than the count.
    if (!VarianceTableReportFits(CountCellsInScope(adapter_, mode_))) {
        AlertReportTooLarge();
        return;
    }
    ReportXmlWriterSink xml;
    // The lambda refers to local variables such as xml, so it must have run by the time this
    // method returns. The same holds for the other report methods.
    ShowVarianceReportXml(mode_ == 1 ? "VarianceSet_" : "VarianceTable_", [&](std::ostream& out) {
        HtmlVarianceTableReport(adapter_, mode_, std::uint32_t(comparisonKind_), xml, CurrentReportContext()).WriteReport(out);
    });
}

void CVarianceTableExportDoc::ShowIndividualReports()
{
    if (!IndividualReportsFit(CountCellsInScope(adapter_, mode_))) {
        AlertReportTooLarge();
        return;
    }
    ReportXmlWriterSink xml;
    ShowVarianceReportXml("VarianceReport_", [&](std::ostream& out) {
        WriteIndividualReportsXml(out, adapter_, mode_, std::uint32_t(comparisonKind_), xml, CurrentReportContext());
    });
}

void CVarianceTableExportDoc::ShowPopulationReport()
{
    // The groups come first because the size check needs their number. Their second argument is
    // true for mode 2, which limits them to the selected sequences.
    const PopulationGroups groups(adapter_, mode_ == 2);
    if (!PopulationReportFits(std::uint32_t(groups.GetGroups().size()), std::uint32_t(adapter_.GetPositionCount()))) {
        ShowMessageAlertString(kPopulationTooLargeMessage);
        return;
    }
    // A report needs at least one participating sequence; with none, the user gets a message
    // instead of an empty report.
    if (groups.GetParticipatingCount() < 1) {
        ShowMessageAlertString(kNoCompleteCoverageMessage);
        return;
    }
    ReportXmlWriterSink xml;
    ShowVarianceReportXml("PopulationReport_", [&](std::ostream& out) {
        HtmlPopulationReport(groups, std::uint32_t(comparisonKind_), adapter_.GetNameDisplayMode(0), xml,
                             ComparisonOptions::FromPreferences({}).populateAllCells, CurrentReportContext())
            .WriteReport(out);
    });
}

void CVarianceTableExportDoc::ShowVarianceDetailReport()
{
    // The two flags ask for selected rows or selected columns: mode 1 gives true and false, mode 2
    // false and true, and mode 0 false twice for the whole table. The estimate below combines this
    // count with the differences in the same scope, since the cell count used for the other
    // reports says nothing about traces.
    const std::int64_t traces = adapter_.CountCoveringTraces(mode_ == 1, mode_ == 2);
    if (!DetailReportFits(DetailReportEstimate(CountDifferencesInScope(adapter_, mode_), traces))) {
        AlertReportTooLarge();
        return;
    }
    ReportXmlWriterSink xml;
    ShowVarianceReportXml("VarianceDetailReport_", [&](std::ostream& out) {
        VarianceDetailReport(adapter_, mode_, std::uint32_t(comparisonKind_), xml, CurrentReportContext()).WriteReport(out);
    });
}
