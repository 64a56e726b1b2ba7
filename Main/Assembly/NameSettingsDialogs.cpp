/*
 * Runs two nested dialogs that choose how names are split into up to eight handles and which
 * handle is active. The settings dialog edits its own copy of the settings through commands and
 * text notifications, and opens the expression dialog for free-form rules. That one works on a
 * buffer and two working flags, which are copied back only when it closes with OK. In both, OK
 * without a change is reported as Cancel, so a caller sees OK only when there is something to
 * store. The free functions translate between menu commands and rules and lay out the preview
 * table.
 */
#include "Main/Assembly/NameSettingsDialogs.h"

#include "Main/Assembly/AssemblyDialogs.h"
#include "Main/ContigModel/AssemblyHandles.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/TextWidth.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CText.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Platform/UI/Quickdraw.h"

#include <boost/regex.hpp>

#include <cstdio>

const char* const kInvalidExpressionMessage =
    "ERROR: You have entered an invalid regular expression. Please delete or correct it before continuing.";

namespace {
constexpr std::size_t kMaxRuleLength = 255;
constexpr std::size_t kNameLength = 32;
constexpr SInt16 kActiveNameRoom = 55;
constexpr int kPreviewRows = 8;
constexpr std::size_t kRowLength = 127;

// Pairs a menu command with its rule text. The rules are regular expressions, so characters with a
// special meaning there carry a backslash: command 15683 gives a backslash and a dot, which
// matches a literal dot.
struct DelimiterChoice {
    long command;
    const char* rules;
};
// The menu's items in command order; 15680 (advanced) keeps the rule text.
constexpr DelimiterChoice kDelimiters[] = {
    {15681, "_"},   {15682, "\\/"}, {15683, "\\."}, {15684, ":"}, {15685, " "},  {15686, "\\*"},
    {15687, "-"},   {15688, "\\|"}, {15689, "\\+"}, {15693, "\\$"}, {15694, "="},
};

// Entry k - 1 is for k columns. Width and precision are equal, so short fields are padded and long
// ones cut, and a row stays at 89 or 90 characters whatever k is: three columns take 3 * 28 + 2 *
// 3 = 90.
const char* const kColumnFormats[8] = {
    "%-90.90s",
    "%-44.44s %-44.44s",
    "%-28.28s   %-28.28s   %-28.28s",
    "%-21.21s  %-21.21s  %-21.21s  %-21.21s",
    "%-17.17s %-17.17s %-17.17s  %-17.17s %-17.17s",
    "%-14.14s %-14.14s %-14.14s  %-14.14s %-14.14s %-14.14s",
    "%-12.12s %-12.12s %-12.12s %-12.12s %-12.12s %-12.12s %-12.12s",
    "%-10.10s %-10.10s  %-10.10s %-10.10s  %-10.10s %-10.10s  %-10.10s %-10.10s",
};

// k columns of the row in the k-column format; missing columns are empty.
std::string FormatColumns(std::size_t k, const std::vector<std::string>& fields)
{
    // All eight strings exist even for a smaller k, because the call below always passes eight
    // arguments; printf ignores those its format does not use. k has to be from 1 to 8, as it
    // selects the format.
    std::array<std::string, 8> columns;
    for (std::size_t j = 0; j < k && j < fields.size(); ++j)
        columns[j] = fields[j];
    char text[512];
    std::snprintf(text, sizeof text, kColumnFormats[k - 1], columns[0].c_str(), columns[1].c_str(),
                  columns[2].c_str(), columns[3].c_str(), columns[4].c_str(), columns[5].c_str(),
                  columns[6].c_str(), columns[7].c_str());
    return text;
}


void Redraw(CDialog* dialog, std::int32_t item)
{
    if (auto* pane = DialogItem<CPane>(dialog, item))
        pane->InvalidateFrame();
}
} // namespace

bool IsValidExpression(const std::string& text)
{
    try {
        // Constructing the expression compiles it, and Boost throws when the syntax is wrong; the
        // object itself is not needed.
        boost::regex expression(text);
        return true;
    } catch (...) {
        return false;
    }
}

std::string DelimiterRuleForCommand(long command)
{
    for (const DelimiterChoice& choice : kDelimiters)
        if (choice.command == command)
            return choice.rules;
    // Empty means that the command is not in the table. IsDelimiterCommand relies on this, so a
    // table entry must not have an empty rule.
    return std::string();
}

bool IsDelimiterCommand(long command)
{
    return command == kCommandAdvancedDelimiter || !DelimiterRuleForCommand(command).empty();
}

