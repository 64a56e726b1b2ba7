// The GSNAP dialog.
#include "Main/ToolFrontEnds/Services/GsnapDialog.h"

#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"
#include "Main/ToolFrontEnds/Services/NgsInputWidgets.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <climits>

namespace {

constexpr short kGsnapReferenceMenuId = 4046;
constexpr short kEncodingMenuId = 4047;
constexpr short kAnalysisRadioGroup = 11192;
// 620 wide and 605 high, its top left corner at (200, 200).
const Rect kGsnapBounds{200, 200, 805, 820};

FileTypeFilterList SnpFileFilters()
{
    FileTypeFilterList filters;
    filters.push_back(FileTypeFilter{"Text Files", {"txt"}, {FOUR_CHAR_CODE("TEXT")}});
    filters.push_back(FileTypeFilter{"All Documents", {}});
    return filters;
}

// The items are appended in the order that EncodingItemToCode and EncodingCodeToItem count on:
// item 1 Illumina, item 2 Sanger. A new entry needs a change in both conversions.
std::unique_ptr<CPopUpMenuExt> MakeEncodingMenu(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v)
{
    Str255 text;
    MenuHandle handle = NewMenu(kEncodingMenuId, PascalTitle("", text));
    (void)AppendMenuItemText(handle, PascalTitle("Illumina", text));
    (void)AppendMenuItemText(handle, PascalTitle("Sanger", text));
    return std::make_unique<CPopUpMenuExt>(enclosure, supervisor, 141, 22, h, v, handle, kEncodingMenuId);
}

// The multiplexed form's input box is 25 higher (the barcodes selector), so the boxes below move down.
std::int32_t Below(std::int32_t binningMode, std::int32_t v)
{
    // Mode 2 turns 145 into 170; any other mode leaves it at 145.
    return binningMode == 2 ? v + 25 : v;
}

} // namespace

std::int32_t EncodingItemToCode(std::int32_t item)
{
    return item == 1 ? 1 : 2;
}

// Codes other than 1 and 2 do not survive the dialog: a stored 5 shows as item 2 and is read back
// as code 2.
std::int32_t EncodingCodeToItem(std::int32_t code)
{
    return code == 1 ? 1 : 2;
}

// The reference, if there is one, comes first and the databases follow in list order.
// SelectedDatabase turns the pop-up's value back into an index by the same order, so the two must
// change together.
std::vector<std::string> GsnapDialog::ReferenceItems(const HXCounted<CPersistentAlignment>& reference,
                                                     const std::vector<Path>& databases)
{
    std::vector<std::string> items;
    if (reference)
        items.push_back(reference->GetExportName());
    for (const Path& database : databases)
        items.push_back(database.toFilesystemPath().filename().string());
    // Thrown while the dialog's members are still being built, so no dialog comes into being. The
    // text is in two halves because messageFor puts the tool's name between them.
    if (items.empty())
        throw InvalidSelectionException("You are using the ",
                                        " reference guided aligner. Please create a reference database/index or select "
                                        "a single sequence from the Project Window.");
    return items;
}

