// The Cufflinks, Cuffmerge and Cuffquant dialogs.
#include "Main/ToolFrontEnds/Services/CufflinksDialogs.h"

#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/VariantCallingWithSamtoolsDialog.h"
#include "Platform/PascalStrings.h"

namespace {

// The Cuffdiff and Cuffnorm dialogs use the same menu number through a constant of their own; the
// two must be changed together.
constexpr short kLibraryTypeMenuId = 4051;
constexpr SInt16 kRnaSeqSelectorButtonWidth = 196;

} // namespace

// A Rect is ordered top, left, bottom, right, so the height goes into the third field and the
// width into the fourth: 560 by 435 gives {200, 200, 635, 760}. The sums are ints, and the casts
// are needed because braces do not allow narrowing.
Rect RnaSeqDialogBounds(SInt16 width, SInt16 height)
{
    return Rect{200, 200, SInt16(200 + height), SInt16(200 + width)};
}

// Gives the settings the tool's package name and the root folder, then adds the run key, which the
// constructor does not take. The dialogs pass their settings on to the session's options, so the
// key has to be copied here to reach them.
ServiceSettings RunSettingsOf(const ServiceOptions& options, const char* package)
{
    ServiceSettings settings(package, options.RootFolder());
    settings.runKey = options.ExternalDataKey();
    return settings;
}

void OpenAdvancedOptionsEditor(void (*open)())
{
    // The guard must exist before the call into the bridge. End is reached only when open returns
    // normally; if it throws, just the guard's destructor runs.
    BridgeCallGuard guard;
    open();
    guard.End();
}

FileTypeFilterList MakeGtfFilters()
{
    // Matches by file extension alone; the contents of a chosen file are not looked at.
    return {FileTypeFilter("GTF Files", MakeFileExtensionSet({"gtf"}))};
}

// Codes 1 to 6 become items 2 to 7, so code 3 selects item 4. Code 0 needs no case of its own: it
// takes the fallback to item 1 together with values outside the table such as -1 or 9.
std::int32_t LibraryTypeItemForCode(std::int32_t code)
{
    return code >= 1 && code <= 6 ? code + 1 : 1;
}

// Item 1 and anything outside 2 to 7 read as code 0, so an unknown code shown as item 1 is stored
// as 0 on the next run.
std::int32_t LibraryTypeCodeForItem(std::int32_t item)
{
    return item >= 2 && item <= 7 ? item - 1 : 0;
}

InputFilesBox::InputFilesBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                             std::int32_t v, std::int32_t selectorLeft, SInt16 selectorWidth, std::int32_t firstTop,
                             const std::vector<InputFileRow>& rows)
    : box(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    box.SetTitle("Input Data Files");
    // Tops are absolute in the enclosure, not relative to the box. Cufflinks has v = 10 and a
    // first offset of 20, so its first selector sits at 30.
    std::int32_t top = v + firstTop;
    for (const InputFileRow& row : rows) {
        // The command number is the base plus the row's index, so it must be computed before
        // push_back makes the vector longer. SelectorForCommand reverses this sum.
        const long command = kFirstSelectorCommand + long(selectors.size());
        // Selectors and help lines are held by pointer, so the views keep their addresses while
        // the vectors grow.
        selectors.push_back(std::make_unique<PathSelector>(enclosure, supervisor, selectorWidth, 20, h + selectorLeft, top,
                                                           row.buttonTitle, row.placeholder, row.filters, row.startFolder,
                                                           command, kRnaSeqSelectorButtonWidth));
        // The stored input folder may name the last file chosen: the chooser starts beside it.
        if (!row.startFolder.empty())
            selectors.back()->SetStartFolder(row.startFolder);
        // The help line starts 25 below the top of its selector, which is 20 high, leaving a gap
        // of 5.
        auto help = std::make_unique<CStaticText>();
        help->InitStaticText(enclosure, supervisor, selectorWidth, 20, h + selectorLeft, top + 25, kSizeFixed, kSizeFixed, -1);
        help->SetFontSize(10);
        SetStaticText(*help, row.help);
        helps.push_back(std::move(help));
        // Help text ends 45 below the row's top, so a step of 50 leaves 5 before the next row.
        // Five rows from offset 20 end at 20 + 4 * 50 + 45 = 265, inside the Cufflinks box of 270.
        top += 50;
    }
}

