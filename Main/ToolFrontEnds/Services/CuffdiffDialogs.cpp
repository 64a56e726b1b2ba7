// The Cuffdiff and Cuffnorm dialogs.
#include "Main/ToolFrontEnds/Services/CuffdiffDialogs.h"

#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/VariantCallingWithSamtoolsDialog.h"

namespace {

// Both dialogs fill their library type pop-up from this menu, and the shared
// LibraryTypeItemForCode and LibraryTypeCodeForItem translate its item numbers, so the menu's
// order must stay in step with those two functions.
constexpr short kConditionsLibraryTypeMenuId = 4051;
constexpr short kDispersionMenuId = 4052;
constexpr short kNormalizationMenuId = 4053;

// The files of every condition, condition by condition, each location once.
FileList ConditionFilesPreview(const ConditionsAndReplicates& conditions)
{
    // The preview widget takes a FileList rather than plain paths, so a temporary one is built
    // here to carry them.
    FileList files("", {FileTypeFilter("All Documents", {"*"})}, DocumentsFolderPath().utf8());
    for (const auto& replicates : conditions.replicateFiles)
        for (const std::string& file : replicates)
            files.Add(Path(file));
    return files;
}

} // namespace

// Menu items count from 1 while the codes count from 0, so code 2 selects item 3. Codes -1 and 4
// both fall back to item 1, so a stored value outside the table still leaves the pop-up showing a
// choice.
std::int32_t DispersionMethodItemForCode(std::int32_t code)
{
    return code >= 0 && code <= 3 ? code + 1 : 1;
}

// The inverse for codes within the table. A code outside it does not survive the round trip: 9
// shows as item 1, which reads back as 0, and 0 is what goes into the session.
std::int32_t DispersionMethodCodeForItem(std::int32_t item)
{
    return item >= 1 && item <= 4 ? item - 1 : 0;
}

// This table is one entry shorter than the dispersion one: code 3, valid there, falls back to item
// 1 here. A longer menu needs the bound raised here and in the inverse together.
std::int32_t NormalizationMethodItemForCode(std::int32_t code)
{
    return code >= 0 && code <= 2 ? code + 1 : 1;
}

// Item 3 gives code 2, the highest; item 4 is already outside and reads as 0.
std::int32_t NormalizationMethodCodeForItem(std::int32_t item)
{
    return item >= 1 && item <= 3 ? item - 1 : 0;
}

// The selectors start 210 below the top of the box, under the button, preview and report, and take
// 50 each. Cuffdiff's three rows start at 210, 260 and 310, and the last help line ends at 310 +
// 25 + 20 = 355, inside the height of 360; Cuffnorm's two rows end at exactly 305. Another row
// needs a taller box. The button's action captures this, so the box must stay where it was
// constructed.
ConditionsInputFilesBox::ConditionsInputFilesBox(CView* enclosure, CBureaucrat* supervisor, CDirectorOwner* dialog,
                                                 SInt16 height, std::int32_t h, std::int32_t v, std::int32_t requirementTop,
                                                 const std::vector<InputFileRow>& rows, const Path& inputFolder,
                                                 std::function<void()> onInputsChanged)
    : files(enclosure, supervisor, 540, height, h, v, 20, 500, 210, rows),
      addRemoveButton(enclosure, supervisor, 196, 20, h + 20, v + 20, "Add/Remove Input Files", [this] { AddRemoveInputFiles(); }),
      preview(enclosure, supervisor, 500, 100, h + 20, v + 70,
              std::make_shared<FileList>("Input Files Preview", MakeGtfFilters(), inputFolder.utf8())),
      report(enclosure, supervisor, 500, 40, h + 20, v + 160), fOnInputsChanged(std::move(onInputsChanged)), fDialog(dialog)
{
    // The button ends at h + 216, so this line starts 10 to its right and, 304 wide, stops at h +
    // 530, 10 short of the edge of the box.
    requirement.InitStaticText(enclosure, supervisor, 540 - 236, 20, h + 226, v + requirementTop, kSizeFixed, kSizeFixed, -1);
    // No conditions are held yet, so the first text is the failing one until TakeConditions
    // replaces it.
    SetStaticText(requirement, "Requirement not satisfied.");
    instruction.InitStaticText(enclosure, supervisor, 500, 20, h + 20, v + 45, kSizeFixed, kSizeFixed, -1);
    instruction.SetFontSize(10);
    SetStaticText(instruction,
                  "Input SAM/BAM or CXB files for conditions and replicate analysis.  You need at least 2 conditions.");
}

