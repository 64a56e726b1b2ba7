// One trim phase evaluated on the values of a read: its bases, its confidences and what its
// chromatogram says. Nothing here touches a project item, so the same rule serves the direct trim,
// the preview and the oracle tests.
//
// Coordinates: 0-based indices into the read's kept bases, in the read's own orientation (index 0
// is the 5' end). A criterion's result is "a 5' run r" (trim bases 0 to r - 1) or "a 3' end e"
// (keep bases before e).
//
// Not supported: the chromatogram analysis itself; a read gives its answers through TraceTrimPoints.
#pragma once

#include "Main/Trimming/TrimPhaseSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A base code is ambiguous unless its low six bits are exactly A, C, G or T (1, 2, 4, 8): a gap
// (16), an empty code and every multi-base code count as bad.
bool IsAmbiguousCode(std::uint8_t code);

// What the chromatogram gives the two trace criteria, or nothing for a read without a usable one:
// the index of the last base of the 5' off-scale run (0 when there is none) and the end of the kept
// range before the first run of weak peaks (the length when there is none).
struct TraceTrimPoints {
    std::int32_t offScaleIndex = 0;
    std::int32_t weakPeakEnd = 0;
};
using TraceTrimPointsFinder =
    std::function<std::optional<TraceTrimPoints>(std::int32_t offScaleRun, std::int32_t peakRun, std::int32_t peakPercent)>;

struct TrimReadValues {
    std::vector<std::uint8_t> codes;
    // Empty when the read holds no confidences (the confidence criteria are then skipped).
    std::vector<std::uint8_t> confidences;
    bool hasConfidences = false;
    TraceTrimPointsFinder tracePoints; // may be empty: no chromatogram
};

// A run of trimmed bases that a criterion proposes, 1-based and inclusive, with the criterion's text.
struct TrimAnnotationSpec {
    std::int32_t firstBase = 0; // 1-based
    std::int32_t lastBase = 0;  // 1-based, inclusive
    std::string name;
    bool threePrime = false; // the run does not start at base 1
    bool operator==(const TrimAnnotationSpec&) const = default;
};

struct PhaseTrims {
    std::int32_t fivePrime = 0;
    std::int32_t threePrime = 0;
    std::vector<TrimAnnotationSpec> annotations;
};

// The three window scans over per-base "bad" flags (1 bad, 0 good); see the rules in the source.
std::int32_t FivePrimeScan(const std::vector<std::uint8_t>& bad, std::int32_t window, std::int32_t limit);
std::int32_t ThreePrimeScan(const std::vector<std::uint8_t>& bad, std::int32_t window, std::int32_t limit,
                            std::int32_t fivePrimeTrim);
std::int32_t AfterTrimScan(const std::vector<std::uint8_t>& bad, std::int32_t start, std::int32_t window,
                           std::int32_t limit, std::int32_t fivePrimeTrim);

// The trims one phase proposes for the read. The counts are never negative, and never together
// more than the read has: a 5' count beyond the length becomes 0.
PhaseTrims EvaluateTrimPhase(const TrimPhaseSettings& phase, const TrimReadValues& read);

// The texts the criteria give their annotations, numbers filled in from the phase.
std::string TrimCriterionText(int criterion, const TrimPhaseSettings& phase);

// Every enabled phase in turn on a copy of the values, each on what the previous one left. The
// totals, and `emptied` when a phase would have left no base (that phase's trims are then not
// taken and the run stops: an empty read is reported, never produced).
struct TrimTotals {
    std::int32_t fivePrime = 0;
    std::int32_t threePrime = 0;
    bool emptied = false;
};
TrimTotals EvaluateTrimPhases(const TrimPhaseSet& set, TrimReadValues read);