// Turns a command back into a row index, or -1 when it belongs to no selector, which HandleCommand
// takes as the sign to pass it on. With three rows, base + 2 gives 2 and base + 3 gives -1. The
// signed long lets commands below the base come out negative and be refused.
int InputFilesBox::SelectorForCommand(long command) const
{
    const long index = command - kFirstSelectorCommand;
    return index >= 0 && index < long(selectors.size()) ? int(index) : -1;
}

void InputFilesBox::RememberInputPath(const Path& path, Path& inputDataPath)
{
    // An empty path changes neither the remembered folder nor any selector.
    if (path.empty())
        return;
    // Written through the reference to the dialog's own fInputDataPath, which CreateSession later
    // puts into the options.
    inputDataPath = path;
    // Selectors that already hold a file keep their own start folder; the empty ones follow the
    // latest choice, so related files can be picked from one place.
    for (const auto& selector : selectors)
        if (selector->GetPath().empty())
            selector->SetStartFolder(path);
}

// The advanced button is placed from the right edge: with h = 10 and width = 540 it spans 410 to
// 530, 120 wide and 20 inside the box. The library type arrives as a code and is shown through
// SetLibraryType, so the dialogs using this box need not set the pop-up again.
LibraryTypeBox::LibraryTypeBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, std::int32_t h, std::int32_t v,
                               std::int32_t libraryType, FunctionDropDown::Action onChoice,
                               FunctionButton::Action openAdvancedEditor)
    : box(enclosure, supervisor, width, 50, h, v, kSizeFixed, kSizeFixed),
      popUp(enclosure, supervisor, 141, 24, h + 9, v + 20, kLibraryTypeMenuId, std::move(onChoice)),
      advanced(enclosure, supervisor, Rect{SInt16(v + 20), SInt16(h + width - 140), SInt16(v + 40), SInt16(h + width - 20)},
               "Advanced (Edit)", std::move(openAdvancedEditor))
{
    box.SetTitle("Options");
    label.InitStaticText(enclosure, supervisor, 160, 20, h + 155, v + 23, kSizeFixed, kSizeFixed, -1);
    SetStaticText(label, "Library Type");
    SetLibraryType(libraryType);
}

void RnaSeqDialog::HandleCommand(long command)
{
    // Selector commands are tried first and end here, whether or not a file was chosen, so the
    // base controller does not see them.
    const int selector = FilesBox().SelectorForCommand(command);
    if (selector >= 0) {
        const Path path = FilesBox().selectors[std::size_t(selector)]->Choose();
        // An empty path means nothing was chosen, and the selector keeps the file it had.
        if (!path.empty())
            OnFileChosen(std::size_t(selector), path);
        return;
    }
    // The dimmed button takes no click; Return must not get past the rule either.
    if (command == kCommandOK && !IsReady())
        return;
    DialogController::HandleCommand(command);
}

// Follows one choice through the selector, the remembered folder and the button. An index with no
// selector throws out_of_range from at() before anything has changed.
void RnaSeqDialog::OnFileChosen(std::size_t index, const Path& path)
{
    FilesBox().selectors.at(index)->SetPath(path);
    // Called after SetPath, so the selector just filled no longer counts as empty and keeps its
    // own start folder.
    FilesBox().RememberInputPath(path, fInputDataPath);
    UpdateAcceptButton();
}

// IsReady is answered by the derived dialog from its window's controls, which are not all
// constructed while the window is being built. Until the accept button is attached this returns
// without asking, so each constructor calls it once more after Attach.
void RnaSeqDialog::UpdateAcceptButton()
{
    // The window's own controls may speak while it is still being built.
    if (fAcceptButton)
        ActivateWhen(AcceptButton(), IsReady());
}

// ---- Cufflinks

