// The bit-parallel lower bound of the vector end scan (see the header).
#include "Main/Trimming/VectorMatchFilter.h"

#include "Main/FileFormats/Exchange/VectorEndScan.h"

#include <algorithm>

// Finds, without running the full vector end scan, the highest read position at which a flank
// could still end within the scan's limit. A flank is first turned into match bits per read code;
// a column update then walks the read and yields an edit distance at each position, which
// PassingDistanceLimit judges. PreparedVectorFlank does this for one flank, FlankBatch for many in
// one pass over the read, and both must apply the same recurrence and limits to agree. LocateEnd
// then runs the real scan on the read cut off after that position.
PreparedVectorFlank::PreparedVectorFlank(std::vector<std::uint8_t> codes) : fCodes(std::move(codes))
{
    // The cap also bounds the width: 255 codes need at most four 64-bit words, which is the number
    // of groups FlankBatch has.
    if (fCodes.size() > 255)
        fCodes.resize(255);
    const auto length = static_cast<std::int32_t>(fCodes.size());
    fBlocks = (length + 63) / 64;
    for (int readCode = 0; readCode < 16; ++readCode) {
        std::vector<std::uint64_t>& blocks = fMatches[std::size_t(readCode)];
        blocks.assign(std::size_t(fBlocks), 0);
        for (std::int32_t v = 0; v < length; ++v) {
            const int vectorCode = fCodes[std::size_t(v)] & 0x0F;
            // The equality test matters for code 0, which shares no bit with anything: 0 matches 0
            // only through it. Otherwise one common bit is enough, so 5 matches 1 and 4 but not 2.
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
    // These hold the vertical differences (+1 and -1) between neighbouring rows. They start at 0,
    // not at all ones, because the first column is all zeros.
    std::vector<std::uint64_t> positive(std::size_t(fBlocks), 0);
    std::vector<std::uint64_t> negative(std::size_t(fBlocks), 0);
    // Bit of the flank's last row in the last block: with 70 codes that is row 69, bit 5 of block
    // 1.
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
            // A -1 coming from the block above acts like a match in this block's lowest row. It is
            // added only after xv is taken, which needs the unchanged match bits.
            if (carry < 0)
                eq |= 1;
            // The addition carries a match upwards through a run of rows whose vertical difference
            // is +1, which settles 64 rows in one step.
            const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
            std::uint64_t ph = mv | ~(xh | pv);
            std::uint64_t mh = pv & xh;
            // Inner blocks hand on the difference at bit 63, the last one that at the flank's last
            // row. Bits above that row hold leftovers, but carries only move upwards, so they
            // never reach the score.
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
        // After the last block the carry is the change in the flank's bottom row. For a flank of
        // one code, a first read code that does not match gives 1, and a matching one after it
        // brings the score back to 0.
        score += carry;
        out[std::size_t(r)] = score;
    }
}

// Distances are never negative, so a limit of -1 excludes a position. With length 50 and percent
// 80 the threshold is 50 * 20 * 7 / 100 = 70, which from end 50 on allows 70 / 7 = 10 edits.
std::int64_t PassingDistanceLimit(std::int32_t end, std::int32_t length, std::int32_t firstEnd,
                                  std::int32_t exactOnlyLimit, std::int32_t percent)
{
    if (end < std::max(0, firstEnd - 1) || length == 0)
        return -1;
    if (end <= exactOnlyLimit)
        return 0; // only a cost of 0 counts there
    const std::int64_t threshold = std::int64_t(length) * (100 - std::clamp(percent, 0, 100)) * 7 / 100;
    // The largest d for which 7 * d * length / end, rounded down, stays within the threshold. With
    // length 50, threshold 70 and end 25 this is (71 * 25 - 1) / 350 = 5: five edits scale to 70,
    // six to 84.
    if (end > 0 && end < length) // the scan scales the cost by length / end
        return ((threshold + 1) * end - 1) / (7 * std::int64_t(length));
    return threshold / 7;
}

std::int32_t PreparedVectorFlank::HighestPossibleEnd(const std::vector<std::uint8_t>& read, std::int32_t firstEnd,
                                                     std::int32_t exactOnlyLimit, std::int32_t percent) const
{
    const auto readLength = static_cast<std::int32_t>(read.size());
    if (readLength == 0 || Length() == 0)
        return -1;
    thread_local std::vector<std::int32_t> distances;
    EditDistances(read.data(), readLength, distances);
    // Going down from the read's last position, the first one that passes is the highest, so the
    // rest need no test.
    for (std::int32_t e = readLength - 1; e >= 0; --e)
        if (distances[std::size_t(e)] <= PassingDistanceLimit(e, Length(), firstEnd, exactOnlyLimit, percent))
            return e;
    return -1;
}

// Flanks are grouped by the words they need: 64 codes go to group 0, 65 to group 1, 255 to group
// 3. Empty flanks join no group. Only the pointers are copied, so the flanks must outlive the
// batch.
FlankBatch::FlankBatch(const std::vector<const PreparedVectorFlank*>& flanks) : fFlanks(flanks)
{
    for (std::size_t k = 0; k < fFlanks.size(); ++k) {
        const std::int32_t length = fFlanks[k]->Length();
        if (length > 0)
            fGroups[(length - 1) / 64].flanks.push_back(k);
    }
    for (int g = 0; g < 4; ++g) {
        Group& group = fGroups[g];
        const int words = g + 1;
        const std::size_t lanes = group.flanks.size();
        // With the read code as the outermost index, one step reads a single unbroken run of lanes
        // * words.
        group.matches.assign(16 * lanes * std::size_t(words), 0);
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            const std::vector<std::uint8_t>& codes = fFlanks[group.flanks[lane]]->Codes();
            const int length = static_cast<int>(codes.size());
            // A flank of 70 codes in two words gets 58 padding rows: its first code is bit 58 of
            // word 0 and its last is bit 63 of word 1. The last row is thus the top bit in each
            // lane, and StepLanes needs no mask per flank.
            const int padding = 64 * words - length;
            for (int readCode = 0; readCode < 16; ++readCode) {
                std::uint64_t* bits = &group.matches[(std::size_t(readCode) * lanes + lane) * std::size_t(words)];
                // Rows below the flank match everything: with a first column and row of zeros
                // they stay 0, so the flank's first row starts from 0 as the table's first row does.
                for (int row = 0; row < padding; ++row)
                    bits[row / 64] |= std::uint64_t(1) << (row % 64);
                for (int v = 0; v < length; ++v) {
                    const int vectorCode = codes[std::size_t(v)] & 0x0F;
                    if (vectorCode == readCode || (vectorCode & readCode) != 0)
                        bits[(padding + v) / 64] |= std::uint64_t(1) << ((padding + v) % 64);
                }
            }
        }
    }
}

