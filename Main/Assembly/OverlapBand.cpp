// The band alignment of a pair around a diagonal: the cost of a base against a base, the band's
// forms (on costs and gap words, on costs with the path's steps, on costs alone, its first rows on
// 16-bit costs), the early stops that rule out an overlap failing the match test, and the match
// test itself.
#include "Main/Assembly/OverlapScoring.h"

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/VectorBuilds.h"

#include <algorithm>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <climits>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

std::int64_t OverlapCost::Cost(std::uint8_t s2Code, std::uint8_t s1Code)
{
    const std::uint8_t a = s2Code & 0x0F;
    const std::uint8_t b = s1Code & 0x0F;
    if (a == b && a != 15)
        return 0;
    if ((a & b) != 0)
        return kAmbiguous;
    return kMismatch;
}

namespace {
// The mismatches a cost holds beside its gaps, as the band's result and the match test count
// them: the cost without the gap units, in whole mismatches.
inline std::int64_t MismatchesOf(std::int64_t cost, std::int64_t gaps)
{
    return std::int64_t(std::uint64_t(cost - gaps * OverlapCost::kGapUnits) / std::uint64_t(OverlapCost::kMismatch));
}

// The most an overlap of n positions may cost and still reach the minimum match percentage P:
// 100 (n - m) >= P (n + g) allows at most ((100 - P) n - P g) / 100 mismatches m and
// (100 - P) n / P gaps g, and the cost is below 57344 (m + 1) + 0x1A000 g (the mismatch count is
// the cost without the gap units, divided by 57344 and truncated). Inactive for P <= 0.
struct PassBound {
    explicit PassBound(std::int32_t percentage)
        : active(percentage > 0), p(double(percentage)), percentage(percentage)
    {
    }
    double Cost(std::int32_t n) const
    {
        const double mismatch = double(OverlapCost::kMismatch);
        const double perGap = std::max(0.0, double(OverlapCost::kGapUnits) - mismatch * p / 100.0);
        return mismatch + mismatch * (100.0 - p) * n / 100.0 + perGap * (100.0 - p) * n / p;
    }
    // Whether a diagonal of overlap n ending at this cost and gap count passes, counted as the
    // band's result and the match test count them. Mismatches and gaps only grow along a path and
    // a longer overlap only helps, so false for a cell, taken with the longest overlap a path from
    // it can still end on, is false for every path through it.
    bool MayPass(std::int64_t cost, std::int64_t gaps, std::int64_t n) const
    {
        return 100 * (n - MismatchesOf(cost, gaps)) >= percentage * (n + gaps);
    }
    // The overlap to take for a cell of diagonal d whose own overlap is `own`, when `longest` is the
    // longest any diagonal still open reaches. A path from the cell ends on another diagonal only
    // by a gap step for each diagonal it moves, and each such step adds one to the gaps and at most
    // one to the overlap: in the test, P against 100 - P. From 50 % on that never helps, so the
    // cell's own overlap bounds every path through it; below 50 % only the longest does.
    std::int64_t OverlapThrough(std::int64_t own, std::int64_t longest) const
    {
        return percentage >= 50 ? own : longest;
    }
    bool active;
    double p;
    std::int64_t percentage;
};

// A band's answer for its chosen diagonal: where the path began (offset), the overlap, the gaps
// and the cost of the path, and its score.
inline BandAlignment ChosenAlignment(std::int32_t offset, std::int32_t overlap, std::int32_t gaps, std::int64_t cost,
                                     double score)
{
    BandAlignment result;
    result.offset = offset;
    result.overlap = overlap;
    result.gaps = gaps;
    result.mismatches = std::int32_t(MismatchesOf(cost, gaps));
    result.score = std::int32_t(score);
    return result;
}

// The overlap of diagonal d: S2 from its start (d <= 0) or S1 to its end, at most the shorter.
struct DiagonalOverlaps {
    DiagonalOverlaps(std::int32_t length1, std::int32_t length2)
        : length1(length1), length2(length2), shorter(std::min(length1, length2))
    {
    }
    std::int32_t operator()(std::int32_t d) const { return std::min(d <= 0 ? length2 + d : length1 - d, shorter); }
    std::int32_t length1, length2, shorter;
};

// Calls end(d) for the diagonals that end on row j, whose diagonals run first..last: a diagonal
// ends where S2 or S1 runs out, so on S2's last row every diagonal still inside S1, on any other
// row the one diagonal whose S1 ends there. True as soon as end(d) is.
template <typename End>
[[gnu::always_inline]] inline bool EndingDiagonals(std::int32_t j, std::int32_t first, std::int32_t last,
                                                   std::int32_t length1, std::int32_t length2, End end)
{
    if (j == length2 - 1) {
        for (std::int32_t d = first; d <= last; ++d)
            if (end(d))
                return true;
    } else if (const std::int32_t d = length1 - 1 - j; d >= first && d <= last) {
        return end(d);
    }
    return false;
}

// The band's answer among its finished diagonals: the one whose overlap is long enough with the
// best score, the first of equal scores in the order diagonalAt(k) gives them (kNoDiagonal for a
// place to pass over). Both bands choose so, whichever way they ran.
constexpr std::int32_t kNoDiagonal = std::numeric_limits<std::int32_t>::min();
struct ScoredDiagonal {
    std::int32_t diagonal = 0;
    double score = 0;
    bool found = false;
};
template <typename DiagonalAt, typename OverlapOf, typename CostOf>
[[gnu::always_inline]] inline ScoredDiagonal BestScoredDiagonal(std::int32_t count, DiagonalAt diagonalAt, OverlapOf overlapOf,
                                                                CostOf costOf, std::int32_t minimumOverlap)
{
    ScoredDiagonal best;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t d = diagonalAt(k);
        if (d == kNoDiagonal)
            continue;
        const std::int32_t overlap = overlapOf(d);
        if (overlap < minimumOverlap)
            continue;
        const double score = 10000.0 - 100.0 * double(costOf(d) >> 13) / double(overlap);
        if (score > best.score) {
            best = {d, score, true};
        }
    }
    return best;
}

// The band, kept as three rotating rows of costs and gap words, structure of arrays so that the
// inner loop compiles to vector code. A gap word holds the S1-gap count (S2 bases set against a
// gap in S1) in its low half and the S2-gap count in its high half. Rows are indexed by
// diagonal - g + 1: one always-empty cell pads each side, and cells outside a row's valid
// diagonals read as empty (cost 0, no gaps), as predecessors outside the band count.
template <typename CostT, typename GapsT, bool kGaps> struct BandRows {
    static constexpr int kHalf = int(sizeof(GapsT)) * 4; // bits of one gap count
    // 16-bit cells count units from bit 6 rather than bit 13 (WideCost).
    static constexpr int kCostShift = sizeof(CostT) == 2 ? 7 : 0;
    static constexpr GapsT kS1Gap = 1;
    static constexpr GapsT kS2Gap = GapsT(1) << kHalf;

    std::vector<CostT> cost[3];
    std::vector<GapsT> gaps[3];
    std::int32_t first[3] = {1, 1, 1};
    std::int32_t last[3] = {0, 0, 0};
    // The cost of each S1 base against one S2 code, filled for the codes S2 uses. They depend on
    // S1 alone, and a pass compares one first sequence with many second ones in a row, so they are
    // kept while S1 stays the same (filling them took a tenth of the band's time). `filledFor`
    // holds the S1 they were filled for: equal contents, not an equal address, keep them.
    std::vector<CostT> codeCosts[16];
    // The stretch of S1 each code's costs are filled for: a band that stops early reads only part
    // of S1, and the turned band's S1, the pair's second sequence, changes with every pair.
    std::int32_t codeFilledFrom[16] = {};
    std::int32_t codeFilledTo[16] = {};
    std::vector<std::uint8_t> filledFor;

    void Prepare(std::size_t width, const std::uint8_t* s1, std::int32_t length1)
    {
        for (int r = 0; r < 3; ++r) {
            cost[r].assign(width + 2, 0);
            if constexpr (kGaps)
                gaps[r].assign(width + 2, 0);
            first[r] = 1;
            last[r] = 0;
        }
        const std::size_t length = std::size_t(length1);
        if (filledFor.size() != length || !std::equal(filledFor.begin(), filledFor.end(), s1)) {
            filledFor.assign(s1, s1 + length);
            std::fill(std::begin(codeFilledFrom), std::end(codeFilledFrom), 0);
            std::fill(std::begin(codeFilledTo), std::end(codeFilledTo), 0);
        }
    }

    // The costs against `code` of S1's bases, filled at least for from..upTo - 1.
    [[gnu::always_inline]] const CostT* CostsAgainst(std::uint8_t code, const std::uint8_t* s1, std::int32_t length1,
                                                     std::int32_t from, std::int32_t upTo)
    {
        std::vector<CostT>& costs = codeCosts[code];
        std::int32_t& filledFrom = codeFilledFrom[code];
        std::int32_t& filledTo = codeFilledTo[code];
        if (from < filledFrom || upTo > filledTo) {
            if (costs.size() < std::size_t(length1))
                costs.resize(std::size_t(length1));
            // In stretches, so that a band reading S1 a few bases further each row fills them
            // on vectors rather than one at a time.
            constexpr std::int32_t kStretch = 256;
            const auto fill = [&](std::int32_t begin, std::int32_t end) {
                // OverlapCost::Cost against one code, worked out rather than looked up in a table, so
                // that the loop runs on vectors.
                const std::uint8_t a = code & 0x0F;
                const bool equalIsFree = a != 15;
                CostT* out = costs.data();
                for (std::int32_t i = begin; i < end; ++i) {
                    const std::uint8_t b = s1[i] & 0x0F;
                    out[i] = a == b && equalIsFree ? CostT(0)
                             : (a & b) != 0        ? CostT(OverlapCost::kAmbiguous >> kCostShift)
                                                   : CostT(OverlapCost::kMismatch >> kCostShift);
                }
            };
            const std::int32_t to = std::min(length1, std::max(upTo, from + kStretch));
            if (filledFrom >= filledTo || to < filledFrom || from > filledTo) {
                // Nothing filled yet, or nothing that touches the stretch asked for.
                fill(from, to);
                filledFrom = from;
                filledTo = to;
            } else {
                if (from < filledFrom)
                    fill(from, filledFrom);
                if (to > filledTo)
                    fill(filledTo, to);
                filledFrom = std::min(filledFrom, from);
                filledTo = std::max(filledTo, to);
            }
        }
        return costs.data();
    }

    // Starts row r over diagonals newFirst..newLast. Nothing needs emptying: a row's lowest
    // diagonal max(g, -j) and highest min(h, L1 - 1 - j) never rise from one row to the next, so
    // the cells below a row's range were never written since Prepare (they read as empty, as
    // predecessors outside the valid cells must), and the cells above it, left from the row three
    // before, are never read: the next row reads this one no higher than its own highest, and the
    // row after it reads one diagonal above its cells other than its highest, so no higher either.
    void Reset(int r, std::int32_t newFirst, std::int32_t newLast)
    {
        first[r] = newFirst;
        last[r] = newLast;
    }
};