void ConditionsInputFilesBox::AddRemoveInputFiles()
{
    {
        // The editor gets the conditions flattened to rows and edits its own copy, so a cancel
        // leaves the box as it was. The inner braces destroy the editor before the owner's
        // callback runs.
        ConditionEditorDialog editor(ToConditionRows(conditions), fDialog);
        if (editor.RunModal(kCommandOK) == kCommandOK)
            TakeConditions(editor.rows);
    }
    // Also after a cancelled editor: the owner's button follows whatever the box now holds.
    if (fOnInputsChanged)
        fOnInputsChanged();
}

// Does not call fOnInputsChanged itself: a caller other than AddRemoveInputFiles has to refresh
// the owner's button.
void ConditionsInputFilesBox::TakeConditions(const ConditionRows& rows)
{
    // Comes first because the report, the requirement line and the preview are all derived from
    // it. Two files labelled A and one labelled B give two conditions with replicates, a satisfied
    // requirement and three previewed files.
    conditions = FromConditionRows(rows);
    report.SetReplicates(HasReplicates(conditions));
    report.SetConditionCount(conditions.conditionLabels.size());
    // The limit of 2 must match the one in IsReady. The line speaks for the conditions alone, so
    // it can read as satisfied while the button is still dimmed for want of the merged GTF file.
    SetStaticText(requirement,
                  conditions.conditionLabels.size() >= 2 ? "Requirement satisfied." : "Requirement not satisfied.");
    preview.ShowFiles(ConditionFilesPreview(conditions));
}

LabelledDropDown::LabelledDropDown(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v, short menuID,
                                   const std::string& labelText, FunctionDropDown::Action action)
    : popUp(enclosure, supervisor, 141, 24, h, v, menuID, std::move(action))
{
    // The pop-up is 141 wide, so the label starts 12 beyond its right edge.
    label.InitStaticText(enclosure, supervisor, 180, 20, h + 153, v + 3, kSizeFixed, kSizeFixed, -1);
    SetStaticText(label, labelText);
}

// ---- Cuffdiff

CuffdiffDialog::Dlg::Dlg(CuffdiffDialog* controller, const CuffdiffOptions& options)
    : Dialog(controller, RnaSeqDialogBounds(560, 620), "Differential Expression Using Cuffdiff"),
      inputBox(GetContents(), this, controller, 360, 10, 10, 23,
               {{"Select Merged GTF File", "Required", MakeGtfFilters(), options.MergedGtfFile(), "GTF file produced by Cuffmerge"},
                {"Select Reference FASTA File", "Optional", MakeFastaFilters(), options.ReferenceFastaFile(),
                 "FASTA file of transcript sequences for fragment bias correction"},
                {"Select GTF Mask File", "Optional", MakeGtfFilters(), options.GtfMaskFile(),
                 "GTF file containing abundant transcripts to be ignored or masked"}},
               options.InputFolder(), [controller] { controller->UpdateAcceptButton(); }),
      optionsBox(GetContents(), this, 540, 150, 10, 380, kSizeFixed, kSizeFixed),
      libraryType(GetContents(), this, 10 + 20, 380 + 52, kConditionsLibraryTypeMenuId, "Library Type",
                  [controller](long) { controller->UpdateAcceptButton(); }),
      dispersion(GetContents(), this, 10 + 20, 380 + 84, kDispersionMenuId, "Dispersion Method",
                 [controller](long) { controller->UpdateAcceptButton(); }),
      normalization(GetContents(), this, 10 + 20, 380 + 116, kNormalizationMenuId, "Library Normalization Method",
                    [controller](long) { controller->UpdateAcceptButton(); }),
      advanced(GetContents(), this, Rect{380 + 110, 10 + 400, 380 + 130, 10 + 520}, "Advanced (Edit)",
               [] { OpenAdvancedOptionsEditor(BridgeOpenCuffdiffAdvancedOptionsEditor); }),
      resultsBox(GetContents(), this, 540, 40, 10, 540, options.RunLabel()),
      buttons(GetContents(), this, 120, 20, 10, 560, 620, "Analyze", "Restore Defaults", [controller] { controller->RestoreDefaults(); }),
      timeSeries(options.TreatAsTimeSeries())
{
    optionsBox.SetTitle("Options");
    // The run takes what the box shows: the state it opened with, "Restore Defaults" set or the
    // user clicked last.
    timeSeriesBox.InitFunctionCheckBox(GetContents(), this, 220, 20, 10 + 20, 380 + 20, "Treat As Time Series",
                                       options.TreatAsTimeSeries(), [this](bool checked) { timeSeries = checked; });
    SetAcceptsClicks(true);
}