GsnapDialog::Dlg::Dlg(CDirector* controller, std::int32_t binningMode, const GsnapOptions& initial,
                      const std::vector<std::string>& referenceItems)
    : Dialog(controller, kGsnapBounds, binningMode == 2 ? "Align Using GSNAP with MID" : "Align Using GSNAP"),
      inputBox(GetContents(), this, 600, binningMode == 2 ? 150 : 125, 10, 10, kSizeFixed, kSizeFixed),
      referenceMenu(GetContents(), this, 19, 30, 180, referenceItems, kGsnapReferenceMenuId, "Current reference seq or db"),
      reads1(GetContents(), this, 591, 20, 19, 55, "Select Reads File 1", "Required", MakeReadsFileFilters(),
             initial.InputFolder(), kChooseReads1),
      reads2(GetContents(), this, 591, 20, 19, 80, "Select Reads File 2", "Optional", MakeReadsFileFilters(),
             initial.InputFolder(), kChooseReads2),
      encodingMenu(MakeEncodingMenu(GetContents(), this, 19, 105)),
      analysisBox(GetContents(), this, 600, 180, 10, Below(binningMode, 145), kSizeFixed, kSizeFixed),
      snpFile(GetContents(), this, 570, 20, 40, Below(binningMode, 208), "Known SNPs File", "Required", SnpFileFilters(),
              initial.InputFolder(), kChooseSnpFile),
      optionsBox(GetContents(), this, 600, 120, 10, Below(binningMode, 335), initial.GetUnalignedReadsOption(),
                 std::int32_t(initial.GetSamInsertThreshold())),
      resultsBox(GetContents(), this, 600, 40, 10, Below(binningMode, 465), initial.RunLabel()),
      viewResultsBox(GetContents(), this, 600, 40, 10, 515, initial.Viewer()),
      buttons(GetContents(), this, 600, 20, 10, 575, "Align", [this] { HandleCommand(kRestoreDefaults); }, 120, 150,
              "Restore Defaults")
{
    // The offset alone, 25 or 0, for the items that are placed by sums rather than through Below.
    const std::int32_t shift = Below(binningMode, 0);
    inputBox.SetTitle("Input Data Files");
    encodingLabel.InitStaticText(GetContents(), this, 200, 20, 19 + 141, 108, kSizeFixed, kSizeFixed, -1);
    SetStaticText(encodingLabel, " - FASTQ Encoding");

    // The buttons lie beside the boxes in the enclosure, placed by the box's corner (10, 145).
    analysisBox.SetTitle("Additional Analysis");
    // The rows must stay in the order of kAnalysisCodes, which is indexed alike: row 3,
    // methylation non-stranded, stands for code 5. The gap between 40 and 90 leaves room for the
    // SNP file selector: the SNP button ends at 145 + 40 + 20 = 205, the selector covers 208 to
    // 228 and the next button starts at 235.
    const struct {
        const char* title;
        std::int32_t h, v;
        SInt16 width;
    } analysisPlaces[6] = {
        {"Standard alignment", 10, 20, 580},
        {"SNP-Tolerant alignment", 10, 40, 180},
        {"Methylation stranded. 5'->3' both strands, no reverse complement", 10, 90, 580},
        {"Methylation non-stranded. 5'->3' both strands, with reverse complement", 10, 110, 580},
        {"RNA-Tolerant stranded. 5'->3' both strands, no reverse complement", 10, 130, 580},
        {"RNA-Tolerant non-stranded. 5'->3' both strands, with reverse complement", 10, 150, 580},
    };
    for (int index = 0; index < 6; ++index) {
        const auto& place = analysisPlaces[index];
        // The enclosure owns the button, so the array holds plain pointers and nothing here
        // deletes them.
        analysis[index] = new FunctionRadioButton(GetContents(), this, place.width, 20, 10 + place.h, 145 + shift + place.v,
                                                  place.title, [this] { HandleCommand(kAnalysisChanged); });
        analysis[index]->SetGroupNumber(kAnalysisRadioGroup);
    }
    // Sits on the SNP-tolerant button's row. That button starts at 20 and is 180 wide, narrower
    // than the others, so that the example can begin at 200 without overlap.
    snpExample.InitStaticText(GetContents(), this, 400, 20, 10 + 190, 145 + shift + 42, kSizeFixed, kSizeFixed, -1);
    SetStaticText(snpExample, "Example definition: \">SNP-name Reference-name:100..100 AT\"");

    barcodes = MakeBarcodesSelector(binningMode, GetContents(), this, 591, 19, 130, initial.InputFolder());
    // The viewer box does not move down with the others: the shifted results box spans 490 to 530
    // and would run into it at 515. Unshifted, the results box ends at 505.
    if (barcodes)
        HideViewResultsBox(viewResultsBox);
    SetAcceptsClicks(true);
}

// The dialog member is built from fReference and fDatabases. Members are built in the order of
// their declaration, so dlg has to stay declared after both.
GsnapDialog::GsnapDialog(std::int32_t binningMode, CDirectorOwner* supervisor, const GsnapOptions& initial,
                         HXCounted<CPersistentAlignment> reference)
    : ReadsToolDialogController(supervisor), fReference(std::move(reference)),
      fDatabases(ListGsnapDatabases(initial.RootFolder())), fInitial(initial), fInputFolder(initial.InputFolder()),
      dlg(this, binningMode, initial, ReferenceItems(fReference, fDatabases))
{
    SetWindow(&dlg);
    ShowOptions(initial);
    // Set directly rather than through OnSnpFileChosen, so that a remembered SNP file does not
    // replace the input folder taken from the options.
    dlg.snpFile.SetPath(initial.SnpFile());
    // Comes last because the dimming and the Align button depend on the analysis and the SNP path
    // set just above.
    OnAnalysisChanged();
}

