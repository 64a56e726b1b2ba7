// "Quality Control Using FastQC": the FASTQ files to check (no two with one file name, since the
// reports are named after the files), the folder that receives the reports, and whether they open
// when the run ends; "Analyze" makes the options and the session. FastQC has no editor of
// advanced options: that button is shown but never active.
#pragma once

#include "Main/ToolFrontEnds/Services/FileListWidgets.h"
#include "Main/ToolFrontEnds/Services/Sessions.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include <memory>

class FastQcDialog : public DialogController {
public:
    static constexpr long kChangeLocation = FOUR_CHAR_CODE("SvLc");

    FastQcDialog(CDirectorOwner* supervisor, const FastQcOptions& options);
    ~FastQcDialog() override;

    // Modal; the session of an "Analyze", null for Cancel.
    std::shared_ptr<BasicDataSession> Run();
    std::shared_ptr<FastQcSession> CreateSession();
    void HandleCommand(long command) override;
    void UpdateAnalyzeButton();
    void OnFolderChosen(const Path& folder);
    bool ViewNow() { return dlg.yes->GetValue() != 0; }

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, const FastQcOptions& options, std::shared_ptr<FileList> list);
        FileListSelectionWidget files;
        CGroupBox optionsBox;
        CButton advancedButton;
        CGroupBox saveBox;
        EllidedPath saveLocationText;
        CButton changeLocationButton;
        CGroupBox viewBox;
        CRadioControl* yes = nullptr; // owned by the enclosure
        CRadioControl* no = nullptr;
        CancelButton cancel;
        OkButton analyze;
    };

private:
    FastQcOptions fOptions;
    std::shared_ptr<FileList> fList;
    Path fSaveLocation;
    Path fStartLocation; // where "Change Location..." starts: the folder the dialog was built with
    Path fInputDataPath;

public:
    Dlg dlg;
};
