/*
 * Runs the dialogs that settle how an export is written: its format, folder and options, and the
 * names of its files. The format popup's commands are looked up in a table, and the options dialog
 * writes the result straight into the exporter it was opened for. The two name dialogs keep their
 * outcome in flags and in the edit field, for the caller to read once they are dismissed with OK.
 * Their items are reached by number through small helpers that do nothing when an item is absent.
 */
#include "Main/FileFormats/Export/ExportDialogs.h"

#include "Main/FileFormats/Export/CExport.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CText.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/ModelBound/ExportOptionsDialogs.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/PascalStrings.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

// A Pascal string has one length byte, so a Str255 holds no more than 255 characters.
constexpr std::size_t kMaxName = 255;
constexpr std::size_t kMaxExtension = 31;
constexpr std::int32_t kLocationWidth = 400;

// Packs four characters into a type code, the first in the highest byte: "EMBL" becomes
// 0x454D424C. The array parameter takes exactly four characters and their NUL, and the uint8_t
// casts keep a character above 0x7F from spreading its sign over the other bytes.
constexpr std::uint32_t Code(const char (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16 |
           std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint32_t(std::uint8_t(text[3]));
}

// Null for a missing dialog, an unknown item number or an item of another class; the helpers below
// rely on this single test.
template <typename T>
T* Item(CDialog* dialog, std::int32_t item)
{
    return dialog ? dynamic_cast<T*>(dialog->FindSubviewByID(item)) : nullptr;
}

void SetItemText(CDialog* dialog, std::int32_t item, const std::string& text)
{
    if (auto* pane = Item<CAbstractText>(dialog, item)) {
        Str255 pascal;
        StringToPString(text, pascal);
        pane->SetTextString(pascal);
    }
}

std::string ItemText(CDialog* dialog, std::int32_t item)
{
    auto* pane = Item<CAbstractText>(dialog, item);
    return pane ? pane->GetTextAsString().substr(0, kMaxName) : std::string();
}

void SetItemActive(CDialog* dialog, std::int32_t item, bool active)
{
    if (auto* pane = Item<CPane>(dialog, item))
        active ? pane->Activate() : pane->Deactivate();
}

void SetControlValue(CDialog* dialog, std::int32_t item, short value)
{
    if (auto* control = Item<CControl>(dialog, item))
        control->SetValue(value);
}

// A missing control reads as 0, the same as one that is switched off.
short ControlValue(CDialog* dialog, std::int32_t item)
{
    auto* control = Item<CControl>(dialog, item);
    return control ? control->GetValue() : 0;
}

void TitleDialog(CDialog* dialog, const std::string& title)
{
    if (!dialog)
        return;
    Str255 pascal;
    StringToPString(title, pascal);
    dialog->SetTitle(pascal);
}

// Equal without regard to case or diacritical marks.
bool SameExtension(const std::string& a, const std::string& b)
{
    Str255 left, right;
    StringToPString(a, left);
    StringToPString(b, right);
    return EqualString(left, right, false, false);
}

} // namespace

// ---- format commands

ExportFormatChoice FormatChoiceForCommand(long command)
{
    using Button = ExportFormatChoice::OptionsButton;
    struct Row {
        long command;
        std::uint32_t fileType;
        std::int32_t projectVersion;
        Button button;
    };
    // Unchanged keeps the options button as the previous choice left it. It can be the whole
    // difference between two rows: 19054 and 19058 share a file type, but the first also activates
    // the button. The project formats are the rows with a nonzero projectVersion, and they dim it.
    static const Row kRows[] = {
        {19030, Code("EMBL"), 0, Button::Unchanged}, {19031, Code("FTCH"), 0, Button::Unchanged},
        {19032, Code("_GCG"), 0, Button::Unchanged}, {19033, Code("GNBK"), 0, Button::Unchanged},
        {19034, Code("_IG_"), 0, Button::Unchanged}, {19035, Code("NBRF"), 0, Button::Unchanged},
        {19036, Code("PAUP"), 0, Button::Unchanged}, {19037, Code("OLSN"), 0, Button::Unchanged},
        {19038, Code("PSAQ"), 0, Button::Unchanged}, {19039, Code("PHL1"), 0, Button::Unchanged},
        {19040, Code("PHL3"), 0, Button::Unchanged}, {19041, Code("PHL4"), 0, Button::Unchanged},
        {19042, Code("SCF2"), 0, Button::Unchanged}, {19043, Code("SCF3"), 0, Button::Unchanged},
        {19044, Code("xDNA"), 0, Button::Unchanged}, {19045, Code("!FMT"), 0, Button::Unchanged},
        {19046, Code("ZKER"), 0, Button::Unchanged}, {19047, 0, 0, Button::Activate},
        {19048, Code("_MSF"), 0, Button::Unchanged}, {19049, Code("_ACE"), 0, Button::Unchanged},
        {19050, ExportTypes::kProject, 3, Button::Dim}, {19051, ExportTypes::kProject41, 2, Button::Dim},
        {19052, ExportTypes::kProject40, 1, Button::Dim}, {19054, Code("PRSQ"), 0, Button::Activate},
        {19055, Code("ASCI"), 0, Button::Unchanged}, {19056, Code("AFDL"), 0, Button::Unchanged},
        {19057, Code("GTCH"), 0, Button::Unchanged}, {19058, Code("PRSQ"), 0, Button::Unchanged},
        {19059, Code("NEXS"), 0, Button::Unchanged},
    };
    for (const Row& row : kRows)
        if (row.command == command) {
            // Command 19047 has type 0 in the table because its type depends on the SCF version
            // setting, read anew at each call: 2 gives kCAF2, any other value kCAF3.
            ExportFormatChoice choice{row.fileType, row.projectVersion, row.button};
            if (command == 19047)
                choice.fileType =
                    FileFormatSettings::Instance().GetScfVersion() == 2 ? ExportTypes::kCAF2 : ExportTypes::kCAF3;
            return choice;
        }
    return {};
}

