/*
 * Builds a consensus from confidence scores for the columns [fBegin, fEnd). AddFragment walks the
 * part of a fragment inside the range and feeds each byte to that column's ConsensusBase; Store
 * then resolves every column into a code, a confidence and agreement flags. Fragments and the
 * reference fill may be added in any order, but both must be in before Store. Overlap does the
 * clipping for all three, so the column indexes derived from it lie within both the range and the
 * fragment.
 */
#include "Main/ContigEditor/Consensus/ConsensusRange.h"

#include <algorithm>
#include <array>
#include <stdexcept>

void ConsensusBase::Add(const FragmentBaseAndConfidence& value, bool reverse)
{
    // Codes 18 to 31 have no slot in fScores; the throw comes before any score is touched.
    const std::uint8_t code = value.Code();
    if (code >= kCodes)
        throw std::out_of_range("bitset::set");
    if (reverse)
        fScores[code].RaiseReverse(value.Confidence());
    else
        fScores[code].RaiseForward(value.Confidence());
    // A gap of a long run leaves its score but no presence bit, and Resolve and FlagsFrom look
    // only at codes that are present.
    if (!value.InLongGapRun())
        fPresent.set(code);
}

std::uint16_t ConsensusBase::Resolve() const
{
    // Codes 1 to 17 only: a byte without base or gap bits says nothing about the column.
    std::array<std::uint8_t, kCodes> present{};
    int count = 0;
    for (int code = 1; code < kCodes; ++code)
        if (fPresent.test(std::size_t(code)))
            present[std::size_t(count++)] = std::uint8_t(code);
    auto pack = [](unsigned code, unsigned confidence) { return std::uint16_t(code | (confidence << 8)); };
    if (count == 0)
        return pack(fFillCode, 255);
    if (count == 1)
        return pack(present[0], std::min<unsigned>(fScores[present[0]].Combined(), kConfidenceCap));
    // Rank by best score, highest first; equal scores keep ascending code order.
    std::stable_sort(present.begin(), present.begin() + count,
                     [&](std::uint8_t x, std::uint8_t y) { return fScores[x].Best() > fScores[y].Best(); });
    const BaseScore& top = fScores[present[0]];
    const BaseScore& second = fScores[present[1]];
    // Base 1 and gap 16, both at best score 40, give 17, masked to 1, at confidence 0.
    if (top.Best() == second.Best()) {
        unsigned tied = 0;
        for (int i = 0; i < count && fScores[present[std::size_t(i)]].Best() == top.Best(); ++i)
            tied |= present[std::size_t(i)];
        return pack(tied & 0x0F, 0);
    }
    // The lead sets both strands of the winner against the runner-up's better strand: 30 forward
    // and 25 reverse against 20 gives 35. Combined is never below Best, so the subtraction cannot
    // go below zero.
    const unsigned lead = unsigned(top.Combined()) - second.Best();
    return pack(present[0], std::min<unsigned>(lead, kConfidenceCap));
}

std::uint8_t ConsensusBase::FlagsFrom(std::uint8_t intersection, std::uint8_t unionOfCodes) const
{
    for (int code = 1; code < kCodes; ++code) {
        if (fPresent.test(std::size_t(code))) {
            intersection = std::uint8_t(intersection & code);
            unionOfCodes = std::uint8_t(unionOfCodes | code);
        }
    }
    // Codes 1 and 15 leave intersection 1 and union 15, giving 0x40; codes 1 and 2 leave
    // intersection 0, giving 0xC0.
    if (intersection != 0) {
        const bool single = unionOfCodes == 1 || unionOfCodes == 2 || unionOfCodes == 4 || unionOfCodes == 8 || unionOfCodes == 16;
        return single ? 0 : 0x40;
    }
    return unionOfCodes != 0 ? 0xC0 : 0;
}

std::uint8_t ConsensusBase::Flags() const
{
    bool any = false;
    for (int code = 1; code < kCodes && !any; ++code)
        any = fPresent.test(std::size_t(code));
    return any ? FlagsFrom(0x1F, 0) : 0;
}

std::uint8_t ConsensusBase::FlagsWithReference(std::uint8_t referenceCode) const
{
    return FlagsFrom(referenceCode, referenceCode);
}

ConsensusRange::ConsensusRange(std::int32_t begin, std::int32_t end) : fBegin(begin), fEnd(std::max(begin, end))
{
    fColumns.resize(std::size_t(fEnd - fBegin));
}

bool ConsensusRange::Overlap(const ConsensusFragment& fragment, std::int32_t& from, std::int32_t& to) const
{
    if (fEnd <= fBegin || fragment.bases.length <= 0 || !fragment.bases.bases)
        return false;
    // Summed in 64 bits, since offset plus length can pass the 32-bit limit; the minimum with fEnd
    // brings it back into range.
    const std::int64_t fragmentEnd = std::int64_t(fragment.offset) + fragment.bases.length;
    from = std::max(fBegin, fragment.offset);
    to = std::int32_t(std::min<std::int64_t>(fEnd, fragmentEnd));
    return from < to;
}

void ConsensusRange::AddFragment(const ConsensusFragment& fragment)
{
    if (fragment.referenceSequence)
        return; // reference sequences never vote
    std::int32_t from = 0;
    std::int32_t to = 0;
    if (!Overlap(fragment, from, to))
        return;
    FragmentBaseIterator bases(fragment.bases, from - fragment.offset);
    ConsensusBase* column = &fColumns[std::size_t(from - fBegin)];
    for (std::int32_t at = from; at < to; ++at, ++column, bases.Advance()) {
        const FragmentBaseAndConfidence value = bases.Current();
        if (fragment.complemented)
            column->AddReverse(value);
        else
            column->AddForward(value);
    }
}

void ConsensusRange::AddReferenceFill(const ConsensusFragment& reference)
{
    std::int32_t from = 0;
    std::int32_t to = 0;
    if (!Overlap(reference, from, to))
        return;
    for (std::int32_t at = from; at < to; ++at)
        fColumns[std::size_t(at - fBegin)].SetFillCode(reference.bases.bases[at - reference.offset] & 0x1F);
}

void ConsensusRange::Store(const ConsensusFragment* reference, std::vector<std::uint8_t>& codes,
                           std::vector<std::uint8_t>& confidences) const
{
    const std::size_t length = fColumns.size();
    codes.assign(length, ConsensusBase::kGapCode);
    confidences.assign(length, 255);
    std::int32_t referenceFrom = fBegin;
    std::int32_t referenceTo = fBegin;
    if (reference && !Overlap(*reference, referenceFrom, referenceTo))
        referenceFrom = referenceTo = fBegin;
    for (std::size_t i = 0; i < length; ++i) {
        const std::int32_t column = fBegin + std::int32_t(i);
        const ConsensusBase& votes = fColumns[i];
        std::uint16_t resolved = 0;
        std::uint8_t flags = 0;
        if (column >= referenceFrom && column < referenceTo) {
            const ConsensusBaseWithReference withReference(votes, reference->bases.bases[column - reference->offset]);
            resolved = withReference.Resolve();
            flags = withReference.Flags();
        } else {
            resolved = votes.Resolve();
            flags = votes.Flags();
        }
        // The flags use bits 6 and 7 and the codes bits 0 to 4, so neither disturbs the other in
        // the stored byte.
        codes[i] = std::uint8_t((resolved & 0xFF) | flags);
        confidences[i] = std::uint8_t(resolved >> 8);
    }
}
