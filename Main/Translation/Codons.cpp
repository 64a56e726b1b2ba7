#include "Main/Translation/Codons.h"

#include "Main/Translation/GeneticCode.h"

#include <algorithm>

bool CCodon::IsAllGaps() const
{
    return std::all_of(std::begin(fCodes), std::end(fCodes), [](std::uint8_t code) { return (code & 63) == 16; });
}

bool CCodon::HasSameBases(const CCodon& other) const
{
    for (int i = 0; i < 3; ++i)
        if ((fCodes[i] & 63) != (other.fCodes[i] & 63))
            return false;
    return true;
}

std::uint8_t CCodon::GetAminoAcidNumber() const
{
    return TranslateCodon(fCodes);
}

CAminoAcid CCodon::GetAminoAcid() const
{
    if (IsAllGaps())
        return CAminoAcid("   ", ' ');
    return TheAminoAcidTable()[GetAminoAcidNumber()];
}

namespace {

bool IsGap(std::uint8_t code)
{
    return (code & 16) != 0;
}

void SortPairs(std::vector<CodonIndexPair>& pairs)
{
    for (CodonIndexPair& pair : pairs)
        if (pair.last < pair.first)
            std::swap(pair.first, pair.last);
    std::stable_sort(pairs.begin(), pairs.end(), [](const CodonIndexPair& a, const CodonIndexPair& b) { return a.first < b.first; });
}

} // namespace

void ScanCodons(CodonScan scan, CodonOperation& operation)
{
    SortPairs(scan.pairs);
    std::int32_t collected = 0;
    std::int32_t positions[3] = {0, 0, 0};
    bool seenBase = false;
    for (const CodonIndexPair& pair : scan.pairs) {
        const std::int32_t last = std::min(pair.last, scan.count - 1);
        for (std::int32_t p = std::max(pair.first, scan.scanStart); p <= last; ++p) {
            const std::uint8_t c = scan.codes[p];
            if (collected == 0) {
                if (p > scan.highestFirst)
                    break;
                if (IsGap(c)) {
                    if (!(scan.gapCodons && seenBase))
                        continue;
                } else {
                    seenBase = true;
                }
                positions[collected++] = p;
            } else if (!IsGap(scan.codes[positions[collected - 1]])) {
                if (IsGap(c))
                    continue;
                positions[collected++] = p;
            } else {
                if (!IsGap(c)) {
                    // A base ends the open gap codon; it opens a codon of its own.
                    positions[0] = p;
                    collected = 1;
                    continue;
                }
                positions[collected++] = p;
            }
            if (collected == 3) {
                if (positions[0] >= scan.lowestFirst)
                    operation(CCodon(scan.codes[positions[0]], scan.codes[positions[1]], scan.codes[positions[2]], positions[0],
                                     positions[1], positions[2]));
                collected = 0;
            }
        }
    }
}

std::int32_t FindFrameStart(const std::uint8_t* codes, std::int32_t count, std::vector<CodonIndexPair> pairs,
                            std::int32_t minimum, std::int32_t limit, std::int32_t frame)
{
    SortPairs(pairs);
    std::int32_t ordinal = 0;
    for (const CodonIndexPair& pair : pairs) {
        const std::int32_t last = std::min(pair.last, count - 1);
        for (std::int32_t p = std::max(pair.first, 0); p <= last; ++p) {
            if (IsGap(codes[p]))
                continue;
            if (ordinal % 3 == frame && p >= minimum)
                return p;
            if (p >= limit)
                return -1;
            ++ordinal;
        }
    }
    return -1;
}

void ForEachCodonInFrame(std::int32_t frame, const std::uint8_t* codes, std::int32_t count,
                         const std::vector<CodonIndexPair>& pairs, CodonOperation& operation)
{
    if (count <= 0)
        return;
    const std::int32_t start = FindFrameStart(codes, count, pairs, 0, count, frame);
    if (start < 0)
        return;
    CodonScan scan{codes, count, pairs, start, 0, count, false};
    ScanCodons(scan, operation);
}

bool CodonsTranslateAlike(const CCodon& first, const CCodon& second)
{
    if (first.GetAminoAcid().IsSameAs(second.GetAminoAcid()))
        return true;
    return first.HasSameBases(second);
}
