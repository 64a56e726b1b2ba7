// The colour picker: asks for one colour, shown as its red, green and blue parts (0 to 65535)
// in three fields of a modal dialog with OK and Cancel.
//
// The responder answers "color picker" first: "cancel", or three numbers "65535 0 0". Without
// an answer the dialog takes its events from the queue (type into the fields, Return or a click
// on OK confirms, Escape or Cancel cancels). A field that does not hold a whole number from 0 to
// 65535 keeps the dialog open: the machine beeps and the field's text is selected.
#pragma once

#include "Platform/QuickdrawTypes.h"

// True when the user confirmed; outColor then holds the colour (it is left alone otherwise).
// where is the dialog's top-left corner in global coordinates, or (0, 0) to centre it.
Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor);
