// The bit-parallel lower bound of the vector end scan (see the header).
#include "Main/Trimming/VectorMatchFilter.h"

#include "Main/FileFormats/Exchange/VectorEndScan.h"

#include <algorithm>

PreparedVectorFlank::PreparedVectorFlank(std::vector<std::uint8_t> codes) : fCodes(std::move(codes))
{
    if (fCodes.size() > 255)
        fCodes.resize(255);
    const auto length = static_cast<std::int32_t>(fCodes.size());
    fBlocks = (length + 63) / 64;
    for (int readCode = 0; readCode < 16; ++readCode) {
        std::vector<std::uint64_t>& blocks = fMatches[std::size_t(readCode)];
        blocks.assign(std::size_t(fBlocks), 0);
        for (std::int32_t v = 0; v < length; ++v) {
            const int vectorCode = fCodes[std::size_t(v)] & 0x0F;
            if (vectorCode == readCode || (vectorCode & readCode) != 0)
                blocks[std::size_t(v / 64)] |= std::uint64_t(1) << (v % 64);
        }
    }
}

// Myers' bit-vector edit distance in blocks of 64 rows. The first column is all zeros (the flank
// may start before the read) and so is the first row (the flank may start anywhere in the read).
void PreparedVectorFlank::EditDistances(const std::uint8_t* read, std::int32_t readLength,
                                        std::vector<std::int32_t>& out) const
{
    out.assign(std::size_t(std::max(0, readLength)), 0);
    if (fBlocks == 0)
        return;
    std::vector<std::uint64_t> positive(std::size_t(fBlocks), 0);
    std::vector<std::uint64_t> negative(std::size_t(fBlocks), 0);
    const std::int32_t lastRow = (Length() - 1) % 64;
    std::int32_t score = 0;
    for (std::int32_t r = 0; r < readLength; ++r) {
        const std::vector<std::uint64_t>& matches = fMatches[read[r] & 0x0F];
        int carry = 0; // the horizontal difference entering the block from the row above
        for (std::int32_t b = 0; b < fBlocks; ++b) {
            const std::uint64_t pv = positive[std::size_t(b)];
            const std::uint64_t mv = negative[std::size_t(b)];
            std::uint64_t eq = matches[std::size_t(b)];
            const std::uint64_t xv = eq | mv;
            if (carry < 0)
                eq |= 1;
            const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
            std::uint64_t ph = mv | ~(xh | pv);
            std::uint64_t mh = pv & xh;
            const std::uint64_t high = std::uint64_t(1) << (b == fBlocks - 1 ? lastRow : 63);
            const int out = (ph & high) ? 1 : (mh & high) ? -1 : 0;
            ph <<= 1;
            mh <<= 1;
            if (carry < 0)
                mh |= 1;
            else if (carry > 0)
                ph |= 1;
            positive[std::size_t(b)] = mh | ~(xv | ph);
            negative[std::size_t(b)] = ph & xv;
            carry = out;
        }
        score += carry;
        out[std::size_t(r)] = score;
    }
}

std::int32_t PreparedVectorFlank::LocateEnd(const std::vector<std::uint8_t>& read, std::int32_t firstEnd,
                                            std::int32_t exactOnlyLimit, std::int32_t percent) const
{
    const auto readLength = static_cast<std::int32_t>(read.size());
    const std::int32_t length = Length();
    if (readLength == 0 || length == 0)
        return -1;
    const std::int32_t threshold = length * (100 - std::clamp(percent, 0, 100)) * 7 / 100;
    thread_local std::vector<std::int32_t> distances;
    EditDistances(read.data(), readLength, distances);
    bool possible = false;
    for (std::int32_t e = readLength - 1; e >= std::max(0, firstEnd - 1) && !possible; --e) {
        const std::int64_t bound = 7 * std::int64_t(distances[std::size_t(e)]);
        if (e > exactOnlyLimit)
            possible = ((e > 0 && e < length) ? bound * length / e : bound) <= threshold;
        else
            possible = bound == 0;
    }
    if (!possible)
        return -1;
    return LocateVectorEndInCodes(read, fCodes, firstEnd, exactOnlyLimit, percent);
}
