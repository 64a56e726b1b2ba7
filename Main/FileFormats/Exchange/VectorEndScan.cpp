// The vector end scan (see the header).
#include "Main/FileFormats/Exchange/VectorEndScan.h"

#include <algorithm>

namespace {

// Finds where a vector ends in a read by dynamic programming, one row per read base and one column
// per vector base. LocateVectorEndInCodes owns the buffers and has ScoreVectorAlignment fill one
// cost per read position. It then walks those costs from the 3' end down and keeps a position only
// if its cost stays within the threshold.
constexpr std::int16_t kGapCost = 13;

std::int16_t MatchCost(std::uint8_t readCode, std::uint8_t vectorCode)
{
    const std::uint8_t a = readCode & 0x0F, b = vectorCode & 0x0F;
    if (a == b)
        return 0;
    // A (1) against the set A or G (5) shares a bit and costs 2; A against C (2) costs 7.
    return (a & b) ? 2 : 7;
}

} // namespace

void ScoreVectorAlignment(const std::uint8_t* read, std::int32_t readLength, std::int16_t* scores,
                          const std::uint8_t* vector, std::int32_t vectorLength, std::int16_t* rows[3])
{
    std::fill(scores, scores + readLength, std::int16_t(0));
    // Zeroed rows let the vector hang over the read's start for free: at r = 0 each column costs
    // just its own match.
    for (int row = 0; row < 3; ++row)
        std::fill(rows[row], rows[row] + vectorLength, std::int16_t(0));
    std::int16_t* current = rows[0];
    std::int16_t* previous = rows[1];
    std::int16_t* beforePrevious = rows[2];
    for (std::int32_t r = 0; r < readLength; ++r) {
        for (std::int32_t v = 0; v < vectorLength; ++v) {
            const std::int16_t m = MatchCost(read[r], vector[v]);
            if (v == 0) {
                current[v] = m;
                continue;
            }
            std::int32_t best = m + previous[v - 1];
            // Leaves out read base r - 1; the case below leaves out vector base v - 1.
            best = std::min<std::int32_t>(best, m + kGapCost + beforePrevious[v - 1]);
            if (v >= 2)
                best = std::min<std::int32_t>(best, m + kGapCost + previous[v - 2]);
            current[v] = std::int16_t(best);
        }
        scores[r] = current[vectorLength - 1];
        std::int16_t* reused = beforePrevious;
        beforePrevious = previous;
        previous = current;
        current = reused;
    }
}

std::int32_t LocateVectorEndInCodes(const std::vector<std::uint8_t>& read, const std::vector<std::uint8_t>& vector,
                                    std::int32_t firstEnd, std::int32_t exactOnlyLimit, std::int32_t percent)
{
    const std::int32_t readLength = std::int32_t(read.size());
    const std::int32_t vectorLength = std::int32_t(std::min<std::size_t>(vector.size(), 255));
    if (readLength == 0 || vectorLength == 0)
        return -1;
    percent = std::clamp(percent, 0, 100);
    // 20 codes at 80 percent allow 20 * 20 * 7 / 100 = 28, four full mismatches.
    const std::int32_t threshold = vectorLength * (100 - percent) * 7 / 100;
    std::vector<std::int16_t> scores(std::size_t(readLength), 0);
    std::vector<std::int16_t> rowStore(3 * std::size_t(vectorLength), 0);
    std::int16_t* rows[3] = {rowStore.data(), rowStore.data() + vectorLength, rowStore.data() + 2 * vectorLength};
    ScoreVectorAlignment(read.data(), readLength, scores.data(), vector.data(), vectorLength, rows);

    std::int32_t position = -1, best = 10000;
    for (std::int32_t e = readLength - 1; e >= std::max(0, firstEnd - 1); --e) {
        const std::int32_t score = scores[std::size_t(e)];
        if (e > exactOnlyLimit) {
            // Near the read's start only part of the vector was compared, so the cost is scaled
            // up: 7 at e = 10 with 20 codes counts as 14. Position 0 stays unscaled, as it would
            // divide by zero.
            const std::int32_t value = (e > 0 && e < vectorLength) ? score * vectorLength / e : score;
            if (value < best) {
                best = value;
                position = e;
            }
        } else if (score == 0 && best > threshold) {
            // Reached only while nothing nearer the 3' end has passed; the 0 then shuts out the
            // remaining positions.
            best = 0;
            position = e;
        }
    }
    return best > threshold ? -1 : position;
}
