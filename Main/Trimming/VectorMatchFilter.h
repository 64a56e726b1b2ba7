// A fast way to the answer of the vector end scan (LocateVectorEndInCodes) when it is "no match",
// which is the answer for almost every read and vector of a screen.
//
// Why it is exact: every step of the scan's alignment costs at least 7 unless the two codes share
// a base (a mismatch costs 7, a left-out base 13 more), so its cost at an end position is at least
// 7 times the unit edit distance in which sharing codes count as equal. That distance, computed
// bit-parallel for every end position at once, bounds every position's value from below; when no
// position could pass the scan's threshold, the scan would answer -1 and is not run. Otherwise the
// scan runs over the read up to the highest position that could pass (its scores there depend only
// on the bases before), so the answers are always the scan's own.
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
    // The highest end position whose bound lets it pass the scan's threshold, or -1 for none.
    std::int32_t HighestPossibleEnd(const std::vector<std::uint8_t>& read, std::int32_t firstEnd,
                                    std::int32_t exactOnlyLimit, std::int32_t percent) const;

private:
    std::vector<std::uint8_t> fCodes;
    std::int32_t fBlocks = 0;
    std::array<std::vector<std::uint64_t>, 16> fMatches; // per read code (low four bits), per block
};

// The highest edit distance an end position may have and still pass the scan's threshold (-1: the
// position cannot pass), for a flank of `length` codes: what LocateEnd's bound works out to.
std::int64_t PassingDistanceLimit(std::int32_t end, std::int32_t length, std::int32_t firstEnd,
                                  std::int32_t exactOnlyLimit, std::int32_t percent);

// Many flanks against one read in a single pass. Each flank sits in the top bits of its own lane
// of one to four 64-bit words (the bits below match every code, which leaves the distances as they
// are), so all flanks of a width take the same steps and the loop over them runs without branches.
class FlankBatch {
public:
    explicit FlankBatch(const std::vector<const PreparedVectorFlank*>& flanks);
    // For every flank, in the order given: HighestPossibleEnd over the read.
    void HighestPossibleEnds(const std::vector<std::uint8_t>& read, std::int32_t firstEnd, std::int32_t exactOnlyLimit,
                             std::int32_t percent, std::vector<std::int32_t>& out) const;

private:
    struct Group {
        std::vector<std::size_t> flanks;     // indexes into fFlanks
        std::vector<std::uint64_t> matches;  // [code 0..15][lane][word]
    };
    template <int Words>
    void RunGroup(const Group& group, const std::vector<std::uint8_t>& read, std::int32_t firstEnd,
                  std::int32_t exactOnlyLimit, std::int32_t percent, std::vector<std::int32_t>& out) const;

    std::vector<const PreparedVectorFlank*> fFlanks;
    Group fGroups[4]; // by words a lane: 1 to 4
};
