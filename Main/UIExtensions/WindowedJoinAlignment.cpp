// The windowed join alignment of two base sequences, with the Large Gap mode's divergence cut,
// re-anchoring and gap verification.
#include "Main/UIExtensions/WindowedJoinAlignment.h"

#include "Main/UIExtensions/CountedBuffer.h"
#include "Main/UIExtensions/ErrorCodes.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

namespace {

// Both sequences are aligned in squares of 55 by 55 cells. A window's advance point is taken only
// while both of its indexes are below 51, so it is at most 50, and at least the last five codes of
// a full window are aligned again with more context behind them.
constexpr std::int32_t kWindow = 55;
constexpr std::int32_t kCommitted = 51;
constexpr std::int32_t kGapCost = 13;
// Stands for a move that does not exist. Real path costs in a 55 by 55 window stay far below it,
// and adding a few column or gap costs to it cannot overflow 32 bits.
constexpr std::int32_t kImpossible = 30000;

// Bits, because Large Gap mode can keep several moves open in one cell. They say how a cell was
// reached.
enum : std::uint8_t { kStepDiagonal = 1, kStepGapInA = 2, kStepGapInB = 4 };
// Written over the step bits along the chosen path only. They say how the path leaves a cell
// towards the end, so the path can be read forwards.
enum : std::uint8_t { kMarkEnd = 0, kMarkDiagonal = 8, kMarkAlongB = 9, kMarkAlongA = 10 };

// The cost of pairing two four-bit codes, where shared bits mean the codes are compatible. Code 1
// against 1 costs 0, 1 against 3 costs 2, 1 against 2 costs 7, and 15 against 15 costs 2 because
// two N's prove nothing. Two zeros cost 0, but zero against a base costs 7.
std::int32_t ColumnCost(std::uint8_t a, std::uint8_t b)
{
    if (a == b)
        return a == 15 ? 2 : 0;
    return (a & b) ? 2 : 7;
}

// The cost matrix and the moves of one window, row i for the first sequence and column j for the
// second. Fill overwrites every cell, so one instance serves all windows in turn.
struct Window {
    std::array<std::int32_t, kWindow * kWindow> cost{};
    std::array<std::uint8_t, kWindow * kWindow> step{};
    std::int32_t& D(std::int32_t i, std::int32_t j) { return cost[std::size_t(i * kWindow + j)]; }
    std::uint8_t& S(std::int32_t i, std::int32_t j) { return step[std::size_t(i * kWindow + j)]; }
    std::int32_t At(std::int32_t i, std::int32_t j) { return i < 0 || j < 0 ? kImpossible : D(i, j); }
};

// Computes for each cell the cheapest path that ends by pairing a[i] with b[j]. Gaps are part of
// the move into a paired cell, so all predecessors lie in earlier rows, or the cell starts the
// path from the top or left edge.
void Fill(Window& w, const std::array<std::uint8_t, kWindow>& a, const std::array<std::uint8_t, kWindow>& b,
          bool largeGap)
{
    for (std::int32_t i = 0; i < kWindow; ++i)
        for (std::int32_t j = 0; j < kWindow; ++j) {
            const std::int32_t c = ColumnCost(a[std::size_t(i)], b[std::size_t(j)]);
            // Only cell (0, 0) may start without a gap. Other cells of row 0 or column 0 have no
            // diagonal predecessor, and those more than three from the corner stay at kImpossible.
            const std::int32_t diagonal = (i > 0 && j > 0) ? w.D(i - 1, j - 1) + c : (i == 0 && j == 0 ? c : kImpossible);
            std::int32_t gapInA = kImpossible, gapInB = kImpossible;
            for (std::int32_t k = 1; k <= 3; ++k) {
                // Skips k codes of b and then pairs. Cell (5, 8) with k = 2 comes from (4, 5): b's
                // codes 6 and 7 face gaps, and 26 is added to the column cost.
                if (i >= 1 && j >= k + 1)
                    gapInA = std::min(gapInA, w.D(i - 1, j - 1 - k) + c + kGapCost * k);
                else if (i == 0 && j == k)
                    gapInA = std::min(gapInA, c + kGapCost * k);
                if (j >= 1 && i >= k + 1)
                    gapInB = std::min(gapInB, w.D(i - 1 - k, j - 1) + c + kGapCost * k);
                else if (j == 0 && i == k)
                    gapInB = std::min(gapInB, c + kGapCost * k);
            }
            const std::int32_t best = std::min({diagonal, gapInA, gapInB});
            w.D(i, j) = best;
            if (i == 0 && j == 0)
                w.S(i, j) = 0;
            else if (largeGap)
                // Every move that reaches the minimum stays open to the traceback.
                w.S(i, j) = std::uint8_t((diagonal == best ? kStepDiagonal : 0) | (gapInA == best ? kStepGapInA : 0) |
                                         (gapInB == best ? kStepGapInB : 0));
            else
                w.S(i, j) = diagonal == best ? kStepDiagonal : gapInA == best ? kStepGapInA : kStepGapInB;
        }
}

// Marks the path from the end cell back to (0, 0); returns false when the walk cannot reach it.
void TraceBack(Window& w, std::int32_t endI, std::int32_t endJ)
{
    std::int32_t i = endI, j = endJ;
    // The bits must be read before the cell is overwritten with a mark, here and at each later
    // cell of the walk.
    std::uint8_t s = w.S(i, j);
    while (i > 0 || j > 0) {
        // The walk goes one cell at a time and consults the bits of the cell it stands on. A
        // closed move counts as kImpossible; among open ones the cheapest neighbour wins, with
        // ties going to the diagonal, then along b.
        const std::int32_t diagonal = (s & kStepDiagonal) && i > 0 && j > 0 ? w.At(i - 1, j - 1) : kImpossible;
        const std::int32_t alongB = (s & kStepGapInA) && j > 0 ? w.At(i, j - 1) : kImpossible;
        const std::int32_t alongA = (s & kStepGapInB) && i > 0 ? w.At(i - 1, j) : kImpossible;
        std::uint8_t mark;
        if (diagonal <= alongB && diagonal <= alongA)
            mark = kMarkDiagonal;
        else if (alongB <= alongA)
            mark = kMarkAlongB;
        else
            mark = kMarkAlongA;
        // At the matrix edge only one move stays inside it, whatever the costs say.
        if (i == 0)
            mark = kMarkAlongB;
        else if (j == 0)
            mark = kMarkAlongA;
        if (mark == kMarkDiagonal) {
            --i;
            --j;
        } else if (mark == kMarkAlongB) {
            --j;
        } else {
            --i;
        }
        s = w.S(i, j);
        // The mark goes into the cell just stepped to, not the one left, which turns the backward
        // walk into directions for a forward one.
        w.S(i, j) = mark;
    }
    w.S(endI, endJ) = kMarkEnd;
}

std::int32_t Count(const std::int32_t* list) { return list[0]; }

// One column of a window's path: the cell it was read from and what faces what there (a paired
// column, or a base of one sequence against a gap in the other).
struct Column {
    // One of the kMark values.
    std::uint8_t mark;
    std::int32_t i, j;
};

// A cell the forward walk visited, for the divergence cut.
struct Visit {
    // The counts are those of both gap lists before this cell adds its own gap, so restoring them
    // undoes the cell and everything after it.
    std::int32_t cost, i, j, countA, countB;
};

// The entries one window appended to a list, with the path column each came from.
struct Appended {
    std::int32_t first;                 // list index of the window's first entry
    // Kept in step with the list: whoever shortens the list must shorten this too, or later
    // lookups take the wrong column.
    std::vector<std::size_t> columns;   // column of each entry, in list order
};

// Gap verification of one list in Large Gap mode: a gap (a run at one position counts once) must
// be followed by columns that mostly pair identical codes, or the window ends just past it.
// gapMark is the mark of this list's gap columns. Returns the column index of the first gap that
// fails, or npos.
std::size_t FirstDoubtfulGap(const std::vector<Column>& path, const Appended& appended, const std::int32_t* list,
                             std::uint8_t gapMark, const std::uint8_t* baseA, const std::uint8_t* baseB,
                             bool reachedEnd)
{
    // Entries are still relative to the window here, and in path order, so the first failure found
    // is the earliest one on the path.
    for (std::int32_t k = appended.first; k <= Count(list); ++k) {
        const std::size_t gapColumn = appended.columns[std::size_t(k - appended.first)];
        if (k > appended.first && list[k] == list[k - 1])
            continue;  // the same run
        // Steps over the whole gap run, so that only the columns behind it are judged.
        std::size_t next = gapColumn;
        while (next < path.size() && path[next].mark == gapMark)
            ++next;
        std::int32_t examined = 0, identical = 0;
        for (; next < path.size() && examined < 10; ++next, ++examined) {
            const Column& column = path[next];
            if ((column.mark == kMarkDiagonal || column.mark == kMarkEnd) &&
                baseA[std::size_t(column.i)] == baseB[std::size_t(column.j)])
                ++identical;
        }
        // Seven identical columns out of ten pass and six fail; out of five, four are needed. Near
        // the end of a sequence fewer than five columns are too little evidence and fail outright.
        // Otherwise a gap with nothing behind it passes.
        if ((reachedEnd && examined < 5) || (examined > 0 && identical < 0.7 * examined))
            return gapColumn;
    }
    return std::size_t(-1);
}

// Drops the entries a window appended at or after a path column.
void DropFromColumn(std::int32_t* list, Appended& appended, std::size_t column)
{
    // Columns rise in list order, so removing from the end is enough.
    while (Count(list) >= appended.first && appended.columns[std::size_t(Count(list) - appended.first)] >= column) {
        --list[0];
        appended.columns.pop_back();
    }
}

// Re-anchoring after a divergence cut: the first pair of positions, block by block, whose local
// match scores more than 50. False when none does.
bool FindAnchor(const std::vector<std::uint8_t>& a, std::int32_t startA, const std::vector<std::uint8_t>& b,
                std::int32_t startB, std::int32_t& anchorA, std::int32_t& anchorB)
{
    const std::int32_t nA = std::int32_t(a.size()) - startA, nB = std::int32_t(b.size()) - startB;
    const std::uint8_t* runA = a.data() + startA;
    const std::uint8_t* runB = b.data() + startB;
    // Offsets x and y count from startA and startB, and so do the anchors handed back. Fewer than
    // ten codes left on either side score 0 and never match.
    auto matches = [&](std::int32_t x, std::int32_t y) {
        if (LocalMatchScore(runA + x, nA - x, runB + y, nB - y) <= 50)
            return false;
        anchorA = x;
        anchorB = y;
        return true;
    };
    // Near offsets are tried before far ones. With at least 40 codes on both sides, m = 1 tries x
    // and y both in 20 to 39, then x in 20 to 39 with y in 0 to 19, then x in 0 to 19 with y in 20
    // to 39.
    for (std::int32_t m = 0; m <= std::max(nA, nB) / 20; ++m) {
        const std::int32_t endA = std::min(20 * m + 20, nA), endB = std::min(20 * m + 20, nB);
        for (std::int32_t x = 20 * m; x < endA; ++x)
            for (std::int32_t y = 20 * m; y < endB; ++y)
                if (matches(x, y))
                    return true;
        for (std::int32_t x = 20 * m; x < endA; ++x)
            for (std::int32_t y = 0; y < endB - 20; ++y)
                if (matches(x, y))
                    return true;
        for (std::int32_t x = 0; x < endA - 20; ++x)
            for (std::int32_t y = 20 * m; y < endB; ++y)
                if (matches(x, y))
                    return true;
    }
    return false;
}

} // namespace

