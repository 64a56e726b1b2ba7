/*
 * Lays out a window with two checkbox-and-number rows above a button strip and carries the entries
 * into the caller's settings. Check marks are written through callbacks when they change, while
 * the numbers are read from the fields only when a command arrives. Every command comes to
 * HandleCommand, which serves Restore Defaults itself, refuses an accept with bad input, and hands
 * the rest to the base controller.
 */
#include "Main/UIExtensions/BatchRevertEndsDialog.h"

#include "Main/UIExtensions/Alerts.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Controls.h"

namespace {

// Rect lists top, left, bottom, right: the window is 120 high and 350 wide, and the rows end at
// 340 to leave 10 at each side.
constexpr Rect kBounds{200, 200, 320, 550};
constexpr Rect kFivePrimeRect{10, 10, 30, 340};
constexpr Rect kThreePrimeRect{40, 10, 60, 340};
// The button row: 330 wide at (10, 90), Revert and Cancel 80 wide, Restore Defaults 120.
constexpr SInt16 kButtonRowWidth = 330;
constexpr SInt16 kButtonWidth = 80;
constexpr SInt16 kRestoreWidth = 120;

} // namespace

// The callbacks keep a reference to settings and the controller pointer, so both must outlive this
// window.
BatchRevertEndsDialog::Dlg::Dlg(CDirector* controller, BatchRevertEndsSettings& settings)
    : Dialog(controller, kBounds, "Batch Revert Trim Ends Criteria"),
      fivePrime(GetContents(), this, kFivePrimeRect, "Number of 5' bases to revert", settings.fivePrimeEnabled != 0,
                [&settings](bool on) { settings.fivePrimeEnabled = on ? 1 : 0; }, settings.fivePrimeSize, kMinimumSize,
                kMaximumSize),
      threePrime(GetContents(), this, kThreePrimeRect, "Number of 3' bases to revert",
                 settings.threePrimeEnabled != 0, [&settings](bool on) { settings.threePrimeEnabled = on ? 1 : 0; },
                 settings.threePrimeSize, kMinimumSize, kMaximumSize),
      buttons(GetContents(), this, kButtonRowWidth, 20, 10, 90, "Revert",
              [controller] { controller->HandleCommand(kRestoreDefaultsCommand); }, kButtonWidth, kRestoreWidth,
              "Restore Defaults")
{
}

BatchRevertEndsDialog::BatchRevertEndsDialog(CDirectorOwner* supervisor, BatchRevertEndsSettings& settings)
    : DialogController(supervisor), dlg(this, settings), fSettings(settings)
{
    // The base is constructed before the member dlg, so the window can be handed over only here in
    // the body.
    SetWindow(&dlg);
}

std::string BatchRevertEndsDialog::RefusalText()
{
    return "The valid revert size is " + std::to_string(kMinimumSize) + ".." + std::to_string(kMaximumSize)
           + ", and the value cannot be blank. At least one end must be checked on to proceed.";
}

void BatchRevertEndsDialog::TakeFieldValues()
{
    const auto take = [](IntegerCheckbox& box, std::int32_t& size) {
        if (box.Field().GetLength() == 0)
            return;
        std::int32_t value = 0;
        bool valid = false;
        box.Field().ParseValue(&value, &valid);
        if (valid)
            size = value;
    };
    take(dlg.fivePrime, fSettings.fivePrimeSize);
    take(dlg.threePrime, fSettings.threePrimeSize);
}

void BatchRevertEndsDialog::RestoreDefaults()
{
    // Assigns through the reference, so the caller's object changes at once, even if the dialog is
    // cancelled later.
    fSettings = BatchRevertEndsSettings{};
    dlg.fivePrime.SetState(true, fSettings.fivePrimeSize);
    dlg.threePrime.SetState(true, fSettings.threePrimeSize);
    dlg.fivePrime.Field().InvalidateFrame();
    dlg.threePrime.Field().InvalidateFrame();
}

void BatchRevertEndsDialog::HandleCommand(long command)
{
    if (command == kRestoreDefaultsCommand) {
        RestoreDefaults();
        return;
    }
    // Runs for Cancel as well as accept; the settings can therefore hold new numbers without the
    // dialog having been accepted.
    TakeFieldValues();
    if (command == kCommandOK) {
        const bool sizesValid = dlg.fivePrime.IsValueInRange(kMinimumSize, kMaximumSize)
                                && dlg.threePrime.IsValueInRange(kMinimumSize, kMaximumSize);
        const bool oneEndOn = dlg.fivePrime.IsChecked() || dlg.threePrime.IsChecked();
        if (!sizesValid || !oneEndOn) {
            ShowMessageAlertString(RefusalText());
            return;
        }
    }
    DialogController::HandleCommand(command);
}
