// Help tags on controls: the text a control shows when the mouse rests on it.
#pragma once

#include "Platform/UI/Controls.h"

#include <string>

// text is Mac OS Roman; it becomes the tag's only content (no extended content), on the default
// side, with no hot rectangle. An empty text still sets an (empty) tag. Answers the platform's
// result.
OSStatus SetControlHelpTag(ControlHandle control, const std::string& text);
OSStatus SetControlHelpTag(ControlHandle control, ConstStr255Param text);
