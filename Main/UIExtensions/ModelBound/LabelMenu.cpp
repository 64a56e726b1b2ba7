/*
 * Turns a choice in the label menu into a text and a colour index for the caller.
 * HandleLabelMenuItem answers the fixed entries directly from the menu and the legacy preference
 * record, and hands the new-label entry to AskForNewLabel, which runs a naming dialog with a
 * colour picker added. That dialog both starts from and updates the last label kept in the same
 * record, so one new label is the starting point for the next. Results leave through CopyOut and
 * SetOut, which accept null outputs.
 */
#include "Main/UIExtensions/ModelBound/LabelMenu.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/Dialogs/CNamingDialog.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Menus.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr long kOK = 100;

// The menu as the menu bar manager holds it, or as the platform knows it without one.
MenuHandle LabelMenu()
{
    MenuHandle menu = gBartender ? gBartender->GetMenuForID(kLabelMenuID) : nullptr;
    return menu ? menu : GetMenuHandle(kLabelMenuID);
}

// A Pascal string keeps its length in byte 0, so 255 characters is the most it can hold; longer
// text is cut to that.
void CopyOut(const std::string& text, Str255 out)
{
    if (!out)
        return;
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

void SetOut(std::int16_t* out, std::int32_t value)
{
    if (out)
        *out = std::int16_t(value);
}

// Outputs and record are written only after OK, so a cancelled dialog leaves both as they were.
bool AskForNewLabel(CWindow* window, Str255 labelText, std::int16_t* colorIndex)
{
    LegacyPreferenceValues& record = LegacyPreferenceRecord();
    Str255 initial;
    CopyOut(record.lastLabelText, initial);
    CNamingDialog dialog;
    dialog.InitNamingDialog(gApplication, window, "Label text :", initial, kLabelTextLength, kLabelColorAreaHeight);
    CPane* area = dialog.GetExtraPane();
    auto* caption = new CLabelText;
    // The caption is 90 wide from 5, so it ends at 95, where the colour clicker starts. Both end
    // at 5 + 16 = 21, inside the extra area's height of 26.
    caption->InitTextPane(area, area, 90, 16, 5, 5, kSizeFixed, kSizeFixed, false, 0, 12, false, false);
    caption->SetCString("Icon color :");
    caption->Show();
    auto* clicker = new CColorClicker;
    clicker->InitColorClicker(area, area, 80, 16, 95, 5);
    clicker->SetColorIndex(record.lastLabelColor);
    clicker->Show();
    if (dialog.RunModal(kOK) != kOK)
        return false;
    const std::string text = dialog.GetEnteredString().substr(0, std::size_t(kLabelTextLength));
    const std::int32_t color = clicker->GetColorIndex();
    record.lastLabelColor = color;
    // The remembered text has the shorter limit: a 25-character label reaches the caller whole,
    // but the next dialog offers its first 19 characters.
    record.lastLabelText = text.substr(0, kLabelTextLimit);
    CopyOut(text, labelText);
    SetOut(colorIndex, color);
    return true;
}

} // namespace

void EnableLabelMenu(bool enable)
{
    // The manager's command state and the menu's own items are separate, so both are set.
    if (gBartender)
        enable ? gBartender->EnableCommand(kLabelMenuCommand) : gBartender->DisableCommand(kLabelMenuCommand);
    MenuHandle menu = LabelMenu();
    if (!menu)
        return;
    const SInt16 count = SInt16(CountMenuItems(menu));
    for (SInt16 item = 1; item <= count; ++item) {
        if (enable)
            EnableMenuItem(menu, MenuItemIndex(item));
        else
            DisableItem(menu, item);
        CheckMenuItem(menu, item, false);
    }
}

bool HandleLabelMenuItem(CWindow* window, SInt16 item, Str255 labelText, std::int16_t* colorIndex)
{
    MenuHandle menu = LabelMenu();
    // Without the menu even the "no label" choice fails, and the outputs stay untouched.
    if (!menu)
        return false;
    if (item == kNoLabelItem) {
        CopyOut(std::string(), labelText);
        SetOut(colorIndex, 0);
        return true;
    }
    if (item == kNewLabelItem)
        return AskForNewLabel(window, labelText, colorIndex);
    Str255 text{};
    GetMenuItemText(menu, item, text);
    CopyOut(PascalToString(text), labelText);
    // Only the seven named labels have colours of their own; the separator answers black.
    constexpr SInt16 kFirstNamedLabel = 4, kLastNamedLabel = 10;
    const bool named = item >= kFirstNamedLabel && item <= kLastNamedLabel;
    // Item 4 takes its colour from the record's table, while item 3 or an item past 10 gets 0 but
    // still returns its text.
    SetOut(colorIndex, named ? LabelColorTableEntry(LegacyPreferenceRecord(), item) : 0);
    return true;
}