// A run of cells of one row. Every cell starts from its diagonal predecessor; a gap
// predecessor replaces the choice when its cost plus the gap units is below the choice's cost, so
// ties go to the gap step, and the (j - 1, d - 1) step, examined last, wins a three-way tie.
template <bool kSkipS2, bool kSkipS1, typename CostT, typename GapsT> struct CellRun {
    // Pointers are set at the run's first cell; baseCosts are the run's table costs.
    [[gnu::always_inline]] static inline void Compute(std::int32_t count, const CostT* __restrict back1Cost, const GapsT* __restrict back1Gaps,
                        const CostT* __restrict back2Cost, const GapsT* __restrict back2Gaps,
                        const CostT* __restrict baseCosts, CostT* __restrict outCost, GapsT* __restrict outGaps)
    {
        constexpr CostT kUnits = CostT(OverlapCost::kGapUnits);
        constexpr GapsT kS1Gap = BandRows<CostT, GapsT, true>::kS1Gap;
        constexpr GapsT kS2Gap = BandRows<CostT, GapsT, true>::kS2Gap;
        // Selections by mask rather than by branch, so that the loop vectorises. The gap step is
        // taken when step < chosen, exactly when step + 1 <= chosen: the cost taken is then the
        // smaller of step + 1 and the choice (equal when step + 1 == chosen), one min instruction.
        using Mask = std::make_unsigned_t<CostT>;
        static_assert(sizeof(Mask) == sizeof(GapsT));
        for (std::int32_t k = 0; k < count; ++k) {
            CostT chosen = back1Cost[k];
            GapsT gaps = back1Gaps[k];
            if constexpr (kSkipS2) {
                const CostT step = back2Cost[k + 1] + kUnits;
                const Mask take = Mask(0) - Mask(step < chosen);
                chosen = std::min(CostT(step + 1), chosen);
                gaps = GapsT((GapsT(back2Gaps[k + 1] + kS1Gap) & take) | (gaps & ~take));
            }
            if constexpr (kSkipS1) {
                const CostT step = back1Cost[k - 1] + kUnits;
                const Mask take = Mask(0) - Mask(step < chosen);
                chosen = std::min(CostT(step + 1), chosen);
                gaps = GapsT((GapsT(back1Gaps[k - 1] + kS2Gap) & take) | (gaps & ~take));
            }
            outCost[k] = chosen + baseCosts[k];
            outGaps[k] = gaps;
        }
    }
};

template <typename CostT, typename GapsT>
[[gnu::always_inline]] inline BandAlignment AlignInBand(std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1,
                          const std::uint8_t* s2, std::int32_t length2, std::int32_t minimumOverlap,
                          const PassBound& bound)
{
    using Rows = BandRows<CostT, GapsT, true>;
    thread_local Rows rows; // reused between the comparisons of one thread
    const std::int32_t width = h - g + 1;
    const std::int32_t firstRow = std::max(0, -h);
    const std::int32_t lastRow = std::min(length2 - 1, length1 - 1 - g);
    rows.Prepare(std::size_t(width), s1, length1);
    thread_local std::vector<CostT> resultCost;
    thread_local std::vector<GapsT> resultGaps;
    thread_local std::vector<char> finished;
    bool mayPass = false; // a finished diagonal could still pass the match percentage
    resultCost.assign(std::size_t(width), 0);
    resultGaps.assign(std::size_t(width), 0);
    finished.assign(std::size_t(width), 0);

    // Both gap counts of a gap word, as the result reports them.
    const auto GapCount = [](GapsT gapWord) {
        return std::int64_t(std::uint16_t(gapWord)) + std::int64_t(std::uint16_t(gapWord >> Rows::kHalf));
    };
    // Cells are found by diagonal + base.
    const std::int32_t base = 1 - g;
    const DiagonalOverlaps overlapOf(length1, length2);
    // Row j is kept in r, the row before in r1, the one before that in r2; they rotate each row.
    int r = 0;
    int r1 = 2;
    int r2 = 1;
    for (std::int32_t j = firstRow; j <= lastRow; ++j, std::swap(r1, r2), std::swap(r, r1)) {
        const std::int32_t rowIndex = j - firstRow;
        const std::int32_t first = std::max(g, -j);
        const std::int32_t last = std::min(h, length1 - 1 - j);
        rows.Reset(r, first, last);
        const CostT* back1Cost = rows.cost[r1].data();
        const GapsT* back1Gaps = rows.gaps[r1].data();
        const CostT* back2Cost = rows.cost[r2].data();
        const GapsT* back2Gaps = rows.gaps[r2].data();
        CostT* outCost = rows.cost[r].data();
        GapsT* outGaps = rows.gaps[r].data();
        // The costs of this row's S2 base against S1[j + d].
        const CostT* s1Costs = rows.CostsAgainst(std::uint8_t(s2[j] & 0x0F), s1, length1, j + first, j + last + 1) + j;
        // Runs the cells of diagonals from..to with the predecessors the template names.
        auto run = [&](auto kind, std::int32_t from, std::int32_t to) {
            const std::int32_t i = from + base;
            decltype(kind)::Compute(to - from + 1, back1Cost + i, back1Gaps + i, back2Cost + i, back2Gaps + i,
                                    s1Costs + from, outCost + i, outGaps + i);
        };
        // Which predecessors a cell looks at depends on the row and on its place in the row.
        if (rowIndex == 0) {
            // No predecessors: the diagonal step reads the empty row before the first.
            run(CellRun<false, false, CostT, GapsT>{}, first, last);
        } else if (rowIndex == 1) {
            run(CellRun<false, false, CostT, GapsT>{}, first, first);
            if (last > first)
                run(CellRun<false, true, CostT, GapsT>{}, first + 1, last);
        } else if (first == last) {
            run(CellRun<false, false, CostT, GapsT>{}, first, first);
        } else {
            run(CellRun<true, false, CostT, GapsT>{}, first, first);
            if (last - 1 > first)
                run(CellRun<true, true, CostT, GapsT>{}, first + 1, last - 1);
            run(CellRun<false, true, CostT, GapsT>{}, last, last);
        }
        EndingDiagonals(j, first, last, length1, length2, [&](std::int32_t d) {
            resultCost[std::size_t(d - g)] = outCost[d + base];
            resultGaps[std::size_t(d - g)] = outGaps[d + base];
            finished[std::size_t(d - g)] = 1;
            const std::int32_t n = overlapOf(d);
            if (n >= minimumOverlap && bound.MayPass(outCost[d + base], GapCount(outGaps[d + base]), n))
                mayPass = true;
            return false;
        });
        // Past the rows where a path may still begin at no cost, every diagonal not finished yet
        // ends at least as dear as the cheapest cell of this row or the one before (a gap step in
        // S1 jumps a row). When that already rules out the match percentage for the longest of
        // them, or every one of those cells already has too many mismatches and gaps for the overlap
        // a path through it can still end on (PassBound::OverlapThrough), and no finished diagonal could pass, the overlap that would be chosen fails the test whatever
        // the rest of the band holds: stop and report none.
        if (bound.active && !mayPass && rowIndex >= 2 && j > -g && (rowIndex & 7) == 0 && j < lastRow) {
            const std::int32_t nextLast = std::min(h, length1 - 2 - j);
            const std::int32_t nearest = std::clamp(0, first, std::max(first, nextLast));
            const std::int32_t longest = overlapOf(nearest);
            CostT cheapest = std::numeric_limits<CostT>::max();
            for (const int row : {r, r1})
                for (std::int32_t d = rows.first[row]; d <= rows.last[row]; ++d)
                    cheapest = std::min(cheapest, rows.cost[row][std::size_t(d + base)]);
            if (double(cheapest) >= bound.Cost(longest) + 1.0)
                return {};
            bool mayStillPass = false;
            for (const int row : {r, r1}) {
                const CostT* costs = rows.cost[row].data() + base;
                const GapsT* gapWords = rows.gaps[row].data() + base;
                for (std::int32_t d = rows.first[row]; !mayStillPass && d <= rows.last[row]; ++d) {
                    mayStillPass = bound.MayPass(costs[d], GapCount(gapWords[d]), bound.OverlapThrough(overlapOf(d), longest));
                }
            }
            if (!mayStillPass)
                return {};
        }
    }

    const ScoredDiagonal chosen = BestScoredDiagonal(
        width, [&](std::int32_t k) { return finished[std::size_t(k)] ? g + k : kNoDiagonal; }, overlapOf,
        [&](std::int32_t d) { return std::int64_t(resultCost[std::size_t(d - g)]); }, minimumOverlap);
    if (!chosen.found)
        return {};
    const std::int32_t bestDiagonal = chosen.diagonal;
    const GapsT gapWord = resultGaps[std::size_t(bestDiagonal - g)];
    // The counters are 16 bits wide, as the cells have always held them.
    const std::uint16_t s1Gaps = std::uint16_t(gapWord);
    const std::uint16_t s2Gaps = std::uint16_t(gapWord >> Rows::kHalf);
    return ChosenAlignment(bestDiagonal + s1Gaps - s2Gaps, overlapOf(bestDiagonal), s1Gaps + s2Gaps,
                           std::int64_t(resultCost[std::size_t(bestDiagonal - g)]), chosen.score);
}
RW_VECTOR_BODY BandAlignment AlignInBand32Body(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                               std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                               std::int32_t minimumOverlap, const PassBound& bound)
{
    return AlignInBand<std::int32_t, std::uint32_t>(g, h, s1, length1, s2, length2, minimumOverlap, bound);
}
RW_VECTOR_BUILDS(BandAlignment, AlignInBand32,
                 (std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2,
                  std::int32_t length2, std::int32_t minimumOverlap, const PassBound& bound),
                 (g, h, s1, length1, s2, length2, minimumOverlap, bound))