CufflinksDialog::Dlg::Dlg(CufflinksDialog* controller, const CufflinksOptions& options)
    : Dialog(controller, RnaSeqDialogBounds(560, 435), "RNA-Seq Using Cufflinks"),
      inputBox(GetContents(), this, 540, 270, 10, 10, 10, 520, 20,
               {{"Select SAM or BAM File", "Required", MakeSamBamFilters(), options.SamBamFile(),
                 "SAM or BAM file containing RNA-Seq aligned data"},
                {"Select GTF Reference File", "Optional", MakeGtfFilters(), options.GtfReferenceFile(),
                 "GTF file for Reference Annotation Based Transcript for novel genes and isoforms"},
                {"Select GTF Transcripts File", "Optional", MakeGtfFilters(), options.GtfTranscriptsFile(),
                 "GTF file for Reference Annotation. Estimates isoform expression only"},
                {"Select GTF Mask File", "Optional", MakeGtfFilters(), options.GtfMaskFile(),
                 "GTF file containing abundant transcripts to be ignored or masked"},
                {"Select Reference FASTA File", "Optional", MakeFastaFilters(), options.ReferenceFastaFile(),
                 "FASTA file of transcript sequences for fragment bias correction"}}),
      libraryBox(GetContents(), this, 540, 10, 290, options.LibraryType(),
                 [controller](long) { controller->UpdateAcceptButton(); },
                 [] { OpenAdvancedOptionsEditor(BridgeOpenCufflinksAdvancedOptionsEditor); }),
      resultsBox(GetContents(), this, 540, 40, 10, 350, options.RunLabel()),
      buttons(GetContents(), this, 120, 20, 10, 560, 430, "Analyze", "Restore Defaults", [controller] { controller->RestoreDefaults(); })
{
    SetAcceptsClicks(true);
}

CufflinksDialog::CufflinksDialog(CDirectorOwner* supervisor, const CufflinksOptions& options)
    : RnaSeqDialog(supervisor, RunSettingsOf(options, "Cufflinks"), options.InputFolder()), dlg(this, options)
{
    // Attach supplies the accept button that UpdateAcceptButton needs. The library type was
    // already set by its box.
    Attach(dlg, dlg.inputBox, dlg.buttons.ok);
    UpdateAcceptButton();
}

CufflinksDialog::~CufflinksDialog() = default;

void CufflinksDialog::RestoreDefaults()
{
    // The preferences are reset before they are read back. The library type is the only control
    // that changes; chosen files stay.
    CufflinksOptions::ResetPreferences();
    dlg.libraryBox.SetLibraryType(CufflinksOptions::FromPreferences(fSettings.rootFolder).LibraryType());
}

std::shared_ptr<CufflinksSession> CufflinksDialog::CreateSession()
{
    const InputFilesBox& files = dlg.inputBox;
    // The indexes repeat the order of the rows in the window's constructor: 0 SAM/BAM, 1 reference
    // GTF, 2 transcripts GTF, 3 mask, 4 reference FASTA. A row inserted there shifts the later
    // ones here.
    return std::make_shared<CufflinksSession>(CufflinksOptions(fInputDataPath, files.PathAt(0), files.PathAt(1), files.PathAt(2),
                                                               files.PathAt(3), files.PathAt(4), dlg.libraryBox.LibraryType(),
                                                               fSettings));
}

std::shared_ptr<BasicDataSession> CufflinksDialog::RunAndMakeSession()
{
    // Null unless the run was accepted; otherwise the session is made from the controls as they
    // stand.
    return RunAccepted() ? CreateSession() : nullptr;
}

// ---- Cuffmerge

