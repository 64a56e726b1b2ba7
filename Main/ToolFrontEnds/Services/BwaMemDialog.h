// The BWA-MEM dialog: the reference (the sequence selected in the project window or a persistent
// index), one or two reads files and the five scoring values; "Align" turns them into options and
// the session that runs the alignment, "Restore Defaults" puts the stored defaults back (and
// writes them at once), "Advanced (Edit)" opens the companion program's editor of the tool's
// argument set.
//
// "Align" is active only while reads file 1 is chosen; the two reads files must start with the same
// byte (both FASTA or both FASTQ). A scoring field outside 1 to 2147483647 keeps the dialog open.
//
// Binning mode 2 gives the multiplexed form ("with MID"): a barcodes file below the reads files
// and no viewer; "Align" then also waits for the barcodes file, and the session bins the reads and
// aligns every bin.
#pragma once

#include "Main/ToolFrontEnds/Services/MappingOptions.h"
#include "Main/ToolFrontEnds/Services/Sessions.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"
#include "Main/Framework/CDialogText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BwaMemDialog : public ReadsToolDialogController {
public:
    // Raises InvalidSelectionException (around the tool's name) when there is neither a reference
    // nor a usable persistent index.
    BwaMemDialog(std::int32_t binningMode, CDirectorOwner* supervisor, const BwaMemOptions& initial,
                 HXCounted<CPersistentAlignment> reference);
    ~BwaMemDialog() override;

    // Modal; the session of an "Align", null for Cancel.
    std::shared_ptr<BasicDataSession> RunForSession();
    // The session the controls describe (what "Align" makes).
    std::shared_ptr<BasicDataSession> CreateSession();

    // A file choice as the pane takes it: the kind test against the other reads file, the path
    // stored, the input folder remembered, the empty selectors following, "Align" re-evaluated.
    void OnReadsFileChosen(int which, const Path& path) override;
    void RestoreDefaults() override;
    bool CanAccept() override { return HasRequiredFiles(); }
    bool HasRequiredFiles() const
    {
        return !dlg.reads1.GetPath().empty() && (!dlg.barcodes || !dlg.barcodes->GetPath().empty());
    }
    // The persistent index chosen in the pop-up, or empty for the project's reference.
    Path SelectedIndexPath();

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, std::int32_t binningMode, const BwaMemOptions& initial,
            const std::vector<std::string>& referenceItems);
        void ShowOptions(const BwaMemOptions& options);

        CGroupBox inputBox;
        LabelledPopUpMenu referenceMenu;
        PathSelector reads1;
        PathSelector reads2;
        CGroupBox optionsBox;
        CIntegerText matchScoreField;
        CIntegerText mismatchPenaltyField;
        CIntegerText gapOpenPenaltyField;
        CIntegerText gapExtensionPenaltyField;
        CIntegerText insertFilterField;
        CStaticText labels[5];
        CButton advancedButton;
        ResultsFolderBox resultsBox;
        ViewResultsBox viewResultsBox;
        CButton restoreButton;
        CancelButton cancel;
        OkButton align;
        std::unique_ptr<PathSelector> barcodes; // the multiplexed form's only
    };

protected:
    PathSelector& ReadsSelector(int which) override { return which == 1 ? dlg.reads1 : dlg.reads2; }
    void OpenAdvancedEditor() override;
    PathSelector* BarcodesSelector() override { return dlg.barcodes.get(); }
    void RememberInputLocation(const Path& path) override { fInputLocation = path; }
    CControl* AcceptButton() override { return &dlg.align; }

private:
    static std::vector<std::string> ReferenceItems(const HXCounted<CPersistentAlignment>& reference,
                                                   const std::vector<Path>& indexes);

    HXCounted<CPersistentAlignment> fReference;
    std::vector<Path> fIndexFolders;
    BwaMemOptions fInitial;
    Path fInputLocation;

public:
    Dlg dlg;
};
