// Trace lanes and their simple queries.
#include "Model/TraceContainer.h"

#include "Utilities/Assert.h"

#include <algorithm>

namespace HXModel {

// Treats the four lanes as one signal that is only as long as its shortest lane. An empty lane
// thus makes both empty() true and size() 0, and maxTraceAt() stops at that length, while max()
// reads each lane to its own end.
bool TraceContainer::empty() const
{
    return std::any_of(lanes.begin(), lanes.end(), [](Lane const& lane) { return lane.empty(); });
}

std::size_t TraceContainer::size() const
{
    std::size_t shortest = lanes[0].size();
    for (Lane const& lane : lanes)
        shortest = std::min(shortest, lane.size());
    return shortest;
}

void TraceContainer::clear()
{
    for (Lane& lane : lanes)
        lane.clear();
}

TraceContainer::Lane const& TraceContainer::getTrace(TraceLaneID lane, bool asStored) const
{
    int const number = static_cast<int>(lane);
    HXASSERT(number >= 0 && number <= 3, "Invalid TraceLaneID");
    if (asStored)
        return lanes.at(static_cast<std::size_t>(number));
    // A swaps with T and C with G, so TraceLaneC (1) gives lane 2; T takes the default.
    switch (number) {
    case TraceLaneA: return lanes[TraceLaneT];
    case TraceLaneC: return lanes[TraceLaneG];
    case TraceLaneG: return lanes[TraceLaneC];
    default: return lanes[TraceLaneA];
    }
}

unsigned short TraceContainer::maxTraceAt(int peakIndex) const
{
    HXASSERT(peakIndex >= 0, "peakIndex out of Range");
    // Without the sign test a negative index, huge once cast, would return 0 here and not reach
    // at(), which throws.
    if (peakIndex >= 0 && static_cast<std::size_t>(peakIndex) >= size())
        return 0;
    unsigned short highest = 0;
    for (Lane const& lane : lanes)
        highest = std::max(highest, lane.at(static_cast<std::size_t>(peakIndex)));
    return highest;
}

unsigned short TraceContainer::max() const
{
    unsigned short highest = 0;
    // An empty lane has no largest element to dereference.
    for (Lane const& lane : lanes)
        if (!lane.empty())
            highest = std::max(highest, *std::max_element(lane.begin(), lane.end()));
    return highest;
}

} // namespace HXModel
