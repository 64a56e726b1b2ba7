// The variant calling dialog.
#include "Main/ToolFrontEnds/Services/VariantCallingWithSamtoolsDialog.h"

#include "Main/UIExtensions/Alerts.h"
#include "Platform/PascalStrings.h"

#include <fstream>

namespace {

// The pane's 560 x 335, its top left corner at (200, 200).
const Rect kVariantCallingBounds{200, 200, 535, 760};
// Wider than the PathSelector defaults. In a selector 500 wide it leaves 500 - 196 - 10 = 294 for
// the path.
constexpr SInt16 kSelectorButtonWidth = 196;

// Lays out one row: the field spans h + 10 to h + 60 and its label starts at h + 70. The field has
// no value yet; SetValues fills it.
void InitThreshold(CIntegerText& field, CStaticText& label, CView* enclosure, CBureaucrat* supervisor, std::int32_t h,
                   std::int32_t v, SInt16 labelWidth, const std::string& text)
{
    field.InitIntegerText(enclosure, supervisor, 50, 16, h + 10, v, kSizeFixed, kSizeFixed, -1);
    field.SetConstraints(false, INT32_MAX);
    // One range, the full 32-bit span, serves all three thresholds.
    field.SetRange(INT32_MIN, INT32_MAX);
    label.InitStaticText(enclosure, supervisor, labelWidth, 20, h + 70, v, kSizeFixed, kSizeFixed, -1);
    SetStaticText(label, text);
}

// Thresholds go into the fields as text and come back as text through TextOf, so nothing is
// converted to a number on the way.
void SetIntegerFieldText(CIntegerText& field, const std::string& text)
{
    field.SetTextPtr(text.data(), long(text.size()));
}

} // namespace

FileTypeFilterList MakeSamBamFilters()
{
    // There is no "All Documents" entry here, unlike in MakeFastaFilters.
    return {FileTypeFilter("SAM BAM Files", MakeFileExtensionSet({"sam", "bam"}))};
}

FileTypeFilterList MakeFastaFilters()
{
    return {FileTypeFilter("FASTA Files", MakeFileExtensionSet({"fa", "fasta"})), FileTypeFilter("All Documents", {"*"})};
}

VariantCallingWithSamtoolsInputFilesBox::VariantCallingWithSamtoolsInputFilesBox(
    CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v, const VariantCallingWithSamtoolsOptions& options)
    : box(enclosure, supervisor, 540, 120, h, v, kSizeFixed, kSizeFixed),
      sam(enclosure, supervisor, 500, 20, h + 20, v + 20, "Select SAM or BAM File", "Required", MakeSamBamFilters(),
          Path(options.Folder()), kChooseSam, kSelectorButtonWidth),
      reference(enclosure, supervisor, 500, 20, h + 20, v + 70, "Select Reference FASTA File", "Required", MakeFastaFilters(),
                Path(options.Folder()), kChooseReference, kSelectorButtonWidth),
      lastFolder(options.Folder())
{
    box.SetTitle("Input Data Files");
    // The table holds references, so the loop initialises the member panes themselves. Each help
    // line sits 25 below its selector: 20 and 45, then 70 and 95.
    const struct {
        CStaticText& text;
        std::int32_t v;
        const char* words;
    } helps[2] = {{samHelp, 45, "This file is created by an aligner such as GSNAP or BWA."},
                  {referenceHelp, 95, "This must be the same reference used in the creation of the SAM file."}};
    for (const auto& help : helps) {
        help.text.InitStaticText(enclosure, supervisor, 500, 20, h + 20, v + help.v, kSizeFixed, kSizeFixed, -1);
        help.text.SetFontSize(10);
        SetStaticText(help.text, help.words);
    }
    // A prefilled file is shown only while it is there.
    if (!options.SamPath().empty() && Path(options.SamPath()).exists())
        sam.SetPath(Path(options.SamPath()));
    // Both prefills call the selectors' own SetPath, not SetSamPath or SetReferencePath, so
    // lastFolder remains the options' folder until the user picks a file.
    if (!options.ReferencePath().empty() && Path(options.ReferencePath()).exists())
        reference.SetPath(Path(options.ReferencePath()));
}

