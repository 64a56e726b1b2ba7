// Peak indices <-> trace positions, and the repair of fragments whose indices do not fit.
#include "Main/ProjectRecords/TracePositionMapping.h"

#include <algorithm>

namespace {

// Turns the stored peak index of each base into a trace position and back, and attempts a repair
// when the indices do not fit. UpgradeTracePositions drives the upgrade: MapPeakIndicesToPositions
// runs a Mapping over the stored indices, and after a failure the caller's mapper supplies new
// indices for a second run. Mapping computes in 32 bits and stops at the first error code;
// positions are narrowed to 16 bits only after success. RebuildPeakIndices goes the other way and
// is independent of the rest.
struct Mapping {
    const std::vector<std::int16_t>& indices;
    const std::vector<std::uint16_t>& peaks;
    std::int32_t sampleCount;
    bool complemented;
    std::vector<std::int32_t> positions;

    // The position of the peak at index; 0 and the code on failure.
    std::int16_t PeakAt(std::int32_t index, std::int32_t& position) const
    {
        if (index < 0 || index >= std::int32_t(peaks.size()))
            return TraceMapping::kPeakIndexOutside;
        position = peaks[std::size_t(index)];
        // Positions count from 0, so with 1000 samples 999 passes and 1000 is refused.
        if (position >= sampleCount)
            return TraceMapping::kPeakPastTrace;
        return 0;
    }