// A cell's cost in the band's 32-bit form (units above bit 13, gap steps below). The first rows
// of a band also run on unsigned 16-bit cells: units above bit 6, gap steps below. The cheapest
// path to a cell adds at most seven units a row (its diagonal's mismatches), and each gap step
// among them is 13 units, so for 117 rows the units stay under 832 and the steps under 64: the
// two forms order every cost alike, and no sum of the cells overflows.
inline std::int32_t WideCost(std::int32_t cost) { return cost; }
inline std::int32_t WideCost(std::uint16_t cost)
{
    return ((std::int32_t(cost) >> 6) << 13) | (std::int32_t(cost) & 63);
}

// AlignInBand's early stop on rows of costs alone, whose low 13 bits count the gap steps: whether
// no path through row j (r) or the one before (r1) can still end on a diagonal not finished yet
// with an overlap that passes, by the cheapest cell against the longest such overlap, then cell by
// cell against the overlap a path through it can end on (PassBound::OverlapThrough).
template <typename OverlapOf, typename CellT>
[[gnu::always_inline]] inline bool CostRowsRuleOutRest(std::int32_t j, std::int32_t first, std::int32_t h,
                                                       std::int32_t length1, int r, int r1, const PassBound& bound,
                                                       CellT* const* line, const std::int32_t* lineFirst,
                                                       const std::int32_t* lineLast, const OverlapOf& overlapOf)
{
    const std::int32_t nextLast = std::min(h, length1 - 2 - j);
    const std::int32_t nearest = std::clamp(0, first, std::max(first, nextLast));
    const std::int32_t longest = overlapOf(nearest);
    // The band's first rows, on 16-bit cells, weigh the same tests on vectors: WideCost keeps the
    // order of the cells, so the cheapest is the least cell widened, and each cell's test is
    // MayPass's in 32-bit lanes, its mismatches and gaps read from the cell as WordsRuleOutRest
    // reads them, which holds while 100 times the longest overlap (that of diagonal 0) plus the
    // gaps fits 31 bits and the percentage is at most 100.
    if constexpr (std::is_same_v<CellT, std::uint16_t>) {
        const std::int64_t p = bound.percentage;
        if (p > 0 && p <= 100 && 100 * (std::int64_t(overlapOf(0)) + 64) < std::int64_t(INT32_MAX)) {
            std::uint16_t least = std::numeric_limits<std::uint16_t>::max();
            bool anyCell = false;
            for (const int row : {r, r1}) {
                const std::uint16_t* costs = line[row];
                anyCell = anyCell || lineFirst[row] <= lineLast[row];
                for (std::int32_t d = lineFirst[row]; d <= lineLast[row]; ++d)
                    least = std::min(least, costs[d]);
            }
            const std::int32_t cheapest = anyCell ? WideCost(least) : std::numeric_limits<std::int32_t>::max();
            if (double(cheapest) >= bound.Cost(longest) + 1.0)
                return true;
            const std::int32_t percentage = std::int32_t(p);
            constexpr std::int32_t kStretch = 32;
            for (const int row : {r, r1}) {
                const std::uint16_t* costs = line[row];
                for (std::int32_t from = lineFirst[row]; from <= lineLast[row]; from += kStretch) {
                    const std::int32_t to = std::min(lineLast[row], from + kStretch - 1);
                    std::int32_t passes = 0;
                    for (std::int32_t d = from; d <= to; ++d) {
                        const std::uint16_t cost = costs[d];
                        const std::uint16_t gaps = cost & 63u;
                        const std::uint16_t mismatches = std::uint16_t(std::uint16_t((cost >> 6) - 13u * gaps) / 7u);
                        const std::int32_t n = std::int32_t(bound.OverlapThrough(overlapOf(d), longest));
                        passes |= std::int32_t(100 * (n - std::int32_t(mismatches)) >= percentage * (n + std::int32_t(gaps)));
                    }
                    if (passes != 0)
                        return false;
                }
            }
            return true;
        }
    }
    std::int32_t cheapest = std::numeric_limits<std::int32_t>::max();
    for (const int row : {r, r1})
        for (std::int32_t d = lineFirst[row]; d <= lineLast[row]; ++d)
            cheapest = std::min(cheapest, WideCost(line[row][d]));
    if (double(cheapest) >= bound.Cost(longest) + 1.0)
        return true;
    for (const int row : {r, r1})
        for (std::int32_t d = lineFirst[row]; d <= lineLast[row]; ++d) {
            const std::int32_t cost = WideCost(line[row][d]);
            if (bound.MayPass(cost, cost & 0x1FFF, bound.OverlapThrough(overlapOf(d), longest)))
                return false;
        }
    return true;
}

// AlignInBand in 32 bits under 8,192 rows, where a cost's low 13 bits count its gap steps: the
// cells hold costs alone, and each keeps which predecessor it took in a byte, so that the chosen
// diagonal's path is followed back once to split its gaps between S1 and S2 (the offset), instead
// of every cell carrying both gap counts. The costs, choices, early stop and result are
// AlignInBand's: a predecessor is chosen by the same comparisons of the same costs.
constexpr std::uint8_t kGapInS1 = 1; // from back2[d + 1]: an S2 base against a gap in S1
constexpr std::uint8_t kGapInS2 = 2; // from back1[d - 1]: an S1 base against a gap in S2

// The gaps in S1 and in S2 of the chosen diagonal's path, followed back from its last cell to where
// it began by the step each cell took (stepAt(j, d)): a cell whose predecessor lies outside its
// row's range (or before the first row) began it, as such a predecessor reads as empty.
struct PathGaps {
    std::int32_t s1Gaps = 0;
    std::int32_t s2Gaps = 0;
};
template <typename StepAt>
[[gnu::always_inline]] inline PathGaps FollowPathBack(std::int32_t diagonal, std::int32_t g, std::int32_t h,
                                                      std::int32_t firstRow, std::int32_t length1, std::int32_t length2,
                                                      const StepAt& stepAt)
{
    PathGaps path;
    std::int32_t j = std::min(length2 - 1, length1 - 1 - diagonal);
    std::int32_t d = diagonal;
    while (true) {
        const std::uint8_t step = stepAt(j, d);
        if (step == kGapInS1) {
            ++path.s1Gaps;
            j -= 2;
            ++d;
        } else if (step == kGapInS2) {
            ++path.s2Gaps;
            --j;
            --d;
        } else {
            --j;
        }
        if (j < firstRow || d < std::max(g, -j) || d > std::min(h, length1 - 1 - j))
            break;
    }
    return path;
}

template <bool kGapInS1Step, bool kGapInS2Step>
[[gnu::always_inline]] inline void TracedCells(std::int32_t from, std::int32_t to, const std::int32_t* __restrict back1,
                                               const std::int32_t* __restrict back2,
                                               const std::int32_t* __restrict tableCosts, std::int32_t* __restrict out,
                                               std::uint8_t* __restrict steps)
{
    constexpr std::int32_t kStep = std::int32_t(OverlapCost::kGapStep);
    for (std::int32_t d = from; d <= to; ++d) {
        // A gap step replaces the choice when its cost plus the gap units is below it, that is
        // when its cost plus the whole step is no more; the gap in S2, weighed last, wins a
        // three-way tie.
        std::int32_t chosen = back1[d];
        std::uint8_t step = 0;
        if constexpr (kGapInS1Step) {
            const std::int32_t gap = back2[d + 1] + kStep;
            step = gap <= chosen ? kGapInS1 : step;
            chosen = std::min(chosen, gap);
        }
        if constexpr (kGapInS2Step) {
            const std::int32_t gap = back1[d - 1] + kStep;
            step = gap <= chosen ? kGapInS2 : step;
            chosen = std::min(chosen, gap);
        }
        out[d] = chosen + tableCosts[d];
        steps[d] = step;
    }
}

