// The editors' jumps to the next or previous base of interest (edited, marked, low quality, a
// column not confirmed by good calls on both strands, or anything of these and more at once),
// and the quality classes of bases, and the scan of the trace signal that the ends trimming asks
// for.
//
// A search only answers the position; the editors that ran it let the application show its
// once-per-run tip about the space bar when it found one.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// True for top bits 10, as in 0x81. A code with both top bits set, such as 0xC1, is left out;
// those are the codes that the marked searches look for.
bool IsEdited(std::uint8_t code)
{
    return (code & 0xC0) == 0x80;
}

// Tests start itself first, so a caller going on from a hit must pass the hit plus one. A negative
// start begins at 0, and position stays untouched when nothing is found.
template <class Test>
bool ScanForward(CPersistentAlignment& item, std::int32_t start, std::int32_t& position, Test test)
{
    const std::int32_t length = item.GetData()->GetStoredLength(false);
    (void)item.GetBaseCached(0, true);
    for (std::int32_t p = std::max(start, 0); p < length; ++p) {
        if (test(item.GetBaseCached(p, false), p)) {
            position = p;
            return true;
        }
    }
    return false;
}

// The start is exclusive here: start 5 tests 4 first, so the last hit can be passed back unchanged
// to go on. A start beyond the end is cut to the stored length, and a start of 0 or less finds
// nothing.
template <class Test>
bool ScanBackward(CPersistentAlignment& item, std::int32_t start, std::int32_t& position, Test test)
{
    const std::int32_t length = item.GetData()->GetStoredLength(false);
    (void)item.GetBaseCached(0, true);
    for (std::int32_t p = std::min(start, length) - 1; p >= 0; --p) {
        if (test(item.GetBaseCached(p, false), p)) {
            position = p;
            return true;
        }
    }
    return false;
}

} // namespace

bool CPersistentAlignment::FindNextEdited(std::int32_t start, std::int32_t& position)
{
    // The top bit alone decides here, so codes with both top bits set are hits as well.
    if (!IsContig())
        return ScanForward(*this, start, position, [](std::uint8_t code, std::int32_t) { return (code & 0x80) != 0; });
    // One more than the contig's length serves as the not-yet-found value, so that the minimum
    // below works from the first hit on. It is 64 bits wide so that the addition cannot overflow.
    std::int64_t best = std::int64_t(fData->GetStoredLength(false)) + 1;
    bool found = false;
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        CPersistentAlignment& child = *GetChild(index);
        const std::int32_t offset = child.GetData()->GetOffset();
        const std::int32_t lastColumn = offset + child.GetData()->GetStoredLength(false) - 1;
        std::int32_t hit = 0;
        // Each child searches in its own coordinates, hence the subtraction here and the addition
        // below. Children that begin at or behind the best hit cannot improve it and are skipped:
        // after a hit in column 35, a child with offset 40 is not searched.
        if (start < lastColumn && offset < best && child.FindNextEdited(start - offset, hit)) {
            best = std::min<std::int64_t>(best, std::int64_t(offset) + hit);
            found = true;
        }
    }
    if (found)
        position = std::int32_t(best);
    return found;
}

// Mirror of FindNextEdited with an exclusive start. For a contig the rightmost hit among the
// children wins.
bool CPersistentAlignment::FindPrevEdited(std::int32_t start, std::int32_t& position)
{
    if (!IsContig())
        return ScanBackward(*this, start, position, [](std::uint8_t code, std::int32_t) { return (code & 0x80) != 0; });
    std::int32_t best = 0;
    bool found = false;
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        CPersistentAlignment& child = *GetChild(index);
        const std::int32_t offset = child.GetData()->GetOffset();
        // The start is cut to the child's end, one past its last base. With start 50, offset 10
        // and length 20 the limit is 30, so the child searches from 20 and tests its base 19,
        // column 29, first.
        const std::int32_t limit = std::min(start, offset + child.GetData()->GetStoredLength(false));
        std::int32_t hit = 0;
        // A child whose limit lies left of the best hit cannot beat it. Where start lies at or
        // before the child's first column, the local start is 0 or less and the child's scan finds
        // nothing.
        if (limit >= best && child.FindPrevEdited(limit - offset, hit)) {
            best = std::max(best, offset + hit);
            found = true;
        }
    }
    if (found)
        position = best;
    return found;
}

