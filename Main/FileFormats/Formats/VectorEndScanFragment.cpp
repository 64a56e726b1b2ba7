// The vector end scan over a fragment's kept bases (see the header).
#include "Main/FileFormats/Formats/VectorEndScanFragment.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Exchange/VectorEndScan.h"

#include <algorithm>
#include <new>

// False means only that memory ran out. Bases that cannot be read give true with outPosition at
// -1, so callers must look at both.
bool LocateVectorEnd(CPersistentAlignmentData& fragment, std::int32_t windowLength, const std::uint8_t* vector,
                     std::int32_t vectorLength, std::int32_t firstEnd, std::int32_t exactOnlyLimit,
                     std::int32_t similarityPercent, std::int32_t& outPosition)
{
    outPosition = -1;
    try {
        const std::int32_t kept = fragment.GetLength(false);
        std::int32_t window = std::clamp(windowLength, 0, kept);
        // Five more bases are scanned only if more than five remain beyond the window: with a
        // window of 50, 56 kept bases give 55, while 55 kept bases leave it at 50.
        if (kept - window > 5)
            window += 5;
        std::vector<std::uint8_t> read(std::size_t(std::max(0, window)));
        if (window > 0 && !fragment.ReadBases(read.data(), 0, window, false))
            return true;
        std::vector<std::uint8_t> codes(vector, vector + std::max(0, vectorLength));
        outPosition = LocateVectorEndInCodes(read, codes, firstEnd, exactOnlyLimit, similarityPercent);
        return true;
    } catch (const std::bad_alloc&) {
        outPosition = -1;
        return false;
    }
}
