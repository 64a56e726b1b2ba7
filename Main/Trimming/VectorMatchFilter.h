// A fast way to the answer of the vector end scan (LocateVectorEndInCodes) when it is "no match",
// which is the answer for almost every read and vector of a screen.
//
// Why it is exact: every step of the scan's alignment costs at least 7 unless the two codes share
// a base (a mismatch costs 7, a left-out base 13 more), so its cost at an end position is at least
// 7 times the unit edit distance in which sharing codes count as equal. That distance, computed
// bit-parallel for every end position at once, bounds every position's value from below; when no
// position could pass the scan's threshold, the scan would answer -1 and is not run. Otherwise the
// scan runs as it is, so the answers are always the scan's own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class PreparedVectorFlank {
public:
    // At most 255 codes are used, as the scan uses them.
    explicit PreparedVectorFlank(std::vector<std::uint8_t> codes);

    const std::vector<std::uint8_t>& Codes() const { return fCodes; }
    std::int32_t Length() const { return std::int32_t(fCodes.size()); }

    // The unit edit distance of the whole flank ending at each read position, the flank's start
    // free to hang over the read's start (as the scan allows); sharing codes count as equal.
    void EditDistances(const std::uint8_t* read, std::int32_t readLength, std::vector<std::int32_t>& out) const;

    // LocateVectorEndInCodes' answer, without running it when the bound excludes every position.
    std::int32_t LocateEnd(const std::vector<std::uint8_t>& read, std::int32_t firstEnd, std::int32_t exactOnlyLimit,
                           std::int32_t percent) const;

private:
    std::vector<std::uint8_t> fCodes;
    std::int32_t fBlocks = 0;
    std::array<std::vector<std::uint64_t>, 16> fMatches; // per read code (low four bits), per block
};