long DelimiterCommandForRule(const std::string& rules)
{
    for (const DelimiterChoice& choice : kDelimiters)
        if (rules == choice.rules)
            return choice.command;
    // A rule that is not in the table shows as the first choice, the underscore. The rule itself
    // is not changed by this.
    return kDelimiters[0].command;
}

std::string FormatHandleHeader(const std::array<std::string, 8>& handleNames)
{
    return FormatColumns(8, std::vector<std::string>(handleNames.begin(), handleNames.end()));
}

ExpressionPreview MakeExpressionPreview(const std::vector<std::string>& names, const std::string& rules,
                                        bool expressionMode, const std::array<std::string, 8>& handleNames)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t k = 0;
    for (const std::string& name : names) {
        if (rows.size() == kPreviewRows)
            break;
        std::int32_t count = 0;
        std::vector<std::string> fields = ParseNameHandlesForTest(name, rules, expressionMode, count);
        // A name without fields takes up no preview row, so later names can still fill the eight
        // rows.
        if (count == 0)
            continue;
        fields.resize(std::size_t(count));
        // The widest row sets the column count for the whole table; rows with fewer fields get
        // blank columns, which keeps them under the header.
        k = std::max(k, fields.size());
        rows.push_back(std::move(fields));
    }
    ExpressionPreview out;
    // With no rows k is 0, which has no format, so the header falls back to all eight names. No
    // row is formatted in that case.
    out.header = k >= 1 && k <= 7 ? FormatColumns(k, std::vector<std::string>(handleNames.begin(), handleNames.end()))
                                  : FormatHandleHeader(handleNames);
    for (const auto& row : rows)
        out.rows.push_back(FormatColumns(k, row).substr(0, kRowLength));
    return out;
}

CDLOGAbNSettings::CDLOGAbNSettings(SInt16 dlogID, CDirector* supervisor)
{
    InitDLOGDialog(dlogID, supervisor);
}

CPane* CDLOGAbNSettings::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    // Builds only the items that need special panes: two titled group boxes and the delimiter
    // menu. Null is the answer for other item numbers.
    switch (GetCurrentItem()) {
    case 3:
    case 22: {
        auto* box = new CGroupBox(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        box->SetTitle(GetCurrentItem() == 3 ? "Assembly Handles" : "Name Delimiters");
        return box;
    }
    case 23:
        return new CPopUpMenuExt(enclosure, this, width, height, h, v, kDelimiterMenuID);
    default:
        return nullptr;
    }
}

void CAbNSettingsDialog::Init(CDirectorOwner* supervisor, const AssemblyByNameSettings& settings)
{
    InitDialogDirector(supervisor);
    fSettings = settings;
    fChanged = false;
    window_ = new CDLOGAbNSettings(kNameSettingsDialogID, this);
    // The eight name fields are the even items 6 to 20 and the radio buttons the odd items 5 to
    // 19, so handle i has its button at 5 + 2 * i and its name at 6 + 2 * i.
    for (std::int32_t i = 0; i < 8; ++i)
        if (auto* field = DialogItem<CDialogText>(GetDialog(), 6 + 2 * i))
            field->AddObserver(this);
    const std::int32_t active = fSettings.GetActiveHandle();
    ShowActiveHandle(active, active >= 0 && active < 8 ? fSettings.GetHandleName(active).substr(0, kMaxRuleLength) : "");
    SetHandleRadio();
    FillHandleNames();
    SetDelimiterPopup();
}

void CAbNSettingsDialog::ShowActiveHandle(std::int32_t handle, const std::string& name)
{
    // The font and size are set first because QuickDraw measures text with those of the current
    // port.
    TextFont(0);
    TextSize(12);
    const std::string shortened = FitTextToWidth(name, kActiveNameRoom);
    char text[300];
    // Handles count from 0 in the settings but from 1 on screen: handle 2 shows as "Active Handle:
    // 3".
    std::snprintf(text, sizeof text, "Active Handle: %d - %s", int(handle + 1), shortened.c_str());
    SetDialogItemText(GetDialog(), 21, text);
}

void CAbNSettingsDialog::SetHandleRadio()
{
    const std::int32_t active = fSettings.GetActiveHandle();
    // Handle 3 selects station 11; a handle outside 0 to 7 selects the first button.
    if (auto* group = DialogItem<CRadioGroupPane>(GetDialog(), 4))
        group->SetStationID(active >= 0 && active <= 7 ? 5 + 2 * active : 5);
}

void CAbNSettingsDialog::FillHandleNames()
{
    for (std::int32_t i = 0; i < 8; ++i)
        SetDialogItemText(GetDialog(), 6 + 2 * i, fSettings.GetHandleName(i).substr(0, kNameLength));
}

