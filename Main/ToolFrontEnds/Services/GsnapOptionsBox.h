// The "Options" group of the GSNAP alignment dialog (single-plex and multiplexed forms): what
// becomes of the reads GSNAP cannot align, the insert threshold of the consensus built after the
// alignment, and the button that opens the companion's GSNAP advanced options editor. The box only
// shows and returns values; the dialog reads them into GsnapOptions when a run starts.
//
// The box's items lie in its enclosure, over the box (placed from its corner), as the dialog's
// other groups' items do, so that the enclosure owns and draws them beside the box.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/ToolFrontEnds/Services/FunctionControls.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"

#include <cstdint>

class GsnapOptions;

// "Insert Threshold", 200 wide and 20 high.
class InsertThresholdLabel : public CStaticText {
public:
    InsertThresholdLabel(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v);
    ~InsertThresholdLabel() override;
};

// The insert threshold, 50 wide and 16 high: 1 to 2147483647, an empty field meaning 10.
class InsertThresholdEditor : public CIntegerText {
public:
    InsertThresholdEditor(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v, std::int32_t threshold);
    ~InsertThresholdEditor() override;
};

class GsnapOptionsBox {
public:
    // The unaligned-reads option values of the three buttons, top to bottom.
    static constexpr std::int32_t kUnalignedOnly = 4, kAlignedAndUnaligned = 3, kNoUnaligned = 0;

    // A box of that size at (h, v) in the enclosure: the three buttons width - 20 wide at tops 20,
    // 40 and 60, the threshold field at left 10 and the label at left 70 on height - 30, the
    // advanced button 120 wide from width - 130.
    GsnapOptionsBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                    std::int32_t option, std::int32_t threshold);
    GsnapOptionsBox(const GsnapOptionsBox&) = delete;
    GsnapOptionsBox& operator=(const GsnapOptionsBox&) = delete;

    // 4 the first button, 3 the second, any other value the third.
    void SelectUnalignedReadsOption(std::int32_t option);
    // 4, 3 or 0, by the button that is on.
    std::int32_t GetUnalignedReadsOption() const;
    // The options' choice and threshold, the threshold's text set without validation.
    void LoadFromOptions(const GsnapOptions& options);
    // The advanced button's action: the companion shows its GSNAP advanced options editor. The
    // program neither waits for it nor reads what it changes; a failure of the bridge call is
    // raised to the event loop.
    static void OpenAdvancedOptions();

    RadioGroupBox group;
    CRadioControl* unaligned[3] = {}; // owned by the enclosure
    InsertThresholdEditor thresholdField;
    InsertThresholdLabel thresholdLabel;
    FunctionButton advancedButton;
};
