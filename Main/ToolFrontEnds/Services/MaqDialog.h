// The Maq dialog: one or two FASTQ reads files, whether a SNP analysis report is added, and the
// viewer (Tablet, Maqview or none). "Align" turns them into options and the service that maps the
// reads to the reference the project window passed in; "Restore Defaults" puts the stored
// defaults back (and writes them at once) without touching the chosen files.
//
// "Align" is active only while reads file 1 is chosen.
#pragma once

#include "Main/Framework/CDialogText.h"
#include "Main/ToolFrontEnds/Services/MaqVelvetServices.h"
#include "Main/ToolFrontEnds/Services/NgsInputWidgets.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include <cstdint>
#include <memory>

// "View Results Using" with a third choice, Maqview (2).
class MaqViewResultsBox : public ViewResultsBox {
public:
    MaqViewResultsBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                      std::int32_t initialChoice);
    // 2 Maqview, 1 Tablet, 0 none.
    std::int32_t Choice() override;
    // 0, 1 or 2 switches that one on and the others off; any other value changes nothing.
    void Select(std::int32_t choice);

    CRadioControl* maqview = nullptr; // owned by the enclosure
};

class MaqDialog : public ReadsToolDialogController {
public:
    MaqDialog(CDirectorOwner* supervisor, const MaqOptions& initial, HXCounted<CPersistentAlignment> reference);
    ~MaqDialog() override;

    // Modal; the service of an "Align", null for Cancel.
    std::shared_ptr<MaqService> RunForService();
    MaqOptions OptionsFromControls();

    void OnReadsFileChosen(int which, const Path& path) override;
    void RestoreDefaults() override;
    bool CanAccept() override { return HasRequiredFiles(); }
    bool HasRequiredFiles() const { return dlg.input.IsComplete(); }

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, const MaqOptions& initial);

        DualInputDataBox input;
        AdditionalAnalysisBox analysisBox;
        ResultsFolderBox resultsBox;
        MaqViewResultsBox viewResultsBox;
        CButton restoreButton;
        CancelButton cancel;
        OkButton align;
    };

protected:
    PathSelector& ReadsSelector(int which) override { return which == 1 ? dlg.input.selector : dlg.input.secondSelector; }

private:
    HXCounted<CPersistentAlignment> fReference;
    MaqOptions fInitial;

public:
    Dlg dlg;
};