CuffmergeDialog::Dlg::Dlg(CuffmergeDialog* controller, const CuffmergeOptions& options, std::shared_ptr<FileList> list)
    : Dialog(controller, RnaSeqDialogBounds(560, 455), "Merge Cufflinks Alignments with Cuffmerge"),
      files(GetContents(), this, 540, 140, 10, 10, std::move(list)),
      inputBox(GetContents(), this, 540, 120, 10, 160, 20, 500, 20,
               {{"Select GTF Reference File", "Required", MakeGtfFilters(), options.GtfReferenceFile(),
                 "GTF file for Reference Annotation"},
                {"Select Reference FASTA File", "Optional", MakeFastaFilters(), options.ReferenceFastaFile(),
                 "Genomic DNA Reference Sequence(s)"}}),
      optionsBox(GetContents(), this, 540, 75, 10, 290, kSizeFixed, kSizeFixed),
      resultsBox(GetContents(), this, 540, 40, 10, 375, options.RunLabel()),
      buttons(GetContents(), this, 120, 20, 10, 560, 455, "Merge", "Restore Defaults", [controller] { controller->RestoreDefaults(); })
{
    optionsBox.SetTitle("Options");
    // The field takes any text: the hint is the only statement of the range, and the tool judges.
    MinimumIsoformFractionEditor.InitDialogText(GetContents(), this, 50, 16, 10 + 20, 290 + 20, kSizeFixed, kSizeFixed, -1);
    const std::string& fraction = options.MinimumIsoformFraction();
    // The text is passed as pointer and length, so the length must come from the same string.
    MinimumIsoformFractionEditor.SetTextPtr(fraction.data(), long(fraction.size()));
    MinimumIsoformFractionLabel.InitStaticText(GetContents(), this, 200, 20, 10 + 80, 290 + 20, kSizeFixed, kSizeFixed, -1);
    SetStaticText(MinimumIsoformFractionLabel, "Minimum Isoform Fraction");
    hint.InitStaticText(GetContents(), this, 500, 20, 10 + 20, 290 + 45, kSizeFixed, kSizeFixed, -1);
    hint.SetFontSize(10);
    SetStaticText(hint, "Range 0.0 - 1.0");
    SetAcceptsClicks(true);
}

// The dialog and the window's file widget share one FileList, which is how OnFilesAdded can read
// the start folder from fList. The list must be constructed before it is handed to the window.
CuffmergeDialog::CuffmergeDialog(CDirectorOwner* supervisor, const CuffmergeOptions& options)
    : RnaSeqDialog(supervisor, RunSettingsOf(options, "Cuffmerge"), options.InputFolder()),
      fList(std::make_shared<FileList>("transcripts.gtf files created by Cufflinks", MakeGtfFilters(),
                                       options.InputFolder().utf8())),
      dlg(this, options, fList)
{
    Attach(dlg, dlg.inputBox, dlg.buttons.ok);
    // Every run folder holds a transcripts.gtf: one name many times is what this list is for.
    dlg.files.uniqueFileNames = false;
    // Adding files also updates the remembered folder; the second callback only re-evaluates the
    // button. Both capture this, so the dialog must outlive their use.
    dlg.files.SetNotifications([this] { OnFilesAdded(); }, [this] { UpdateAcceptButton(); });
    UpdateAcceptButton();
}

CuffmergeDialog::~CuffmergeDialog() = default;

void CuffmergeDialog::HandleCommand(long command)
{
    // The file list gets the first look at a command, and true means it has dealt with it. The
    // rest, including the selectors and the accept command, goes to the base class.
    if (dlg.files.HandleCommand(command))
        return;
    RnaSeqDialog::HandleCommand(command);
}

void CuffmergeDialog::OnFilesAdded()
{
    // The list's start folder stands in for a chosen path, so selectors still empty will open
    // there as well. If it is empty, the remembered path is kept.
    dlg.inputBox.RememberInputPath(Path(fList->startFolder), fInputDataPath);
    UpdateAcceptButton();
}

void CuffmergeDialog::RestoreDefaults()
{
    CuffmergeOptions::ResetPreferences();
    // Copied into a string of its own because the options object is a temporary that ends with
    // this statement; a reference into it could dangle before SetTextPtr reads it.
    const std::string fraction = CuffmergeOptions::FromPreferences(fSettings.rootFolder).MinimumIsoformFraction();
    dlg.MinimumIsoformFractionEditor.SetTextPtr(fraction.data(), long(fraction.size()));
}