    // Fills the span between the first and last valid index from left to right, then walks outward
    // from both ends. The span has to come first, because each outward step may build on the
    // neighbour filled just before it.
    std::int16_t Run()
    {
        const std::int32_t n = std::int32_t(indices.size());
        std::int32_t first = -1;
        std::int32_t last = -1;
        for (std::int32_t i = 0; i < n; ++i) {
            if (indices[std::size_t(i)] != -1) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        // An empty list and one holding only -1 both end here, so below this point first and last
        // name valid entries.
        if (first < 0)
            return TraceMapping::kBadIndex;
        positions.assign(std::size_t(n), 0);

        // The valid span: peaks of valid indices, interpolation between them.
        for (std::int32_t i = first; i <= last; ++i) {
            const std::int16_t index = indices[std::size_t(i)];
            if (index != -1) {
                // Index 0 is accepted only at either end of the valid span: 0, 1, 2 and 2, 1, 0
                // pass, while 3, 0, 5 fails the whole mapping.
                if (index == 0 && i != first && i != last)
                    return TraceMapping::kBadIndex;
                if (const std::int16_t code = PeakAt(index, positions[std::size_t(i)]))
                    return code;
                continue;
            }
            // The search stops at last at the latest, since that entry is valid. The base before i
            // is already placed, because i lies after first here.
            std::int32_t next = i + 1;
            while (indices[std::size_t(next)] == -1)
                ++next;
            std::int32_t nextPosition = 0;
            if (const std::int16_t code = PeakAt(indices[std::size_t(next)], nextPosition))
                return code;
            const std::int32_t previous = positions[std::size_t(i - 1)];
            // Each base takes an equal share of the gap that is left. Two bases between 100 and
            // 130 get 100 + 30 / 3 = 110, then 110 + 20 / 2 = 120.
            positions[std::size_t(i)] = previous + (nextPosition - previous) / (next - i + 1);
        }

        // Before the first valid base, walking away from it.
        const std::int32_t away = complemented ? 1 : -1;
        // Peak indices fall along a complemented fragment. If the first valid index is 4, the base
        // before it tries peak 3, or peak 5 when complemented.
        std::int32_t peak = indices[std::size_t(first)] + away;
        for (std::int32_t i = first - 1; i >= 0; --i, peak += away) {
            // Once the walk leaves the peak list it never returns, so all further bases are placed
            // by steps. Inside the list PeakAt can still fail, for a peak past the trace.
            if (peak >= 0 && peak < std::int32_t(peaks.size())) {
                if (const std::int16_t code = PeakAt(peak, positions[std::size_t(i)]))
                    return code;
            } else {
                const std::int32_t nextBase = positions[std::size_t(i + 1)];
                // Not complemented, a next base at 10 gives 4, and the one before that 0 rather
                // than -2.
                positions[std::size_t(i)] = std::max(0, complemented ? nextBase + TraceMapping::kStep
                                                                     : nextBase - TraceMapping::kStep);
            }
        }

        // After the last valid base.
        peak = indices[std::size_t(last)] - away;
        // The mirror of the walk above: after a last valid index of 4 the next base tries peak 5,
        // or peak 3 when complemented.
        for (std::int32_t i = last + 1; i < n; ++i, peak -= away) {
            if (peak >= 0 && peak < std::int32_t(peaks.size())) {
                if (const std::int16_t code = PeakAt(peak, positions[std::size_t(i)]))
                    return code;
            } else {
                const std::int32_t previous = positions[std::size_t(i - 1)];
                positions[std::size_t(i)] = std::max(0, complemented ? previous - TraceMapping::kStep
                                                                     : previous + TraceMapping::kStep);
            }
        }
        return 0;
    }
};

std::string WithName(const char* format, const std::string& name)
{
    std::string text = format;
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

} // namespace

TraceMappingResult MapPeakIndicesToPositions(const std::vector<std::int16_t>& indices,
                                             const std::vector<std::uint16_t>* peaks, std::int32_t sampleCount,
                                             bool complemented)
{
    TraceMappingResult result;
    if (!peaks) {
        result.code = TraceMapping::kNoPeakList;
        return result;
    }
    Mapping mapping{indices, *peaks, sampleCount, complemented, {}};
    result.code = mapping.Run();
    if (result.code == 0) {
        result.positions.reserve(mapping.positions.size());
        // Steps after the last valid base are not checked against the trace length and can pass 16
        // bits: 65530 + 6 = 65536 is stored as 65535.
        for (const std::int32_t position : mapping.positions)
            result.positions.push_back(static_cast<std::uint16_t>(std::clamp(position, 0, 0xFFFF)));
    }
    return result;
}

std::vector<std::int16_t> RebuildPeakIndices(const std::vector<std::uint16_t>& positions, std::int32_t trimStart,
                                             std::int32_t trimmedLength, const std::vector<std::uint16_t>& peaks,
                                             bool complemented)
{
    std::vector<std::int16_t> indices;
    const std::int32_t count = std::int32_t(peaks.size());
    // The peak cursor is kept from base to base and moves one way only. This relies on peaks in
    // rising order and on positions that rise, or fall when complemented; a base that turns back
    // behind the cursor gets -1.
    std::int32_t peak = complemented ? count - 1 : 0;
    for (std::int32_t k = 0; k < std::max(trimmedLength, 0); ++k) {
        // The sum is taken in 64 bits so that a large trim start cannot overflow; bases outside
        // the positions get -1, which keeps one index per base.
        const std::int64_t at = std::int64_t(trimStart) + k;
        if (at < 0 || at >= std::int64_t(positions.size())) {
            indices.push_back(-1);
            continue;
        }
        const std::uint16_t position = positions[std::size_t(at)];
        if (complemented) {
            while (peak >= 0 && peaks[std::size_t(peak)] > position)
                --peak;
        } else {
            while (peak < count && peaks[std::size_t(peak)] < position)
                ++peak;
        }
        // With peaks 10, 20, 30, the positions 10, 25, 30 give 0, -1, 2. The cursor stays on a
        // matched peak, so a repeated position gets the same index again. Indices above 0x7FFF
        // would not fit the 16-bit result and count as not found.
        const bool found = peak >= 0 && peak < count && peaks[std::size_t(peak)] == position && peak <= 0x7FFF;
        indices.push_back(found ? std::int16_t(peak) : std::int16_t(-1));
    }
    return indices;
}

void UpgradeTracePositions(TracePositionUpgrade& upgrade)
{
    if (upgrade.sampleCount <= 0) {
        upgrade.keepIndexBlob = true;
        return;
    }
    if (!upgrade.peaks || upgrade.peaks->empty() || upgrade.indices.empty())
        return; // the index blob is only emptied

    const TraceMappingResult first =
        MapPeakIndicesToPositions(upgrade.indices, upgrade.peaks, upgrade.sampleCount, upgrade.complemented);
    if (first.code == 0) {
        upgrade.positions = first.positions;
        return;
    }
    if (first.code == TraceMapping::kMissingInputs)
        return;

    // Repair: map the current bases onto the original calls and take the peaks from there.
    std::vector<std::uint16_t> map(upgrade.indices.size(), 0xFFFF);
    // Without a mapper the map stays all 0xFFFF, the second mapping finds no valid index, and
    // positions remains unset.
    const bool mapped = upgrade.mapEditedToOriginal && upgrade.mapEditedToOriginal(map);
    std::vector<std::int16_t> repairedIndices;
    repairedIndices.reserve(map.size());
    // 0xFFFF becomes -1 for no peak; other entries are cut to 15 bits, so none of them can turn
    // negative.
    for (const std::uint16_t entry : map)
        repairedIndices.push_back(entry == 0xFFFF ? std::int16_t(-1) : std::int16_t(entry & 0x7FFF));
    const TraceMappingResult repaired =
        MapPeakIndicesToPositions(repairedIndices, upgrade.peaks, upgrade.sampleCount, upgrade.complemented);
    // The notice below is set whether or not this second mapping succeeds, and an error notice
    // reports the code of the first one.
    if (repaired.code == 0)
        upgrade.positions = repaired.positions;

    if (mapped) {
        upgrade.notice = WithName("Fragment(%s): Chromatogram anomaly detected and repaired. Please review this "
                                  "fragment.", upgrade.itemName);
    } else if (first.code == TraceMapping::kBadIndex) {
        upgrade.notice = WithName("Fragment(%s): Some original data was bad. Some or all of this fragment may need "
                                  "to be reverted.", upgrade.itemName);
    } else if (first.code == TraceMapping::kMissingData) {
        upgrade.notice = WithName("Fragment(%s): Some original data was missing. Some or all of this fragment may "
                                  "need to be reverted.", upgrade.itemName);
    } else {
        upgrade.notice = WithName("Fragment(%s): Some original data contained an error. Some or all of this "
                                  "fragment may need to be reverted. Error(%d)", upgrade.itemName);
        upgrade.notice.replace(upgrade.notice.find("%d"), 2, std::to_string(first.code));
    }
}
