// The input boxes, the function radio button and the additional analysis box.
#include "Main/ToolFrontEnds/Services/NgsInputWidgets.h"

#include <array>

InputDataBox::InputDataBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v, const FileTypeFilterList& filters, const Path& startFolder,
                           SelectFileButton::Action action, const std::string& buttonTitle, const std::string& boxTitle)
    : box(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed),
      selector(enclosure, supervisor, SInt16(width - 9), 20, h + 9, v + 20, buttonTitle, "Required", filters, startFolder,
               std::move(action))
{
    box.SetTitle(boxTitle.c_str());
}

void InputDataBox::Hide()
{
    box.Hide();
    selector.Hide();
}

DualInputDataBox::DualInputDataBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                   std::int32_t v, const FileTypeFilterList& filters, const Path& startFolder,
                                   SelectFileButton::Action firstAction, SelectFileButton::Action secondAction,
                                   bool secondFileRequired)
    : InputDataBox(enclosure, supervisor, width, height, h, v, filters, startFolder, std::move(firstAction), "Select File 1"),
      secondFileRequired(secondFileRequired),
      secondSelector(enclosure, supervisor, SInt16(width - 9), 20, h + 9, v + 45, "Select File 2",
                     secondFileRequired ? "Required" : "Optional", filters, startFolder, std::move(secondAction))
{
    box.SetTitle("Input Data Files");
}

void DualInputDataBox::Hide()
{
    InputDataBox::Hide();
    secondSelector.Hide();
}

namespace {

// A control title as a Pascal string that lives to the end of the expression that made it.
std::array<unsigned char, 256> RadioTitle(const std::string& title)
{
    std::array<unsigned char, 256> text{};
    (void)PascalTitle(title.substr(0, 255), text.data());
    return text;
}

} // namespace

FunctionRadioButton::FunctionRadioButton(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                         std::int32_t h, std::int32_t v, const std::string& title, std::function<void()> action)
    : CRadioControl(width, height, h, v, RadioTitle(title).data(), true, radioButProc, enclosure, supervisor),
      fAction(std::move(action))
{
    ActivateWhen(*this, bool(fAction));
}

void FunctionRadioButton::DoGoodClick(short)
{
    // A second click on the chosen button keeps it chosen: a group of these always has one choice
    // (GSNAP would otherwise run with no analysis at all).
    if (GetValue() == 0)
        SetValue(1);
    if (fAction)
        fAction();
}

AdditionalAnalysisBox::AdditionalAnalysisBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                             std::int32_t h, std::int32_t v, std::int32_t analysisType)
    : CGroupBox(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    SetTitle("Additional Analysis");
    Str255 title;
    // Beside the box in its enclosure: the box does not draw the panes inside it.
    snpReport.InitCheckBox(SInt16(width - 50), 14, h + 9, v + 19, PascalTitle("SNP Analysis Report", title), true, enclosure,
                           supervisor);
    SetAnalysisType(analysisType);
}
