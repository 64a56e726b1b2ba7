// The Velvet dialog: one or two reads files ("File 1 is paired reads" when file 1 holds both
// mates), the hash length and strand-specific flag of velveth, the companion's editor of the
// velvetg arguments, the viewer; "Assemble" makes the options and the session that runs Velvet.
//
// "Assemble" is active only while reads file 1 is chosen. The hash length is not checked here:
// an empty field gives 0, and Velvet itself refuses a length it cannot use (the run then fails
// with Velvet's name and nothing joins the project).
//
// Not supported yet: the multiplexed form (binning mode 2, barcodes); the dialog then shows the
// singleplex form.
#pragma once

#include "Main/Framework/CDialogText.h"
#include "Main/ToolFrontEnds/Services/MaqVelvetServices.h"
#include "Main/ToolFrontEnds/Services/Sessions.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include <cstdint>
#include <memory>

class VelvetDialog : public DialogController {
public:
    static constexpr long kChooseReads1 = FOUR_CHAR_CODE("Rd1 ");
    static constexpr long kChooseReads2 = FOUR_CHAR_CODE("Rd2 ");
    static constexpr long kPairedChanged = FOUR_CHAR_CODE("Pair");
    static constexpr long kRestoreDefaults = FOUR_CHAR_CODE("RDef");
    static constexpr long kAdvanced = FOUR_CHAR_CODE("Advd");

    VelvetDialog(std::int32_t binningMode, CDirectorOwner* supervisor, const VelvetOptions& initial);
    ~VelvetDialog() override;

    // Modal; the session of an "Assemble", null for Cancel.
    std::shared_ptr<BasicDataSession> RunAndMakeSession();
    std::shared_ptr<BasicDataSession> CreateSession();
    void HandleCommand(long command) override;

    void OnReadsFileChosen(int which, const Path& path);
    // File 2's button and path are put away while file 1 holds both mates; file 2 stays chosen.
    void OnPairedChanged(bool paired);
    void RestoreDefaults();
    bool HasRequiredFiles() const { return !dlg.reads1.GetPath().empty(); }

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
    };

private:
    VelvetOptions fInitial;
    Path fInputLocation;

public:
    Dlg dlg;
};
