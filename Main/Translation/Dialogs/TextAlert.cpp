// The text alert and the filtered text field.
#include "Main/Translation/Dialogs/TextAlert.h"

#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Dialogs.h"

#include <climits>

// Puts up a one-message alert, and filters typed keys before the dialog's edit field sees them.
// The message is cut to 255 characters because a Pascal string keeps its length in one byte.
void ShowTextAlert(const std::string& text)
{
    Str255 message;
    StringToPascal(text.substr(0, 255), message);
    // A length byte of 0 is an empty Pascal string; it fills the other three ParamText slots so
    // that no earlier text shows in them.
    const unsigned char empty[1] = {0};
    ParamText(message, empty, empty, empty);
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), 129, nullptr, 2);
    InitCursor();
    (void)Alert(129, nullptr);
}

FilteredTextEdit::FilteredTextEdit(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                   std::int32_t h, std::int32_t v, const std::string& initialText,
                                   CharacterFilter reject)
    : CDialogText(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed, -1, false, false, INT_MAX, true),
      reject_(std::move(reject))
{
    SetTextPtr(initialText.data(), long(initialText.size()));
}

FilteredTextEdit::~FilteredTextEdit() = default;

void FilteredTextEdit::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // There is no return after the command: Return goes on to the predicate and, unless refused
    // there, to the base class as well.
    if (character == '\r')
        HandleCommand(100);
    if (reject_(character))
        return;
    CDialogText::HandleKeyDown(character, keyCode, event);
}