[[gnu::always_inline]] inline BandAlignment TracedBand32(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                        std::int32_t length1, const std::uint8_t* s2,
                                                        std::int32_t length2, std::int32_t minimumOverlap,
                                                        const PassBound& bound)
{
    using CostT = std::int32_t;
    using Rows = BandRows<CostT, std::uint32_t, false>;
    thread_local Rows rows;
    const std::int32_t width = h - g + 1;
    const std::int32_t firstRow = std::max(0, -h);
    const std::int32_t lastRow = std::min(length2 - 1, length1 - 1 - g);
    rows.Prepare(std::size_t(width), s1, length1);
    CostT* line[3] = {rows.cost[0].data() + 1 - g, rows.cost[1].data() + 1 - g, rows.cost[2].data() + 1 - g};
    std::int32_t lineFirst[3] = {1, 1, 1};
    std::int32_t lineLast[3] = {0, 0, 0};
    // One byte a cell of every row, by row and diagonal; only the cells of each row's own range
    // are written and read.
    const std::size_t rowBytes = std::size_t(width);
    thread_local std::vector<std::uint8_t> stepBytes;
    if (stepBytes.size() < rowBytes * std::size_t(std::max(lastRow - firstRow + 1, 0)))
        stepBytes.resize(rowBytes * std::size_t(lastRow - firstRow + 1));
    const auto stepsOfRow = [&](std::int32_t j) { return stepBytes.data() + rowBytes * std::size_t(j - firstRow) - g; };
    thread_local std::vector<CostT> resultCost;
    thread_local std::vector<char> finished;
    resultCost.assign(std::size_t(width), 0);
    finished.assign(std::size_t(width), 0);
    CostT* results = resultCost.data() - g;
    char* done = finished.data() - g;
    const DiagonalOverlaps overlapOf(length1, length2);
    bool mayPass = false; // a finished diagonal could still pass the match percentage
    const auto finish = [&](std::int32_t d, CostT cost) {
        results[d] = cost;
        done[d] = 1;
        const std::int32_t n = overlapOf(d);
        if (n >= minimumOverlap && bound.MayPass(cost, cost & 0x1FFF, n))
            mayPass = true;
    };
    int r = 0;
    int r1 = 2;
    int r2 = 1;
    for (std::int32_t j = firstRow; j <= lastRow; ++j, std::swap(r1, r2), std::swap(r, r1)) {
        const std::int32_t rowIndex = j - firstRow;
        const std::int32_t first = std::max(g, -j);
        const std::int32_t last = std::min(h, length1 - 1 - j);
        lineFirst[r] = first;
        lineLast[r] = last;
        CostT* out = line[r];
        const CostT* back1 = line[r1];
        const CostT* back2 = line[r2];
        std::uint8_t* steps = stepsOfRow(j);
        const CostT* tableCosts = rows.CostsAgainst(std::uint8_t(s2[j] & 0x0F), s1, length1, j + first, j + last + 1) + j;
        // The predecessors AlignInBand's cells look at, row by row and by place in the row.
        if (rowIndex == 0) {
            TracedCells<false, false>(first, last, back1, back2, tableCosts, out, steps);
        } else if (rowIndex == 1) {
            TracedCells<false, false>(first, first, back1, back2, tableCosts, out, steps);
            if (last > first)
                TracedCells<false, true>(first + 1, last, back1, back2, tableCosts, out, steps);
        } else if (first == last) {
            TracedCells<false, false>(first, first, back1, back2, tableCosts, out, steps);
        } else {
            TracedCells<true, false>(first, first, back1, back2, tableCosts, out, steps);
            if (last - 1 > first)
                TracedCells<true, true>(first + 1, last - 1, back1, back2, tableCosts, out, steps);
            TracedCells<false, true>(last, last, back1, back2, tableCosts, out, steps);
        }
        EndingDiagonals(j, first, last, length1, length2, [&](std::int32_t d) {
            finish(d, out[d]);
            return false;
        });
        // AlignInBand's early stop, on the same rows.
        if (bound.active && !mayPass && rowIndex >= 2 && j > -g && (rowIndex & 7) == 0 && j < lastRow &&
            CostRowsRuleOutRest(j, first, h, length1, r, r1, bound, line, lineFirst, lineLast, overlapOf))
            return {};
    }

    const ScoredDiagonal chosen = BestScoredDiagonal(
        h - g + 1, [&](std::int32_t k) { return done[g + k] ? g + k : kNoDiagonal; }, overlapOf,
        [&](std::int32_t d) { return std::int64_t(results[d]); }, minimumOverlap);
    if (!chosen.found)
        return {};
    const std::int32_t bestDiagonal = chosen.diagonal;
    const PathGaps path = FollowPathBack(bestDiagonal, g, h, firstRow, length1, length2,
                                         [&](std::int32_t j, std::int32_t d) { return stepsOfRow(j)[d]; });
    return ChosenAlignment(bestDiagonal + path.s1Gaps - path.s2Gaps, overlapOf(bestDiagonal), path.s1Gaps + path.s2Gaps,
                           std::int64_t(results[bestDiagonal]), chosen.score);
}
RW_VECTOR_BODY BandAlignment AlignTracedBand32Body(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                   std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                                   std::int32_t minimumOverlap, const PassBound& bound)
{
    return TracedBand32(g, h, s1, length1, s2, length2, minimumOverlap, bound);
}
RW_VECTOR_BUILDS(BandAlignment, AlignTracedBand32,
                 (std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2,
                  std::int32_t length2, std::int32_t minimumOverlap, const PassBound& bound),
                 (g, h, s1, length1, s2, length2, minimumOverlap, bound))

// What the band's two sequences share, for an early stop that also counts the errors the rows not
// yet aligned must hold. A path that aligns R more bases of the row sequence with e mismatches and
// gap steps leaves at least R - q + 1 - q e of their q-base words untouched, each equal to the
// word of the other sequence it lies against, on a diagonal of the band: so rows whose words seldom
// meet an equal word in the band cannot be aligned with few errors. A base that is not plain (an
// ambiguous code, a gap) in either sequence may keep a word from counting without a mismatch, and
// counts as one error less.
constexpr std::int32_t kBoundWord = 6;
struct BandWords {
    // At least the number of words of the row sequence that a path through the band can lie on
    // against an equal word.
    std::int32_t shared = 0;
    // Bases not plain in the two sequences together.
    std::int32_t notPlain = 0;
};

RW_VECTOR_BODY std::int32_t NotPlainBasesBody(const std::uint8_t* s, std::int32_t length)
{
    // Byte operations without a branch, so that the loop runs on vectors, counted in bytes over
    // stretches short enough for a byte to hold their count (a vector of bytes holds four times
    // the counts one of 32-bit sums does).
    constexpr std::int32_t kStretch = 255;
    std::int32_t count = 0;
    for (std::int32_t start = 0; start < length; start += kStretch) {
        const std::int32_t end = std::min(length, start + kStretch);
        std::uint8_t stretchCount = 0;
        for (std::int32_t k = start; k < end; ++k) {
            const std::uint8_t c = std::uint8_t(s[k] & 0x0F);
            const std::uint8_t plain = std::uint8_t(std::uint8_t(c != 0) & std::uint8_t((c & std::uint8_t(c - 1)) == 0));
            stretchCount = std::uint8_t(stretchCount + 1 - plain);
        }
        count += stretchCount;
    }
    return count;
}
RW_VECTOR_BUILDS(std::int32_t, NotPlainBases, (const std::uint8_t* s, std::int32_t length), (s, length))

// NotPlainBases of a pair's first sequence, which a pass compares with many second ones in a row:
// kept while its contents stay the same (comparing them costs a tenth of counting).
std::int32_t NotPlainBasesOfFirst(const std::uint8_t* s, std::int32_t length)
{
    thread_local std::vector<std::uint8_t> countedFor;
    thread_local std::int32_t count = 0;
    if (countedFor.size() != std::size_t(length) || !std::equal(countedFor.begin(), countedFor.end(), s)) {
        countedFor.assign(s, s + length);
        count = NotPlainBases(s, length);
    }
    return count;
}

// The pairs of equal words of S2 and S1 on the diagonals g..h, counted without an index: the
// band's callers other than the pair comparison, which has counted them already.
std::int32_t SharedWordsInBand(std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1,
                               const std::uint8_t* s2, std::int32_t length2)
{
    constexpr std::uint32_t kMask = (1u << (2 * kBoundWord)) - 1;
    thread_local std::vector<std::int32_t> latest;
    thread_local std::vector<std::int32_t> previous;
    latest.assign(std::size_t(kMask) + 1, -1);
    previous.assign(std::size_t(std::max(length1, 0)), -1);
    static_assert(kBoundWord == 6, "the band's words are the finder's");
    ForEachPlainWord(s1, length1, [&](std::int32_t start, std::uint32_t code) {
        previous[std::size_t(start)] = latest[code];
        latest[code] = start;
    });
    std::int32_t shared = 0;
    ForEachPlainWord(s2, length2, [&](std::int32_t start, std::uint32_t code) {
        for (std::int32_t p = latest[code]; p >= 0; p = previous[std::size_t(p)])
            shared += std::int32_t(p - start >= g && p - start <= h);
    });
    return shared;
}

