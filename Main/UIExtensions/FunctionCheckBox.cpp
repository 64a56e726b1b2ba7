/*
 * Flips its own value on a click and then passes the new state to the stored function.
 */
#include "Main/UIExtensions/FunctionCheckBox.h"

#include "Platform/PascalStrings.h"

void FunctionCheckBox::InitFunctionCheckBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                            std::int32_t h, std::int32_t v, const std::string& title,
                                            bool initiallyChecked, std::function<void(bool)> onClick)
{
    Str255 pascal;
    StringToPascal(title, pascal);
    InitCheckBox(width, height, h, v, pascal, true, enclosure, supervisor);
    onClick_ = std::move(onClick);
    // Setting the starting state does not call the function; only DoGoodClick does.
    CControl::SetValue(initiallyChecked ? 1 : 0);
    SetTargetOnClick(true);
}

void FunctionCheckBox::DoGoodClick(short)
{
    // The value changes first, so the function already sees the new state in the box.
    CControl::SetValue(GetValue() != 0 ? 0 : 1);
    onClick_(GetValue() != 0);
}