void CAbNSettingsDialog::SetDelimiterPopup()
{
    auto* popup = DialogItem<CPopUpMenuExt>(GetDialog(), 23);
    const bool complex = fSettings.GetRuleIsComplex();
    // Item 24 is usable only while the rule is complex; SetDelimiter and RunExpressionDialog keep
    // it in step when that flag changes.
    SetDialogItemActive(GetDialog(), 24, complex);
    if (popup)
        popup->SelectItemWithCommand(complex ? kCommandAdvancedDelimiter : DelimiterCommandForRule(fSettings.GetRules()));
}

void CAbNSettingsDialog::NameEdited(std::int32_t handle, const std::string& name)
{
    // The label shows only the active handle's name, so editing another one leaves it alone. The
    // settings take the new name in either case.
    if (handle == fSettings.GetActiveHandle()) {
        ShowActiveHandle(handle, name);
        Redraw(GetDialog(), 21);
    }
    fSettings.SetHandleName(handle, name);
}

void CAbNSettingsDialog::SetDelimiter(bool complex, bool isDelimiter, const std::string& rules)
{
    fSettings.SetRuleIsComplex(complex);
    fSettings.SetExprIsDelimiter(isDelimiter);
    fSettings.SetRules(rules);
    SetDialogItemActive(GetDialog(), 24, complex);
}

