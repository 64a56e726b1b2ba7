// The Velvet dialog.
#include "Main/ToolFrontEnds/Services/VelvetDialog.h"

#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Platform/PascalStrings.h"

namespace {

// Lays out the Velvet dialog in its plain or its multiplexed form and turns what the controls hold
// into the session that runs the tool. After construction, whether dlg.barcodes is null decides
// the form: which preferences are reset, whether the pairing and viewer controls count, and which
// session is made. A file choice goes through OnReadsFileChosen, which passes on the shared input
// folder and then sets the state of "Assemble" again. RunForSession reads the controls only once
// the dialog has been accepted.
const Rect kVelvetBounds{200, 200, 540, 700};

} // namespace

// In the plain form the paired check box takes the row at 55 and reads file 2 the row at 80. In
// mode 2 reads file 2 moves up to 55, which leaves 80 to the barcodes selector.
VelvetDialog::Dlg::Dlg(CDirector* controller, std::int32_t binningMode, const VelvetOptions& initial)
    : Dialog(controller, kVelvetBounds, binningMode == 2 ? "Assemble Using Velvet with MID" : "Assemble Using Velvet"),
      inputBox(GetContents(), this, 480, 100, 10, 10, kSizeFixed, kSizeFixed),
      reads1(GetContents(), this, 471, 20, 19, 30, binningMode == 2 ? "Select Reads File 1" : "Select File 1", "Required",
             MakeReadsFileFilters(), initial.InputFolder(), kChooseReads1),
      reads2(GetContents(), this, 471, 20, 19, binningMode == 2 ? 55 : 80,
             binningMode == 2 ? "Select Reads File 2" : "Select File 2", "Optional", MakeReadsFileFilters(),
             initial.InputFolder(), kChooseReads2),
      velvethBox(GetContents(), this, 239, 70, 10, 120, kSizeFixed, kSizeFixed),
      velvetgBox(GetContents(), this, 240, 70, 250, 120, kSizeFixed, kSizeFixed),
      resultsBox(GetContents(), this, 480, 40, 10, 200, initial.RunLabel()),
      viewResultsBox(GetContents(), this, 480, 40, 10, 250, initial.Viewer()),
      cancel(GetContents(), this, Rect{300, 240, 320, 360}),
      assemble(GetContents(), this, Rect{300, 370, 320, 490}, "Assemble")
{
    inputBox.SetTitle("Input Data Files");
    velvethBox.SetTitle("Options - velveth");
    velvetgBox.SetTitle("Options - velvetg");
    Str255 title;
    pairedCheckBox.InitCheckBox(160, 20, 180, 55, PascalTitle("File 1 is paired reads", title), true, GetContents(), this);
    pairedCheckBox.SetClickCommand(kPairedChanged);
    // Only the lengths velveth takes: one below 1 makes it print its usage and fail, one above
    // its largest quietly becomes another. "Assemble" gets the range alert instead, naming them.
    hashLengthField.InitIntegerText(GetContents(), this, 40, 16, 20, 140, kSizeFixed, kSizeFixed, -1);
    hashLengthField.SetRange(1, kLargestVelvetHashLength);
    hashLengthLabel.InitStaticText(GetContents(), this, 170, 20, 70, 140, kSizeFixed, kSizeFixed, -1);
    const std::string label = "Hash Length (odd integer)";
    hashLengthLabel.SetTextPtr(label.data(), long(label.size()));
    strandSpecificCheckBox.InitCheckBox(120, 20, 20, 165, PascalTitle("strand_specific", title), true, GetContents(), this);
    advancedButton.InitButton(GetContents(), this, 120, 20, 260, 140, PascalTitle("Advanced (Edit)", title), true, pushButProc);
    advancedButton.SetClickCommand(kAdvanced);
    restoreButton.InitButton(GetContents(), this, 120, 20, 10, 300, PascalTitle("Restore Defaults", title), true, pushButProc);
    restoreButton.SetClickCommand(kRestoreDefaults);
    ShowOptions(initial);
    barcodes = MakeBarcodesSelector(binningMode, GetContents(), this, 471, 19, 80, initial.InputFolder());
    if (barcodes) {
        // Hidden, not left out: the control is a member in both forms and keeps its value, so
        // CreateSession has to ignore it when there is a barcodes selector.
        pairedCheckBox.Hide();
        HideViewResultsBox(viewResultsBox);
    }
    SetAcceptsClicks(true);
}