std::int16_t LocalMatchScore(const std::uint8_t* x, std::int32_t xLength, const std::uint8_t* y,
                             std::int32_t yLength)
{
    if (xLength < 10 || yLength < 10)
        return 0;
    // Cell (i, j) holds the best score of a path ending with x[i] facing y[j]. A path may start at
    // any cell of the first row or column without penalty.
    std::int32_t h[10][10];
    std::int32_t best = -kImpossible;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const std::uint8_t cx = x[i] & 15, cy = y[j] & 15;
            // Ten equal pairs give 60 and one mismatch among ten gives 51, still above
            // FindAnchor's limit of 50. Nine equal pairs shifted by one give 54, but nine with a
            // gap between them give only 44.
            const std::int32_t s = (cx == cy && cx != 15) ? 6 : -3;
            const std::int32_t diagonal = (i > 0 && j > 0) ? h[i - 1][j - 1] + s : s;
            const std::int32_t alongY = (j >= 2 && i >= 1) ? h[i - 1][j - 2] + s - 10
                                        : (i == 0 && j == 1) ? s - 10
                                                             : -kImpossible;
            const std::int32_t alongX = (i >= 2 && j >= 1) ? h[i - 2][j - 1] + s - 10
                                        : (j == 0 && i == 1) ? s - 10
                                                             : -kImpossible;
            h[i][j] = std::max({diagonal, alongY, alongX});
            // Only paths that run to the last code of x or y count, so a short good start followed
            // by mismatches cannot win.
            if (i == 9 || j == 9)
                best = std::max(best, h[i][j]);
        }
    return std::int16_t(best);
}