// 192 is 0xC0, so a hit has both top bits set. A contig is searched in its own stored bases, not
// in those of its children.
bool CPersistentAlignment::FindNextMarked(std::int32_t start, std::int32_t& position)
{
    return ScanForward(*this, start, position, [](std::uint8_t code, std::int32_t) { return code >= 192; });
}

bool CPersistentAlignment::FindPrevMarked(std::int32_t start, std::int32_t& position)
{
    return ScanBackward(*this, start, position, [](std::uint8_t code, std::int32_t) { return code >= 192; });
}

// A contig answers the leftmost hit among its children that have confidences; a single item
// compares its own confidences with the default low threshold. The start is inclusive.
bool CPersistentAlignment::FindNextLowQuality(std::int32_t start, std::int32_t& position)
{
    if (IsContig()) {
        bool found = false;
        std::int32_t best = 0;
        for (std::int32_t index = 1; index <= CountChildren(); ++index) {
            CPersistentAlignment& child = *GetChild(index);
            if (!child.GetData()->HasConfidences())
                continue;
            const std::int32_t offset = child.GetData()->GetOffset();
            std::int32_t hit = 0;
            // A child that begins to the right of start is searched from its own base 0.
            if (child.FindNextLowQuality(std::max(0, start - offset), hit) && (!found || offset + hit < best)) {
                best = offset + hit;
                found = true;
                // No column at or after start can be nearer than start itself, so the remaining
                // children need no search.
                if (best == start)
                    break;
            }
        }
        if (found)
            position = best;
        return found;
    }
    if (!fData->HasConfidences())
        return false;
    const std::int32_t length = fData->GetStoredLength(false);
    // Confidences are read once for the whole stored length, so the test can index them with any
    // position the scan hands over.
    std::vector<std::uint8_t> confidences(static_cast<std::size_t>(std::max(length, 0)));
    fData->ReadConfidences(0, length, confidences.data(), false);
    const std::uint8_t threshold = GetDefaultLowConfidence();
    return ScanForward(*this, start, position, [&](std::uint8_t code, std::int32_t p) {
        // Edited bases and plain gaps are passed over whatever their confidence. A value equal to
        // the threshold counts as low: with threshold 20, 20 is a hit and 21 is not.
        return !IsEdited(code) && code != 16 && confidences[std::size_t(p)] <= threshold;
    });
}

// Works like FindNextLowQuality in the other direction, with an exclusive start; for a contig the
// rightmost hit wins.
bool CPersistentAlignment::FindPrevLowQuality(std::int32_t start, std::int32_t& position)
{
    if (IsContig()) {
        bool found = false;
        std::int32_t best = 0;
        for (std::int32_t index = 1; index <= CountChildren(); ++index) {
            CPersistentAlignment& child = *GetChild(index);
            if (!child.GetData()->HasConfidences())
                continue;
            const std::int32_t offset = child.GetData()->GetOffset();
            std::int32_t hit = 0;
            if (child.FindPrevLowQuality(std::min(start - offset, child.GetData()->GetStoredLength(false)), hit)
                && (!found || offset + hit > best)) {
                best = offset + hit;
                found = true;
                // With an exclusive start, the column just before it is the nearest possible
                // answer, so the loop can end.
                if (best == start - 1)
                    break;
            }
        }
        if (found)
            position = best;
        return found;
    }
    if (!fData->HasConfidences() || start <= 0)
        return false;
    const std::int32_t length = fData->GetStoredLength(false);
    std::vector<std::uint8_t> confidences(static_cast<std::size_t>(std::max(length, 0)));
    fData->ReadConfidences(0, length, confidences.data(), false);
    const std::uint8_t threshold = GetDefaultLowConfidence();
    return ScanBackward(*this, start, position, [&](std::uint8_t code, std::int32_t p) {
        return !IsEdited(code) && code != 16 && confidences[std::size_t(p)] <= threshold;
    });
}

