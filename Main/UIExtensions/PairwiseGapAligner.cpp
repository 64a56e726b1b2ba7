#include "Main/UIExtensions/PairwiseGapAligner.h"

#include "Main/UIExtensions/CountedBuffer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kMatch = 2;
constexpr std::int32_t kMismatch = -1;
constexpr std::int32_t kGap = -2;
constexpr std::int32_t kMinimumBand = 32;
// Beyond this the score table of a long overlap would cost hundreds of megabytes.
constexpr std::int32_t kWidestBand = 1024;
constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min() / 4;
// A path that lays bases out of register shows it: a stretch of this many of its columns with
// fewer than kPoorMatches matching ones (reads of one place agree on nine in ten columns or more,
// unrelated bases on about four in ten).
constexpr std::int32_t kStretch = 64;
constexpr std::int32_t kPoorMatches = 40;

constexpr std::int32_t Score(std::uint8_t a, std::uint8_t b)
{
    const std::uint8_t na = a & 0x0F;
    const std::uint8_t nb = b & 0x0F;
    if (na == 0 || nb == 0)
        return (na == 0 && nb == 0) ? kMatch : kMismatch;
    return (na & nb) ? kMatch : kMismatch;
}

// Score of every pair of nucleotide bits, so that the band's cells need not branch on them.
struct ScoreTable {
    std::int32_t values[16][16] = {};
    constexpr ScoreTable()
    {
        for (std::uint8_t x = 0; x < 16; ++x)
            for (std::uint8_t y = 0; y < 16; ++y)
                values[x][y] = Score(x, y);
    }
    constexpr const std::int32_t* operator[](std::size_t x) const { return values[x]; }
};
constexpr ScoreTable kScores;

