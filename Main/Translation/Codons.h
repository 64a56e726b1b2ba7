// Codons read from an item's gapped bases: gap columns inside a codon are stepped over, and a codon
// may continue from one range of the item into the next, so that a feature of several segments
// translates as one spliced sequence. The scan works on the item's base codes and its ranges as
// pairs of base indices (smaller, larger; both included), which the model hands over.
#pragma once

#include "Main/Translation/AminoAcids.h"

#include <cstdint>
#include <string>
#include <vector>

class CCodon {
public:
    CCodon() = default;
    CCodon(std::uint8_t first, std::uint8_t second, std::uint8_t third, std::int32_t firstPosition,
           std::int32_t secondPosition, std::int32_t thirdPosition)
        : fPositions{firstPosition, secondPosition, thirdPosition}, fCodes{first, second, third}
    {
    }
    virtual ~CCodon() = default;
    CCodon(const CCodon&) = default;
    CCodon& operator=(const CCodon&) = default;

    const std::uint8_t* GetBases() const { return fCodes; }
    std::int32_t GetPosition(int which) const { return fPositions[which]; }
    bool IsAllGaps() const;
    bool HasSameBases(const CCodon& other) const;
    // The amino acid under the current genetic code (the blank one for a gap codon).
    CAminoAcid GetAminoAcid() const;
    std::uint8_t GetAminoAcidNumber() const;

private:
    std::int32_t fPositions[3] = {0, 0, 0};
    std::uint8_t fCodes[3] = {0, 0, 0};
};

class CodonOperation {
public:
    virtual ~CodonOperation() = default;
    virtual void operator()(const CCodon& codon) = 0;
};

struct CodonIndexPair {
    std::int32_t first = 0;
    std::int32_t last = 0;
};

struct CodonScan {
    const std::uint8_t* codes = nullptr;
    std::int32_t count = 0;
    std::vector<CodonIndexPair> pairs; // sorted by their first index before use
    std::int32_t scanStart = 0;
    std::int32_t lowestFirst = 0;
    std::int32_t highestFirst = 0;
    bool gapCodons = false;
};
void ScanCodons(CodonScan scan, CodonOperation& operation);
// The first base of the frame (0-2) at or after minimum, counting non-gap bases from the first base
// of the first pair; -1 when there is none before limit.
std::int32_t FindFrameStart(const std::uint8_t* codes, std::int32_t count, std::vector<CodonIndexPair> pairs,
                            std::int32_t minimum, std::int32_t limit, std::int32_t frame);
// Every codon of the frame (0-2), from the frame's first base to the end, without gap codons.
void ForEachCodonInFrame(std::int32_t frame, const std::uint8_t* codes, std::int32_t count,
                         const std::vector<CodonIndexPair>& pairs, CodonOperation& operation);

// The test of a codon difference record: two codons stand for the same amino acid when their
// amino acids (as the table, letters and genetic code stand now) are the same and known, or else
// when their base codes agree in their low six bits. So two gap codons are the same, two codons
// that both translate to unknown are the same only when their bases agree, and flag bits never
// make codons differ.
bool CodonsTranslateAlike(const CCodon& first, const CCodon& second);