GsnapDialog::~GsnapDialog() = default;

// Shared by the constructor and RestoreDefaults. It sets values only; both callers run
// OnAnalysisChanged afterwards to bring the dimming and the Align button into line.
void GsnapDialog::ShowOptions(const GsnapOptions& options)
{
    dlg.optionsBox.LoadFromOptions(options);
    SelectAnalysis(options.AnalysisType());
    dlg.encodingMenu->SetValue(short(EncodingCodeToItem(options.QualityEncoding())));
}

// Pop-up values count from 1. With a reference, value 1 is the reference itself and gives an empty
// path, and value 3 gives index 1, the second database. Without one, value 1 gives index 0. A
// value outside the list also gives an empty path.
Path GsnapDialog::SelectedDatabase()
{
    const std::int32_t value = dlg.referenceMenu.Value();
    if (fReference && value <= 1)
        return Path();
    const std::int32_t index = value - (fReference ? 2 : 1);
    if (index < 0 || std::size_t(index) >= fDatabases.size())
        return Path();
    return fDatabases[std::size_t(index)];
}

std::int32_t GsnapDialog::SelectedAnalysis()
{
    for (int index = 0; index < 6; ++index)
        if (dlg.analysis[index]->GetValue() != 0)
            return kAnalysisCodes[index];
    // With no button on, the result is the same as for the standard alignment.
    return 0;
}

void GsnapDialog::SelectAnalysis(std::int32_t code)
{
    // An unknown code, such as 3, falls back to the first button. All six values are written, so
    // exactly one button is set on.
    int chosen = 0;
    for (int index = 0; index < 6; ++index)
        if (kAnalysisCodes[index] == code)
            chosen = index;
    for (int index = 0; index < 6; ++index)
        dlg.analysis[index]->SetValue(index == chosen ? 1 : 0);
}

// The barcodes pointer is null in the single-plex form, and its condition then drops out. Reads
// file 2 is optional and is not looked at.
bool GsnapDialog::CanAccept()
{
    if (dlg.reads1.GetPath().empty() || (dlg.barcodes && dlg.barcodes->GetPath().empty()))
        return false;
    return SelectedAnalysis() != 1 || !dlg.snpFile.GetPath().empty();
}

void GsnapDialog::UpdateAlignButton()
{
    ActivateWhen(dlg.align, CanAccept());
}

void GsnapDialog::RememberInputFolder(const Path& path)
{
    if (path.empty())
        return;
    fInputFolder = path;
    // Selectors that already hold a file keep their own start folder. The barcodes entry may be
    // null, hence the pointer test.
    for (PathSelector* selector : {&dlg.reads1, &dlg.reads2, &dlg.snpFile, dlg.barcodes.get()})
        if (selector && selector->GetPath().empty())
            selector->SetStartFolder(path);
}

void GsnapDialog::OnReadsFileChosen(int which, const Path& path)
{
    // 3 - which names the other reads selector: 1 gives 2 and 2 gives 1. When the choice is not
    // taken, the input folder and the Align button stay as they were.
    if (!TakeReadsFileChoice(ReadsSelector(which), ReadsSelector(3 - which), path, fInputFolder))
        return;
    RememberInputFolder(path);
    UpdateAlignButton();
}

void GsnapDialog::OnSnpFileChosen(const Path& path)
{
    dlg.snpFile.SetPath(path);
    RememberInputFolder(path);
    UpdateAlignButton();
}

