/*
 * Runs a modal dialog that gathers a percentage threshold and its switches, starting from the
 * legacy preference record and one process-wide flag. The slider is made while the dialog is
 * constructed, and InitHeterozygoteDialog then loads the stored values into the controls. The
 * getters read the live controls, so HandleCommand can store them on OK and the installed runner
 * can copy them into the caller's answer after the modal run.
 */
#include "Main/Chromatograms/HeterozygoteDialog.h"

#include "Main/ContigEditor/HeterozygoteDialogHook.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CControl.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/PascalStrings.h"

namespace {
constexpr short kDefaultThreshold = 15;
// Placed over the window it was asked from.
constexpr std::int16_t kPlaceByParent = 6;
} // namespace

// The flag is a function-local static handed out by reference, so callers read and assign the same
// variable for as long as the process runs.
bool& HeterozygoteProcessOption()
{
    static bool option = false;
    return option;
}

// slider_ is already null when this body runs, and the user items are made during InitDLOGDialog,
// so the pointer CreateUserItem sets survives and can be checked right after construction.
CHZDialog::CHZDialog(SInt16 id, CDirector* supervisor) { InitDLOGDialog(id, supervisor); }

CPane* CHZDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case CHeterozygoteDialog::kGroupBox: {
        auto* box = new CGroupBox(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        box->SetTitle("Minimum lower peak height as percentage of upper");
        return box;
    }
    case CHeterozygoteDialog::kSliderItem: {
        Str255 title;
        (void)StringToPascal("Minimum Peak Slider", title);
        // Tick marks and a live value, as the threshold is read from the slider when OK is pressed.
        slider_ = new CSlidder(enclosure, this, width, height, h, v, title, 10, 1, 100, true, 0x30);
        return slider_;
    }
    default: return nullptr;
    }
}

void CHeterozygoteDialog::InitHeterozygoteDialog(CDirectorOwner* application, WindowPtr parent, bool enableItem6,
                                                 bool enableItem11)
{
    InitDialogDirector(application);
    enableItem6_ = enableItem6;
    enableItem11_ = enableItem11;
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kHeterozygoteDialogID, parent, kPlaceByParent);
    auto* dialog = new CHZDialog(kHeterozygoteDialogID, this);
    window_ = dialog;
    // The slider is used below without a null check, so a resource lacking either item is refused
    // here; window_ is cleared so that no dangling pointer remains when the exception leaves.
    if (!dialog->GetSlider() || !dialog->FindSubviewByID(kGroupBox)) {
        delete window_;
        window_ = nullptr;
        throw CException(-108);
    }
    const LegacyPreferenceValues& record = LegacyPreferenceRecord();
    const std::int16_t stored = record.heterozygoteThreshold;
    // A stored value outside the slider's range falls back to the default: 0 or 101 gives 15,
    // while 1 and 100 are kept.
    dialog->GetSlider()->SetValue(stored >= 1 && stored <= 100 ? stored : kDefaultThreshold);
    // A box missing from the dialog is passed over; one that is not enabled still gets its value
    // before it is deactivated.
    const auto set = [this](SInt16 item, bool on, bool enabled) {
        if (CCheckBox* box = GetBox(item)) {
            box->SetValue(on ? 1 : 0);
            if (!enabled)
                box->Deactivate();
        }
    };
    set(kAdmitNBox, record.revertNBases != 0, true);
    set(kAdmitEditedBox, record.revertMarkedBases != 0, true);
    set(kAmbiguityOnlyBox, record.revertAmbiguityOnly != 0, true);
    set(kRangeBox, enableItem6 && record.heterozygoteRangeOnly != 0, enableItem6);
    set(kOptionBox, enableItem11 && HeterozygoteProcessOption(), enableItem11);
}

CCheckBox* CHeterozygoteDialog::GetBox(SInt16 item) const
{
    CDialog* dialog = GetDialog();
    return dialog ? dynamic_cast<CCheckBox*>(dialog->FindSubviewByID(item)) : nullptr;
}

short CHeterozygoteDialog::GetThreshold() const
{
    auto* dialog = dynamic_cast<CHZDialog*>(GetDialog());
    return dialog && dialog->GetSlider() ? dialog->GetSlider()->GetValue() : kDefaultThreshold;
}

// Without the caller's enabling flag the result is false, whatever the control shows.
bool CHeterozygoteDialog::GetItem6() const
{
    CCheckBox* box = GetBox(kRangeBox);
    return enableItem6_ && box && box->GetValue() != 0;
}

bool CHeterozygoteDialog::GetItem11() const
{
    CCheckBox* box = GetBox(kOptionBox);
    return enableItem11_ && box && box->GetValue() != 0;
}

void CHeterozygoteDialog::HandleCommand(long command)
{
    if (command == cmdOK) {
        LegacyPreferenceValues& record = LegacyPreferenceRecord();
        const auto on = [this](SInt16 item) {
            CCheckBox* box = GetBox(item);
            return std::uint8_t(box && box->GetValue() != 0 ? 1 : 0);
        };
        record.revertMarkedBases = on(kAdmitEditedBox);
        record.revertNBases = on(kAdmitNBox);
        record.revertAmbiguityOnly = on(kAmbiguityOnlyBox);
        record.heterozygoteThreshold = GetThreshold();
        record.heterozygoteRangeOnly = GetItem6() ? 1 : 0;
        HeterozygoteProcessOption() = GetItem11();
    }
    CDialogDirector::HandleCommand(command);
}

void InstallContigEditorHeterozygoteDialog()
{
    (void)InstallHeterozygoteDialogRunner([](WindowPtr parent, bool referenceOffered, HeterozygoteAnswer& answer) {
        CHeterozygoteDialog dialog;
        dialog.InitHeterozygoteDialog(gApplication, parent, true, referenceOffered);
        // The answer is written only past this test, so a caller that gets false finds it
        // unchanged.
        if (dialog.RunModal(CHeterozygoteDialog::cmdOK) != CHeterozygoteDialog::cmdOK)
            return false;
        answer.threshold = dialog.GetThreshold();
        answer.selectedBasesOnly = dialog.GetItem6();
        answer.referenceSequencesToo = dialog.GetItem11();
        return true;
    });
}