CuffdiffDialog::CuffdiffDialog(CDirectorOwner* supervisor, const CuffdiffOptions& options)
    : RnaSeqDialog(supervisor, RunSettingsOf(options, "Cuffdiff"), options.InputFolder()), dlg(this, options)
{
    // Attach must precede UpdateAcceptButton, which does nothing while no accept button is set.
    Attach(dlg, dlg.inputBox.files, dlg.buttons.ok);
    // The three pop-ups were built without a value, so the stored choices are shown from here.
    SetFromOptions(options);
    UpdateAcceptButton();
}

CuffdiffDialog::~CuffdiffDialog() = default;

void CuffdiffDialog::SetFromOptions(const CuffdiffOptions& options)
{
    // The flag and the check box are set separately: CreateSession reads the flag, the user sees
    // the box.
    dlg.timeSeries = options.TreatAsTimeSeries();
    dlg.timeSeriesBox.SetValue(dlg.timeSeries ? 1 : 0);
    // The options hold codes and the pop-ups hold item numbers, so each value passes through its
    // own conversion; CreateSession applies the inverse ones.
    dlg.libraryType.popUp.SetValue(LibraryTypeItemForCode(options.LibraryType()));
    dlg.dispersion.popUp.SetValue(DispersionMethodItemForCode(options.DispersionMethod()));
    dlg.normalization.popUp.SetValue(NormalizationMethodItemForCode(options.NormalizationMethod()));
}

void CuffdiffDialog::RestoreDefaults()
{
    // The reset has to come before FromPreferences, which reads the values back. Only the check
    // box and the three pop-ups change; the chosen files and conditions stay.
    CuffdiffOptions::ResetPreferences();
    SetFromOptions(CuffdiffOptions::FromPreferences(fSettings.rootFolder));
}

std::shared_ptr<CuffdiffSession> CuffdiffDialog::CreateSession()
{
    const InputFilesBox& files = dlg.inputBox.files;
    // The indexes follow the order of the rows given to the input box: 0 merged GTF, 1 reference
    // FASTA, 2 mask. Reordering those rows would silently swap files here, and IsReady also relies
    // on row 0 being the merged GTF.
    return std::make_shared<CuffdiffSession>(CuffdiffOptions(
        fInputDataPath, dlg.inputBox.conditions, files.PathAt(0), files.PathAt(1), files.PathAt(2), dlg.timeSeries,
        LibraryTypeCodeForItem(dlg.libraryType.popUp.GetValue()), DispersionMethodCodeForItem(dlg.dispersion.popUp.GetValue()),
        NormalizationMethodCodeForItem(dlg.normalization.popUp.GetValue()), fSettings));
}

std::shared_ptr<BasicDataSession> CuffdiffDialog::RunAndMakeSession()
{
    // A null result means the run was not accepted. The session is built afterwards from the
    // controls, so the dialog must still exist.
    return RunAccepted() ? CreateSession() : nullptr;
}