// Whether no path through row j or j - 1 of the band on costs (rows r and r1) can end on a
// diagonal still open with an overlap that meets the match test, by the errors the rest of its
// rows must hold (BandWords). 100 m + P g <= (100 - P) n is the test; the cell gives m and g so
// far, and the rest adds at least e errors, each weighing at least min(P, 100).
template <typename CellT>
[[gnu::always_inline]] inline bool WordsRuleOutRest(std::int32_t j, int r, int r1, std::int32_t g, std::int32_t h,
                                                    std::int32_t length1, std::int32_t length2,
                                                    std::int32_t minimumOverlap, const PassBound& bound,
                                                    const BandWords& words, CellT* const* line,
                                                    const std::int32_t* lineFirst, const std::int32_t* lineLast)
{
    const std::int32_t p = std::int32_t(bound.percentage);
    // The most any diagonal still open allows beyond the errors its rows after j must add.
    const std::int32_t most =
        MostAllowedAfterRow(j, g, h, length1, length2, minimumOverlap, p, words.shared, words.notPlain);
    // Whether the least 100 m + P g of the two rows' cells (m the whole mismatches, as the test
    // counts them: the cost without its gap units, in units, divided by seven) passes `most`. A
    // path from the row before has one row more to align, and so no fewer errors to come: the rows
    // after j bound both. The cells go in stretches whose least is found on vectors, and the first
    // stretch that holds a cell within `most` answers: most rows an overlap that fails is weighed
    // on have such a cell.
    constexpr std::int32_t kStretch = 32;
    // The band's first rows, on 16-bit cells (units from bit 6, gap steps below), weigh their cells
    // in 16 bits, twice the cells a vector and without widening each: units stay under 1,024 and
    // gap steps under 64 there, so 100 m + P g stays under 2^15 for P up to 100, the same weights.
    if constexpr (std::is_same_v<CellT, std::uint16_t>) {
        if (p > 0 && p <= 100) {
            const std::uint16_t percentage = std::uint16_t(p);
            for (const int row : {r, r1}) {
                const std::uint16_t* costs = line[row];
                for (std::int32_t from = lineFirst[row]; from <= lineLast[row]; from += kStretch) {
                    const std::int32_t to = std::min(lineLast[row], from + kStretch - 1);
                    std::uint16_t least = std::numeric_limits<std::uint16_t>::max();
                    for (std::int32_t d = from; d <= to; ++d) {
                        const std::uint16_t cost = costs[d];
                        const std::uint16_t gaps = cost & 63u;
                        const std::uint16_t units = std::uint16_t((cost >> 6) - 13u * gaps);
                        least = std::min(least, std::uint16_t(100u * std::uint16_t(units / 7u) + percentage * gaps));
                    }
                    if (std::int32_t(least) <= most)
                        return false;
                }
            }
            return true;
        }
    }
    for (const int row : {r, r1}) {
        const CellT* costs = line[row];
        for (std::int32_t from = lineFirst[row]; from <= lineLast[row]; from += kStretch) {
            const std::int32_t to = std::min(lineLast[row], from + kStretch - 1);
            std::int32_t least = std::numeric_limits<std::int32_t>::max() / 2;
            for (std::int32_t d = from; d <= to; ++d) {
                const std::uint32_t cost = std::uint32_t(WideCost(costs[d]));
                const std::uint32_t gaps = cost & 0x1FFFu;
                const std::uint32_t units = (cost - gaps * std::uint32_t(OverlapCost::kGapUnits)) >> 13;
                least = std::min(least, std::int32_t(100 * (units / 7) + std::uint32_t(p) * gaps));
            }
            if (least <= most)
                return false;
        }
    }
    return true;
}

// The cells of one row between its lowest and highest, from all three predecessors, one at a time.
[[gnu::always_inline]] inline void InnerCostsOneByOne(std::int32_t from, std::int32_t to, const std::int32_t* __restrict back1,
                                                      const std::int32_t* __restrict back2,
                                                      const std::int32_t* __restrict tableCosts, std::int32_t* __restrict out)
{
    constexpr std::int32_t kStep = std::int32_t(OverlapCost::kGapStep);
    for (std::int32_t d = from; d <= to; ++d)
        out[d] = std::min(std::min(back1[d], back2[d + 1] + kStep), back1[d - 1] + kStep) + tableCosts[d];
}

#if defined(__x86_64__)
// The same cells on vectors of eight (AVX2) or four (SSE2) costs. The cells a last whole vector
// would leave over are the row's last vector done again: a cell reads only the rows before, so one
// worked out twice comes out the same. The compiler's own vector loop did the leftover cells one by
// one, as many as fifteen of a row of two hundred. Rows shorter than a vector go one by one.

// Eight cells from d on.
[[gnu::target("avx2"), gnu::always_inline]] inline void Avx2Cells(std::int32_t d, __m256i step, const std::int32_t* back1,
                                                                 const std::int32_t* back2,
                                                                 const std::int32_t* tableCosts, std::int32_t* out)
{
    const __m256i diagonal = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(back1 + d));
    const __m256i gapInS1 = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(back2 + d + 1)), step);
    const __m256i gapInS2 = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(back1 + d - 1)), step);
    const __m256i chosen = _mm256_min_epi32(_mm256_min_epi32(diagonal, gapInS1), gapInS2);
    const __m256i table = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tableCosts + d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + d), _mm256_add_epi32(chosen, table));
}

[[gnu::target("avx2")]] void InnerCostsAvx2(std::int32_t from, std::int32_t to, const std::int32_t* back1,
                                            const std::int32_t* back2, const std::int32_t* tableCosts, std::int32_t* out)
{
    constexpr std::int32_t kLanes = 8;
    if (to - from + 1 < kLanes) {
        InnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
        return;
    }
    const __m256i step = _mm256_set1_epi32(std::int32_t(OverlapCost::kGapStep));
    std::int32_t d = from;
    for (; d + 2 * kLanes - 1 <= to; d += 2 * kLanes) {
        Avx2Cells(d, step, back1, back2, tableCosts, out);
        Avx2Cells(d + kLanes, step, back1, back2, tableCosts, out);
    }
    if (d + kLanes - 1 <= to) {
        Avx2Cells(d, step, back1, back2, tableCosts, out);
        d += kLanes;
    }
    if (d <= to)
        Avx2Cells(to - kLanes + 1, step, back1, back2, tableCosts, out);
}

// SSE2 has no 32-bit minimum: it is chosen by a comparison's mask.
inline __m128i MinOfCosts(__m128i a, __m128i b)
{
    const __m128i bIsLess = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(bIsLess, b), _mm_andnot_si128(bIsLess, a));
}

void InnerCostsSse2(std::int32_t from, std::int32_t to, const std::int32_t* back1, const std::int32_t* back2,
                    const std::int32_t* tableCosts, std::int32_t* out)
{
    constexpr std::int32_t kLanes = 4;
    if (to - from + 1 < kLanes) {
        InnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
        return;
    }
    const __m128i step = _mm_set1_epi32(std::int32_t(OverlapCost::kGapStep));
    const auto cells = [=](std::int32_t d) {
        const __m128i diagonal = _mm_loadu_si128(reinterpret_cast<const __m128i*>(back1 + d));
        const __m128i gapInS1 = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(back2 + d + 1)), step);
        const __m128i gapInS2 = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(back1 + d - 1)), step);
        const __m128i chosen = MinOfCosts(MinOfCosts(diagonal, gapInS1), gapInS2);
        const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tableCosts + d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + d), _mm_add_epi32(chosen, table));
    };
    std::int32_t d = from;
    for (; d + kLanes - 1 <= to; d += kLanes)
        cells(d);
    if (d <= to)
        cells(to - kLanes + 1);
}
#endif

// The cells of one row between its lowest and highest, from all three predecessors: on the widest
// vectors the processor has.
[[gnu::always_inline]] inline void InnerCosts(std::int32_t from, std::int32_t to, const std::int32_t* __restrict back1,
                                              const std::int32_t* __restrict back2, const std::int32_t* __restrict tableCosts,
                                              std::int32_t* __restrict out)
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        InnerCostsAvx2(from, to, back1, back2, tableCosts, out);
    else
        InnerCostsSse2(from, to, back1, back2, tableCosts, out);
#else
    InnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
#endif
}

// The same cells on unsigned 16-bit costs (WideCost), sixteen to an AVX2 vector. The band's first rows
// run on them only where the processor has AVX2, and as the band does everywhere else.
constexpr std::int32_t kNarrowRows = 117;
constexpr std::int32_t kNarrowStep = 13 * 64 + 1; // the gap step: 13 units and one step

[[gnu::always_inline]] inline void NarrowInnerCostsOneByOne(std::int32_t from, std::int32_t to,
                                                            const std::uint16_t* __restrict back1,
                                                            const std::uint16_t* __restrict back2,
                                                            const std::uint16_t* __restrict tableCosts,
                                                            std::uint16_t* __restrict out)
{
    for (std::int32_t d = from; d <= to; ++d)
        out[d] = std::uint16_t(std::min(std::min<std::int32_t>(back1[d], back2[d + 1] + kNarrowStep), back1[d - 1] + kNarrowStep) +
                              tableCosts[d]);
}

#if defined(__x86_64__)
[[gnu::target("avx2"), gnu::always_inline]] inline void NarrowAvx2Cells(std::int32_t d, __m256i step, const std::uint16_t* back1,
                                                                       const std::uint16_t* back2,
                                                                       const std::uint16_t* tableCosts, std::uint16_t* out)
{
    const __m256i diagonal = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(back1 + d));
    const __m256i gapInS1 = _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(back2 + d + 1)), step);
    const __m256i gapInS2 = _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(back1 + d - 1)), step);
    const __m256i chosen = _mm256_min_epu16(_mm256_min_epu16(diagonal, gapInS1), gapInS2);
    const __m256i table = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tableCosts + d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + d), _mm256_add_epi16(chosen, table));
}

