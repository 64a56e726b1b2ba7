// The Velvet dialog.
#include "Main/ToolFrontEnds/Services/VelvetDialog.h"

#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Platform/PascalStrings.h"

namespace {

const Rect kBounds{200, 200, 540, 700};

const unsigned char* Pascal(const std::string& text, Str255 buffer)
{
    StringToPascal(text.c_str(), buffer);
    return buffer;
}

} // namespace

VelvetDialog::Dlg::Dlg(CDirector* controller, std::int32_t binningMode, const VelvetOptions& initial)
    : Dialog(controller, kBounds, binningMode == 2 ? "Assemble Using Velvet with MID" : "Assemble Using Velvet"),
      inputBox(GetContents(), this, 480, 100, 10, 10, kSizeFixed, kSizeFixed),
      reads1(GetContents(), this, 471, 20, 19, 30, "Select File 1", "Required", MakeReadsFileFilters(), initial.InputFolder(),
             kChooseReads1),
      reads2(GetContents(), this, 471, 20, 19, 80, "Select File 2", "Optional", MakeReadsFileFilters(), initial.InputFolder(),
             kChooseReads2),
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
    pairedCheckBox.InitCheckBox(160, 20, 180, 55, Pascal("File 1 is paired reads", title), true, GetContents(), this);
    pairedCheckBox.SetClickCommand(kPairedChanged);
    // Not required and without a range: an empty field reads as 0.
    hashLengthField.InitIntegerText(GetContents(), this, 40, 16, 20, 140, kSizeFixed, kSizeFixed, -1);
    hashLengthLabel.InitStaticText(GetContents(), this, 170, 20, 70, 140, kSizeFixed, kSizeFixed, -1);
    const std::string label = "Hash Length (odd integer)";
    hashLengthLabel.SetTextPtr(label.data(), long(label.size()));
    strandSpecificCheckBox.InitCheckBox(120, 20, 20, 165, Pascal("strand_specific", title), true, GetContents(), this);
    advancedButton.InitButton(GetContents(), this, 120, 20, 260, 140, Pascal("Advanced (Edit)", title), true, pushButProc);
    advancedButton.SetClickCommand(kAdvanced);
    restoreButton.InitButton(GetContents(), this, 120, 20, 10, 300, Pascal("Restore Defaults", title), true, pushButProc);
    restoreButton.SetClickCommand(kRestoreDefaults);
    ShowOptions(initial);
    SetAcceptsClicks(true);
}

void VelvetDialog::Dlg::ShowOptions(const VelvetOptions& options)
{
    hashLengthField.SetValue(options.HashLength());
    strandSpecificCheckBox.SetValue(options.IsStrandSpecific() ? 1 : 0);
}

VelvetDialog::VelvetDialog(std::int32_t binningMode, CDirectorOwner* supervisor, const VelvetOptions& initial)
    : DialogController(supervisor), fInitial(initial), fInputLocation(initial.InputFolder()), dlg(this, binningMode, initial)
{
    SetWindow(&dlg);
    if (!HasRequiredFiles())
        dlg.assemble.Deactivate();
}

VelvetDialog::~VelvetDialog() = default;

void VelvetDialog::OnReadsFileChosen(int which, const Path& path)
{
    PathSelector& chosen = which == 1 ? dlg.reads1 : dlg.reads2;
    PathSelector& other = which == 1 ? dlg.reads2 : dlg.reads1;
    if (!TakeReadsFileChoice(chosen, other, path, fInputLocation))
        return;
    if (HasRequiredFiles())
        dlg.assemble.Activate();
    else
        dlg.assemble.Deactivate();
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
    VelvetOptions::ResetPreferences(true);
    const VelvetOptions stored = VelvetOptions::FromPreferences(fInitial.RootFolder());
    dlg.ShowOptions(stored);
    SetViewResultsChoice(dlg.viewResultsBox, stored.Viewer());
}

void VelvetDialog::HandleCommand(long command)
{
    switch (command) {
    case kChooseReads1:
    case kChooseReads2: {
        const int which = command == kChooseReads1 ? 1 : 2;
        // File 2's button is put away while file 1 is paired; a click that still arrives is ignored.
        if (which == 2 && dlg.pairedCheckBox.IsChecked())
            return;
        const Path path = (which == 1 ? dlg.reads1 : dlg.reads2).Choose();
        if (!path.empty())
            OnReadsFileChosen(which, path);
        return;
    }
    case kPairedChanged:
        OnPairedChanged(dlg.pairedCheckBox.IsChecked());
        return;
    case kRestoreDefaults:
        RestoreDefaults();
        return;
    case kAdvanced: {
        BridgeCallGuard guard;
        BridgeOpenVelvetAdvancedOptionsEditor();
        guard.End();
        return;
    }
    case kCommandOK:
        if (!HasRequiredFiles())
            return;
        break;
    default:
        break;
    }
    DialogController::HandleCommand(command);
}

std::shared_ptr<BasicDataSession> VelvetDialog::CreateSession()
{
    const ReadsPair reads{dlg.reads1.GetPath(), dlg.reads2.GetPath(), dlg.pairedCheckBox.IsChecked()};
    VelvetOptions options(fInputLocation, reads, dlg.hashLengthField.GetValue(), dlg.strandSpecificCheckBox.IsChecked(),
                          dlg.viewResultsBox.Choice(), ServiceSettings("Velvet", fInitial.RootFolder()));
    options.SetExternalDataKey(fInitial.ExternalDataKey());
    return std::make_shared<VelvetSession>(options);
}

std::shared_ptr<BasicDataSession> VelvetDialog::RunAndMakeSession()
{
    if (RunModal(kCommandOK) != kCommandOK)
        return nullptr;
    return CreateSession();
}
