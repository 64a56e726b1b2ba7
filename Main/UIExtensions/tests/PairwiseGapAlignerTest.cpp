#include "Main/UIExtensions/PairwiseGapAligner.h"

#include "Main/UIExtensions/CountedBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t kGapCode = 0x10;

std::vector<std::uint8_t> RandomBases(std::size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bases(length);
    for (auto& base : bases)
        base = std::uint8_t(1u << (random() % 4));
    return bases;
}

// The bases with one base in every `every` taken out of [from, from + span): the copy runs ahead
// of the original by one column more at each of those places. With `every` 1 the whole stretch
// goes at once, as when one contig holds a run of gap columns the other lacks.
std::vector<std::uint8_t> Thinned(const std::vector<std::uint8_t>& bases, std::size_t every, std::size_t span,
                                  std::size_t from)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < bases.size(); ++i)
        if (i < from || i >= from + span || (i - from) % every != every - 1)
            out.push_back(bases[i]);
    return out;
}

// The item's columns after the gap columns of its list (largest position first, as the join
// applies them).
std::vector<std::uint8_t> WithGaps(std::vector<std::uint8_t> bases, const std::int32_t* list)
{
    for (std::int32_t k = 1; k <= list[0]; ++k)
        bases.insert(bases.begin() + list[k], kGapCode);
    return bases;
}

struct Drift {
    const char* name;
    bool xThinned;  // which item lost the bases
    std::size_t every;
    std::size_t span;
    std::size_t from;
};

}  // namespace

// Two contigs that grew apart over a long overlap differ by many gap columns; the join's aligner
// must still lay every base of one over the same base of the other, however far the drift runs.
TEST(PairwiseGapAligner, LaysEveryBaseOverItsMateWhateverTheDrift)
{
    // A drift that comes at once leaves the narrow band's best path free of the band's edge, in
    // bases that do not belong together after the drift.
    const Drift drifts[] = {
        {"X lost 10 bases (inside the first band)", true, 50, 500, 0},
        {"X lost 60 bases (beyond the first band)", true, 25, 1500, 0},
        {"Y lost 80 bases (beyond the first band)", false, 20, 1600, 0},
        {"X lost 40 bases at once in the middle", true, 1, 40, 800},
        {"Y lost 40 bases at once in the middle", false, 1, 40, 800},
        {"Y lost 40 bases within 80 in the middle", false, 2, 80, 800},
    };
    const std::vector<std::uint8_t> full = RandomBases(2400, 11);
    for (const Drift& drift : drifts) {
        SCOPED_TRACE(drift.name);
        const std::vector<std::uint8_t> thin = Thinned(full, drift.every, drift.span, drift.from);
        const std::vector<std::uint8_t>& x = drift.xThinned ? thin : full;
        const std::vector<std::uint8_t>& y = drift.xThinned ? full : thin;
        auto* xList = static_cast<std::int32_t*>(AllocCountedBuffer(4010 * sizeof(std::int32_t), true));
        auto* yList = static_cast<std::int32_t*>(AllocCountedBuffer(4010 * sizeof(std::int32_t), true));
        ASSERT_EQ(PairwiseGapAligner(x.data(), std::int32_t(x.size()), xList, y.data(), std::int32_t(y.size()), 0, yList), 0);

        const std::int32_t lost = std::int32_t(full.size() - thin.size());
        EXPECT_EQ((drift.xThinned ? xList : yList)[0], lost) << "one gap column for each lost base";
        EXPECT_EQ((drift.xThinned ? yList : xList)[0], 0) << "nothing for the item that kept its bases";
        const std::vector<std::uint8_t> xColumns = WithGaps(x, xList);
        const std::vector<std::uint8_t> yColumns = WithGaps(y, yList);
        std::size_t mismatches = 0;
        for (std::size_t c = 0; c < std::min(xColumns.size(), yColumns.size()); ++c)
            mismatches += (xColumns[c] & 0x0F) != (yColumns[c] & 0x0F) && xColumns[c] != kGapCode && yColumns[c] != kGapCode;
        EXPECT_EQ(mismatches, 0u);
        FreeCountedBuffer(xList);
        FreeCountedBuffer(yList);
    }
}
