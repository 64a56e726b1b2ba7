// The editors' jumps to the next or previous base of interest (edited, marked, low quality, or a
// column not confirmed by good calls on both strands), and the quality classes of bases.
//
// Not here yet: the trace-signal scan of trimming and the once-per-run space-bar tip.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/Assembly/ProjectConsensusMethod.h"
#include "Main/Preferences/LegacyPreferences.h"

#include <algorithm>

namespace {

bool IsEdited(std::uint8_t code)
{
    return (code & 0xC0) == 0x80;
}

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
    if (!IsContig())
        return ScanForward(*this, start, position, [](std::uint8_t code, std::int32_t) { return (code & 0x80) != 0; });
    std::int64_t best = std::int64_t(fData->GetStoredLength(false)) + 1;
    bool found = false;
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        CPersistentAlignment& child = *GetChild(index);
        const std::int32_t offset = child.GetData()->GetOffset();
        const std::int32_t lastColumn = offset + child.GetData()->GetStoredLength(false) - 1;
        std::int32_t hit = 0;
        if (start < lastColumn && offset < best && child.FindNextEdited(start - offset, hit)) {
            best = std::min<std::int64_t>(best, std::int64_t(offset) + hit);
            found = true;
        }
    }
    if (found)
        position = std::int32_t(best);
    return found;
}

bool CPersistentAlignment::FindPrevEdited(std::int32_t start, std::int32_t& position)
{
    if (!IsContig())
        return ScanBackward(*this, start, position, [](std::uint8_t code, std::int32_t) { return (code & 0x80) != 0; });
    std::int32_t best = 0;
    bool found = false;
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        CPersistentAlignment& child = *GetChild(index);
        const std::int32_t offset = child.GetData()->GetOffset();
        const std::int32_t limit = std::min(start, offset + child.GetData()->GetStoredLength(false));
        std::int32_t hit = 0;
        if (limit >= best && child.FindPrevEdited(limit - offset, hit)) {
            best = std::max(best, offset + hit);
            found = true;
        }
    }
    if (found)
        position = best;
    return found;
}

bool CPersistentAlignment::FindNextMarked(std::int32_t start, std::int32_t& position)
{
    return ScanForward(*this, start, position, [](std::uint8_t code, std::int32_t) { return code >= 192; });
}

bool CPersistentAlignment::FindPrevMarked(std::int32_t start, std::int32_t& position)
{
    return ScanBackward(*this, start, position, [](std::uint8_t code, std::int32_t) { return code >= 192; });
}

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
            if (child.FindNextLowQuality(std::max(0, start - offset), hit) && (!found || offset + hit < best)) {
                best = offset + hit;
                found = true;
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
    std::vector<std::uint8_t> confidences(static_cast<std::size_t>(std::max(length, 0)));
    fData->ReadConfidences(0, length, confidences.data(), false);
    const std::uint8_t threshold = GetDefaultLowConfidence();
    return ScanForward(*this, start, position, [&](std::uint8_t code, std::int32_t p) {
        return !IsEdited(code) && code != 16 && confidences[std::size_t(p)] <= threshold;
    });
}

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
        const std::int32_t at = column - child.GetOffset();
        if (at < 0 || at >= child.GetStoredLength(false))
            continue;
        const std::uint8_t code = child.GetBaseAt(at, false);
        std::uint8_t confidence = 0;
        child.ReadConfidences(at, 1, &confidence, false);
        const bool reversed = child.IsComplemented();
        if (code & 0x10)
            continue;
        if ((confidence == 255 || confidence <= low) && !(code & 0x80))
            continue;
        if (!haveFirst) {
            haveFirst = true;
            firstCall = code;
            (reversed ? reverse : forward) = true;
        } else if ((code & 0x1F) != (firstCall & 0x1F)) {
            conflict = true;
            forward = reverse = false;
        } else if (!(forward && reverse)) {
            (reversed ? reverse : forward) = true;
        }
    }
    return !conflict && forward && reverse;
}

bool CPersistentAlignment::FindNextUnconfirmedColumn(std::int32_t start, std::int32_t& position)
{
    if (!IsContig())
        return false;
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
    for (std::int32_t column = std::min(start, fData->GetStoredLength(false)) - 1; column >= 1; --column) {
        if (!ConfirmedColumn(column)) {
            position = column;
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> CPersistentAlignment::MakeQualityClasses(std::int32_t start, std::int32_t count)
{
    const bool byConfidence = GetProjectConsensusMethod() == ConsensusMethod::kConfidence;
    if (IsContig() && !byConfidence)
        return {};
    const bool primary = LegacyPreferenceRecord().usePrimaryConfidences;
    const bool hasPrimary = fData->HasConfidences();
    const bool hasSecondary = fData->HasSecondaryConfidences();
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
        if (IsEdited(bases[i]) || (bases[i] == 16 && !(IsContig() && byConfidence)))
            continue;
        const std::uint8_t v = values[i];
        classes[i] = v == 255 ? 0 : v >= high ? 1 : v > low ? 2 : 4;
    }
    return classes;
}
