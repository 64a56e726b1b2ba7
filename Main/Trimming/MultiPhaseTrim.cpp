// The trim phases applied to project items through the contig model.
#include "Main/Trimming/MultiPhaseTrim.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"

#include <algorithm>

namespace {

const CAmbiguityMgr& Complements()
{
    return *CAmbiguityMgr::Instance();
}

// The read back in its own orientation, so that index 0 is its 5' end.
void TurnToOwnOrientation(CPersistentAlignment& item)
{
    if (!item.GetData()->IsComplemented())
        return;
    item.ReverseComplement(Complements());
    // The base class has no reversal of its own; its data is reversed directly then.
    if (item.GetData()->IsComplemented())
        item.ReverseComplementData(Complements());
}

// The turn has to come first, because ReadTrimValues copies the codes and confidences in whatever
// orientation the item has at that moment. The item stays turned afterwards.
PhaseTrims EvaluateOnItem(const TrimPhaseSettings& phase, CPersistentAlignment& item)
{
    TurnToOwnOrientation(item);
    return EvaluateTrimPhase(phase, ReadTrimValues(item));
}

} // namespace

bool IsPendingTrim(const CFeature& feature)
{
    return feature.GetRecord().GetFlag3();
}

void SetPendingTrim(CFeature& feature, bool on)
{
    feature.GetRecord().SetFlag3(on);
}

bool IsThreePrimeEnd(const CFeature& feature)
{
    return feature.GetRecord().GetFlag4();
}

void SetThreePrimeEnd(CFeature& feature, bool on)
{
    feature.GetRecord().SetFlag4(on);
}

bool IsAmbiguousBase::operator()(CPersistentAlignment& item, std::int32_t index) const
{
    // Outside the sequence GetBaseAt answers 0, which is ambiguous too.
    return CAmbiguityMgr::IsAmbiguous(item.GetData()->GetBaseAt(index, false));
}

bool IsLowConfidenceBase::operator()(CPersistentAlignment& item, std::int32_t index) const
{
    // Starts at 0, so a base for which no confidence is delivered counts as low under any
    // threshold above 0.
    std::uint8_t value = 0;
    item.GetData()->ReadConfidences(index, 1, &value, false);
    // The comparison is strict: with a threshold of 20, a value of 19 is low and 20 is not.
    return std::int32_t(value) < fThreshold;
}

TrimReadValues ReadTrimValues(CPersistentAlignment& item)
{
    CPersistentAlignmentData& data = *item.GetData();
    TrimReadValues read;
    read.codes = data.GetKeptBases();
    const auto length = static_cast<std::int32_t>(read.codes.size());
    read.hasConfidences = data.HasConfidences();
    if (read.hasConfidences && length > 0) {
        // Sized to the kept bases, so that one index addresses a code and its confidence.
        read.confidences.assign(std::size_t(length), 0);
        data.ReadConfidences(0, length, read.confidences.data(), false);
    }
    // The closure holds a plain pointer and scans the chromatogram only when it is called. The
    // returned values must therefore not outlive the item, and the answer describes the item as it
    // stands at the call.
    CPersistentAlignment* target = &item;
    read.tracePoints = [target](std::int32_t offScaleRun, std::int32_t peakRun,
                                std::int32_t peakPercent) -> std::optional<TraceTrimPoints> {
        std::int32_t saturated = 0;
        std::int32_t goodEnd = 0;
        if (!target->ScanTraceSignal(offScaleRun, saturated, peakRun, peakPercent, &goodEnd))
            return std::nullopt;
        return TraceTrimPoints{saturated, goodEnd};
    };
    return read;
}

void AddTrimAnnotation(CPersistentAlignment& item, const TrimAnnotationSpec& annotation, const char* key)
{
    CFeatureList* list = item.GetData()->GetSecondaryFeatureList();
    if (!list)
        return;
    HXCounted<CFeature> feature = list->NewFeature();
    feature->SetKeyByName(key);
    feature->SetName(annotation.name);
    SetPendingTrim(*feature, true);
    // Only an annotation that begins at base 1 counts as a 5' one. One over bases 481 to 500 gets
    // the 3' flag and is stored as 480 to 499, because the specification counts from 1 and the
    // feature from 0.
    SetThreePrimeEnd(*feature, annotation.firstBase != 1);
    feature->SetStart(annotation.firstBase - 1, false);
    feature->SetEnd(annotation.lastBase - 1, false);
}

