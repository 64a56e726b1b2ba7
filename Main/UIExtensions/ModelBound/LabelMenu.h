// The label menu (menu 120) and its new-label dialog: enabling the menu, and turning a choice in
// it into a label text and colour for the caller to give its items. Item 1 is "no label", item 2
// asks for a new label's text and icon colour, items 4 to 10 are the seven named labels.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>

class CWindow;

constexpr SInt16 kLabelMenuID = 120;
constexpr long kLabelMenuCommand = 10140;
constexpr SInt16 kNoLabelItem = 1, kNewLabelItem = 2;
// Height of the new-label dialog's extra area, which holds the colour choice.
constexpr SInt16 kLabelColorAreaHeight = 26;
constexpr std::int32_t kLabelTextLength = 31;

// Enables or disables command 10140 and every item of menu 120, and clears all their checks.
void EnableLabelMenu(bool enable);

// False, with no dialog, when menu 120 does not exist, and when the new-label dialog is
// cancelled (outputs then untouched). The new-label dialog opens over window (or centred on the
// main screen without one), starts from the last new label's text and colour, and on OK
// remembers the text (cut to 19 characters) and the colour in the legacy preference record.
// labelText (at most 31 characters from the dialog, otherwise the item's text) and colorIndex
// may each be null.
bool HandleLabelMenuItem(CWindow* window, SInt16 item, Str255 labelText, std::int16_t* colorIndex);