// A column is confirmed when its usable calls all name the same base and come from both strands.
// Reference sequences, reads without confidences, gaps and weak calls have no say, neither for nor
// against. A column without usable calls is therefore not confirmed.
bool CPersistentAlignment::ConfirmedColumn(std::int32_t column)
{
    const std::uint8_t low = GetDefaultLowConfidence();
    bool haveFirst = false;
    std::uint8_t firstCall = 0;
    bool conflict = false;
    bool forward = false;
    bool reverse = false;
    for (std::int32_t index = 1; index <= CountChildren() && !conflict; ++index) {
        CPersistentAlignmentData& child = *GetChild(index)->GetData();
        if (child.IsReferenceSequence() || !child.HasConfidences())
            continue;
        // Translates the contig column into the read's own index; column 12 is base 2 of a read
        // with offset 10.
        const std::int32_t at = column - child.GetOffset();
        if (at < 0 || at >= child.GetStoredLength(false))
            continue;
        const std::uint8_t code = child.GetBaseAt(at, false);
        std::uint8_t confidence = 0;
        child.ReadConfidences(at, 1, &confidence, false);
        const bool reversed = child.IsComplemented();
        if (code & 0x10)
            continue;
        // A call must lie above the low threshold, and 255 does not count as a high value here.
        // The 0x80 bit waives both conditions, so such a base takes part whatever its confidence.
        if ((confidence == 255 || confidence <= low) && !(code & 0x80))
            continue;
        if (!haveFirst) {
            haveFirst = true;
            firstCall = code;
            (reversed ? reverse : forward) = true;
        } else if ((code & 0x1F) != (firstCall & 0x1F)) {
            // Only the low five bits are compared, so marks do not cause a conflict: 0x01 and 0x81
            // agree. One differing call settles the column, and the loop condition then ends the
            // search.
            conflict = true;
            forward = reverse = false;
        } else if (!(forward && reverse)) {
            (reversed ? reverse : forward) = true;
        }
    }
    return !conflict && forward && reverse;
}

namespace {

// A gap whatever marks it carries; 0 (no base) is neither a gap nor a base.
bool IsAnyGap(std::uint8_t code)
{
    return (code & 0x1F) == 0x10;
}

// Only an A, C, G or T without any other bit is passed over.
bool IsUnflaggedNucleotide(std::uint8_t code)
{
    return code == 1 || code == 2 || code == 4 || code == 8;
}

constexpr std::int32_t kLongGapRunOfInterest = 10;

// The item's stored bytes, read through its base cache (reloaded first).
std::vector<std::uint8_t> StoredCodesOf(CPersistentAlignment& item)
{
    // The copy lets the gap test look at the neighbours on both sides of a position. An empty item
    // yields an empty vector without touching the cache.
    const std::int32_t length = std::max(item.GetData()->GetStoredLength(false), 0);
    std::vector<std::uint8_t> codes(std::size_t(length), 0);
    if (length > 0)
        (void)item.GetBaseCached(0, true);
    for (std::int32_t p = 0; p < length; ++p)
        codes[std::size_t(p)] = item.GetBaseCached(p, false);
    return codes;
}

// Whether position p is the first or the last gap of a run of at least ten gaps.
bool EndsLongGapRun(const std::vector<std::uint8_t>& codes, std::int32_t p)
{
    const std::int32_t length = std::int32_t(codes.size());
    if (!IsAnyGap(codes[std::size_t(p)]))
        return false;
    // The item's own first and last positions count as run borders, so a run that touches either
    // end of the item is still recognised.
    const bool runStarts = p == 0 || !IsAnyGap(codes[std::size_t(p - 1)]);
    const bool runEnds = p == length - 1 || !IsAnyGap(codes[std::size_t(p + 1)]);
    // Positions inside a run leave here, so the run is measured only from its borders. Gaps at 5
    // to 14 make ten: positions 5 and 14 answer true, 6 to 13 false. Gaps at 5 to 13 are only
    // nine, and none of them answers true.
    if (!runStarts && !runEnds)
        return false;
    std::int32_t first = p, last = p;
    while (first > 0 && IsAnyGap(codes[std::size_t(first - 1)]))
        --first;
    while (last + 1 < length && IsAnyGap(codes[std::size_t(last + 1)]))
        ++last;
    return last - first + 1 >= kLongGapRunOfInterest;
}

} // namespace

