// The rule of one trim phase: ten criteria, each proposing a 5' trim point or a 3' end, the
// largest 5' point and the smallest 3' end prevailing.
#include "Main/Trimming/TrimPhaseEvaluation.h"

#include <algorithm>
#include <cstdio>

bool IsAmbiguousCode(std::uint8_t code)
{
    const std::uint8_t low = code & 0x3F;
    return !(low == 1 || low == 2 || low == 4 || low == 8);
}

// Five-prime scan: how many bases to trim at the 5' end, never more than a quarter of the length.
// A long read slides a window of window + 1 bases (not window) from the start and stops at the first
// window holding fewer than `limit` bad bases; a short one takes bases out of the count of its first
// `window` bases until the count drops below the limit.
std::int32_t FivePrimeScan(const std::vector<std::uint8_t>& bad, std::int32_t window, std::int32_t limit)
{
    const auto length = static_cast<std::int32_t>(bad.size());
    const std::int32_t most = length / 4;
    if (std::int64_t(length) > std::int64_t(most) + window) {
        if (most + window == 0 || window < 0)
            return 0;
        // Window [s, s + window]; every start below `most` fits, since most + window < length.
        std::int32_t count = 0;
        for (std::int32_t i = 0; i <= window; ++i)
            count += bad[std::size_t(i)];
        for (std::int32_t start = 0; start < most; ++start) {
            if (start > 0)
                count += bad[std::size_t(start + window)] - bad[std::size_t(start - 1)];
            if (count < limit)
                return start;
        }
        return most;
    }
    const std::int32_t counted = std::clamp(window, 0, length);
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < counted; ++i)
        count += bad[std::size_t(i)];
    if (count < limit || length < 4)
        return 0;
    for (std::int32_t i = 0; i < most; ++i) {
        if (i < counted)
            count -= bad[std::size_t(i)];
        if (count < limit)
            return i + 1;
    }
    return most;
}

// Three-prime scan: the end of the kept range. A read no longer than the window drops bases from
// its end until fewer than `limit` bad ones are left; a longer one slides a window of window + 1
// bases from the 3' end toward the 5' trim point and keeps up to the first window that qualifies,
// or nothing after the 5' trim point when none does.
std::int32_t ThreePrimeScan(const std::vector<std::uint8_t>& bad, std::int32_t window, std::int32_t limit,
                            std::int32_t fivePrimeTrim)
{
    const auto length = static_cast<std::int32_t>(bad.size());
    if (length <= window) {
        std::int32_t count = 0;
        for (std::uint8_t flag : bad)
            count += flag;
        if (count < limit || length == 0)
            return length;
        for (std::int32_t j = length - 1; j >= 0; --j) {
            count -= bad[std::size_t(j)];
            if (count < limit)
                return j;
        }
        return length;
    }
    if (length - 1 <= fivePrimeTrim)
        return fivePrimeTrim;
    if (window < 0)
        return fivePrimeTrim;
    const std::int32_t first = length - 1 - window;
    const std::int32_t lowest = fivePrimeTrim + 1;
    if (first < lowest)
        return fivePrimeTrim;
    std::int32_t count = 0;
    for (std::int32_t i = first; i <= first + window; ++i)
        count += bad[std::size_t(i)];
    for (std::int32_t p = first; p >= lowest; --p) {
        if (p < first)
            count += bad[std::size_t(p)] - bad[std::size_t(p + window + 1)];
        if (count < limit)
            return p + window + 1;
    }
    return fivePrimeTrim;
}

// After-trim scan: from `start` bases after the 5' trim point, the first window of window + 1 bases
// holding more than `limit` bad bases ends the kept range at its first base; none keeps everything.
std::int32_t AfterTrimScan(const std::vector<std::uint8_t>& bad, std::int32_t start, std::int32_t window,
                           std::int32_t limit, std::int32_t fivePrimeTrim)
{
    const auto length = static_cast<std::int64_t>(bad.size());
    const std::int64_t first = std::int64_t(fivePrimeTrim) + start;
    auto badAt = [&](std::int64_t i) -> std::int32_t { return i >= 0 && i < length ? bad[std::size_t(i)] : 0; };
    std::int32_t count = 0;
    for (std::int64_t i = first; i <= first + window; ++i) {
        if (i >= length)
            break;
        count += badAt(i);
    }
    if (count > limit)
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(first, INT32_MIN, INT32_MAX));
    for (std::int64_t c = first + 1; c + window <= length - 1; ++c) {
        count += badAt(c + window) - badAt(c - 1);
        if (count > limit)
            return static_cast<std::int32_t>(c);
    }
    return static_cast<std::int32_t>(length);
}

