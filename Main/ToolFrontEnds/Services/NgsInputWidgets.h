// The input boxes of the read-mapping and assembly dialogs (one titled file selector, or two with
// the second required or optional), a radio button that calls an action, and Maq's "Additional
// Analysis" box with its SNP report check box.
#pragma once

#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include <functional>
#include <string>

// A titled group box around one selector ("Required"), whose choice goes to the action.
class InputDataBox {
public:
    InputDataBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                 const FileTypeFilterList& filters, const Path& startFolder, SelectFileButton::Action action,
                 const std::string& buttonTitle, const std::string& boxTitle = "Input Data File");
    virtual ~InputDataBox() = default;
    InputDataBox(const InputDataBox&) = delete;
    InputDataBox& operator=(const InputDataBox&) = delete;

    bool HasPath() const { return !selector.GetPath().empty(); }
    // Hides the box, the button and the path.
    virtual void Hide();

    CGroupBox box;
    PathSelector selector;
};

// "Input Data Files": "Select File 1" and, 25 below, "Select File 2", required or optional.
class DualInputDataBox : public InputDataBox {
public:
    DualInputDataBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                     const FileTypeFilterList& filters, const Path& startFolder, SelectFileButton::Action firstAction,
                     SelectFileButton::Action secondAction, bool secondFileRequired);
    // The first file, and the second too when it is required.
    bool IsComplete() const { return HasPath() && (!secondFileRequired || !secondSelector.GetPath().empty()); }
    void Hide() override;

    bool secondFileRequired;
    PathSelector secondSelector;
};

// A radio button that calls its action after each click; dimmed when it has none. A click on the
// selected button leaves it selected.
class FunctionRadioButton : public CRadioControl {
public:
    FunctionRadioButton(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                        const std::string& title, std::function<void()> action);
    void DoGoodClick(short part) override;

private:
    std::function<void()> fAction;
};

// Maq's "Additional Analysis": checked means the run adds SNP analysis (analysis type 1).
class AdditionalAnalysisBox : public CGroupBox {
public:
    AdditionalAnalysisBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                          std::int32_t v, std::int32_t analysisType);
    bool IsSnpReportChecked() { return snpReport.GetValue() == 1; }
    // Checked exactly for analysis type 1.
    void SetAnalysisType(std::int32_t analysisType) { snpReport.SetValue(analysisType == 1 ? 1 : 0); }

    CCheckBox snpReport;
};
