// Trace positions and version-1 peak indices of a fragment. Projects of kind 1 store per base not
// a trace position but the index of the base's peak in the original data's list of called-base
// peaks (-1 for none); the upgrade rebuilds positions from those indices, and storing into a
// kind-1 project rebuilds the indices from the positions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TraceMapping {
constexpr std::int16_t kMissingInputs = 10060;
constexpr std::int16_t kMissingData = 10061;
constexpr std::int16_t kBadIndex = 10065;
constexpr std::int16_t kNoPeakList = 10066;
constexpr std::int16_t kPeakIndexOutside = 10067;
constexpr std::int16_t kPeakPastTrace = 10068;
constexpr std::int32_t kStep = 6; // samples between extrapolated bases
} // namespace TraceMapping

struct TraceMappingResult {
    std::int16_t code = 0;               // 0 success, else one of the codes above
    std::vector<std::uint16_t> positions; // one per base on success
};

// Maps n peak indices to trace positions: valid indices give their peak's position, bases
// without one between two valid bases are interpolated, and bases before the first or after the
// last valid one take the neighbouring peaks and then steps of 6 samples (never below 0).
TraceMappingResult MapPeakIndicesToPositions(const std::vector<std::int16_t>& indices,
                                             const std::vector<std::uint16_t>* peaks, std::int32_t sampleCount,
                                             bool complemented);

// The version-1 peak index of each base of the trim window: the index of the peak at exactly the
// base's trace position, found by one merge walk (backward when complemented), else -1.
std::vector<std::int16_t> RebuildPeakIndices(const std::vector<std::uint16_t>& positions, std::int32_t trimStart,
                                             std::int32_t trimmedLength, const std::vector<std::uint16_t>& peaks,
                                             bool complemented);

// What the upgrade of one fragment needs and decides.
struct TracePositionUpgrade {
    // Inputs.
    std::vector<std::int16_t> indices;       // the first n stored peak indices
    const std::vector<std::uint16_t>* peaks = nullptr;
    std::int32_t sampleCount = 0;            // trace byte count / 8
    bool complemented = false;
    std::string itemName;
    // Maps the current bases onto the original called bases, one index per base (0xFFFF for
    // none), answering whether the map was made. Empty when no mapper is available.
    std::function<bool(std::vector<std::uint16_t>& map)> mapEditedToOriginal;

    // Outcome.
    bool keepIndexBlob = false;                    // nothing was done: no trace samples
    std::optional<std::vector<std::uint16_t>> positions; // the new trace positions, when any
    std::string notice;                            // the text for the notification window
};

// Runs the upgrade's trace step: the mapping, and on failure the repair through the mapper with
// the user notice. Any code other than 10060 leads to the repair.
void UpgradeTracePositions(TracePositionUpgrade& upgrade);
