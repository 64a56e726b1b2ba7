/*
 * Clips the asked columns to the item's bases, reads the codes and confidences of that stretch and
 * hands them to the bar drawing.
 */
#include "Main/ContigModel/ItemConfidenceBars.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <algorithm>
#include <vector>

void DrawConfidenceBars(ConfidenceBarLayout& layout, CPersistentAlignment& item, std::int32_t first, std::int32_t last)
{
    const auto [baseFirst, baseLast] = item.GetBaseRange(true);
    if (last < first || baseLast < baseFirst || last < baseFirst || first > baseLast)
        return;
    // Columns 10 to 20 over bases at 13 to 40 give from 13, to 20 and a count of 8; x then moves
    // right by 3 cells.
    const std::int32_t from = std::max(first, baseFirst), to = std::min(last, baseLast);
    const std::int32_t count = to - from + 1;
    const std::int32_t start = from - item.GetData()->GetOffset();
    // Every redraw of a base row comes here: the two buffers are kept and only grow.
    static std::vector<std::uint8_t> confidences, codes;
    // Both buffers grow together, so the size of one stands for both.
    if (confidences.size() < std::size_t(count)) {
        confidences.resize(std::size_t(count));
        codes.resize(std::size_t(count));
    }
    item.GetData()->ReadConfidences(start, count, confidences.data(), false);
    (void)item.GetData()->ReadBases(codes.data(), start, count, false);
    layout.x += (from - first) * layout.cellWidth;
    DrawConfidenceBarRun(layout, codes.data(), confidences.data(), count);
}
