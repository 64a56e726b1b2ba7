// Tells, for every contig position, whether a fragment lies in a large gap (a run of at least 10
// gap codes) and where that state next changes, caching one interval per fragment so that a
// display walking the contig left to right reads each fragment's bases once per change of state.
// The fragment's bases come from a reader the caller supplies (the contig model's ReadBases).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A fragment as the scanner sees it: where it starts in the contig, how many codes it has, and
// how to read them all (base codes; bit 16 marks a gap).
struct LargeGapFragment {
    std::int32_t contigOffset = 0;
    std::int32_t length = 0;
    std::function<std::vector<std::uint8_t>()> readBases;
};

struct LargeGapScanner {
    explicit LargeGapScanner(LargeGapFragment fragment);
    LargeGapFragment fragment;
    std::int32_t first = 0;
    std::int32_t last = -1;
    // Cached open interval (from, to) and the state inside it; nothing cached at first.
    std::int32_t cachedFrom = INT32_MAX;
    std::int32_t cachedTo = -1;
    std::int32_t cachedState = 0;
};

struct LargeGapScannerSet {
    std::vector<std::unique_ptr<LargeGapScanner>> scanners; // one per child, in child order
};

void InitLargeGapScanners(LargeGapScannerSet* set, std::vector<LargeGapFragment> children);
void DestroyLargeGapScanners(LargeGapScannerSet* set);
// State 1: bases, 0: large gap or outside the fragment. Returns where the state next changes.
std::int32_t QueryLargeGap(LargeGapScanner* scanner, std::int32_t position, std::int32_t* state);
// One state per child; returns the smallest change position.
std::int32_t QueryLargeGaps(LargeGapScannerSet* set, std::int32_t position, std::vector<std::int32_t>* states);