// A base that is not a plain A, C, G or T, either end of a long gap run, or a contig's column
// that its reads do not confirm.
bool CPersistentAlignment::OfInterestAt(const std::vector<std::uint8_t>& codes, std::int32_t p)
{
    const std::uint8_t code = codes[std::size_t(p)];
    // A flagged base such as 0x81 or a mixed code such as 5 is a hit, while gaps count here only
    // through their run. The column check comes last because it walks the children, and it is
    // skipped once an earlier test has decided. In a contig it applies to gaps and to code 0 as
    // well.
    return (code != 0 && !IsAnyGap(code) && !IsUnflaggedNucleotide(code)) || EndsLongGapRun(codes, p) ||
           (IsContig() && !ConfirmedColumn(p));
}

// The start is inclusive. The codes are copied anew for each call, so edits made since the last
// jump are seen.
bool CPersistentAlignment::FindNextOfInterest(std::int32_t start, std::int32_t& position)
{
    const std::vector<std::uint8_t> codes = StoredCodesOf(*this);
    for (std::int32_t p = std::max(start, 0); p < std::int32_t(codes.size()); ++p) {
        if (OfInterestAt(codes, p)) {
            position = p;
            return true;
        }
    }
    return false;
}

// The start is exclusive, as in ScanBackward, and is cut to the number of stored codes.
bool CPersistentAlignment::FindPreviousOfInterest(std::int32_t start, std::int32_t& position)
{
    const std::vector<std::uint8_t> codes = StoredCodesOf(*this);
    for (std::int32_t p = std::min<std::int32_t>(start, std::int32_t(codes.size())) - 1; p >= 0; --p) {
        if (OfInterestAt(codes, p)) {
            position = p;
            return true;
        }
    }
    return false;
}

// The start is inclusive. Only contigs have columns to confirm, so other items answer false.
bool CPersistentAlignment::FindNextUnconfirmedColumn(std::int32_t start, std::int32_t& position)
{
    if (!IsContig())
        return false;
    // Without reads nothing can be confirmed, so the start is handed back as it came, without
    // being held within the length.
    if (CountChildren() == 0) {
        position = start;
        return true;
    }
    const std::int32_t length = fData->GetStoredLength(false);
    for (std::int32_t column = std::max(start, 0); column < length; ++column) {
        if (!ConfirmedColumn(column)) {
            position = column;
            return true;
        }
    }
    return false;
}

bool CPersistentAlignment::FindPrevUnconfirmedColumn(std::int32_t start, std::int32_t& position)
{
    if (!IsContig())
        return false;
    if (start == 1) {
        if (!ConfirmedColumn(1)) {
            position = 0;
            return true;
        }
        return false;
    }
    // Start itself is not tested in this loop: start 8 begins with column 7. A start beyond the
    // end is cut to the stored length first.
    for (std::int32_t column = std::min(start, fData->GetStoredLength(false)) - 1; column >= 1; --column) {
        if (!ConfirmedColumn(column)) {
            position = column;
            return true;
        }
    }
    return false;
}