[[gnu::target("avx2"), gnu::always_inline]] inline void NarrowInnerCostsAvx2(std::int32_t from, std::int32_t to,
                                                                            const std::uint16_t* back1,
                                                                            const std::uint16_t* back2,
                                                                            const std::uint16_t* tableCosts,
                                                                            std::uint16_t* out)
{
    constexpr std::int32_t kLanes = 16;
    if (to - from + 1 < kLanes) {
        NarrowInnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
        return;
    }
    const __m256i step = _mm256_set1_epi16(std::uint16_t(kNarrowStep));
    std::int32_t d = from;
    for (; d + kLanes - 1 <= to; d += kLanes)
        NarrowAvx2Cells(d, step, back1, back2, tableCosts, out);
    if (d <= to)
        NarrowAvx2Cells(to - kLanes + 1, step, back1, back2, tableCosts, out);
}

[[gnu::target("avx2")]] void NarrowInnerCostsOfRow(std::int32_t from, std::int32_t to, const std::uint16_t* back1,
                                                   const std::uint16_t* back2, const std::uint16_t* tableCosts,
                                                   std::uint16_t* out)
{
    NarrowInnerCostsAvx2(from, to, back1, back2, tableCosts, out);
}
#endif

// One row of the band on costs alone, 32-bit (CostsInBand32) or 16-bit (NarrowRowsRuleOut): which
// predecessors a cell looks at depends on the row and on its place in the row; the row before the
// first reads as empty. `inner` works out the cells between the row's lowest and highest.
template <bool kTurned, typename CostT, typename InnerCells>
[[gnu::always_inline]] inline void CostRowCells(std::int32_t rowIndex, std::int32_t j, std::int32_t first, std::int32_t last,
                                                std::int32_t h, std::int32_t length1, std::int32_t length2,
                                                std::int32_t step, const CostT* back1, const CostT* back2,
                                                const CostT* tableCosts, CostT* out, InnerCells inner)
{
    const auto cell = [](std::int32_t cost) { return CostT(cost); };
    const bool lastRowOfTurned = kTurned && j == length2 - 1;
    if (rowIndex >= 2 && first < last && !lastRowOfTurned) {
        out[first] = cell(std::min<std::int32_t>(back1[first], back2[first + 1] + step) + tableCosts[first]);
        inner(first + 1, last - 1, back1, back2, tableCosts, out);
        out[last] = cell(std::min<std::int32_t>(back1[last], back1[last - 1] + step) + tableCosts[last]);
    } else if (rowIndex >= 2 && first < last) {
        // The turned band's last row: S1's last base, into which no path takes a gap in S1.
        for (std::int32_t d = first; d < last; ++d)
            out[d] = cell(std::min<std::int32_t>(back1[d], back2[d + 1] + step) + tableCosts[d]);
        out[last] = cell(back1[last] + tableCosts[last]);
    } else if (rowIndex == 1 && first < last && !lastRowOfTurned) {
        out[first] = cell(back1[first] + tableCosts[first]);
        for (std::int32_t d = first + 1; d <= last; ++d)
            out[d] = cell(std::min<std::int32_t>(back1[d], back1[d - 1] + step) + tableCosts[d]);
    } else {
        for (std::int32_t d = first; d <= last; ++d)
            out[d] = cell(back1[d] + tableCosts[d]);
    }
    // Turned, the cell where S2 ends (the row's last short of the band's edge) may also be
    // reached by a gap in S1 from two rows back, as every cell of S2's last row is unturned.
    if (kTurned && rowIndex >= 2 && last < h && last == length1 - 1 - j && length1 >= 2)
        out[last] = cell(std::min<std::int32_t>(out[last], back2[last + 1] + step + tableCosts[last]));
}

// The band on costs alone, 32 bits, under 8,192 rows (so that a cost's low 13 bits count its gap
// steps): the same cells, predecessors, results, early stop and choice as AlignInBand, written
// out for this case alone, since its rows are short and what a row costs besides its cells
// weighed as much as the cells. Reports every field but the offset, left at the chosen diagonal
// (with keepRows, below, the offset too).
//
// kTurned runs the same band with the sequences' parts swapped: rows along S1, diagonals negated
// (the caller passes S2 as `s1`, S1 as `s2` and the band as -h..-g). A band wholly below diagonal
// 0, where S2 begins before S1, opens a diagonal on each of its first rows at no cost, so its early
// stop may not begin before the last of them has opened, most of the way through its rows; turned,
// every diagonal opens on the first row. Each end cell holds the same cost either way, the
// cheapest path to it by the same steps: a path of the band never takes a gap in S1 (S2 advancing
// two rows) into a cell of S1's last base, which turned is a cell of the last row, so that the
// turned band leaves that step out there and takes the one its own rows leave out at the end of
// S2. The choice reads the diagonals in the unturned order, so ties go as they always have.
//
// With keepRows (unturned only) every row stays in memory rather than three rotating, and the chosen
// diagonal's path is followed back through them to give the offset, as the traced band does from
// its step bytes: a cell's step is worked out again from the costs of the predecessors it weighed,
// by the same comparisons in the same order, so the path, its gaps and the offset are the traced
// band's. An overlap that passes then needs no second run of the band.
template <bool kTurned>
[[gnu::always_inline]] inline BandAlignment CostsInBand32(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                         std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                                         std::int32_t minimumOverlap, const PassBound& bound,
                                                         const BandWords* words, bool keepRows = false)
{
    using CostT = std::int32_t;
    using Rows = BandRows<CostT, std::uint32_t, false>;
    constexpr CostT kStep = CostT(OverlapCost::kGapStep);
    thread_local Rows rows;
    const std::int32_t width = h - g + 1;
    const std::int32_t firstRow = std::max(0, -h);
    const std::int32_t lastRow = std::min(length2 - 1, length1 - 1 - g);
    rows.Prepare(std::size_t(width), s1, length1);
    // Each row indexed by diagonal.
    CostT* line[3] = {rows.cost[0].data() + 1 - g, rows.cost[1].data() + 1 - g, rows.cost[2].data() + 1 - g};
    std::int32_t lineFirst[3] = {1, 1, 1};
    std::int32_t lineLast[3] = {0, 0, 0};
    // The kept rows, one after another, each a cell wider on both sides than the band, as the
    // rotating rows are; the rotating rows, all empty, stand for the rows before the first.
    const bool keep = !kTurned && keepRows;
    const std::size_t stride = std::size_t(width) + 2;
    thread_local std::vector<CostT> keptCells;
    if (keep && keptCells.size() < stride * std::size_t(std::max(lastRow - firstRow + 1, 0)))
        keptCells.resize(stride * std::size_t(lastRow - firstRow + 1));
    const auto keptRow = [&](std::int32_t j) { return keptCells.data() + stride * std::size_t(j - firstRow) + 1 - g; };
    thread_local std::vector<CostT> resultCost;
    resultCost.assign(std::size_t(width), 0);
    CostT* results = resultCost.data() - g;
    const DiagonalOverlaps overlapOf(length1, length2);
    bool mayPass = false; // a finished diagonal could still pass the match percentage
    const auto finish = [&](std::int32_t d, CostT cost) {
        results[d] = cost;
        if (!mayPass && bound.active) {
            const std::int32_t n = overlapOf(d);
            mayPass = n >= minimumOverlap && bound.MayPass(cost, cost & 0x1FFF, n);
        }
    };
    int r = 0;
    int r1 = 2;
    int r2 = 1;
    for (std::int32_t j = firstRow; j <= lastRow; ++j, std::swap(r1, r2), std::swap(r, r1)) {
        const std::int32_t rowIndex = j - firstRow;
        const std::int32_t first = std::max(g, -j);
        const std::int32_t last = std::min(h, length1 - 1 - j);
        lineFirst[r] = first;
        lineLast[r] = last;
        if (keep) {
            // The cell below the row's lowest is read as empty by the rows after, as a rotating
            // row's, never written below its range, is.
            line[r] = keptRow(j);
            line[r][first - 1] = 0;
        }
        CostT* out = line[r];
        const CostT* back1 = line[r1];
        const CostT* back2 = line[r2];
        // The costs of this row's S2 base against S1[j + d], by d.
        const CostT* tableCosts = rows.CostsAgainst(std::uint8_t(s2[j] & 0x0F), s1, length1, j + first, j + last + 1) + j;
        CostRowCells<kTurned>(rowIndex, j, first, last, h, length1, length2, kStep, back1, back2, tableCosts, out,
                              InnerCosts);
        // A diagonal ends where S2 or S1 runs out.
        EndingDiagonals(j, first, last, length1, length2, [&](std::int32_t d) {
            finish(d, out[d]);
            return false;
        });
        // With the rows' words: every path still open goes through a cell of this row or the one
        // before (a gap in S1 jumps a row), carries that cell's mismatches and gaps, and must still
        // align the rows after it up to where its diagonal ends, with at least the errors their
        // words leave (BandWords). When no cell and no diagonal still open can meet the match
        // test that way, and no finished diagonal can, the chosen overlap fails it.
        if (words && bound.active && !mayPass && rowIndex >= 2 && j > -g && rowIndex >= 16 && (rowIndex & 7) == 0 && j < lastRow &&
            WordsRuleOutRest(j, r, r1, g, h, length1, length2, minimumOverlap, bound, *words, line, lineFirst,
                             lineLast))
            return {};
        // The early stop of AlignInBand, on the same rows (with the words, on the rows they are
        // weighed on: theirs seldom leaves this one anything to stop).
        if (bound.active && !mayPass && rowIndex >= (words ? 16 : 2) && j > -g && (rowIndex & 7) == 0 && j < lastRow &&
            CostRowsRuleOutRest(j, first, h, length1, r, r1, bound, line, lineFirst, lineLast, overlapOf))
            return {};
    }

    // Every diagonal of the band has finished by now: its last cell, where S1 or S2 runs out, lies
    // within the rows and within that row's diagonals.
    const ScoredDiagonal chosen = BestScoredDiagonal(
        width, [&](std::int32_t k) { return kTurned ? h - k : g + k; }, overlapOf,
        [&](std::int32_t d) { return std::int64_t(results[d]); }, minimumOverlap);
    if (!chosen.found)
        return {};
    const std::int32_t bestDiagonal = chosen.diagonal;
    const std::int64_t cost = std::int64_t(results[bestDiagonal]);
    std::int32_t offset = kTurned ? -bestDiagonal : bestDiagonal;
    std::int32_t gaps = std::int32_t(cost & 0x1FFF);
    if (keep) {
        // Back from the chosen diagonal's last cell, as TracedBand32 goes: each cell's step is
        // the one TracedCells took there, from the predecessors its place in the band gave it.
        const auto stepAt = [&](std::int32_t j, std::int32_t d) {
            const std::int32_t rowIndex = j - firstRow;
            const std::int32_t first = std::max(g, -j);
            const std::int32_t last = std::min(h, length1 - 1 - j);
            const bool gapInS1 = rowIndex >= 2 && first < last && d < last;
            const bool gapInS2 = rowIndex >= 1 && first < last && d > first;
            std::uint8_t step = 0;
            if (gapInS1 || gapInS2) {
                const CostT* back1 = keptRow(j - 1);
                CostT chosen = back1[d];
                if (gapInS1) {
                    const CostT gap = keptRow(j - 2)[d + 1] + kStep;
                    step = gap <= chosen ? kGapInS1 : step;
                    chosen = std::min(chosen, gap);
                }
                if (gapInS2) {
                    const CostT gap = back1[d - 1] + kStep;
                    step = gap <= chosen ? kGapInS2 : step;
                }
            }
            return step;
        };
        const PathGaps path = FollowPathBack(bestDiagonal, g, h, firstRow, length1, length2, stepAt);
        offset = bestDiagonal + path.s1Gaps - path.s2Gaps;
        gaps = path.s1Gaps + path.s2Gaps;
    }
    return ChosenAlignment(offset, overlapOf(bestDiagonal), gaps, cost, chosen.score);
}

