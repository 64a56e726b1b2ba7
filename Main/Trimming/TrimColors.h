// The colours the trimming windows draw their texts in: black, and the blue of proposed trims and
// vector names.
#pragma once

#include "Platform/UI/Quickdraw.h"

inline constexpr RGBColor kBlack{0, 0, 0};
inline constexpr RGBColor kBlue{0x0000, 0x0000, 0xDDDD};
