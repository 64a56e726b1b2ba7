// The project window's toolbar.
#include "Main/Application/ProjectCommands/ProjectWindowToolbar.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Assembly/ParameterDialogs.h"

using namespace ProjectWindowCommands;

namespace {

// Serves as the strip's left and top margin as well as the space between neighbouring controls.
constexpr std::int32_t kGap = 5;

// Gives the left edge for the control that follows `pane`, from the size the pane reports now. A
// pane 161 wide placed at 5 yields 5 + 161 + 5 = 171.
std::int32_t RightOf(CPane& pane, std::int32_t left)
{
    SInt16 width = 0, height = 0;
    pane.GetSize(&width, &height);
    return left + width + kGap;
}

} // namespace

ProjectWindowToolbar::ProjectWindowToolbar(CView* enclosure, CProjectGelsDoc& document)
    // Elastic across: the strip follows the window's width, so that a wider window shows the
    // controls that a narrow one cuts off.
    : CPane(enclosure, &document, 0, 0, 0, 0, kSizeElastic, kSizeFixed), fDocument(document)
{
    // The base pane is built with zero width and height, so it takes its real extent from the
    // enclosure here, before any control is added.
    FitToEnclosureFrame(true, true);
    SetAcceptsClicks(true);
    // The button actions copy this pointer and so stay valid after the constructor returns; the
    // document must outlive the controls. The pop-up's action captures the toolbar itself instead.
    CProjectGelsDoc* doc = &document;
    parametersButton = std::make_unique<FunctionButton>(this, doc, 4014, [] { (void)OpenAssemblyParameters(); });
    modeMenu = std::make_unique<FunctionDropDown>(this, doc, 161, 22, 0, 0, kModeMenuId,
                                                  [this](long value) { OnBinningModeChosen(value); });
    assembleButton = std::make_unique<FunctionButton>(this, doc, 4012, [doc] { AssembleAutomaticallyFromToolbar(*doc); });
    manualAlignButton = std::make_unique<FunctionButton>(this, doc, 4015, [doc] { AlignManually(*doc); });
    referenceButton = std::make_unique<FunctionButton>(this, doc, 4016, [doc] { AssembleToReference(*doc); });
    removeButton = std::make_unique<FunctionButton>(this, doc, 4011, [doc] { RemoveItems(*doc); });
    smallerFontButton = std::make_unique<FunctionButton>(this, doc, 4034, [doc] { doc->ShrinkListFont(); });
    largerFontButton = std::make_unique<FunctionButton>(this, doc, 4033, [doc] { doc->EnlargeListFont(); });

    // The list order is the order on screen, left to right; a new control must be added here too,
    // or it is neither positioned nor counted in the full width.
    std::int32_t left = kGap;
    for (CPane* control : std::initializer_list<CPane*>{parametersButton.get(), modeMenu.get(), assembleButton.get(),
                                                       manualAlignButton.get(), referenceButton.get(), removeButton.get(),
                                                       smallerFontButton.get(), largerFontButton.get()}) {
        control->PlaceInEnclosure(SInt16(left), kGap, true);
        left = RightOf(*control, left);
    }
    // Includes the gap after the last control. It is measured once, so later title changes leave
    // it as it is.
    fullWidth_ = left;
    smallerFontButton->helpText = "Decrease the size of the font in the Project Window";
    largerFontButton->helpText = "Increase the size of the font in the Project Window";
}

ProjectWindowToolbar::~ProjectWindowToolbar()
{
    // In reverse order of creation, before the pane's own subviews are let go.
    largerFontButton.reset();
    smallerFontButton.reset();
    removeButton.reset();
    referenceButton.reset();
    manualAlignButton.reset();
    assembleButton.reset();
    modeMenu.reset();
    parametersButton.reset();
}

// Updates only what the controls display; the document's binning mode is not written here.
void ProjectWindowToolbar::ShowMode(const char* assembleTitle, const char* referenceTitle, short value)
{
    assembleButton->SetTitleFromCString(assembleTitle);
    referenceButton->SetTitleFromCString(referenceTitle);
    modeMenu->SetValue(value);
}

void ProjectWindowToolbar::SelectAutomaticMode()
{
    ShowMode("Assemble Automatically", "Assemble to Reference", 1);
}

void ProjectWindowToolbar::SelectByNameMode()
{
    ShowMode("Auto Assemble by Name", "To Reference by Name", 2);
}

// Shares both titles with the automatic mode, so only the pop-up's item tells the two apart.
void ProjectWindowToolbar::SelectMultiplexMode()
{
    ShowMode("Assemble Automatically", "Assemble to Reference", 3);
}

void ProjectWindowToolbar::OnBinningModeChosen(long value)
{
    // Pop-up items count from 1 and binning modes from 0, so item 3 becomes mode 2. The range test
    // keeps a value of 0 from reaching the document as mode -1.
    if (value >= 1 && value <= 3)
        SetBinningMode(fDocument, std::int32_t(value - 1));
}