std::shared_ptr<CuffmergeSession> CuffmergeDialog::CreateSession()
{
    // The fraction goes into the options as the text typed, without a conversion or range check.
    // Row 0 is the reference GTF and row 1 the reference FASTA.
    return std::make_shared<CuffmergeSession>(CuffmergeOptions(fInputDataPath, dlg.files.Files(), dlg.inputBox.PathAt(0),
                                                               dlg.inputBox.PathAt(1),
                                                               dlg.MinimumIsoformFractionEditor.GetTextAsString(), fSettings));
}

std::shared_ptr<BasicDataSession> CuffmergeDialog::RunAndMakeSession()
{
    // Null when the run was not accepted, so no session exists for it.
    return RunAccepted() ? CreateSession() : nullptr;
}

// ---- Cuffquant

CuffquantDialog::Dlg::Dlg(CuffquantDialog* controller, const CuffquantOptions& options)
    : Dialog(controller, RnaSeqDialogBounds(560, 380), "Quantify RNA-Seq Data Using Cuffquant"),
      inputBox(GetContents(), this, 540, 220, 10, 10, 10, 520, 20,
               {{"Select SAM or BAM File", "Required", MakeSamBamFilters(), options.SamBamFile(),
                 "SAM or BAM file containing RNA-Seq aligned data"},
                {"Select GTF Transcripts File", "Required", MakeGtfFilters(), options.GtfTranscriptsFile(),
                 "GTF file for Reference Annotation. Use file produced by Cuffmerge"},
                {"Select GTF Mask File", "Optional", MakeGtfFilters(), options.GtfMaskFile(),
                 "GTF file containing abundant transcripts to be ignored or masked"},
                {"Select Reference FASTA File", "Optional", MakeFastaFilters(), options.ReferenceFastaFile(),
                 "FASTA file of transcript sequences for fragment bias correction"}}),
      libraryBox(GetContents(), this, 540, 10, 240, options.LibraryType(),
                 [controller](long) { controller->UpdateAcceptButton(); },
                 [] { OpenAdvancedOptionsEditor(BridgeOpenCuffquantAdvancedOptionsEditor); }),
      resultsBox(GetContents(), this, 540, 40, 10, 300, options.RunLabel()),
      buttons(GetContents(), this, 120, 20, 10, 560, 380, "Analyze", "Restore Defaults", [controller] { controller->RestoreDefaults(); })
{
    SetAcceptsClicks(true);
}

CuffquantDialog::CuffquantDialog(CDirectorOwner* supervisor, const CuffquantOptions& options)
    : RnaSeqDialog(supervisor, RunSettingsOf(options, "Cuffquant"), options.InputFolder()), dlg(this, options)
{
    // The button has to be attached before its state can be set from the required files.
    Attach(dlg, dlg.inputBox, dlg.buttons.ok);
    UpdateAcceptButton();
}

CuffquantDialog::~CuffquantDialog() = default;

void CuffquantDialog::RestoreDefaults()
{
    // Resetting before FromPreferences makes the pop-up show the restored value; the files stay as
    // chosen.
    CuffquantOptions::ResetPreferences();
    dlg.libraryBox.SetLibraryType(CuffquantOptions::FromPreferences(fSettings.rootFolder).LibraryType());
}

std::shared_ptr<CuffquantSession> CuffquantDialog::CreateSession()
{
    const InputFilesBox& files = dlg.inputBox;
    // Row order differs from Cufflinks: the transcripts GTF is 1 here and 2 there, the mask 2 here
    // and 3 there. Indexes must not be copied from one dialog to the other.
    return std::make_shared<CuffquantSession>(CuffquantOptions(fInputDataPath, files.PathAt(0), files.PathAt(1), files.PathAt(2),
                                                               files.PathAt(3), dlg.libraryBox.LibraryType(), fSettings));
}

std::shared_ptr<BasicDataSession> CuffquantDialog::RunAndMakeSession()
{
    // As in the other dialogs, null stands for a run that was not accepted.
    return RunAccepted() ? CreateSession() : nullptr;
}