// ---- Cuffnorm

CuffnormDialog::Dlg::Dlg(CuffnormDialog* controller, const CuffnormOptions& options)
    : Dialog(controller, RnaSeqDialogBounds(560, 503), "Normalization Using Cuffnorm"),
      inputBox(GetContents(), this, controller, 305, 10, 10, 20,
               {{"Select Merged GTF File", "Required", MakeGtfFilters(), options.MergedGtfFile(), "GTF file produced by Cuffmerge"},
                {"Select Spike-In File", "Optional", MakeGtfFilters(), options.SpikeInFile(),
                 "This file contains housekeeping or spike genes to assist in normalizing data."}},
               options.InputFolder(), [controller] { controller->UpdateAcceptButton(); }),
      optionsBox(GetContents(), this, 540, 88, 10, 325, kSizeFixed, kSizeFixed),
      libraryType(GetContents(), this, 10 + 20, 325 + 20, kConditionsLibraryTypeMenuId, "Library Type",
                  [controller](long) { controller->UpdateAcceptButton(); }),
      normalization(GetContents(), this, 10 + 20, 325 + 52, kNormalizationMenuId, "Library Normalization Method",
                    [controller](long) { controller->UpdateAcceptButton(); }),
      advanced(GetContents(), this, Rect{325 + 48, 10 + 400, 325 + 68, 10 + 520}, "Advanced (Edit)",
               [] { OpenAdvancedOptionsEditor(BridgeOpenCuffnormAdvancedOptionsEditor); }),
      resultsBox(GetContents(), this, 540, 40, 10, 423, options.RunLabel()),
      buttons(GetContents(), this, 120, 20, 10, 560, 503, "Analyze", "Restore Defaults", [controller] { controller->RestoreDefaults(); })
{
    optionsBox.SetTitle("Options");
    SetAcceptsClicks(true);
}

CuffnormDialog::CuffnormDialog(CDirectorOwner* supervisor, const CuffnormOptions& options)
    : RnaSeqDialog(supervisor, RunSettingsOf(options, "Cuffnorm"), options.InputFolder()), dlg(this, options)
{
    // As in Cuffdiff, the button is attached before UpdateAcceptButton needs it.
    Attach(dlg, dlg.inputBox.files, dlg.buttons.ok);
    dlg.libraryType.popUp.SetValue(LibraryTypeItemForCode(options.LibraryType()));
    dlg.normalization.popUp.SetValue(NormalizationMethodItemForCode(options.NormalizationMethod()));
    UpdateAcceptButton();
}

CuffnormDialog::~CuffnormDialog() = default;

void CuffnormDialog::RestoreDefaults()
{
    // Resets first and then reads back, so the pop-ups show what the preferences now hold. The
    // input files and conditions are left alone.
    CuffnormOptions::ResetPreferences();
    const CuffnormOptions stored = CuffnormOptions::FromPreferences(fSettings.rootFolder);
    dlg.libraryType.popUp.SetValue(LibraryTypeItemForCode(stored.LibraryType()));
    dlg.normalization.popUp.SetValue(NormalizationMethodItemForCode(stored.NormalizationMethod()));
}

std::shared_ptr<CuffnormSession> CuffnormDialog::CreateSession()
{
    const InputFilesBox& files = dlg.inputBox.files;
    // Index 0 is the merged GTF and 1 the spike-in file, where Cuffdiff has its reference FASTA.
    return std::make_shared<CuffnormSession>(CuffnormOptions(fInputDataPath, dlg.inputBox.conditions, files.PathAt(0),
                                                             files.PathAt(1),
                                                             LibraryTypeCodeForItem(dlg.libraryType.popUp.GetValue()),
                                                             NormalizationMethodCodeForItem(dlg.normalization.popUp.GetValue()),
                                                             fSettings));
}

std::shared_ptr<BasicDataSession> CuffnormDialog::RunAndMakeSession()
{
    // Null when the run is not accepted, so callers must test the result.
    return RunAccepted() ? CreateSession() : nullptr;
}
