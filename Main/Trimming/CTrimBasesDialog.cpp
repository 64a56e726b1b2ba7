// The trim parameters dialog (see the header).
#include "Main/Trimming/CTrimBasesDialog.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/PascalStrings.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr SInt16 kSmallSize = 9;
constexpr SInt16 kEnableBoxItem = 61;
constexpr SInt16 kEnableTextItem = 62;
constexpr SInt16 kPhaseButtonsItem = 60;
constexpr short kButtonRowLayout = 2;

// Ties a check box's item number to the setting it edits. The member pointer lets StoreItems and
// ShowPhase walk the same table in opposite directions, so a new switch needs one row here and a
// matching check box in the dialog's items.
struct SwitchItem {
    SInt16 item;
    bool TrimPhaseSettings::*field;
};
// The same pairing for a number field. The maximum serves twice: as the upper end of the field's
// range when the dialog is set up, and as the clamp when its value is stored. The lower end is 0
// in both places.
struct NumberItemSpec {
    SInt16 item;
    std::int32_t TrimPhaseSettings::*field;
    std::int32_t maximum;
};

constexpr SwitchItem kSwitchItems[] = {
    {7, &TrimPhaseSettings::trimAmbiguousEnds},    {9, &TrimPhaseSettings::limitLength},
    {12, &TrimPhaseSettings::trimPrimerBlobs},     {14, &TrimPhaseSettings::trim5Ambiguous},
    {17, &TrimPhaseSettings::trim5LowConfidence},  {21, &TrimPhaseSettings::trim5AtLeast},
    {23, &TrimPhaseSettings::trim3Peaks},          {26, &TrimPhaseSettings::trim3AmbiguousAfter5},
    {30, &TrimPhaseSettings::trim3Ambiguous},      {33, &TrimPhaseSettings::trim3LowConfidence},
};

constexpr NumberItemSpec kNumberItems[] = {
    {11, &TrimPhaseSettings::maxLength, 999},          {13, &TrimPhaseSettings::offScaleRun, 20},
    {15, &TrimPhaseSettings::window5Ambiguous, 99},    {16, &TrimPhaseSettings::maxAmbiguous5, 99},
    {18, &TrimPhaseSettings::window5Confidence, 99},   {19, &TrimPhaseSettings::maxLowConfidence5, 99},
    {20, &TrimPhaseSettings::confidenceThreshold5, 99}, {22, &TrimPhaseSettings::atLeast5, 99},
    {24, &TrimPhaseSettings::peakRun, 99},             {25, &TrimPhaseSettings::peakPercent, 99},
    {27, &TrimPhaseSettings::startAfter5, 999},        {28, &TrimPhaseSettings::windowAfter5, 99},
    {29, &TrimPhaseSettings::maxAmbiguousAfter5, 99},  {31, &TrimPhaseSettings::window3Ambiguous, 99},
    {32, &TrimPhaseSettings::maxAmbiguous3, 99},       {34, &TrimPhaseSettings::window3Confidence, 99},
    {35, &TrimPhaseSettings::maxLowConfidence3, 99},   {36, &TrimPhaseSettings::confidenceThreshold3, 99},
};

// A group box that frames the criteria without holding them: they stay items of the dialog itself,
// drawn over the box.
class CCriteriaBox : public CGroupBox {
public:
    using CGroupBox::CGroupBox;
    bool IsTransparent() override { return true; }
};

// The title of a 'CNTL' template (a Pascal string after its 22 bytes of fields); empty when the
// template is missing or short.
std::string ControlTitle(short id)
{
    Handle handle = GetResource(FOUR_CHAR_CODE("CNTL"), id);
    constexpr Size kTitleOffset = 22;
    // A template of 22 bytes or fewer has no room even for the title's length byte, so there is
    // nothing to read.
    if (!handle || GetHandleSize(handle) <= kTitleOffset)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(*handle);
    // The length byte is not taken at its word: in a 30-byte template with a length byte of 12,
    // only 30 - 22 - 1 = 7 characters follow it, so 7 are read.
    const Size length = std::min<Size>(bytes[kTitleOffset], GetHandleSize(handle) - kTitleOffset - 1);
    return std::string(reinterpret_cast<const char*>(bytes + kTitleOffset + 1), std::size_t(length));
}

} // namespace

// Takes the number as the user sees it, from 1, while the phases are indexed from 0; callers add
// the one.
std::string TrimPhaseButtonTitle(std::int32_t phaseNumber, bool enabled)
{
    return "Phase " + std::to_string(phaseNumber) + (enabled ? " On" : " Off");
}

std::string TrimPhaseEnableText(std::int32_t phaseNumber)
{
    return " Enable phase " + std::to_string(phaseNumber) + " trim criteria.";
}

// ---- the window ----

CDLOGTrimParameters::CDLOGTrimParameters(SInt16 id, CDirector* supervisor)
{
    InitDLOGDialog(id, supervisor);
}

