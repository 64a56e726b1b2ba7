// The icon view's hit test: whether a point falls on a set pixel of an icon's mask.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>

// True when the point lies on a set pixel of the mask of the 'ICN#' (32 x 32) or 'SICN' (16 x 16)
// resource drawn in the rectangle; false for any other type, a point outside the icon, or a
// resource that cannot be loaded or is too short to hold its mask.
bool IconMaskContainsPoint(std::uint32_t resourceType, std::int16_t resourceId, const Rect& rectangle, Point point);