// The first rows of CostsInBand32 (kNarrowRows at most) on 16-bit cells, which hold the same costs
// (WideCost) at twice the cells a vector, with the same checks of the words and the costs on the
// same rows: true when they show that the band's overlap fails the match test, which CostsInBand32
// would then stop on or answer with a failing overlap. False when they do not show it within those
// rows, or a diagonal that ends among them might pass: the band is then run as it always was.
#if defined(__x86_64__)
template <bool kTurned>
[[gnu::target("avx2")]] bool NarrowRowsRuleOut(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                     std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                                     std::int32_t minimumOverlap, const PassBound& bound,
                                                     const BandWords& words)
{
    using CostT = std::uint16_t;
    using Rows = BandRows<CostT, std::uint32_t, false>;
    thread_local Rows rows;
    const std::int32_t width = h - g + 1;
    const std::int32_t firstRow = std::max(0, -h);
    const std::int32_t lastRow = std::min(length2 - 1, length1 - 1 - g);
    const std::int32_t narrowLast = std::min(lastRow, firstRow + kNarrowRows - 1);
    rows.Prepare(std::size_t(width), s1, length1);
    CostT* line[3] = {rows.cost[0].data() + 1 - g, rows.cost[1].data() + 1 - g, rows.cost[2].data() + 1 - g};
    std::int32_t lineFirst[3] = {1, 1, 1};
    std::int32_t lineLast[3] = {0, 0, 0};
    const DiagonalOverlaps overlapOf(length1, length2);
    const auto mayPass = [&](std::int32_t d, CostT narrow) {
        const std::int32_t cost = WideCost(narrow);
        const std::int32_t n = overlapOf(d);
        return n >= minimumOverlap && bound.MayPass(cost, cost & 0x1FFF, n);
    };
    int r = 0;
    int r1 = 2;
    int r2 = 1;
    for (std::int32_t j = firstRow; j <= narrowLast; ++j, std::swap(r1, r2), std::swap(r, r1)) {
        const std::int32_t rowIndex = j - firstRow;
        const std::int32_t first = std::max(g, -j);
        const std::int32_t last = std::min(h, length1 - 1 - j);
        lineFirst[r] = first;
        lineLast[r] = last;
        CostT* out = line[r];
        const CostT* back1 = line[r1];
        const CostT* back2 = line[r2];
        const CostT* tableCosts = rows.CostsAgainst(std::uint8_t(s2[j] & 0x0F), s1, length1, j + first, j + last + 1) + j;
        CostRowCells<kTurned>(rowIndex, j, first, last, h, length1, length2, kNarrowStep, back1, back2, tableCosts, out,
                              NarrowInnerCostsOfRow);
        // A diagonal that ends here and might pass leaves the rest to the band itself, which stops
        // weighing the rows from then on.
        if (EndingDiagonals(j, first, last, length1, length2, [&](std::int32_t d) { return mayPass(d, out[d]); }))
            return false;
        if (rowIndex >= 16 && (rowIndex & 7) == 0 && j > -g && j < lastRow &&
            (WordsRuleOutRest(j, r, r1, g, h, length1, length2, minimumOverlap, bound, words, line, lineFirst, lineLast) ||
             CostRowsRuleOutRest(j, first, h, length1, r, r1, bound, line, lineFirst, lineLast, overlapOf)))
            return true;
    }
    return false;
}

#endif

// NarrowRowsRuleOut where the processor has AVX2; elsewhere false, and the band runs as it is.
bool NarrowRowsRuleOutOf(bool turned, std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1,
                         const std::uint8_t* s2, std::int32_t length2, std::int32_t minimumOverlap,
                         const PassBound& bound, const BandWords& words)
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (!wide)
        return false;
    return turned ? NarrowRowsRuleOut<true>(-h, -g, s2, length2, s1, length1, minimumOverlap, bound, words)
                  : NarrowRowsRuleOut<false>(g, h, s1, length1, s2, length2, minimumOverlap, bound, words);
#else
    (void)turned, (void)g, (void)h, (void)s1, (void)length1, (void)s2, (void)length2, (void)minimumOverlap, (void)bound,
        (void)words;
    return false;
#endif
}

RW_VECTOR_BODY BandAlignment AlignCostsInBand32Body(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                    std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                                    std::int32_t minimumOverlap, const PassBound& bound,
                                                    const BandWords* words, bool keepRows)
{
    return CostsInBand32<false>(g, h, s1, length1, s2, length2, minimumOverlap, bound, words, keepRows);
}
RW_VECTOR_BUILDS(BandAlignment, AlignCostsInBand32,
                 (std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2,
                  std::int32_t length2, std::int32_t minimumOverlap, const PassBound& bound, const BandWords* words,
                  bool keepRows),
                 (g, h, s1, length1, s2, length2, minimumOverlap, bound, words, keepRows))

// The same band turned (CostsInBand32): called with the unturned band and sequences.
RW_VECTOR_BODY BandAlignment AlignCostsInTurnedBand32Body(std::int32_t g, std::int32_t h, const std::uint8_t* s1,
                                                          std::int32_t length1, const std::uint8_t* s2,
                                                          std::int32_t length2, std::int32_t minimumOverlap,
                                                          const PassBound& bound, const BandWords* words)
{
    return CostsInBand32<true>(-h, -g, s2, length2, s1, length1, minimumOverlap, bound, words);
}
RW_VECTOR_BUILDS(BandAlignment, AlignCostsInTurnedBand32,
                 (std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2,
                  std::int32_t length2, std::int32_t minimumOverlap, const PassBound& bound, const BandWords* words),
                 (g, h, s1, length1, s2, length2, minimumOverlap, bound, words))

BandAlignment AlignInBand64(std::int32_t g, std::int32_t h, const std::uint8_t* s1, std::int32_t length1,
                            const std::uint8_t* s2, std::int32_t length2, std::int32_t minimumOverlap,
                            const PassBound& bound) {
    return AlignInBand<std::int64_t, std::uint64_t>(g, h, s1, length1, s2, length2, minimumOverlap, bound);
}

// The match test, 100 (total - mismatches) / total truncated toward zero, at a given percentage.
bool PassesMatch(std::int64_t mismatches, std::int64_t total, std::int64_t percentage)
{
    return total != 0 && 100 * (total - mismatches) / total >= percentage;
}
} // namespace

BandAlignment AlignOverlapInBand(std::int32_t centre, std::int32_t halfWidth, const std::uint8_t* s1, std::int32_t length1,
                                 const std::uint8_t* s2, std::int32_t length2, std::int32_t minimumOverlap)
{
    return AlignOverlapInBandForMatch(centre, halfWidth, s1, length1, s2, length2, minimumOverlap, 0);
}

