/*
 * Answers, for a position on the contig, whether each fragment shows bases or a large gap there
 * and how far that answer holds. A query first rules out positions outside the fragment, then
 * tries the cached interval, and only then reads the codes and scans around the position. The set
 * version asks each scanner in turn and keeps the nearest change, so a caller can jump from one
 * returned position to the next.
 */
#include "Main/UIExtensions/LargeGapScanner.h"

#include <algorithm>

namespace {

constexpr std::int32_t kLargeGapRun = 10;
constexpr std::int32_t kForwardCountCap = 100;

bool IsGap(std::uint8_t code) { return (code & 16) != 0; }

} // namespace

// The members are set in declaration order, so the fragment is in place before its offset and
// length are read. A length of 0 makes last one less than first, and no position is inside.
LargeGapScanner::LargeGapScanner(LargeGapFragment source)
    : fragment(std::move(source)), first(fragment.contigOffset), last(fragment.contigOffset + fragment.length - 1)
{
}

void InitLargeGapScanners(LargeGapScannerSet* set, std::vector<LargeGapFragment> children)
{
    set->scanners.clear();
    for (LargeGapFragment& child : children)
        set->scanners.push_back(std::make_unique<LargeGapScanner>(std::move(child)));
}

void DestroyLargeGapScanners(LargeGapScannerSet* set) { set->scanners.clear(); }

std::int32_t QueryLargeGap(LargeGapScanner* scanner, std::int32_t position, std::int32_t* state)
{
    if (position < scanner->first) {
        *state = 0;
        return scanner->first;
    }
    if (position > scanner->last) {
        *state = 0;
        // No further change; as the largest value it never wins the minimum taken over a set.
        return INT32_MAX;
    }
    // Both ends are excluded. The starting values (INT32_MAX, -1) match no position, so the first
    // query inside reads the bases.
    if (position > scanner->cachedFrom && position < scanner->cachedTo) {
        *state = scanner->cachedState;
        return scanner->cachedTo;
    }
    const std::vector<std::uint8_t> bases = scanner->fragment.readBases();
    // A reader that gives fewer codes than the fragment claims is read as gaps beyond its end.
    const auto gapAt = [&](std::int32_t contigPosition) {
        const std::int32_t index = contigPosition - scanner->first;
        return index < 0 || std::size_t(index) >= bases.size() || IsGap(bases[std::size_t(index)]);
    };

    std::int32_t runStart = position, runEnd = position; // run is [runStart, runEnd)
    if (gapAt(position)) {
        // Ten gaps back already settle the question, so the walk stops there.
        while (runStart > scanner->first && position - runStart < kLargeGapRun && gapAt(runStart - 1))
            --runStart;
        runEnd = position + 1;
        // The cap can end the answer inside a run: with gaps from 0 to 249, a query at 0 returns
        // 100, and one at 100 starts from 90 and returns 190, both with state 0.
        while (runEnd <= scanner->last && runEnd - runStart < kForwardCountCap && gapAt(runEnd))
            ++runEnd;
        if (runEnd - runStart >= kLargeGapRun) {
            *state = 0;
            scanner->cachedState = 0;
            // One before the run, so that the run's first gap falls inside the open interval.
            scanner->cachedFrom = runStart - 1;
            scanner->cachedTo = runEnd;
            return runEnd;
        }
    }
    // Bases (or a short run): up to the first run of 10 gaps after this point.
    std::int32_t to = scanner->last + 1;
    std::int32_t gapCount = 0;
    // A short run around the position is skipped, not counted again. With a base at 5 and gaps
    // from 20 to 29, the count reaches 10 at 29 and the change is at 20.
    for (std::int32_t p = std::max(runEnd, position + 1); p <= scanner->last; ++p) {
        gapCount = gapAt(p) ? gapCount + 1 : 0;
        if (gapCount == kLargeGapRun) {
            to = p - kLargeGapRun + 1;
            break;
        }
    }
    *state = 1;
    scanner->cachedState = 1;
    scanner->cachedFrom = position;
    scanner->cachedTo = to;
    return to;
}

std::int32_t QueryLargeGaps(LargeGapScannerSet* set, std::int32_t position, std::vector<std::int32_t>* states)
{
    states->assign(set->scanners.size(), 0);
    std::int32_t next = INT32_MAX;
    for (std::size_t k = 0; k < set->scanners.size(); ++k)
        next = std::min(next, QueryLargeGap(set->scanners[k].get(), position, &(*states)[k]));
    return next;
}