void VariantCallingWithSamtoolsInputFilesBox::SetSamPath(const Path& path)
{
    sam.SetPath(path);
    // CreateSession passes lastFolder on to the new options.
    lastFolder = path.parent().utf8();
    // The other selector follows only while it is empty: after /runs/a.bam is chosen, the
    // reference chooser opens in /runs, but a reference already chosen keeps its place.
    if (reference.GetPath().empty())
        reference.SetStartFolder(Path(lastFolder));
}

// The mirror image of SetSamPath. Whichever file was chosen last determines lastFolder.
void VariantCallingWithSamtoolsInputFilesBox::SetReferencePath(const Path& path)
{
    reference.SetPath(path);
    lastFolder = path.parent().utf8();
    if (sam.GetPath().empty())
        sam.SetStartFolder(Path(lastFolder));
}

VariantCallingWithSamtoolsOptionsBox::VariantCallingWithSamtoolsOptionsBox(CView* enclosure, CBureaucrat* supervisor,
                                                                           std::int32_t h, std::int32_t v,
                                                                           const VariantCallingWithSamtoolsOptions& options)
    : box(enclosure, supervisor, 540, 105, h, v, kSizeFixed, kSizeFixed)
{
    box.SetTitle("Options");
    // The rows are 26 apart (25, 51, 77) inside a box 105 high, so another row would need a taller
    // box and the panes below it moved.
    InitThreshold(MinimumReadDepthEditor, MinimumReadDepthLabel, enclosure, supervisor, h, v + 25, 200, "Minimum Read Depth");
    InitThreshold(MaximumReadDepthEditor, MaximumReadDepthLabel, enclosure, supervisor, h, v + 51, 200, "Maximum Read Depth");
    InitThreshold(MinimumAlternateBasesEditor, MinimumAlternateBasesLabel, enclosure, supervisor, h, v + 77, 420,
                  "Minimum Number of Alternate Reads Supporting Alternate Bases");
    // Comes last because it writes into the fields initialised above. RestoreDefaults uses the
    // same method to refill them.
    SetValues(options);
}

void VariantCallingWithSamtoolsOptionsBox::SetValues(const VariantCallingWithSamtoolsOptions& options)
{
    SetIntegerFieldText(MaximumReadDepthEditor, options.MaximumReadDepth());
    SetIntegerFieldText(MinimumReadDepthEditor, options.MinimumReadDepth());
    SetIntegerFieldText(MinimumAlternateBasesEditor, options.MinimumAlternateBases());
}

std::string VariantCallingWithSamtoolsOptionsBox::TextOf(CIntegerText& field)
{
    return field.GetTextAsString();
}

// A Rect lists top, left, bottom, right, so Cancel is 120 x 20 at (300, 305) and Analyze has the
// same size 10 to its right. The results box starts with the run label, which UpdateState replaces
// once there is a SAM file.
VariantCallingWithSamtoolsDialog::Dlg::Dlg(CDirector* controller, const VariantCallingWithSamtoolsOptions& options)
    : Dialog(controller, kVariantCallingBounds, "Variant Calling Using SAMtools"), inputBox(GetContents(), this, 10, 10, options),
      optionsBox(GetContents(), this, 10, 140, options), resultsBox(GetContents(), this, 540, 40, 10, 255, options.RunLabel()),
      cancel(GetContents(), this, Rect{305, 300, 325, 420}), analyze(GetContents(), this, Rect{305, 430, 325, 550}, "Analyze")
{
    Str255 title;
    restoreButton.InitButton(GetContents(), this, 120, 20, 10, 305, PascalTitle("Restore Defaults", title), true, pushButProc);
    restoreButton.SetClickCommand(kRestoreDefaults);
    SetAcceptsClicks(true);
}

VariantCallingWithSamtoolsDialog::VariantCallingWithSamtoolsDialog(CDirectorOwner* supervisor,
                                                                   const VariantCallingWithSamtoolsOptions& options)
    : DialogController(supervisor), fSettings(VariantCallingWithSamtoolsOptions::kPackage, options.RootFolder()),
      dlg(this, options)
{
    // CreateSession hands fSettings to the options it builds, so the key has to be stored here to
    // travel with them.
    fSettings.runKey = options.ExternalDataKey();
    SetWindow(&dlg);
    // Needed at once, since prefilled files may already complete the input: it sets the state of
    // "Analyze" and shows the SAM file's folder before anything is clicked.
    UpdateState();
}

