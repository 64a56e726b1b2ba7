// The Cuffdiff and Cuffnorm dialogs: two or more conditions with their replicate files (edited in
// the condition editor), the merged GTF file and the tools' options. "Analyze" stays dimmed below
// two conditions or without the merged GTF file, and the requirement line says so.
#pragma once

#include "Main/ToolFrontEnds/Services/ConditionEditor.h"
#include "Main/ToolFrontEnds/Services/CufflinksDialogs.h"
#include "Main/UIExtensions/FunctionCheckBox.h"

#include <functional>
#include <memory>

// The pop-ups of menus 4052 (dispersion, codes 0 to 3) and 4053 (normalization, codes 0 to 2):
// item = code + 1; a code outside the table shows item 1, an item outside it reads as 0.
std::int32_t DispersionMethodItemForCode(std::int32_t code);
std::int32_t DispersionMethodCodeForItem(std::int32_t item);
std::int32_t NormalizationMethodItemForCode(std::int32_t code);
std::int32_t NormalizationMethodCodeForItem(std::int32_t item);

// The input box of both dialogs: "Add/Remove Input Files" with the requirement line, the preview
// of every input file and the conditions report, then the selectors of the other files.
class ConditionsInputFilesBox {
public:
    ConditionsInputFilesBox(CView* enclosure, CBureaucrat* supervisor, CDirectorOwner* dialog, SInt16 height, std::int32_t h,
                            std::int32_t v, std::int32_t requirementTop, const std::vector<InputFileRow>& rows,
                            const Path& inputFolder, std::function<void()> onInputsChanged);
    virtual ~ConditionsInputFilesBox() = default;
    // Runs the condition editor on the conditions; "OK" takes its rows. The owner re-evaluates
    // its button either way.
    void AddRemoveInputFiles();
    // What "OK" in the editor does: the conditions, the report, the requirement line and the preview.
    void TakeConditions(const ConditionRows& rows);
    bool IsReady() const { return !files.PathAt(0).empty() && conditions.conditionLabels.size() >= 2; }

    InputFilesBox files;
    FunctionButton addRemoveButton;
    CStaticText requirement;
    CStaticText instruction;
    FileListPreviewWidget preview;
    ConditionsAndReplicatesReportWidget report;
    ConditionsAndReplicates conditions;

private:
    std::function<void()> fOnInputsChanged;
    CDirectorOwner* fDialog;
};

// A pop-up with its label to the right, the two as the Cuffdiff and Cuffnorm boxes lay them out.
struct LabelledDropDown {
    LabelledDropDown(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v, short menuID,
                     const std::string& labelText, FunctionDropDown::Action action);
    FunctionDropDown popUp;
    CStaticText label;
};

class CuffdiffDialog : public RnaSeqDialog {
public:
    CuffdiffDialog(CDirectorOwner* supervisor, const CuffdiffOptions& options);
    ~CuffdiffDialog() override;

    std::shared_ptr<BasicDataSession> RunAndMakeSession();
    std::shared_ptr<CuffdiffSession> CreateSession();
    void RestoreDefaults();
    void SetFromOptions(const CuffdiffOptions& options);
    bool IsReady() override { return dlg.inputBox.IsReady(); }

    class Dlg : public Dialog {
    public:
        Dlg(CuffdiffDialog* controller, const CuffdiffOptions& options);
        ConditionsInputFilesBox inputBox;
        CGroupBox optionsBox;
        FunctionCheckBox timeSeriesBox;
        LabelledDropDown libraryType;
        LabelledDropDown dispersion;
        LabelledDropDown normalization;
        FunctionButton advanced;
        ResultsFolderBox resultsBox;
        DialogButtonRow buttons;
        bool timeSeries;
    };

    Dlg dlg;
};

class CuffnormDialog : public RnaSeqDialog {
public:
    CuffnormDialog(CDirectorOwner* supervisor, const CuffnormOptions& options);
    ~CuffnormDialog() override;

    std::shared_ptr<BasicDataSession> RunAndMakeSession();
    std::shared_ptr<CuffnormSession> CreateSession();
    void RestoreDefaults();
    bool IsReady() override { return dlg.inputBox.IsReady(); }

    class Dlg : public Dialog {
    public:
        Dlg(CuffnormDialog* controller, const CuffnormOptions& options);
        ConditionsInputFilesBox inputBox;
        CGroupBox optionsBox;
        LabelledDropDown libraryType;
        LabelledDropDown normalization;
        FunctionButton advanced;
        ResultsFolderBox resultsBox;
        DialogButtonRow buttons;
    };

    Dlg dlg;
};