namespace {

// One step of the read for every lane of a group: the bit-vector column update of each lane's
// words, the score of its top row, and the highest end within its limit so far.
template <int Words>
[[gnu::always_inline]] inline void StepLanes(std::size_t lanes, const std::uint64_t* __restrict matches,
                                             std::uint64_t* __restrict positive, std::uint64_t* __restrict negative,
                                             std::int64_t* __restrict score, std::int64_t* __restrict highest,
                                             const std::int64_t* __restrict limit, std::int64_t e)
{
    for (std::size_t lane = 0; lane < lanes; ++lane) {
        std::uint64_t positiveIn = 0; // the horizontal difference entering the block: +1
        std::uint64_t negativeIn = 0; //                                              -1
        for (int b = 0; b < Words; ++b) {
            const std::size_t at = lane * Words + std::size_t(b);
            std::uint64_t eq = matches[at];
            const std::uint64_t p = positive[at];
            const std::uint64_t m = negative[at];
            const std::uint64_t xv = eq | m;
            // Must follow xv, as in EditDistances; negativeIn is 0 or 1, so it can be merged
            // without a test.
            eq |= negativeIn;
            const std::uint64_t xh = (((eq & p) + p) ^ p) | eq;
            std::uint64_t ph = m | ~(xh | p);
            std::uint64_t mh = p & xh;
            const std::uint64_t positiveOut = ph >> 63;
            const std::uint64_t negativeOut = mh >> 63;
            ph = (ph << 1) | positiveIn;
            mh = (mh << 1) | negativeIn;
            positive[at] = mh | ~(xv | ph);
            negative[at] = ph & xv;
            positiveIn = positiveOut;
            negativeIn = negativeOut;
        }
        // What left the lane's last word is the change in the flank's last row.
        score[lane] += std::int64_t(positiveIn) - std::int64_t(negativeIn);
        // Keep e when the score is within the limit, without a branch.
        const std::uint64_t over = std::uint64_t(limit[lane] - score[lane]) >> 63; // 1: above the limit
        // With limit 5, a score of 5 gives over = 0 and a mask of all ones, while 6 gives over = 1
        // and a mask of 0. A limit of -1 rejects even a score of 0.
        const std::uint64_t keep = over - 1;                                       // all ones: within
        // Since e grows from step to step, overwriting the old value leaves the highest passing
        // end.
        highest[lane] = std::int64_t((std::uint64_t(highest[lane]) & ~keep) | (std::uint64_t(e) & keep));
    }
}

using StepFunction = void (*)(std::size_t, const std::uint64_t*, std::uint64_t*, std::uint64_t*, std::int64_t*,
                              std::int64_t*, const std::int64_t*, std::int64_t);

// The same steps compiled twice: for any x86-64 processor, and with AVX2, whose four lanes a
// register double the pace where the processor has it (chosen once, at run time).
template <int Words>
void StepLanesPlain(std::size_t lanes, const std::uint64_t* matches, std::uint64_t* positive, std::uint64_t* negative,
                    std::int64_t* score, std::int64_t* highest, const std::int64_t* limit, std::int64_t e)
{
    StepLanes<Words>(lanes, matches, positive, negative, score, highest, limit, e);
}

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
// May be called only on a processor with AVX2, which ChooseStep checks. StepLanes is forced inline
// so that its body is compiled for this function's target.
template <int Words>
__attribute__((target("avx2"))) void StepLanesWide(std::size_t lanes, const std::uint64_t* matches,
                                                   std::uint64_t* positive, std::uint64_t* negative,
                                                   std::int64_t* score, std::int64_t* highest,
                                                   const std::int64_t* limit, std::int64_t e)
{
    StepLanes<Words>(lanes, matches, positive, negative, score, highest, limit, e);
}
#endif

template <int Words>
StepFunction ChooseStep()
{
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        return &StepLanesWide<Words>;
#endif
    return &StepLanesPlain<Words>;
}

} // namespace