void SortPositionsDescending(std::int32_t* list)
{
    if (!list)
        return;
    const std::int32_t count = list[0];
    // Works in place by exchanging; equal positions all stay, since each one stands for a gap
    // column. Elements 5, 9, 5 become 9, 5, 5.
    for (std::int32_t p = 1; p <= count; ++p)
        for (std::int32_t q = p + 1; q <= count; ++q)
            if (list[q] > list[p])
                std::swap(list[p], list[q]);
}

std::int16_t AlignForJoin(const std::vector<std::uint8_t>& a, std::int32_t*& listA,
                          const std::vector<std::uint8_t>& b, std::int32_t d, std::int32_t*& listB, bool largeGap)
{
    try {
        if (!listA || !listB)
            return -50;
        listA[0] = 0;
        listB[0] = 0;
        const std::int32_t lengthA = std::int32_t(a.size()), lengthB = std::int32_t(b.size());
        // With d = 7, a's code 7 faces b's code 0; with d = -4, a's code 0 faces b's code 4. If a
        // start lies past its sequence's end, the loop never runs and both lists stay empty.
        std::int32_t startA = d >= 0 ? d : 0;
        std::int32_t startB = d >= 0 ? 0 : -d;
        auto window = std::make_unique<Window>();
        // A cut window leads to re-anchoring. If that finds no anchor, the same place is aligned
        // once with the cut switched off. Without largeGap the state stays at kWindow.
        enum class Next { kWindow, kReanchor, kWindowWithoutCut } next = Next::kWindow;
        std::vector<Column> path;
        std::vector<Visit> visits;
        while (startA < lengthA && startB < lengthB) {
            const std::int32_t firstA = Count(listA) + 1, firstB = Count(listB) + 1;
            // The least a window moves on when no paired column sets more. Two gapless runs of 20
            // codes advance by 19, because the end column carries no diagonal mark; the last pair
            // then forms a window of its own and this 1 finishes it.
            std::int32_t advanceA = 1, advanceB = 1;
            if (next == Next::kReanchor) {
                // The whole remaining sequences, brought into register again by a strong local match.
                std::int32_t anchorA = 0, anchorB = 0;
                // Too short for LocalMatchScore, so the rest is passed over without asking for
                // gaps.
                if (lengthA - startA < 10 || lengthB - startB < 10) {
                    advanceA = lengthA - startA;
                    advanceB = lengthB - startB;
                    next = Next::kWindow;
                } else if (FindAnchor(a, startA, b, startB, anchorA, anchorB)) {
                    // At most one of the two loops adds entries. With anchorA = 3 and anchorB = 8,
                    // five gap columns go before a's code 3, so that it lines up with b's code 8.
                    for (std::int32_t k = anchorA; k < anchorB; ++k)
                        AppendToCountedIntList(listA, anchorA);
                    for (std::int32_t k = anchorB; k < anchorA; ++k)
                        AppendToCountedIntList(listB, anchorB);
                    advanceA = anchorA;
                    advanceB = anchorB;
                    next = Next::kWindow;
                } else {
                    // Nothing is consumed, so the next round must not be allowed to cut here
                    // again; a window without the cut moves both starts by at least one, which
                    // keeps the loop from going round for ever.
                    advanceA = advanceB = 0;
                    next = Next::kWindowWithoutCut;
                }
            } else {
                const bool cutAllowed = largeGap && next == Next::kWindow;
                next = Next::kWindow;
                const std::int32_t nA = std::min(lengthA - startA, kWindow);
                const std::int32_t nB = std::min(lengthB - startB, kWindow);
                // Zero-filled, because Fill works through the full 55 by 55 cells even when fewer
                // codes remain.
                std::array<std::uint8_t, kWindow> baseA{}, baseB{};
                for (std::int32_t k = 0; k < nA; ++k)
                    baseA[std::size_t(k)] = a[std::size_t(startA + k)] & 15;
                for (std::int32_t k = 0; k < nB; ++k)
                    baseB[std::size_t(k)] = b[std::size_t(startB + k)] & 15;
                Fill(*window, baseA, baseB, largeGap);

                // The alignment may end before the end of either window; ties keep the earlier cell.
                std::int32_t endI = nA - 1, endJ = nB - 1;
                // Looks back from the corner along the last real row and column for a cheaper end,
                // so that an overhang of one sequence need not be paid for. With a single code
                // left on either side the corner itself is the end.
                if (endI >= 1 && endJ >= 1) {
                    const std::int32_t lastI = endI, lastJ = endJ;
                    std::int32_t best = window->D(lastI, lastJ);
                    for (std::int32_t k = 1; lastI - k >= 0 && lastJ - k >= 0; ++k) {
                        if (window->D(lastI - k, lastJ) < best) {
                            best = window->D(lastI - k, lastJ);
                            endI = lastI - k;
                            endJ = lastJ;
                        }
                        if (window->D(lastI, lastJ - k) < best) {
                            best = window->D(lastI, lastJ - k);
                            endI = lastI;
                            endJ = lastJ - k;
                        }
                    }
                }
                TraceBack(*window, endI, endJ);

                Appended appendedA{firstA, {}}, appendedB{firstB, {}};
                path.clear();
                visits.clear();
                std::int32_t i = 0, j = 0;
                bool cut = false;
                for (bool walking = true; walking && i < kWindow && j < kWindow;) {
                    if (cutAllowed) {
                        // Pushed once per step like path, so the same index means the same cell in
                        // both.
                        visits.push_back({window->D(i, j), i, j, Count(listA), Count(listB)});
                        const std::size_t t = visits.size() - 1;
                        // Compares the cost with that of ten steps earlier: from 4 to 60 cuts,
                        // from 4 to 54 does not.
                        if (t >= 10 && visits[t].cost > visits[t - 10].cost + 50) {
                            // A stretch that turned bad: cut back to where the cost began to rise.
                            std::size_t cutAt = t;
                            // A rise of more than 50 over ten steps must hold a rise of more than
                            // 10 over one of its five pairs of steps, so a place is found. If the
                            // cost goes from 4 at step 20 to 18 at step 22, the cut falls at step
                            // 21.
                            for (std::size_t older = t - 10; older + 2 <= t; ++older)
                                if (visits[older + 2].cost > visits[older].cost + 10) {
                                    cutAt = older + 1;
                                    break;
                                }
                            const Visit& at = visits[cutAt];
                            advanceA = at.i;
                            advanceB = at.j;
                            listA[0] = at.countA;
                            listB[0] = at.countB;
                            // firstA is the count before this window plus one, so this is the
                            // number of entries the window keeps.
                            appendedA.columns.resize(std::size_t(at.countA - firstA + 1));
                            appendedB.columns.resize(std::size_t(at.countB - firstB + 1));
                            path.resize(cutAt);
                            cut = true;
                            break;
                        }
                    }
                    const std::uint8_t mark = window->S(i, j);
                    path.push_back({mark, i, j});
                    switch (mark) {
                    case kMarkDiagonal:
                        ++i;
                        ++j;
                        // Only a paired column moves the advance point, so the next window never
                        // starts in the middle of a gap run.
                        if (i < kCommitted && j < kCommitted) {
                            advanceA = i;
                            advanceB = j;
                        }
                        break;
                    case kMarkAlongB:
                        AppendToCountedIntList(listA, i);
                        appendedA.columns.push_back(path.size() - 1);
                        ++j;
                        break;
                    case kMarkAlongA:
                        AppendToCountedIntList(listB, j);
                        appendedB.columns.push_back(path.size() - 1);
                        ++i;
                        break;
                    default:
                        walking = false;
                    }
                }
                // Gaps past the advance point are found again by the next window.
                while (Count(listA) >= firstA && listA[Count(listA)] >= advanceA) {
                    // Entries rise within a window, so the trimming can stop at the first one
                    // below the advance point, and the test against firstA protects the entries of
                    // earlier windows.
                    --listA[0];
                    appendedA.columns.pop_back();
                }
                while (Count(listB) >= firstB && listB[Count(listB)] >= advanceB) {
                    --listB[0];
                    appendedB.columns.pop_back();
                }
                if (largeGap) {
                    // A window shorter than 55 on either side touches the end of a sequence, where
                    // little may follow a gap.
                    const bool reachedEnd = nA < kWindow || nB < kWindow;
                    const std::size_t doubtfulA =
                        FirstDoubtfulGap(path, appendedA, listA, kMarkAlongB, baseA.data(), baseB.data(), reachedEnd);
                    if (doubtfulA != std::size_t(-1)) {
                        DropFromColumn(listA, appendedA, doubtfulA);
                        DropFromColumn(listB, appendedB, doubtfulA);
                        // The doubtful gap and all later entries of both lists are gone, and the
                        // next window starts one past the gap's cell: a gap at (12, 12) gives 13
                        // and 13.
                        advanceA = path[doubtfulA].i + 1;
                        advanceB = path[doubtfulA].j + 1;
                    }
                    const std::size_t doubtfulB =
                        FirstDoubtfulGap(path, appendedB, listB, kMarkAlongA, baseA.data(), baseB.data(), reachedEnd);
                    // After a failure in listA, listB holds only gaps from before that column, so
                    // a failure found here lies earlier on the path and rightly replaces the
                    // advance point.
                    if (doubtfulB != std::size_t(-1)) {
                        DropFromColumn(listB, appendedB, doubtfulB);
                        DropFromColumn(listA, appendedA, doubtfulB);
                        advanceA = path[doubtfulB].i + 1;
                        advanceB = path[doubtfulB].j + 1;
                    }
                }
                if (cut)
                    next = Next::kReanchor;
            }
            // Turns the new entries from window offsets into sequence positions. This has to come
            // after the trimming and checks, which compare offsets, and before the starts move.
            for (std::int32_t k = firstA; k <= Count(listA); ++k)
                listA[k] += startA;
            for (std::int32_t k = firstB; k <= Count(listB); ++k)
                listB[k] += startB;
            startA += advanceA;
            startB += advanceB;
        }
        // Entries were gathered in rising order; the callers' lists are turned round only once all
        // windows are done, because the loop relies on new entries being at the end.
        SortPositionsDescending(listA);
        SortPositionsDescending(listB);
        return 0;
    } catch (const std::exception& error) {
        return ErrorCodeFromException(&error);
    }
}
