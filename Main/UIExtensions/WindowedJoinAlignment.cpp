#include "Main/UIExtensions/WindowedJoinAlignment.h"

#include "Main/UIExtensions/CountedBuffer.h"
#include "Main/UIExtensions/ErrorCodes.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

namespace {

constexpr std::int32_t kWindow = 55;
constexpr std::int32_t kCommitted = 51;
constexpr std::int32_t kGapCost = 13;
constexpr std::int32_t kImpossible = 30000;

enum : std::uint8_t { kStepDiagonal = 1, kStepGapInA = 2, kStepGapInB = 4 };
enum : std::uint8_t { kMarkEnd = 0, kMarkDiagonal = 8, kMarkAlongB = 9, kMarkAlongA = 10 };

std::int32_t ColumnCost(std::uint8_t a, std::uint8_t b)
{
    if (a == b)
        return a == 15 ? 2 : 0;
    return (a & b) ? 2 : 7;
}

struct Window {
    std::array<std::int32_t, kWindow * kWindow> cost{};
    std::array<std::uint8_t, kWindow * kWindow> step{};
    std::int32_t& D(std::int32_t i, std::int32_t j) { return cost[std::size_t(i * kWindow + j)]; }
    std::uint8_t& S(std::int32_t i, std::int32_t j) { return step[std::size_t(i * kWindow + j)]; }
    std::int32_t At(std::int32_t i, std::int32_t j) { return i < 0 || j < 0 ? kImpossible : D(i, j); }
};

void Fill(Window& w, const std::array<std::uint8_t, kWindow>& a, const std::array<std::uint8_t, kWindow>& b)
{
    for (std::int32_t i = 0; i < kWindow; ++i)
        for (std::int32_t j = 0; j < kWindow; ++j) {
            const std::int32_t c = ColumnCost(a[std::size_t(i)], b[std::size_t(j)]);
            const std::int32_t diagonal = (i > 0 && j > 0) ? w.D(i - 1, j - 1) + c : (i == 0 && j == 0 ? c : kImpossible);
            std::int32_t gapInA = kImpossible, gapInB = kImpossible;
            for (std::int32_t k = 1; k <= 3; ++k) {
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
            w.S(i, j) = (i == 0 && j == 0) ? 0
                        : diagonal == best ? kStepDiagonal
                        : gapInA == best   ? kStepGapInA
                                           : kStepGapInB;
        }
}

// Marks the path from the end cell back to (0, 0); returns false when the walk cannot reach it.
void TraceBack(Window& w, std::int32_t endI, std::int32_t endJ)
{
    std::int32_t i = endI, j = endJ;
    std::uint8_t s = w.S(i, j);
    while (i > 0 || j > 0) {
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
        w.S(i, j) = mark;
    }
    w.S(endI, endJ) = kMarkEnd;
}

std::int32_t Count(const std::int32_t* list) { return list[0]; }

} // namespace

std::int16_t LocalMatchScore(const std::uint8_t* x, std::int32_t xLength, const std::uint8_t* y,
                             std::int32_t yLength)
{
    if (xLength < 10 || yLength < 10)
        return 0;
    std::int32_t h[10][10];
    std::int32_t best = -kImpossible;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const std::uint8_t cx = x[i] & 15, cy = y[j] & 15;
            const std::int32_t s = (cx == cy && cx != 15) ? 6 : -3;
            const std::int32_t diagonal = (i > 0 && j > 0) ? h[i - 1][j - 1] + s : s;
            const std::int32_t alongY = (j >= 2 && i >= 1) ? h[i - 1][j - 2] + s - 10
                                        : (i == 0 && j == 1) ? s - 10
                                                             : -kImpossible;
            const std::int32_t alongX = (i >= 2 && j >= 1) ? h[i - 2][j - 1] + s - 10
                                        : (j == 0 && i == 1) ? s - 10
                                                             : -kImpossible;
            h[i][j] = std::max({diagonal, alongY, alongX});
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
    for (std::int32_t p = 1; p <= count; ++p)
        for (std::int32_t q = p + 1; q <= count; ++q)
            if (list[q] > list[p])
                std::swap(list[p], list[q]);
}

std::int16_t AlignForJoin(const std::vector<std::uint8_t>& a, std::int32_t*& listA,
                          const std::vector<std::uint8_t>& b, std::int32_t d, std::int32_t*& listB)
{
    try {
        if (!listA || !listB)
            return -50;
        listA[0] = 0;
        listB[0] = 0;
        const std::int32_t lengthA = std::int32_t(a.size()), lengthB = std::int32_t(b.size());
        std::int32_t startA = d >= 0 ? d : 0;
        std::int32_t startB = d >= 0 ? 0 : -d;
        auto window = std::make_unique<Window>();
        while (startA < lengthA && startB < lengthB) {
            const std::int32_t nA = std::min(lengthA - startA, kWindow);
            const std::int32_t nB = std::min(lengthB - startB, kWindow);
            std::array<std::uint8_t, kWindow> baseA{}, baseB{};
            for (std::int32_t k = 0; k < nA; ++k)
                baseA[std::size_t(k)] = a[std::size_t(startA + k)] & 15;
            for (std::int32_t k = 0; k < nB; ++k)
                baseB[std::size_t(k)] = b[std::size_t(startB + k)] & 15;
            Fill(*window, baseA, baseB);

            // The alignment may end before the end of either window; ties keep the earlier cell.
            std::int32_t endI = nA - 1, endJ = nB - 1;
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

            const std::int32_t firstA = Count(listA) + 1, firstB = Count(listB) + 1;
            std::int32_t i = 0, j = 0, advanceA = 1, advanceB = 1;
            for (bool walking = true; walking && i < kWindow && j < kWindow;) {
                switch (window->S(i, j)) {
                case kMarkDiagonal:
                    ++i;
                    ++j;
                    if (i < kCommitted && j < kCommitted) {
                        advanceA = i;
                        advanceB = j;
                    }
                    break;
                case kMarkAlongB:
                    AppendToCountedIntList(listA, i);
                    ++j;
                    break;
                case kMarkAlongA:
                    AppendToCountedIntList(listB, j);
                    ++i;
                    break;
                default:
                    walking = false;
                }
            }
            // Gaps past the advance point are found again by the next window.
            while (Count(listA) >= firstA && listA[Count(listA)] >= advanceA)
                --listA[0];
            while (Count(listB) >= firstB && listB[Count(listB)] >= advanceB)
                --listB[0];
            for (std::int32_t k = firstA; k <= Count(listA); ++k)
                listA[k] += startA;
            for (std::int32_t k = firstB; k <= Count(listB); ++k)
                listB[k] += startB;
            startA += advanceA;
            startB += advanceB;
        }
        SortPositionsDescending(listA);
        SortPositionsDescending(listB);
        return 0;
    } catch (const std::exception& error) {
        return ErrorCodeFromException(&error);
    }
}