template <int Words>
void FlankBatch::RunGroup(const Group& group, const std::vector<std::uint8_t>& read, std::int32_t firstEnd,
                          std::int32_t exactOnlyLimit, std::int32_t percent, std::vector<std::int32_t>& out) const
{
    const std::size_t lanes = group.flanks.size();
    if (lanes == 0)
        return;
    static const StepFunction step = ChooseStep<Words>();
    thread_local std::vector<std::uint64_t> positive, negative;
    thread_local std::vector<std::int64_t> score, highest, limit;
    // The buffers are shared by the calls on this thread, so the state of the previous read must
    // be cleared before each run.
    positive.assign(lanes * Words, 0);
    negative.assign(lanes * Words, 0);
    score.assign(lanes, 0);
    highest.assign(lanes, -1);
    limit.assign(lanes, 0);
    const auto readLength = static_cast<std::int32_t>(read.size());
    // From this position on every flank's limit stays the same: past the exact-only limit, past
    // the first end, and past the flank's length, where the cost is no longer scaled.
    const std::int32_t steady = std::max({64 * Words, exactOnlyLimit + 1, firstEnd});
    for (std::int32_t e = 0; e < readLength; ++e) {
        // In the two-word group, with an exact-only limit of 20, limits are worked out up to e =
        // 128; no flank there is longer than that, so the last values serve for the rest of the
        // read.
        if (e <= steady)
            for (std::size_t lane = 0; lane < lanes; ++lane)
                limit[lane] = PassingDistanceLimit(e, fFlanks[group.flanks[lane]]->Length(), firstEnd, exactOnlyLimit, percent);
        const std::uint64_t* matches = group.matches.data() + std::size_t(read[std::size_t(e)] & 0x0F) * lanes * Words;
        step(lanes, matches, positive.data(), negative.data(), score.data(), highest.data(), limit.data(), e);
    }
    // Lanes follow the order within the group, so each result is put back at its flank's index in
    // the caller's list.
    for (std::size_t lane = 0; lane < lanes; ++lane)
        out[group.flanks[lane]] = static_cast<std::int32_t>(highest[lane]);
}

void FlankBatch::HighestPossibleEnds(const std::vector<std::uint8_t>& read, std::int32_t firstEnd,
                                     std::int32_t exactOnlyLimit, std::int32_t percent,
                                     std::vector<std::int32_t>& out) const
{
    // Flanks of length 0 are in no group and keep this -1, the same answer HighestPossibleEnd
    // gives for them.
    out.assign(fFlanks.size(), -1);
    if (read.empty())
        return;
    RunGroup<1>(fGroups[0], read, firstEnd, exactOnlyLimit, percent, out);
    RunGroup<2>(fGroups[1], read, firstEnd, exactOnlyLimit, percent, out);
    RunGroup<3>(fGroups[2], read, firstEnd, exactOnlyLimit, percent, out);
    RunGroup<4>(fGroups[3], read, firstEnd, exactOnlyLimit, percent, out);
}

std::int32_t PreparedVectorFlank::LocateEnd(const std::vector<std::uint8_t>& read, std::int32_t firstEnd,
                                            std::int32_t exactOnlyLimit, std::int32_t percent) const
{
    const auto readLength = static_cast<std::int32_t>(read.size());
    const std::int32_t length = Length();
    if (readLength == 0 || length == 0)
        return -1;
    const std::int32_t highest = HighestPossibleEnd(read, firstEnd, exactOnlyLimit, percent);
    if (highest < 0)
        return -1;
    if (highest == readLength - 1)
        return LocateVectorEndInCodes(read, fCodes, firstEnd, exactOnlyLimit, percent);
    // The head includes the highest end itself: with highest = 41 the scan sees 42 codes. When the
    // highest end is the read's last position, the branch above spares this copy.
    const std::vector<std::uint8_t> head(read.begin(), read.begin() + highest + 1);
    return LocateVectorEndInCodes(head, fCodes, firstEnd, exactOnlyLimit, percent);
}
