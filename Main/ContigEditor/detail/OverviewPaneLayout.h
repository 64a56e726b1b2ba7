// The margin around the overview's rows, which the layout, the drawing and the mouse all measure
// from (internal to the contig editor).
#pragma once

#include "Platform/MacTypes.h"

namespace ContigEditorDetail {

inline constexpr SInt16 kOverviewMargin = 10;

} // namespace ContigEditorDetail