void CAbNSettingsDialog::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (reason == kDialogTextChanged) {
        auto* field = dynamic_cast<CDialogText*>(source);
        // The source is matched to its handle by item number, and a text change from another field
        // stores no name. The change still counts for the OK command.
        for (std::int32_t i = 0; field && i < 8; ++i)
            if (field->GetID() == 6 + 2 * i)
                NameEdited(i, field->GetTextAsString());
        fChanged = true;
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

void CAbNSettingsDialog::RunExpressionDialog()
{
    // The expression dialog gets a copy, so cancelling it leaves these settings as they were.
    ExpressionSettings expression;
    expression.rules = fSettings.GetRules();
    for (std::int32_t i = 0; i < 8; ++i)
        expression.handleNames[std::size_t(i)] = fSettings.GetHandleName(i);
    expression.ruleComplex = fSettings.GetRuleIsComplex();
    expression.exprIsDelimiter = fSettings.GetExprIsDelimiter();
    CRegExpressionDoc document;
    document.Init(gApplication, expression);
    // The dialog object is read while the document is still in scope, since its buffer and working
    // flags hold the result.
    if (document.RunModal(kCommandOK) == kCommandOK) {
        CRegExpressionDialog* dialog = document.GetExpressionDialog();
        fSettings.SetRules(dialog->buffer.substr(0, kMaxRuleLength));
        fSettings.SetRuleIsComplex(dialog->workingComplex);
        fSettings.SetExprIsDelimiter(dialog->workingIsDelimiter);
        SetDialogItemActive(GetDialog(), 24, dialog->workingComplex);
        fChanged = true;
    }
}

void CAbNSettingsDialog::HandleCommand(long command)
{
    if (command == kCommandOK) {
        // Unchanged settings dismiss with Cancel even though OK was pressed, so the caller has
        // nothing to store.
        SetDismissCommand(fChanged ? kCommandOK : kCommandCancel, true);
        return;
    }
    if (command == kCommandAssemblyHelp)
        return; // no help topics are installed
    if (command == kCommandAdvancedExpression) {
        RunExpressionDialog();
        return;
    }
    if (command >= kCommandFirstHandle && command < kCommandFirstHandle + 8) {
        const auto handle = std::int32_t(command - kCommandFirstHandle);
        // The active handle must be set before NameEdited, which updates the label only for the
        // handle that is active. The name goes back into the settings cut to 32 characters.
        fSettings.SetActiveHandle(handle);
        NameEdited(handle, fSettings.GetHandleName(handle).substr(0, kNameLength));
        fChanged = true;
        return;
    }
    if (IsDelimiterCommand(command)) {
        // The advanced choice keeps the present rule and only marks it complex, so it can serve as
        // the starting point for editing; a listed choice replaces the rule and clears the mark.
        if (command == kCommandAdvancedDelimiter)
            SetDelimiter(true, true, fSettings.GetRules());
        else
            SetDelimiter(false, true, DelimiterRuleForCommand(command));
        fChanged = true;
        return;
    }
    CDialogDirector::HandleCommand(command);
}

CRegExpressionDialog::CRegExpressionDialog(SInt16 dlogID, CDirector* supervisor)
{
    InitDLOGDialog(dlogID, supervisor);
}

void CRegExpressionDialog::FillExpressionItems(const ExpressionSettings& given)
{
    settings = given;
    // Editing happens in the buffer and the working flags. The given settings stay as they came
    // and supply the handle names for the header and preview.
    buffer = settings.rules.substr(0, kMaxRuleLength);
    SetDialogItemText(this, 4, buffer);
    workingComplex = settings.ruleComplex;
    workingIsDelimiter = settings.exprIsDelimiter;
    if (auto* box = DialogItem<CCheckBox>(this, 5))
        box->SetValue(workingIsDelimiter ? 1 : 0);
    for (std::int32_t item = 6; item <= 14; ++item)
        if (auto* text = DialogItem<CAbstractText>(this, item)) {
            // Courier gives all characters one width, which the space-padded columns need to line
            // up. Item 6 is the header, and items 7 to 14 are the eight preview rows.
            text->SetFontNameCString("Courier");
            text->SetFontSize(10);
            if (item == 6)
                text->SetFontStyle(underline);
        }
    SetDialogItemText(this, 6, FormatHandleHeader(settings.handleNames));
    Redraw(this, 6);
}

void CRegExpressionDialog::Preview()
{
    // Without a project there are no names to try, and the items keep their present text.
    if (!HasAssemblyProjectRoot())
        return;
    std::vector<std::string> names;
    // Only children of kind 3 give names, and collecting stops at 64 to bound the work in a large
    // project.
    for (const auto& child : GetAssemblyProjectRoot().CopyChildList())
        if (child && child->GetKind() == 3) {
            names.push_back(child->GetName());
            if (names.size() == 64)
                break;
        }
    // Names that give no field are skipped, so more names than rows are offered.
    const ExpressionPreview preview = MakeExpressionPreview(names, buffer, !workingIsDelimiter, settings.handleNames);
    SetDialogItemText(this, 6, preview.header);
    // Rows beyond the result are set to empty text, so a shorter preview leaves nothing behind
    // from the one before.
    for (int row = 0; row < kPreviewRows; ++row)
        SetDialogItemText(this, 7 + row, row < int(preview.rows.size()) ? preview.rows[std::size_t(row)] : "");
    for (std::int32_t item = 6; item <= 14; ++item)
        Redraw(this, item);
}

void CRegExpressionDoc::Init(CDirectorOwner* supervisor, const ExpressionSettings& given)
{
    InitDialogDirector(supervisor);
    auto* dialog = new CRegExpressionDialog(kExpressionDialogID, this);
    window_ = dialog;
    dialog->FillExpressionItems(given);
    auto* border = new CBorder;
    border->InitBorder(dialog->GetContents() ? static_cast<CView*>(dialog->GetContents()) : dialog, dialog, 572, 200,
                       20, 70, kSizeFixed, kSizeFixed);
    // Observing starts only after the items are filled, and the flag is cleared last, so that
    // filling the dialog does not count as an edit.
    if (auto* field = DialogItem<CDialogText>(dialog, 4))
        field->AddObserver(this);
    dialog->changed = false;
}

void CRegExpressionDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (reason == kDialogTextChanged)
        if (auto* field = dynamic_cast<CAbstractText*>(source)) {
            CRegExpressionDialog* dialog = GetExpressionDialog();
            // The buffer follows the field on each text change, cut to 255 characters, so OK and
            // the test command need not read the field again.
            dialog->buffer = field->GetTextAsString().substr(0, kMaxRuleLength);
            dialog->changed = true;
        }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

void CRegExpressionDoc::HandleCommand(long command)
{
    CRegExpressionDialog* dialog = GetExpressionDialog();
    switch (command) {
    case kCommandOK:
        // An invalid rule keeps the dialog open, even one that was already invalid when passed in;
        // only cancelling gets out without correcting it.
        if (!IsValidExpression(dialog->buffer)) {
            ShowMessageAlert(kInvalidExpressionMessage);
            return;
        }
        SetDismissCommand(dialog->changed ? kCommandOK : kCommandCancel, true);
        return;
    case kCommandAssemblyHelp:
        return;
    case kCommandTestExpression:
        // The test command checks the rule before Preview, so the parser does not get an
        // expression that fails to compile.
        if (!IsValidExpression(dialog->buffer))
            ShowMessageAlert(kInvalidExpressionMessage);
        else
            dialog->Preview();
        return;
    case kCommandExpressionIsDelimiter:
        // Using the check box makes the rule complex whether it is being set or cleared, since a
        // plain delimiter choice has no such option.
        dialog->workingComplex = true;
        if (auto* box = DialogItem<CCheckBox>(dialog, 5))
            dialog->workingIsDelimiter = box->GetValue() == 1;
        dialog->changed = true;
        return;
    default:
        CDialogDirector::HandleCommand(command);
    }
}