bool IsExportFormatCommand(long command)
{
    // 19053 lies within the range but has no row in the table; let through, it would overwrite the
    // exporter's format with the default choice.
    return command >= kCommandFirstFormat && command <= kCommandLastFormat && command != 19053;
}

std::vector<std::uint32_t> ExportFolderBrowserTypes()
{
    // The user's additional file types of the legacy record would follow; that record does not
    // carry them yet.
    return {Code(".scf"), Code("_CAF"), Code("SEQ_"), Code("SEQU"), Code("NUCL"),
            Code("ABI1"), Code("DNA "), Code("xDNA"), Code("xDGN"), Code(".alf")};
}

Path ChooseExportFolder(const Path& startFolder, const std::vector<std::uint32_t>&)
{
    // The platform's folder chooser lists folders only, so the types have nothing to filter.
    try {
        // Any exception becomes an empty path, which the options dialog takes as no choice and
        // keeps the folder it had.
        return ChooseFolder(startFolder);
    } catch (...) {
        return Path();
    }
}

namespace {
// The dialogs are called through pointers so that they can be replaced. A null runner is allowed
// and turns the matching settings command into a no-op.
ExportSettingsRunner gTextSettingsRunner = RunExportOptionsDialog;
ExportSettingsRunner gTraceSettingsRunner = RunTraceExportOptionsDialog;
} // namespace

void SetExportSettingsRunners(ExportSettingsRunner text, ExportSettingsRunner trace)
{
    gTextSettingsRunner = text;
    gTraceSettingsRunner = trace;
}

void ShowTextExportSettings()
{
    if (gTextSettingsRunner)
        gTextSettingsRunner();
}

void ShowCafExportSettings()
{
    if (gTraceSettingsRunner)
        gTraceSettingsRunner();
}

// ---- export options

CDLOGExport::CDLOGExport(CDirector* supervisor, std::int16_t formatMenuId) : fFormatMenuId(formatMenuId)
{
    // CreateUserItem needs the menu id for the format popup, so the id is set in the initializer
    // list, before the dialog is built.
    InitDLOGDialog(kExportCommandOptionsDialogID, supervisor);
}

// Supplies the panes for the dialog's user items, chosen by the number of the item being built.
// Item 4 is the format popup that GetFormatPopup later finds under the same number; a number
// without a case gets no pane.
CPane* CDLOGExport::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case 4:
        return new CPopUpMenuExt(enclosure, this, width, height, h, v, fFormatMenuId);
    case 7: {
        auto* box = new CGroupBox(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        box->SetTitle("Export Location");
        return box;
    }
    default:
        return nullptr;
    }
}

void CExportOptionsDialog::InitExportOptions(CDirectorOwner* application, CExport& exporter)
{
    InitDialogDirector(application);
    // The dialog keeps a pointer, not a copy, so the exporter must outlive it. It has to be set
    // before ShowLocation and HandleCommand, which both go through it.
    fExport = &exporter;
    window_ = new CDLOGExport(this, exporter.formatMenuId);
    TitleDialog(GetDialog(), exporter.kindName);
    ShowLocation();
    // For a sub-project the default-names control is switched off and dimmed, whatever the
    // exporter holds.
    if (exporter.IsSubproject()) {
        SetControlValue(GetDialog(), 6, 0);
        SetItemActive(GetDialog(), 6, false);
    } else {
        SetControlValue(GetDialog(), 6, exporter.useDefaultNames ? 1 : 0);
    }
    // This selects the stored format in the popup; the replayed command below brings the file
    // type, project version and options button into line with it.
    if (CPopUpMenuExt* popup = GetFormatPopup())
        popup->SelectItemWithCommand(exporter.formatCommand);
    // A stored command that is no format command is not replayed: 100 or 101 would dismiss the
    // dialog before it is shown, anything else names no format.
    if (exporter.formatCommand != 1 && IsExportFormatCommand(exporter.formatCommand))
        HandleCommand(exporter.formatCommand);
}

