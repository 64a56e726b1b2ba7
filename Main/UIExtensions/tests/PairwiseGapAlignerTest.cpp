#include "Main/UIExtensions/PairwiseGapAligner.h"

#include "Main/UIExtensions/CountedBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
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

namespace PairwiseGapAlignerPlain {

// The aligner written cell by cell from its rules over the whole rectangle of cells, each cell
// asking whether it lies in the band: what the joins' aligner must answer, gap list for gap list,
// however it keeps its table.
constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min() / 4;

std::int32_t Score(std::uint8_t a, std::uint8_t b)
{
    const std::uint8_t na = a & 0x0F;
    const std::uint8_t nb = b & 0x0F;
    if (na == 0 || nb == 0)
        return (na == 0 && nb == 0) ? 2 : -1;
    return (na & nb) ? 2 : -1;
}

struct Path {
    bool free = true;
    std::int32_t score = kNone;
    bool wholeTable = false;
    bool poorStretch = false;
    std::vector<std::int32_t> xGaps;
    std::vector<std::int32_t> yGaps;
};

Path Band(const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y, std::int32_t yStart, std::int32_t band,
          bool widest)
{
    Path path;
    const std::int32_t m = std::int32_t(x.size());
    const std::int32_t n = std::int32_t(y.size()) - yStart;
    const std::int32_t overlap = std::min(m, n);
    const std::int32_t rows = std::min(m, overlap + band);
    const std::int32_t columns = std::min(n, overlap + band);
    path.wholeTable = band >= std::max(rows, columns);
    const auto inBand = [&](std::int32_t i, std::int32_t j) {
        return i >= 0 && i <= rows && j >= 0 && j <= columns && j - i >= -band && j - i <= band;
    };
    std::vector<std::vector<std::int32_t>> score(std::size_t(rows + 1), std::vector<std::int32_t>(std::size_t(columns + 1), kNone));
    std::vector<std::vector<std::uint8_t>> how(std::size_t(rows + 1), std::vector<std::uint8_t>(std::size_t(columns + 1), 0));
    score[0][0] = 0;
    for (std::int32_t i = 0; i <= rows; ++i)
        for (std::int32_t j = 0; j <= columns; ++j) {
            if ((i == 0 && j == 0) || !inBand(i, j))
                continue;
            std::int32_t best = kNone;
            std::uint8_t move = 0;
            // Ties go to the diagonal, then to the cell above.
            if (inBand(i - 1, j - 1) && score[i - 1][j - 1] > kNone) {
                best = score[i - 1][j - 1] + Score(x[std::size_t(i - 1)], y[std::size_t(yStart + j - 1)]);
                move = 1;
            }
            if (inBand(i - 1, j) && score[i - 1][j] > kNone && score[i - 1][j] - 2 > best) {
                best = score[i - 1][j] - 2;
                move = 2;
            }
            if (inBand(i, j - 1) && score[i][j - 1] > kNone && score[i][j - 1] - 2 > best) {
                best = score[i][j - 1] - 2;
                move = 3;
            }
            score[i][j] = best;
            how[i][j] = move;
        }
    // The end: the first best cell of the last row, then of the last column.
    std::int32_t bestI = 0;
    std::int32_t bestJ = 0;
    for (std::int32_t j = 0; j <= columns; ++j)
        if (inBand(rows, j) && score[rows][j] > path.score) {
            path.score = score[rows][j];
            bestI = rows;
            bestJ = j;
        }
    for (std::int32_t i = 0; i <= rows; ++i)
        if (inBand(i, columns) && score[i][columns] > path.score) {
            path.score = score[i][columns];
            bestI = i;
            bestJ = columns;
        }
    std::vector<int> matched;
    for (std::int32_t i = bestI, j = bestJ; i > 0 || j > 0;) {
        if (!widest && !path.wholeTable && std::abs(j - i) == band) {
            path.free = false;
            return path;
        }
        const int move = how[i][j];
        matched.push_back(move == 1 && Score(x[std::size_t(i - 1)], y[std::size_t(yStart + j - 1)]) == 2);
        // A stretch of 64 path columns with fewer than 40 matching ones.
        if (matched.size() >= 64 && std::count(matched.end() - 64, matched.end(), 1) < 40)
            path.poorStretch = true;
        if (move == 1) {
            --i;
            --j;
        } else if (move == 2) {
            --i;
            path.yGaps.push_back(yStart + j);
        } else if (move == 3) {
            --j;
            path.xGaps.push_back(i);
        } else {
            break;
        }
    }
    return path;
}

// The bands from 32 columns, doubling up to 1024, as the aligner's contract describes them.
void Align(const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y, std::int32_t d,
           std::vector<std::int32_t>& xGaps, std::vector<std::int32_t>& yGaps)
{
    Path chosen;
    const std::int32_t yStart = -d;
    if (!x.empty() && std::int32_t(y.size()) - yStart > 0) {
        bool haveFree = false;
        for (std::int32_t band = 32;; band *= 2) {
            const bool widest = band >= 1024;
            Path path = Band(x, y, yStart, band, widest);
            if (path.free && haveFree && path.score <= chosen.score)
                break;
            const bool last = widest || (path.free && (path.wholeTable || !path.poorStretch));
            if (path.free || last) {
                chosen = path;
                haveFree = true;
            }
            if (last)
                break;
        }
    }
    xGaps = chosen.xGaps;
    yGaps = chosen.yGaps;
    std::sort(xGaps.rbegin(), xGaps.rend());
    std::sort(yGaps.rbegin(), yGaps.rend());
}

// A copy of the bases as a read of the same place differs: substitutions, bases lost and bases
// gained at the given rates (per thousand), some ambiguous (N) and some gap codes among them.
std::vector<std::uint8_t> Varied(const std::vector<std::uint8_t>& bases, unsigned seed, unsigned substitutions,
                                 unsigned indels, unsigned oddCodes)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> out;
    for (std::uint8_t base : bases) {
        const unsigned roll = random() % 1000;
        if (roll < indels / 2)
            continue;
        if (roll < indels)
            out.push_back(std::uint8_t(1u << (random() % 4)));
        const unsigned kind = random() % 1000;
        if (kind < oddCodes / 2)
            out.push_back(0x0F);
        else if (kind < oddCodes)
            out.push_back(0x10);
        else if (kind < oddCodes + substitutions)
            out.push_back(std::uint8_t(1u << (random() % 4)));
        else
            out.push_back(base);
    }
    return out;
}

} // namespace PairwiseGapAlignerPlain