void CDLOGTrimParameters::CreateItemsFromDITL(SInt16 ditlID, SInt16 offset)
{
    // The fonts are chosen before the base class creates the items, so that they are in force
    // while the text items are made.
    SetStaticTextFont(kFontIDGeneva, kSmallSize);
    SetEditTextFont(kFontIDGeneva, kSmallSize);
    CDLOGDialog::CreateItemsFromDITL(ditlID, offset);
}

// Builds panes for the user items this dialog knows: three criteria boxes and the holder of the
// phase buttons. Any other user item gets null.
CPane* CDLOGTrimParameters::CreateUserItem(const Rect* rect, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    if (item >= 3 && item <= 5) {
        auto* box = new CCriteriaBox(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        // Items 3, 4 and 5 take their titles from control templates 2350, 2351 and 2352.
        box->SetTitle(ControlTitle(short(2350 + (item - 3))).c_str());
        return box;
    }
    if (item == kPhaseButtonsItem) {
        // A plain holder in the item's place: the buttons lay themselves out as a row inside it.
        auto* holder = new CPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        std::vector<ButtonDescriptor> buttons;
        // Button ids 930 to 934 and five consecutive commands follow the phase index.
        // TitlePhaseButtons finds the buttons by the same ids, so the two must change together.
        // Titles start empty and are filled in there.
        for (std::int16_t phase = 0; phase < 5; ++phase)
            buttons.push_back({1, std::int16_t(930 + phase), std::int16_t(cmdShowTrimPhase1 + phase), 0, ""});
        fPhaseButtons = new CButtonGroupPane;
        fPhaseButtons->InitButtonGroup(holder, this, kButtonRowLayout, true, false, -1, buttons);
        return holder;
    }
    return nullptr;
}

// The phase buttons have this window as their supervisor, but the settings belong to the director,
// so the phase commands are handed on to it. Without a next handler they are dropped.
void CDLOGTrimParameters::HandleCommand(long command)
{
    if (command >= cmdShowTrimPhase1 && command < cmdShowTrimPhase1 + 5) {
        if (CBureaucrat* director = GetNextHandler())
            director->HandleCommand(command);
        return;
    }
    CDLOGDialog::HandleCommand(command);
}

// ---- the director ----

CTrimBasesDialog::CTrimBasesDialog(CDirectorOwner* supervisor) : CDialogDirector(supervisor), fWorking(LoadTrimPhaseSet())
{
}

CTrimBasesDialog::~CTrimBasesDialog() = default;

// Null before the window exists, and also when the item is missing or is not a check box; callers
// test for it.
CCheckBox* CTrimBasesDialog::CheckBoxItem(SInt16 item) const
{
    return fDialog ? dynamic_cast<CCheckBox*>(fDialog->FindSubviewByID(item)) : nullptr;
}

CIntegerText* CTrimBasesDialog::NumberItem(SInt16 item) const
{
    return fDialog ? dynamic_cast<CIntegerText*>(fDialog->FindSubviewByID(item)) : nullptr;
}

void CTrimBasesDialog::InitTrimBasesDialog(WindowPtr parent)
{
    // The dialog template is positioned before the window is built from it.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kTrimParametersDialogID, parent, 3);
    fDialog = new CDLOGTrimParameters(kTrimParametersDialogID, this);
    window_ = fDialog;
    fEnableBox = CheckBoxItem(kEnableBoxItem);
    fEnableText = dynamic_cast<CEditText*>(fDialog->FindSubviewByID(kEnableTextItem));
    // Every item the tables name is looked up once here, so a mismatch between the tables and the
    // dialog's resource shows at opening rather than halfway through an edit.
    bool complete = fEnableBox && fEnableText && fDialog->GetPhaseButtons();
    for (const SwitchItem& entry : kSwitchItems)
        complete = complete && CheckBoxItem(entry.item);
    for (const NumberItemSpec& entry : kNumberItems) {
        CIntegerText* field = NumberItem(entry.item);
        complete = complete && field;
        if (field)
            field->SetRange(0, entry.maximum);
    }
    if (!complete) {
        // window_ and fDialog point at the same window, so both are cleared once it is deleted;
        // the item lookups then give null.
        delete window_;
        window_ = nullptr;
        fDialog = nullptr;
        throw CException(-108);
    }
    fEnableBox->SetClickCommand(cmdTrimPhaseEnable);
    TitlePhaseButtons();
    // Nothing is stored first: the items do not show a phase yet, and storing them would overwrite
    // the loaded settings.
    ShowPhase(0, false);
}

// Brings all five buttons into line with fWorking and fShown: each title tells whether its phase
// is enabled, and the mark sits on the phase being shown. It has to run after a change to either.
void CTrimBasesDialog::TitlePhaseButtons()
{
    CButtonGroupPane* buttons = fDialog ? fDialog->GetPhaseButtons() : nullptr;
    if (!buttons)
        return;
    for (std::int32_t phase = 0; phase < 5; ++phase) {
        Str255 title{};
        StringToPascal(TrimPhaseButtonTitle(phase + 1, fWorking.phases[std::size_t(phase)].enabled), title);
        buttons->SetButtonTitle(short(930 + phase), title);
        buttons->SetCheckBoxValue(short(930 + phase), phase == fShown);
    }
    buttons->InvalidateFrame();
}

// Copies the items into the phase at fShown, in the working set only. The phase's enabled flag is
// not in the tables; HandleCommand records it when its box is clicked.
void CTrimBasesDialog::StoreItems()
{
    TrimPhaseSettings& phase = fWorking.phases[std::size_t(fShown)];
    for (const SwitchItem& entry : kSwitchItems)
        if (CCheckBox* box = CheckBoxItem(entry.item))
            phase.*entry.field = box->GetValue() != 0;
    for (const NumberItemSpec& entry : kNumberItems)
        if (CIntegerText* field = NumberItem(entry.item)) {
            std::int32_t value = 0;
            bool valid = false;
            field->ParseValue(&value, &valid);
            // An entry that does not parse leaves the earlier number in place. A valid one is
            // clamped as well: 25 in item 13, whose maximum is 20, is stored as 20.
            if (valid)
                phase.*entry.field = std::clamp<std::int32_t>(value, 0, entry.maximum);
        }
}

void CTrimBasesDialog::ShowPhase(std::int32_t index, bool storeFirst)
{
    if (!fEnableBox || !fEnableText)
        throw CException(-108);
    // Must come before fShown changes, or the old phase's entries would be written into the new
    // phase.
    if (storeFirst)
        StoreItems();
    // Keeps the index within the five phases: 7 becomes 4, and -1 becomes 0.
    fShown = std::clamp<std::int32_t>(index, 0, 4);
    TitlePhaseButtons();
    const TrimPhaseSettings& phase = fWorking.phases[std::size_t(fShown)];
    // Setting a box draws it at once, in the pane the port was last prepared for (the phase
    // button that was clicked), and over its old title: each box is prepared first, so that its
    // new mark lands on it, and drawn once more on a clean ground.
    auto setBox = [](CCheckBox* box, bool on) {
        box->Prepare();
        box->SetValue(on ? 1 : 0);
        LongRect frame;
        box->GetFrame(&frame);
        Rect area;
        LongRectToQDRect(&frame, &area);
        EraseRect(&area);
        box->Draw(&area);
    };
    setBox(fEnableBox, phase.enabled);
    Str255 text{};
    StringToPascal(TrimPhaseEnableText(fShown + 1), text);
    fEnableText->SetTextString(text);
    fEnableText->InvalidateFrame();
    for (const SwitchItem& entry : kSwitchItems) {
        CCheckBox* box = CheckBoxItem(entry.item);
        if (!box)
            throw CException(-108);
        setBox(box, phase.*entry.field);
    }
    for (const NumberItemSpec& entry : kNumberItems) {
        CIntegerText* field = NumberItem(entry.item);
        if (!field)
            throw CException(-108);
        field->SetValue(phase.*entry.field);
        field->InvalidateFrame();
    }
    // Item 13 is the offScaleRun field; it becomes the remembered target again with every phase
    // shown.
    if (CIntegerText* first = NumberItem(13))
        SetRememberedTarget(first);
}

// Edits gather in fWorking while the user moves between phases, and command 100 alone writes them
// out. Leaving the dialog by another command drops them with the director.
void CTrimBasesDialog::HandleCommand(long command)
{
    if (command >= cmdShowTrimPhase1 && command < cmdShowTrimPhase1 + 5) {
        ShowPhase(std::int32_t(command - cmdShowTrimPhase1), true);
        return;
    }
    switch (command) {
    case 100:
        // The phase on show has its latest edits only in the items, so they are collected before
        // saving; the other phases were stored when the user switched away from them.
        StoreItems();
        SaveTrimPhaseSet(fWorking);
        CDialogDirector::HandleCommand(command);
        return;
    case 10099: OpenHelpTopic("x_trim_ends"); return;
    case cmdTrimPhaseEnable: {
        if (!fEnableBox)
            return;
        // Recorded at once rather than in StoreItems, so that the button's On or Off follows the
        // click.
        fWorking.phases[std::size_t(fShown)].enabled = fEnableBox->GetValue() != 0;
        TitlePhaseButtons();
        return;
    }
    default: CDialogDirector::HandleCommand(command);
    }
}

// Returns true only when the modal run ended with command 100, the one that saves. The director is
// destroyed on every way out, including an exception from an incomplete dialog, which passes on to
// the caller.
bool RunTrimParametersDialog(CDirectorOwner* supervisor, WindowPtr parent)
{
    auto dialog = std::make_unique<CTrimBasesDialog>(supervisor);
    dialog->InitTrimBasesDialog(parent);
    return dialog->RunModal(100) == 100;
}