void StoreList(std::int32_t*& list, const std::vector<std::int32_t>& positions)
{
    const std::int32_t needed = std::int32_t((positions.size() + 1) * sizeof(std::int32_t));
    if (GetCountedBufferSize(list) < needed)
        list = static_cast<std::int32_t*>(ReallocCountedBuffer(list, needed));
    list[0] = std::int32_t(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        list[i + 1] = positions[i];
}

// The gap columns one band's best path asks for, with its score.
struct BandPath {
    std::int32_t score = kNone;
    bool wholeTable = false; // the band held every cell: no wider band can do better
    bool poorStretch = false; // somewhere the path matches fewer than kPoorMatches of kStretch columns
    std::vector<std::int32_t> xGaps;
    std::vector<std::int32_t> yGaps;
};

// One banded alignment of X[0..m) against Y[yStart..yStart+n). Unless it is the widest band tried,
// it answers false when the best path runs along the band's edge: the band may have cut a better
// path off.
//
// The table is kept as two rows of scores and one move per cell: the traceback reads only the
// moves, and the free end reads the last row and the last column, which are kept as they are
// filled. The aligner was four fifths of the joins' own time, much of it in a full
// table of scores filled with "no path" first. A cell outside the band or the sequences reads as
// kNone in the rows, so that no path comes from it, as the band's bounds kept any from coming.
bool AlignInBand(const std::uint8_t* xBases, std::int32_t m, const std::uint8_t* yBases, std::int32_t yStart,
                 std::int32_t n, std::int32_t band, bool widest, BandPath& path)
{
    std::vector<std::int32_t>& xGaps = path.xGaps;
    std::vector<std::int32_t>& yGaps = path.yGaps;
    xGaps.clear();
    yGaps.clear();
    // Cell (i, j) has aligned i bases of X and j of Y's tail; it sits at k = j - i + band of row i.
    const std::int32_t overlap = std::min(m, n);
    const std::int32_t rows = std::min(m, overlap + band);
    const std::int32_t columns = std::min(n, overlap + band);
    path.wholeTable = band >= std::max(rows, columns);
    const bool bandBinds = !widest && !path.wholeTable;
    const std::int32_t width = 2 * band + 1;
    // Moves: 1 diagonal, 2 up (an X base against a gap), 3 left (a Y base against a gap), 0 none.
    // Every cell the traceback reaches is written before it, so the moves start unset.
    const auto moves = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(rows + 1) * std::size_t(width));
    std::uint8_t* const move = moves.get();
    auto at = [&](std::int32_t i, std::int32_t j) -> std::size_t { return std::size_t(i) * std::size_t(width) + std::size_t(j - i + band); };
    // Row k + 1 holds cell k; entries 0 and width + 1 stay kNone.
    std::vector<std::int32_t> previous(std::size_t(width) + 2, kNone);
    std::vector<std::int32_t> current(std::size_t(width) + 2, kNone);
    std::vector<std::int32_t> lastColumn(std::size_t(rows) + 1, kNone); // cell (i, columns)
    const std::uint8_t* const yTail = yBases + yStart;
    for (std::int32_t i = 0; i <= rows; ++i) {
        const std::int32_t jFirst = std::max(0, i - band);
        const std::int32_t jLast = std::min(columns, i + band);
        // Cell k's diagonal is cell k of the row before, the cell above it cell k + 1 there, the
        // cell on its left cell k - 1 of its own row.
        const std::int32_t* const above = previous.data() + 1;
        std::int32_t* const row = current.data() + 1;
        // The row's cells from jFirst to jLast are all written below; only those outside them,
        // which may still hold the row two back, are set to kNone (the whole row was, at every
        // row: a seventh of the aligner's time).
        std::fill(row, row + (jFirst - i + band), kNone);
        std::fill(row + (jLast - i + band + 1), row + width, kNone);
        std::uint8_t* const rowMoves = move + std::size_t(i) * std::size_t(width);
        std::int32_t j = jFirst;
        if (i == 0) {
            // Row 0 is reached from (0, 0) leftwards only.
            row[band] = 0;
            rowMoves[band] = 0;
            for (j = 1; j <= jLast; ++j) {
                row[j + band] = row[j + band - 1] + kGap;
                rowMoves[j + band] = 3;
            }
        } else {
            if (j == 0) {
                // Column 0 is reached from above only.
                row[band - i] = above[band - i + 1] + kGap;
                rowMoves[band - i] = 2;
                j = 1;
            }
            // Every cell of the band is reached from (0, 0), so a cell in it always has a score,
            // and the diagonal cell of one off row 0 and column 0 is always in it. The cells
            // outside (kNone, with at most a gap's cost added) lose to any that has a score.
            // The cell on the left is carried in a register rather than read back from the row
            // just written, and the choices are selections rather than branches: a cell's score
            // waits on its left neighbour's, so this chain sets the pace.
            const std::int32_t* const scores = kScores[std::size_t(xBases[i - 1] & 0x0F)];
            std::int32_t left = row[j - i + band - 1];
            for (; j <= jLast; ++j) {
                const std::int32_t k = j - i + band;
                const std::int32_t fromDiagonal = above[k] + scores[yTail[j - 1] & 0x0F];
                const std::int32_t fromAbove = above[k + 1] + kGap;
                const std::int32_t fromLeft = left + kGap;
                const bool takeAbove = fromAbove > fromDiagonal;
                std::int32_t best = takeAbove ? fromAbove : fromDiagonal;
                std::uint8_t how = takeAbove ? 2 : 1;
                const bool takeLeft = fromLeft > best;
                best = takeLeft ? fromLeft : best;
                how = takeLeft ? 3 : how;
                row[k] = best;
                rowMoves[k] = how;
                left = best;
            }
        }
        if (columns - i >= -band && columns - i <= band)
            lastColumn[std::size_t(i)] = row[columns - i + band];
        if (i < rows)
            previous.swap(current);
    }
    // Free end gaps: the best cell where either sequence is used up (or the band ends).
    std::int32_t bestI = 0;
    std::int32_t bestJ = 0;
    std::int32_t bestScore = kNone;
    const std::int32_t* const lastRow = current.data() + 1;
    for (std::int32_t j = std::max(0, rows - band); j <= std::min(columns, rows + band); ++j)
        if (lastRow[j - rows + band] > bestScore) {
            bestScore = lastRow[j - rows + band];
            bestI = rows;
            bestJ = j;
        }
    for (std::int32_t i = 0; i <= rows; ++i)
        if (lastColumn[std::size_t(i)] > bestScore) {
            bestScore = lastColumn[std::size_t(i)];
            bestI = i;
            bestJ = columns;
        }
    path.score = bestScore;
    std::int32_t i = bestI;
    std::int32_t j = bestJ;
    // Whether each of the last kStretch columns of the path matched, as a ring.
    std::vector<std::uint8_t> recent(std::size_t(kStretch), 0);
    std::int32_t walked = 0;
    std::int32_t matches = 0;
    while (i > 0 || j > 0) {
        if (bandBinds && (j - i == band || i - j == band))
            return false;
        const std::uint8_t how = move[at(i, j)];
        const std::uint8_t matched = how == 1 && Score(xBases[i - 1], yBases[yStart + j - 1]) == kMatch ? 1 : 0;
        std::uint8_t& slot = recent[std::size_t(walked % kStretch)];
        matches += matched - slot;
        slot = matched;
        if (++walked >= kStretch && matches < kPoorMatches)
            path.poorStretch = true;
        if (how == 1) {
            --i;
            --j;
        } else if (how == 2) {
            // An X base against nothing in Y: Y takes a gap column before its next base.
            --i;
            yGaps.push_back(yStart + j);
        } else if (how == 3) {
            --j;
            xGaps.push_back(i);
        } else {
            break;
        }
    }
    return true;
}

} // namespace