namespace {

std::string Format(const char* pattern, std::initializer_list<long> numbers)
{
    const long* n = numbers.begin();
    auto at = [&](std::size_t i) { return i < numbers.size() ? n[i] : 0L; };
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, at(0), at(1), at(2));
    return buffer;
}

std::vector<std::uint8_t> AmbiguityFlags(const std::vector<std::uint8_t>& codes)
{
    std::vector<std::uint8_t> bad(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i)
        bad[i] = IsAmbiguousCode(codes[i]) ? 1 : 0;
    return bad;
}

std::vector<std::uint8_t> LowConfidenceFlags(const TrimReadValues& read, std::int32_t threshold)
{
    std::vector<std::uint8_t> bad(read.codes.size());
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // Values the read does not hold read as 0, as the item's per-base readers answer.
        const std::int32_t value = i < read.confidences.size() ? read.confidences[i] : 0;
        bad[i] = value < threshold ? 1 : 0;
    }
    return bad;
}

} // namespace

std::string TrimCriterionText(int criterion, const TrimPhaseSettings& p)
{
    switch (criterion) {
    case 7:
        return "remove leading and trailing ambigs";
    case 9:
        return Format("max length after trimming %ld bases", {p.maxLength});
    case 12:
        return Format("5' primer blobs, %ld bases off scale", {p.offScaleRun});
    case 14:
        return Format("5' trailing, first %ld bases < %ld ambigs", {p.window5Ambiguous, p.maxAmbiguous5});
    case 17:
        return Format("5' trailing, first %ld bases < %ld conf < %ld",
                      {p.window5Confidence, p.maxLowConfidence5, p.confidenceThreshold5});
    case 21:
        return Format("5' at least %ld bases", {p.atLeast5});
    case 23:
        return Format("3' trim everything %ld peaks beyond 1st peak below %ld%%", {p.peakRun, p.peakPercent});
    case 26:
        return Format("3' starting %ld bases after 5' trim, 1st %ld bases > %ld ambigs",
                      {p.startAfter5, p.windowAfter5, p.maxAmbiguousAfter5});
    case 30:
        return Format("3' trailing, first %ld bases < %ld ambigs", {p.window3Ambiguous, p.maxAmbiguous3});
    case 33:
        return Format("3' trailing, first %ld bases < %ld conf < %ld",
                      {p.window3Confidence, p.maxLowConfidence3, p.confidenceThreshold3});
    default:
        return {};
    }
}

