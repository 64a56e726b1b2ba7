// Multi-phase end trimming of project items: the bad-base tests, one phase on an item, every phase
// on an item, the preview that changes nothing, and the trim annotations that record why bases
// were trimmed.
//
// Trimming works on a fragment in its own orientation: a reverse-complemented fragment is turned
// back first (and stays so), so that 5' is always the start of the read. Trimming moves the trim
// bounds; the bases stay in the fragment and can be restored.
//
// An item is never trimmed to nothing: a phase whose trims would leave no base is not applied, the
// run stops there and reports `emptied`, so the caller can tell the user instead of leaving a
// zero-length read that later commands trip over.
#pragma once

#include "Main/Trimming/TrimPhaseEvaluation.h"
#include "Main/Trimming/TrimPhaseSettings.h"

#include <cstdint>
#include <string>

class CFeature;
class CPersistentAlignment;

inline constexpr const char kTrimEndsAnnotationKey[] = "Readweaver_Ends";
inline constexpr const char kTrimVectorAnnotationKey[] = "Readweaver_Vector";

// The two flags of a trim annotation or mark: bit 3 (pending trim) and bit 4 (3' end) of the
// stored feature's flags word.
bool IsPendingTrim(const CFeature& feature);
void SetPendingTrim(CFeature& feature, bool on);
bool IsThreePrimeEnd(const CFeature& feature);
void SetThreePrimeEnd(CFeature& feature, bool on);

// A test of one base of an item, by 0-based index in the item's current (trimmed) coordinates.
class IsBadDataFunctor {
public:
    virtual ~IsBadDataFunctor() = default;
    virtual bool operator()(CPersistentAlignment& item, std::int32_t index) const = 0;
};

class IsAmbiguousBase final : public IsBadDataFunctor {
public:
    bool operator()(CPersistentAlignment& item, std::int32_t index) const override;
};

class IsLowConfidenceBase final : public IsBadDataFunctor {
public:
    explicit IsLowConfidenceBase(std::int32_t threshold) : fThreshold(threshold) {}
    bool operator()(CPersistentAlignment& item, std::int32_t index) const override;

private:
    std::int32_t fThreshold;
};

// The item's kept bases, confidences and chromatogram answers, in its current orientation.
TrimReadValues ReadTrimValues(CPersistentAlignment& item);

// One phase on the item: turns it to its own orientation, annotates what each criterion proposes
// and answers the two counts, leaving the bases untrimmed.
void ComputePhaseTrims(const TrimPhaseSettings& phase, CPersistentAlignment& item, std::int32_t& fivePrime,
                       std::int32_t& threePrime);

// Every enabled phase in order, each trim applied before the next phase looks.
TrimTotals RunTrimPhases(const TrimPhaseSet& set, CPersistentAlignment& item);

// The totals RunTrimPhases would give, in the read's own orientation; the item, its orientation
// and its annotations are left as they are.
TrimTotals PreviewTrimPhases(const TrimPhaseSet& set, CPersistentAlignment& item);

// n more bases trimmed at the start or the end of the item's kept range, never more than it has;
// n <= 0 does nothing. The item's modification date is stamped when anything was trimmed.
void TrimFivePrimeBases(CPersistentAlignment& item, std::int32_t count);
void TrimThreePrimeBases(CPersistentAlignment& item, std::int32_t count);

// Adds one trim annotation ("Readweaver_Ends", pending) to the item's trim-annotation list.
void AddTrimAnnotation(CPersistentAlignment& item, const TrimAnnotationSpec& annotation,
                       const char* key = kTrimEndsAnnotationKey);