BandAlignment AlignOverlapInBandForMatch(std::int32_t centre, std::int32_t halfWidth, const std::uint8_t* s1,
                                         std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                                         std::int32_t minimumOverlap, std::int32_t minMatchPercentage,
                                         bool likelyToPass, const std::vector<std::int32_t>* wordHistogram,
                                         std::int32_t notPlain2)
{
    const PassBound bound(minMatchPercentage);
    minimumOverlap = std::max(minimumOverlap, 1);
    if (length1 <= 0 || length2 <= 0)
        return {};
    const std::int32_t g = std::max(centre - halfWidth, 1 - length2);
    const std::int32_t h = std::min(length1 - 1, centre + halfWidth);
    if (g > h)
        return {};
    // Each row adds at most one mismatch and one gap step to a path, and a gap count grows by at
    // most one per row: bands of few enough rows fit 32-bit costs and 16-bit counts, which halves
    // the memory the inner loop walks; longer ones take 64 bits. The band's rows bound a path, not
    // S2's length: a band near an end of a contig of tens of kilobases has a few hundred rows, and
    // bounded by the contig's length it took the slowest band of all, without the stop on its
    // words (one band in two hundred of the last stage at 7,000 reads, a twentieth of its band time).
    constexpr std::int64_t kRowCostBound = OverlapCost::kMismatch + OverlapCost::kGapStep;
    const std::int64_t rows = std::int64_t(std::min(length2 - 1, length1 - 1 - g)) - std::max(0, -h) + 1;
    if (rows * kRowCostBound < std::int64_t(INT32_MAX) && rows < 0xFFFF) {
        // Most pairs compared are unrelated, and their overlap fails the match test. The costs alone
        // decide which diagonal is chosen and whether it passes (its gap count is in the cost's low
        // bits); only the offset needs the path. So the band first runs on costs alone, about a
        // third of the work a cell, keeping its rows where they fit so that an overlap that passes
        // is followed back through them; a turned band that passes runs again unturned.
        const std::int64_t cells = std::int64_t(h - g + 1) * std::min(length2, length1 - g);
        // The band on costs keeps all its rows, and so gives the offset itself, up to 16 MB of them.
        const bool keepRows = rows < 0x2000 && std::int64_t(h - g + 3) * (rows + 1) <= (std::int64_t(1) << 22);
        if (bound.active && rows < 0x2000 && !likelyToPass) {
            // A band wholly below diagonal 0 is run turned, where its early stop can act from the
            // first rows on, when its rows along S1 (-h..-g on S2 against S1) fit the same bounds.
            const std::int64_t turnedRows = std::int64_t(std::min(length1 - 1, length2 - 1 + h)) - std::max(0, g) + 1;
            const bool turn = h < 0 && turnedRows < 0x2000 && turnedRows * kRowCostBound < std::int64_t(INT32_MAX);
            BandWords words;
            if (wordHistogram && wordHistogram->size() == std::size_t(length1) + std::size_t(length2) - 1) {
                const std::int32_t* sharedWords = wordHistogram->data();
                // The finder's histogram counts every pair of equal words but those of S1's last
                // word, which a path can lie against once.
                std::int64_t shared = 1;
                for (std::int32_t d = g; d <= h; ++d)
                    shared += sharedWords[d + length2 - 1];
                words.shared = std::int32_t(std::min<std::int64_t>(shared, INT32_MAX / 4));
            } else {
                words.shared = SharedWordsInBand(g, h, s1, length1, s2, length2);
            }
            words.notPlain = NotPlainBasesOfFirst(s1, length1) + (notPlain2 >= 0 ? notPlain2 : NotPlainBases(s2, length2));
            // Most bands of unrelated pairs are ruled out within their first rows, which run on
            // cells of half the size.
            if (NarrowRowsRuleOutOf(turn, g, h, s1, length1, s2, length2, minimumOverlap, bound, words))
                return {};
            const BandAlignment costs =
                turn ? AlignCostsInTurnedBand32(g, h, s1, length1, s2, length2, minimumOverlap, bound, &words)
                     : AlignCostsInBand32(g, h, s1, length1, s2, length2, minimumOverlap, bound, &words, keepRows);
            if (!PassesMatch(costs.gaps + costs.mismatches, costs.gaps + costs.overlap, minMatchPercentage))
                return {};
            // Unturned, the band that passed has followed its path back already. Its early stop on
            // the words acted only on overlaps that fail, so it has given what the traced band gives.
            if (!turn && keepRows)
                return costs;
        }
        // The band on costs with its rows kept gives what the traced band gives at a third of the
        // work a cell; the traced band keeps a byte a cell of the whole band; the gap words are the
        // fallback for bands too long for that or for a cost's gap bits.
        // Here the overlap has passed on costs, or is likely to pass: the early stop, which acts
        // only on an overlap that fails, is left out (its checks cost a tenth of such a band), and
        // one that fails after all is answered in full, failing the match test as the caller
        // applies it.
        if (keepRows)
            return AlignCostsInBand32(g, h, s1, length1, s2, length2, minimumOverlap, PassBound(0), nullptr, true);
        if (rows < 0x2000 && cells <= (std::int64_t(1) << 24))
            return AlignTracedBand32(g, h, s1, length1, s2, length2, minimumOverlap, bound);
        return AlignInBand32(g, h, s1, length1, s2, length2, minimumOverlap, bound);
    }
    return AlignInBand64(g, h, s1, length1, s2, length2, minimumOverlap, bound);
}

bool BandRowInnerCells(BandRowForm form, std::int32_t from, std::int32_t to, const std::int32_t* back1,
                       const std::int32_t* back2, const std::int32_t* tableCosts, std::int32_t* out)
{
    switch (form) {
    case BandRowForm::kOneByOne:
        InnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
        return true;
#if defined(__x86_64__)
    case BandRowForm::kSse2:
        InnerCostsSse2(from, to, back1, back2, tableCosts, out);
        return true;
    case BandRowForm::kAvx2:
        if (!__builtin_cpu_supports("avx2"))
            return false;
        InnerCostsAvx2(from, to, back1, back2, tableCosts, out);
        return true;
#else
    case BandRowForm::kSse2:
    case BandRowForm::kAvx2:
        return false;
#endif
    }
    return false;
}

std::int32_t MostAllowedAfterRow(std::int32_t j, std::int32_t g, std::int32_t h, std::int32_t length1,
                                 std::int32_t length2, std::int32_t minimumOverlap, std::int32_t percentage,
                                 std::int32_t shared, std::int32_t notPlain)
{
    constexpr std::int64_t q = 6;
    const std::int64_t p = percentage;
    const std::int64_t weight = std::min<std::int64_t>(p, 100);
    const std::int64_t l1 = length1;
    const std::int64_t l2 = length2;
    const std::int64_t shorter = std::min(l1, l2);
    // The end row past which a diagonal's rows have no untouched word to lose.
    const std::int64_t untouchedFrom = std::int64_t(j) + q - 1 + shared;
    const auto errorsAt = [&](std::int64_t end) {
        const std::int64_t untouched = std::max<std::int64_t>(end - untouchedFrom, 0);
        return std::max<std::int64_t>((untouched + q - 1) / q - notPlain, 0);
    };
    std::int64_t most = std::numeric_limits<std::int32_t>::min();
    // A diagonal that has finished (its end row not after j) is weighed by its own result; one
    // shorter than the minimum overlap is never chosen.
    const auto weigh = [&](std::int64_t d) {
        if (d < g || d > h)
            return;
        const std::int64_t end = std::min(l2 - 1, l1 - 1 - d);
        const std::int64_t n = std::min(d <= 0 ? l2 + d : l1 - d, shorter);
        if (end <= j || n < minimumOverlap)
            return;
        most = std::max(most, (100 - p) * n - weight * errorsAt(end));
    };
    // Up to L1 - L2, S2 ends first: one end row for all, the overlap growing with d.
    weigh(std::min(std::int64_t(h), l1 - l2));
    // Above it and up to 0, S1 ends first and the whole of S1 overlaps: the highest diagonal still
    // open has the fewest rows left, so the fewest errors to come.
    if (const std::int64_t d = std::min({std::int64_t(h), std::int64_t(0), l1 - 2 - j}); d > l1 - l2)
        weigh(d);
    // Above both, the overlap is the end row plus one. Along the end rows that are open, the
    // allowance rises by 100 - P a row while the errors to come stay, and falls by the error's
    // weight where they grow, every q rows from untouchedFrom on: each stretch is best at its top,
    // and those tops lie on a line that bends once, where the non-plain bases stop paying for them.
    const std::int64_t lowest = std::max({std::int64_t(g), std::int64_t(1), l1 - l2 + 1});
    if (lowest <= h) {
        const std::int64_t topEnd = l1 - 1 - lowest;
        const std::int64_t bottomEnd = std::max({l1 - 1 - h, std::int64_t(j) + 1, std::int64_t(minimumOverlap) - 1});
        if (bottomEnd <= topEnd) {
            weigh(lowest);
            if (topEnd >= untouchedFrom) {
                const std::int64_t below = bottomEnd - untouchedFrom;
                const std::int64_t kLow = below <= 0 ? 0 : (below + q - 1) / q;
                const std::int64_t kHigh = (topEnd - untouchedFrom) / q;
                if (kLow <= kHigh)
                    for (const std::int64_t k : {kLow, kHigh, std::clamp<std::int64_t>(notPlain, kLow, kHigh)})
                        weigh(l1 - 1 - (untouchedFrom + k * q));
            }
        }
    }
    return std::int32_t(most);
}

bool BandRowNarrowInnerCells(BandRowForm form, std::int32_t from, std::int32_t to, const std::uint16_t* back1,
                             const std::uint16_t* back2, const std::uint16_t* tableCosts, std::uint16_t* out)
{
    switch (form) {
    case BandRowForm::kOneByOne:
        NarrowInnerCostsOneByOne(from, to, back1, back2, tableCosts, out);
        return true;
    case BandRowForm::kSse2:
        return false;
#if defined(__x86_64__)
    case BandRowForm::kAvx2:
        if (!__builtin_cpu_supports("avx2"))
            return false;
        NarrowInnerCostsOfRow(from, to, back1, back2, tableCosts, out);
        return true;
#else
    case BandRowForm::kAvx2:
        return false;
#endif
    }
    return false;
}

bool MeetsMinMatchPercentage(std::int32_t mismatches, std::int32_t total)
{
    return PassesMatch(mismatches, total, GetProjectMinMatchPercentage());
}

std::int32_t CountNotPlainBases(const std::uint8_t* s, std::int32_t length)
{
    return NotPlainBases(s, std::max(length, 0));
}
