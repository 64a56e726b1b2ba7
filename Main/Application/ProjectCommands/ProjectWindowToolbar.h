// The strip of controls at the top of the project window: the assembly parameters, the binning
// mode pop-up (automatic, by name, multiplex), assemble, manual alignment, assemble to reference,
// remove, and the list font's smaller and larger steps. Each control calls one operation of the
// project document; the pop-up and the two assembly titles only show the document's binning mode,
// which the document sets through the three Select...Mode operations.
#pragma once

#include "Main/Framework/CPane.h"
#include "Main/ToolFrontEnds/Services/FunctionControls.h"

#include <cstdint>
#include <memory>

class CProjectGelsDoc;

class ProjectWindowToolbar : public CPane {
public:
    static constexpr short kModeMenuId = 4050;

    // Fills the enclosure (the tool pane's content area); the document supervises every control.
    ProjectWindowToolbar(CView* enclosure, CProjectGelsDoc& document);
    ~ProjectWindowToolbar() override;

    void SelectAutomaticMode();
    void SelectByNameMode();
    void SelectMultiplexMode();
    // The width that shows every control, from the strip's left edge.
    std::int32_t FullWidth() const { return fullWidth_; }
    // The pop-up's item: 1 automatic, 2 by name, 3 multiplex; anything else does nothing.
    void OnBinningModeChosen(long value);

    std::unique_ptr<FunctionButton> parametersButton;
    std::unique_ptr<FunctionDropDown> modeMenu;
    std::unique_ptr<FunctionButton> assembleButton;
    std::unique_ptr<FunctionButton> manualAlignButton;
    std::unique_ptr<FunctionButton> referenceButton;
    std::unique_ptr<FunctionButton> removeButton;
    std::unique_ptr<FunctionButton> smallerFontButton;
    std::unique_ptr<FunctionButton> largerFontButton;

private:
    void ShowMode(const char* assembleTitle, const char* referenceTitle, short value);

    CProjectGelsDoc& fDocument;
    std::int32_t fullWidth_ = 0;
};
