// The confidence bars of one item's bases over a stretch of its contig's columns, as the contig
// editor's base rows draw them behind the letters (the bar geometry is ConfidenceBarLayout's).
#pragma once

#include "Main/Features/ConfidenceBars.h"

#include <cstdint>

class CPersistentAlignment;

// Draws the bars of the item's bases in the columns first to last (contig coordinates, both
// included), layout.x being the left edge of column first's cell: columns outside the item's bases
// draw nothing and only move the bars along. Nothing is drawn when the two do not meet.
void DrawConfidenceBars(ConfidenceBarLayout& layout, CPersistentAlignment& item, std::int32_t first, std::int32_t last);