VariantCallingWithSamtoolsDialog::~VariantCallingWithSamtoolsDialog() = default;

void VariantCallingWithSamtoolsDialog::UpdateState()
{
    ActivateWhen(dlg.analyze, dlg.inputBox.BothChosen());
    const Path& sam = dlg.inputBox.sam.GetPath();
    // Without a SAM file the results text is left as it stands. With /runs/a.bam it becomes /runs.
    if (!sam.empty()) {
        dlg.resultsBox.text.text = sam.parent().utf8();
        dlg.resultsBox.text.InvalidateFrame();
    }
}

// Takes the file without opening it. UpdateState must come second, because it reads the paths back
// from the input box.
void VariantCallingWithSamtoolsDialog::OnSamChosen(const Path& path)
{
    dlg.inputBox.SetSamPath(path);
    UpdateState();
}

void VariantCallingWithSamtoolsDialog::OnReferenceChosen(const Path& path)
{
    std::ifstream in(path.utf8(), std::ios::binary);
    // Only the first byte is tested, so an empty or unreadable file is refused along with one that
    // does not start with '>'. The test precedes SetReferencePath, so a refusal keeps the earlier
    // reference and folder.
    if (!in || in.peek() != '>') {
        ShowMessageAlert("An invalid FASTA file was detected. Please select a different reference FASTA file.");
        return;
    }
    dlg.inputBox.SetReferencePath(path);
    UpdateState();
}

void VariantCallingWithSamtoolsDialog::RestoreDefaults()
{
    VariantCallingWithSamtoolsOptions::RestoreDefaultPreferences();
    // The stored preferences are reset first and then read back; the other order would show the
    // old values again. The chosen files are not touched.
    dlg.optionsBox.SetValues(VariantCallingWithSamtoolsOptions::FromPreferences(fSettings.rootFolder));
}

void VariantCallingWithSamtoolsDialog::HandleCommand(long command)
{
    switch (command) {
    case VariantCallingWithSamtoolsInputFilesBox::kChooseSam: {
        const Path path = dlg.inputBox.sam.Choose();
        if (!path.empty())
            OnSamChosen(path);
        return;
    }
    case VariantCallingWithSamtoolsInputFilesBox::kChooseReference: {
        const Path path = dlg.inputBox.reference.Choose();
        if (!path.empty())
            OnReferenceChosen(path);
        return;
    }
    case kRestoreDefaults:
        RestoreDefaults();
        return;
    case kCommandOK:
        // "Analyze" is dimmed without both files; Return must not get past that either.
        if (!dlg.inputBox.BothChosen())
            return;
        break;
    default:
        break;
    }
    // Receives an OK with both files chosen and every command not handled above.
    DialogController::HandleCommand(command);
}

std::shared_ptr<VariantCallingWithSamtoolsSession> VariantCallingWithSamtoolsDialog::CreateSession()
{
    // The thresholds are passed as typed, in the order minimum depth, maximum depth, alternate
    // bases. All are strings, so the compiler would not notice a swap.
    VariantCallingWithSamtoolsOptions options(
        Path(dlg.inputBox.lastFolder), dlg.inputBox.sam.GetPath().utf8(), dlg.inputBox.reference.GetPath().utf8(),
        VariantCallingWithSamtoolsOptionsBox::TextOf(dlg.optionsBox.MinimumReadDepthEditor),
        VariantCallingWithSamtoolsOptionsBox::TextOf(dlg.optionsBox.MaximumReadDepthEditor),
        VariantCallingWithSamtoolsOptionsBox::TextOf(dlg.optionsBox.MinimumAlternateBasesEditor), fSettings);
    return std::make_shared<VariantCallingWithSamtoolsSession>(options);
}

std::shared_ptr<BasicDataSession> VariantCallingWithSamtoolsDialog::Run()
{
    // Null tells the caller that the dialog was not accepted. After an OK both paths are set,
    // because HandleCommand holds the command back until they are.
    if (RunModal(kCommandOK) != kCommandOK)
        return nullptr;
    return CreateSession();
}