// Gives one class per base: 1 for high, 2 for middling, 4 for low and 0 for no class. The result
// is empty when there is nothing to classify by, so a caller must check its size before indexing
// it with count.
std::vector<std::uint8_t> CPersistentAlignment::MakeQualityClasses(std::int32_t start, std::int32_t count)
{
    const bool byConfidence = GetProjectConsensusMethod() == ConsensusMethod::kConfidence;
    if (IsContig() && !byConfidence)
        return {};
    const bool primary = LegacyPreferenceRecord().usePrimaryConfidences;
    const bool hasPrimary = fData->HasConfidences();
    const bool hasSecondary = fData->HasSecondaryConfidences();
    // Primary values are used only if the preference asks for them and the item has them;
    // otherwise the secondary ones must exist.
    if (!(primary && hasPrimary) && !hasSecondary)
        return {};
    if (count <= 0)
        return {};
    std::vector<std::uint8_t> classes(static_cast<std::size_t>(count), 0);
    std::vector<std::uint8_t> bases(static_cast<std::size_t>(count), 0);
    fData->ReadBasesPadded(bases.data(), start, count);
    std::vector<std::uint8_t> values(static_cast<std::size_t>(count), 0);
    if (primary && hasPrimary)
        fData->ReadConfidences(start, count, values.data(), false);
    else
        fData->ReadSecondaryConfidences(start, count, values.data(), false);
    const std::uint8_t low = GetDefaultLowConfidence();
    const std::uint8_t high = GetDefaultHighConfidence();
    for (std::size_t i = 0; i < classes.size(); ++i) {
        // Edited bases keep class 0. Plain gaps do too, except in a contig whose consensus is made
        // by confidence, where they are classed by their value.
        if (IsEdited(bases[i]) || (bases[i] == 16 && !(IsContig() && byConfidence)))
            continue;
        const std::uint8_t v = values[i];
        // 255 must be tested first, or it would pass as high. With low 20 and high 40, the value
        // 40 gives 1, 21 gives 2, and 20 gives 4.
        classes[i] = v == 255 ? 0 : v >= high ? 1 : v > low ? 2 : 4;
    }
    return classes;
}

// Walks the called bases along the trace and looks at the signal at each peak, for two results:
// the last base at which a saturated run had reached the wanted length, and where the first long
// weak stretch begins. False means that the item has no trace that can be judged.
bool CPersistentAlignment::ScanTraceSignal(std::int32_t run, std::int32_t& saturated, std::int32_t weakRun, std::int32_t percent,
                                           std::int32_t* goodEnd)
{
    constexpr std::int32_t kLevel = 1200;
    const std::int32_t length = fData->GetStoredLength(false);
    // Both results are set before the first early return, so a caller finds 0 and the full length
    // even when the scan does not take place.
    saturated = 0;
    if (goodEnd)
        *goodEnd = length;
    // Only an item without children that can be reverted is scanned, because the walk needs the
    // way back from each present base to its original call.
    if (CountChildren() > 0 || !fData->CanRevert())
        return false;
    COriginalData* original = fData->GetOriginalData();
    if (!original || !original->HasTrace())
        return false;
    if (original->GetDataKind() == DataKind::kChromatogram && original->GetDBRecord()->GetSourceFormat() != 2)
        return false;
    const std::int32_t samples = original->GetSamplesPerChannel();
    std::vector<std::uint16_t> channels[4];
    for (auto& channel : channels)
        channel.assign(std::size_t(samples), 0);
    std::int32_t read = 0;
    // With no samples the read is skipped and the count stays 0, so every sample asked for later
    // is silence.
    if (samples > 0 &&
        original->ReadTraceChannels(0, samples, read, channels[0].data(), channels[1].data(), channels[2].data(), channels[3].data()) != 0)
        return false;
    const std::vector<std::uint16_t> peaks = original->ReadCalledPositions();
    // The weak limit is a share of the saturation level: 10 percent of 1200 gives 120, and a
    // height of exactly 120 is not weak.
    const std::int32_t weakLevel = percent * kLevel / 100;
    // Samples that were not stored read as silence.
    auto sampleAt = [&](std::size_t channel, std::int32_t sample) -> std::int32_t {
        return sample >= 0 && sample < read ? channels[channel][std::size_t(sample)] : 0;
    };
    const bool reversed = fData->IsComplemented();
    std::int32_t previousPeak = 0;
    std::int32_t saturatedRun = 0;
    std::int32_t weak = 0;
    for (std::int32_t step = 0; step < length; ++step) {
        // A complemented item is walked from its last base down, which follows the original order
        // of the calls along the trace. With length 100 the first step looks at base 99.
        const std::int32_t base = reversed ? length - 1 - step : step;
        const std::int32_t call = fData->FindOriginalBaseIndex(base, false);
        // A base without an original call, or with one beyond the list of peaks, gets -1. It then
        // has height 0 and interrupts a saturated run.
        const std::int32_t peak = call >= 0 && call < std::int32_t(peaks.size()) ? peaks[std::size_t(call)] : -1;
        bool flat = false;
        bool clipped = false;
        std::int32_t height = 0;
        if (peak >= 0) {
            // The stretch examined runs from the previous called peak to this one, both included;
            // the first peak is measured from sample 0. Minimum and maximum keep the range valid
            // even if the peaks are not in ascending order.
            const std::int32_t from = std::min(peak, previousPeak);
            const std::int32_t to = std::max(peak, previousPeak);
            for (std::size_t channel = 0; channel < 4; ++channel) {
                if (sampleAt(channel, peak) != kLevel) {
                    height = std::max(height, sampleAt(channel, peak));
                    continue;
                }
                clipped = true;
                bool whole = true;
                for (std::int32_t sample = from; sample <= to && whole; ++sample)
                    whole = sampleAt(channel, sample) == kLevel;
                // One channel that stays at the level over the whole stretch is enough. A peak
                // that only touches the level is clipped but not flat.
                flat = flat || whole;
            }
            // Bases without a peak leave this alone, so the next stretch reaches back to the last
            // peak that was known.
            previousPeak = peak;
        }
        if (flat) {
            // A flat stretch joins two peaks, so the first one already counts as two bases. With
            // run 4, flat stretches at bases 10, 11 and 12 count 2, 3 and 4, and saturated becomes
            // 12; it moves on as long as the run lasts.
            saturatedRun = saturatedRun == 0 ? 2 : saturatedRun + 1;
            if (saturatedRun >= run)
                saturated = base;
        } else {
            saturatedRun = 0;
        }
        // The first 50 positions are left out of the weak count only; the saturation check above
        // has already seen them.
        if (base < 50)
            continue;
        // Channels at the level were left out of the height, so without this a saturated peak
        // could be taken for a weak one.
        if (clipped)
            height = kLevel;
        if (height < weakLevel) {
            ++weak;
            continue;
        }
        // As long as the result equals the length no stretch has been recorded, so the first one
        // that is long enough stays. In an item that is not complemented, weak bases 300 to 324
        // followed by a strong 325 give 325 - 25 = 300. The test for more than 0 keeps a weakRun
        // of 0 from matching an empty stretch.
        if (goodEnd && *goodEnd == length && weak >= weakRun && weak > 0)
            *goodEnd = base - weak;
        weak = 0;
    }
    // A weak stretch that lasts to the end of the walk meets no strong base to close it, so it is
    // closed here.
    if (goodEnd && *goodEnd == length && weak >= weakRun && weak > 0)
        *goodEnd = length - weak;
    return true;
}