std::int16_t PairwiseGapAligner(const std::uint8_t* xBases, std::int32_t xLength, std::int32_t*& xList,
                                const std::uint8_t* yBases, std::int32_t yLength, std::int32_t d,
                                std::int32_t*& yList)
{
    if (d > 0 || !xList || !yList)
        return -50;
    BandPath chosen;
    const std::int32_t yStart = -d;
    const std::int32_t m = std::max(0, xLength);
    const std::int32_t n = std::max(0, yLength - yStart);
    if (m > 0 && n > 0) {
        // Two contigs that grew apart over a long overlap can differ by more gap columns than the
        // first band allows. A path pressed against the band's edge means the band was too narrow;
        // but a drift that comes at once (a run of gap columns in one contig that the other lacks)
        // leaves the true diagonal outside the band, and the narrow band's best path then runs
        // free of its edge through bases that do not belong together, laying half an overlap out
        // of register, which a stretch of it matching poorly shows. So such a path is taken only
        // when the band twice as wide finds no better one; the band doubles until then (or until
        // the widest band).
        bool haveFree = false;
        for (std::int32_t band = kMinimumBand;; band *= 2) {
            const bool widest = band >= kWidestBand;
            BandPath path;
            const bool free = AlignInBand(xBases, m, yBases, yStart, n, band, widest, path);
            if (free && haveFree && path.score <= chosen.score)
                break;
            const bool last = widest || (free && (path.wholeTable || !path.poorStretch));
            if (free || last) {
                chosen = std::move(path);
                haveFree = true;
            }
            if (last)
                break;
        }
    }
    std::vector<std::int32_t>& xGaps = chosen.xGaps;
    std::vector<std::int32_t>& yGaps = chosen.yGaps;
    // Positions come out of the traceback largest first, as the join applies them.
    std::sort(xGaps.rbegin(), xGaps.rend());
    std::sort(yGaps.rbegin(), yGaps.rend());
    StoreList(xList, xGaps);
    StoreList(yList, yGaps);
    return 0;
}