CPopUpMenuExt* CExportOptionsDialog::GetFormatPopup() const { return Item<CPopUpMenuExt>(GetDialog(), 4); }

// Returns the text on display, which ShowLocation may have shortened in the middle. The full
// location is in fExport->location.
std::string CExportOptionsDialog::GetLocationText() const { return ItemText(GetDialog(), 8); }

void CExportOptionsDialog::ShowLocation()
{
    std::string text;
    // A location that cannot be turned into a path is shown as empty text, so the dialog can still
    // open and let the user choose another.
    try {
        text = Path(fExport->location).utf8();
    } catch (const std::exception&) {
        text.clear();
    }
    // The width of a text depends on the current font and size, so both are set before the path is
    // cut to kLocationWidth.
    TextFont(0);
    TextSize(12);
    TruncateTextMiddle(text, kLocationWidth);
    SetItemText(GetDialog(), 8, text);
}

void CExportOptionsDialog::ChooseFolder()
{
    Path start;
    // The stored folder may have gone since it was saved; the chooser then starts in the documents
    // folder.
    if (FSSpecExists(fExport->location))
        start = Path(fExport->location);
    else
        start = DocumentsFolderPath();
    const Path chosen = ChooseExportFolder(start, ExportFolderBrowserTypes());
    if (chosen.empty())
        return;
    // The exporter is changed after the conversion has succeeded, so a folder that has no FSSpec
    // leaves the old location in use.
    try {
        fChosenFolder = static_cast<FSSpec>(chosen);
    } catch (const std::exception&) {
        return;
    }
    fExport->location = fChosenFolder;
    ShowLocation();
}

void CExportOptionsDialog::HandleCommand(long command)
{
    if (command == kCommandExportSettings) {
        // The trace settings can change the SCF version, so the file type is worked out again
        // after the dialog: kCAF2 becomes kCAF3 when the user moves from version 2 to 3. Without
        // this the exporter would keep the type of the old setting.
        if (fExport->fileType == ExportTypes::kCAF2 || fExport->fileType == ExportTypes::kCAF3) {
            ShowCafExportSettings();
            fExport->fileType =
                FileFormatSettings::Instance().GetScfVersion() == 2 ? ExportTypes::kCAF2 : ExportTypes::kCAF3;
        } else {
            ShowTextExportSettings();
        }
        return;
    }
    if (command == kCommandChangeLocation) {
        ChooseFolder();
        return;
    }
    if (command == kCommandDefaultNames) {
        fExport->useDefaultNames = ControlValue(GetDialog(), 6) == 1;
        return;
    }
    if (IsExportFormatCommand(command)) {
        const ExportFormatChoice choice = FormatChoiceForCommand(command);
        fExport->formatCommand = std::int32_t(command);
        fExport->fileType = choice.fileType;
        // A project version left from an earlier choice would make the sub-project export write
        // a project file for a format that is not one.
        fExport->projectVersion = choice.projectVersion;
        if (choice.optionsButton != ExportFormatChoice::OptionsButton::Unchanged)
            SetItemActive(GetDialog(), 5, choice.optionsButton == ExportFormatChoice::OptionsButton::Activate);
        return;
    }
    // Commands not handled above, OK and Cancel among them, are left to the base class.
    CDialogDirector::HandleCommand(command);
}

// ---- duplicate name

void CDuplicateNameDialog::InitDuplicateName(CDirectorOwner* application, const std::string& name)
{
    InitDialogDirector(application);
    fName = name.substr(0, std::min(name.size(), kMaxName));
    // Both flags start false: an untouched dialog closed with OK means replace, and rename turns
    // true when the rename command is accepted.
    rename = false;
    fEdited = false;
    window_ = new CDLOGDialog(kDuplicateNameDialogID, this);
    SetItemText(GetDialog(), 4, fName);
    SetItemActive(GetDialog(), 3, false);
    // The observer is added after the name has been put in, so that filling the field is not taken
    // for an edit by the user.
    if (auto* field = Item<CDialogText>(GetDialog(), 4))
        field->AddObserver(this);
}