// Without a circular reference the item is a single range between the contig positions of its
// first and last base. With one, the item is cut wherever the search for position 1 hits, and the
// pieces become separate segments. An empty item has no ranges.
RangeList CPersistentAlignment::GetRangeList()
{
    CPersistentAlignmentData& data = *fData;
    const std::int32_t length = data.GetLength(false);
    if (length <= 0)
        return {};
    if (!data.HasCircularReference())
        return CPersistentAlignmentData::MakeSingleRangeList(data.GetContigPosition(0), data.GetContigPosition(length - 1));
    std::vector<std::int32_t> breaks;
    std::int32_t hint = 0;
    for (;;) {
        const std::int32_t hit = data.FindPosition(1, 0, false, hint);
        // A search that leaves the item, comes back to the first hit or goes backwards ends the turns.
        if (hit < 0 || hit >= length || (!breaks.empty() && hit <= breaks.back()))
            break;
        breaks.push_back(hit);
        // Searching on from behind the last hit keeps the same place from being found again.
        hint = hit + 1;
        if (hint >= length)
            break;
    }
    // The length closes the last segment. An item of 900 bases with one hit at 400 hands over 400
    // and 900; one without hits hands over just 900.
    breaks.push_back(length);
    return GetRangeListHelper(breaks);
}

RangeList CPersistentAlignment::GetRangeListHelper(const std::vector<std::int32_t>& positions)
{
    RangeList list;
    // One state and one growing list pass through all the calls, so each segment is added with
    // what the earlier ones left behind. The positions must therefore come in the ascending order
    // in which GetRangeList collects them.
    CPersistentAlignmentData::RangeSegmentState state;
    for (const std::int32_t at : positions)
        list = fData->AddSegmentToRangeList(state, list, at);
    return list;
}