void GsnapDialog::OnAnalysisChanged()
{
    // The example belongs to the SNP file's choice: dimmed with it, so that it does not read as
    // something the standard alignment asks for.
    const bool snpTolerant = SelectedAnalysis() == 1;
    if (snpTolerant) {
        dlg.snpFile.button.Activate();
        dlg.snpExample.Activate();
    } else {
        dlg.snpFile.button.Deactivate();
        dlg.snpExample.Deactivate();
    }
    dlg.snpExample.SetTextMode(snpTolerant ? srcOr : grayishTextOr);
    // Equal flags mean the path text still shows the previous state, because dimmed should be the
    // opposite of snpTolerant. Redrawing only then avoids needless updates when the analysis moves
    // between two types that use no SNP file.
    if (dlg.snpFile.text.dimmed == snpTolerant) {
        dlg.snpFile.text.dimmed = !snpTolerant;
        dlg.snpFile.text.InvalidateFrame();
    }
    // Needed on each change of analysis, since the SNP file counts towards CanAccept only in
    // SNP-tolerant mode.
    UpdateAlignButton();
}

void GsnapDialog::RestoreDefaults()
{
    // The multiplexed form offers no viewer, so its preference stays as it is.
    const bool multiplexed = dlg.barcodes != nullptr;
    GsnapOptions::ResetPreferencesToDefaults(!multiplexed);
    // Read back after the reset, so the controls show what the preferences now hold rather than
    // the options the dialog was opened with.
    const GsnapOptions stored = GsnapOptions::FromPreferences(fInitial.RootFolder());
    ShowOptions(stored);
    if (!multiplexed)
        SetViewResultsChoice(dlg.viewResultsBox, stored.Viewer());
    OnAnalysisChanged();
}

// Handles the two commands that are this dialog's own and passes the rest, the reads file choices
// among them, to the base class.
void GsnapDialog::HandleCommand(long command)
{
    switch (command) {
    case kChooseSnpFile: {
        // The selector is dimmed unless SNP-tolerant is on; a click that still arrives is ignored.
        if (SelectedAnalysis() != 1)
            return;
        const Path path = dlg.snpFile.Choose();
        if (!path.empty())
            OnSnpFileChosen(path);
        return;
    }
    case kAnalysisChanged:
        OnAnalysisChanged();
        return;
    default:
        ReadsToolDialogController::HandleCommand(command);
    }
}

// Reads the controls afresh on each call and keeps nothing in the dialog, so it can be called
// without running the dialog modally.
std::shared_ptr<BasicDataSession> GsnapDialog::CreateSession()
{
    const ReadsInput reads{dlg.reads1.GetPath(), dlg.reads2.GetPath(), false};
    const std::int32_t threshold = dlg.optionsBox.thresholdField.GetValue();
    const std::int32_t viewer = dlg.barcodes ? 0 : dlg.viewResultsBox.Choice();
    // A threshold of zero or less becomes 10 before the conversion to unsigned, where -5 would
    // otherwise turn into 4294967291.
    GsnapOptions options(fInputFolder, SelectedDatabase(), reads, dlg.snpFile.GetPath(), viewer,
                         EncodingItemToCode(dlg.encodingMenu->GetValue()), SelectedAnalysis(), dlg.optionsBox.GetUnalignedReadsOption(),
                         std::uint32_t(threshold > 0 ? threshold : 10), ServiceSettings("GSNAP", fInitial.RootFolder()));
    // No control shows this key, so it has to be carried over from the initial options by hand.
    options.SetExternalDataKey(fInitial.ExternalDataKey());
    if (dlg.barcodes) {
        // The barcodes form wraps the same options in a composite session. With a persistent
        // database it gets a null reference and adds no items, as the single run below does.
        auto composite = std::make_shared<GsnapCompositeSession>(
            BinnedGsnapOptions(options, dlg.barcodes->GetPath()),
            options.UsesPersistentDatabase() ? HXCounted<CPersistentAlignment>() : fReference);
        composite->SetAddsItems(!options.UsesPersistentDatabase());
        return composite;
    }
    // A run against a persistent database takes the database's name instead of a project item.
    auto session = std::make_shared<GsnapSession>(
        options, options.UsesPersistentDatabase() ? HXCounted<CPersistentAlignment>() : fReference);
    if (options.UsesPersistentDatabase())
        session->SetAddsItems(false);
    return session;
}

std::shared_ptr<BasicDataSession> GsnapDialog::RunForSession()
{
    // The controls belong to the dialog object, not to the modal loop, so they can still be read
    // once the loop has ended.
    return RunAccepted() ? CreateSession() : nullptr;
}