void CDuplicateNameDialog::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // The first edit swaps the buttons for good: rename becomes active and replace is dimmed.
    // Typing the original name again does not swap them back, since fEdited is not reset here.
    if (reason == kDialogTextChanged && !fEdited) {
        auto* field = dynamic_cast<CDialogText*>(source);
        if (field && field->GetID() == 4) {
            fEdited = true;
            SetItemActive(GetDialog(), 3, true);
            SetItemActive(GetDialog(), 1, false);
            // Return then renames, as replacing is no longer on offer.
            GetDialog()->SetDefaultButtonByCommand(kCommandRenameTarget);
        }
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

void CDuplicateNameDialog::HandleCommand(long command)
{
    if (command == kCommandRenameTarget) {
        // The command is ignored until the name has been edited, whatever route it came by, so a
        // rename to the unchanged name cannot end the dialog this way.
        if (!fEdited)
            return;
        // Renaming is dismissed with OK, just as replacing is, so the caller has to read this flag
        // to tell the two apart.
        rename = true;
        SetDismissCommand(kCommandOK, true);
        return;
    }
    // Once the name is edited, replacing is no longer offered: only rename or Cancel end it.
    if (command == kCommandOK && fEdited)
        return;
    CDialogDirector::HandleCommand(command);
}

// Reads the edit field itself, so it must be called while the dialog still exists; without one the
// result is empty.
std::string CDuplicateNameDialog::GetName() const { return ItemText(GetDialog(), 4); }

// ---- manual name

void CManualNameDialog::InitManualName(CDirectorOwner* application, const std::string& proposedName, bool projectMode,
                                       bool checkExtension)
{
    InitDialogDirector(application);
    fProposedName = proposedName.substr(0, std::min(proposedName.size(), kMaxName));
    // The extension of the proposed name is kept for Accept to compare with the typed one. Both
    // are cut to the same length, so a long extension left alone does not look changed.
    fOriginalExtension = ExtensionOfName(fProposedName).substr(0, kMaxExtension);
    fChangedExtension.clear();
    fChangeAllExtensions = false;
    fCheckExtension = checkExtension;
    useDefaultForRest = false;
    window_ = new CDLOGDialog(kManualNameDialogID, this);
    SetItemText(GetDialog(), 4, fProposedName);
    // Project mode changes the wording and hides item 3; the name is accepted in the same way.
    if (projectMode) {
        if (auto* pane = Item<CPane>(GetDialog(), 3))
            pane->Hide();
        SetItemText(GetDialog(), 5, "Enter project name:");
        TitleDialog(GetDialog(), "Set Project Name");
    }
}

void CManualNameDialog::HandleCommand(long command)
{
    // Naming the rest by default still accepts the current name through Accept, so the trailing
    // point and the extension are dealt with as for OK.
    if (command == kCommandNameTheRest) {
        useDefaultForRest = true;
        Accept();
        return;
    }
    if (command == kCommandOK) {
        Accept();
        return;
    }
    CDialogDirector::HandleCommand(command);
}

void CManualNameDialog::Accept()
{
    std::string typed = ItemText(GetDialog(), 4);
    // One trailing point is dropped, so "scan." becomes "scan" and "scan.." becomes "scan.". The
    // result goes back into the field because GetName reads it from there.
    if (!typed.empty() && typed.back() == '.') {
        typed.pop_back();
        SetItemText(GetDialog(), 4, typed);
    }
    if (fCheckExtension) {
        const std::string extension = ExtensionOfName(typed).substr(0, kMaxExtension);
        // A difference in case or accents is no change: "SEQ" for "seq" raises no question.
        if (!SameExtension(extension, fOriginalExtension)) {
            const std::string message = "The file extension has been changed from '" + fOriginalExtension + "' to '" +
                                        extension + "'.\r\rSelect OK if you would like to change all remaining extensions to '" +
                                        extension + "'. Select Cancel to change only the current item.";
            // The answer decides about the remaining items alone. On Cancel the typed name is
            // still accepted and the dialog still closes, but no extension is recorded for the
            // others.
            if (ConfirmAlert(message.c_str())) {
                fChangedExtension = extension;
                fChangeAllExtensions = true;
            }
        }
    }
    SetDismissCommand(kCommandOK, true);
}

std::string CManualNameDialog::GetName() const { return ItemText(GetDialog(), 4); }

// The return value, not the text, says whether the user agreed to change the remaining extensions.
// The argument is overwritten in either case and comes back empty when there was no agreement.
bool CManualNameDialog::TakeChangedExtension(std::string& changed) const
{
    changed = fChangedExtension;
    return fChangeAllExtensions;
}
