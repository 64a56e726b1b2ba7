/*
 * Runs two modal option dialogs whose controls merely mirror the file-format settings. RunUntilOK
 * repeats one cycle: a show function sets the controls from the settings, ModalDialog waits for an
 * item, and an apply function writes that click back, so the next pass shows what was stored. The
 * dialog holds no choice of its own. Numbered flags give the dialogs one way into the settings'
 * separate getters and setters, so the two switches that map them must stay in step.
 */
#include "Main/UIExtensions/ModelBound/ExportOptionsDialogs.h"

#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr std::int16_t kPlaceOnMainScreen = 2;

// An item that is absent or is not a control is skipped, so a template lacking one of the numbered
// items still works for the rest.
void SetItemValue(DialogPtr dialog, DialogItemIndex item, bool on)
{
    ControlHandle control = nullptr;
    if (GetDialogItemAsControl(dialog, item, &control) == noErr && control)
        SetControlValue(control, on ? 1 : 0);
}

// Shown in front with OK as the default button; null when the template is missing.
DialogPtr OpenInFront(SInt16 id)
{
    // The position is set in the template before GetNewDialog reads it, so the dialog opens in
    // place instead of jumping after it appears.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), id, nullptr, kPlaceOnMainScreen);
    DialogPtr dialog = GetNewDialog(id, nullptr, kFirstWindowOfClass);
    if (!dialog)
        return nullptr;
    WindowPtr window = GetDialogWindow(dialog);
    ShowWindow(window);
    SelectWindow(window);
    SetPort(GetWindowPort(window));
    SetDialogDefaultItem(dialog, kStdOkItemIndex);
    return dialog;
}

// Runs until OK: shows the settings, takes an item, applies it, and so on.
template <typename Show, typename Apply>
void RunUntilOK(SInt16 id, Show show, Apply apply)
{
    // OpenInFront makes the dialog's port current, so the caller's port has to be taken first. It
    // is restored once the dialog is gone, since the current port must not stay on a disposed
    // window.
    GrafPtr saved = nullptr;
    GetPort(&saved);
    DialogPtr dialog = OpenInFront(id);
    if (!dialog)
        return;
    DialogItemIndex item = 0;
    do {
        // Refreshing on every pass is what makes radio buttons exclusive: a click changes the
        // settings, and the whole group is then set again from them.
        show(dialog);
        ModalDialog(ModalDialogKeyFilter, &item);
        // OK is applied too before the loop ends; neither apply function has a case for it, so it
        // changes nothing.
        apply(item);
    } while (item != kStdOkItemIndex);
    DisposeDialog(dialog);
    if (saved)
        SetPort(saved);
}

} // namespace

bool GetFileFormatFlag(std::int32_t flag)
{
    const FileFormatSettings& s = FileFormatSettings::Instance();
    switch (flag) {
    case 1: return s.GetLowerCaseLetters() != 0;
    case 2: return s.GetRemoveGaps() != 0;
    case 3: return s.GetExportStrand() != 0;
    case 4: return s.GetAmbiguitiesAsN() != 0;
    case 5: return s.GetSpareTextOption() != 0;
    case 6: return s.GetKeepShownOrientation() != 0;
    case 7: return s.GetCafFolderContents() != 0;
    case 8: return s.GetCafAmbiguitiesAsN() != 0;
    default: return false;
    }
}

void SetFileFormatFlag(std::int32_t flag, bool on)
{
    FileFormatSettings& s = FileFormatSettings::Instance();
    switch (flag) {
    case 1: s.SetLowerCaseLetters(on); break;
    case 2: s.SetRemoveGaps(on); break;
    case 3: s.SetExportStrand(on); break;
    case 4: s.SetAmbiguitiesAsN(on); break;
    case 5: s.SetSpareTextOption(on); break;
    case 6: s.SetKeepShownOrientation(on); break;
    case 7: s.SetCafFolderContents(on); break;
    case 8: s.SetCafAmbiguitiesAsN(on); break;
    default: break;
    }
}

void ShowExportOptions(DialogPtr dialog)
{
    // Flag 6 outranks flag 3. With flag 3 = 1 and flag 6 = 0, radio 5 is on; once flag 6 is 1,
    // radio 15 alone is on, whatever flag 3 holds.
    const bool lower = GetFileFormatFlag(1), strand = GetFileFormatFlag(3), shown = GetFileFormatFlag(6);
    SetItemValue(dialog, 2, !lower);
    SetItemValue(dialog, 3, lower);
    SetItemValue(dialog, 4, !shown && !strand);
    SetItemValue(dialog, 5, !shown && strand);
    SetItemValue(dialog, 15, shown);
    SetItemValue(dialog, 6, GetFileFormatFlag(5));
    SetItemValue(dialog, 7, !GetFileFormatFlag(5));
    SetItemValue(dialog, 8, GetFileFormatFlag(2));
    SetItemValue(dialog, 9, GetFileFormatFlag(4));
}

void ShowTraceExportOptions(DialogPtr dialog)
{
    const std::int32_t version = FileFormatSettings::Instance().GetScfVersion();
    // A stored version other than 2 or 3 leaves both radios off until one is clicked.
    SetItemValue(dialog, 3, version == 2);
    SetItemValue(dialog, 4, version == 3);
    SetItemValue(dialog, 5, GetFileFormatFlag(8));
    SetItemValue(dialog, 6, GetFileFormatFlag(7));
}

void RunExportOptionsDialog()
{
    const auto apply = [](DialogItemIndex item) {
        switch (item) {
        case 2: SetFileFormatFlag(1, false); break;
        case 3: SetFileFormatFlag(1, true); break;
        // Clearing flag 6 is needed here and in case 5: were it left set, the next refresh would
        // put radio 15 back on and the click would seem lost.
        case 4:
            SetFileFormatFlag(3, false);
            SetFileFormatFlag(6, false);
            break;
        case 5:
            SetFileFormatFlag(3, true);
            SetFileFormatFlag(6, false);
            break;
        // Flag 3 keeps its value underneath.
        case 15: SetFileFormatFlag(6, true); break;
        case 6: SetFileFormatFlag(5, true); break;
        case 7: SetFileFormatFlag(5, false); break;
        case 8: SetFileFormatFlag(2, !GetFileFormatFlag(2)); break;
        case 9: SetFileFormatFlag(4, !GetFileFormatFlag(4)); break;
        default: break;
        }
    };
    RunUntilOK(kExportOptionsDialogID, ShowExportOptions, apply);
}

void RunTraceExportOptionsDialog()
{
    const auto apply = [](DialogItemIndex item) {
        switch (item) {
        case 3: FileFormatSettings::Instance().SetScfVersion(2); break;
        case 4: FileFormatSettings::Instance().SetScfVersion(3); break;
        case 5: SetFileFormatFlag(8, !GetFileFormatFlag(8)); break;
        case 6: SetFileFormatFlag(7, !GetFileFormatFlag(7)); break;
        default: break;
        }
    };
    RunUntilOK(kTraceExportOptionsDialogID, ShowTraceExportOptions, apply);
}