PhaseTrims EvaluateTrimPhase(const TrimPhaseSettings& phase, const TrimReadValues& read)
{
    PhaseTrims result;
    const auto length = static_cast<std::int32_t>(read.codes.size());
    if (length == 0)
        return result;
    auto annotateFivePrime = [&](std::int32_t run, int criterion) {
        if (run > 0 && run <= length)
            result.annotations.push_back({1, run, TrimCriterionText(criterion, phase), false});
    };
    auto annotateThreePrime = [&](std::int32_t end, int criterion) {
        if (end > 0 && end < length)
            result.annotations.push_back({end + 1, length, TrimCriterionText(criterion, phase), true});
    };

    const std::vector<std::uint8_t> ambiguous = AmbiguityFlags(read.codes);
    std::optional<TraceTrimPoints> trace;
    bool traceAsked = false;
    auto tracePoints = [&]() -> const std::optional<TraceTrimPoints>& {
        if (!traceAsked && read.tracePoints)
            trace = read.tracePoints(phase.offScaleRun, phase.peakRun, phase.peakPercent);
        traceAsked = true;
        return trace;
    };

    std::int32_t fivePrime = 0;
    std::int32_t end = length;
    if (phase.trimPrimerBlobs) {
        const std::optional<TraceTrimPoints>& points = tracePoints();
        const std::int32_t run = points && points->offScaleIndex > 0 ? points->offScaleIndex + 1 : 0;
        annotateFivePrime(run, 12);
        fivePrime = std::max(fivePrime, run);
    }
    if (phase.trim5Ambiguous) {
        const std::int32_t run = FivePrimeScan(ambiguous, phase.window5Ambiguous, phase.maxAmbiguous5);
        annotateFivePrime(run, 14);
        fivePrime = std::max(fivePrime, run);
    }
    if (phase.trim5LowConfidence && read.hasConfidences) {
        const std::int32_t run = FivePrimeScan(LowConfidenceFlags(read, phase.confidenceThreshold5),
                                               phase.window5Confidence, phase.maxLowConfidence5);
        annotateFivePrime(run, 17);
        fivePrime = std::max(fivePrime, run);
    }
    if (phase.trim5AtLeast) {
        annotateFivePrime(phase.atLeast5, 21);
        fivePrime = std::max(fivePrime, phase.atLeast5);
    }
    if (phase.trim3Ambiguous) {
        const std::int32_t e = ThreePrimeScan(ambiguous, phase.window3Ambiguous, phase.maxAmbiguous3, fivePrime);
        annotateThreePrime(e, 30);
        end = std::min(end, e);
    }
    if (phase.trim3LowConfidence && read.hasConfidences) {
        const std::int32_t e = ThreePrimeScan(LowConfidenceFlags(read, phase.confidenceThreshold3),
                                              phase.window3Confidence, phase.maxLowConfidence3, fivePrime);
        annotateThreePrime(e, 33);
        end = std::min(end, e);
    }
    if (phase.trim3AmbiguousAfter5) {
        const std::int32_t e =
            AfterTrimScan(ambiguous, phase.startAfter5, phase.windowAfter5, phase.maxAmbiguousAfter5, fivePrime);
        annotateThreePrime(e, 26);
        end = std::min(end, e);
    }
    if (phase.trim3Peaks) {
        const std::optional<TraceTrimPoints>& points = tracePoints();
        const std::int32_t e = points ? points->weakPeakEnd : length;
        annotateThreePrime(e, 23);
        end = std::min(end, e);
    }
    end = std::max(end, fivePrime);
    if (phase.limitLength && std::int64_t(end) - fivePrime > phase.maxLength) {
        end = static_cast<std::int32_t>(std::int64_t(fivePrime) + phase.maxLength);
        annotateThreePrime(end, 9);
    }
    if (phase.trimAmbiguousEnds) {
        if (fivePrime < length && fivePrime < end) {
            std::int32_t i = std::max(fivePrime, 0);
            while (i < length && i < end && ambiguous[std::size_t(i)])
                ++i;
            if (i != fivePrime) {
                fivePrime = i;
                annotateFivePrime(fivePrime, 7);
            }
        }
        // An end beyond the length only comes with a 5' point beyond it, where nothing moves.
        if (end <= length) {
            std::int32_t e = end;
            while (e > fivePrime && e > 0 && ambiguous[std::size_t(e - 1)])
                --e;
            if (e != end) {
                end = e;
                annotateThreePrime(end, 7);
            }
        }
    }
    result.fivePrime = fivePrime > length || fivePrime < 0 ? 0 : fivePrime;
    result.threePrime = std::max(0, length - end);
    // A negative maximum length (a damaged preference) could put the end before the 5' trim
    // point; the two trims together never take more than the read has.
    result.threePrime = std::min(result.threePrime, length - result.fivePrime);
    return result;
}

TrimTotals EvaluateTrimPhases(const TrimPhaseSet& set, TrimReadValues read)
{
    TrimTotals totals;
    const TraceTrimPointsFinder original = read.tracePoints;
    const auto originalLength = static_cast<std::int32_t>(read.codes.size());
    for (const TrimPhaseSettings& phase : set.phases) {
        if (!phase.enabled)
            continue;
        if (original) {
            // The chromatogram speaks of the untrimmed read: its answers move with the trims made.
            const std::int32_t shift = totals.fivePrime;
            const auto kept = static_cast<std::int32_t>(read.codes.size());
            read.tracePoints = [original, shift, kept, originalLength](std::int32_t a, std::int32_t b, std::int32_t c)
                -> std::optional<TraceTrimPoints> {
                std::optional<TraceTrimPoints> points = original(a, b, c);
                if (points) {
                    points->offScaleIndex = std::max(0, points->offScaleIndex - shift);
                    const std::int32_t end = points->weakPeakEnd >= originalLength ? kept : points->weakPeakEnd - shift;
                    points->weakPeakEnd = std::clamp(end, 0, kept);
                }
                return points;
            };
        }
        const PhaseTrims trims = EvaluateTrimPhase(phase, read);
        const auto length = static_cast<std::int32_t>(read.codes.size());
        if (length > 0 && trims.fivePrime + trims.threePrime >= length) {
            totals.emptied = true;
            break;
        }
        read.codes.erase(read.codes.end() - trims.threePrime, read.codes.end());
        read.codes.erase(read.codes.begin(), read.codes.begin() + trims.fivePrime);
        if (read.confidences.size() >= std::size_t(length)) {
            read.confidences.erase(read.confidences.begin() + (length - trims.threePrime), read.confidences.end());
            read.confidences.erase(read.confidences.begin(), read.confidences.begin() + trims.fivePrime);
        } else {
            read.confidences.resize(std::min(read.confidences.size(), std::size_t(length - trims.threePrime)));
            const std::size_t cut = std::min(read.confidences.size(), std::size_t(trims.fivePrime));
            read.confidences.erase(read.confidences.begin(), read.confidences.begin() + std::ptrdiff_t(cut));
        }
        totals.fivePrime += trims.fivePrime;
        totals.threePrime += trims.threePrime;
    }
    return totals;
}
