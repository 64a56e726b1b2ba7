// The Velvet dialog: one or two reads files ("File 1 is paired reads" when file 1 holds both
// mates), the hash length and strand-specific flag of velveth, the companion's editor of the
// velvetg arguments, the viewer; "Assemble" makes the options and the session that runs Velvet.
//
// "Assemble" is active only while reads file 1 is chosen. The hash length must be one velveth
// takes (1 to its largest); "Assemble" refuses any other with the range alert, and the dialog
// stays. An empty field reads as 0 and is refused the same way.
//
// Binning mode 2 gives the multiplexed form ("with MID"): reads file 1 and 2 and a barcodes file,
// no paired check box and no viewer; "Assemble" then also waits for the barcodes file, and the
// session bins the reads and assembles every bin.
#pragma once

#include "Main/Framework/CDialogText.h"
#include "Main/ToolFrontEnds/Services/MaqVelvetServices.h"
#include "Main/ToolFrontEnds/Services/Sessions.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include <cstdint>
#include <memory>

class VelvetDialog : public ReadsToolDialogController {
public:
    static constexpr long kPairedChanged = FOUR_CHAR_CODE("Pair");

    VelvetDialog(std::int32_t binningMode, CDirectorOwner* supervisor, const VelvetOptions& initial);
    ~VelvetDialog() override;

    // Modal; the session of an "Assemble", null for Cancel.
    std::shared_ptr<BasicDataSession> RunForSession();
    std::shared_ptr<BasicDataSession> CreateSession();
    void HandleCommand(long command) override;

    void OnReadsFileChosen(int which, const Path& path) override;
    // File 2's button and path are put away while file 1 holds both mates; file 2 stays chosen.
    void OnPairedChanged(bool paired);
    void RestoreDefaults() override;
    bool CanAccept() override { return HasRequiredFiles(); }
    bool HasRequiredFiles() const
    {
        return !dlg.reads1.GetPath().empty() && (!dlg.barcodes || !dlg.barcodes->GetPath().empty());
    }

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, std::int32_t binningMode, const VelvetOptions& initial);
        void ShowOptions(const VelvetOptions& options);

        CGroupBox inputBox;
        PathSelector reads1;
        CCheckBox pairedCheckBox;
        PathSelector reads2;
        CGroupBox velvethBox;
        CIntegerText hashLengthField;
        CStaticText hashLengthLabel;
        CCheckBox strandSpecificCheckBox;
        CGroupBox velvetgBox;
        CButton advancedButton;
        ResultsFolderBox resultsBox;
        ViewResultsBox viewResultsBox;
        CButton restoreButton;
        CancelButton cancel;
        OkButton assemble;
        std::unique_ptr<PathSelector> barcodes; // the multiplexed form's only
    };

protected:
    PathSelector& ReadsSelector(int which) override { return which == 1 ? dlg.reads1 : dlg.reads2; }
    // File 2's button is put away while file 1 is paired.
    bool OffersReadsSelector(int which) override
    {
        return which == 1 || dlg.barcodes || !dlg.pairedCheckBox.IsChecked();
    }
    PathSelector* BarcodesSelector() override { return dlg.barcodes.get(); }
    void RememberInputLocation(const Path& path) override { fInputLocation = path; }
    CControl* AcceptButton() override { return &dlg.assemble; }
    void OpenAdvancedEditor() override;

private:
    VelvetOptions fInitial;
    Path fInputLocation;

public:
    Dlg dlg;
};
