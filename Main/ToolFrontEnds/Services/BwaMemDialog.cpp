// The BWA-MEM dialog.
#include "Main/ToolFrontEnds/Services/BwaMemDialog.h"

#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"
#include "Platform/PascalStrings.h"

#include <climits>

namespace {

// Runs the BWA-MEM dialog and turns its controls into a session. The controller builds the
// reference list first and hands it to the dialog, whose pop-up position SelectedIndexPath later
// maps back to an index folder. File choices pass through OnReadsFileChosen, which also
// re-evaluates "Align". After an accepted run, CreateSession reads the controls afresh and makes
// either a single session or a composite one that bins first. Whether the barcodes selector exists
// marks the multiplexed form throughout.
constexpr short kBwaMemReferenceMenuId = 4054;
const Rect kBwaMemBounds{200, 200, 590, 840};

// Shared set-up of the five scoring fields: a value is required and must be at least 1, so neither
// an empty field nor 0 passes.
void InitScoreField(CIntegerText& field, CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v)
{
    field.InitIntegerText(enclosure, supervisor, 40, 16, h, v, kSizeFixed, kSizeFixed, -1);
    field.SetConstraints(true, INT32_MAX);
    field.SetRange(1, INT32_MAX);
}

} // namespace

// The order is a contract with SelectedIndexPath: the project's reference, if there is one, comes
// first, then the indexes in the order of fIndexFolders. Sorting or filtering here would make the
// pop-up choose the wrong folder.
std::vector<std::string> BwaMemDialog::ReferenceItems(const HXCounted<CPersistentAlignment>& reference,
                                                      const std::vector<Path>& indexes)
{
    std::vector<std::string> items;
    if (reference)
        items.push_back(reference->GetName());
    for (const Path& index : indexes)
        items.push_back(index.toFilesystemPath().filename().string());
    // Raised while the controller's members are still being initialised, so no dialog window has
    // been built by then.
    if (items.empty())
        throw InvalidSelectionException("You are using the ",
                                        " reference guided aligner. Please create a reference database/index or select "
                                        "a single sequence from the Project Window.");
    return items;
}

