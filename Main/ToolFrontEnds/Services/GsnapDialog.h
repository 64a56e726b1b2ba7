// The GSNAP dialog: the reference (the sequence selected in the project window or a persistent
// database), one or two reads files and their FASTQ quality encoding, the additional analysis
// (standard, SNP-tolerant with its known-SNPs file, methylation or RNA-tolerant, stranded or not),
// what becomes of unaligned reads, the insert threshold and the viewer. "Align" turns them into
// options and the session that runs GSNAP; "Restore Defaults" puts the stored defaults back (and
// writes them at once) without touching the reference or the files.
//
// "Align" is active only while reads file 1 is chosen and, for a SNP-tolerant run, the SNP file.
//
// Binning mode 2 gives the multiplexed form ("with MID"): a barcodes file below the encoding, the
// boxes below 25 lower and no viewer; "Align" then also waits for the barcodes file, and the
// session bins the reads and aligns every bin.
#pragma once

#include "Main/Framework/CDialogText.h"
#include "Main/ToolFrontEnds/Services/FunctionControls.h"
#include "Main/ToolFrontEnds/Services/GsnapOptionsBox.h"
#include "Main/ToolFrontEnds/Services/MappingOptions.h"
#include "Main/ToolFrontEnds/Services/Sessions.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The encoding pop-up's entries: 1 Illumina (code 1), 2 Sanger (any other code).
std::int32_t EncodingItemToCode(std::int32_t item);
std::int32_t EncodingCodeToItem(std::int32_t code);

class GsnapDialog : public ReadsToolDialogController {
public:
    static constexpr long kChooseSnpFile = FOUR_CHAR_CODE("SnpF");
    static constexpr long kAnalysisChanged = FOUR_CHAR_CODE("Anls");

    // The analysis codes of the six buttons, top to bottom.
    static constexpr std::int32_t kAnalysisCodes[6] = {0, 1, 2, 5, 6, 7};

    // Raises InvalidSelectionException (around the tool's name) when there is neither a reference
    // nor a usable persistent database.
    GsnapDialog(std::int32_t binningMode, CDirectorOwner* supervisor, const GsnapOptions& initial,
                HXCounted<CPersistentAlignment> reference);
    ~GsnapDialog() override;

    // Modal; the session of an "Align", null for Cancel.
    std::shared_ptr<BasicDataSession> RunForSession();
    // The session the controls describe (what "Align" makes).
    std::shared_ptr<BasicDataSession> CreateSession();
    void HandleCommand(long command) override;

    // A reads file as the selector takes it (the kind test against the other reads file).
    void OnReadsFileChosen(int which, const Path& path) override;
    void OnSnpFileChosen(const Path& path);
    // The SNP selector and its example live only while SNP-tolerant is on.
    void OnAnalysisChanged();
    void RestoreDefaults() override;
    bool CanAccept() override;
    // The persistent database chosen in the pop-up, or empty for the project's reference.
    Path SelectedDatabase();
    std::int32_t SelectedAnalysis();
    void SelectAnalysis(std::int32_t code);
    const Path& InputFolder() const { return fInputFolder; }

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, std::int32_t binningMode, const GsnapOptions& initial,
            const std::vector<std::string>& referenceItems);

        CGroupBox inputBox;
        LabelledPopUpMenu referenceMenu;
        PathSelector reads1;
        PathSelector reads2;
        std::unique_ptr<CPopUpMenuExt> encodingMenu;
        CStaticText encodingLabel;
        RadioGroupBox analysisBox;
        CRadioControl* analysis[6] = {}; // owned by the enclosure, drawn over the box
        CStaticText snpExample;
        PathSelector snpFile;
        GsnapOptionsBox optionsBox;
        ResultsFolderBox resultsBox;
        ViewResultsBox viewResultsBox;
        AcceptRejectResetButtonBox buttons;
        OkButton& align = buttons.accept;
        std::unique_ptr<PathSelector> barcodes; // the multiplexed form's only
    };

protected:
    PathSelector& ReadsSelector(int which) override { return which == 1 ? dlg.reads1 : dlg.reads2; }
    PathSelector* BarcodesSelector() override { return dlg.barcodes.get(); }
    void RememberInputLocation(const Path& path) override { RememberInputFolder(path); }
    CControl* AcceptButton() override { return &dlg.align; }

private:
    void UpdateAlignButton();
    void ShowOptions(const GsnapOptions& options);
    void RememberInputFolder(const Path& path);
    static std::vector<std::string> ReferenceItems(const HXCounted<CPersistentAlignment>& reference,
                                                   const std::vector<Path>& databases);

    HXCounted<CPersistentAlignment> fReference;
    std::vector<Path> fDatabases;
    GsnapOptions fInitial;
    Path fInputFolder;

public:
    Dlg dlg;
};
