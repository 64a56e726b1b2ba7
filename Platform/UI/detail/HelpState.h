// Internal to Platform/UI: the control manager drops a control's help tag when the control goes.
#pragma once

#include "Platform/UI/Controls.h"

namespace Platform::detail {

void ForgetControlHelp(ControlHandle control);

}  // namespace Platform::detail
