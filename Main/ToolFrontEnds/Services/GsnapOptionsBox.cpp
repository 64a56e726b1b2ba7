// The GSNAP dialog's options group (see the header).
#include "Main/ToolFrontEnds/Services/GsnapOptionsBox.h"

#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/MappingOptions.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include <climits>
#include <string>

namespace {

constexpr short kGsnapUnalignedRadioGroup = 11194;
constexpr std::int32_t kEmptyThresholdMeans = 10;
// Indexed like the buttons, so the order must match the option values 4, 3 and 0 used by the
// select and get methods.
constexpr const char* kUnalignedReadsTitles[3] = {"Unaligned reads only as FastA/FastQ",
                                                  "Aligned reads as SAM, unaligned reads as FastA/FastQ",
                                                  "No unaligned reads"};

} // namespace

InsertThresholdLabel::InsertThresholdLabel(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v)
{
    InitStaticText(enclosure, supervisor, 200, 20, h, v, kSizeFixed, kSizeFixed, -1);
    SetStaticText(*this, "Insert Threshold");
}

InsertThresholdLabel::~InsertThresholdLabel() = default;

InsertThresholdEditor::InsertThresholdEditor(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v,
                                             std::int32_t threshold)
{
    InitIntegerText(enclosure, supervisor, 50, 16, h, v, kSizeFixed, kSizeFixed, -1);
    SetConstraints(true, INT32_MAX);
    SetRange(1, INT32_MAX);
    // The range and the value for an empty field are in place before the initial threshold is set.
    SetDefaultValue(kEmptyThresholdMeans);
    SetValue(threshold);
}

InsertThresholdEditor::~InsertThresholdEditor() = default;

// The bottom row is measured from the lower edge. For the dialog's 600 by 120 box at (10, 335),
// the radio buttons lie at 355, 375 and 395, and the row at 425 holds the field from 20 to 70, the
// label from 80 and the advanced button from 480 to 600.
GsnapOptionsBox::GsnapOptionsBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                 std::int32_t v, std::int32_t option, std::int32_t threshold)
    : group(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed),
      thresholdField(enclosure, supervisor, h + 10, v + height - 30, threshold),
      thresholdLabel(enclosure, supervisor, h + 70, v + height - 30),
      advancedButton(enclosure, supervisor, 120, 20, h + width - 130, v + height - 30, "Advanced (Edit)", &OpenAdvancedOptions)
{
    Str255 title;
    for (int index = 0; index < 3; ++index) {
        unaligned[index] = new CRadioControl(SInt16(width - 20), 20, h + 10, v + 20 + 20 * index,
                                             PascalTitle(kUnalignedReadsTitles[index], title), true, radioButProc, enclosure,
                                             supervisor);
        unaligned[index]->SetGroupNumber(kGsnapUnalignedRadioGroup);
    }
    group.SetTitle("Options");
    // Must follow the loop, because it writes to all three buttons through their pointers.
    SelectUnalignedReadsOption(option);
}

void GsnapOptionsBox::SelectUnalignedReadsOption(std::int32_t option)
{
    // Values without a button of their own end up on the third: a stored 1 selects "No unaligned
    // reads" and is then read back as 0.
    const int chosen = option == kUnalignedOnly ? 0 : option == kAlignedAndUnaligned ? 1 : 2;
    for (int index = 0; index < 3; ++index)
        unaligned[index]->SetValue(index == chosen ? 1 : 0);
}

std::int32_t GsnapOptionsBox::GetUnalignedReadsOption() const
{
    if (unaligned[0]->GetValue() != 0)
        return kUnalignedOnly;
    if (unaligned[1]->GetValue() != 0)
        return kAlignedAndUnaligned;
    // Also the answer when no button is on.
    return kNoUnaligned;
}

void GsnapOptionsBox::LoadFromOptions(const GsnapOptions& options)
{
    SelectUnalignedReadsOption(options.GetUnalignedReadsOption());
    const std::string text = std::to_string(options.GetSamInsertThreshold());
    // A stored 0 can therefore appear in the field; GsnapDialog::CreateSession replaces a value of
    // zero or less with 10.
    thresholdField.SetTextPtr(text.data(), long(text.size()));
}

void GsnapOptionsBox::OpenAdvancedOptions()
{
    // The guard must exist before the bridge call and be ended after it. The method is static and
    // uses no box state, which lets the constructor pass its plain address as the button's action.
    BridgeCallGuard guard;
    BridgeOpenGsnapAdvancedOptionsEditor();
    guard.End();
}