// The scoring fields, labels and two of the buttons are missing from the initialiser list because
// they are set up in two steps: default construction, then an Init call in the body. Nothing may
// use them before that call.
BwaMemDialog::Dlg::Dlg(CDirector* controller, std::int32_t binningMode, const BwaMemOptions& initial,
                       const std::vector<std::string>& referenceItems)
    : Dialog(controller, kBwaMemBounds, binningMode == 2 ? "Align Using BWA-MEM with MID" : "Align Using BWA-MEM"),
      inputBox(GetContents(), this, 620, 125, 10, 10, kSizeFixed, kSizeFixed),
      referenceMenu(GetContents(), this, 19, 30, 196, referenceItems, kBwaMemReferenceMenuId),
      reads1(GetContents(), this, 611, 20, 19, 55, "Select Reads File 1", "Required", MakeReadsFileFilters(),
             initial.InputFolder(), kChooseReads1),
      reads2(GetContents(), this, 611, 20, 19, 80, "Select Reads File 2", "Optional", MakeReadsFileFilters(),
             initial.InputFolder(), kChooseReads2),
      optionsBox(GetContents(), this, 620, 100, 10, 145, kSizeFixed, kSizeFixed),
      resultsBox(GetContents(), this, 620, 40, 10, 255, initial.RunLabel()),
      viewResultsBox(GetContents(), this, 620, 40, 10, 305, initial.GetViewResultsUsing()),
      cancel(GetContents(), this, Rect{355, 380, 375, 500}),
      align(GetContents(), this, Rect{355, 510, 375, 630}, "Align")
{
    inputBox.SetTitle("Input Data Files");
    optionsBox.SetTitle("Options - BWA-MEM");
    // The fields 40 x 16 and their labels 10 to their right; the right column starts at half the box.
    const std::int32_t left = 20, right = 10 + 310 + 10, rows[3] = {165, 191, 217};
    // The columns start at 20 and 330. A field at 20 ends at 60, and its label starts at 70.
    InitScoreField(matchScoreField, GetContents(), this, left, rows[0]);
    InitScoreField(mismatchPenaltyField, GetContents(), this, right, rows[0]);
    InitScoreField(gapOpenPenaltyField, GetContents(), this, left, rows[1]);
    InitScoreField(gapExtensionPenaltyField, GetContents(), this, right, rows[1]);
    InitScoreField(insertFilterField, GetContents(), this, left, rows[2]);
    const struct {
        const char* text;
        std::int32_t h, v;
    } labelPlaces[5] = {{"Match Score", left + 50, rows[0]},
                        {"Mismatch Penalty", right + 50, rows[0]},
                        {"Gap Open Penalty", left + 50, rows[1]},
                        {"Gap Extension Penalty", right + 50, rows[1]},
                        {"Insert Filter", left + 50, rows[2]}};
    for (int index = 0; index < 5; ++index) {
        labels[index].InitStaticText(GetContents(), this, 170, 20, labelPlaces[index].h, labelPlaces[index].v, kSizeFixed,
                                     kSizeFixed, -1);
        const std::string text = labelPlaces[index].text;
        labels[index].SetTextPtr(text.data(), long(text.size()));
    }
    Str255 title;
    advancedButton.InitButton(GetContents(), this, 120, 20, right, rows[2], PascalTitle("Advanced (Edit)", title), true,
                              pushButProc);
    advancedButton.SetClickCommand(kAdvanced);
    restoreButton.InitButton(GetContents(), this, 150, 20, 10, 355, PascalTitle("Restore Defaults", title), true, pushButProc);
    restoreButton.SetClickCommand(kRestoreDefaults);
    // Has to follow the InitScoreField calls, since it writes into those fields.
    ShowOptions(initial);
    // Null in the plain form; the controller tests this pointer, not the binning mode, to tell the
    // two forms apart.
    barcodes = MakeBarcodesSelector(binningMode, GetContents(), this, 611, 19, 105, initial.InputFolder());
    if (barcodes)
        HideViewResultsBox(viewResultsBox);
    SetAcceptsClicks(true);
}

// Sets only the five scoring values, so that RestoreDefaults can reuse it without disturbing the
// chosen files or the reference.
void BwaMemDialog::Dlg::ShowOptions(const BwaMemOptions& options)
{
    matchScoreField.SetValue(options.GetMatchScore());
    mismatchPenaltyField.SetValue(options.GetMismatchPenalty());
    gapOpenPenaltyField.SetValue(options.GetGapOpenPenalty());
    gapExtensionPenaltyField.SetValue(options.GetGapExtensionPenalty());
    insertFilterField.SetValue(options.GetInsertFilter());
}

// Members are initialised in the order of their declaration, and dlg is declared last because its
// arguments read fReference and fIndexFolders. The parameter "reference" has been moved from by
// then; use the member.
BwaMemDialog::BwaMemDialog(std::int32_t binningMode, CDirectorOwner* supervisor, const BwaMemOptions& initial,
                           HXCounted<CPersistentAlignment> reference)
    : ReadsToolDialogController(supervisor), fReference(std::move(reference)), fIndexFolders(ListBwaIndexes(initial.RootFolder())),
      fInitial(initial), fInputLocation(initial.InputFolder()),
      dlg(this, binningMode, initial, ReferenceItems(fReference, fIndexFolders))
{
    SetWindow(&dlg);
    ActivateWhen(dlg.align, HasRequiredFiles());
}

BwaMemDialog::~BwaMemDialog() = default;

// Pop-up values count from 1. With a reference and two indexes, value 1 is the reference and value
// 3 gives 3 - 2 = 1, the second folder; without a reference, value 1 gives 0, the first folder.
Path BwaMemDialog::SelectedIndexPath()
{
    const std::int32_t value = dlg.referenceMenu.Value();
    if (fReference && value <= 1)
        return Path();
    const std::int32_t index = value - (fReference ? 2 : 1);
    // A value that matches no folder gives the same empty path as the project's reference.
    if (index < 0 || std::size_t(index) >= fIndexFolders.size())
        return Path();
    return fIndexFolders[std::size_t(index)];
}

