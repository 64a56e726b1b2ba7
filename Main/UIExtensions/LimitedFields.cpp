/*
 * Keeps a text field within its length and pairs a check box with a number field. Typing is
 * checked before the character goes in, while a paste is let through and cut afterwards, and both
 * end in the same warning. The check box pane only builds and fills its two parts; the range test
 * reads the field's current text when the owner asks.
 */
#include "Main/UIExtensions/LimitedFields.h"

#include "Main/Framework/CBartender.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/PascalStrings.h"


DialogTextLimited::DialogTextLimited(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                     std::int32_t h, std::int32_t v, std::int32_t maxLength, std::int32_t hSizing,
                                     std::int32_t vSizing, SInt16 lineWidth, bool followHorizontally, bool required,
                                     bool validateOnLeaving)
    : CDialogText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth, followHorizontally,
                  required, maxLength, validateOnLeaving),
      limit_(maxLength)
{
}

bool DialogTextLimited::HasSelection()
{
    long start = 0, end = 0;
    GetSelection(&start, &end);
    // Equal ends mean a bare insertion point.
    return start != end;
}

void DialogTextLimited::WarnLimit()
{
    // The fixed words and the longest 32-bit number together stay well below the 255 characters a
    // Pascal string holds.
    const std::string message = "This field is limited to only " + std::to_string(limit_) +
                                " characters. The text will be truncated.";
    Str255 pascal;
    StringToPascal(message, pascal);
    ShowAlertWithParams(129, pascal);
}

void DialogTextLimited::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Without the cast, characters from 128 up could be negative where char is signed and would
    // not compare as character codes.
    const unsigned code = static_cast<unsigned char>(character);
    // Control codes and delete must pass at the limit, or a full field could not be edited. A
    // selection passes too, because the typed character replaces it. With a limit of 5 and 5
    // characters, backspace (8) goes through and "A" (65) brings the warning.
    if (code < 32 || code == 127 || GetLength() < limit_ || HasSelection())
        CDialogText::HandleKeyDown(character, keyCode, event);
    else
        WarnLimit();
}

void DialogTextLimited::PerformClipboardCommand(long command)
{
    // The paste comes first because the resulting length depends on the selection it replaces. The
    // cut then keeps the first limit_ characters of the whole text, so what is lost is its end,
    // even if the paste went into the middle.
    CDialogText::PerformClipboardCommand(command);
    if (command != cmdPaste || GetLength() <= limit_)
        return;
    const std::string text = GetTextAsString();
    SetTextPtr(text.data(), limit_);
    WarnLimit();
}

IntegerCheckbox::IntegerCheckbox(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const std::string& title,
                                 bool checked, std::function<void(bool)> onClick, std::int32_t value,
                                 std::int32_t minimum, std::int32_t maximum)
    : CPane(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left,
            rect.top, kSizeFixed, kSizeFixed)
{
    checkBox_.InitFunctionCheckBox(enclosure, supervisor, 210, SInt16(rect.bottom - rect.top), rect.left, rect.top,
                                   title, true, std::move(onClick));
    // The enclosure is also the field's supervisor, while the check box answers to the supervisor
    // passed in.
    field_.InitIntegerText(enclosure, enclosure, 90, 20, 240, rect.top, kSizeElastic, kSizeElastic, -1);
    SetState(checked, value);
    field_.SetRange(minimum, maximum);
}

void IntegerCheckbox::SetState(bool checked, std::int32_t value)
{
    checkBox_.SetValue(checked ? 1 : 0);
    field_.SetValue(value);
}

bool IntegerCheckbox::IsValueInRange(std::int32_t minimum, std::int32_t maximum)
{
    // Tested first, so the answer for an empty field does not depend on how the parser reads it.
    if (field_.GetLength() == 0)
        return false;
    std::int32_t value = 0;
    bool valid = false;
    field_.ParseValue(&value, &valid);
    // Both bounds are allowed: 1 to 10 accepts 1 and 10. They come from this call, not from the
    // range given to the constructor.
    return valid && minimum <= value && value <= maximum;
}
