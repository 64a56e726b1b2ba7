// The dialog of the batch revert of trimmed ends: for each end of the read whether it comes back
// and by how many bases. It edits the caller's settings in place; the caller stores them only when
// the dialog ends with Revert (100).
#pragma once

#include "Main/UIExtensions/ButtonBoxes.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/LimitedFields.h"
#include "Main/UIExtensions/SequenceDataHelpers.h"

#include <string>

class BatchRevertEndsDialog : public DialogController {
public:
    static constexpr std::int32_t kMinimumSize = 1;
    static constexpr std::int32_t kMaximumSize = 1000;
    static constexpr long kRestoreDefaultsCommand = 120;

    BatchRevertEndsDialog(CDirectorOwner* supervisor, BatchRevertEndsSettings& settings);

    // Revert is refused with an alert unless both fields hold a number in range (an empty field
    // fails even when its end is off) and at least one end is on.
    void HandleCommand(long command) override;
    static std::string RefusalText();

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, BatchRevertEndsSettings& settings);
        IntegerCheckbox fivePrime;
        IntegerCheckbox threePrime;
        // Restore Defaults at the left, Cancel and Revert at the right.
        AcceptRejectResetButtonBox buttons;
    };
    Dlg dlg;

private:
    // The numbers the fields hold go into the settings; an empty or unreadable field changes nothing.
    void TakeFieldValues();
    // Both ends on at the default sizes; the dialog stays open.
    void RestoreDefaults();

    BatchRevertEndsSettings& fSettings;
};
