// The Maq dialog.
#include "Main/ToolFrontEnds/Services/MaqDialog.h"

#include "Platform/PascalStrings.h"

namespace {

// 453 wide and 280 high, its top left corner at (200, 200).
const Rect kMaqBounds{200, 200, 480, 653};

// The second entry names no extension at all, so it stands for files of whatever kind.
FileTypeFilterList FastqFilters()
{
    FileTypeFilterList filters;
    filters.push_back(FileTypeFilter{"FASTQ Files", {"fastq", "fq"}});
    filters.push_back(FileTypeFilter{"All Documents", {}});
    return filters;
}

} // namespace

// The base constructor gets the choice as well, but the Maqview button exists only once this body
// has run its first line. Choice 2 is therefore applied at the end, when Select can write to all
// three buttons.
MaqViewResultsBox::MaqViewResultsBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                     std::int32_t h, std::int32_t v, std::int32_t initialChoice)
    : ViewResultsBox(enclosure, supervisor, width, height, h, v, initialChoice)
{
    Str255 title;
    maqview = new CRadioControl(80, 14, h + 140, v + 19, PascalTitle("Maqview", title), true, radioButProc, enclosure, supervisor);
    maqview->SetGroupNumber(kViewResultsRadioGroup);
    if (initialChoice == 2)
        Select(2);
}

std::int32_t MaqViewResultsBox::Choice()
{
    // Maqview is asked first, so 2 wins should both buttons be on; with neither on the answer is
    // 0.
    if (maqview->GetValue() != 0)
        return 2;
    return tablet->GetValue() != 0 ? 1 : 0;
}

void MaqViewResultsBox::Select(std::int32_t choice)
{
    if (choice < 0 || choice > 2)
        return;
    tablet->SetValue(choice == 1 ? 1 : 0);
    maqview->SetValue(choice == 2 ? 1 : 0);
    none->SetValue(choice == 0 ? 1 : 0);
}

// The two callbacks cast the controller to MaqDialog without a check, so only a MaqDialog may be
// passed here. The boxes are 413 wide, which leaves a margin of 20 on both sides of the 453 wide
// window.
MaqDialog::Dlg::Dlg(CDirector* controller, const MaqOptions& initial)
    : Dialog(controller, kMaqBounds, "Align Using Maq"),
      input(GetContents(), this, 413, 75, 20, 10, FastqFilters(), initial.InputFolder(),
            [controller](const Path& path) { static_cast<MaqDialog*>(controller)->OnReadsFileChosen(1, path); },
            [controller](const Path& path) { static_cast<MaqDialog*>(controller)->OnReadsFileChosen(2, path); }, false),
      analysisBox(GetContents(), this, 413, 40, 20, 90, initial.AnalysisType()),
      resultsBox(GetContents(), this, 413, 40, 20, 135, initial.RunLabel()),
      viewResultsBox(GetContents(), this, 413, 40, 20, 180, initial.Viewer()),
      cancel(GetContents(), this, Rect{240, 163, 260, 283}),
      align(GetContents(), this, Rect{240, 293, 260, 433}, "Align")
{
    Str255 title;
    restoreButton.InitButton(GetContents(), this, 120, 20, 20, 240, PascalTitle("Restore Defaults", title), true, pushButProc);
    restoreButton.SetClickCommand(kRestoreDefaults);
    SetAcceptsClicks(true);
}

// dlg is declared last and so is built after fReference and fInitial. Align starts inactive
// because the options hand the input box a folder, not a reads file.
MaqDialog::MaqDialog(CDirectorOwner* supervisor, const MaqOptions& initial, HXCounted<CPersistentAlignment> reference)
    : ReadsToolDialogController(supervisor), fReference(std::move(reference)), fInitial(initial), dlg(this, initial)
{
    SetWindow(&dlg);
    dlg.align.Deactivate();
}

MaqDialog::~MaqDialog() = default;

void MaqDialog::OnReadsFileChosen(int which, const Path& path)
{
    // 3 - which turns 1 into 2 and 2 into 1; other values are not expected.
    PathSelector& other = ReadsSelector(3 - which);
    // Both selectors offer FASTQ files only, so there is no kind test here.
    ReadsSelector(which).SetPath(path);
    // A selector that already holds a file keeps its start folder.
    if (!path.empty() && other.GetPath().empty())
        other.SetStartFolder(path);
    ActivateWhen(dlg.align, HasRequiredFiles());
}

void MaqDialog::RestoreDefaults()
{
    // The reset must come first, since FromPreferences reads back what it stored.
    MaqOptions::ResetPreferencesToDefaults();
    const MaqOptions stored = MaqOptions::FromPreferences(fInitial.RootFolder());
    dlg.analysisBox.SetAnalysisType(stored.AnalysisType());
    dlg.viewResultsBox.Select(stored.Viewer());
}

MaqOptions MaqDialog::OptionsFromControls()
{
    // With /data/run/a.fastq as file 1 the input folder becomes /data/run; without a file 1 it
    // stays the one the dialog was opened with.
    const Path& file1 = dlg.input.selector.GetPath();
    MaqOptions options(file1.empty() ? fInitial.InputFolder() : file1.parent(), file1, dlg.input.secondSelector.GetPath(),
                       dlg.viewResultsBox.Choice(), dlg.analysisBox.IsSnpReportChecked() ? 1 : 0,
                       ServiceSettings("Maq", fInitial.RootFolder()));
    // The options above are built from new settings, so the key the dialog was opened with is
    // carried over by hand.
    options.SetExternalDataKey(fInitial.ExternalDataKey());
    return options;
}

std::shared_ptr<MaqService> MaqDialog::RunForService()
{
    if (!RunAccepted())
        return nullptr;
    return std::make_shared<MaqService>(OptionsFromControls(), fReference);
}