void ComputePhaseTrims(const TrimPhaseSettings& phase, CPersistentAlignment& item, std::int32_t& fivePrime,
                       std::int32_t& threePrime)
{
    const PhaseTrims trims = EvaluateOnItem(phase, item);
    // Each call adds its annotations anew, so computing the same phase twice annotates the item
    // twice.
    for (const TrimAnnotationSpec& annotation : trims.annotations)
        AddTrimAnnotation(item, annotation);
    fivePrime = trims.fivePrime;
    threePrime = trims.threePrime;
}

void TrimFivePrimeBases(CPersistentAlignment& item, std::int32_t count)
{
    CPersistentAlignmentData& data = *item.GetData();
    // A count above the kept length is cut down to it, which trims everything: 30 asked of 20
    // bases removes all 20. The rule that an item is not emptied is kept by RunTrimPhases, not
    // here.
    count = std::min(count, data.GetLength(false));
    if (count <= 0)
        return;
    (void)data.TrimRange(0, count);
    item.StampModificationDate();
}

void TrimThreePrimeBases(CPersistentAlignment& item, std::int32_t count)
{
    CPersistentAlignmentData& data = *item.GetData();
    const std::int32_t length = data.GetLength(false);
    // The range is half-open: 20 of 500 bases gives 480 to 500.
    count = std::min(count, length);
    if (count <= 0)
        return;
    (void)data.TrimRange(length - count, length);
    item.StampModificationDate();
}

TrimTotals RunTrimPhases(const TrimPhaseSet& set, CPersistentAlignment& item)
{
    TrimTotals totals;
    for (const TrimPhaseSettings& phase : set.phases) {
        if (!phase.enabled)
            continue;
        const PhaseTrims trims = EvaluateOnItem(phase, item);
        const std::int32_t length = item.GetData()->GetLength(false);
        // Checked before the phase annotates or trims, so a refused phase leaves nothing behind.
        // With 100 bases, trims of 60 and 40 are refused, while 60 and 39 leave one base and go
        // ahead. An item that is already empty is not reported as emptied.
        if (length > 0 && trims.fivePrime + trims.threePrime >= length) {
            totals.emptied = true;
            break;
        }
        // Added before the bounds move, because the base numbers refer to the read as this phase
        // saw it.
        for (const TrimAnnotationSpec& annotation : trims.annotations)
            AddTrimAnnotation(item, annotation);
        TrimThreePrimeBases(item, trims.threePrime);
        TrimFivePrimeBases(item, trims.fivePrime);
        totals.fivePrime += trims.fivePrime;
        totals.threePrime += trims.threePrime;
    }
    return totals;
}

TrimTotals PreviewTrimPhases(const TrimPhaseSet& set, CPersistentAlignment& item)
{
    TrimReadValues read = ReadTrimValues(item);
    if (item.GetData()->IsComplemented()) {
        // The read's own orientation in memory: complemented codes in reverse order; the
        // chromatogram's answers are taken from the item as it stands and mirrored.
        Complements().ComplementCodes(read.codes.data(), std::int32_t(read.codes.size()));
        std::reverse(read.codes.begin(), read.codes.end());
        std::reverse(read.confidences.begin(), read.confidences.end());
        const auto length = static_cast<std::int32_t>(read.codes.size());
        // Copied out first, because the closure below replaces the very member it has to call;
        // reaching it through `read` would make it call itself.
        TraceTrimPointsFinder current = read.tracePoints;
        read.tracePoints = [current, length](std::int32_t a, std::int32_t b, std::int32_t c) -> std::optional<TraceTrimPoints> {
            std::optional<TraceTrimPoints> points = current(a, b, c);
            if (points) {
                // 0 stays 0 instead of being mirrored to the far end; otherwise index 20 of 500
                // bases becomes 479.
                points->offScaleIndex = points->offScaleIndex > 0 ? std::max(0, length - 1 - points->offScaleIndex) : 0;
                points->weakPeakEnd = std::clamp(points->weakPeakEnd, 0, length);
            }
            return points;
        };
    }
    return EvaluateTrimPhases(set, std::move(read));
}