// The aligner's gap lists are those of the plain form on pairs of every kind the joins give it:
// unrelated bases, reads of one place with errors, Ns and gap columns, overlaps shorter than the
// band and exactly as wide, X longer or shorter than Y's tail, Y's start anywhere from its first
// base to past its end, and drifts that make the band double (the joins' gap columns stay byte
// for byte what they were while the aligner keeps its table another way).
TEST(PairwiseGapAligner, GivesThePlainFormsGapLists)
{
    namespace plain = PairwiseGapAlignerPlain;
    struct Case {
        const char* name;
        std::size_t xLength;
        std::size_t yLength;
        std::int32_t d;
        bool related;       // Y's bases are X's (from Y's base -d on) as another read of them
        unsigned substitutions;
        unsigned indels;
        unsigned oddCodes;
    };
    const Case cases[] = {
        {"one base each", 1, 1, 0, false, 0, 0, 0},
        {"one base against a long Y", 1, 300, -150, false, 0, 0, 0},
        {"unrelated, shorter than the band", 20, 25, 0, false, 0, 0, 0},
        {"unrelated, as long as the band", 32, 32, 0, false, 0, 0, 0},
        {"unrelated, one past the band", 33, 40, -7, false, 0, 0, 0},
        {"unrelated reads", 600, 700, -300, false, 0, 0, 0},
        {"a read of the same place", 650, 800, -200, true, 10, 10, 0},
        {"a poor read of the same place", 650, 800, -200, true, 60, 40, 10},
        {"X inside Y", 500, 2000, -700, true, 10, 10, 5},
        {"Y's tail inside X", 2000, 900, -400, true, 10, 10, 5},
        {"Y starts at its last base", 300, 300, -299, false, 0, 0, 0},
        {"Y starts past its end", 300, 300, -300, false, 0, 0, 0},
        {"contigs with gap columns and Ns", 3000, 3500, -1200, true, 20, 30, 80},
        {"bases lost in a run", 1200, 1300, -50, true, 0, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(seed);
            const std::vector<std::uint8_t> y = RandomBases(c.yLength, seed * 7 + 1);
            std::vector<std::uint8_t> x = RandomBases(c.xLength, seed * 7 + 2);
            if (c.related) {
                const std::vector<std::uint8_t> tail(y.begin() + std::min<std::size_t>(std::size_t(-c.d), y.size()), y.end());
                x = plain::Varied(tail, seed, c.substitutions, c.indels, c.oddCodes);
                x.resize(std::min(x.size(), c.xLength));
            }
            auto* xList = static_cast<std::int32_t*>(AllocCountedBuffer(4010 * sizeof(std::int32_t), true));
            auto* yList = static_cast<std::int32_t*>(AllocCountedBuffer(4010 * sizeof(std::int32_t), true));
            ASSERT_EQ(PairwiseGapAligner(x.data(), std::int32_t(x.size()), xList, y.data(), std::int32_t(y.size()), c.d, yList), 0);
            std::vector<std::int32_t> xExpected;
            std::vector<std::int32_t> yExpected;
            plain::Align(x, y, c.d, xExpected, yExpected);
            EXPECT_EQ(std::vector<std::int32_t>(xList + 1, xList + 1 + xList[0]), xExpected);
            EXPECT_EQ(std::vector<std::int32_t>(yList + 1, yList + 1 + yList[0]), yExpected);
            FreeCountedBuffer(xList);
            FreeCountedBuffer(yList);
        }
    }
    // The drifts of the test below, which take the wider bands.
    const std::vector<std::uint8_t> full = RandomBases(2400, 11);
    for (const std::size_t every : {25u, 1u}) {
        SCOPED_TRACE(every);
        const std::vector<std::uint8_t> thin = Thinned(full, every, every == 1 ? 40 : 1500, every == 1 ? 800 : 0);
        for (const bool xThinned : {true, false}) {
            const std::vector<std::uint8_t>& x = xThinned ? thin : full;
            const std::vector<std::uint8_t>& y = xThinned ? full : thin;
            auto* xList = static_cast<std::int32_t*>(AllocCountedBuffer(4010 * sizeof(std::int32_t), true));
            auto* yList = static_cast<std::int32_t*>(AllocCountedBuffer(4010 * sizeof(std::int32_t), true));
            ASSERT_EQ(PairwiseGapAligner(x.data(), std::int32_t(x.size()), xList, y.data(), std::int32_t(y.size()), 0, yList), 0);
            std::vector<std::int32_t> xExpected;
            std::vector<std::int32_t> yExpected;
            plain::Align(x, y, 0, xExpected, yExpected);
            EXPECT_EQ(std::vector<std::int32_t>(xList + 1, xList + 1 + xList[0]), xExpected);
            EXPECT_EQ(std::vector<std::int32_t>(yList + 1, yList + 1 + yList[0]), yExpected);
            FreeCountedBuffer(xList);
            FreeCountedBuffer(yList);
        }
    }
}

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
