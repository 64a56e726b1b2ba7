// "Variant Calling Using SAMtools": the SAM or BAM alignment and the reference FASTA file it was
// made against, and the three thresholds (minimum and maximum read depth, minimum number of
// alternate reads), passed on as typed. "Analyze" turns them into options and the session that
// runs the calling; "Restore Defaults" puts the built-in thresholds back (and writes them at once)
// and keeps the chosen files.
//
// "Analyze" is active only while both files are chosen. A reference file that does not start
// with '>' is refused with an alert; the selector keeps its previous file. A threshold that is not
// a whole number keeps the dialog open; an empty one is accepted and sent as empty text.
#pragma once

#include "Main/Framework/CDialogText.h"
#include "Main/ToolFrontEnds/Services/Sessions.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include <memory>
#include <string>

// "SAM BAM Files" (sam, bam) only.
FileTypeFilterList MakeSamBamFilters();
// "FASTA Files" (fa, fasta), then "All Documents".
FileTypeFilterList MakeFastaFilters();

// The input box: the two selectors with their help lines, and the folder of the last file chosen
// (where the other selector starts while it holds no file).
class VariantCallingWithSamtoolsInputFilesBox {
public:
    static constexpr long kChooseSam = FOUR_CHAR_CODE("SamF");
    static constexpr long kChooseReference = FOUR_CHAR_CODE("RefF");

    VariantCallingWithSamtoolsInputFilesBox(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v,
                                            const VariantCallingWithSamtoolsOptions& options);
    virtual ~VariantCallingWithSamtoolsInputFilesBox() = default;
    void SetSamPath(const Path& path);
    void SetReferencePath(const Path& path);
    bool BothChosen() const { return !sam.GetPath().empty() && !reference.GetPath().empty(); }

    CGroupBox box;
    PathSelector sam;
    CStaticText samHelp;
    PathSelector reference;
    CStaticText referenceHelp;
    std::string lastFolder;
};

class VariantCallingWithSamtoolsOptionsBox {
public:
    VariantCallingWithSamtoolsOptionsBox(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v,
                                         const VariantCallingWithSamtoolsOptions& options);
    virtual ~VariantCallingWithSamtoolsOptionsBox() = default;
    void SetValues(const VariantCallingWithSamtoolsOptions& options);
    // The field's text as typed (empty when cleared).
    static std::string TextOf(CIntegerText& field);

    CGroupBox box;
    CIntegerText MinimumReadDepthEditor;
    CStaticText MinimumReadDepthLabel;
    CIntegerText MaximumReadDepthEditor;
    CStaticText MaximumReadDepthLabel;
    CIntegerText MinimumAlternateBasesEditor;
    CStaticText MinimumAlternateBasesLabel;
};

class VariantCallingWithSamtoolsDialog : public DialogController {
public:
    static constexpr long kRestoreDefaults = FOUR_CHAR_CODE("RDef");

    VariantCallingWithSamtoolsDialog(CDirectorOwner* supervisor, const VariantCallingWithSamtoolsOptions& options);
    ~VariantCallingWithSamtoolsDialog() override;

    // Modal; the session of an "Analyze", null for Cancel.
    std::shared_ptr<BasicDataSession> Run();
    // The session the controls describe (what "Analyze" makes).
    std::shared_ptr<VariantCallingWithSamtoolsSession> CreateSession();
    void HandleCommand(long command) override;

    void OnSamChosen(const Path& path);
    // Takes the file only when its first byte is '>'.
    void OnReferenceChosen(const Path& path);
    void RestoreDefaults();
    // "Analyze" follows the two files; the results box shows the alignment's folder.
    void UpdateState();

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, const VariantCallingWithSamtoolsOptions& options);

        VariantCallingWithSamtoolsInputFilesBox inputBox;
        VariantCallingWithSamtoolsOptionsBox optionsBox;
        ResultsFolderBox resultsBox;
        CButton restoreButton;
        CancelButton cancel;
        OkButton analyze;
    };

private:
    ServiceSettings fSettings;

public:
    Dlg dlg;
};