void BwaMemDialog::OnReadsFileChosen(int which, const Path& path)
{
    // 3 - which names the other reads file: 1 gives 2, and 2 gives 1. A refused choice returns
    // here, before the barcodes selector or "Align" is touched.
    if (!TakeReadsFileChoice(ReadsSelector(which), ReadsSelector(3 - which), path, fInputLocation))
        return;
    LeadEmptyBarcodesSelectorTo(path);
    ActivateWhen(dlg.align, HasRequiredFiles());
}

void BwaMemDialog::RestoreDefaults()
{
    // The multiplexed form offers no viewer, so its preference stays as it is.
    const bool multiplexed = dlg.barcodes != nullptr;
    // The reset comes before the read below, so the fields show what is now stored. Files,
    // reference and barcodes stay as chosen.
    BwaMemOptions::ResetPreferences(!multiplexed);
    const BwaMemOptions stored = BwaMemOptions::FromPreferences(fInitial.RootFolder());
    dlg.ShowOptions(stored);
    if (!multiplexed)
        SetViewResultsChoice(dlg.viewResultsBox, stored.GetViewResultsUsing());
}

void BwaMemDialog::OpenAdvancedEditor()
{
    // The guard spans the call to the companion program. End is reached only when the call returns
    // normally; an exception leaves just the guard's destructor to run.
    BridgeCallGuard guard;
    BridgeOpenBwaMemAdvancedOptionsEditor();
    guard.End();
}

// Reads the controls as they stand and checks nothing itself; the file and range conditions are
// enforced by the dialog before it accepts.
std::shared_ptr<BasicDataSession> BwaMemDialog::CreateSession()
{
    const ReadsInput reads{dlg.reads1.GetPath(), dlg.reads2.GetPath(), false};
    // Uses the input folder of the latest file choice, not the initial one. The multiplexed form
    // passes 0 as its viewer because its viewer box is hidden.
    BwaMemOptions options(fInputLocation, SelectedIndexPath(), reads, dlg.matchScoreField.GetValue(),
                          dlg.mismatchPenaltyField.GetValue(), dlg.gapOpenPenaltyField.GetValue(),
                          dlg.gapExtensionPenaltyField.GetValue(), dlg.insertFilterField.GetValue(),
                          dlg.barcodes ? 0 : dlg.viewResultsBox.Choice(),
                          ServiceSettings(BwaMemOptions::DefaultName(), fInitial.RootFolder()));
    // These options are built anew from the controls, so the key has to be carried over from the
    // initial ones.
    options.SetExternalDataKey(fInitial.ExternalDataKey());
    const HXCounted<CPersistentAlignment> reference =
        options.UsesPersistentIndex() ? HXCounted<CPersistentAlignment>() : fReference;
    if (dlg.barcodes) {
        auto composite = std::make_shared<BwaMemCompositeSession>(BinnedBwaMemOptions(options, dlg.barcodes->GetPath()), reference);
        // Set either way here, while the single session below is only ever switched off and
        // otherwise keeps its own default.
        composite->SetAddsItems(!options.UsesPersistentIndex());
        return composite;
    }
    // A run against a persistent index takes the index's name instead of a project item.
    auto session = std::make_shared<BwaMemSession>(
        options, options.UsesPersistentIndex() ? HXCounted<CPersistentAlignment>() : fReference);
    if (options.UsesPersistentIndex())
        session->SetAddsItems(false);
    return session;
}

std::shared_ptr<BasicDataSession> BwaMemDialog::RunForSession()
{
    // The controls belong to dlg, a member of this object, so they can still be read after the
    // modal run has ended.
    return RunAccepted() ? CreateSession() : nullptr;
}
