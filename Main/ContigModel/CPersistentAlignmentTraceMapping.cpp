// Mapping between an item's bases and the calls of its original data through their trace peaks:
// which call stands at, before or after a base, and which base at, before or after a call.
//
// Calls are in trace order (peaks ascending); the item's bases are in its own order, whose peaks
// ascend for a forward item and descend for a reversed one. "Before" and "after" of a call are in
// trace order, of a base in the item's order. A base or call with nothing on that side gives -1,
// as does every question about an item without trace positions or original calls.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/COriginalData.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The original calls' peaks, empty when the item has no trace positions or no original data.
std::vector<std::uint16_t> CalledPeaks(CPersistentAlignmentData& data)
{
    if (!data.HasTracePositions())
        return {};
    COriginalData* original = data.GetOriginalData();
    return original ? original->ReadCalledPositions() : std::vector<std::uint16_t>{};
}

} // namespace

std::int32_t CPersistentAlignment::ItemToOriginalBefore(std::int32_t index, bool untrimmed)
{
    const std::vector<std::uint16_t> called = CalledPeaks(*fData);
    const std::int32_t nearest = called.empty() ? -1 : fData->FindOriginalBaseIndex(index, untrimmed);
    if (nearest < 0)
        return -1;
    const std::uint16_t peak = fData->GetTracePositionAt(index, untrimmed);
    return called[std::size_t(nearest)] > peak ? nearest - 1 : nearest;
}

std::int32_t CPersistentAlignment::ItemToOriginalAfter(std::int32_t index, bool untrimmed)
{
    const std::vector<std::uint16_t> called = CalledPeaks(*fData);
    const std::int32_t nearest = called.empty() ? -1 : fData->FindOriginalBaseIndex(index, untrimmed);
    if (nearest < 0)
        return -1;
    const std::uint16_t peak = fData->GetTracePositionAt(index, untrimmed);
    const std::int32_t after = called[std::size_t(nearest)] < peak ? nearest + 1 : nearest;
    return after < std::int32_t(called.size()) ? after : -1;
}

std::int32_t CPersistentAlignment::OriginalToItemNearest(std::int32_t originalIndex, bool untrimmed)
{
    const std::vector<std::uint16_t> called = CalledPeaks(*fData);
    if (originalIndex < 0 || originalIndex >= std::int32_t(called.size()))
        return -1;
    const std::int32_t count = fData->GetLength(untrimmed);
    if (count <= 0)
        return -1;
    const bool reversed = fData->IsComplemented();
    std::vector<std::uint16_t> peaks(std::size_t(count), 0);
    fData->ReadTracePositions(peaks.data(), 0, count, untrimmed);
    // Searched ascending: a reversed item's peaks are turned round and the answer turned back.
    std::vector<std::uint16_t> ascending = peaks;
    if (reversed)
        std::reverse(ascending.begin(), ascending.end());
    const std::int32_t goal = called[std::size_t(originalIndex)];
    std::int32_t middle = 0;
    if (ascending.front() < goal) {
        middle = count - 1;
        if (ascending.back() > goal) {
            middle = 0;
            std::int32_t low = 0;
            std::int32_t high = count - 1;
            while (low + 1 < high) {
                middle = (low + high) / 2;
                if (ascending[std::size_t(middle)] == goal)
                    break;
                if (ascending[std::size_t(middle)] < goal)
                    low = middle;
                else
                    high = middle;
            }
        }
    }
    const std::int32_t candidate = reversed ? count - 1 - middle : middle;
    const std::int32_t value = peaks[std::size_t(candidate)];
    if (value == goal)
        return candidate;
    // The neighbour on the goal's side of the candidate, in the item's own order.
    const bool goalLater = goal > value;
    const std::int32_t neighbour = goalLater != reversed ? candidate + 1 : candidate - 1;
    if (neighbour >= 0 && neighbour < count &&
        std::abs(std::int32_t(peaks[std::size_t(neighbour)]) - goal) < std::abs(value - goal))
        return neighbour;
    return candidate;
}

std::int32_t CPersistentAlignment::OriginalToItemBefore(std::int32_t originalIndex, bool untrimmed)
{
    const std::int32_t nearest = OriginalToItemNearest(originalIndex, untrimmed);
    if (nearest < 0)
        return -1;
    const std::int32_t peak = fData->GetTracePositionAt(nearest, untrimmed);
    const std::int32_t goal = CalledPeaks(*fData)[std::size_t(originalIndex)];
    const bool pastGoal = fData->IsComplemented() ? peak < goal : peak > goal;
    const std::int32_t before = pastGoal ? nearest - 1 : nearest;
    return before < fData->GetLength(untrimmed) ? std::max(before, -1) : -1;
}

std::int32_t CPersistentAlignment::OriginalToItemAfter(std::int32_t originalIndex, bool untrimmed)
{
    const std::int32_t nearest = OriginalToItemNearest(originalIndex, untrimmed);
    if (nearest < 0)
        return -1;
    const std::int32_t peak = fData->GetTracePositionAt(nearest, untrimmed);
    const std::int32_t goal = CalledPeaks(*fData)[std::size_t(originalIndex)];
    const bool shortOfGoal = fData->IsComplemented() ? peak > goal : peak < goal;
    const std::int32_t after = shortOfGoal ? nearest + 1 : nearest;
    return after < fData->GetLength(untrimmed) ? after : -1;
}