// Shows the velveth settings only; the viewer is set apart from them, because the multiplexed form
// has none.
void VelvetDialog::Dlg::ShowOptions(const VelvetOptions& options)
{
    hashLengthField.SetValue(options.HashLength());
    strandSpecificCheckBox.SetValue(options.IsStrandSpecific() ? 1 : 0);
}

VelvetDialog::VelvetDialog(std::int32_t binningMode, CDirectorOwner* supervisor, const VelvetOptions& initial)
    : ReadsToolDialogController(supervisor), fInitial(initial), fInputLocation(initial.InputFolder()), dlg(this, binningMode, initial)
{
    SetWindow(&dlg);
    ActivateWhen(dlg.assemble, HasRequiredFiles());
}

VelvetDialog::~VelvetDialog() = default;

void VelvetDialog::OnReadsFileChosen(int which, const Path& path)
{
    // With which as 1 or 2, 3 - which is the other selector (3 - 1 = 2, 3 - 2 = 1). A choice
    // turned down here leaves the barcodes selector and the button alone.
    if (!TakeReadsFileChoice(ReadsSelector(which), ReadsSelector(3 - which), path, fInputLocation))
        return;
    LeadEmptyBarcodesSelectorTo(path);
    ActivateWhen(dlg.assemble, HasRequiredFiles());
}

void VelvetDialog::OnPairedChanged(bool paired)
{
    if (paired) {
        dlg.reads2.button.Deactivate();
        dlg.reads2.text.Hide();
    } else {
        dlg.reads2.button.Activate();
        dlg.reads2.text.Show();
    }
}

void VelvetDialog::RestoreDefaults()
{
    // The multiplexed form offers no viewer, so its preference stays as it is.
    const bool multiplexed = dlg.barcodes != nullptr;
    // The stored preferences are reset first and then read back, so the controls show what was
    // stored. This takes effect at once; a later Cancel does not undo it.
    VelvetOptions::ResetPreferencesToDefaults(!multiplexed);
    const VelvetOptions stored = VelvetOptions::FromPreferences(fInitial.RootFolder());
    dlg.ShowOptions(stored);
    if (!multiplexed)
        SetViewResultsChoice(dlg.viewResultsBox, stored.Viewer());
}

// Handles the paired check box only. The other commands, those of the Advanced and Restore
// Defaults buttons included, depend on the base class.
void VelvetDialog::HandleCommand(long command)
{
    if (command == kPairedChanged)
        OnPairedChanged(dlg.pairedCheckBox.IsChecked());
    else
        ReadsToolDialogController::HandleCommand(command);
}

void VelvetDialog::OpenAdvancedEditor()
{
    BridgeCallGuard guard;
    BridgeOpenVelvetAdvancedOptionsEditor();
    guard.End();
}

std::shared_ptr<BasicDataSession> VelvetDialog::CreateSession()
{
    const bool multiplexed = dlg.barcodes != nullptr;
    // The hidden paired check box starts from its own value, so the multiplexed form forces false
    // here, and viewer 0 below.
    const ReadsInput reads{dlg.reads1.GetPath(), dlg.reads2.GetPath(), !multiplexed && dlg.pairedCheckBox.IsChecked()};
    VelvetOptions options(fInputLocation, reads, dlg.hashLengthField.GetValue(), dlg.strandSpecificCheckBox.IsChecked(),
                          multiplexed ? 0 : dlg.viewResultsBox.Choice(), ServiceSettings("Velvet", fInitial.RootFolder()));
    // The ServiceSettings made above bring a run key of their own; the key the dialog was opened
    // with replaces it.
    options.SetExternalDataKey(fInitial.ExternalDataKey());
    if (multiplexed)
        return std::make_shared<VelvetCompositeSession>(BinnedVelvetOptions(options, dlg.barcodes->GetPath()));
    return std::make_shared<VelvetSession>(options);
}

std::shared_ptr<BasicDataSession> VelvetDialog::RunForSession()
{
    return RunAccepted() ? CreateSession() : nullptr;
}
