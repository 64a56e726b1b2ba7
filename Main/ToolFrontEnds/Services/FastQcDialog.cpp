// The FastQC dialog.
#include "Main/ToolFrontEnds/Services/FastQcDialog.h"

#include "Platform/PascalStrings.h"

namespace {

// Shows the modal window and turns what the user set in it into a FastQC session. The controller
// and the list widget share one FileList: the widget changes it, then calls back so that the
// controller can update the input folder and the Analyze button. Commands go to the list widget
// first, then to the folder choice, and the remaining ones to the base class. After an OK, the
// list, the folders and the Yes button are read into new options.
const Rect kFastQcBounds{200, 200, 580, 760};

FileTypeFilterList MakeFastqFilters()
{
    return {FileTypeFilter("FASTQ Files", MakeFileExtensionSet({"fq", "fastq"}))};
}

} // namespace

FastQcDialog::Dlg::Dlg(CDirector* controller, const FastQcOptions& options, std::shared_ptr<FileList> list)
    : Dialog(controller, kFastQcBounds, "Quality Control Using FastQC"),
      files(GetContents(), this, 540, 110, 10, 10, std::move(list)),
      optionsBox(GetContents(), this, 540, 50, 10, 130, kSizeFixed, kSizeFixed),
      saveBox(GetContents(), this, 540, 100, 10, 190, kSizeFixed, kSizeFixed),
      saveLocationText(GetContents(), this, 480, 16, 40, 220, kSizeFixed, kSizeFixed),
      viewBox(GetContents(), this, 540, 40, 10, 300, kSizeFixed, kSizeFixed),
      cancel(GetContents(), this, Rect{350, 340, 370, 440}),
      analyze(GetContents(), this, Rect{350, 450, 370, 550}, "Analyze")
{
    optionsBox.SetTitle("Options");
    saveBox.SetTitle("Current Results Folder");
    viewBox.SetTitle("View Results");
    Str255 title;
    advancedButton.InitButton(GetContents(), this, 120, 20, 10 + 400, 130 + 20, PascalTitle("Advanced (Edit)", title), true,
                              pushButProc);
    // The left edge is 10 + 540 - 170 = 380, so with its width of 150 the button ends at 530, 20
    // inside the box's right edge at 550 and in line with the Advanced button (410 + 120).
    changeLocationButton.InitButton(GetContents(), this, 150, 20, 10 + 540 - 170, 190 + 70, PascalTitle("Change Location...", title),
                                    true, pushButProc);
    changeLocationButton.SetClickCommand(kChangeLocation);
    saveLocationText.text = options.SaveLocation().utf8();
    yes = new CRadioControl(70, 14, 10 + 20, 300 + 20, PascalTitle("Yes", title), true, radioButProc, GetContents(), this);
    no = new CRadioControl(60, 14, 10 + 120, 300 + 20, PascalTitle("No", title), true, radioButProc, GetContents(), this);
    (options.ViewResultsNow() ? yes : no)->SetValue(1);
    SetAcceptsClicks(true);
}

// dlg is the last member declared, so the list it shares exists before it is built, and the dialog
// goes first on destruction.
FastQcDialog::FastQcDialog(CDirectorOwner* supervisor, const FastQcOptions& options)
    : DialogController(supervisor), fOptions(options),
      fList(std::make_shared<FileList>("FastQ reads files", MakeFastqFilters(), options.InputFolder().utf8())),
      fSaveLocation(options.SaveLocation()), fStartLocation(options.SaveLocation()), fInputDataPath(options.InputFolder()),
      dlg(this, options, fList)
{
    SetWindow(&dlg);
    // FastQC has no editor of advanced options.
    dlg.advancedButton.Deactivate();
    dlg.files.uniqueFileNames = true;
    // FileList::Add has already moved startFolder when the first callback runs, so after adding
    // "/runs/a.fq" the input folder is "/runs". Removing a file leaves the input folder as it is.
    dlg.files.SetNotifications(
        [this] {
            fInputDataPath = Path(fList->startFolder);
            UpdateAnalyzeButton();
        },
        [this] { UpdateAnalyzeButton(); });
    // The list starts empty, so this first call leaves Analyze inactive until a file is added.
    UpdateAnalyzeButton();
}

FastQcDialog::~FastQcDialog() = default;

void FastQcDialog::UpdateAnalyzeButton()
{
    if (fList->files.empty())
        dlg.analyze.Deactivate();
    else
        dlg.analyze.Activate();
}

void FastQcDialog::OnFolderChosen(const Path& folder)
{
    fSaveLocation = folder;
    dlg.saveLocationText.text = folder.utf8();
    dlg.saveLocationText.InvalidateFrame();
}

void FastQcDialog::HandleCommand(long command)
{
    if (dlg.files.HandleCommand(command))
        return;
    if (command == kChangeLocation) {
        const Path folder = ChooseFolder(fStartLocation);
        if (!folder.empty())
            OnFolderChosen(folder);
        return;
    }
    // An OK without files is swallowed here, which keeps the modal run going instead of ending it
    // with nothing to check.
    if (command == kCommandOK && fList->files.empty())
        return;
    DialogController::HandleCommand(command);
}

std::shared_ptr<FastQcSession> FastQcDialog::CreateSession()
{
    // The root folder and the external data key are carried over from the options the dialog was
    // built with; the folders, files and view choice are the dialog's current ones.
    FastQcOptions options(fInputDataPath, fList->files, fSaveLocation, ViewNow(),
                          ServiceSettings("FastQC", fOptions.RootFolder()));
    options.SetExternalDataKey(fOptions.ExternalDataKey());
    return std::make_shared<FastQcSession>(options);
}

std::shared_ptr<BasicDataSession> FastQcDialog::Run()
{
    if (RunModal(kCommandOK) != kCommandOK)
        return nullptr;
    return CreateSession();
}
